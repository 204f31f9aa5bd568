#include <kernix/DExist.h>
#include <kernix/DTreeHelpers.h>

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeWidget>

namespace {

// The tree as indented "text:id:image" lines, for comparing whole trees.
QStringList describe(const QTreeWidget& tree)
{
    QStringList lines;
    std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        QString line = QString(depth, u'\t') + item->text(0) + u':'
            + item->data(0, DTreeIdRole).toString() + u':'
            + item->data(0, DTreeImageRole).toString();
        if (item->data(0, Qt::CheckStateRole).isValid())
            line
                += item->checkState(0) == Qt::Checked ? QStringLiteral(":x") : QStringLiteral(":o");
        lines << line;
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

const QStringList kTexts {
    QStringLiteral("A"), QStringLiteral("\tB"), QStringLiteral("\t\tC"), QStringLiteral("D")};
const QList<long> kIds {1, 2, 3, 4};

} // namespace

TEST(TreeHelpers, LoadBuildsTheIndentedTree)
{
    QTreeWidget tree;
    DTreeSetImageList(tree, {QIcon(), QIcon(), QIcon()});
    DTreeLoad(tree, kTexts, kIds, 1, 2, nullptr, nullptr);
    EXPECT_EQ(describe(tree),
        (QStringList {QStringLiteral("A:1:2"), QStringLiteral("\tB:2:2"),
            QStringLiteral("\t\tC:3:1"), QStringLiteral("D:4:1")}));

    QTreeWidget plain;
    DTreeLoad(plain, kTexts, kIds, -1, 2, nullptr, nullptr);
    EXPECT_EQ(describe(plain).first(), QStringLiteral("A:1:0"));
}

TEST(TreeHelpers, LoadUnderAParentWithChecksAndABadJump)
{
    QTreeWidget tree;
    auto* root = new QTreeWidgetItem(&tree, {QStringLiteral("R")});
    DExist checked;
    checked.Set(2);
    checked.Set(77); // no item carries it: dropped
    // The third text jumps two levels; it goes one level below the one before.
    DTreeLoad(tree, {QStringLiteral("A"), QStringLiteral("\tB"), QStringLiteral("\t\t\tC")},
        {1, 2, 3}, -1, -1, root, &checked);
    EXPECT_EQ(describe(tree),
        (QStringList {QStringLiteral("R::"), QStringLiteral("\tA:1:0:o"),
            QStringLiteral("\t\tB:2:0:x"), QStringLiteral("\t\t\tC:3:0:o")}));
    EXPECT_TRUE(checked.Get(2));
    EXPECT_FALSE(checked.Get(77));
}

TEST(TreeHelpers, ExpandAndCollapseWholeBranches)
{
    QTreeWidget tree;
    DTreeLoad(tree, kTexts, kIds, -1, -1, nullptr, nullptr);
    QSignalSpy expanded(&tree, &QTreeWidget::itemExpanded);
    QSignalSpy collapsed(&tree, &QTreeWidget::itemCollapsed);

    DTreeExpand(tree, nullptr, false);
    EXPECT_EQ(expanded.count(), 1);
    EXPECT_FALSE(tree.topLevelItem(0)->child(0)->isExpanded());

    DTreeExpand(tree, nullptr, true);
    EXPECT_EQ(expanded.count(), 2) << "A was already expanded; B is expanded once";
    EXPECT_TRUE(tree.topLevelItem(0)->child(0)->isExpanded());

    DTreeCollapse(tree, tree.topLevelItem(0), true);
    EXPECT_EQ(collapsed.count(), 2);
}

TEST(TreeHelpers, CopyKeepsOrderAndChecks)
{
    QTreeWidget source;
    DExist checked;
    checked.Set(3);
    DTreeLoad(source, kTexts, kIds, -1, -1, nullptr, &checked);
    DTreeLoad(source, {QStringLiteral("E"), QStringLiteral("F")}, {5, 6}, -1, -1, nullptr, nullptr);

    QTreeWidget copy;
    new QTreeWidgetItem(&copy, {QStringLiteral("old")});
    DTreeCopy(copy, source);
    EXPECT_EQ(describe(copy), describe(source));
}

TEST(TreeHelpers, ScrollsNearTheEdgesWhileDragging)
{
    QTreeWidget tree;
    tree.resize(200, 120);
    QStringList texts;
    QList<long> ids;
    for (int i = 0; i < 100; ++i) {
        texts << QStringLiteral("voce %1").arg(i);
        ids << i + 1;
    }
    DTreeLoad(tree, texts, ids, -1, -1, nullptr, nullptr);
    tree.show();

    unsigned flags = 0;
    const int bottom = tree.viewport()->height() - 3;
    QTreeWidgetItem* item = DTreeScroll(tree, QPoint(50, bottom), flags);
    EXPECT_NE(item, nullptr);
    EXPECT_TRUE(flags & DTreeHit::OnItem);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 1);

    DTreeScroll(tree, QPoint(50, 2), flags);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 0);

    DTreeScroll(tree, QPoint(50, 60), flags);
    EXPECT_EQ(tree.verticalScrollBar()->value(), 0);

    EXPECT_EQ(DTreeScroll(tree, QPoint(50, -40), flags), nullptr);
    EXPECT_TRUE(flags & DTreeHit::Above);
}
