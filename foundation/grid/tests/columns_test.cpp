#include "LattixTestGrid.h"

#include <lattix/CColName.h>
#include <lattix/LattixDataColumn.h>

#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A grid with a window of a given size and columns of given widths.
struct SizedGrid
{
    Lattix grid;
    SizedGrid(int width, int height, std::initializer_list<int> widths, int headWidth = 40)
    {
        grid.ColSetHeadSize(headWidth, 1);
        int id = 1;
        for (int w : widths)
            grid.ColAdd(id++, QStringLiteral("C"), w, 0);
        grid.EventOnSize(width, height);
    }
};

} // namespace

TEST(Columns, HiddenColumnIsCountedAndShownAgain)
{
    SizedGrid g(600, 200, {100, -80});
    EXPECT_EQ(g.grid.ColGetHidden(), 1);
    g.grid.ColShow(1);
    EXPECT_EQ(g.grid.ColGetSize(1), 80);
    EXPECT_EQ(g.grid.ColGetHidden(), 0);
}

TEST(Columns, FixedColumnsRules)
{
    SizedGrid g(600, 200, {100, -60, 4, 50});
    g.grid.ColSetFixed(4); // as many as columns: at least one must scroll
    EXPECT_EQ(g.grid.ColGetFixed(), 0);
    g.grid.ColSetFixed(2);
    EXPECT_EQ(g.grid.ColGetFixed(), 2);
    EXPECT_EQ(g.grid.ColGetSize(1), 60);
    g.grid.ColSetFixed(3);
    g.grid.ColCalcolate(g.grid.ColGetFirstVisible(), 0);
    EXPECT_EQ(g.grid.ColGetSize(2), 10); // a fixed column is at least 10 wide
    EXPECT_EQ(g.grid.ColGetStart(0), 40);
}

TEST(Columns, AutomaticWidthsFillTheArea)
{
    SizedGrid g(700, 200, {100, 100, 200});
    g.grid.ColSetAutoResize(true);
    EXPECT_EQ(g.grid.ColGetSize(0), 164);
    EXPECT_EQ(g.grid.ColGetSize(1), 164);
    EXPECT_EQ(g.grid.ColGetSize(2), 329);
    EXPECT_EQ(g.grid.ColGetSize(0) + g.grid.ColGetSize(1) + g.grid.ColGetSize(2) + 3, 660);
}

TEST(Columns, AutomaticWidthsNeedRoomAndNoFixedColumns)
{
    SizedGrid narrow(60, 200, {100, 100, 200});
    narrow.grid.ColSetAutoResize(true);
    EXPECT_EQ(narrow.grid.ColGetSize(0), 100);
    SizedGrid fixed(700, 200, {100, 100, 200});
    fixed.grid.ColSetAutoResize(true);
    fixed.grid.ColSetFixed(1);
    EXPECT_FALSE(fixed.grid.ColIsAutoResize());
}

TEST(Columns, FindAndPositions)
{
    SizedGrid g(600, 200, {100, 12, 80});
    // Columns start at 40, 141, 154.
    EXPECT_EQ(g.grid.ColGetStart(0), 40);
    EXPECT_EQ(g.grid.ColGetStart(1), 141);
    EXPECT_EQ(g.grid.ColGetStart(2), 154);
    EXPECT_EQ(g.grid.ColFind(30), LattixCore::NoIndex);
    EXPECT_EQ(g.grid.ColFind(139), 0);
    EXPECT_EQ(g.grid.ColFind(140), 1); // the grid line after a column belongs to the next
    EXPECT_EQ(g.grid.ColFind(153), 2);
    const QRect button = g.grid.ColGetPosition(1, LattixCore::colPositionButton, 0);
    EXPECT_EQ(button.left(), 141);
    const QRect head = g.grid.ColGetPosition(0, LattixCore::colPositionHead, 0);
    EXPECT_EQ(head.top(), 0);
    EXPECT_EQ(head.bottom() + 1, g.grid.RowGetHeadSize() - 1);
}

TEST(Columns, HidingTheFirstVisibleColumn)
{
    SizedGrid g(600, 200, {100, 100, 100});
    EXPECT_EQ(g.grid.ColGetFirstVisible(), 0);
    g.grid.ColHide(0);
    EXPECT_EQ(g.grid.ColGetFirstVisible(), 1);
    g.grid.ColHide(2);
    g.grid.ColHide(1);
    EXPECT_EQ(g.grid.ColNext(-1), g.grid.ColCount());
}

TEST(Columns, MoveAndOrder)
{
    Lattix grid;
    for (int i = 0; i < 5; ++i)
        grid.ColAdd(10 + i, QStringLiteral("C"), 50, 0);
    grid.ColMove(1, 4);
    EXPECT_EQ(grid.ColGetId(3), 11);
    grid.ColMove(4, 1);
    EXPECT_EQ(grid.ColGetId(1), 14);
    for (int i = 0; i < grid.ColCount(); ++i)
        EXPECT_EQ(grid.ColGet(i)->GetIndex(), i);
    grid.ColOrder();
    for (int i = 0; i < grid.ColCount(); ++i)
        EXPECT_EQ(grid.ColGetId(i), 10 + i);
    LattixColumn* atStart = grid.ColAddBase(0, 99, QStringLiteral("Nuova"), 50, 0);
    EXPECT_EQ(atStart->GetIndex(), 0);
    EXPECT_EQ(atStart->GetInsertOrder(), 5);
    EXPECT_EQ(grid.ColFromId(12)->GetIndex(), 3);
    // The null column takes chained calls and does nothing.
    EXPECT_TRUE(grid.ColFromId(1234)->SetTitle(QStringLiteral("x"))->SetSortable()->IsNullColumn());
}

TEST(Columns, ManyColumnsKeepTheirInsertionOrderInAByte)
{
    Lattix grid;
    for (int i = 0; i < 300; ++i)
        grid.ColAdd(i + 1, QString(), 20, 0);
    EXPECT_EQ(grid.ColGet(256)->GetInsertOrder(), 0);
    grid.ColRemove(0, 1);
    EXPECT_EQ(grid.ColCount(), 299);
}

TEST(Columns, PageStepping)
{
    SizedGrid g(300, 200, {100, 100, 100, 100, 100});
    // 260 pixels for columns: two fit entirely.
    EXPECT_EQ(g.grid.ColPgDown(0), 2);
    EXPECT_TRUE(g.grid.ColIsAllVisible(1));
    EXPECT_FALSE(g.grid.ColIsAllVisible(2));
    g.grid.ColSetAllVisible(4);
    EXPECT_TRUE(g.grid.ColIsAllVisible(4));
    EXPECT_EQ(g.grid.ColGetFirstVisible(), 3);
}

TEST(ColumnName, DialogSplitsAndJoinsTheTitle)
{
    Lattix grid;
    grid.ColAdd(1, QStringLiteral("Qtà\tQuantità\tin metri"), 50, 0);
    CColName dialog(&grid, 0);
    dialog.SetTitle(grid.ColGet(0)->GetTitle());
    dialog.SetDefaultTitle(QStringLiteral("Quantità"));
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Qtà"));
    EXPECT_EQ(dialog.TooltipEdit()->text(), QStringLiteral("Quantità\tin metri"));
    dialog.TooltipEdit()->clear();
    EXPECT_EQ(dialog.GetTitle(), QStringLiteral("Qtà"));
    dialog.StandardButton()->click();
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("Quantità"));
    EXPECT_TRUE(dialog.TooltipEdit()->text().isEmpty());
}

TEST(ColumnName, AskTitleRenamesOnOk)
{
    Lattix grid;
    grid.ColAdd(1, QStringLiteral("Prezzo"), 50, 0);
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<CColName*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit()->setText(QStringLiteral("Prezzo unitario"));
        dialog->TooltipEdit()->setText(QStringLiteral("Euro"));
        dialog->accept();
    });
    grid.ColFromId(1)->AskTitle();
    EXPECT_EQ(grid.ColGet(0)->GetTitle(), QStringLiteral("Prezzo unitario\tEuro"));
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    grid.ColFromId(1)->AskTitle();
    EXPECT_EQ(grid.ColGet(0)->GetTitle(), QStringLiteral("Prezzo unitario\tEuro"));
}

TEST(Columns, OrderNamesFollowTheInterfaceLanguage)
{
    struct Plain : LattixDataColumn
    {
        void DataExchange(LattixData&) override { }
        void ConstructRecord(void*) override { }
        void DestructRecord(void*) override { }
        int GetRecordSize() override { return 0; }
        void NewRecord(void*) override { }
    } column;
    EXPECT_EQ(column.GetOrderName(-1, true), QStringLiteral("Discendente"));
    DResourceLanguage::SetLanguage(QStringLiteral("EN"));
    EXPECT_EQ(column.GetOrderName(-1, true), QStringLiteral("Descending"));
    EXPECT_EQ(column.GetOrderName(1, true), QStringLiteral("Ascending"));
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    EXPECT_EQ(column.GetOrderName(1, true), QStringLiteral("Ascendente"));
}
