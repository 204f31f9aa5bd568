#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviTipologie.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>

#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetDeleteCheck.h>
#include <tabex/TabexRecycled.h>
#include <tabex/TabexTableMaps.h>

#include <QBuffer>

namespace {

QStringList g_refused;

bool recordRefusal(const QString& name, const QStringList& lines)
{
    g_refused << name << lines;
    return true;
}

template <typename T> long add(T& table, long parent, const QString& code, const QString& text = {})
{
    table.AddNewLast(parent);
    table.m_IdParent = parent;
    table.m_Codice = code;
    if (!text.isEmpty()) {
        const QByteArray rtf = "{\\rtf1 " + text.toUtf8() + "\\par}";
        DByteBuffer buffer;
        buffer.SetData(rtf.constData(), unsigned(rtf.size()));
        table.m_Descrizione = buffer;
        table.m_DescrizioneView = text;
    }
    table.SetDescrizione();
    table.Update();
    return table.GetIdValue();
}

template <typename T> QStringList codes(T& table, typename T::Item* parent)
{
    QStringList list;
    for (auto* i = parent ? parent->GetFirstChild() : table.GetFirst(); i; i = i->GetNext())
        list << i->m_strCodice;
    return list;
}

} // namespace

class TypologyTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        g_refused.clear();
        TabexSetDeleteCheckShowProcedure(&recordRefusal);
    }
    void TearDown() override
    {
        TabexSetDeleteCheckShowProcedure(nullptr);
        ArchiviBackendTest::TearDown();
    }
};

TEST_P(TypologyTest, CodesAreFoundFromTheLastBranchAndReferencesKeepEntries)
{
    DArchiviTipologieTable table(m_db);
    table.Open();
    const long first = add(table, 0, QStringLiteral("A"));
    const long second = add(table, 0, QStringLiteral("B"));
    const long inner = add(table, second, QStringLiteral("a"));
    add(table, second, QStringLiteral("C"));
    ASSERT_TRUE(table.FindCodice(QStringLiteral("A")));
    EXPECT_EQ(table.FindCodice(QStringLiteral("A"))->GetId(), inner);
    EXPECT_EQ(table.FindCodice(QStringLiteral("Z")), nullptr);

    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long archive = AddRow(folder, 1, QStringLiteral("Stima"));
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [IdTipologia]=? WHERE [Id]=?"),
        {qlonglong(first), qlonglong(archive)});
    EXPECT_THROW(table.Delete(first), TabexException);
    EXPECT_EQ(g_refused,
        (QStringList {QStringLiteral("Tipologia archivio \"A\""),
            QStringLiteral("archivio \"Cartella\\Stima\"")}));
    table.Open();
    EXPECT_TRUE(table.Get(first));

    // The view text of a long description is cut to the column.
    const QString longText(400, u'x');
    const QByteArray rtf = "{\\rtf1 " + longText.toUtf8() + "\\par}";
    DByteBuffer buffer;
    buffer.SetData(rtf.constData(), unsigned(rtf.size()));
    EXPECT_EQ(DArchiviTipologieTable::AnalizeDescrizione(buffer).size(), 250);
    EXPECT_EQ(DArchiviTipologieLavoroTable::AnalizeDescrizione(buffer).size(), 255);
}

TEST_P(TypologyTest, ADeletedSubtreeComesBackInItsOrder)
{
    DArchiviTipologieTable table(m_db);
    table.Open();
    const long root = add(table, 0, QStringLiteral("R"), QStringLiteral("Radice"));
    const long first = add(table, root, QStringLiteral("R1"));
    add(table, root, QStringLiteral("R2"), QStringLiteral("Seconda"));
    add(table, root, QStringLiteral("R3"));
    add(table, first, QStringLiteral("R1a"));
    add(table, first, QStringLiteral("R1b"));
    const long other = add(table, 0, QStringLiteral("S"));
    table.Delete(root);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 1);

    // The stored form: version, the entry, its children from the last.
    TabexRecycled* bin = table.GetRecycled();
    ASSERT_TRUE(bin);
    bin->ForceOpen();
    ASSERT_EQ(bin->GetIds().size(), 1);
    const long entry = bin->GetIds().first();
    ASSERT_TRUE(bin->MoveTo(entry));
    EXPECT_EQ(bin->m_Name.GetValue(), QStringLiteral("R - Radice"));
    const DByteBuffer value = bin->m_Value.GetValue();
    QByteArray bytes(reinterpret_cast<const char*>(value.GetData()), qsizetype(value.GetSize()));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    QStringList read;
    qint32 number = 0;
    ar >> number;
    read << QString::number(number);
    std::function<void()> node = [&] {
        QString code;
        DByteBuffer rich;
        qint32 children = 0;
        ar >> code;
        static_cast<QDataStream&>(ar) >> rich;
        ar >> children;
        read << code;
        if (!children)
            return;
        qint32 more = 0;
        for (ar >> more; more == 1; ar >> more)
            node();
        read << QStringLiteral("fine");
    };
    ar >> number;
    ASSERT_EQ(number, 1);
    node();
    ar >> number;
    EXPECT_EQ(number, 0);
    EXPECT_EQ(read,
        (QStringList {QStringLiteral("100"), QStringLiteral("R"), QStringLiteral("R3"),
            QStringLiteral("R2"), QStringLiteral("R1"), QStringLiteral("R1b"),
            QStringLiteral("R1a"), QStringLiteral("fine"), QStringLiteral("fine")}));

    // Back under the other entry, children in their order, new ids.
    long after = 0;
    const long restored = table.RecycledLoad(entry, other, after);
    ASSERT_NE(restored, 0);
    EXPECT_EQ(after, restored);
    EXPECT_NE(restored, root);
    table.Open();
    auto* again = table.Get(restored);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetParent()->GetId(), other);
    EXPECT_EQ(codes(table, again),
        (QStringList {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3")}));
    EXPECT_EQ(codes(table, again->GetFirstChild()),
        (QStringList {QStringLiteral("R1a"), QStringLiteral("R1b")}));
    QVariantList views {QStringLiteral("?"), QStringLiteral("?")};
    m_db->Lookup(views, {QStringLiteral("DescrizioneView"), QStringLiteral("Descrizione")},
        QStringLiteral("ArchiviTipologie"), QStringLiteral("[Codice]=?"), {QStringLiteral("R1")});
    EXPECT_TRUE(views[0].isNull());
    EXPECT_TRUE(views[1].isNull());
    QString view;
    m_db->Lookup(view, QStringLiteral("DescrizioneView"), QStringLiteral("ArchiviTipologie"),
        QStringLiteral("[Codice]=?"), {QStringLiteral("R2")});
    EXPECT_EQ(view.trimmed(), QStringLiteral("Seconda"));
}

TEST_P(TypologyTest, JobTypologiesAreMergedByCodeFromAnotherDatabase)
{
    const QString connection = NewConnection();
    ASSERT_TRUE(DArchiviCreateDatabase(connection));
    TabexDatabase* other = DArchiviGetDatabase(connection, 0);
    ASSERT_TRUE(other);
    DArchiviTipologieLavoroTable source(other);
    source.Open();
    const long edilizia = add(source, 0, QStringLiteral("EDI"), QStringLiteral("Edilizia"));
    const long scuole = add(source, edilizia, QStringLiteral("SC"));
    const long strade = add(source, 0, QStringLiteral("STR"));
    const long ponti = add(source, strade, QStringLiteral("PON"));

    DArchiviTipologieLavoroTable target(m_db);
    target.Open();
    const long existing = add(target, 0, QStringLiteral("edi"));
    TabexTableMaps maps;
    EXPECT_EQ(target.Copy(&source, &maps, 0, nullptr), 1);
    target.Open();
    EXPECT_EQ(codes(target, nullptr), (QStringList {QStringLiteral("edi"), QStringLiteral("STR")}));
    long mapped = 0;
    ASSERT_TRUE(maps.Get(QStringLiteral("TipologieLavoro"), edilizia, mapped));
    EXPECT_EQ(mapped, existing);
    ASSERT_TRUE(maps.Get(QStringLiteral("TipologieLavoro"), scuole, mapped));
    EXPECT_EQ(target.Get(mapped)->GetParent()->GetId(), existing);
    ASSERT_TRUE(maps.Get(QStringLiteral("TipologieLavoro"), ponti, mapped));
    EXPECT_EQ(target.Get(mapped)->m_strCodice, QStringLiteral("PON"));
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologieLavoro")), 4);

    // Again: everything matches, nothing is added.
    TabexTableMaps again;
    EXPECT_EQ(target.Copy(&source, &again, 0, nullptr), 1);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologieLavoro")), 4);

    // Only the selected: a selected child under an unselected parent stays out.
    DArchiviTipologieLavoroTable fresh(m_db);
    m_db->Execute(QStringLiteral("DELETE FROM [ArchiviTipologieLavoro]"));
    fresh.Open();
    source.ResetSelect();
    source.Get(ponti)->SetSelected();
    source.Get(edilizia)->SetSelected();
    TabexTableMaps selected;
    EXPECT_EQ(fresh.Copy(&source, &selected, 1, nullptr), 1);
    fresh.Open();
    EXPECT_EQ(codes(fresh, nullptr), QStringList {QStringLiteral("EDI")});
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologieLavoro")), 1);
    DArchiviRemoveDatabase(other);
}

TEST_P(TypologyTest, AJobTypologyThatAJobUsesStays)
{
    m_db->Execute(QStringLiteral(
        "CREATE TABLE [LavoroDati] ([Id] INTEGER PRIMARY KEY, [IdArchivio] INTEGER, [IdTipologia] "
        "INTEGER)"));
    DArchiviTipologieLavoroTable table(m_db);
    table.Open();
    const long used = add(table, 0, QStringLiteral("OSP"));
    const long job = AddRow(0, 250, QStringLiteral("Ospedale"), true);
    m_db->Execute(QStringLiteral("INSERT INTO [LavoroDati] VALUES (1, ?, ?)"),
        {qlonglong(job), qlonglong(used)});
    EXPECT_THROW(table.Delete(used), TabexException);
    EXPECT_EQ(g_refused,
        (QStringList {
            QStringLiteral("Tipologia \"OSP\""), QStringLiteral("archivio \"Ospedale\"")}));
    m_db->Execute(QStringLiteral("DELETE FROM [LavoroDati]"));
    table.Open();
    table.Delete(used);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologieLavoro")), 0);

    DArchiviTipologieLavoroFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, m_db, 0);
    EXPECT_EQ(filter.OpenRecordset(), 1);
    EXPECT_TRUE(filter.HasDefaultNullItem());
    EXPECT_EQ(
        filter.GetClipFormat(), QStringLiteral("application/x-quarvel-BrontelTipologiaLavoro"));
}

ARCHIVI_BACKENDS(TypologyTest);
