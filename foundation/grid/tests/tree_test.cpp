// Tree rows of the row store: expanding and collapsing, the attribute word, the
// saved expanded set, sorting children among themselves, and the expand button
// clicked on the offscreen platform.

#include "LattixStoreCheck.h"
#include "LattixTestGrid.h"

#include <kernix/DExist.h>

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Three parents "p1".."p3" with the children "p1.1", "p1.2", ... (p2 has none,
// p3 has one child "p3.1" which has a child "p3.1.1").
struct TreeGrid
{
    LattixOrderState order;
    TestGrid grid {2};
    LattixDataRow* parents[3] = {};

    TreeGrid()
    {
        grid.TreeSetCol(1);
        grid.ColSetAllSortable(&order);
        auto add = [&](LattixDataRow* after, LattixDataRow* parent, const QString& name) {
            grid.table.push_back({name, QString::number(grid.table.size())});
            LattixDataRow* row = grid.DataRowAdd(after, parent);
            row->SetId(static_cast<long>(grid.table.size()) - 1);
            return row;
        };
        LattixDataRow* after = nullptr;
        for (int p = 0; p < 3; ++p)
            after = parents[p] = add(after, nullptr, QStringLiteral("p%1").arg(p + 1));
        LattixDataRow* c = add(nullptr, parents[0], QStringLiteral("p1.2"));
        c = add(c, parents[0], QStringLiteral("p1.3"));
        add(c, parents[0], QStringLiteral("p1.1"));
        LattixDataRow* deep = add(nullptr, parents[2], QStringLiteral("p3.1"));
        add(nullptr, deep, QStringLiteral("p3.1.1"));
        grid.resize(400, 300);
        grid.RowSetSize(17);
        grid.Load(LattixCore::rowEdit);
    }
    QStringList Shown()
    {
        QStringList names;
        for (int r = grid.RowFirst(); r <= grid.RowLast(); ++r)
            names << grid.Text(r, 0);
        return names;
    }
};

} // namespace

TEST(Tree, ExpandAndCollapseShowAndHideTheChildren)
{
    TreeGrid t;
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3"}));
    EXPECT_EQ(t.grid.RowCanExpand(2), 0) << "p2 has no children";
    EXPECT_EQ(t.grid.RowExpand(1, 1), 1);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p1.2", "p1.3", "p1.1", "p2", "p3"}));
    EXPECT_EQ(t.grid.RowExpand(6, 1), 1);
    EXPECT_EQ(t.grid.RowExpand(7, 1), 1);
    EXPECT_EQ(
        t.Shown(), (QStringList {"p1", "p1.2", "p1.3", "p1.1", "p2", "p3", "p3.1", "p3.1.1"}));
    EXPECT_EQ(t.grid.RowCollapse(1, 1), 1);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3", "p3.1", "p3.1.1"}));
    EXPECT_EQ(t.grid.RowCollapse(3, 1), 1);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3"}));
    // The subtree keeps its own state for the next time.
    EXPECT_EQ(t.grid.RowExpand(3, 1), 1);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3", "p3.1", "p3.1.1"}));
}

TEST(Tree, AttributeWords)
{
    TreeGrid t;
    t.grid.RowExpandAll(1);
    ASSERT_EQ(
        t.Shown(), (QStringList {"p1", "p1.2", "p1.3", "p1.1", "p2", "p3", "p3.1", "p3.1.1"}));
    struct Case
    {
        int row;
        unsigned attrib;
    };
    const Case cases[] = {
        {1, 0x300}, // top level, expanded with children, no line below
        {2, 0x801}, // first child, a sibling follows
        {4, 0x001}, // last child
        {5, 0x000}, // p2
        {7, 0x301}, // p3.1: expanded, no sibling; p3 (top level) gives no line bit
        {8, 0x002}, // p3.1.1 at depth 2: p3.1 has no following sibling
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.grid.OnTreeGetAttrib(c.row), c.attrib) << c.row;
    EXPECT_EQ(t.grid.TreePosition(5, 2), 2 * 19 + 17);
    TestGrid plain(1);
    EXPECT_EQ(plain.OnTreeGetAttrib(1), 0xFFFFFFFFu);
}

TEST(Tree, ExpandedSetIsSavedAndRestored)
{
    TreeGrid t;
    t.grid.RowExpand(3, 1); // p3
    DExist expanded;
    t.grid.RowExpandedSave(expanded);
    EXPECT_EQ(t.Shown().size(), 8) << "saving shows the whole tree";
    t.grid.RowExpandedRestore(expanded);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3", "p3.1"}));
    DExist none;
    t.grid.RowExpandedRestore(none);
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3"}));
}

TEST(Tree, SortingKeepsChildrenUnderTheirParent)
{
    TreeGrid t;
    t.grid.RowExpand(1, 1);
    t.grid.ColSetOrderDesc(1);
    t.grid.Sort();
    EXPECT_EQ(t.Shown(), (QStringList {"p3", "p2", "p1", "p1.3", "p1.2", "p1.1"}));
    // A subtree that was collapsed during the sort is ordered when it is opened.
    t.grid.RowExpand(1, 1);
    EXPECT_EQ(t.Shown(), (QStringList {"p3", "p3.1", "p2", "p1", "p1.3", "p1.2", "p1.1"}));
    t.grid.ColSetOrderAsc(1);
    t.grid.Sort();
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p1.1", "p1.2", "p1.3", "p2", "p3", "p3.1"}));
    // Collapsed again and opened all at once, after the order turned.
    t.grid.RowCollapseAll(1);
    t.grid.ColSetOrderDesc(1);
    t.grid.Sort();
    t.grid.RowExpandAll(1);
    EXPECT_EQ(
        t.Shown(), (QStringList {"p3", "p3.1", "p3.1.1", "p2", "p1", "p1.3", "p1.2", "p1.1"}));
}

TEST(Tree, ClickOnTheButtonCollapsesAndExpands)
{
    TreeGrid t;
    t.grid.show();
    QApplication::setActiveWindow(&t.grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&t.grid));
    auto button = [&](int row) {
        const QRect cell = t.grid.CellGetPosition(row, 0, 0, 0);
        return QPoint(cell.left() + t.grid.TreePosition(0, t.grid.OnTreeGetAttrib(row)) + 4,
            cell.center().y());
    };
    QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, button(1));
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p1.2", "p1.3", "p1.1", "p2", "p3"}));
    QTest::mouseClick(t.grid.viewport(), Qt::LeftButton, {}, button(1));
    EXPECT_EQ(t.Shown(), (QStringList {"p1", "p2", "p3"}));
    // A click on the text of the tree cell moves the focus and turns nothing.
    QTest::mouseClick(
        t.grid.viewport(), Qt::LeftButton, {}, t.grid.CellGetPosition(3, 0, 1, 0).center());
    EXPECT_EQ(t.grid.RowGetFocus(), 3);
    EXPECT_EQ(t.Shown().size(), 3);
}

namespace {

// A tree A [A1, A2] and B, with A expanded and rows that may be moved.
struct MoveGrid
{
    TestGrid grid {1};
    MoveGrid()
    {
        grid.TreeSetCol(1);
        auto add = [&](LattixDataRow* after, LattixDataRow* parent, const char* name) {
            grid.table.push_back({QString::fromLatin1(name)});
            LattixDataRow* row = grid.DataRowAdd(after, parent);
            row->SetId(static_cast<long>(grid.table.size()) - 1);
            return row;
        };
        LattixDataRow* a = add(nullptr, nullptr, "A");
        add(a, nullptr, "B");
        LattixDataRow* a1 = add(nullptr, a, "A1");
        add(a1, a, "A2");
        grid.Load(LattixCore::rowEdit | LattixCore::rowInsert | LattixCore::rowMove);
        grid.EventOnSize(300, 300);
        grid.RowExpand(1, 1);
    }
    QStringList Shown()
    {
        QStringList names;
        for (int r = grid.RowFirst(); r <= grid.RowLast(); ++r) {
            const unsigned attrib = grid.OnTreeGetAttrib(r);
            names << QString(static_cast<int>(attrib & 0xFF), QLatin1Char('.')) + grid.Text(r, 0);
        }
        return names;
    }
};

} // namespace

TEST(TreeMoves, UpDownLeftRight)
{
    MoveGrid m;
    ASSERT_EQ(m.Shown(), (QStringList {"A", ".A1", ".A2", "B"}));
    EXPECT_EQ(m.grid.RowDown(1), 1);
    EXPECT_EQ(m.Shown(), (QStringList {"B", "A", ".A1", ".A2"}));
    EXPECT_EQ(m.grid.RowGetFocus(), 2);
    EXPECT_EQ(m.grid.RowCanUp(1), 0) << "B has no preceding sibling";
    EXPECT_EQ(m.grid.RowUp(2), 1);
    EXPECT_EQ(m.Shown(), (QStringList {"A", ".A1", ".A2", "B"}));
    EXPECT_EQ(m.grid.RowRight(4), 1);
    EXPECT_EQ(m.Shown(), (QStringList {"A", ".A1", ".A2", ".B"}));
    EXPECT_EQ(m.grid.RowGetFocus(), 4);
    EXPECT_EQ(m.grid.RowLeft(4), 1);
    EXPECT_EQ(m.Shown(), (QStringList {"A", ".A1", ".A2", "B"}));
    EXPECT_EQ(m.grid.RowLeft(2), 1) << "A1 leaves A, after it";
    EXPECT_EQ(m.Shown(), (QStringList {"A", ".A2", "A1", "B"}));
}

TEST(TreeMoves, RightIntoACollapsedRowOpensIt)
{
    MoveGrid m;
    m.grid.RowCollapse(1, 1);
    ASSERT_EQ(m.Shown(), (QStringList {"A", "B"}));
    EXPECT_EQ(m.grid.RowRight(2), 1);
    EXPECT_EQ(m.Shown(), (QStringList {"A", ".A1", ".A2", ".B"}));
    EXPECT_EQ(m.grid.RowGetFocus(), 4);
}

TEST(TreeMoves, InsertAfterASubtreeAndAsFirstChild)
{
    MoveGrid m;
    int added = 0;
    EXPECT_EQ(m.grid.RowAddAfter(1, 1, 4, &added), 1);
    EXPECT_EQ(added, 4) << "after A's whole block";
    EXPECT_EQ(m.grid.DataRowGet(4)->GetParent(), nullptr);
    EXPECT_EQ(m.grid.RowAddSub(5), 1) << "under B";
    EXPECT_EQ(m.grid.DataRowGet(6)->GetParent(), m.grid.DataRowGet(5));
    EXPECT_EQ(m.grid.OnTreeGetAttrib(6) & 0xFF, 1u);
}

namespace {

// A tree built by name: each row's text is its name. Root rows named in
// `hidden` are left out by the load filter; in select mode a row whose
// selected mark is taken away is not shown either.
class NamedTree : public TestGrid
{
public:
    QSet<QString> hidden;
    std::vector<long> reparented;

    NamedTree()
        : TestGrid(1)
    {
        TreeSetCol(1);
    }
    // Adds the rows "name" or "name>parent" in order, each after the last row
    // added under the same parent.
    void Build(const QStringList& rows)
    {
        for (const QString& entry : rows) {
            const QStringList parts = entry.split(u'>');
            LattixDataRow* parent = parts.size() > 1 ? Find(parts[1]) : nullptr;
            LattixDataRow* after = parent ? parent->GetLastChildren() : DataRowGetLast();
            table.push_back({parts[0]});
            DataRowAdd(after, parent)->SetId(static_cast<long>(table.size()) - 1);
        }
    }
    LattixDataRow* Find(const QString& name) const
    {
        std::function<LattixDataRow*(LattixDataRow*)> walk = [&](LattixDataRow* row) {
            for (; row; row = row->GetNext()) {
                if (table[row->GetId()][0] == name)
                    return row;
                if (LattixDataRow* found = walk(row->GetFirstChildren()))
                    return found;
            }
            return static_cast<LattixDataRow*>(nullptr);
        };
        return walk(DataRowGetFirst());
    }
    int RowOf(const QString& name) const { return DataRowGetRow(Find(name)); }
    void LoadAll()
    {
        Load(rowEdit | rowInsert | rowRemove | rowMove);
        EventOnSize(300, 600);
        RowExpandAll(0);
    }
    // The rows shown, a dot for each level.
    QString Shown()
    {
        QStringList names;
        for (int r = RowFirst(); r <= RowLast(); ++r) {
            const unsigned attrib = OnTreeGetAttrib(r);
            names << QString(static_cast<int>(attrib & 0xFF), QLatin1Char('.')) + Text(r, 0);
        }
        return names.join(u' ');
    }
    // The whole store, hidden rows too: "name(children)".
    QString Store() const
    {
        std::function<QString(LattixDataRow*)> walk = [&](LattixDataRow* row) {
            QStringList out;
            for (; row; row = row->GetNext()) {
                QString text = table[row->GetId()][0];
                if (row->GetFirstChildren())
                    text += QLatin1Char('(') + walk(row->GetFirstChildren()) + QLatin1Char(')');
                out << text;
            }
            return out.join(u' ');
        };
        return walk(DataRowGetFirst());
    }
    int OnDataRowLoadFilter(LattixDataRow* row) override
    {
        return !hidden.contains(table[row->GetId()][0]);
    }
    void OnRowReparent(int row) override
    {
        if (LattixDataRow* data = DataRowGet(row))
            reparented.push_back(data->GetId());
    }
};

} // namespace

// Deleting tree rows takes each deleted row's whole subtree out of the view,
// whatever part of it was selected, and every run of the selection goes.
TEST(TreeDeletes, DeletedRowsLeaveTheViewWithTheirWholeSubtree)
{
    struct Case
    {
        QStringList selected;
        const char* shown;
        int deleted;
    };
    const Case cases[] = {
        {{"P", "P1"}, "Q R .R1", 3},
        {{"P", "R1"}, "Q R", 4},
        {{"P", "Q"}, "R .R1", 4},
        {{"P1", "P2", "Q"}, "P R .R1", 3},
        {{"P2", "Q", "R"}, "P .P1", 4},
        {{"P1", "R"}, "P .P2 Q", 3},
        {{"P", "P1", "P2", "Q", "R", "R1"}, "", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected.join(u' ').toStdString());
        NamedTree tree;
        tree.Build({"P", "P1>P", "P2>P", "Q", "R", "R1>R"});
        tree.LoadAll();
        ASSERT_EQ(tree.Shown(), "P .P1 .P2 Q R .R1");
        for (const QString& name : c.selected)
            tree.RowSelect(LattixCore::selectToggle, tree.RowOf(name), tree.RowOf(name), 0);
        tree.RowRemoveSelected();
        EXPECT_TRUE(IndexMatchesStore(tree));
        EXPECT_EQ(tree.Shown(), QString::fromLatin1(c.shown));
        EXPECT_EQ(tree.deletes, c.deleted);
        // The freed slots serve new rows without disturbing the shown ones.
        tree.Build({"N1", "N2", "N3"});
        tree.LoadAll();
        EXPECT_TRUE(IndexMatchesStore(tree));
        EXPECT_EQ(tree.RowLast(), 6 - c.deleted + 3);
    }
}

TEST(TreeDeletes, ARangeEndingInsideASubtreeTakesTheWholeSubtree)
{
    NamedTree tree;
    tree.Build({"P", "P1>P", "P2>P", "Q"});
    tree.LoadAll();
    EXPECT_EQ(tree.RowRemove(1, 2, 1), 3);
    EXPECT_TRUE(IndexMatchesStore(tree));
    EXPECT_EQ(tree.Shown(), "Q");
}

// Moves look at the siblings that are shown: a row hidden by the load filter or
// left out in select mode is stepped over, never swapped with.
TEST(TreeMoves, MovesStepOverHiddenRows)
{
    enum Move { up, down, left, right };
    struct Case
    {
        bool selectMode;
        const char* row;
        Move move;
        int done;
        const char* shown;
        const char* store;
    };
    // Filter: the roots H0, H and H2 are hidden. Select mode: the child X is.
    const Case cases[] = {
        {false, "B", up, 1, "B .B1 A .A1 C", "H0 B(B1) A(A1) H H2 C"},
        {false, "A", down, 1, "B .B1 A .A1 C", "H0 H B(B1) A(A1) H2 C"},
        {false, "B", down, 1, "A .A1 C B .B1", "H0 A(A1) H H2 C B(B1)"},
        {false, "C", up, 1, "A .A1 C B .B1", "H0 A(A1) H C B(B1) H2"},
        {false, "A", up, 0, "A .A1 B .B1 C", "H0 A(A1) H B(B1) H2 C"},
        {false, "A", right, 0, "A .A1 B .B1 C", "H0 A(A1) H B(B1) H2 C"},
        {false, "B", right, 1, "A .A1 .B ..B1 C", "H0 A(A1 B(B1)) H H2 C"},
        {false, "A1", left, 1, "A A1 B .B1 C", "H0 A A1 H B(B1) H2 C"},
        {true, "P2", up, 1, "P .P2 .P1", "P(P2 P1 X)"},
        {true, "P1", down, 1, "P .P2 .P1", "P(X P2 P1)"},
        {true, "P2", right, 1, "P .P1 ..P2", "P(P1(P2) X)"},
        {true, "P1", left, 1, "P .P2 P1", "P(X P2) P1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.move));
        NamedTree tree;
        if (c.selectMode) {
            tree.Build({"P", "P1>P", "X>P", "P2>P"});
            tree.DataRowSetUseSelected(true);
            tree.Find(QStringLiteral("X"))->ResetSelected();
        } else {
            tree.Build({"H0", "A", "A1>A", "H", "B", "B1>B", "H2", "C"});
            tree.hidden = {QStringLiteral("H0"), QStringLiteral("H"), QStringLiteral("H2")};
        }
        tree.LoadAll();
        ASSERT_TRUE(IndexMatchesStore(tree));
        const int row = tree.RowOf(QString::fromLatin1(c.row));
        int done = 0;
        switch (c.move) {
        case up:
            done = tree.RowUp(row);
            break;
        case down:
            done = tree.RowDown(row);
            break;
        case left:
            done = tree.RowLeft(row);
            break;
        case right:
            done = tree.RowRight(row);
            break;
        }
        EXPECT_EQ(done, c.done);
        EXPECT_TRUE(IndexMatchesStore(tree));
        EXPECT_EQ(tree.Shown(), QString::fromLatin1(c.shown));
        EXPECT_EQ(tree.Store(), QString::fromLatin1(c.store));
        if (done) {
            EXPECT_EQ(tree.RowGetFocus(), tree.RowOf(QString::fromLatin1(c.row)));
            ASSERT_FALSE(tree.reparented.empty());
            EXPECT_EQ(tree.reparented.back(), tree.Find(QString::fromLatin1(c.row))->GetId());
        }
    }
}

// Out of a parent and back in: the row comes back under its parent, shown, and
// the grid is told about the row that moved.
TEST(TreeMoves, LeftThenRightPutsTheRowBack)
{
    const QStringList shapes[] = {
        {"P", "R>P", "Q"},
        {"P", "S>P", "R>P", "Q"},
    };
    for (const QStringList& shape : shapes) {
        SCOPED_TRACE(shape.join(u' ').toStdString());
        NamedTree tree;
        tree.Build(shape);
        tree.LoadAll();
        const QString before = tree.Shown();
        ASSERT_EQ(tree.RowLeft(tree.RowOf(QStringLiteral("R"))), 1);
        EXPECT_TRUE(IndexMatchesStore(tree));
        ASSERT_EQ(tree.RowRight(tree.RowOf(QStringLiteral("R"))), 1);
        EXPECT_TRUE(IndexMatchesStore(tree));
        EXPECT_EQ(tree.Shown(), before);
        EXPECT_EQ(tree.Find(QStringLiteral("R"))->GetParent(), tree.Find(QStringLiteral("P")));
        EXPECT_EQ(tree.RowGetFocus(), tree.RowOf(QStringLiteral("R")));
        EXPECT_EQ(tree.reparented.back(), tree.Find(QStringLiteral("R"))->GetId());
    }
}

// "Espandi tutto" and "Collassa tutto" rebuild the rows shown in one pass: each
// row keeps its selection, and the first row on screen stays on its row (or
// on the parent it went into).
TEST(Tree, ExpandAndCollapseAllKeepTheStatesOfTheirRows)
{
    NamedTree tree;
    tree.Build({"P", "P1>P", "P2>P", "P21>P2", "Q", "R", "R1>R"});
    tree.Load(LattixCore::rowEdit);
    tree.EventOnSize(300, 600);
    ASSERT_EQ(tree.Shown(), "P Q R");
    tree.RowSelect(LattixCore::selectRows, 2, 3, 0);
    tree.RowExpandAll(1);
    EXPECT_TRUE(IndexMatchesStore(tree));
    EXPECT_EQ(tree.Shown(), "P .P1 .P2 ..P21 Q R .R1");
    EXPECT_EQ(tree.RowGetSelectedCount(), 2);
    EXPECT_TRUE(tree.RowIsSelected(tree.RowOf(QStringLiteral("Q"))));
    EXPECT_TRUE(tree.RowIsSelected(tree.RowOf(QStringLiteral("R"))));
    tree.RowSelect(LattixCore::selectToggle, 3, 3, 0); // P2
    tree.RowSetFirstVisible(tree.RowOf(QStringLiteral("P21")), 0);
    tree.RowCollapseAll(1);
    EXPECT_TRUE(IndexMatchesStore(tree));
    EXPECT_EQ(tree.Shown(), "P Q R");
    EXPECT_EQ(tree.RowGetSelectedCount(), 2);
    EXPECT_TRUE(tree.RowIsSelected(2));
    EXPECT_TRUE(tree.RowIsSelected(3));
    EXPECT_EQ(tree.RowGetFirstVisible(), 1);
    // The inner rows open again with the whole tree.
    tree.RowExpandAll(1);
    EXPECT_EQ(tree.Shown(), "P .P1 .P2 ..P21 Q R .R1");
    EXPECT_TRUE(IndexMatchesStore(tree));
}
