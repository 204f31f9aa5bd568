// Menus: finding, deleting with the separators and submenus left useless,
// merging, replacing and showing.

#include <kernix/DMenu.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

QAction* Add(QMenu* menu, const char* text, unsigned id)
{
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setData(id);
    return action;
}

// The menu as text: items by text, separators as "-", submenus in brackets.
QString Shape(const QMenu* menu)
{
    QStringList parts;
    for (const QAction* a : menu->actions()) {
        if (a->isSeparator())
            parts << QStringLiteral("-");
        else if (a->menu())
            parts << a->text() + QLatin1Char('[') + Shape(a->menu()) + QLatin1Char(']');
        else
            parts << a->text();
    }
    return parts.join(QLatin1Char(' '));
}

// a - b - c [sub: x [deep: y]] d
void Fill(DMenu& menu)
{
    Add(&menu, "a", 1);
    menu.addSeparator();
    Add(&menu, "b", 2);
    menu.addSeparator();
    Add(&menu, "c", 3);
    QMenu* sub = menu.addMenu(QStringLiteral("sub"));
    Add(sub, "x", 10);
    QMenu* deep = sub->addMenu(QStringLiteral("deep"));
    Add(deep, "y", 20);
    Add(&menu, "d", 4);
}

TEST(Menu, FindAndDelete)
{
    DMenu menu;
    Fill(menu);
    DMenu::ItemPosition_t path;
    ASSERT_TRUE(menu.FindItem(20, path));
    ASSERT_EQ(path.size(), 3);
    EXPECT_EQ(path[0].m_nPosition, 5);
    EXPECT_EQ(path[2].m_nPosition, 0);
    EXPECT_FALSE(menu.HasItem(99));

    // An item between two separators leaves one.
    menu.DeleteItem(2);
    EXPECT_EQ(Shape(&menu), QStringLiteral("a - c sub[x deep[y]] d"));
    // The first item before a separator takes it along.
    menu.DeleteItem(1);
    EXPECT_EQ(Shape(&menu), QStringLiteral("c sub[x deep[y]] d"));
    // The only item of a submenu takes the emptied submenus along.
    menu.DeleteItem(20);
    EXPECT_EQ(Shape(&menu), QStringLiteral("c sub[x] d"));
    menu.DeleteItem(10);
    EXPECT_EQ(Shape(&menu), QStringLiteral("c d"));

    DMenu tail;
    Add(&tail, "a", 1);
    tail.addSeparator();
    Add(&tail, "b", 2);
    tail.DeleteItem(2);
    EXPECT_EQ(Shape(&tail), QStringLiteral("a"));
}

TEST(Menu, FirstOccurrenceWins)
{
    DMenu menu;
    QMenu* sub = menu.addMenu(QStringLiteral("sub"));
    Add(sub, "first", 7);
    Add(&menu, "second", 7);
    menu.DeleteItem(7);
    EXPECT_EQ(Shape(&menu), QStringLiteral("second"));
}

TEST(Menu, AddAndReplace)
{
    DMenu::RegisterMenu(42, [](QWidget* parent) {
        auto* top = new QMenu(parent);
        QMenu* popup = top->addMenu(QStringLiteral("Extra"));
        Add(popup, "e1", 101);
        QMenu* inner = popup->addMenu(QStringLiteral("inner"));
        Add(inner, QString(250, QLatin1Char('z')).toLatin1().constData(), 102);
        return top;
    });
    DMenu menu;
    Add(&menu, "a", 1);
    Add(&menu, "z", 2);
    // A negative position goes before the last item.
    ASSERT_TRUE(menu.AddMenu(42, 0, -1, -1));
    EXPECT_TRUE(Shape(&menu).startsWith(QStringLiteral("a e1 inner[")));
    EXPECT_TRUE(Shape(&menu).endsWith(QStringLiteral("] z")));
    DMenu::ItemPosition_t path;
    ASSERT_TRUE(menu.FindItem(102, path));
    EXPECT_EQ(path.last().m_pMenu->actions().at(0)->text().size(), 199);
    EXPECT_FALSE(menu.AddMenu(43, 0, -1, 0));

    DMenu replaced;
    Add(&replaced, "a", 1);
    Add(&replaced, "b", 2);
    ASSERT_TRUE(replaced.ReplaceMenu(2, 42, 0, 0));
    EXPECT_TRUE(Shape(&replaced).startsWith(QStringLiteral("a Extra[e1 inner[")));
    DMenu expanded;
    Add(&expanded, "a", 1);
    Add(&expanded, "b", 2);
    Add(&expanded, "c", 3);
    ASSERT_TRUE(expanded.ReplaceMenu(2, 42, 0, 1));
    EXPECT_TRUE(Shape(&expanded).startsWith(QStringLiteral("a e1 inner[")));
    EXPECT_TRUE(Shape(&expanded).endsWith(QStringLiteral("] c")));
    EXPECT_FALSE(expanded.ReplaceMenu(99, 42, 0, 1));
    EXPECT_TRUE(expanded.SetMenuText(101, QStringLiteral("nuovo")));
    EXPECT_TRUE(Shape(&expanded).startsWith(QStringLiteral("a nuovo")));
}

// Chooses the n-th enabled item of the next popup menu with the keyboard, or
// dismisses it (n = 0).
void ChooseInNextMenu(int n)
{
    QTimer::singleShot(0, [n] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        if (n == 0) {
            QTest::keyClick(popup, Qt::Key_Escape);
            return;
        }
        for (int i = 0; i < n; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
}

TEST(Menu, TrackingReturnsOrPostsTheChoice)
{
    DMenu menu;
    Add(&menu, "a", 1);
    Add(&menu, "b", 2);
    ChooseInNextMenu(2);
    EXPECT_EQ(menu.WaitTrackMenu(QPoint(10, 10), nullptr, -1), 2u);

    CommandSink target;
    ChooseInNextMenu(1);
    EXPECT_TRUE(menu.TrackMenu(QPoint(10, 10), &target, -1));
    ChooseInNextMenu(0);
    EXPECT_TRUE(menu.TrackMenu(QPoint(10, 10), &target, -1));
    QCoreApplication::sendPostedEvents(&target);
    EXPECT_EQ(target.commands, QList<unsigned> {1u});
}

TEST(Menu, DropEffect)
{
    EXPECT_EQ(DAskDropEffect(Qt::MoveAction), Qt::MoveAction);
    EXPECT_EQ(DAskDropEffect(Qt::CopyAction), Qt::CopyAction);
    EXPECT_EQ(DAskDropEffect(Qt::LinkAction), Qt::IgnoreAction);
    ChooseInNextMenu(1);
    EXPECT_EQ(DAskDropEffect(Qt::CopyAction | Qt::MoveAction), Qt::MoveAction);
    ChooseInNextMenu(2);
    EXPECT_EQ(DAskDropEffect(Qt::CopyAction | Qt::MoveAction), Qt::CopyAction);
    ChooseInNextMenu(0);
    EXPECT_EQ(DAskDropEffect(Qt::CopyAction | Qt::MoveAction), Qt::IgnoreAction);
}

} // namespace
