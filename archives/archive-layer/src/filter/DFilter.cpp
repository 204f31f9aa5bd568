// The base of every filter item: its data object, its images, the tooltip and
// title from the pane, and the walks below its root.

#include <archivi/DFilterItem.h>
#include <archivi/DFilterView.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviStatic.h>

#include <kernix/DMenu.h>
#include <kernix/DStringBuffer.h>

#include <lattix/LattixCore.h>

#include <QQueue>

DFilterSinkChange::~DFilterSinkChange() = default;

void DFilterSinkChange::OnFilterSinkChange()
{
}

DFilterItemData::~DFilterItemData() = default;

void DFilterItemData::Reset()
{
}

int DFilterItemData::IsApplied()
{
    return 0;
}

DFilterItem::DFilterItem() = default;

DFilterItem::~DFilterItem()
{
    DFilterView::DetachFromAll(this);
    if (m_pDialog)
        delete m_pDialog.data();
    DestroyFilterDataInternal();
}

QString DFilterItem::s_lpszNull()
{
    return DFilterItemTexts::s_lpszNull();
}

QString DFilterItem::s_lpszEmpty()
{
    return DFilterItemTexts::s_lpszEmpty();
}

QWidget* DFilterItem::CreateControl(QWidget*)
{
    return nullptr;
}

int DFilterItem::IsApplied()
{
    return m_pView && GetFilterDataInternal()->IsApplied() ? 1 : 0;
}

void DFilterItem::GetTooltip(DStringBuffer& text)
{
    if (!m_hItem)
        return;
    if (text.GetLength() > 0)
        text += "\r\n";
    text += GetTitle();
    text += ": ";
}

QString DFilterItem::GetTitle()
{
    return m_hItem ? m_hItem->text(0) : QString();
}

void DFilterItem::OnFilterReset()
{
    GetFilterDataInternal()->Reset();
    LoadData();
    AdviseFilterSinkChange();
}

void DFilterItem::OnCreate()
{
}

void DFilterItem::OnFilterChange()
{
    if (m_pView)
        m_pView->OnFilterChange();
    AdviseFilterSinkChange();
}

int DFilterItem::OnButtonPress(QTreeWidgetItem*)
{
    return 0;
}

int DFilterItem::OnDragOver(const QMimeData*, QTreeWidgetItem* item)
{
    auto* grid = dynamic_cast<LattixCore*>(GetSite());
    if (!grid)
        return 0;
    return LattixRowDataLink::DoRouting(grid, 0, static_cast<const void*>(this), GetIdItem(item))
        ? 1
        : 0;
}

int DFilterItem::OnDropEx(const QMimeData*, QTreeWidgetItem* item)
{
    auto* grid = dynamic_cast<LattixCore*>(GetSite());
    if (!grid)
        return 0;
    return LattixRowDataLink::DoRouting(grid, 1, static_cast<const void*>(this), GetIdItem(item))
        ? 1
        : 0;
}

int DFilterItem::OnDropEx(const QMimeData* data, int, int, QTreeWidgetItem* item)
{
    return OnDropEx(data, item);
}

void DFilterItem::OnBeginDrag(QTreeWidgetItem*)
{
}

int DFilterItem::OnEditChanged(QTreeWidgetItem*)
{
    return 1;
}

int DFilterItem::OnButtonChanged(QTreeWidgetItem*)
{
    return 1;
}

int DFilterItem::OnBeginLabelEdit(QTreeWidgetItem*)
{
    return 0;
}

int DFilterItem::OnEndLabelEdit(QTreeWidgetItem*, const QString&)
{
    return 1;
}

int DFilterItem::OnItemCommand(QTreeWidgetItem*, unsigned)
{
    return 0;
}

int DFilterItem::OnItemCommandMenu(QTreeWidgetItem*, DMenu&, QPoint&)
{
    return 1;
}

int DFilterItem::OnItemCommandUpdate(QTreeWidgetItem*, unsigned, DCommandUpdateEvent*)
{
    return 0;
}

int DFilterItem::OnItemCommandLoadMenu(DMenu& menu, unsigned id)
{
    QMenu* loaded = DMenu::LoadMenu(id, &menu);
    if (!loaded)
        return 0;
    menu.AddMenu(*loaded, 0, -1, 0);
    delete loaded;
    return 1;
}

QString DFilterItem::ItemExtraText(QTreeWidgetItem*)
{
    return QString();
}

void DFilterItem::SetTreeItemColor()
{
    if (!m_pView || !m_hItem)
        return;
    m_pView->SetItemColor(m_hItem, m_pView->GetCheck(m_hItem) ? QColor(255, 0, 0) : QColor());
}

int DFilterItem::GetImageCollapsed(QTreeWidgetItem* item)
{
    return GetImageCollapsed(GetIdItem(item));
}

int DFilterItem::GetImageCollapsed(long)
{
    return m_nImageBegin;
}

int DFilterItem::GetImageExpanded(QTreeWidgetItem* item)
{
    return GetImageExpanded(GetIdItem(item));
}

int DFilterItem::GetImageExpanded(long)
{
    return m_nImagePerItem > 1 ? m_nImageBegin + 1 : m_nImageBegin;
}

int DFilterItem::GetImageLeaf(QTreeWidgetItem* item)
{
    return GetImageLeaf(GetIdItem(item));
}

int DFilterItem::GetImageLeaf(long)
{
    return m_nImagePerItem >= 2 ? m_nImageBegin + 2 : m_nImageBegin;
}

QWidget* DFilterItem::GetSite() const
{
    return m_pView ? m_pView->GetSite() : nullptr;
}

long DFilterItem::GetIdItem(QTreeWidgetItem* item)
{
    return DFilterView::GetItemData(item);
}

void DFilterItem::AdviseFilterSinkChange()
{
    if (m_pFilterSinkChange)
        m_pFilterSinkChange->OnFilterSinkChange();
}

void DFilterItem::LoadImageList(const QString& resource, int width)
{
    m_images.clear();
    const QPixmap strip(resource);
    if (strip.isNull() || width <= 0)
        return;
    QImage image = strip.toImage().convertToFormat(QImage::Format_ARGB32);
    // Magenta is the transparent colour of the suite's bitmaps.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFF00FF)
                image.setPixel(x, y, 0);
    for (int x = 0; x + width <= image.width(); x += width)
        m_images << QPixmap::fromImage(image.copy(x, 0, width, image.height()));
}

void DFilterItem::SetItemExtraText(QTreeWidgetItem* item)
{
    if (m_pView && item)
        m_pView->SetItemExtraText(item, ItemExtraText(item));
}

void DFilterItem::ReloadItemExtraText(long id)
{
    if (!m_pView || !m_hItem)
        return;
    if (id != 0) {
        if (QTreeWidgetItem* item = GetItem(id))
            SetItemExtraText(item);
        return;
    }
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(m_hItem);
    while (!queue.isEmpty()) {
        QTreeWidgetItem* parent = queue.dequeue();
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            SetItemExtraText(child);
            if (child->childCount() > 0)
                queue.enqueue(child);
        }
    }
}

QTreeWidgetItem* DFilterItem::GetItem(long id) const
{
    if (!m_hItem)
        return nullptr;
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(m_hItem);
    while (!queue.isEmpty()) {
        QTreeWidgetItem* parent = queue.dequeue();
        for (int i = 0; i < parent->childCount(); ++i) {
            QTreeWidgetItem* child = parent->child(i);
            if (GetIdItem(child) == id)
                return child;
            if (child->childCount() > 0)
                queue.enqueue(child);
        }
    }
    return nullptr;
}

void DFilterItem::DeleteAllItems()
{
    if (!m_pView || !m_hItem)
        return;
    while (m_hItem->childCount() > 0)
        m_pView->DeleteItem(m_hItem->child(m_hItem->childCount() - 1));
}

DFilterItemData* DFilterItem::GetFilterDataInternal()
{
    if (!m_pFilterData) {
        m_pFilterData = NewFilterData();
        m_bOwnFilterData = true;
    }
    return m_pFilterData;
}

DFilterItemData* DFilterItem::NewFilterData()
{
    return new DFilterItemData;
}

void DFilterItem::SetFilterDataInternal(DFilterItemData* data)
{
    DestroyFilterDataInternal();
    if (data) {
        m_pFilterData = data;
        m_bOwnFilterData = false;
    } else {
        m_pFilterData = NewFilterData();
        m_bOwnFilterData = true;
    }
}

void DFilterItem::DestroyFilterDataInternal()
{
    if (m_bOwnFilterData)
        delete m_pFilterData;
    m_pFilterData = nullptr;
    m_bOwnFilterData = false;
}
