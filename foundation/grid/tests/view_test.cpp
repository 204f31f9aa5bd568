// The grid view: the view look wherever it is held, the status line's shared
// metrics built by the library's start, and the editor kinds' numbers.

#include "LattixTestGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

TEST(View, TakesTheViewThemeEvenInsideADialog)
{
    QDialog dialog;
    LattixView view(&dialog);
    EXPECT_EQ(view.GetTheme(), LattixThemeView::GetInstance());
    EXPECT_EQ(view.objectName(), QStringLiteral("LattixView"));
    Lattix inDialog(&dialog);
    EXPECT_EQ(inDialog.GetTheme(), LattixThemeDialog::GetInstance());
    // On its own it paints the space beside the columns in the view look.
    LattixView top;
    top.ColAdd(1, QStringLiteral("A"), 60, 0);
    top.resize(300, 200);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QImage image = top.RenderImage();
    EXPECT_EQ(
        image.pixelColor(image.width() - 3, 40), QColor(LattixThemeView::GetInstance()->clrSpace));
}

TEST(View, LibraryStartBuildsTheSharedObjects)
{
    EXPECT_TRUE(LattixCore::Init());
    EXPECT_EQ(LattixCore::StatusInit(), 1);
    EXPECT_EQ(LattixCore::StatusButtonSize(), LattixCore::StatusHeight() - 4);
    // Each editor kind has its own number from 100 on, in registration order.
    for (int i = 0; i < LattixEdit::CreateCount(); ++i)
        EXPECT_EQ(LattixEdit::CreateAt(i)->GetNumber(), 100u + unsigned(i));
}

TEST(View, EditorCommandsComeBeforeRowCommands)
{
    TestGrid grid(2);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit | LattixCore::rowCopy);
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));

    LattixCmdState state;
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy, &state), 1) << "the rows take copy";
    EXPECT_EQ(grid.OnCmdMsg(1, &state), 0) << "nobody takes an unknown command";

    if (!grid.GetCurrentEdit())
        grid.BeginEdit(0, 0);
    ASSERT_NE(grid.GetCurrentEdit(), nullptr);
    QWidget* editor = grid.GetCurrentEdit()->EditWindow();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "selectAll"));
    QApplication::clipboard()->clear();
    state = LattixCmdState();
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy, &state), 1);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy), 1);
    // The editor's text alone, not the row's copy with its columns.
    EXPECT_EQ(QApplication::clipboard()->text(), grid.Text(2, 0));
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QLatin1Char('\t')));
}
