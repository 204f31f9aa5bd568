#pragma once

// The filter framework's base: one filter of a filter pane (DFilterItem), the
// data object that keeps what the user chose and tests the rows
// (DFilterItemData), and the sink told of every change (DFilterSinkChange).
//
// The pane (DFilterView) draws and edits the tree items; the item translates
// the tree's state into its data object and back and announces changes; the
// module's grid, told by the pane, asks each applied data object row by row.
// Row tests share one convention: Select(result, value) leaves the running
// result alone and answers 0 when the result is already 0 or the data is not
// applied; otherwise it sets the result to whether the row matches and answers
// 1. A row starts at 1, so it passes when every applied filter accepts it.
//
// Ownership: the module owns its items and their data objects; an item that was
// given none makes its own on first use and frees it. The pane only points to
// items.

#include <archivi/archivi_export.h>

#include <kernix/DDockingPaneManagerLayout.h>

#include <QList>
#include <QMimeData>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QString>

class DCommandUpdateEvent;
class DFilterItem;
class DFilterView;
class DMenu;
class DStringBuffer;
class QTreeWidgetItem;
class QWidget;

// Told when a filter changes (the archive's saved view state and the modules'
// view states, which then mark themselves for saving).
class ARCHIVI_EXPORT DFilterSinkChange
{
public:
    DFilterSinkChange() = default;
    DFilterSinkChange(const DFilterSinkChange&) = default;
    DFilterSinkChange& operator=(const DFilterSinkChange&) = default;
    virtual ~DFilterSinkChange();
    virtual void OnFilterSinkChange();
};

class ARCHIVI_EXPORT DFilterItemData
{
public:
    DFilterItemData() = default;
    DFilterItemData(const DFilterItemData&) = default;
    DFilterItemData& operator=(const DFilterItemData&) = default;
    virtual ~DFilterItemData();
    virtual void Reset();
    virtual int IsApplied();
};

// One filter's visibility entry of a pane: its id, item, caption, the key under
// which its visibility is saved, the root's image, whether the user may hide it
// and whether it is shown.
struct ARCHIVI_EXPORT DFilterStatusInfo
{
    unsigned nId = 0;
    DFilterItem* pItem = nullptr;
    QString strName;
    QString strKey;
    int nImage = 0;
    bool bCanHide = true;
    bool bVisible = true;
};

class ARCHIVI_EXPORT DFilterItem : public DFilterItemBase
{
public:
    DFilterItem();
    DFilterItem(const DFilterItem&) = delete;
    DFilterItem& operator=(const DFilterItem&) = delete;
    ~DFilterItem() override;

    // "(vuoto)" and "(non applicato)".
    static QString s_lpszNull();
    static QString s_lpszEmpty();

    // ---- the DFilterItemBase interface ----
    QWidget* CreateControl(QWidget* parent) override;
    int IsApplied() override;
    void GetTooltip(DStringBuffer& text) override;
    QString GetTitle() override;
    void OnFilterReset() override;

    // ---- the pane's calls ----
    // Right after the root was inserted: the item fills its children.
    virtual void OnCreate();
    // Tells the pane (which tells the site) and then the sink.
    virtual void OnFilterChange();
    // Nonzero when the item handles a press on a button itself.
    virtual int OnButtonPress(QTreeWidgetItem* item);
    // Drops: the answer is the drop action (0 none). The base asks the grid of
    // the site whether it links its dragged rows to the item's id.
    virtual int OnDragOver(const QMimeData* data, QTreeWidgetItem* item);
    virtual int OnDropEx(const QMimeData* data, QTreeWidgetItem* item);
    virtual int OnDropEx(
        const QMimeData* data, int defaultEffect, int allowed, QTreeWidgetItem* item);
    virtual void OnBeginDrag(QTreeWidgetItem* item);
    // Whether a new value of an edit or combo box, a new check or radio state,
    // a label edit is accepted.
    virtual int OnEditChanged(QTreeWidgetItem* item = nullptr);
    virtual int OnButtonChanged(QTreeWidgetItem* item = nullptr);
    virtual int OnBeginLabelEdit(QTreeWidgetItem* item);
    virtual int OnEndLabelEdit(QTreeWidgetItem* item, const QString& text);
    // Commands of items: handled (nonzero) or not.
    virtual int OnItemCommand(QTreeWidgetItem* item, unsigned id);
    virtual int OnItemCommandMenu(QTreeWidgetItem* item, DMenu& menu, QPoint& point);
    virtual int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update);
    // Loads the menu resource of that number into the menu; 0 when none exists.
    virtual int OnItemCommandLoadMenu(DMenu& menu, unsigned id);
    virtual QString ItemExtraText(QTreeWidgetItem* item);
    // The root's text turns red while its check box is checked.
    virtual void SetTreeItemColor();
    // Copies the data object into the tree.
    virtual void LoadData() { }
    virtual int GetImageCollapsed(QTreeWidgetItem* item);
    virtual int GetImageCollapsed(long data);
    virtual int GetImageExpanded(QTreeWidgetItem* item);
    virtual int GetImageExpanded(long data);
    virtual int GetImageLeaf(QTreeWidgetItem* item);
    virtual int GetImageLeaf(long data);

    // ---- the item's state ----
    DFilterView* GetView() const { return m_pView; }
    DFilterView* GetTreeCtrl() const { return m_pView; }
    QTreeWidgetItem* GetRootItem() const { return m_hItem; }
    QWidget* GetSite() const;
    static long GetIdItem(QTreeWidgetItem* item);
    unsigned GetId() const { return m_nId; }
    void SetId(unsigned id) { m_nId = id; }
    DFilterSinkChange* GetFilterSinkChange() const { return m_pFilterSinkChange; }
    void SetFilterSinkChange(DFilterSinkChange* sink) { m_pFilterSinkChange = sink; }
    void AdviseFilterSinkChange();

    // The item's own images (the pane's when empty): each child has one image,
    // or with two or more per item collapsed, expanded and leaf images.
    void SetImageList(const QList<QPixmap>& images) { m_images = images; }
    const QList<QPixmap>& GetImageList() const { return m_images; }
    // From a bitmap of the resources, cut in images of the width.
    void LoadImageList(const QString& resource, int width);
    void SetImageInfo(int perItem, int first)
    {
        m_nImagePerItem = perItem;
        m_nImageBegin = first;
    }
    void SetImagePerItem(int count) { m_nImagePerItem = count; }
    int GetImagePerItem() const { return m_nImagePerItem; }
    void SetImageBegin(int first) { m_nImageBegin = first; }
    int GetImage(int index) const { return m_nImageBegin + index; }

    void SetItemExtraText(QTreeWidgetItem* item);
    // Every item below the root (not the root); with an id only the first item
    // of that id (0: all).
    void ReloadItemExtraText(long id = 0);
    // The first item below the root with the id, breadth first; null for none.
    QTreeWidgetItem* GetItem(long id) const;
    // Deletes every child of the root.
    void DeleteAllItems();

    // The pane's bookkeeping.
    void AttachView(DFilterView* view, QTreeWidgetItem* root)
    {
        m_pView = view;
        m_hItem = root;
    }
    void SetDialog(QWidget* dialog) { m_pDialog = dialog; }
    QWidget* GetDialog() const { return m_pDialog; }

    // Kept for callers of the filter's data directly.
    DFilterItemData* GetFilterDataInternal();

protected:
    virtual DFilterItemData* NewFilterData();
    // Deletes an owned data object and takes the given one (null: makes one).
    void SetFilterDataInternal(DFilterItemData* data);
    void DestroyFilterDataInternal();

private:
    QTreeWidgetItem* m_hItem = nullptr;
    DFilterView* m_pView = nullptr;
    QPointer<QWidget> m_pDialog;
    QList<QPixmap> m_images;
    int m_nImagePerItem = 1;
    int m_nImageBegin = 0;
    DFilterSinkChange* m_pFilterSinkChange = nullptr;
    unsigned m_nId = 0;
    DFilterItemData* m_pFilterData = nullptr;
    bool m_bOwnFilterData = false;
};
