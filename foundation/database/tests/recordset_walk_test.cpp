#include "RowsFixture.h"

#include <tabex/TabexRecordsetForEach.h>

#include <kernix/DProgress.h>

#include <QTest>
#include <QWidget>

namespace {

// P(Q(R), S) and a second top row T.
class RecordsetWalkTest : public TreeRowsTest
{
protected:
    // Visits as "id" or, in two-visit mode, "id<" (begin only), "id>" (end
    // only), "id" (both).
    static QString Visits(TabexRecordsetForEach& walk)
    {
        QStringList out;
        while (walk.next()) {
            QString v = QString::number(walk.id());
            if (walk.IsBegin() && !walk.IsEnd())
                v += u'<';
            if (walk.IsEnd() && !walk.IsBegin())
                v += u'>';
            out << v;
        }
        return out.join(u' ');
    }
};

TEST_P(RecordsetWalkTest, TreeOrderFromAnyRow)
{
    TabexRecordset rs;
    OpenTree(rs);
    struct Case
    {
        long start;
        bool includeStart;
        bool twoVisits;
        const char* visits;
    };
    const Case cases[] = {
        {0, false, false, "1 2 4 3 5"},
        {0, false, true, "1< 2< 4 2> 3 1> 5"},
        {2, true, false, "2 4"},
        {2, false, false, "4"},
        {1, true, true, "1< 2< 4 2> 3 1>"},
        {4, true, false, "4"},
    };
    for (const Case& c : cases) {
        TabexRecordsetForEach walk(rs, c.start, c.includeStart, c.twoVisits);
        EXPECT_EQ(Visits(walk), QString::fromLatin1(c.visits))
            << c.start << c.includeStart << c.twoVisits;
        EXPECT_FALSE(walk.next());
    }
    TabexRecordsetForEach walk(rs, 2, false, false);
    ASSERT_TRUE(walk.next());
    walk.MoveRecordset();
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("R"));
}

TEST_P(RecordsetWalkTest, ListFromTheRowAfterTheStart)
{
    TabexRecordset rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetOpenOrder(QStringLiteral("[Id]"));
    rs.SetList(QStringLiteral("Id"), QString(), QString());
    rs.Open();
    TabexRecordsetForEach walk(rs, 2, false, false);
    EXPECT_EQ(Visits(walk), QStringLiteral("3 4 5"));
    TabexRecordsetForEach all(rs, false);
    EXPECT_EQ(Visits(all), QStringLiteral("1 2 3 4 5"));
}

TEST_P(RecordsetWalkTest, EmptyAndCancelled)
{
    m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
    TabexRecordset empty;
    OpenTree(empty);
    TabexRecordsetForEach none(empty, false);
    EXPECT_FALSE(none.next());

    Fill({{1, 0, 1, "P"}, {2, 0, 2, "Q"}});
    TabexRecordset rs;
    OpenTree(rs);
    DProgress progress(nullptr, 0);
    TabexRecordsetForEach walk(rs, false);
    walk.SetProgress(&progress);
    walk.EnableProgressCancel(1);
    EXPECT_EQ(progress.GetRangeUpper(), 2);
    ASSERT_TRUE(walk.next());
    QWidget owner;
    QTest::keyClick(&owner, Qt::Key_Escape);
    EXPECT_FALSE(walk.next());
    EXPECT_FALSE(walk.next());
    EXPECT_TRUE(walk.IsCanceled());
}

TEST_P(RecordsetWalkTest, TableWithoutRowsInMemoryWalksItsReadOrder)
{
    TabexRecordset rs(&m_db);
    rs.SetIdName(QString());
    rs.SetOpenQuery(QStringLiteral("SELECT [Nome] FROM [Nodi]"));
    rs.SetOpenOrder(QStringLiteral("[Id]"));
    rs.Open();
    EXPECT_FALSE(rs.IsData());
    QStringList names;
    for (TabexRecordsetForEach walk(rs, false); walk.next();) {
        walk.MoveRecordset();
        names << rs.GetFieldValue(QStringLiteral("Nome")).toString();
    }
    EXPECT_EQ(names.join(u','), QStringLiteral("P,Q,S,R,T"));
}

} // namespace

TABEX_BACKENDS(RecordsetWalkTest);

#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetBuffered.h>

namespace {

TEST_P(RecordsetWalkTest, BufferedRecordsetMovesInTreeOrder)
{
    TabexRecordsetBuffered rs(&m_db);
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetTree(
        QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"), QString());
    const long nome = rs.SetFieldBuffered(QStringLiteral("Nome"));
    rs.Open();
    EXPECT_EQ(rs.GetFieldIndex(QStringLiteral("nome")), 4);
    EXPECT_EQ(rs.GetFieldIndex(QStringLiteral("Nessuno")), -1);
    QStringList forward, backward;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        DVariant v;
        rs.GetFieldBufferedValue(rs.GetBookmark(), nome, v);
        forward << QVariant(v).toString();
    }
    EXPECT_EQ(forward.join(u','), QStringLiteral("P,Q,R,S,T"));
    EXPECT_THROW(rs.MoveNext(), TabexException);
    for (rs.MoveLast(); !rs.IsBOF(); rs.MovePrevious())
        backward << rs.GetFieldValue(QStringLiteral("Nome")).toString();
    EXPECT_EQ(backward.join(u','), QStringLiteral("T,S,R,Q,P"));
    EXPECT_THROW(rs.SetFilterV(QStringLiteral("[Id]=1")), TabexException);
    EXPECT_THROW(rs.FindFirst(QStringLiteral("[Id]=1")), TabexException);
}

} // namespace
