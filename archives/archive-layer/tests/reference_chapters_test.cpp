// Standard chapters on both back ends: the built-in main chapters, the
// one-main-chapter rule (trigger or code), type inheritance, the cached main
// ids, the export file against hand-built bytes, the merge and the copies.

#include "ReferenceTestSupport.h"

#include <archivi/DArchiviDialogs.h>
#include <archivi/DCapitoliStandardTable.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>

using reftest::int32;
using reftest::text;

namespace {

QByteArray chapter(
    qint32 id, quint8 type, const QByteArray& code, const QByteArray& description, bool children)
{
    return int32(1) + int32(0) + int32(id) + int32(0) + QByteArray(1, char(type)) + text(code)
        + int32(description.size()) + description + int32(children ? 1 : 0);
}

} // namespace

class ReferenceChapters : public ReferenceBackendTest
{
protected:
    long AddChild(DCapitoliStandardTable& table, long parent, const QString& code, int type = 0)
    {
        table.AddNewLast(parent);
        table.m_IdParent = parent;
        table.m_Codice = code;
        table.m_Tipo = static_cast<unsigned char>(type);
        table.Update();
        return table.GetIdValue();
    }
};

TEST_P(ReferenceChapters, BuiltInsAreAddedOncePerMissingType)
{
    m_db->Execute(QStringLiteral("INSERT INTO [CapitoliStandard] ([InsOrder], [IdParent], "
                                 "[Tipo], [Codice]) VALUES (1, NULL, 2, 'M'), (2, NULL, 1, 'L')"));
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    QStringList codes;
    for (auto* item = table.GetFirst(); item; item = item->GetNext())
        codes << item->m_strCodice + u':' + QString::number(item->m_nTipo);
    EXPECT_EQ(codes.join(u' '), QStringLiteral("M:2 L:1 3:3 4:4 5:5 6:6 7:7 8:8 9:9"));
    table.Move(table.GetMainType(8));
    EXPECT_EQ(table.m_ViewText.GetValue(), QStringLiteral("PRESTAZIONI"));
    table.Open(1);
    EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 9);
}

TEST_P(ReferenceChapters, OneMainChapterPerTypeAndChildrenTakeTheType)
{
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    table.AddNewLast(0);
    table.m_Tipo = 2;
    table.m_Codice = QStringLiteral("doppio");
    try {
        table.Update();
        ADD_FAILURE() << "a second main chapter of type 2 was stored";
    } catch (const DException& e) {
        EXPECT_TRUE(e.GetErrorMessage().contains(
            QStringLiteral("Non è possibile inserire al livello principale")))
            << e.GetErrorMessage().toStdString();
    }
    table.CancelUpdate();
    EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 9);

    // The rule also holds against a write of SQL of one's own on PostgreSQL.
    if (IsPostgres())
        EXPECT_ANY_THROW(m_db->Execute(
            QStringLiteral("INSERT INTO [CapitoliStandard] ([Tipo], [Codice]) VALUES (3, 'x')")));

    const long labour = table.GetMainType(1);
    const long child = AddChild(table, labour, QStringLiteral("1.1"), 7);
    const long grandChild = AddChild(table, child, QStringLiteral("1.1.1"));
    table.Open(0);
    EXPECT_EQ(table.Get(child)->m_nTipo, 1);
    EXPECT_EQ(table.GetCapIncManFromType(table.Get(grandChild)->GetBookmark()), 4);
    EXPECT_EQ(table.GetCapIncManFromType(table.Get(table.GetMainType(8))->GetBookmark()), 0);
    EXPECT_EQ(table.GetMainTypeFromCapIncMan(4), labour);
    EXPECT_EQ(table.GetMainTypeFromCapIncMan(5), 0);
    EXPECT_EQ(table.GetId(table.FindCodice(QStringLiteral("1.1.1"))), grandChild);
    EXPECT_TRUE(table.FindCodice(QStringLiteral("nessuno")).IsNull());

    if (!IsPostgres()) {
        EXPECT_ANY_THROW(table.Delete(labour));
        EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 11);
    }
}

TEST_P(ReferenceChapters, MainIdsAreCachedUntilAChangeIsAnnounced)
{
    DCapitoliStandardTable::ResetID();
    const long materials = DCapitoliStandardTable::GetID(*m_db, 2);
    EXPECT_NE(materials, 0);
    EXPECT_EQ(DCapitoliStandardTable::GetID(*m_db, 0), 0);
    m_db->Execute(QStringLiteral("INSERT INTO [CapitoliStandard] ([InsOrder], [Tipo], "
                                 "[Codice]) VALUES (100, 0, '0')"));
    EXPECT_EQ(DCapitoliStandardTable::GetID(*m_db, 0), 0); // still the cached reading
    DCapitoliStandardTable::s_Sink.SinkAdvise(0);
    EXPECT_NE(DCapitoliStandardTable::GetID(*m_db, 0), 0);
    EXPECT_EQ(DCapitoliStandardTable::GetID(*m_db, 2), materials);
}

TEST_P(ReferenceChapters, ExportWritesTheTreeAndImportMergesByTypeAndCode)
{
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    const long materials = table.GetMainType(2);
    const long child = AddChild(table, materials, QStringLiteral("2.1"));
    QByteArray expected = text(DCapitoliStandardTable::GetBanner().toLatin1()) + int32(101);
    const char* captions[]
        = {"MANODOPERA", "MATERIALI", "NOLI/ATTREZZATURE", "TRASPORTI", "SPESE GENERALI", "UTILI",
            "ONERI SICUREZZA (NO dopo D.P.R. 207/10)", "PRESTAZIONI", "ALTRO"};
    for (int type = 1; type <= 9; ++type) {
        const long id = table.GetMainType(type);
        expected += chapter(qint32(id), quint8(type), QByteArray::number(type),
            QByteArray(captions[type - 1]), type == 2);
        if (type == 2)
            expected += chapter(qint32(child), 2, "2.1", {}, false) + int32(0);
    }
    expected += int32(0);
    table.Close();
    EXPECT_EQ(reftest::store([&](DArchive& ar) {
        EXPECT_EQ(DCapitoliStandardTable::Export(m_db, ar, nullptr, 0, nullptr), 1);
    }),
        expected);

    // A type-2 main chapter with another code overwrites the built-in one; a
    // nested "2.1" under labour is another chapter than the one of materials.
    const QByteArray file = text(DCapitoliStandardTable::GetBanner().toLatin1()) + int32(100)
        + chapter(50, 2, "M", "Materiali da costruzione", true) + chapter(51, 2, "2.1", {}, false)
        + int32(0) + chapter(60, 1, "L", {}, true) + chapter(61, 1, "2.1", {}, false) + int32(0)
        + int32(0);
    DCapitoliStandardTable::IEData_t context;
    ASSERT_EQ(reftest::load(file,
                  [&](DArchive& ar) {
                      return DCapitoliStandardTable::Import(m_db, ar, &context, nullptr);
                  }),
        1);
    EXPECT_EQ(context.pMap->value(50), materials);
    EXPECT_EQ(context.pMap->value(51), child);
    EXPECT_NE(context.pMap->value(61), child);
    EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 11);
    QString code;
    m_db->Lookup(code, QStringLiteral("Codice"), QStringLiteral("CapitoliStandard"),
        QStringLiteral("[Id]=?"), {qlonglong(materials)});
    EXPECT_EQ(code, QStringLiteral("M"));

    EXPECT_EQ(reftest::load(text("x") + int32(101),
                  [&](DArchive& ar) {
                      return DCapitoliStandardTable::Import(m_db, ar, nullptr, nullptr);
                  }),
        0);
    EXPECT_EQ(
        m_messages->texts.value(0), QStringLiteral("Import Capitoli Standard non riconosciuto"));
}

TEST_P(ReferenceChapters, CopiesTheUsedChaptersToTheOtherBackEnd)
{
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    const long child = AddChild(table, table.GetMainType(3), QStringLiteral("3.7"));
    table.Close();
    TabexDatabase* other = OpenOther();
    if (!other)
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    DArchiviCopyMap map;
    const QString queries = QStringLiteral(
        "SELECT [Id] FROM [CapitoliStandard] WHERE [Codice]='3.7' OR [Id]=%idarchivio%");
    ASSERT_EQ(DCapitoliStandardTable::Copy(other, m_db, 0, queries, map, nullptr), 1);
    long there = 0;
    ASSERT_EQ(map.Get(QStringLiteral("CapitoliStandard"), child, there), 1);
    DCapitoliStandardTable copied(other);
    copied.Open(0);
    ASSERT_TRUE(copied.Get(there));
    EXPECT_EQ(copied.Get(there)->m_nTipo, 3);
    EXPECT_EQ(copied.Get(there)->GetParent()->GetId(), copied.GetMainType(3));
    EXPECT_EQ(copied.Lookup(&table, child), child); // the other table is closed

    DArchiviCopyMap same;
    ASSERT_EQ(DCapitoliStandardTable::Copy(m_db, m_db, 0, queries, same, nullptr), 1);
    EXPECT_TRUE(same.IsSet(QStringLiteral("CapitoliStandard"), child));
}

ARCHIVI_BACKENDS(ReferenceChapters);
