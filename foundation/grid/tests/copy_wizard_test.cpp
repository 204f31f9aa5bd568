// The copy wizard's dialog on the offscreen platform: the tree of choices built
// from the hooks, the labels and highlighting, walking with the buttons,
// ticking with the keyboard, and the work list and placement of a copy.

#include <lattix/DCopyWizard.h>

#include <kernix/DProgress.h>
#include <kernix/DTreeHelpers.h>

#include <QApplication>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

struct Node
{
    QString name;
    bool selected = true;
    bool hilight = false;
    Node* first = nullptr;
    Node* next = nullptr;
};

// Items are Nodes; children and siblings as linked.
class TestWizard : public DCopyWizard
{
public:
    void* OnGetFirstChildren(void* item) override { return static_cast<Node*>(item)->first; }
    void* OnGetNextSibling(void* item) override { return static_cast<Node*>(item)->next; }
    int OnIsSelected(void* item) override { return static_cast<Node*>(item)->selected; }
    void OnAddTreeItem(void* item, QString& text, int& image) override
    {
        text = static_cast<Node*>(item)->name + QStringLiteral("\nsecond line");
        image = 0;
    }
    void OnViewItem(void* item, ScribaView* view) override
    {
        view->setPlainText(QStringLiteral("Descrizione di ") + static_cast<Node*>(item)->name);
    }
    int OnHilightItem(void* item) override { return static_cast<Node*>(item)->hilight; }

    using DCopyWizard::RunCopy;

    QString Current() const
    {
        return GetCurrent() ? static_cast<Node*>(GetCurrent()->item)->name : QString();
    }
    Item_t* Find(const QString& name)
    {
        for (Item_t* n = GetRoot()->first; n; n = NextItems(n))
            if (static_cast<Node*>(n->item)->name == name)
                return n;
        return nullptr;
    }
    // The work list as "name<parent name" entries.
    QString WorkList()
    {
        QStringList out;
        const auto list = BuildWorkList();
        for (const auto& e : list)
            out << static_cast<Node*>(e.item)->name
                    + (e.parent >= 0 ? u'<' + static_cast<Node*>(list[size_t(e.parent)].item)->name
                                     : QString());
        return out.join(u' ');
    }
};

// A(A1(A11), A2, X unselected (X1)), B
struct Forest
{
    Node a {QStringLiteral("A")}, a1 {QStringLiteral("A1")}, a11 {QStringLiteral("A11")},
        a2 {QStringLiteral("A2")}, x {QStringLiteral("X")}, x1 {QStringLiteral("X1")},
        b {QStringLiteral("B")};
    Forest()
    {
        a.first = &a1;
        a1.next = &a2;
        a1.first = &a11;
        a2.next = &x;
        x.first = &x1;
        x.selected = false;
        b.hilight = true;
    }
};

void Show(TestWizard& w)
{
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
}

bool Checked(DCopyWizard::Item_t* node)
{
    return node->selected && node->treeItem->checkState(0) == Qt::Checked;
}

} // namespace

TEST(CopyWizard, OffersTheSelectedRowsWithTheirLabelsAndDescriptions)
{
    Forest f;
    TestWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    Show(w);
    EXPECT_EQ(w.windowTitle(), "Autocomposizione");
    QTreeWidget* tree = w.GetTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The unselected X is not offered, nor its child.
    EXPECT_EQ(tree->topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(w.Find(QStringLiteral("X")), nullptr);
    // Labels end before their first line break; B is highlighted.
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "A");
    EXPECT_EQ(tree->topLevelItem(1)->foreground(0).color(), QColor(255, 0, 0));
    EXPECT_TRUE(tree->topLevelItem(1)->font(0).bold());
    EXPECT_FALSE(tree->topLevelItem(0)->font(0).bold());
    // The first row is current and described.
    EXPECT_EQ(w.Current(), "A");
    EXPECT_EQ(w.GetView()->toPlainText(), "Descrizione di A");
    EXPECT_TRUE(w.GetView()->isReadOnly());
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("previous"))->text(), "< Indietro");
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("next"))->text(), "Avanti >");
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("finish"))->text(), "Fine");
    EXPECT_EQ(w.findChild<QPushButton*>(QStringLiteral("cancel"))->text(), "Annulla");
}

// Two image groups; B takes the second.
class ImageWizard : public TestWizard
{
public:
    void OnLoadImage(QList<QIcon>& images) override
    {
        for (int i = 0; i < 6; ++i) {
            QPixmap pixmap(4, 4);
            pixmap.fill(QColor(i * 40, 0, 0));
            images << QIcon(pixmap);
        }
    }
    void OnAddTreeItem(void* item, QString& text, int& image) override
    {
        TestWizard::OnAddTreeItem(item, text, image);
        image = static_cast<Node*>(item)->name == "B" ? 1 : 0;
    }
};

TEST(CopyWizard, ImagesShowBranchesOpenClosedAndLeaves)
{
    Forest f;
    ImageWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const auto image = [&](const QString& name) {
        return w.Find(name)->treeItem->data(0, DTreeImageRole).toInt();
    };
    EXPECT_EQ(image(QStringLiteral("A")), 0);
    EXPECT_EQ(image(QStringLiteral("A2")), 2);
    EXPECT_EQ(image(QStringLiteral("B")), 5);
    w.GetTree()->expandItem(w.Find(QStringLiteral("A"))->treeItem);
    EXPECT_EQ(image(QStringLiteral("A")), 1);
    w.GetTree()->collapseItem(w.Find(QStringLiteral("A"))->treeItem);
    EXPECT_EQ(image(QStringLiteral("A")), 0);
}

TEST(CopyWizard, ButtonsWalkEveryRowInOrderAndTheLastNextFinishes)
{
    Forest f;
    TestWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    Show(w);
    QPushButton* next = w.GetNextButton();
    QPushButton* previous = w.GetPreviousButton();
    EXPECT_FALSE(previous->isEnabled());
    QStringList walked {w.Current()};
    while (next->isEnabled()) {
        QTest::mouseClick(next, Qt::LeftButton);
        walked << w.Current();
    }
    EXPECT_EQ(walked.join(u' '), "A A1 A11 A2 B");
    EXPECT_EQ(w.GetView()->toPlainText(), "Descrizione di B");
    QStringList back;
    while (previous->isEnabled()) {
        QTest::mouseClick(previous, Qt::LeftButton);
        back << w.Current();
    }
    EXPECT_EQ(back.join(u' '), "A2 A11 A1 A");
    // Unticked rows are walked too.
    w.SetChecked(w.Find(QStringLiteral("A1")), false);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(w.Current(), "A1");
    // The Next of the last row ends the dialog as Fine does.
    w.GetTree()->setCurrentItem(w.Find(QStringLiteral("B"))->treeItem);
    w.GetNextButton()->setEnabled(true);
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), DCopyWizard::IDOK);
}

TEST(CopyWizard, OneRowWithoutChildrenDisablesBothButtons)
{
    Node only {QStringLiteral("Solo")};
    TestWizard w;
    w.GetTopItems() = {&only};
    Show(w);
    EXPECT_FALSE(w.GetNextButton()->isEnabled());
    EXPECT_FALSE(w.GetPreviousButton()->isEnabled());
    QTest::mouseClick(w.findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    EXPECT_NE(w.result(), DCopyWizard::IDOK);
}

TEST(CopyWizard, TickingFollowsSubtreesAndAncestors)
{
    Forest f;
    TestWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    Show(w);
    QTreeWidget* tree = w.GetTree();
    tree->expandAll();
    tree->setFocus();
    auto press = [&](const QString& name) {
        tree->setCurrentItem(w.Find(name)->treeItem);
        QTest::keyClick(tree, Qt::Key_Space);
    };
    // Unticking a parent unticks its subtree and leaves its ancestors.
    press(QStringLiteral("A1"));
    EXPECT_FALSE(Checked(w.Find(QStringLiteral("A1"))));
    EXPECT_FALSE(Checked(w.Find(QStringLiteral("A11"))));
    EXPECT_TRUE(Checked(w.Find(QStringLiteral("A"))));
    EXPECT_EQ(w.WorkList(), "A A2<A B");
    press(QStringLiteral("A"));
    EXPECT_EQ(w.WorkList(), "B");
    // Ticking a deep row ticks every ancestor, not its siblings.
    press(QStringLiteral("A11"));
    EXPECT_TRUE(Checked(w.Find(QStringLiteral("A"))));
    EXPECT_TRUE(Checked(w.Find(QStringLiteral("A1"))));
    EXPECT_FALSE(Checked(w.Find(QStringLiteral("A2"))));
    EXPECT_EQ(w.WorkList(), "A A1<A A11<A1 B");
}

TEST(CopyWizard, WithoutTheDialogEverySelectedDescendantIsCopied)
{
    Forest f;
    TestWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    EXPECT_FALSE(w.HasChoices());
    EXPECT_EQ(w.WorkList(), "A A1<A A11<A1 A2<A B");
    TestWizard none;
    EXPECT_EQ(none.RunCopy(0, 0, nullptr, [](void*, long, long, int) { return 1L; }), 0);
}

TEST(CopyWizard, CopiesFollowEachOtherAndChildrenGoUnderTheirCopy)
{
    Forest f;
    TestWizard w;
    w.GetTopItems() = {&f.a, &f.b};
    // Each copy answers a new id; the log reads "name:after/parent/top".
    QStringList log;
    long nextId = 100;
    QList<long> tops;
    const int n = w.RunCopy(
        7, 3, nullptr,
        [&](void* item, long after, long parent, int top) {
            log << QStringLiteral("%1:%2/%3/%4")
                       .arg(static_cast<Node*>(item)->name)
                       .arg(after)
                       .arg(parent)
                       .arg(top);
            return ++nextId;
        },
        &tops);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(log.join(u' '), "A:7/3/1 A1:0/101/0 A11:0/102/0 A2:102/101/0 B:101/3/1");
    EXPECT_EQ(tops, (QList<long> {101, 105}));
    // A copy that makes nothing stops with minus the top copies made.
    log.clear();
    EXPECT_EQ(w.RunCopy(0, 0, nullptr,
                  [&](void* item, long, long, int) {
                      return static_cast<Node*>(item)->name == "B" ? 0L : ++nextId;
                  }),
        -1);
}

TEST(CopyWizard, ACancelBeforeTheSecondOfThreeTopRowsAnswersMinusOne)
{
    Node a {QStringLiteral("A")}, b {QStringLiteral("B")}, c {QStringLiteral("C")};
    TestWizard w;
    w.GetTopItems() = {&a, &b, &c};
    QWidget owner;
    QProgressBar bar(&owner);
    owner.show();
    DProgress progress(&bar, nullptr);
    int copies = 0;
    const int n = w.RunCopy(0, 0, &progress, [&](void*, long, long, int) {
        ++copies;
        QTest::keyClick(&owner, Qt::Key_Escape);
        return long(copies);
    });
    EXPECT_EQ(n, -1);
    EXPECT_EQ(copies, 1);
}
