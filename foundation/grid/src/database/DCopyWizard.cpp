#include <lattix/DCopyWizard.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>
#include <kernix/DTreeHelpers.h>

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/LattixMulDiv.h"
#include "core/LattixStrings.h"

// The tree of choices is built once, from the top items, before the tree view
// is filled; the tree view only mirrors it. Every node is offered ticked, and a
// tick or untick changes the nodes' flags and the boxes together, so the work
// list read from the flags is what the user sees.

namespace {

// Where a tree item keeps its node and its image group.
constexpr int kNodeRole = Qt::UserRole + 10;
constexpr int kGroupRole = Qt::UserRole + 11;

// The kernix texts of the wizard buttons.
enum : unsigned { kBack = 1004, kNext = 1005, kCancel = 1006, kFinish = 1007 };

QString kernixText(unsigned id)
{
    return KernixResourceLanguage().LoadStringA(id);
}

} // namespace

DCopyWizardEditorView::DCopyWizardEditorView(QWidget* parent)
    : ScribaView(parent)
{
    ShowToolBar(false);
    SetReadOnly(1);
    ShowRuler(0);
}

DCopyWizardEditorView::~DCopyWizardEditorView() = default;

DCopyWizard::DCopyWizard(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DCopyWizard"));
    setWindowTitle(LattixLoadString(LattixString::CopyWizardTitle));
    // 290 x 244 dialog units of the 8-point dialog font.
    resize(435, 397);

    m_pTree = new QTreeWidget(this);
    m_pTree->setObjectName(QStringLiteral("tree"));
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setDragEnabled(false);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);

    m_pView = new DCopyWizardEditorView(this);
    m_pView->setObjectName(QStringLiteral("view"));

    m_pPrevious = new QPushButton(kernixText(kBack), this);
    m_pPrevious->setObjectName(QStringLiteral("previous"));
    m_pNext = new QPushButton(kernixText(kNext), this);
    m_pNext->setObjectName(QStringLiteral("next"));
    m_pFinish = new QPushButton(kernixText(kFinish), this);
    m_pFinish->setObjectName(QStringLiteral("finish"));
    m_pCancel = new QPushButton(kernixText(kCancel), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    for (QPushButton* button : {m_pPrevious, m_pNext, m_pFinish, m_pCancel})
        button->setAutoDefault(false);

    // The tree and the description share the height; the buttons keep to the
    // bottom left.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pPrevious);
    buttons->addWidget(m_pNext);
    buttons->addWidget(m_pFinish);
    buttons->addWidget(m_pCancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTree, 1);
    layout->addWidget(m_pView, 1);
    layout->addLayout(buttons);

    connect(m_pPrevious, &QPushButton::clicked, this, [this] { OnPrevious(); });
    connect(m_pNext, &QPushButton::clicked, this, [this] { OnNext(); });
    connect(m_pFinish, &QPushButton::clicked, this, [this] { done(IDOK); });
    connect(m_pCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] { OnSelchangedTree(); });
    connect(m_pTree, &QTreeWidget::itemChanged, this,
        [this](QTreeWidgetItem* item) { OnItemChanged(item); });
    connect(m_pTree, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { SetBranchImage(item, true); });
    connect(m_pTree, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { SetBranchImage(item, false); });
}

DCopyWizard::~DCopyWizard() = default;

QString DCopyWizard::CopyFailedText()
{
    return LattixLoadString(LattixString::CopyFailed);
}

int DCopyWizard::DoModal()
{
    return exec() == IDOK ? IDOK : IDCANCEL;
}

void DCopyWizard::showEvent(QShowEvent* event)
{
    if (!m_bInitialized && !event->spontaneous())
        OnInitDialog();
    QDialog::showEvent(event);
}

int DCopyWizard::OnInitDialog()
{
    if (m_bInitialized)
        return 1;
    m_bInitialized = true;
    m_images.clear();
    OnLoadImage(m_images);
    if (!m_images.isEmpty())
        DTreeSetImageList(*m_pTree, m_images);
    BuildChoices();
    m_bChanging = true;
    m_pTree->clear();
    LoadItems(&m_root);
    m_bChanging = false;
    m_pCurrent = nullptr;
    if (m_root.first)
        SelectNode(m_root.first);
    SetButtons();
    return 1;
}

void DCopyWizard::OnLoadImage(QList<QIcon>&)
{
}

void* DCopyWizard::OnGetFirstChildren(void*)
{
    return nullptr;
}

void* DCopyWizard::OnGetNextSibling(void*)
{
    return nullptr;
}

int DCopyWizard::OnIsSelected(void*)
{
    return 0;
}

void DCopyWizard::OnAddTreeItem(void*, QString&, int&)
{
}

void DCopyWizard::OnViewItem(void*, ScribaView*)
{
}

int DCopyWizard::OnHilightItem(void*)
{
    return 0;
}

void DCopyWizard::SetImageScheme(int perGroup, int closed, int open, int leaf)
{
    m_nImagesPerGroup = perGroup;
    m_nImageClosed = closed;
    m_nImageOpen = open;
    m_nImageLeaf = leaf;
}

DCopyWizard::Item_t* DCopyWizard::NewNode(Item_t* parent, void* item)
{
    Item_t& node = m_nodes.emplace_back();
    node.item = item;
    node.selected = 1;
    node.parent = parent;
    Item_t** link = &parent->first;
    while (*link)
        link = &(*link)->next;
    *link = &node;
    return &node;
}

void DCopyWizard::BuildChoices()
{
    m_nodes.clear();
    m_root = Item_t();
    for (void* item : m_topItems)
        NewNode(&m_root, item);
    // Level by level: only offered children become nodes.
    std::vector<Item_t*> queue;
    for (Item_t* node = m_root.first; node; node = node->next)
        queue.push_back(node);
    for (size_t i = 0; i < queue.size(); ++i)
        for (void* child = OnGetFirstChildren(queue[i]->item); child;
             child = OnGetNextSibling(child))
            if (OnIsSelected(child))
                queue.push_back(NewNode(queue[i], child));
}

void DCopyWizard::LoadItems(Item_t* node)
{
    for (Item_t* child = node->first; child; child = child->next) {
        AddTreeItem(child, nullptr);
        LoadItems(child);
    }
}

void DCopyWizard::AddTreeItem(Item_t* node, QTreeWidgetItem*)
{
    if (!node->selected)
        return;
    QString text;
    int group = 0;
    OnAddTreeItem(node->item, text, group);
    DLimitString(text, 0xFFFFFFFFu, 0);
    QTreeWidgetItem* parentItem = node->parent ? node->parent->treeItem : nullptr;
    auto* treeItem = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_pTree);
    treeItem->setText(0, text);
    treeItem->setData(0, kNodeRole, QVariant::fromValue(quintptr(node)));
    treeItem->setData(0, kGroupRole, group);
    treeItem->setFlags(treeItem->flags() | Qt::ItemIsUserCheckable);
    treeItem->setCheckState(0, node->selected ? Qt::Checked : Qt::Unchecked);
    const int image = group * m_nImagesPerGroup
        + (OnGetFirstChildren(node->item) ? m_nImageClosed : m_nImageLeaf);
    if (image >= 0 && image < m_images.size()) {
        treeItem->setIcon(0, m_images[image]);
        treeItem->setData(0, DTreeImageRole, image);
    }
    if (OnHilightItem(node->item)) {
        treeItem->setForeground(0, QBrush(QColor(255, 0, 0)));
        QFont font = treeItem->font(0);
        font.setBold(true);
        treeItem->setFont(0, font);
    }
    node->treeItem = treeItem;
    if (parentItem && node->parent != &m_root && m_nImagesPerGroup >= 2)
        SetBranchImage(parentItem, parentItem->isExpanded());
}

void DCopyWizard::SetBranchImage(QTreeWidgetItem* treeItem, bool expanded)
{
    if (m_nImagesPerGroup < 2 || !treeItem)
        return;
    const int image = treeItem->data(0, kGroupRole).toInt() * m_nImagesPerGroup
        + (expanded ? m_nImageOpen : m_nImageClosed);
    if (image >= 0 && image < m_images.size()) {
        treeItem->setIcon(0, m_images[image]);
        treeItem->setData(0, DTreeImageRole, image);
    }
}

DCopyWizard::Item_t* DCopyWizard::NodeOf(QTreeWidgetItem* treeItem) const
{
    return treeItem ? reinterpret_cast<Item_t*>(treeItem->data(0, kNodeRole).value<quintptr>())
                    : nullptr;
}

DCopyWizard::Item_t* DCopyWizard::NextItems(Item_t* node) const
{
    if (!node)
        return nullptr;
    if (node->first)
        return node->first;
    for (; node && node != &m_root; node = node->parent)
        if (node->next)
            return node->next;
    return nullptr;
}

DCopyWizard::Item_t* DCopyWizard::PrevItems(Item_t* node) const
{
    if (!node || !node->parent)
        return nullptr;
    Item_t* previous = nullptr;
    for (Item_t* sibling = node->parent->first; sibling && sibling != node; sibling = sibling->next)
        previous = sibling;
    if (!previous)
        return node->parent == &m_root ? nullptr : node->parent;
    while (previous->first) {
        Item_t* last = previous->first;
        while (last->next)
            last = last->next;
        previous = last;
    }
    return previous;
}

void DCopyWizard::SetChecked(Item_t* node, bool checked)
{
    if (!node || node == &m_root)
        return;
    const bool changing = m_bChanging;
    m_bChanging = true;
    const auto mark = [](Item_t* n, bool on) {
        n->selected = on ? 1 : 0;
        if (n->treeItem)
            n->treeItem->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    std::vector<Item_t*> stack {node};
    while (!stack.empty()) {
        Item_t* n = stack.back();
        stack.pop_back();
        mark(n, checked);
        for (Item_t* child = n->first; child; child = child->next)
            stack.push_back(child);
    }
    if (checked)
        for (Item_t* up = node->parent; up && up != &m_root; up = up->parent)
            mark(up, true);
    m_bChanging = changing;
}

void DCopyWizard::OnItemChanged(QTreeWidgetItem* treeItem)
{
    if (m_bChanging)
        return;
    Item_t* node = NodeOf(treeItem);
    if (!node)
        return;
    const bool checked = treeItem->checkState(0) == Qt::Checked;
    if (bool(node->selected) != checked)
        SetChecked(node, checked);
}

void DCopyWizard::SetButtons()
{
    m_pNext->setEnabled(NextItems(m_pCurrent) != nullptr);
    m_pPrevious->setEnabled(PrevItems(m_pCurrent) != nullptr);
}

void DCopyWizard::SetViewRtf()
{
    m_pView->Empty();
    if (m_pCurrent)
        OnViewItem(m_pCurrent->item, m_pView);
}

void DCopyWizard::SelectNode(Item_t* node)
{
    if (node && node->treeItem)
        m_pTree->setCurrentItem(node->treeItem);
}

void DCopyWizard::OnSelchangedTree()
{
    m_pCurrent = NodeOf(m_pTree->currentItem());
    SetViewRtf();
    SetButtons();
}

void DCopyWizard::OnNext()
{
    if (Item_t* next = NextItems(m_pCurrent))
        SelectNode(next);
    else
        done(IDOK);
}

void DCopyWizard::OnPrevious()
{
    if (Item_t* previous = PrevItems(m_pCurrent))
        SelectNode(previous);
}

std::vector<DCopyWizard::StackData_t> DCopyWizard::BuildWorkList()
{
    std::vector<StackData_t> list;
    if (HasChoices()) {
        const std::function<void(Item_t*, int)> visit = [&](Item_t* node, int parent) {
            const int index = int(list.size());
            list.push_back({node->item, parent, 0, 0});
            for (Item_t* child = node->first; child; child = child->next)
                if (child->selected)
                    visit(child, index);
        };
        for (Item_t* node = m_root.first; node; node = node->next)
            if (node->selected)
                visit(node, -1);
    } else {
        const std::function<void(void*, int)> visit = [&](void* item, int parent) {
            const int index = int(list.size());
            list.push_back({item, parent, 0, 0});
            for (void* child = OnGetFirstChildren(item); child; child = OnGetNextSibling(child))
                if (OnIsSelected(child))
                    visit(child, index);
        };
        for (void* item : m_topItems)
            visit(item, -1);
    }
    return list;
}

int DCopyWizard::RunCopy(long afterId, long parentId, DProgress* progress,
    const std::function<long(void*, long, long, int)>& copy, QList<long>* copied)
{
    std::vector<StackData_t> list = BuildWorkList();
    if (list.empty())
        return 0;
    const int total = int(list.size());
    const int base = DProgress::SafeOffsetPos(progress, 0);
    int top = 0;
    long after = afterId;
    for (int i = 0; i < total; ++i) {
        if (progress) {
            if (progress->CheckCancel())
                return -top;
            progress->SetPos(base + LattixMulDiv(i + 1, 100, total));
        }
        StackData_t& entry = list[size_t(i)];
        StackData_t* parent = entry.parent < 0 ? nullptr : &list[size_t(entry.parent)];
        const bool isTop = !parent || !parent->copy;
        const long id = isTop ? copy(entry.item, after, parentId, 1)
                              : copy(entry.item, parent->lastChild, parent->copy, 0);
        if (!id)
            return -top;
        entry.copy = id;
        if (isTop) {
            ++top;
            after = id;
            if (copied)
                copied->append(id);
        } else {
            parent->lastChild = id;
        }
    }
    return top;
}
