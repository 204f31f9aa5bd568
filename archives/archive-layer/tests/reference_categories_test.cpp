// Event categories on both back ends: the category file against hand-built
// bytes, imports that always add, and a deletion that clears the agenda's
// references in the same transaction.

#include "ReferenceTestSupport.h"

#include <archivi/DArchiviEventiCategoria.h>

using reftest::int32;
using reftest::text;

class ReferenceCategories : public ReferenceBackendTest
{
protected:
    int Import(const QByteArray& bytes)
    {
        return reftest::load(
            bytes, [&](DArchive& ar) { return DArchiviEventiCategoria(m_db).Import(ar, nullptr); });
    }
    QByteArray Export()
    {
        return reftest::store(
            [&](DArchive& ar) { EXPECT_EQ(DArchiviEventiCategoria(m_db).Export(ar, nullptr), 1); });
    }
};

TEST_P(ReferenceCategories, FilesAreWrittenInInsertionOrderAndImportsAdd)
{
    const QByteArray banner = text(DArchiviEventiCategoria::GetBanner().toLatin1());
    EXPECT_EQ(Export(), banner + int32(100) + int32(0));
    const QByteArray file = banner + int32(100) + int32(1) + text("Sopralluogo") + int32(1)
        + text("Collaudo") + int32(0);
    ASSERT_EQ(Import(file), 1);
    EXPECT_EQ(Export(), file);
    ASSERT_EQ(Import(text(DArchiviEventiCategoria::GetBanner().toLower().toLatin1()) + int32(101)
                  + int32(1) + text("Collaudo") + int32(0)),
        1);
    EXPECT_EQ(Count(QStringLiteral("EventiCategoria"), QStringLiteral("[Nome]=?"),
                  {QStringLiteral("Collaudo")}),
        2);
    DArchiviEventiCategoriaTable table(m_db);
    table.Open();
    QStringList names;
    for (table.MoveFirst(); !table.IsEOF(); table.MoveNext())
        names << table.m_Nome.GetValue();
    EXPECT_EQ(names,
        QStringList({QStringLiteral("Collaudo"), QStringLiteral("Collaudo"),
            QStringLiteral("Sopralluogo")}));

    EXPECT_EQ(Import(text("Eventi") + int32(100) + int32(0)), 0);
    EXPECT_EQ(Import(banner + int32(99) + int32(0)), 0);
    EXPECT_EQ(m_messages->texts,
        QStringList({QStringLiteral("File categoria non riconosciuto"),
            QStringLiteral("Versione sconosciuta categoria")}));
}

TEST_P(ReferenceCategories, DeletingACategoryClearsTheAppointmentsInOneTransaction)
{
    m_db->Execute(
        QStringLiteral("CREATE TABLE [LavoroAgenda] ([Id] INTEGER, [Categoria] INTEGER)"));
    DArchiviEventiCategoriaTable table(m_db);
    table.Open();
    table.AddNewLast(0);
    table.m_Nome = QStringLiteral("Riunione");
    table.Update();
    const long id = table.GetIdValue();
    m_db->Execute(QStringLiteral("INSERT INTO [LavoroAgenda] VALUES (1, ?), (2, ?)"),
        {qlonglong(id), qlonglong(id + 1000)});
    table.Delete(id);
    EXPECT_EQ(Count(QStringLiteral("EventiCategoria")), 0);
    EXPECT_EQ(Count(QStringLiteral("LavoroAgenda"), QStringLiteral("[Categoria] IS NULL")), 1);

    // Without the agenda's table a category is deleted all the same.
    m_db->Execute(QStringLiteral("DROP TABLE [LavoroAgenda]"));
    table.AddNewLast(0);
    table.m_Nome = QStringLiteral("Visita");
    table.Update();
    table.Delete(table.GetIdValue());
    EXPECT_EQ(Count(QStringLiteral("EventiCategoria")), 0);
}

ARCHIVI_BACKENDS(ReferenceCategories);
