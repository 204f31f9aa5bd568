#pragma once

// Helpers for tree controls: expanding and collapsing whole branches, scrolling
// while dragging, filling a tree from indented texts and copying a tree.
//
// Items keep their record id as item data (Qt::UserRole) and the number of their
// image in the tree's image list (DTreeImageRole); a tree's image list is set with
// DTreeSetImageList.

#include <kernix/kernix_export.h>

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QStringList>

class DExist;
class QTreeWidget;
class QTreeWidgetItem;

inline constexpr int DTreeIdRole = Qt::UserRole;
inline constexpr int DTreeImageRole = Qt::UserRole + 1;

// Where a point lies with respect to a tree's items.
namespace DTreeHit {
enum : unsigned {
    Nowhere = 0x0001,
    OnItemIcon = 0x0002,
    OnItemLabel = 0x0004,
    OnItemIndent = 0x0008,
    OnItem = OnItemIcon | OnItemLabel,
    Above = 0x0100,
    Below = 0x0200,
    ToRight = 0x0400,
    ToLeft = 0x0800,
};
}

KERNIX_EXPORT void DTreeSetImageList(QTreeWidget& tree, const QList<QIcon>& images);

// Expands or collapses the item (every root item when null), and with recursive
// every branch below it. Each item that changes emits the tree's itemExpanded or
// itemCollapsed signal once.
KERNIX_EXPORT void DTreeCollapse(QTreeWidget& tree, QTreeWidgetItem* item, bool recursive);
KERNIX_EXPORT void DTreeExpand(QTreeWidget& tree, QTreeWidgetItem* item, bool recursive);

// While dragging over a tree: scrolls one line when the point (viewport
// coordinates) lies within 10 pixels of an edge, and returns the item under it.
KERNIX_EXPORT QTreeWidgetItem* DTreeScroll(QTreeWidget& tree, const QPoint& point, unsigned& flags);

// Fills a tree from texts whose depth is their number of leading tabs, under the
// parent (the root when null). Ids go to the item data. With both images 0 or
// more, items followed by a deeper text get the parent image, the others the leaf
// image. With a set of checked ids, every item gets a check box, checked when its
// id is in the set; ids in the set that no item carries are dropped from it.
KERNIX_EXPORT void DTreeLoad(QTreeWidget& tree, const QStringList& texts, const QList<long>& ids,
    int leafImage, int parentImage, QTreeWidgetItem* parent, DExist* checked);

// Empties the destination and copies the source into it: texts, images, item data
// and check boxes, in the source's order.
KERNIX_EXPORT void DTreeCopy(QTreeWidget& destination, const QTreeWidget& source);
