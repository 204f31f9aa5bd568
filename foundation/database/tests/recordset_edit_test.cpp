#include "RowsFixture.h"

#include <tabex/TabexException.h>

namespace {

class RecordsetEditTest : public RowsTest
{
};

// Siblings 10, 11, 12 under top row 1 with the given orders; a new row is added
// at a place and saved; the orders of the new row and of the three siblings are
// then as the table says.
TEST_P(RecordsetEditTest, InsertionOrders)
{
    enum How { after, at, first, last };
    struct Case
    {
        QList<long> orders;
        How how;
        long id; // the row after or before which, or the parent
        long newOrder;
        QList<long> then;
        const char* shape;
    };
    const Case cases[] = {
        {{1, 51, 101}, after, 12, 151, {1, 51, 101}, "1(10 11 12 N)"},
        {{1, 2, 3}, after, 10, 2, {1, 3, 4}, "1(10 N 11 12)"},
        {{1, 51, 101}, after, 10, 2, {1, 51, 101}, "1(10 N 11 12)"},
        {{1, 51, 52}, at, 11, 51, {1, 52, 53}, "1(10 N 11 12)"},
        {{1, 51, 101}, at, 11, 51, {1, 52, 101}, "1(10 N 11 12)"},
        {{1, 51, 101}, first, 1, 1, {2, 51, 101}, "1(N 10 11 12)"},
        {{1, 2, 101}, first, 1, 1, {2, 3, 101}, "1(N 10 11 12)"},
        {{1, 51, 101}, last, 1, 151, {1, 51, 101}, "1(10 11 12 N)"},
    };
    for (const Case& c : cases) {
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
        Fill({{1, 0, 1, "P"}, {10, 1, c.orders[0], "a"}, {11, 1, c.orders[1], "b"},
            {12, 1, c.orders[2], "c"}});
        TabexRecordset rs;
        OpenTree(rs);
        switch (c.how) {
        case after:
            rs.AddNewAfter(c.id);
            break;
        case at:
            rs.AddNewAt(c.id);
            break;
        case first:
            rs.AddNewFirst(c.id);
            break;
        case last:
            rs.AddNewLast(c.id);
            break;
        }
        rs.SetFieldValue(QStringLiteral("Nome"), QVariant(QStringLiteral("nuovo")));
        rs.Update();
        const long id = rs.GetIdValue();
        EXPECT_GT(id, 12);
        EXPECT_EQ(Orders({id}), QList<long> {c.newOrder}) << int(c.how) << " " << c.id;
        EXPECT_EQ(Orders({10, 11, 12}), c.then) << int(c.how) << " " << c.id;
        EXPECT_EQ(Shape(rs).replace(QString::number(id), QStringLiteral("N")),
            QString::fromLatin1(c.shape));
        EXPECT_EQ(Parent(id), 1);
        EXPECT_EQ(rs.GetCount(), 5);
        EXPECT_FALSE(rs.IsIncrementOrderEdit());
    }
}

TEST_P(RecordsetEditTest, AddNewInAListOfAnEmptyTable)
{
    TabexRecordset rs;
    OpenTree(rs);
    EXPECT_EQ(rs.GetCount(), 0);
    rs.AddNew();
    rs.Update();
    rs.AddNew(); // after the current row
    rs.Update();
    EXPECT_EQ(rs.GetCount(), 2);
    const long a = rs.GetId(rs.GetFirst());
    const long b = rs.GetId(rs.GetLast());
    EXPECT_EQ(Orders({a, b}), (QList<long> {1, 51}));
}

TEST_P(RecordsetEditTest, ReParentAndOptimizeOrder)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 2, "Q"}, {3, 1, 3, "S"}, {4, 1, 7, "R"}, {5, 0, 9, "T"}});
    TabexRecordset rs;
    OpenTree(rs);
    // R to the first place under T (id form: order 0), then Q after R.
    EXPECT_EQ(rs.ReParent(4, 0, 5), 1);
    EXPECT_EQ(Shape(rs), QStringLiteral("1(2 3) 5(4)"));
    EXPECT_EQ(Parent(4), 5);
    EXPECT_EQ(Orders({4}), QList<long> {0});
    EXPECT_EQ(rs.ReParent(2, 4, 0), 1);
    EXPECT_EQ(Shape(rs), QStringLiteral("1(3) 5(4 2)"));
    EXPECT_EQ(Parent(2), 5);
    EXPECT_EQ(Orders({2}), QList<long> {50});
    EXPECT_EQ(rs.ReParent(TabexBookmark(), TabexBookmark(), TabexBookmark(), 0), 0);

    rs.OptimizeOrder();
    EXPECT_EQ(Orders({1, 5, 3, 4, 2}), (QList<long> {1, 51, 1, 1, 51}));
    // A second pass finds nothing to save.
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [Nome]='x'"));
    rs.OptimizeOrder();
    EXPECT_EQ(Orders({1, 5, 3, 4, 2}), (QList<long> {1, 51, 1, 1, 51}));

    // Order with the default comparison changes nothing.
    rs.Order();
    rs.Order(rs.GetBookmark(5));
    EXPECT_EQ(Shape(rs), QStringLiteral("1(3) 5(4 2)"));
}

// A recordset whose delete hook refuses one row.
class RefusingRecordset : public TabexRecordset
{
public:
    long refuse = 0;
    QList<long> asked;

protected:
    int OnDelete(const TabexBookmark& bookmark) override
    {
        asked << GetId(bookmark);
        if (GetId(bookmark) == refuse)
            return 0;
        return TabexRecordset::OnDelete(bookmark);
    }
};

TEST_P(RecordsetEditTest, DeletingASubtreeIsAllOrNothing)
{
    FillTree();
    {
        RefusingRecordset rs;
        rs.refuse = 3;
        OpenTree(rs);
        rs.Move(1);
        try {
            rs.Delete();
            ADD_FAILURE() << "a refused delete must say so";
        } catch (const TabexException& e) {
            EXPECT_TRUE(e.IsSilent());
        }
        // Deepest first, siblings in order: R, Q, then S refused.
        EXPECT_EQ(rs.asked, (QList<long> {4, 2, 3}));
        EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
        EXPECT_EQ(Shape(rs), QStringLiteral("1(2(4) 3) 5"));
        EXPECT_EQ(rs.GetCount(), 5);
        rs.Move(4);
        EXPECT_EQ(rs.GetFieldValue(QStringLiteral("Nome")).toString(), QStringLiteral("R"));
    }
    RefusingRecordset rs;
    OpenTree(rs);
    rs.Move(1);
    rs.Delete();
    EXPECT_EQ(rs.asked, (QList<long> {4, 2, 3, 1}));
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 1);
    EXPECT_EQ(Shape(rs), QStringLiteral("5"));
    EXPECT_EQ(rs.GetCount(), 1);
    EXPECT_TRUE(rs.GetBookmark(4).IsNull());
}

QStringList shownLines;
bool recordShown(const QString& name, const QStringList& lines)
{
    shownLines = QStringList {name} + lines;
    return true;
}

TEST_P(RecordsetEditTest, DeleteChecksRefuseReferredRowsAndFailClosed)
{
    TabexSetDeleteCheckShowProcedure(recordShown);
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "Q"}, {3, 0, 51, "S"}, {4, 0, 101, "T"}});
    m_db.Execute(QStringLiteral("CREATE TABLE [Usi] ([Id] INTEGER PRIMARY KEY, [IdNodo] "
                                "INTEGER, [IdArchivio] INTEGER)"));
    for (int i = 1; i <= 6; ++i)
        m_db.Execute(QStringLiteral("INSERT INTO [Usi] VALUES (?, 2, 1)"), {i});
    m_db.Execute(QStringLiteral("INSERT INTO [Usi] VALUES (7, 3, 2)"));
    TabexRecordset rs;
    rs.AddDelete(QStringLiteral("[IdNodo]"), QStringLiteral("[Usi]"), QStringLiteral("[Id]"),
        QStringLiteral("[IdArchivio]"));
    // A module that is not installed has no table: it refers to nothing.
    rs.AddDelete(QStringLiteral("[IdNodo]"), QStringLiteral("Assente"), QStringLiteral("[Id]"));
    OpenTree(rs);

    // The grandchild... here the child Q is referred to six times: five lines.
    shownLines.clear();
    rs.Move(1);
    EXPECT_THROW(rs.Delete(), TabexException);
    EXPECT_EQ(shownLines.size(), 6);
    EXPECT_EQ(shownLines.value(0), QStringLiteral("Elemento(2)"));
    EXPECT_EQ(shownLines.value(1), QStringLiteral("Tabella \"[Usi]\" nella riga 1."));
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 4);

    // S is referred to only in another archive: free.
    rs.Move(3);
    rs.Delete();
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 3);

    // A check that fails for another reason than a missing table refuses.
    TabexRecordsetDeleteCheck* broken = new TabexRecordsetDeleteCheck;
    broken->AddDeleteQuery(QStringLiteral("rotta"),
        QStringLiteral("SELECT [Id] FROM [Usi] WHERE nessuna_funzione([Id])=%idvalue%"));
    rs.SetDeleteCheck(broken, 1);
    rs.Move(4);
    EXPECT_THROW(rs.Delete(), TabexException);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 3);
    rs.SetDeleteCheck(nullptr, 1);
    rs.Move(4);
    rs.Delete();
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    TabexSetDeleteCheckShowProcedure(nullptr);
}

int shownCount = 0;
bool showOnce(const QString&, const QStringList& lines)
{
    shownLines = lines;
    ++shownCount;
    return false; // the user clears "Visualizza sempre questo messaggio"
}

TEST_P(RecordsetEditTest, DeleteCheckListsNamedRowsAndFallsSilentForTheBatch)
{
    TabexSetDeleteCheckShowProcedure(showOnce);
    Fill({{1, 0, 1, "P"}, {2, 0, 51, "Q"}});
    m_db.Execute(QStringLiteral("CREATE TABLE [Usi] ([Id] INTEGER PRIMARY KEY, [IdNodo] "
                                "INTEGER, [Rif] INTEGER)"));
    // Referring rows whose listed value is 0 name no row and give no line.
    for (int i = 1; i <= 5; ++i)
        m_db.Execute(QStringLiteral("INSERT INTO [Usi] VALUES (?, 1, ?)"), {i, -i + i});
    m_db.Execute(QStringLiteral("INSERT INTO [Usi] VALUES (6, 1, 0), (7, 1, 42), (8, 2, 9)"));
    TabexRecordsetDeleteCheck check;
    check.AddDelete(QStringLiteral("[IdNodo]"), QStringLiteral("[Usi]"), QStringLiteral("[Rif]"));
    TabexRecordset rs;
    OpenTree(rs);
    shownCount = 0;
    EXPECT_EQ(check.DeleteCheck(1, &rs, 0, 1), 0);
    EXPECT_EQ(shownLines, QStringList {QStringLiteral("Tabella \"[Usi]\" nella riga 42.")});
    EXPECT_EQ(shownCount, 1);
    // The list was switched off: the next refusal of the batch is silent...
    EXPECT_EQ(check.DeleteCheck(2, &rs, 0, 1), 0);
    EXPECT_EQ(shownCount, 1);
    // ...until a new batch begins.
    check.BeginDeleteCheck();
    EXPECT_EQ(check.DeleteCheck(2, &rs, 0, 1), 0);
    EXPECT_EQ(shownCount, 2);
    TabexSetDeleteCheckShowProcedure(nullptr);
}

TEST_P(RecordsetEditTest, SelectionAnalysis)
{
    // P(Q(R), S)
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "Q"}, {3, 1, 51, "S"}, {4, 2, 1, "R"}});
    TabexRecordset rs;
    OpenTree(rs);
    struct Case
    {
        QList<long> marked;
        int type;
        long result;
        QList<long> selected; // P, Q, S, R
        QList<long> own;
    };
    const Case cases[] = {
        {{4}, 3, 3, {1, 1, 0, 1}, {0, 0, 0, 0}},
        {{4}, 1, 3, {1, 1, 0, 1}, {0, 0, 0, 1}},
        {{4}, 2, 4, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {{4}, 0, 1, {0, 0, 0, 1}, {0, 0, 0, 0}},
        {{1}, 0, 4, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {{1}, 2, 4, {1, 1, 1, 1}, {0, 0, 0, 0}},
        {{1}, 1, 4, {1, 1, 1, 1}, {1, 1, 1, 1}},
        {{1}, 7, 0, {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (long id : {1, 2, 3, 4})
            rs.SetAttrib(rs.GetBookmark(id), 0);
        for (long id : c.marked)
            rs.SetSelected(rs.GetBookmark(id));
        EXPECT_EQ(rs.AnalizeSelect(c.type), c.result) << c.type;
        QList<long> selected, own;
        for (long id : {1, 2, 3, 4}) {
            selected << rs.IsSelected(rs.GetBookmark(id));
            own << ((rs.GetAttrib(rs.GetBookmark(id)) & 2) ? 1 : 0);
        }
        EXPECT_EQ(selected, c.selected) << c.type;
        EXPECT_EQ(own, c.own) << c.type;
    }
    rs.ResetSelect();
    EXPECT_FALSE(rs.HaveSelected());
    rs.SetSelected(rs.GetBookmark(4));
    EXPECT_TRUE(rs.HaveSelected());
    EXPECT_TRUE(rs.HaveSelected(rs.GetBookmark(1)));
    EXPECT_FALSE(rs.HaveChildrenSelected(rs.GetBookmark(1)));
    EXPECT_TRUE(rs.HaveChildrenSelected(rs.GetBookmark(2)));
    EXPECT_FALSE(rs.HaveChildrenSelected());
}

TEST_P(RecordsetEditTest, IndexesAndBufferedFields)
{
    Fill({{1, 0, 1, "P"}, {2, 0, 51, "Q"}, {3, 0, 101, "q"}});
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [InsOrder]=7 WHERE [Id]>1"));
    TabexRecordset rs;
    const int index = rs.AddIndex(QStringLiteral("InsOrder"));
    EXPECT_EQ(rs.AddIndex(QStringLiteral("InsOrder")), index);
    const long nome = rs.SetFieldBuffered(QStringLiteral("Nome"));
    OpenTree(rs);
    // Duplicates: the last row read wins.
    EXPECT_EQ(rs.GetId(rs.GetIndexBookmark(index, 7)), 3);
    EXPECT_TRUE(rs.FindIndex(QStringLiteral("InsOrder"), 1));
    EXPECT_THROW(rs.GetIndex(QStringLiteral("Nome")), TabexException);
    rs.MoveIndex(index, 1);
    EXPECT_EQ(rs.GetIdValue(), 1);
    rs.Delete();
    EXPECT_FALSE(rs.FindIndex(index, 1));

    EXPECT_EQ(rs.GetId(rs.FindFieldBuffered(nome, QStringLiteral("q"), 1)), 3);
    EXPECT_EQ(rs.GetId(rs.FindFieldBuffered(nome, QStringLiteral("q"), 0)), 2);
    EXPECT_TRUE(rs.FindFieldBuffered(nome, QString(), 0).IsNull());
    DVariant v;
    rs.GetFieldBufferedValue(rs.GetBookmark(2), nome, v);
    EXPECT_EQ(QVariant(v).toString(), QStringLiteral("Q"));
    rs.Move(2);
    rs.SetFieldValue(QStringLiteral("Nome"), QVariant(QStringLiteral("Z")));
    rs.Update();
    rs.GetFieldBufferedValue(rs.GetBookmark(2), nome, v);
    EXPECT_EQ(QVariant(v).toString(), QStringLiteral("Z"));
}

} // namespace

TABEX_BACKENDS(RecordsetEditTest);
