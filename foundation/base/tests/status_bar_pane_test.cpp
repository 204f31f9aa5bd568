#include <gtest/gtest.h>

#include <kernix/DStatusBarPane.h>

#include <QMainWindow>
#include <QPixmap>
#include <QStatusBar>

TEST(StatusBarPane, AnimatesTheStripAndStopsOnTheStillFrame)
{
    QMainWindow frame;
    QPixmap strip(48, 16);
    strip.fill(Qt::magenta);
    DStatusBarPane pane;
    ASSERT_TRUE(pane.Create(&frame, strip, 3, QStringLiteral("Calcolo in corso"), 1));
    EXPECT_FALSE(pane.Create(&frame, QStringLiteral("due"), 0)); // one pane per object
    EXPECT_EQ(pane.GetFrame(), 0);
    pane.Move(50);
    EXPECT_TRUE(pane.IsMoving());
    QList<int> frames;
    for (int i = 0; i < 4; ++i) {
        pane.Advance();
        frames << pane.GetFrame();
    }
    EXPECT_EQ(frames, (QList<int> {1, 2, 1, 2}));
    pane.Move(0);
    EXPECT_FALSE(pane.IsMoving());
    EXPECT_EQ(pane.GetFrame(), 0);
    pane.SetText(QStringLiteral("Fatto"));
    EXPECT_EQ(pane.GetText(), QStringLiteral("Fatto"));
    const auto panes = frame.statusBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
    pane.Delete();
    EXPECT_EQ(
        frame.statusBar()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), panes - 1);
    EXPECT_EQ(pane.GetPane(), nullptr);
}

TEST(StatusBarPane, NoStatusBarCreatesNothing)
{
    QWidget plain;
    DStatusBarPane pane;
    EXPECT_FALSE(pane.Create(&plain, QStringLiteral("x"), 0));
    EXPECT_EQ(pane.GetPane(), nullptr);
    // A pane removed with its status bar leaves its creator without it.
    auto* frame = new QMainWindow;
    ASSERT_TRUE(pane.Create(frame, QStringLiteral("x"), 0));
    delete frame;
    EXPECT_EQ(pane.GetPane(), nullptr);
}
