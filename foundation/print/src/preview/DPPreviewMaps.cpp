#include <folion/DPPreviewMaps.h>

#include <folion/DAvedeer.h>
#include <folion/DPBookmarkData.h>
#include <folion/Folion.h>

#include <QBrush>
#include <QColor>
#include <QMenu>
#include <QTreeWidget>

namespace {

constexpr int roleEntry = Qt::UserRole;
constexpr int roleLevel = Qt::UserRole + 1;
constexpr int roleGrey = Qt::UserRole + 2;

QTreeWidget* MakeTree(int id)
{
    auto* tree = new QTreeWidget;
    tree->setObjectName(
        id == 200 ? QStringLiteral("FolionElementMap") : QStringLiteral("FolionDocumentMap"));
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    return tree;
}

int Level(const QTreeWidgetItem* item)
{
    return item ? item->data(0, roleLevel).toInt() : -1;
}

} // namespace

DPPreviewMaps::DPPreviewMaps(QObject* parent)
    : QObject(parent)
    , m_pElement(MakeTree(200))
    , m_pDocument(MakeTree(201))
{
    for (QTreeWidget* tree : {m_pElement.data(), m_pDocument.data()})
        connect(tree, &QTreeWidget::currentItemChanged, this,
            [this, tree](QTreeWidgetItem* item) { OnPicked(tree, item); });
    m_pElement->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_pElement, &QWidget::customContextMenuRequested, this, &DPPreviewMaps::ShowMenu);
    Reset();
}

DPPreviewMaps::~DPPreviewMaps()
{
    // Trees that no dock took are ours.
    for (QTreeWidget* tree : {m_pElement.data(), m_pDocument.data()})
        if (tree && !tree->parent())
            delete tree;
}

bool DPPreviewMaps::IsDocumentMapKey(const QString& key)
{
    return key
        == DPBookmarkData::NumeraKey(QString::fromLatin1(DAvedeer::s_lpszDocumentMapIndexName));
}

int DPPreviewMaps::ItemEntry(const QTreeWidgetItem* item)
{
    return item ? item->data(0, roleEntry).toInt() : -1;
}

bool DPPreviewMaps::IsGrey(const QTreeWidgetItem* item)
{
    return item && item->data(0, roleGrey).toBool();
}

unsigned DPPreviewMaps::EntryPage(const DPBookmarkData& data, int entry)
{
    DPNumeraIndiceElement_t element;
    DPBookmarkElement_t bookmark;
    if (!data.GetIndex(entry, element) || !data.GetBookmark(element.bookmark, bookmark))
        return 0;
    return bookmark.physicalPage;
}

void DPPreviewMaps::Reset()
{
    m_bSync = false;
    if (m_pElement)
        m_pElement->clear();
    if (m_pDocument)
        m_pDocument->clear();
    m_bSync = true;
    m_stack.clear();
    m_stack.append(IndexStack_t());
    m_pLastElement = nullptr;
    m_pLastDocument = nullptr;
    m_nNext = 0;
}

QTreeWidgetItem* DPPreviewMaps::Insert(
    QTreeWidget* tree, QTreeWidgetItem* last, int level, const QString& text, int entry)
{
    // The parent is the nearest item up from the last one whose level is smaller.
    QTreeWidgetItem* parent = last;
    while (parent && Level(parent) >= level)
        parent = parent->parent();
    auto* item = new QTreeWidgetItem(QStringList(text));
    item->setData(0, roleEntry, entry);
    item->setData(0, roleLevel, level);
    const bool sync = m_bSync;
    m_bSync = false;
    if (parent) {
        parent->addChild(item);
        parent->setExpanded(true);
    } else {
        tree->addTopLevelItem(item);
    }
    m_bSync = sync;
    return item;
}

void DPPreviewMaps::Fill(const DPBookmarkData& data, int last)
{
    m_pData = &data;
    if (!m_pElement || !m_pDocument)
        return;
    last = std::min(last, data.GetIndexSize() - 1);
    for (int k = m_nNext; k <= last; ++k) {
        DPNumeraIndiceElement_t entry;
        if (!data.GetIndex(k, entry))
            continue;
        if (IsDocumentMapKey(entry.numbering)) {
            if (entry.level >= 0)
                m_pLastDocument = Insert(m_pDocument, m_pLastDocument, entry.level, entry.text, k);
            // A heading at the same place as the next one has nothing of its own.
            DPBookmarkElement_t here;
            data.GetBookmark(entry.bookmark, here);
            for (int j = k - 1; j >= 0; --j) {
                DPNumeraIndiceElement_t before;
                DPBookmarkElement_t there;
                if (!data.GetIndex(j, before) || before.numbering != entry.numbering
                    || !data.GetBookmark(before.bookmark, there) || there.page != here.page
                    || there.position != here.position)
                    break;
                QTreeWidgetItem* item = FindItem(m_pDocument, j);
                if (!item)
                    continue;
                if (IsGrey(item))
                    break;
                item->setData(0, roleGrey, true);
                item->setForeground(0, QBrush(QColor(192, 192, 192)));
            }
            continue;
        }
        for (int s = 1; s < m_stack.size(); ++s)
            if (m_stack[s].numbering == entry.numbering) {
                m_stack.erase(m_stack.begin() + s, m_stack.end());
                break;
            }
        const int level = m_stack.last().level + 1 + entry.level;
        m_pLastElement = Insert(m_pElement, m_pLastElement, level, entry.text, k);
        IndexStack_t open;
        open.level = level;
        open.numbering = entry.numbering;
        open.root = false;
        open.item = m_pLastElement;
        m_stack.append(open);
    }
    m_nNext = std::max(m_nNext, last + 1);
}

void DPPreviewMaps::End()
{
    if (!m_pElement || m_pElement->topLevelItemCount() > 0)
        return;
    auto* item = new QTreeWidgetItem(QStringList(FolionLoadString(15126)));
    item->setData(0, roleEntry, -1);
    item->setData(0, roleLevel, 0);
    m_bSync = false;
    m_pElement->addTopLevelItem(item);
    m_bSync = true;
}

QTreeWidgetItem* DPPreviewMaps::FindItem(QTreeWidget* tree, int entry)
{
    if (!tree || entry < 0)
        return nullptr;
    QList<QTreeWidgetItem*> stack;
    for (int i = tree->topLevelItemCount() - 1; i >= 0; --i)
        stack.append(tree->topLevelItem(i));
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (ItemEntry(item) == entry)
            return item;
        for (int i = item->childCount() - 1; i >= 0; --i)
            stack.append(item->child(i));
    }
    return nullptr;
}

void DPPreviewMaps::Sync(const DPBookmarkData& data, unsigned page, bool element, bool document)
{
    const int size = data.GetIndexSize();
    const auto isDocument = [&](int k, bool withItem) {
        DPNumeraIndiceElement_t entry;
        return data.GetIndex(k, entry) && IsDocumentMapKey(entry.numbering)
            && (!withItem || entry.level >= 0);
    };
    int lastElement = -1;
    int lastDocument = -1;
    int k = 0;
    for (; k < size && EntryPage(data, k) < page; ++k) {
        if (!isDocument(k, false))
            lastElement = k;
        else if (isDocument(k, true))
            lastDocument = k;
    }
    int elementCandidate = -1;
    int documentCandidate = -1;
    if (k < size) {
        if (isDocument(k, false)) {
            documentCandidate = k;
            int e = k;
            while (e < size && isDocument(e, false))
                ++e;
            elementCandidate = e;
        } else {
            int d = k;
            while (d < size && !isDocument(d, true))
                ++d;
            documentCandidate = d;
            elementCandidate = k;
        }
    }
    const auto settle = [&](int candidate, int remembered) {
        if (candidate < 0 || candidate >= size || EntryPage(data, candidate) > page)
            return remembered;
        return candidate;
    };
    elementCandidate = settle(elementCandidate, lastElement);
    documentCandidate = settle(documentCandidate, lastDocument);
    m_bSync = false;
    const auto select = [](QTreeWidget* tree, int candidate) {
        if (!tree)
            return;
        QTreeWidgetItem* item = FindItem(tree, candidate);
        tree->setCurrentItem(item);
        if (!item)
            tree->clearSelection();
        else
            tree->scrollToItem(item);
    };
    if (element)
        select(m_pElement, elementCandidate);
    if (document)
        select(m_pDocument, documentCandidate);
    m_bSync = true;
}

void DPPreviewMaps::OnPicked(QTreeWidget* tree, QTreeWidgetItem* item)
{
    if (!m_bSync || !item || !m_pData)
        return;
    const int entry = ItemEntry(item);
    if (entry < 0)
        return;
    const unsigned page = EntryPage(*m_pData, entry);
    const bool fromElement = tree == m_pElement;
    Q_EMIT pageRequested(page, fromElement ? 0 : 1, fromElement ? 1 : 0);
}

void DPPreviewMaps::ShowMenu(const QPoint& point)
{
    QTreeWidgetItem* item = m_pElement->itemAt(point);
    if (!item)
        return;
    m_pElement->setCurrentItem(item);
    QMenu menu(m_pElement);
    QAction* content = menu.addAction(FolionLoadString(6206));
    QAction* magnifier = menu.addAction(FolionLoadString(6200));
    QAction* chosen = menu.exec(m_pElement->viewport()->mapToGlobal(point));
    if (chosen == content && ItemEntry(item) >= 0)
        Q_EMIT contentRequested(ItemEntry(item));
    else if (chosen == magnifier)
        Q_EMIT magnifierRequested();
}
