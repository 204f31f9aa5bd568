#include "TabexTestDatabase.h"

#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetReport.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Key = TabexRecordsetReportGroup::KeyRecordset;
using POSITION = TabexReportPosition;

// Files rows by id, the code being the letter of the id.
class IdGroup : public TabexRecordsetReportGroup
{
public:
    POSITION* GetNode(KeyBase* key, POSITION* parent) override
    {
        const long id = key ? static_cast<Key*>(key)->m_lId : 0;
        return id ? GetNodeLevelIdOrder(id, parent) : GetNodeLevelNull(parent);
    }
    QString GetCode(POSITION* p) override { return QString(QChar(u'A' + int(p->id) - 1)); }
    bool IsPrintable(POSITION* p) override { return p->id != 0 || printNull; }
    bool printNull = true;
};

class Report : public TabexRecordsetReport
{
public:
    int OnRemoveNodes(POSITION* p) override { return removeIds.contains(p->id); }
    QList<long> removeIds;
};

void setKey(TabexRecordsetReportKey& key, long group, long id)
{
    static_cast<Key*>(key.Get(group))->m_lId = id;
}

// Files one element a row of ids, the ids in the order of the groups 1, 2, ...
void fileKeys(TabexRecordsetReport& report, TabexRecordsetReportKey& key,
    std::initializer_list<std::initializer_list<long>> rows)
{
    for (const auto& ids : rows) {
        long group = 0;
        for (long id : ids)
            setKey(key, ++group, id);
        report.GetNode(key, true);
    }
}

QStringList walk(TabexRecordsetReport& report, bool twice)
{
    QStringList out;
    TabexRecordsetReportForEach each(report, twice, false);
    while (each.next()) {
        POSITION* p = each.position();
        QString name = report.IsRoot(p) ? QStringLiteral("R") : QString::number(p->id);
        if (twice && each.HasChild())
            name += each.IsEnd() ? QStringLiteral("-") : QStringLiteral("+");
        out << name;
    }
    return out;
}

} // namespace

TEST(ReportTree, FilesKeysIntoLevelsAndWalksThem)
{
    Report report;
    IdGroup outer;
    IdGroup inner;
    report.AddGroup(1, QStringLiteral("Capitoli"), &outer);
    report.AddGroup(2, QStringLiteral("Voci"), &inner);
    EXPECT_EQ(report.IndexGroup(2), 1);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{2, 5}, {1, 3}, {2, 4}, {1, 3}, {0, 7}});
    // Null first, then ids ascending; a repeated key finds its element.
    EXPECT_EQ(walk(report, false), (QStringList {"R", "0", "7", "1", "3", "2", "4", "5"}));
    EXPECT_EQ(walk(report, true),
        (QStringList {"R+", "0+", "7", "0-", "1+", "3", "1-", "2+", "4", "5", "2-", "R-"}));
    EXPECT_EQ(report.CountNodes(), 8);

    setKey(key, 1, 2);
    setKey(key, 2, 4);
    POSITION* p = report.GetNode(key, false);
    TabexRecordsetReportKey back;
    ASSERT_EQ(report.GetKey(p, back), 1);
    EXPECT_TRUE(back == key);
    EXPECT_EQ(report.GetCode(p), QStringLiteral("B - D"));
    EXPECT_EQ(report.Find(QStringLiteral(" b - d ")), p);
    EXPECT_EQ(report.Find(QStringLiteral("B - Z")), nullptr);
    EXPECT_EQ(report.GetLevel(p), 2);
    EXPECT_EQ(report.CountAllChildren(report.GetRoot()), 7);
    EXPECT_EQ(report.CountChildren(report.GetRoot(), 1), 3);
    EXPECT_EQ(report.GetFirstChildren(report.GetRoot(), 99), nullptr);

    // Removing the last child of a parent that is no data element removes it.
    POSITION* five = report.GetNext(p);
    POSITION* two = report.GetParent(p);
    two->data = false;
    EXPECT_EQ(report.RemoveNode(p), 1);
    EXPECT_EQ(report.RemoveNode(five), 1);
    EXPECT_EQ(walk(report, false), (QStringList {"R", "0", "7", "1", "3"}));
    EXPECT_EQ(report.RemoveNode(report.GetRoot()), 0);
    EXPECT_EQ(report.RemoveNode(nullptr), 0);
    Q_UNUSED(two);
}

TEST(ReportTree, NullPositionOrdersAndMerging)
{
    TabexRecordsetReport report;
    IdGroup g;
    report.AddGroup(1, QStringLiteral("G"), &g);
    report.TestRoot();
    POSITION* root = report.GetRoot();
    report.SetNullPosition(1);
    POSITION* a = report.GetNodeLevelLongOrder(0, 11, root, 5, false, 0, nullptr, -1);
    POSITION* nul = report.GetNodeLevelNull(0, root, -1, 0, nullptr);
    POSITION* b = report.GetNodeLevelLongOrder(0, 12, root, 5, false, 0, nullptr, -1);
    POSITION* c = report.GetNodeLevelLongOrder(0, 13, root, 5, true, 0, nullptr, -1);
    EXPECT_EQ(c, a); // merged with the first of that order
    EXPECT_EQ(report.GetNodeLevelNull(0, root, -1, 0, nullptr), nul);
    EXPECT_EQ(report.GetFirstChildren(root), a);
    EXPECT_EQ(report.GetNext(a), b);
    EXPECT_EQ(report.GetNext(b), nul); // null last
    // Another type comes after in its own run; string order is case-sensitive.
    POSITION* lower
        = report.GetNodeLevelStringOrder(0, 21, root, QStringLiteral("a"), false, 1, nullptr, -1);
    POSITION* upper
        = report.GetNodeLevelStringOrder(0, 22, root, QStringLiteral("B"), false, 1, nullptr, -1);
    EXPECT_EQ(report.GetNext(nul), upper);
    EXPECT_EQ(report.GetNext(upper), lower);
    EXPECT_EQ(report.GetLevelSameGroup(lower), 0);
}

TEST(ReportTree, RemoveNodesPrunesWhatTheModuleRejects)
{
    Report report;
    IdGroup outer;
    IdGroup inner;
    report.AddGroup(1, QStringLiteral("A"), &outer);
    report.AddGroup(2, QStringLiteral("B"), &inner);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{1, 10}, {1, 11}, {2, 12}});
    report.removeIds = {11, 12};
    EXPECT_EQ(report.RemoveNodes(), 1);
    // 12 goes, and with it 2, which was no data element and is left empty.
    EXPECT_EQ(walk(report, false), (QStringList {"R", "1", "10"}));
}

TEST(ReportTree, AGroupThatGoesLeavesItsReport)
{
    // The module's report holds its groups: they go before the report does.
    struct Module : Report
    {
        Module()
        {
            AddGroup(1, QStringLiteral("A"), &outer);
            AddGroup(2, QStringLiteral("B"), &inner);
        }
        IdGroup outer;
        IdGroup inner;
    };
    auto module = std::make_unique<Module>();
    TabexRecordsetReportKey key(module.get());
    fileKeys(*module, key, {{1, 10}, {2, 12}});
    module.reset();

    Report report;
    IdGroup kept;
    report.AddGroup(1, QStringLiteral("A"), &kept);
    {
        IdGroup gone;
        report.AddGroup(2, QStringLiteral("B"), &gone);
        TabexRecordsetReportKey filed(&report);
        fileKeys(report, filed, {{1, 10}});
        const IdGroup copy(gone);
        EXPECT_EQ(copy.GetReport(), nullptr);
        EXPECT_EQ(copy.GetId(), 2);
    }
    EXPECT_EQ(report.CountGroup(), 1);
    EXPECT_EQ(report.GetGroupIndex(0), &kept);
    EXPECT_EQ(report.CountNodes(), 0);
    report.RemoveAll();
    EXPECT_EQ(kept.GetReport(), nullptr);
    EXPECT_EQ(kept.GetIndex(), -1);
}

namespace {

struct Counted
{
    Counted() { ++alive; }
    ~Counted() { --alive; }
    long value = 0;
    QString text;
    static inline int alive = 0;
};

} // namespace

TEST(ReportTree, ElementsCarryTheModuleData)
{
    {
        TabexRecordsetReportType<Counted> report;
        IdGroup g;
        report.AddGroup(1, QStringLiteral("G"), &g);
        TabexRecordsetReportKey key(&report);
        for (long id = 1; id <= 25; ++id) {
            setKey(key, 1, id);
            POSITION* p = report.GetNode(key, true);
            auto* data = TabexRecordsetReportType<Counted>::Data(report.GetExtraData(p));
            EXPECT_EQ(data->value, 0);
            data->value = id;
            data->text = QString::number(id);
        }
        EXPECT_EQ(Counted::alive, 26);
        setKey(key, 1, 17);
        EXPECT_EQ(
            TabexRecordsetReportType<Counted>::Data(report.GetExtraData(report.GetNode(key, false)))
                ->text,
            QStringLiteral("17"));
        report.RemoveNode(report.GetNode(key, false));
        EXPECT_EQ(Counted::alive, 25);
    }
    EXPECT_EQ(Counted::alive, 0);
}

// ---- rows of a recordset ----

namespace {

class ReportRecordsetTest : public TabexBackendTest
{
};

} // namespace

TEST_P(ReportRecordsetTest, TreeRowsBecomeChainsOfOneGroup)
{
    m_db.Execute(QStringLiteral("CREATE TABLE [Capitoli] ([Id] integer PRIMARY KEY, [IdParent] "
                                "integer, [InsOrder] integer, [Nome] varchar(20))"));
    const int rows[][3] = {{1, 0, 2}, {2, 1, 1}, {3, 2, 1}, {4, 0, 1}};
    for (const auto& r : rows)
        m_db.Execute(
            QStringLiteral("INSERT INTO [Capitoli] VALUES (?, ?, ?, 'x')"), {r[0], r[1], r[2]});
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Capitoli"));
    rs.SetIdParentName(QStringLiteral("IdParent"));
    rs.SetInsOrderName(QStringLiteral("InsOrder"));
    rs.Open();

    TabexRecordsetReport report;
    TabexRecordsetReportGroup chapters;
    chapters.SetRecordset(&rs);
    report.AddGroup(1, QStringLiteral("Capitoli"), &chapters);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{3}, {4}, {99}});
    setKey(key, 1, 3);
    POSITION* three = report.GetNode(key, false);
    EXPECT_EQ(report.GetLevelSameGroup(three), 2);
    EXPECT_EQ(report.GetLevel(three), 3);
    TabexRecordsetReportKey back;
    ASSERT_EQ(report.GetKey(three, back), 1);
    EXPECT_EQ(static_cast<Key*>(back.Get(1))->m_lId, 3);
    // The missing row 99 goes to the null element, first; then by insertion order.
    QStringList order;
    for (POSITION* c = report.GetFirstChildren(report.GetRoot()); c; c = report.GetNext(c))
        order << QString::number(c->id);
    EXPECT_EQ(order, (QStringList {"0", "4", "1"}));
    // With children asked for, a row that has children gets a null element below.
    POSITION* two = report.GetNodeRecordsetInsOrder(0, &rs, 2, report.GetRoot(), 0, -1, true);
    EXPECT_EQ(two->id, 0);
    EXPECT_EQ(report.GetParent(two)->id, 2);
}

TABEX_BACKENDS(ReportRecordsetTest);

// ---- print rows ----

namespace {

class SummaryOption : public TabexRecordsetReportGroup::Option
{
};

class OptionIdGroup : public IdGroup
{
public:
    Option* GetOption() override { return &option; }
    SummaryOption option;
};

QStringList rows(TabexRecordsetReport& report)
{
    static const char* names[] = {"", "H", "S", "r", "T", "D"};
    QStringList out;
    TabexRecordsetReportSummary summary(report);
    while (summary.next()) {
        POSITION* p = summary.position();
        out << QStringLiteral("%1%2%3%4")
                   .arg(QLatin1String(names[summary.typePrint()]))
                   .arg(report.IsRoot(p) ? QStringLiteral("R") : QString::number(p->id))
                   .arg(summary.IsPrintable() ? QString() : QStringLiteral("!"))
                   .arg(summary.IsInSummary() ? QStringLiteral("s") : QString());
    }
    return out;
}

} // namespace

TEST(ReportSummary, LeavesWithoutDetailsAreDetailRowsOfTheRoot)
{
    TabexRecordsetReport report;
    IdGroup g;
    report.AddGroup(1, QStringLiteral("G"), &g);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{2}, {1}});
    // The root's head is never returned; its summary start is not printable.
    EXPECT_EQ(rows(report), (QStringList {"SR!s", "D1s", "D2s", "TRs"}));
    TabexRecordsetReport empty;
    TabexRecordsetReportSummary none(empty);
    EXPECT_FALSE(none.next());
}

TEST(ReportSummary, SummaryOfAnElementFollowsTheLevelBelow)
{
    TabexRecordsetReport report;
    OptionIdGroup outer;
    OptionIdGroup inner;
    report.AddGroup(1, QStringLiteral("A"), &outer);
    report.AddGroup(2, QStringLiteral("B"), &inner);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{1, 10}, {1, 11}, {2, 12}});
    // Leaves without details are detail rows between their parent's summary
    // start (not printed) and its total; the root's summary lists its children.
    EXPECT_EQ(rows(report),
        (QStringList {"H1", "S1!s", "D10s", "D11s", "T1s", "H2", "S2!s", "D12s", "T2s", "SRs",
            "r1s", "r2s", "TRs"}));

    // The root's summary follows the level below it: not wanted, its start and
    // rows are not printed, and the grand total no longer counts as in it.
    outer.option.m_bPrintSummary = false;
    EXPECT_EQ(rows(report).mid(9), (QStringList {"SR!s", "r1!s", "r2!s", "TR"}));

    // No summary and no total on the upper level, no summary below it either:
    // an element's total is not printed when its summary start is not.
    outer.option.m_bPrintTotal = false;
    inner.option.m_bPrintSummary = false;
    EXPECT_TRUE(rows(report).contains(QStringLiteral("T1!s")));
}

TEST(ReportSummary, NewPagesAndHeads)
{
    TabexRecordsetReport report;
    IdGroup g;
    report.AddGroup(1, QStringLiteral("G"), &g);
    TabexRecordsetReportKey key(&report);
    fileKeys(report, key, {{1}, {2}});
    POSITION* first = report.GetFirstChildren(report.GetRoot());
    EXPECT_FALSE(report.IsPrintNewPage(first, TabexRecordsetReport::typePrintHead));
    EXPECT_EQ(g.GetPrintHead(first, TabexRecordsetReport::typePrintHead), first);
    EXPECT_EQ(g.GetPrintHead(report.GetRoot(), TabexRecordsetReport::typePrintHead), first);
    QString text;
    report.GetText(report.GetRoot(), &text, nullptr, 0, nullptr);
    EXPECT_EQ(text, QStringLiteral("Non appartenenti a suddivisioni"));
}
