#include "RowsFixture.h"

#include <tabex/TabexException.h>

namespace {

class RecordsetRowsTest : public RowsTest
{
};

// P(1) with Q(2) (child R(4)) and S(3); a second top row 40 whose child 5 is read
// after 5's own child 30 (rows come by parent id).
const QList<RowSpec> kTree = {
    {1, 0, 1, "P"},
    {2, 1, 1, "Q"},
    {3, 1, 51, "S"},
    {4, 2, 1, "R"},
    {40, 0, 51, "T"},
    {5, 40, 1, "U"},
    {30, 5, 1, "V"},
};

TEST_P(RecordsetRowsTest, TreeNavigationOverNodes)
{
    Fill(kTree);
    TabexRecordset rs;
    OpenTree(rs);
    EXPECT_TRUE(rs.IsTree());
    EXPECT_EQ(rs.GetCount(), 7);
    EXPECT_EQ(Shape(rs), QStringLiteral("1(2(4) 3) 40(5(30))"));
    EXPECT_EQ(rs.GetOpenText(),
        QStringLiteral("SELECT * FROM \"Nodi\" WHERE [IdArchivio]=? ORDER BY [IdParent], "
                       "[InsOrder]"));

    const TabexBookmark r = rs.GetBookmark(4);
    EXPECT_EQ(rs.GetLevel(r), 2);
    EXPECT_EQ(rs.GetId(rs.GetParent(r)), 2);
    EXPECT_EQ(rs.MaxLevel(), 3);
    EXPECT_EQ(rs.MaxLevel(rs.GetBookmark(1)), 2);
    EXPECT_EQ(rs.MaxLevel(r), 0);
    EXPECT_EQ(rs.CountChildren(), 2);
    EXPECT_EQ(rs.CountChildren(rs.GetBookmark(1)), 2);
    EXPECT_EQ(rs.CountAllChildren(rs.GetBookmark(1)), 3);
    EXPECT_EQ(rs.GetId(rs.GetLastChildren(rs.GetBookmark(1))), 3);
    EXPECT_TRUE(rs.GetBookmark(99).IsNull());

    struct PathCase
    {
        long id;
        QList<unsigned> path;
    };
    for (const PathCase& c :
        {PathCase {1, {0}}, PathCase {3, {2}}, PathCase {4, {1, 1}}, PathCase {30, {1, 1}}}) {
        QList<unsigned> path;
        rs.GetPath(rs.GetBookmark(c.id), path);
        EXPECT_EQ(path, c.path) << c.id;
    }

    rs.Move(3);
    EXPECT_EQ(rs.GetIdValue(), 3);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("S"));
    EXPECT_TRUE(rs.IsSameBookmark(rs.GetBookmark(), rs.GetBookmark(3)));
    rs.MoveBookmark(rs.GetBookmark(30));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("V"));
    EXPECT_THROW(rs.Move(99), TabexException);
    EXPECT_THROW(rs.GetNext(TabexBookmark()), TabexException);
}

// A row whose parent was not read goes to the end of the top level. Its stored
// parent becomes 0 only when the whole archive was read: a filtered read may
// simply have left the parent out.
TEST_P(RecordsetRowsTest, OrphanRowsRepairedOnlyWhenTheWholeArchiveWasRead)
{
    struct Case
    {
        const char* filter;
        const char* shape;
        long parentOf4;
        long parentOf50;
    };
    const Case cases[] = {
        {"", "1(2(4) 3) 50", 2, 0},
        {"[Nome]<>'Q'", "1(3) 4 50", 2, 99},
    };
    for (const Case& c : cases) {
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
        Fill({{1, 0, 1, "P"}, {2, 1, 1, "Q"}, {3, 1, 51, "S"}, {4, 2, 1, "R"},
            {50, 99, 1, "Orfano"}});
        TabexRecordset rs;
        OpenTree(rs, QString::fromLatin1(c.filter));
        EXPECT_EQ(Shape(rs), QString::fromLatin1(c.shape)) << c.filter;
        EXPECT_EQ(rs.GetCount(), c.filter[0] ? 4 : 5);
        EXPECT_EQ(Parent(4), c.parentOf4) << c.filter;
        EXPECT_EQ(Parent(50), c.parentOf50) << c.filter;
        EXPECT_TRUE(rs.GetBookmark(99).IsNull()) << "no node for a parent that is not there";
    }
}

TEST_P(RecordsetRowsTest, ListKeepsTheReadOrder)
{
    Fill({{7, 0, 101, "c"}, {8, 0, 1, "a"}, {9, 0, 51, "b"}});
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QString());
    rs.Open();
    EXPECT_TRUE(rs.IsList());
    EXPECT_EQ(Shape(rs), QStringLiteral("8 9 7"));
    EXPECT_EQ(rs.GetCount(), 3);
    EXPECT_EQ(rs.GetId(rs.GetLast()), 7);
    EXPECT_EQ(rs.GetId(rs.GetPrev(rs.GetLast())), 9);
}

// The SELECT of the declarative open: archive condition and filter bound as
// parameters, the parent first in the order, the insertion order last.
TEST(RecordsetOpenText, DeclarativeOpen)
{
    struct Case
    {
        const char* source;
        int all;
        const char* parent;
        const char* order;
        const char* archive;
        long archiveDefault;
        const char* filter;
        const char* openOrder;
        const char* text;
        int parameters;
    };
    const Case cases[] = {
        {"T", 1, "", "", "", 0, "", "", "SELECT * FROM \"T\"", 0},
        {"T", 1, "IdParent", "Ord", "IdArchivio", 7, "", "",
            "SELECT * FROM \"T\" WHERE [IdArchivio]=? ORDER BY [IdParent], [Ord]", 1},
        {"T", 1, "", "", "IdArchivio", 0, "", "", "SELECT * FROM \"T\"", 0},
        {"T", 1, "", "Ord", "IdArchivio", 7, "[Code]=?", "[Code]",
            "SELECT * FROM \"T\" WHERE [IdArchivio]=? AND ([Code]=?) ORDER BY [Code], [Ord]", 2},
        {"SELECT [a] FROM [T] JOIN [U] ON [x]=[y]", 1, "T.IdParent", "", "", 0, "[a]>?", "",
            "SELECT [a] FROM [T] JOIN [U] ON [x]=[y] WHERE [a]>? ORDER BY [T].[IdParent]", 1},
    };
    for (const Case& c : cases) {
        TabexRecordset rs;
        rs.SetOpenTable(QString::fromLatin1(c.source), c.all);
        rs.SetTree(QStringLiteral("Id"), QString::fromLatin1(c.parent),
            QString::fromLatin1(c.order), QString::fromLatin1(c.archive));
        rs.SetArchiveDefault(c.archiveDefault);
        if (*c.filter)
            rs.SetOpenFilter(QString::fromLatin1(c.filter), {QStringLiteral("x")});
        rs.SetOpenOrder(QString::fromLatin1(c.openOrder));
        EXPECT_EQ(rs.GetOpenText(), QString::fromLatin1(c.text));
        EXPECT_EQ(rs.GetOpenParameters().size(), c.parameters);
    }
    TabexRecordset rs;
    rs.AddOpenFilter(QStringLiteral("[a]=?"), {1});
    rs.AddOpenFilter(QStringLiteral("[b]=?"), {2});
    rs.AddOpenFilter(QString());
    EXPECT_EQ(rs.GetOpenFilter(), QStringLiteral("([a]=?) AND ([b]=?)"));
    EXPECT_EQ(rs.GetOpenParameters(), (QVariantList {1, 2}));
    EXPECT_THROW(TabexRecordset().Open(), TabexException);
}

TEST_P(RecordsetRowsTest, NegativeIds)
{
    Fill({{-5, 0, 1, "a"}, {-7, -5, 1, "b"}, {3, -7, 1, "c"}});
    TabexRecordset rs;
    OpenTree(rs);
    EXPECT_EQ(Shape(rs), QStringLiteral("-5(-7(3))"));
    rs.Move(-7);
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("b"));
}

} // namespace

// The third row read makes the query fail (the absolute value of the smallest
// whole number does not exist, on either back end): opening throws, whether the
// rows are read at once or on the first use, and nothing is left open.
TEST_P(RecordsetRowsTest, AQueryFailingAtARowDoesNotOpen)
{
    Fill(kTree);
    const QString failing = QStringLiteral(
        "SELECT [Id], abs(CASE WHEN [Id] = 3 THEN -9223372036854775807 - 1 ELSE [Id] END) AS "
        "[Valore] FROM [Nodi]");
    for (bool deferred : {false, true}) {
        SCOPED_TRACE(deferred);
        TabexRecordsetBase rs;
        if (deferred) {
            rs.SetWaitOpen();
            rs.Open(&m_db, failing, 0);
            EXPECT_THROW(rs.IsOpen(), TabexException);
        } else {
            EXPECT_THROW(rs.Open(&m_db, failing, 0), TabexException);
        }
        EXPECT_FALSE(rs.IsStateOpen());
        EXPECT_EQ(rs.CountField(), 0);
    }
    TabexRecordset table(&m_db);
    EXPECT_THROW(table.Open(&m_db, failing, 0), TabexException);
    EXPECT_FALSE(table.IsStateOpen());
}

TABEX_BACKENDS(RecordsetRowsTest);
