#include <kernix/DTreeHelpers.h>

#include <kernix/DExist.h>

#include <QScrollBar>
#include <QTreeWidget>

#include <vector>

namespace {

constexpr int kScrollMargin = 10;
const char* const kImageListProperty = "kernixImageList";

QList<QIcon> imageList(const QTreeWidget& tree)
{
    return tree.property(kImageListProperty).value<QList<QIcon>>();
}

void setImage(QTreeWidgetItem* item, int image, const QList<QIcon>& images)
{
    item->setData(0, DTreeImageRole, image);
    if (image >= 0 && image < images.size())
        item->setIcon(0, images[image]);
}

enum class Action { Expand, Collapse };

void applyToBranches(QTreeWidget& tree, QTreeWidgetItem* start, bool recursive, Action action)
{
    std::vector<QTreeWidgetItem*> stack;
    if (start) {
        stack.push_back(start);
    } else {
        // Pushed in order, so that the last root is taken first.
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            stack.push_back(tree.topLevelItem(i));
    }
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        if (item->childCount() == 0)
            continue;
        item->setExpanded(action == Action::Expand);
        if (recursive) {
            for (int i = 0; i < item->childCount(); ++i)
                stack.push_back(item->child(i));
        }
    }
}

} // namespace

void DTreeSetImageList(QTreeWidget& tree, const QList<QIcon>& images)
{
    tree.setProperty(kImageListProperty, QVariant::fromValue(images));
}

void DTreeCollapse(QTreeWidget& tree, QTreeWidgetItem* item, bool recursive)
{
    applyToBranches(tree, item, recursive, Action::Collapse);
}

void DTreeExpand(QTreeWidget& tree, QTreeWidgetItem* item, bool recursive)
{
    applyToBranches(tree, item, recursive, Action::Expand);
}

QTreeWidgetItem* DTreeScroll(QTreeWidget& tree, const QPoint& point, unsigned& flags)
{
    const QRect area = tree.viewport()->rect();
    QTreeWidgetItem* item = tree.itemAt(point);

    flags = 0;
    if (point.y() < area.top())
        flags |= DTreeHit::Above;
    else if (point.y() > area.bottom())
        flags |= DTreeHit::Below;
    if (point.x() < area.left())
        flags |= DTreeHit::ToLeft;
    else if (point.x() > area.right())
        flags |= DTreeHit::ToRight;
    if (flags == 0) {
        if (item) {
            // The item's rectangle starts after its indentation.
            const QRect rect = tree.visualItemRect(item);
            flags = point.x() < rect.left() ? DTreeHit::OnItemIndent : DTreeHit::OnItemLabel;
        } else {
            flags = DTreeHit::Nowhere;
        }
    }

    if (point.y() - area.top() < kScrollMargin)
        tree.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (area.bottom() - point.y() < kScrollMargin)
        tree.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (point.x() - area.left() < kScrollMargin)
        tree.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (area.right() - point.x() < kScrollMargin)
        tree.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    return item;
}

void DTreeLoad(QTreeWidget& tree, const QStringList& texts, const QList<long>& ids, int leafImage,
    int parentImage, QTreeWidgetItem* parent, DExist* checked)
{
    if (checked)
        checked->BeginCheck();

    const QList<QIcon> images = imageList(tree);
    const bool useImages = leafImage >= 0 && parentImage >= 0;
    auto tabsOf = [&texts](qsizetype i) {
        int tabs = 0;
        if (i < texts.size()) {
            while (tabs < texts[i].size() && texts[i][tabs] == u'\t')
                ++tabs;
        }
        return tabs;
    };

    // parents[d] is the item under which a text of depth d goes; null is the root.
    std::vector<QTreeWidgetItem*> parents {parent};
    int tabs = tabsOf(0);
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const int nextTabs = tabsOf(i + 1);
        // A text deeper than one level below the one before it goes one level below.
        const int depth = std::min<int>(tabs, int(parents.size()) - 1);
        QTreeWidgetItem* under = parents[std::size_t(depth)];

        auto* item = under ? new QTreeWidgetItem(under) : new QTreeWidgetItem(&tree);
        item->setText(0, texts[i].mid(tabs));
        const long id = i < ids.size() ? ids[i] : 0;
        item->setData(0, DTreeIdRole, QVariant::fromValue<qlonglong>(id));

        if (useImages) {
            const bool hasDeeperNext = i + 1 < texts.size() && nextTabs > tabs;
            setImage(item, hasDeeperNext ? parentImage : leafImage, images);
        } else {
            item->setData(0, DTreeImageRole, 0);
        }
        if (checked)
            item->setCheckState(0, id != 0 && checked->IsCheck(id) ? Qt::Checked : Qt::Unchecked);

        parents.resize(std::size_t(depth) + 1);
        parents.push_back(item);
        tabs = nextTabs;
    }

    if (checked)
        checked->EndCheck();
}

void DTreeCopy(QTreeWidget& destination, const QTreeWidget& source)
{
    destination.clear();
    const QList<QIcon> images = imageList(destination);

    struct Pending
    {
        const QTreeWidgetItem* sourceParent; // null: the source's roots
        QTreeWidgetItem* destinationParent; // null: the destination's root
    };
    std::vector<Pending> stack {{nullptr, nullptr}};
    while (!stack.empty()) {
        const Pending pending = stack.back();
        stack.pop_back();
        const int count = pending.sourceParent ? pending.sourceParent->childCount()
                                               : source.topLevelItemCount();
        for (int i = 0; i < count; ++i) {
            const QTreeWidgetItem* from
                = pending.sourceParent ? pending.sourceParent->child(i) : source.topLevelItem(i);
            auto* to = pending.destinationParent ? new QTreeWidgetItem(pending.destinationParent)
                                                 : new QTreeWidgetItem(&destination);
            to->setText(0, from->text(0));
            to->setData(0, DTreeIdRole, from->data(0, DTreeIdRole));
            const QVariant image = from->data(0, DTreeImageRole);
            if (image.isValid())
                setImage(to, image.toInt(), images);
            if (images.isEmpty())
                to->setIcon(0, from->icon(0));
            const QVariant check = from->data(0, Qt::CheckStateRole);
            if (check.isValid())
                to->setData(0, Qt::CheckStateRole, check);
            if (from->childCount() > 0)
                stack.push_back({from, to});
        }
    }
}
