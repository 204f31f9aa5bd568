// The grid view: the view look wherever it is held, the status line's shared
// metrics built by the library's start, and the editor kinds' numbers.

#include "LattixTestGrid.h"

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
