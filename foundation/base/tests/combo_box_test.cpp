// The library's drop-down control and the file combo, driven with the mouse and
// the keyboard.

#include <kernix/DComboBox.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

namespace {

struct ComboWindow
{
    QList<int> codes; // outlives the window, whose end still notifies
    QWidget window;
    DComboBox* combo;

    ComboWindow()
    {
        window.resize(300, 100);
        combo = new DComboBox(&window);
        combo->setGeometry(10, 10, 200, 24);
        QObject::connect(combo, &DComboBox::Notified, [this](int code) { codes << code; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(ComboBox, ItemOperationsAnswerAsACombo)
{
    DComboBox combo;
    EXPECT_EQ(combo.AddString(QStringLiteral("A")), 0);
    EXPECT_EQ(combo.AddString(QStringLiteral("C")), 1);
    EXPECT_EQ(combo.InsertString(1, QStringLiteral("B")), 1);
    EXPECT_EQ(combo.InsertString(4, QStringLiteral("X")), -1);
    EXPECT_EQ(combo.InsertString(-1, QStringLiteral("X")), -1);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.DeleteString(3), -1);
    EXPECT_EQ(combo.DeleteString(0), 2);
    QString text = QStringLiteral("invariato");
    EXPECT_EQ(combo.GetLBText(5, text), -1);
    EXPECT_EQ(text, QStringLiteral("invariato"));
    EXPECT_EQ(combo.GetLBText(1, text), 1);
    EXPECT_EQ(text, QStringLiteral("C"));
    EXPECT_EQ(combo.GetLBTextLen(9), -1);
    combo.SetItemData(0, 77);
    combo.SetItemData(9, 1);
    EXPECT_EQ(combo.GetItemData(0), 77);
    EXPECT_EQ(combo.GetItemData(9), 0);
    EXPECT_EQ(combo.SetCurSel(7), -1);
    EXPECT_EQ(combo.SetCurSel(1), 1);
    // Emptying keeps the selection number; the control then shows nothing.
    combo.ResetContent();
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_EQ(combo.ShownText(combo.GetCurSel()), QString());
    EXPECT_NE(combo.GetDroppedState(), 0);
}

TEST(ComboBox, ClickOpensAndEnterChooses)
{
    ComboWindow w;
    w.combo->SetStringList(
        {QStringLiteral("Uno"), QStringLiteral("Due\nseconda riga"), QStringLiteral("Tre")});
    w.combo->SetCurSel(1);
    EXPECT_EQ(w.combo->ShownText(1), QStringLiteral("Due"));
    QTest::mouseClick(w.window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 20));
    ASSERT_EQ(w.combo->GetDroppedState(), 0);
    EXPECT_TRUE(w.codes.contains(DComboBox::CBN_DROPDOWN));
    auto* list = qobject_cast<QListWidget*>(w.combo->GetList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Due"));
    EXPECT_EQ(list->item(1)->toolTip(), QStringLiteral("Due\nseconda riga"));
    QRect dropped;
    EXPECT_TRUE(w.combo->GetDroppedControlRect(dropped));

    QTest::keyClick(list, Qt::Key_Down);
    w.codes.clear();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_NE(w.combo->GetDroppedState(), 0);
    EXPECT_EQ(w.combo->GetCurSel(), 2);
    EXPECT_TRUE(w.codes.contains(DComboBox::CBN_SELCHANGE));

    // Space opens, Escape closes without choosing.
    QTest::keyClick(w.combo, Qt::Key_Space);
    ASSERT_EQ(w.combo->GetDroppedState(), 0);
    QTest::keyClick(w.combo->GetList(), Qt::Key_Down);
    QTest::keyClick(w.combo->GetList(), Qt::Key_Escape);
    EXPECT_NE(w.combo->GetDroppedState(), 0);
    EXPECT_EQ(w.combo->GetCurSel(), 2);

    // Choosing the selected item again still tells the owner.
    w.codes.clear();
    w.combo->Apply(2);
    EXPECT_EQ(w.codes, QList<int> {DComboBox::CBN_SELCHANGE});
}

TEST(ComboBox, TreeLevelsFromTabs)
{
    ComboWindow w;
    w.combo->SetTreeList();
    w.combo->SetStringList({QStringLiteral("A"), QStringLiteral("\tB"), QStringLiteral("\t\tC"),
        QStringLiteral("D"), QStringLiteral("\t\t\tE")});
    w.combo->ViewList();
    auto* tree = qobject_cast<QTreeWidget*>(w.combo->GetList());
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* a = tree->topLevelItem(0);
    ASSERT_EQ(a->childCount(), 1);
    QTreeWidgetItem* c = a->child(0)->child(0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->text(0), QStringLiteral("C"));
    // Too deep: one level below the item before it.
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("E"));

    tree->setCurrentItem(c);
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(w.combo->GetCurSel(), 2);
    EXPECT_EQ(w.combo->ShownText(2), QStringLiteral("C"));
}

TEST(ComboBox, ListPlacement)
{
    ComboWindow w;
    w.combo->SetMinVisibleItems(0);
    w.combo->ViewList();
    QRect list;
    ASSERT_TRUE(w.combo->GetDroppedControlRect(list));
    EXPECT_EQ(list.height(), 100);
    const QRect combo(w.combo->mapToGlobal(QPoint(0, 0)), w.combo->size());
    EXPECT_GT(list.top(), combo.bottom());
    w.combo->HideList();

    // Near the bottom right of the screen: above the control, inside the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint target(screen.width() - 150, screen.height() - 60);
    w.window.move(target);
    (void)QTest::qWaitFor([&w, target] { return w.window.pos() == target; }, 2000);
    w.combo->SetMinVisibleItems(5);
    w.combo->ViewList();
    ASSERT_TRUE(w.combo->GetDroppedControlRect(list));
    const QRect moved(w.combo->mapToGlobal(QPoint(0, 0)), w.combo->size());
    w.combo->SetListPos();
    ASSERT_TRUE(w.combo->GetDroppedControlRect(list));
    EXPECT_LT(list.bottom(), moved.top());
    EXPECT_LE(list.right(), screen.width());
    w.combo->HideList();
}

TEST(ComboBox, RemembersTheListSize)
{
    QSettings().remove(QStringLiteral("Combo"));
    ComboWindow w;
    w.combo->AddString(QStringLiteral("Uno"));
    w.combo->AutosaveListSize(QStringLiteral("Combo"), QStringLiteral("Lista"));
    QSize none;
    w.combo->ViewList();
    QWidget* popup = w.combo->GetList()->window();
    popup->resize(260, 180);
    w.combo->HideList();
    QSize saved;
    ASSERT_TRUE(w.combo->GetListSize(saved));
    EXPECT_EQ(saved, QSize(260, 180));
    w.combo->ViewList();
    QRect list;
    ASSERT_TRUE(w.combo->GetDroppedControlRect(list));
    EXPECT_EQ(list.width(), 260);
    EXPECT_EQ(list.height(), 180);
    w.combo->HideList();
    QSettings().remove(QStringLiteral("Combo"));
}

class TestFileCombo : public DComboFile
{
public:
    QString other;

protected:
    QString ChooseOther() override { return other; }
};

TEST(ComboFile, ListsTheFolderFiles)
{
    QTemporaryDir dir;
    for (const char* name : {"b.dxf", "a.dxf", "c.txt"})
        QFile(dir.filePath(QString::fromLatin1(name))).open(QIODevice::WriteOnly);
    TestFileCombo combo;
    combo.m_strExt = QStringLiteral("dxf");
    combo.m_strFolder = dir.path() + QLatin1Char('/');
    combo.Fill();
    ASSERT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Nessuno"));
    EXPECT_EQ(combo.itemText(1), QStringLiteral("a"));
    EXPECT_EQ(combo.itemText(2), QStringLiteral("b"));
    EXPECT_EQ(combo.itemText(3), QStringLiteral("Altri..."));

    combo.setCurrentIndex(2);
    Q_EMIT combo.activated(2);
    EXPECT_EQ(combo.m_strFile, dir.filePath(QStringLiteral("b.dxf")));
    combo.setCurrentIndex(0);
    Q_EMIT combo.activated(0);
    EXPECT_EQ(combo.m_strFile, QString());
    combo.other = QString();
    combo.setCurrentIndex(3);
    Q_EMIT combo.activated(3);
    EXPECT_EQ(combo.m_strFile, QString());
    EXPECT_EQ(combo.currentIndex(), 0);
    combo.other = QStringLiteral("/altrove/x.dxf");
    combo.setCurrentIndex(3);
    Q_EMIT combo.activated(3);
    EXPECT_EQ(combo.m_strFile, QStringLiteral("/altrove/x.dxf"));

    combo.m_bWithNone = 0;
    combo.m_bWithOther = 0;
    combo.Fill();
    EXPECT_EQ(combo.count(), 2);
}

} // namespace
