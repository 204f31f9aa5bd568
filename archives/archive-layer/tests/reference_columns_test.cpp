// Grid columns and report groups over the shared tables, on both back ends:
// choices loaded by type with the tree's levels, the null text of rows outside
// the choices, typed codes looked up with case counting, the report options'
// stream and the exchange of report keys by code with another database.

#include "ReferenceTestSupport.h"

#include <archivi/DCapitoliStandardTable.h>
#include <archivi/DIVA.h>
#include <archivi/DPagamenti.h>
#include <archivi/DReferenceColumns.h>
#include <archivi/DReferenceReportGroups.h>

#include <kernix/DByteBuffer.h>

using reftest::int32;
using reftest::text;

class ReferenceColumns : public ReferenceBackendTest
{
protected:
    long AddChapter(DCapitoliStandardTable& table, long parent, const QString& code)
    {
        table.AddNewLast(parent);
        table.m_IdParent = parent;
        table.m_Codice = code;
        table.m_ViewText = QStringLiteral("vista ") + code;
        table.Update();
        return table.GetIdValue();
    }
    long AddTerm(const QString& name)
    {
        DPagamentiTable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Nome = name;
        table.m_DescrizioneView = QStringLiteral("vista ") + name;
        table.Update();
        return table.GetIdValue();
    }
    long AddRate(const QString& code)
    {
        DIVATable table(m_db);
        table.Open();
        table.AddNewLast(0);
        table.m_Codice = code;
        table.m_Aliquota = 22.0;
        table.SetDescr();
        table.Update();
        return table.GetIdValue();
    }
};

TEST_P(ReferenceColumns, ChaptersAreListedByTypeWithTheirTreeLevels)
{
    long labour = 0, child = 0, grandChild = 0;
    {
        DCapitoliStandardTable table(m_db);
        table.Open(1);
        labour = table.GetMainType(1);
        child = AddChapter(table, labour, QStringLiteral("L.01"));
        grandChild = AddChapter(table, child, QStringLiteral("L.01.a"));
        AddChapter(table, table.GetMainType(2), QStringLiteral("M.01"));
    }
    DCapitoliStandardDbColumn column;
    column.LoadCapitoli(m_db);
    EXPECT_EQ(column.GetItems().size(), 12);

    column.SetType(1);
    column.LoadCapitoli(m_db);
    ASSERT_EQ(column.GetItems().size(), 3);
    const auto& items = column.GetItems();
    EXPECT_EQ(items[0].id, labour);
    EXPECT_EQ(items[0].level, 0);
    EXPECT_EQ(items[1].id, child);
    EXPECT_EQ(items[1].level, 1);
    EXPECT_EQ(items[2].id, grandChild);
    EXPECT_EQ(items[2].level, 2);
    EXPECT_EQ(column.GetText(child), QStringLiteral("L.01 - vista L.01"));

    // Typed codes count their case; a code no choice has gives 0, which the
    // grid library empties or refuses.
    EXPECT_EQ(column.FindId(QStringLiteral("L.01")), child);
    EXPECT_EQ(column.FindId(QStringLiteral("l.01")), 0);
    EXPECT_EQ(column.FindId(QStringLiteral("M.01")), 0);

    // A value outside the choices (another type's chapter) shows the null text.
    EXPECT_EQ(column.GetText(99999), QString());
    column.SetNullStyleAsNonAppartenenti();
    EXPECT_EQ(column.GetText(99999), QStringLiteral("Non appartenente"));
    EXPECT_EQ(column.GetText(0), QStringLiteral("Non appartenente"));
    EXPECT_EQ(column.GetNullTextColor(), QColor(255, 0, 0));

    // The grid library's bound column lists the same choices.
    DCapitoliStandardDBColumn bound;
    bound.SetType(1);
    bound.LoadCapitoli(m_db);
    ASSERT_EQ(bound.GetItems().size(), 3);
    EXPECT_EQ(bound.GetItems()[2].level, 2);

    // A notice carrying the table that changed reloads from that table.
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    const long added = AddChapter(table, labour, QStringLiteral("L.02"));
    column.OnLoad(nullptr, reinterpret_cast<long>(&table));
    EXPECT_TRUE(column.FindID(added));
}

TEST_P(ReferenceColumns, PaymentTermsAreListedInOrder)
{
    const long a = AddTerm(QStringLiteral("30 gg"));
    const long b = AddTerm(QStringLiteral("Rimessa diretta"));
    DPagamentiDBColumn column;
    column.LoadPagamenti(m_db);
    ASSERT_EQ(column.GetItems().size(), 2);
    EXPECT_EQ(column.GetItems()[0].id, a);
    EXPECT_EQ(column.GetItems()[1].id, b);
    EXPECT_EQ(column.GetText(b), QStringLiteral("Rimessa diretta - vista Rimessa diretta"));
    EXPECT_EQ(column.FindId(QStringLiteral("30 GG")), 0);
}

TEST_P(ReferenceColumns, ReportOptionsKeepTheirStreamAndAnswerOnlyWhenAvailable)
{
    DReferenceReportGroup::OptionData option;
    option.m_bNewPage = 1;
    option.m_bBreve = 1;
    const QByteArray bytes = reftest::store([&](DArchive& ar) { option.Serialize(ar); });
    EXPECT_EQ(bytes, int32(100) + QByteArray("\x01\x00\x01", 3));
    EXPECT_FALSE(option.IsNewPage());

    DReferenceReportGroup::OptionData read;
    reftest::load(bytes, [&](DArchive& ar) {
        read.Serialize(ar);
        return 1;
    });
    DPagamentiReportGroup group;
    group.SetOptionData(&read);
    EXPECT_FALSE(group.IsPrintNewPage(nullptr, 1));
    group.SetCanPrintOption(true);
    EXPECT_TRUE(group.IsPrintNewPage(nullptr, 1));
    EXPECT_FALSE(read.IsInHead());
    EXPECT_FALSE(read.IsBreve());
}

TEST_P(ReferenceColumns, ReportKeysTravelByCodeAndUnknownCodesBecomeNoReference)
{
    const long rate = AddRate(QStringLiteral("ES"));
    const long term = AddTerm(QStringLiteral("30 gg"));
    long chapter = 0;
    {
        DCapitoliStandardTable table(m_db);
        table.Open(1);
        chapter = AddChapter(table, table.GetMainType(1), QStringLiteral("L.01"));
    }
    DIVAReportGroup vat;
    vat.Data(m_db);
    DPagamentiReportGroup terms;
    terms.DataOpen(m_db);
    DCapitoliStandardReportGroup chapters;
    chapters.DataOpen(m_db);
    for (DReferenceReportGroup* group :
        std::initializer_list<DReferenceReportGroup*> {&vat, &terms, &chapters})
        group->SetId(1);

    // Writing: the version byte, the id and the code.
    TabexRecordsetReportKey keys;
    dynamic_cast<DReferenceReportGroup::KeyRecordset*>(keys.Create(&terms))->m_lId = term;
    EXPECT_EQ(reftest::store([&](DArchive& ar) { terms.KeyIESerialize(keys, ar, nullptr); }),
        QByteArray(1, char(100)) + int32(term) + text("30 gg"));

    struct Case
    {
        DReferenceReportGroup* group;
        QByteArray code;
        long expected;
    };
    const Case cases[] = {
        {&vat, "es", rate}, // VAT rates ignore case
        {&vat, "IVA?", 0},
        {&terms, "30 gg", term}, // payment terms count it
        {&terms, "30 GG", 0},
        {&chapters, "l.01", chapter}, // chapters ignore it
        {&chapters, "nessuno", 0},
    };
    for (const Case& c : cases) {
        TabexRecordsetReportKey read;
        reftest::load(QByteArray(1, char(100)) + int32(777777) + text(c.code), [&](DArchive& ar) {
            c.group->KeyIESerialize(read, ar, nullptr);
            return 1;
        });
        const auto* key = dynamic_cast<DReferenceReportGroup::KeyRecordset*>(read.Get(1));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->m_lId, c.expected) << c.code.constData();
    }

    // An id of the import's map wins over the code.
    TabexTableMaps::CTableMap ids;
    ids.insert(777777, 4242);
    TabexRecordsetReportKey mapped;
    reftest::load(QByteArray(1, char(100)) + int32(777777) + text("ignoto"), [&](DArchive& ar) {
        vat.KeyIESerialize(mapped, ar, &ids);
        return 1;
    });
    EXPECT_EQ(dynamic_cast<DReferenceReportGroup::KeyRecordset*>(mapped.Get(1))->m_lId, 4242);

    // A copied archive's keys follow the copy maps of their table.
    TabexTableMaps maps;
    maps.Set(QStringLiteral("CapitoliStandard"), chapter, 5);
    DReferenceReportGroup::Key key(QStringLiteral("CapitoliStandard"), chapter);
    key.ReMap(maps);
    EXPECT_EQ(key.m_lId, 5);

    // Nodes without reference read "Altro".
    TabexRecordsetReportNode node;
    EXPECT_EQ(chapters.GetCode(&node), QStringLiteral("Altro"));
    node.id = chapter;
    EXPECT_EQ(chapters.GetCode(&node), QStringLiteral("L.01"));
    QString plain;
    chapters.GetText(&node, &plain, nullptr, 0, nullptr);
    EXPECT_EQ(plain, QStringLiteral("vista L.01"));

    // A copy shares the table and does not free it.
    {
        DCapitoliStandardReportGroup copy(chapters);
        EXPECT_EQ(copy.GetTable(), chapters.GetTable());
    }
    EXPECT_EQ(chapters.GetCode(&node), QStringLiteral("L.01"));
}

TEST_P(ReferenceColumns, DeletedChaptersGoToTheRecycleBinWithTheirSubtree)
{
    DCapitoliStandardTable table(m_db);
    table.Open(1);
    const long child = AddChapter(table, table.GetMainType(1), QStringLiteral("L.01"));
    AddChapter(table, child, QStringLiteral("L.01.a"));
    table.Delete(child);
    EXPECT_EQ(Count(QStringLiteral("CapitoliStandard")), 9);
    EXPECT_EQ(Count(QStringLiteral("RecycledCapitoliStd")), 1);
}

ARCHIVI_BACKENDS(ReferenceColumns);
