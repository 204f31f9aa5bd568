// The filter pane. Its tree holds texts and the items' data values; everything
// else an item shows (button, image, value in place, extra text, command) is
// kept here by item and drawn by the pane's delegate. Clicks are hit-tested on
// the zones of a row from the label's left edge: the button (16 pixels), the
// image (16), the label with its value, and the command icon in the last 14
// pixels of the row.

#include <archivi/DFilterView.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>

#include "FilterInternal.h"

#include <kernix/DExist.h>
#include <kernix/DMenu.h>
#include <kernix/DPopupInfo.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DStringBuffer.h>

#include <lattix/LattixColumn.h>
#include <lattix/LattixCore.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QQueue>
#include <QSet>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

QTreeWidgetItem* const DFilterView::ItemFirst
    = reinterpret_cast<QTreeWidgetItem*>(quintptr(0xFFFF0001));
QTreeWidgetItem* const DFilterView::ItemLast
    = reinterpret_cast<QTreeWidgetItem*>(quintptr(0xFFFF0002));

namespace {

constexpr int kBox = 16;
constexpr int kCommand = 14;
const QColor kHot(49, 106, 197);

QEvent::Type applyEvent()
{
    return DDockingPaneFrameMessages::s_evtFilterApply();
}

DFilterView* paneOf(QWidget* control)
{
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* view = qobject_cast<DFilterView*>(w))
            return view;
    return nullptr;
}

bool isApplyKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
        || key == Qt::Key_Enter;
}

QSet<DFilterView*>& livePanes()
{
    static QSet<DFilterView*> panes;
    return panes;
}

} // namespace

// ---- in-place controls ----

DFilterEdit::DFilterEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

DFilterEdit::~DFilterEdit() = default;

bool DFilterEdit::event(QEvent* event)
{
    if (isApplyKey(event)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            if (DFilterView* view = paneOf(this)) {
                QEvent apply(applyEvent());
                QCoreApplication::sendEvent(view, &apply);
            }
        return true;
    }
    return QLineEdit::event(event);
}

void DFilterEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (DFilterView* view = paneOf(this))
        view->ControlFocusLost(QApplication::focusWidget());
}

DFilterComboBox::DFilterComboBox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int) {
        if (DFilterView* view = paneOf(this))
            view->UpdateControlValue(0);
    });
}

DFilterComboBox::~DFilterComboBox() = default;

bool DFilterComboBox::event(QEvent* event)
{
    if (isApplyKey(event)) {
        event->accept();
        if (event->type() == QEvent::KeyPress)
            if (DFilterView* view = paneOf(this)) {
                QEvent apply(applyEvent());
                QCoreApplication::sendEvent(view, &apply);
            }
        return true;
    }
    return QComboBox::event(event);
}

bool DFilterComboBox::eventFilter(QObject* object, QEvent* event)
{
    if (object == lineEdit() && isApplyKey(event)) {
        if (event->type() == QEvent::KeyPress)
            if (DFilterView* view = paneOf(this)) {
                QEvent apply(applyEvent());
                QCoreApplication::sendEvent(view, &apply);
            }
        return true;
    }
    return QComboBox::eventFilter(object, event);
}

void DFilterComboBox::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    QWidget* next = QApplication::focusWidget();
    if (next && (next == this || isAncestorOf(next)))
        return;
    if (DFilterView* view = paneOf(this))
        view->ControlFocusLost(next);
}

// ---- drawing ----

class DFilterViewDelegate : public QStyledItemDelegate
{
public:
    explicit DFilterViewDelegate(DFilterView* view)
        : QStyledItemDelegate(view)
        , m_pView(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(qMax(size.height(), kBox + 2));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
        const QModelIndex& index) const override
    {
        QTreeWidgetItem* item = m_pView->itemFromIndex(index);
        if (!item)
            return;
        const DFilterView::ItemData* state = m_pView->GetState(item);
        const bool hot = item == m_pView->GetHotItem();
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& palette = option.palette;
        const QColor rowColor = hot ? palette.color(QPalette::Button)
            : m_pView->isEnabled()  ? palette.color(QPalette::Base)
                                    : palette.color(QPalette::Button);
        QRect area(option.rect.left(), option.rect.top(),
            m_pView->viewport()->width() - option.rect.left(), option.rect.height());
        painter->save();
        painter->fillRect(area, rowColor);
        if (state && state->nButtonType != DFilterView::btNone) {
            QStyleOptionButton box;
            box.rect = QRect(area.left(), area.top() + (area.height() - kBox) / 2, kBox, kBox);
            box.state = (state->bCheck ? QStyle::State_On : QStyle::State_Off)
                | (state->bEnable ? QStyle::State_Enabled : QStyle::State_None);
            m_pView->style()->drawPrimitive(state->nButtonType == DFilterView::btCheckBox
                    ? QStyle::PE_IndicatorCheckBox
                    : QStyle::PE_IndicatorRadioButton,
                &box, painter, m_pView);
            area.setLeft(area.left() + kBox);
        }
        QPixmap image;
        if (state && state->nImage >= 0) {
            const QList<QPixmap>* list = &m_pView->GetImageList();
            if (DFilterItem* filter = m_pView->GetFilterItem(item))
                if (!filter->GetImageList().isEmpty())
                    list = &filter->GetImageList();
            if (state->nImage < list->size())
                image = list->at(state->nImage);
        } else if (!item->parent() && !DFilterView::SharedImages().isEmpty()) {
            image = DFilterView::SharedImages().first();
        }
        if (!image.isNull() || (state && state->nImage >= 0) || !item->parent()) {
            if (!image.isNull())
                painter->drawPixmap(
                    QRect(area.left(), area.top() + (area.height() - kBox) / 2, kBox, kBox), image);
            area.setLeft(area.left() + kBox);
        }
        QFont font = m_pView->font();
        if (state && state->bOwnFont)
            font = state->font;
        if (item->font(0).bold())
            font.setBold(true);
        painter->setFont(font);
        const QString text = m_pView->GetDisplayText(item);
        const int width = QFontMetrics(font).horizontalAdvance(text);
        if (state)
            const_cast<DFilterView::ItemData*>(state)->nTextWidth = qMax(area.width(), width + 2);
        QColor textColor = selected ? palette.color(QPalette::HighlightedText)
            : hot                   ? kHot
                                    : palette.color(QPalette::Text);
        if (state && state->clrText.isValid() && !selected)
            textColor = state->clrText;
        if (!state || state->bEnable == 0)
            textColor = state ? palette.color(QPalette::Disabled, QPalette::Text) : textColor;
        QColor back = selected ? palette.color(QPalette::Highlight) : rowColor;
        if (state && state->clrBack.isValid() && !selected)
            back = state->clrBack;
        painter->fillRect(QRect(area.left(), area.top(), width + 6, area.height()), back);
        painter->setPen(textColor);
        painter->drawText(
            area.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        const bool command = state && state->nCommand != 0 && (selected || hot);
        if (state && !state->strExtraText.isEmpty()) {
            const QString extra = QStringLiteral("[%1]").arg(state->strExtraText);
            const int w = QFontMetrics(font).horizontalAdvance(extra) + 4;
            const int right = m_pView->viewport()->width() - (command ? kCommand : 0);
            const QRect rect(right - w, area.top(), w, area.height());
            if (rect.left() > area.left() + width + 6) {
                painter->fillRect(rect, palette.color(QPalette::AlternateBase));
                painter->drawText(
                    rect, Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine, extra);
            }
        }
        if (command) {
            const QIcon icon = m_pView->style()->standardIcon(QStyle::SP_ArrowDown);
            const int x = qMax(area.left(), m_pView->viewport()->width() - kCommand);
            icon.paint(painter,
                QRect(x, area.top() + qMax(0, (area.height() - kCommand) / 2), kCommand, kCommand));
        }
        painter->restore();
    }

private:
    DFilterView* m_pView;
};

// ---- the pane ----

DFilterView::DFilterView(QWidget* parent)
    : QTreeWidget(parent)
{
    archivi_filters::RegisterMenus();
    livePanes().insert(this);
    setColumnCount(1);
    header()->hide();
    header()->setStretchLastSection(true);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setAcceptDrops(true);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setItemDelegate(new DFilterViewDelegate(this));
    connect(this, &QTreeWidget::currentItemChanged, this, &DFilterView::OnCurrentChanged);
    connect(this, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { OnExpandedChanged(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { OnExpandedChanged(item, false); });
}

DFilterView::~DFilterView()
{
    livePanes().remove(this);
    if (m_pControl)
        delete m_pControl.data();
    m_hControlItem = nullptr;
    for (DFilterStatusInfo& info : m_aStatusInfo)
        if (info.pItem && info.pItem->GetView() == this)
            info.pItem->AttachView(nullptr, nullptr);
}

const QList<QPixmap>& DFilterView::SharedImages()
{
    static const QList<QPixmap> images = [] {
        QPixmap folder(kBox, kBox);
        folder.fill(Qt::transparent);
        QPainter painter(&folder);
        painter.setPen(QColor(120, 90, 20));
        painter.setBrush(QColor(240, 200, 90));
        painter.drawRect(1, 4, 13, 9);
        return QList<QPixmap> {folder};
    }();
    return images;
}

// ---- filters ----

QTreeWidgetItem* DFilterView::Add(unsigned id, DFilterItem* item, const QString& name, int image,
    bool canHide, bool visible, const QString& key)
{
    DFilterStatusInfo info;
    info.nId = id;
    info.pItem = item;
    info.strName = name;
    info.strKey = key.isNull() ? name : key;
    info.nImage = image;
    info.bCanHide = canHide;
    info.bVisible = visible;
    m_aStatusInfo << info;
    if (!visible || !item)
        return nullptr;
    PutFilter(m_aStatusInfo.last());
    return item->GetRootItem();
}

QTreeWidgetItem* DFilterView::Add(DFilterItem* item, const QString& name, int image, bool canHide,
    bool visible, const QString& key)
{
    return Add(0, item, name, image, canHide, visible, key);
}

void DFilterView::AddStatusInfoToArray(DFilterItem* item, const QString& name,
    QList<TFilterStatusInfo>& list, int image, bool canHide, bool visible, const QString& key)
{
    DFilterStatusInfo info;
    info.pItem = item;
    info.strName = name.isEmpty() ? key : name;
    info.strKey = key.isNull() ? name : key;
    info.nImage = image;
    info.bCanHide = canHide;
    info.bVisible = visible;
    list << info;
}

void DFilterView::PutFilter(DFilterStatusInfo& info)
{
    DFilterItem* item = info.pItem;
    item->SetId(info.nId);
    QTreeWidgetItem* root
        = InsertItem(info.strName, nullptr, 0, info.nImage, btCheckBox, etNone, ItemLast);
    item->AttachView(this, root);
    m_mapFilterItem.insert(root, item);
    item->OnCreate();
    ShowAppliedNotice(item);
}

void DFilterView::ShowAppliedNotice(DFilterItem* item)
{
    if (!m_bMsgFilterApplied || !item->IsApplied())
        return;
    m_bMsgFilterApplied = false;
    if (isVisible())
        DShowPopupInfo(QByteArray("{\\rtf1\\ansi {\\b Filtri:}\\par ")
                + ArchiviLoadString(archivi_filters::strAppliedNotice).toLatin1() + "}",
            this);
}

void DFilterView::DetachFromAll(DFilterItem* item)
{
    const auto panes = livePanes();
    for (DFilterView* pane : panes)
        pane->DetachFilter(item);
}

void DFilterView::DetachFilter(DFilterItem* item)
{
    for (DFilterStatusInfo& info : m_aStatusInfo)
        if (info.pItem == item)
            info.pItem = nullptr;
    for (auto it = m_mapFilterItem.begin(); it != m_mapFilterItem.end(); ++it)
        if (it.value() == item) {
            QTreeWidgetItem* root = it.key();
            m_mapFilterItem.erase(it);
            DeleteItem(root);
            break;
        }
}

DFilterItem* DFilterView::GetFilterItem(QTreeWidgetItem* item) const
{
    while (item && item->parent())
        item = item->parent();
    return item ? m_mapFilterItem.value(item) : nullptr;
}

bool DFilterView::IsFilterItem(QTreeWidgetItem* item) const
{
    return item && m_mapFilterItem.contains(item);
}

int DFilterView::IsApplied() const
{
    for (DFilterItem* item : m_mapFilterItem)
        if (item->IsApplied())
            return 1;
    return 0;
}

bool DFilterView::IsFilterItemVisible(DFilterItem* item) const
{
    for (const DFilterStatusInfo& info : m_aStatusInfo)
        if (info.pItem == item)
            return info.bVisible && item->GetView() != nullptr;
    return false;
}

void DFilterView::GetTooltip(DStringBuffer& text) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (DFilterItem* item = m_mapFilterItem.value(topLevelItem(i)))
            item->GetTooltip(text);
}

bool DFilterView::SetGridProperty(LattixCore* grid)
{
    bool applied = false;
    DExist filtered(97);
    DStringBuffer tooltip;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        DFilterItem* item = m_mapFilterItem.value(topLevelItem(i));
        if (!item)
            continue;
        if (item->IsApplied()) {
            applied = true;
            if (item->GetId() != 0)
                filtered.Set(long(item->GetId()));
        }
        item->GetTooltip(tooltip);
    }
    if (grid) {
        for (int c = 0; c < grid->ColCount(); ++c) {
            const int id = grid->ColGetId(c);
            grid->ColFromId(id)->ModifyState(
                filtered.Get(id) ? unsigned(LattixColumn::stateFiltered) : 0u,
                unsigned(LattixColumn::stateFiltered));
        }
        grid->RowSetFilter(applied ? 1 : 0, tooltip.ToString());
    }
    return applied;
}

QWidget* DFilterView::GetSite() const
{
    if (m_pSite)
        return m_pSite;
    QWidget* parent = parentWidget();
    return parent ? parent->window() : nullptr;
}

QTreeWidgetItem* DFilterView::GetCommandItem() const
{
    return m_hCommandItem ? m_hCommandItem : currentItem();
}

void DFilterView::SendToSite(unsigned id)
{
    QWidget* site = GetSite();
    if (!site || site == this)
        return;
    DMenuCommandEvent command(id);
    QCoreApplication::sendEvent(site, &command);
}

void DFilterView::OnFilterReset()
{
    if (m_bInFilterReset)
        return;
    m_bInFilterReset = true;
    const auto items = m_mapFilterItem.values();
    for (DFilterItem* item : items)
        item->OnFilterReset();
    m_bInFilterReset = false;
}

void DFilterView::OnFilterChange()
{
    if (m_bInFilterChange)
        return;
    m_bInFilterChange = true;
    SendToSite(cmdFilterChange);
    m_bInFilterChange = false;
}

void DFilterView::OnCmdShowHideFilters()
{
    try {
        DFilterShowHideFiltersDlg dialog(this);
        dialog.m_aList = m_aStatusInfo;
        if (dialog.exec() == QDialog::Accepted)
            OnAskedChangeShowHideFiltersStatus(dialog.m_aList);
    } catch (const DException&) {
        // The pane keeps what it shows.
    }
}

void DFilterView::OnAskedChangeShowHideFiltersStatus(const QList<TFilterStatusInfo>& list)
{
    const QList<TFilterStatusInfo> copy = list;
    for (DFilterItem* item : m_mapFilterItem) {
        item->GetFilterDataInternal()->Reset();
        item->AttachView(nullptr, nullptr);
    }
    if (m_pControl)
        delete m_pControl.data();
    m_hControlItem = nullptr;
    m_mapFilterItem.clear();
    m_mapItemData.clear();
    m_hHotItem = nullptr;
    m_hCommandItem = nullptr;
    setUpdatesEnabled(false);
    try {
        clear();
        m_aStatusInfo = copy;
        for (DFilterStatusInfo& info : m_aStatusInfo)
            if (info.bVisible && info.pItem)
                PutFilter(info);
    } catch (const DException&) {
        // The pane may show fewer filters; the site is told in any case.
    }
    setUpdatesEnabled(true);
    SendToSite(cmdShownChanged);
}

// ---- items ----

QTreeWidgetItem* DFilterView::InsertItem(const QString& text, QTreeWidgetItem* parent, long data,
    int image, ButtonType button, EditType edit, QTreeWidgetItem* after)
{
    QTreeWidgetItem* owner = parent ? parent : invisibleRootItem();
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    SetItemData(item, data);
    int index = owner->childCount();
    if (after == ItemFirst)
        index = 0;
    else if (after && after != ItemLast) {
        const int at = owner->indexOfChild(after);
        if (at >= 0)
            index = at + 1;
    }
    owner->insertChild(index, item);
    ItemData& state = m_mapItemData[item];
    state.nImage = image;
    state.nButtonType = button;
    state.nEditType = edit;
    return item;
}

QTreeWidgetItem* DFilterView::InsertItemCheckBox(const QString& text, QTreeWidgetItem* parent,
    int check, long data, int image, QTreeWidgetItem* after)
{
    QTreeWidgetItem* item = InsertItem(text, parent, data, image, btCheckBox, etNone, after);
    m_mapItemData[item].bCheck = check ? 1 : 0;
    return item;
}

QTreeWidgetItem* DFilterView::InsertItemRadioButton(const QString& text, QTreeWidgetItem* parent,
    int check, long data, int image, QTreeWidgetItem* after)
{
    QTreeWidgetItem* item = InsertItem(text, parent, data, image, btRadioButton, etNone, after);
    if (check)
        SetRadioButton(item, nullptr);
    return item;
}

QTreeWidgetItem* DFilterView::InsertItemEdit(const QString& text, QTreeWidgetItem* parent,
    const QString& value, long data, int image, QTreeWidgetItem* after)
{
    QTreeWidgetItem* item = InsertItem(text, parent, data, image, btNone, etEdit, after);
    if (!value.isEmpty())
        m_mapItemData[item].strText = value;
    return item;
}

QTreeWidgetItem* DFilterView::InsertItemComboBox(
    const QString& text, QTreeWidgetItem* parent, long data, int image, QTreeWidgetItem* after)
{
    return InsertItem(text, parent, data, image, btNone, etComboBox, after);
}

QTreeWidgetItem* DFilterView::InsertItemComboBoxList(
    const QString& text, QTreeWidgetItem* parent, long data, int image, QTreeWidgetItem* after)
{
    return InsertItem(text, parent, data, image, btNone, etComboBoxList, after);
}

void DFilterView::ForgetSubtree(QTreeWidgetItem* item)
{
    QList<QTreeWidgetItem*> stack {item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* i = stack.takeLast();
        if (i == m_hControlItem) {
            if (m_pControl) {
                m_pControl->hide();
                m_pControl->deleteLater();
            }
            m_pControl = nullptr;
            m_hControlItem = nullptr;
        }
        if (i == m_hHotItem)
            m_hHotItem = nullptr;
        if (i == m_hCommandItem)
            m_hCommandItem = nullptr;
        m_mapItemData.remove(i);
        m_mapFilterItem.remove(i);
        for (int c = 0; c < i->childCount(); ++c)
            stack << i->child(c);
    }
}

void DFilterView::DeleteItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    ForgetSubtree(item);
    const bool blocked = blockSignals(true);
    delete item;
    blockSignals(blocked);
}

long DFilterView::GetItemData(QTreeWidgetItem* item)
{
    return item ? long(item->data(0, Qt::UserRole).toLongLong()) : 0;
}

void DFilterView::SetItemData(QTreeWidgetItem* item, long data)
{
    if (item)
        item->setData(0, Qt::UserRole, qlonglong(data));
}

QList<QTreeWidgetItem*> DFilterView::GetChildren(QTreeWidgetItem* parent) const
{
    QTreeWidgetItem* owner = parent ? parent : invisibleRootItem();
    QList<QTreeWidgetItem*> list;
    for (int i = 0; i < owner->childCount(); ++i)
        list << owner->child(i);
    return list;
}

QTreeWidgetItem* DFilterView::GetChildItem(QTreeWidgetItem* parent) const
{
    QTreeWidgetItem* owner = parent ? parent : invisibleRootItem();
    return owner->childCount() > 0 ? owner->child(0) : nullptr;
}

QTreeWidgetItem* DFilterView::GetNextSiblingItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* owner = item->parent() ? item->parent() : invisibleRootItem();
    const int at = owner->indexOfChild(item);
    return at >= 0 && at + 1 < owner->childCount() ? owner->child(at + 1) : nullptr;
}

QTreeWidgetItem* DFilterView::GetPrevSiblingItem(QTreeWidgetItem* item) const
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* owner = item->parent() ? item->parent() : invisibleRootItem();
    const int at = owner->indexOfChild(item);
    return at > 0 ? owner->child(at - 1) : nullptr;
}

void DFilterView::SetItemText(QTreeWidgetItem* item, const QString& text)
{
    if (item)
        item->setText(0, text);
}

void DFilterView::SelectItem(QTreeWidgetItem* item)
{
    setCurrentItem(item);
}

void DFilterView::Expand(QTreeWidgetItem* item, bool all, bool expand)
{
    if (!item)
        return;
    QList<QTreeWidgetItem*> stack {item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* i = stack.takeLast();
        i->setExpanded(expand);
        if (all)
            for (int c = 0; c < i->childCount(); ++c)
                stack << i->child(c);
    }
}

// ---- item state ----

DFilterView::ItemData& DFilterView::State(QTreeWidgetItem* item)
{
    return m_mapItemData[item];
}

const DFilterView::ItemData* DFilterView::GetState(QTreeWidgetItem* item) const
{
    auto it = m_mapItemData.constFind(item);
    return it == m_mapItemData.constEnd() ? nullptr : &it.value();
}

void DFilterView::InvalidateItem(QTreeWidgetItem* item)
{
    if (item)
        viewport()->update(visualItemRect(item).adjusted(0, 0, viewport()->width(), 0));
}

void DFilterView::SetItemFont(QTreeWidgetItem* item, const QFont& font)
{
    if (!item)
        return;
    ItemData& state = State(item);
    state.font = font;
    state.bOwnFont = true;
    InvalidateItem(item);
}

bool DFilterView::GetItemFont(QTreeWidgetItem* item, QFont* font) const
{
    const ItemData* state = GetState(item);
    if (!state || !state->bOwnFont)
        return false;
    if (font)
        *font = state->font;
    return true;
}

void DFilterView::SetItemBold(QTreeWidgetItem* item, int bold)
{
    if (!item)
        return;
    QFont font = item->font(0);
    font.setBold(bold != 0);
    item->setFont(0, font);
    InvalidateItem(item);
}

int DFilterView::GetItemBold(QTreeWidgetItem* item) const
{
    return item && item->font(0).bold() ? 1 : 0;
}

void DFilterView::SetItemColor(QTreeWidgetItem* item, const QColor& color)
{
    if (!item)
        return;
    ItemData& state = State(item);
    if (state.clrText == color)
        return;
    state.clrText = color;
    InvalidateItem(item);
}

QColor DFilterView::GetItemColor(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->clrText : QColor();
}

void DFilterView::SetItemBackColor(QTreeWidgetItem* item, const QColor& color)
{
    if (!item)
        return;
    ItemData& state = State(item);
    if (state.clrBack == color)
        return;
    state.clrBack = color;
    InvalidateItem(item);
}

QColor DFilterView::GetItemBackColor(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->clrBack : QColor();
}

int DFilterView::SetItemEnable(QTreeWidgetItem* item, int enable, int children)
{
    if (!item)
        return 1;
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(item);
    while (!queue.isEmpty()) {
        QTreeWidgetItem* i = queue.dequeue();
        State(i).bEnable = enable ? 1 : 0;
        InvalidateItem(i);
        if (children)
            for (int c = 0; c < i->childCount(); ++c)
                queue.enqueue(i->child(c));
    }
    return 1;
}

int DFilterView::GetItemEnable(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->bEnable : 0;
}

int DFilterView::SetCheck(QTreeWidgetItem* item, int check)
{
    if (item && GetItemButtonType(item) == btCheckBox) {
        State(item).bCheck = check ? 1 : 0;
        InvalidateItem(item);
    }
    return 1;
}

int DFilterView::GetCheck(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state && state->nButtonType == btCheckBox ? state->bCheck : 0;
}

QList<QTreeWidgetItem*> DFilterView::RadioGroup(QTreeWidgetItem* item, QTreeWidgetItem* root) const
{
    QList<QTreeWidgetItem*> group;
    if (root) {
        QQueue<QTreeWidgetItem*> queue;
        queue.enqueue(root);
        while (!queue.isEmpty()) {
            QTreeWidgetItem* parent = queue.dequeue();
            for (int c = 0; c < parent->childCount(); ++c) {
                QTreeWidgetItem* child = parent->child(c);
                if (GetItemButtonType(child) == btRadioButton)
                    group << child;
                queue.enqueue(child);
            }
        }
    } else {
        for (QTreeWidgetItem* child : GetChildren(item->parent()))
            if (GetItemButtonType(child) == btRadioButton)
                group << child;
    }
    return group;
}

QTreeWidgetItem* DFilterView::SetRadioButton(QTreeWidgetItem* item, QTreeWidgetItem* root)
{
    if (!item)
        return nullptr;
    QTreeWidgetItem* before = nullptr;
    for (QTreeWidgetItem* i : RadioGroup(item, root)) {
        ItemData& state = State(i);
        if (i == item) {
            state.bCheck = 1;
        } else if (state.bCheck) {
            state.bCheck = 0;
            before = i;
        }
        InvalidateItem(i);
    }
    if (GetItemButtonType(item) == btRadioButton)
        State(item).bCheck = 1;
    return before;
}

QTreeWidgetItem* DFilterView::SetRadioButton(QTreeWidgetItem* parent, int index)
{
    const QList<QTreeWidgetItem*> children = GetChildren(parent);
    QTreeWidgetItem* before = nullptr;
    for (int i = 0; i < children.size(); ++i) {
        if (GetItemButtonType(children[i]) != btRadioButton)
            continue;
        ItemData& state = State(children[i]);
        if (i == index) {
            state.bCheck = 1;
        } else if (state.bCheck) {
            state.bCheck = 0;
            before = children[i];
        }
        InvalidateItem(children[i]);
    }
    return before;
}

int DFilterView::GetRadioButton(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state && state->nButtonType == btRadioButton ? state->bCheck : 0;
}

bool DFilterView::GetRadioButton(QTreeWidgetItem* parent, int& index, QTreeWidgetItem*& item) const
{
    // Children that are not radio items are passed over and not counted.
    index = 0;
    item = nullptr;
    for (QTreeWidgetItem* child : GetChildren(parent)) {
        if (GetItemButtonType(child) != btRadioButton)
            continue;
        if (GetRadioButton(child)) {
            item = child;
            return true;
        }
        ++index;
    }
    return false;
}

void DFilterView::SetItemImage(QTreeWidgetItem* item, int image)
{
    if (!item)
        return;
    State(item).nImage = image;
    InvalidateItem(item);
}

int DFilterView::GetItemImage(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->nImage : -1;
}

int DFilterView::SetItemExtraText(QTreeWidgetItem* item, const QString& text)
{
    if (!item)
        return 0;
    State(item).strExtraText = text;
    InvalidateItem(item);
    return 1;
}

QString DFilterView::GetItemExtraText(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->strExtraText : QString();
}

void DFilterView::SetItemCommand(QTreeWidgetItem* item, unsigned command)
{
    if (!item)
        return;
    State(item).nCommand = command;
    InvalidateItem(item);
}

unsigned DFilterView::GetItemCommand(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->nCommand : 0;
}

void DFilterView::SetItemButtonType(QTreeWidgetItem* item, ButtonType type, int check)
{
    if (!item)
        return;
    ItemData& state = State(item);
    state.nButtonType = type;
    state.bCheck = check ? 1 : 0;
    InvalidateItem(item);
}

void DFilterView::SetItemEditType(QTreeWidgetItem* item, EditType type)
{
    if (!item)
        return;
    State(item).nEditType = type;
    InvalidateItem(item);
    if (hasFocus() && currentItem() == item)
        CreateControl(item);
}

DFilterView::EditType DFilterView::GetItemEditType(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->nEditType : etNone;
}

DFilterView::ButtonType DFilterView::GetItemButtonType(QTreeWidgetItem* item) const
{
    const ItemData* state = GetState(item);
    return state ? state->nButtonType : btNone;
}

void DFilterView::SetEditText(QTreeWidgetItem* item, const QString& text)
{
    if (GetItemEditType(item) != etEdit)
        return;
    State(item).strText = text;
    if (item == m_hControlItem && !m_bLabelEdit)
        if (auto* edit = qobject_cast<QLineEdit*>(m_pControl.data()))
            edit->setText(text);
    InvalidateItem(item);
}

QString DFilterView::GetEditText(QTreeWidgetItem* item) const
{
    if (GetItemEditType(item) != etEdit)
        return QString();
    if (item == m_hControlItem && !m_bLabelEdit)
        if (auto* edit = qobject_cast<QLineEdit*>(m_pControl.data()))
            return edit->text();
    return GetState(item)->strText;
}

QString DFilterView::ComboChoice(const QString& strings, int index)
{
    if (index < 0)
        return QString();
    const QStringList choices = strings.split(QLatin1Char('\r'));
    return index < choices.size() ? choices[index] : QString();
}

void DFilterView::SetComboBoxStrings(QTreeWidgetItem* item, const QString& strings)
{
    const EditType type = GetItemEditType(item);
    if (type != etComboBox && type != etComboBoxList)
        return;
    ItemData& state = State(item);
    state.strComboStrings = strings;
    if (state.nComboSelect >= 0)
        state.strText = ComboChoice(strings, state.nComboSelect);
    if (item == m_hControlItem && m_pControl) {
        CreateControl(nullptr);
        CreateControl(item);
    }
    InvalidateItem(item);
}

void DFilterView::SetComboBoxText(QTreeWidgetItem* item, const QString& text)
{
    if (GetItemEditType(item) != etComboBox)
        return;
    ItemData& state = State(item);
    state.strText = text;
    state.nComboSelect = -1;
    if (item == m_hControlItem)
        if (auto* combo = qobject_cast<QComboBox*>(m_pControl.data())) {
            combo->setCurrentIndex(-1);
            combo->setEditText(text);
        }
    InvalidateItem(item);
}

void DFilterView::SetComboBoxSelect(QTreeWidgetItem* item, int index)
{
    const EditType type = GetItemEditType(item);
    if (type != etComboBox && type != etComboBoxList)
        return;
    ItemData& state = State(item);
    state.nComboSelect = index;
    state.strText = index < 0 ? QString() : ComboChoice(state.strComboStrings, index);
    if (item == m_hControlItem)
        if (auto* combo = qobject_cast<QComboBox*>(m_pControl.data())) {
            combo->setCurrentIndex(index);
            if (combo->isEditable() && index < 0)
                combo->setEditText(QString());
        }
    InvalidateItem(item);
}

QString DFilterView::GetComboBoxText(QTreeWidgetItem* item) const
{
    if (GetItemEditType(item) != etComboBox)
        return QString();
    if (item == m_hControlItem)
        if (auto* combo = qobject_cast<QComboBox*>(m_pControl.data()))
            return combo->currentText();
    const ItemData* state = GetState(item);
    if (state->nComboSelect >= 0)
        return ComboChoice(state->strComboStrings, state->nComboSelect);
    return state->strText;
}

int DFilterView::GetComboBoxSelected(QTreeWidgetItem* item) const
{
    const EditType type = GetItemEditType(item);
    if (type != etComboBox && type != etComboBoxList)
        return -1;
    if (item == m_hControlItem)
        if (auto* combo = qobject_cast<QComboBox*>(m_pControl.data())) {
            if (combo->isEditable()
                && combo->currentText() != combo->itemText(combo->currentIndex()))
                return -1;
            return combo->currentIndex();
        }
    return GetState(item)->nComboSelect;
}

QString DFilterView::GetDisplayText(QTreeWidgetItem* item) const
{
    QString text = item->text(0);
    const ItemData* state = GetState(item);
    if (state && state->nEditType != etNone && !(item == m_hControlItem && m_pControl)) {
        QString value = state->strText;
        if (state->nEditType != etEdit && state->nComboSelect >= 0)
            value = ComboChoice(state->strComboStrings, state->nComboSelect);
        text += QStringLiteral(": ") + value;
    }
    return text;
}

void DFilterView::SetImageList(const QList<QPixmap>& images)
{
    m_images = images;
    viewport()->update();
}

// ---- in-place controls ----

QRect DFilterView::ZoneRect(QTreeWidgetItem* item, int zone) const
{
    const QRect row = visualItemRect(item);
    if (!row.isValid())
        return QRect();
    int x = row.left();
    const ItemData* state = GetState(item);
    const bool button = state && state->nButtonType != btNone;
    const bool image = (state && state->nImage >= 0) || !item->parent();
    if (zone == 0)
        return button ? QRect(x, row.top(), kBox, row.height()) : QRect();
    if (button)
        x += kBox;
    if (zone == 1)
        return image ? QRect(x, row.top(), kBox, row.height()) : QRect();
    if (image)
        x += kBox;
    if (zone == 2) {
        const int width = state && state->nTextWidth > 0
            ? state->nTextWidth
            : QFontMetrics(font()).horizontalAdvance(GetDisplayText(item)) + 2;
        return QRect(x, row.top(), width, row.height());
    }
    const int w = viewport()->width();
    return QRect(w - kCommand, row.top(), kCommand, row.height());
}

void DFilterView::CreateControl(QTreeWidgetItem* item, int labelEdit)
{
    if (m_pControl) {
        UpdateControlValue(0);
        QWidget* control = m_pControl;
        m_pControl = nullptr;
        m_hControlItem = nullptr;
        control->hide();
        control->deleteLater();
    }
    if (!item)
        return;
    const ItemData* state = GetState(item);
    if (!state || !state->bEnable)
        return;
    if (state->nEditType == etNone && !labelEdit)
        return;
    m_bLabelEdit = labelEdit != 0;
    if (!m_bLabelEdit && (state->nEditType == etComboBox || state->nEditType == etComboBoxList)) {
        auto* combo = new DFilterComboBox(viewport());
        combo->setObjectName(QStringLiteral("filterCombo"));
        combo->setEditable(state->nEditType == etComboBox);
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(combo);
        if (!state->strComboStrings.isEmpty())
            combo->addItems(state->strComboStrings.split(QLatin1Char('\r')));
        if (state->nComboSelect >= 0 || state->nEditType == etComboBoxList)
            combo->setCurrentIndex(state->nComboSelect);
        else
            combo->setEditText(state->strText);
        m_pControl = combo;
    } else {
        auto* edit = new DFilterEdit(viewport());
        edit->setObjectName(QStringLiteral("filterEdit"));
        edit->setText(m_bLabelEdit ? item->text(0) : state->strText);
        m_pControl = edit;
    }
    m_hControlItem = item;
    m_pControl->setFont(font());
    MoveControl(1, 0);
}

void DFilterView::MoveControl(int ensureVisible, int repaint)
{
    if (!m_pControl || !m_hControlItem)
        return;
    if (ensureVisible)
        scrollToItem(m_hControlItem);
    const QRect row = visualItemRect(m_hControlItem);
    const ItemData* state = GetState(m_hControlItem);
    int x = row.left();
    if (state && state->nButtonType != btNone)
        x += kBox;
    if ((state && state->nImage >= 0) || !m_hControlItem->parent())
        x += kBox;
    if (!m_bLabelEdit)
        x += QFontMetrics(font()).horizontalAdvance(m_hControlItem->text(0) + QStringLiteral(": "));
    QRect rect(x, row.top(), qMax(40, viewport()->width() - x), row.height());
    if (qobject_cast<QComboBox*>(m_pControl.data()))
        rect.adjust(0, -2, 0, 2);
    if (row.isValid() && viewport()->rect().intersects(row)) {
        m_pControl->setGeometry(rect);
        m_pControl->show();
        m_pControl->setFocus();
        if (repaint)
            m_pControl->update();
    } else {
        m_pControl->hide();
    }
    viewport()->update();
}

int DFilterView::UpdateControlValue(int force)
{
    if (!m_pControl || !m_hControlItem || m_bInUpdateControl)
        return 1;
    QTreeWidgetItem* item = m_hControlItem;
    const ItemData* current = GetState(item);
    if (!current || !current->bEnable)
        return 1;
    m_bInUpdateControl = true;
    int result = 1;
    if (m_bLabelEdit) {
        const QString text = static_cast<QLineEdit*>(m_pControl.data())->text();
        DFilterItem* filter = GetFilterItem(item);
        if (!filter || filter->OnEndLabelEdit(item, text))
            item->setText(0, text);
        else
            result = 0;
    } else if (auto* edit = qobject_cast<QLineEdit*>(m_pControl.data())) {
        ItemData& state = State(item);
        const QString old = state.strText;
        state.strText = edit->text();
        state.nComboSelect = -1;
        if (old != state.strText || force) {
            if (!OnEditChanged(item)) {
                if (m_mapItemData.contains(item)) {
                    State(item).strText = old;
                    if (m_pControl)
                        edit->setText(old);
                }
                result = 0;
            }
        }
    } else if (auto* combo = qobject_cast<QComboBox*>(m_pControl.data())) {
        ItemData& state = State(item);
        const QString oldText = state.strText;
        const int oldSelect = state.nComboSelect;
        state.strText = combo->currentText();
        state.nComboSelect = combo->currentIndex();
        if (combo->isEditable() && state.nComboSelect >= 0
            && combo->itemText(state.nComboSelect) != state.strText)
            state.nComboSelect = -1;
        if (state.strText != oldText || state.nComboSelect != oldSelect || force) {
            if (!OnEditChanged(item)) {
                if (m_mapItemData.contains(item)) {
                    ItemData& back = State(item);
                    back.strText = oldText;
                    back.nComboSelect = oldSelect;
                    if (m_pControl) {
                        combo->setCurrentIndex(oldSelect);
                        if (combo->isEditable() && oldSelect < 0)
                            combo->setEditText(oldText);
                    }
                }
                result = 0;
            }
        }
    }
    m_bInUpdateControl = false;
    if (m_mapItemData.contains(item))
        InvalidateItem(item);
    return result;
}

bool DFilterView::EditLabel(QTreeWidgetItem* item)
{
    if (!item || GetItemEditType(item) != etNone)
        return false;
    DFilterItem* filter = GetFilterItem(item);
    if (!filter || !filter->OnBeginLabelEdit(item))
        return false;
    setCurrentItem(item);
    CreateControl(item, 1);
    return m_pControl != nullptr;
}

void DFilterView::ControlFocusLost(QWidget* next)
{
    if (!m_pControl || m_bInUpdateControl)
        return;
    if (next && (next == this || next == m_pControl || isAncestorOf(next)))
        return;
    CreateControl(nullptr);
}

int DFilterView::OnEditChanged(QTreeWidgetItem* item)
{
    DFilterItem* filter = GetFilterItem(item);
    return filter ? filter->OnEditChanged(item) : 1;
}

int DFilterView::OnButtonChanged(QTreeWidgetItem* item)
{
    DFilterItem* filter = GetFilterItem(item);
    return filter ? filter->OnButtonChanged(item) : 1;
}

int DFilterView::OnDragOver(const QMimeData* data, QTreeWidgetItem* item)
{
    DFilterItem* filter = GetFilterItem(item);
    return filter ? filter->OnDragOver(data, item) : 0;
}

int DFilterView::OnDropEx(
    const QMimeData* data, int defaultEffect, int allowed, QTreeWidgetItem* item)
{
    DFilterItem* filter = GetFilterItem(item);
    return filter ? filter->OnDropEx(data, defaultEffect, allowed, item) : 0;
}

void DFilterView::PressButton(QTreeWidgetItem* item)
{
    const ItemData* state = GetState(item);
    if (!state || !state->bEnable || state->nButtonType == btNone)
        return;
    if (!UpdateControlValue(0))
        return;
    DFilterItem* filter = GetFilterItem(item);
    if (filter && filter->OnButtonPress(item))
        return;
    if (state->nButtonType == btCheckBox) {
        const int check = state->bCheck;
        SetCheck(item, !check);
        if (!OnButtonChanged(item) && m_mapItemData.contains(item))
            SetCheck(item, check);
    } else if (!state->bCheck) {
        QTreeWidgetItem* before = SetRadioButton(item, nullptr);
        if (!OnButtonChanged(item) && before && m_mapItemData.contains(before))
            SetRadioButton(before, nullptr);
    }
}

void DFilterView::DoCommandAction(QTreeWidgetItem* item, const QPoint& point)
{
    const unsigned command = GetItemCommand(item);
    DFilterItem* filter = GetFilterItem(item);
    if (!filter || command == 0)
        return;
    m_hCommandItem = item;
    DMenu menu(this);
    if (filter->OnItemCommandLoadMenu(menu, command)) {
        QPoint at = viewport()->mapToGlobal(point);
        if (filter->OnItemCommandMenu(item, menu, at)) {
            // Entries the item does not offer now are shown disabled.
            for (QAction* action : menu.actions())
                if (const unsigned id = DMenu::GetId(action)) {
                    DCommandUpdateEvent update(id, nullptr, nullptr);
                    action->setEnabled(
                        filter->OnItemCommandUpdate(item, id, &update) && update.IsEnabled());
                }
            const unsigned chosen = menu.WaitTrackMenu(at, this, -1);
            if (chosen && m_hCommandItem == item)
                filter->OnItemCommand(item, chosen);
        }
    } else if (!filter->OnItemCommand(item, command)) {
        SendToSite(command);
    }
    m_hCommandItem = nullptr;
    m_hHotItem = nullptr;
    InvalidateItem(item);
}

bool DFilterView::OnCommand(unsigned id)
{
    QTreeWidgetItem* item = GetCommandItem();
    QTreeWidgetItem* top = item;
    while (top && top->parent())
        top = top->parent();
    switch (id) {
    case cmdFilterChange:
        OnFilterChange();
        return true;
    case cmdFilterReset:
        if (m_bInFilterReset)
            return true;
        OnFilterReset();
        OnFilterChange();
        return true;
    case cmdShowHide:
        if (m_bEnableShowHide)
            OnCmdShowHideFilters();
        return true;
    case cmdExpandAll:
        Expand(top, true, true);
        return true;
    case cmdExpandItem:
        Expand(item, true, true);
        return true;
    case cmdCollapseAll:
        Expand(top, true, false);
        return true;
    case cmdCollapseItem:
        Expand(item, true, false);
        return true;
    default:
        break;
    }
    if (DFilterItem* filter = GetFilterItem(item))
        return filter->OnItemCommand(item, id) != 0;
    return false;
}

// ---- events ----

bool DFilterView::event(QEvent* event)
{
    if (event->type() == applyEvent()) {
        UpdateControlValue(1);
        return true;
    }
    if (event->type() == DMenuCommandEvent::EventType()) {
        if (OnCommand(static_cast<DMenuCommandEvent*>(event)->GetId()))
            return true;
    }
    return QTreeWidget::event(event);
}

void DFilterView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* item = itemAt(point);
    if (!item) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    const ItemData* state = GetState(item);
    const QRect row = visualItemRect(item);
    if (point.x() < row.left()) {
        // The expand button and the lines.
        QTreeWidget::mousePressEvent(event);
        return;
    }
    if (state && !state->bEnable)
        return;
    if (event->button() == Qt::RightButton) {
        setCurrentItem(item);
        if (state && state->nCommand)
            DoCommandAction(item, QPoint(row.right(), row.top()));
        return;
    }
    if (event->button() != Qt::LeftButton) {
        QTreeWidget::mousePressEvent(event);
        return;
    }
    if (ZoneRect(item, 0).contains(point)) {
        PressButton(item);
        if (m_pControl && m_pControl->isVisible())
            m_pControl->setFocus();
        return;
    }
    if (state && state->nCommand && ZoneRect(item, 3).contains(point)) {
        DoCommandAction(item, QPoint(row.right(), row.top()));
        return;
    }
    const bool wasCurrent = currentItem() == item;
    QTreeWidget::mousePressEvent(event);
    if (wasCurrent && item == currentItem() && !m_pControl) {
        if (state && state->nEditType != etNone)
            CreateControl(item);
        else if (DFilterItem* filter = GetFilterItem(item);
                 filter && filter->OnBeginLabelEdit(item))
            CreateControl(item, 1);
    }
}

void DFilterView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hCommandItem) {
        QTreeWidgetItem* item = itemAt(event->position().toPoint());
        if (item != m_hHotItem) {
            QTreeWidgetItem* old = m_hHotItem;
            m_hHotItem = item;
            InvalidateItem(old);
            InvalidateItem(item);
        }
    }
    QTreeWidget::mouseMoveEvent(event);
}

void DFilterView::leaveEvent(QEvent* event)
{
    if (m_hHotItem) {
        QTreeWidgetItem* old = m_hHotItem;
        m_hHotItem = nullptr;
        InvalidateItem(old);
    }
    QTreeWidget::leaveEvent(event);
}

void DFilterView::keyPressEvent(QKeyEvent* event)
{
    QTreeWidgetItem* item = currentItem();
    if (event->key() == Qt::Key_Space && item) {
        const ItemData* state = GetState(item);
        if (state && state->bEnable && state->nButtonType != btNone) {
            PressButton(item);
            return;
        }
    }
    if (event->key() == Qt::Key_Right && m_pControl && m_pControl->isVisible()) {
        m_pControl->setFocus();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void DFilterView::focusInEvent(QFocusEvent* event)
{
    QTreeWidget::focusInEvent(event);
    if (!m_pControl && currentItem())
        CreateControl(currentItem());
}

void DFilterView::focusOutEvent(QFocusEvent* event)
{
    QTreeWidget::focusOutEvent(event);
    ControlFocusLost(QApplication::focusWidget());
}

void DFilterView::resizeEvent(QResizeEvent* event)
{
    viewport()->update();
    QTreeWidget::resizeEvent(event);
    MoveControl(0, 0);
}

void DFilterView::scrollContentsBy(int dx, int dy)
{
    QTreeWidget::scrollContentsBy(dx, dy);
    MoveControl(0, 0);
}

void DFilterView::contextMenuEvent(QContextMenuEvent* event)
{
    if (itemAt(event->pos()))
        return;
    QMenu* loaded = DMenu::LoadMenu(menuPane, this);
    if (!loaded)
        return;
    DMenu menu(this);
    menu.AddMenu(*loaded, 0, -1, 0);
    delete loaded;
    for (QAction* action : menu.actions())
        if (DMenu::GetId(action) == cmdShowHide)
            action->setEnabled(m_bEnableShowHide);
    if (const unsigned chosen = menu.WaitTrackMenu(event->globalPos(), this, -1))
        OnCommand(chosen);
}

void DFilterView::OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem*)
{
    if (m_pControl && m_hControlItem != current && !UpdateControlValue(0))
        return;
    CreateControl(current);
}

void DFilterView::OnExpandedChanged(QTreeWidgetItem* item, bool expanded)
{
    if (item && !item->parent()) {
        DFilterItem* filter = m_mapFilterItem.value(item);
        if (filter && filter->GetImagePerItem() > 1 && item->childCount() > 0) {
            const int image
                = expanded ? filter->GetImageExpanded(item) : filter->GetImageCollapsed(item);
            if (image != GetItemImage(item))
                SetItemImage(item, image);
        }
    }
    MoveControl(0, 0);
}

void DFilterView::dragEnterEvent(QDragEnterEvent* event)
{
    event->acceptProposedAction();
}

void DFilterView::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (item && OnDragOver(event->mimeData(), item))
        event->acceptProposedAction();
    else
        event->ignore();
}

void DFilterView::dropEvent(QDropEvent* event)
{
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    const int effect = item ? OnDropEx(event->mimeData(), int(event->proposedAction()),
                           int(event->possibleActions()), item)
                            : 0;
    if (effect) {
        event->setDropAction(Qt::DropAction(effect));
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void DFilterView::startDrag(Qt::DropActions)
{
    QTreeWidgetItem* item = currentItem();
    if (item && item->parent())
        if (DFilterItem* filter = GetFilterItem(item))
            filter->OnBeginDrag(item);
}

// ---- the dialogs ----

DFilterViewDialog::DFilterViewDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ArchiviLoadString(archivi_filters::strFiltro));
    m_pView = new DFilterView(this);
    m_pView->setObjectName(QStringLiteral("pane"));
    m_pView->SetInDialog();
    m_pView->SetSite(parent);
    auto* reset = new QPushButton(QStringLiteral("Reset"), this);
    reset->setObjectName(QStringLiteral("reset"));
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setObjectName(QStringLiteral("close"));
    connect(reset, &QPushButton::clicked, this, [this] {
        if (m_pView)
            m_pView->OnCommand(DFilterView::cmdFilterReset);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_pView, 1);
    layout->addLayout(buttons);
}

DFilterViewDialog::~DFilterViewDialog() = default;

DFilterShowHideFiltersDlg::DFilterShowHideFiltersDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ArchiviLoadString(archivi_filters::strShowHideTitle));
    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("tree"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(false);
    auto* all = new QPushButton(ArchiviLoadString(archivi_filters::strSelectAll), this);
    all->setObjectName(QStringLiteral("selectAll"));
    connect(all, &QPushButton::clicked, this, &DFilterShowHideFiltersDlg::OnSelectAll);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree);
    auto* row = new QHBoxLayout;
    row->addWidget(all);
    row->addStretch();
    row->addWidget(buttons);
    layout->addLayout(row);
}

DFilterShowHideFiltersDlg::~DFilterShowHideFiltersDlg() = default;

void DFilterShowHideFiltersDlg::Init()
{
    m_bInit = true;
    m_pTree->clear();
    for (int i = 0; i < m_aList.size(); ++i) {
        if (!m_aList[i].bCanHide)
            continue;
        auto* item = new QTreeWidgetItem(m_pTree, QStringList {m_aList[i].strName});
        item->setData(0, Qt::UserRole, i);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, m_aList[i].bVisible ? Qt::Checked : Qt::Unchecked);
    }
}

void DFilterShowHideFiltersDlg::showEvent(QShowEvent* event)
{
    if (!m_bInit)
        Init();
    QDialog::showEvent(event);
}

void DFilterShowHideFiltersDlg::OnSelectAll()
{
    if (m_pTree->topLevelItemCount() == 0)
        return;
    const Qt::CheckState state
        = m_pTree->topLevelItem(0)->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i)
        m_pTree->topLevelItem(i)->setCheckState(0, state);
}

void DFilterShowHideFiltersDlg::accept()
{
    if (!m_bInit)
        Init();
    for (int i = 0; i < m_pTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_pTree->topLevelItem(i);
        const int index = item->data(0, Qt::UserRole).toInt();
        if (index >= 0 && index < m_aList.size())
            m_aList[index].bVisible = item->checkState(0) == Qt::Checked;
    }
    QDialog::accept();
}
