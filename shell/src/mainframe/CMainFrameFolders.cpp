// The folders pane: the catalogue of the current database as a tree, opened,
// renamed, deleted, copied, cut, pasted and dragged.
//
// Clipboard and drag data of entries (format "BrontelArchivi"): the identity of
// the source database (its connection without credentials), the mode (0 copy,
// 1 cut), the source parent, the count and the catalogue ids, integers of 32
// bits. Data that comes in is outside input: it is taken only from a database
// that the program holds open (the current one or a configured reference
// database), matched by identity, and its count is checked against the bytes
// that are there; a database that the data names is never opened.
//
// Entries that leave a catalogue because they were replaced during a move or
// cut to another database go to its recycle bin, after the delete right and the
// delete check of that catalogue allowed it.

#include "mainframe/CMainFrame.h"

#include "app/CSuiteApp.h"
#include "app/CSuiteDoc.h"
#include "app/SuiteResources.h"
#include "archive-window/CChildFrame.h"
#include "mainframe/CFolderTree.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviLavoro.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviPermission.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DTreeHelpers.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDragMoveEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>

#include <memory>

namespace {

QString archiviFormat()
{
    return DArchiviClipboardFormats::s_nArchivi();
}

// The database the program holds open that the data names, or null.
TabexDatabase* heldDatabase(const TabexDatabase& named)
{
    for (TabexDatabase* database : DArchiviGetDatabaseList())
        if (database && database->IsOpen() && database->IsSame(named))
            return database;
    return nullptr;
}

struct FolderRecord
{
    TabexDatabase* database = nullptr;
    qint32 mode = 0;
    qint32 parent = 0;
    QList<long> ids;
};

// Reads a record; false when the data holds none or names no database the
// program holds.
bool readRecord(DDataObject& data, FolderRecord& record)
{
    if (!data.OpenData(archiviFormat()))
        return false;
    TabexDatabase named;
    try {
        data >> named;
        data >> record.mode;
        data >> record.parent;
        qint32 count = 0;
        data >> count;
        // Each id takes four bytes of what is left.
        const qint64 left = data.device() ? data.device()->bytesAvailable() : 0;
        if (count < 0 || qint64(count) * 4 > left)
            count = qint32(qMax<qint64>(0, left / 4));
        for (qint32 i = 0; i < count; ++i) {
            qint32 id = 0;
            data >> id;
            record.ids << long(id);
        }
    } catch (const DException&) {
        // What was read so far is used.
    }
    record.database = heldDatabase(named);
    return record.database != nullptr;
}

void messageOf(unsigned id)
{
    DResourceLanguage::MessageBoxA(SuiteLoadString(id), DMB::OK);
}

} // namespace

// ---- the tree ----

CFolderTree::CFolderTree(CMainFrame* frame)
    : QTreeWidget(frame)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("FolderTree%1").arg(s_nControlId));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setItemDelegate(new CFolderTreeDelegate(this));
    // The images: closed and open folder, a spare, then the archive types,
    // jobs and folders of the archive library.
    DArchiviImageList list;
    DArchiviLoadImage(list, 11003, 3, 1);
    const QIcon closed(QStringLiteral(":/quarvel/icons/folder.svg"));
    const QIcon open(QStringLiteral(":/quarvel/icons/folderopen.svg"));
    m_images << closed << open << closed;
    for (int i = 0; i < list.size(); ++i)
        m_images << QIcon(list.at(i));
    while (m_images.size() < 22)
        m_images << closed;
    connect(this, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { m_pFrame->OnFolderItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { m_pFrame->OnFolderItemExpanded(item, false); });
    connect(this, &QTreeWidget::itemClicked, this,
        [this](QTreeWidgetItem* item) { m_pFrame->OnFolderClick(item); });
    connect(this, &QWidget::customContextMenuRequested, this,
        [this](const QPoint& point) { m_pFrame->OnFolderRClick(point); });
}

CFolderTree::~CFolderTree() = default;

long CFolderTree::IdOf(const QTreeWidgetItem* item)
{
    return item ? long(item->data(0, roleId).toLongLong()) : 0;
}

int CFolderTree::ImageOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, roleImage).toInt() : -1;
}

void CFolderTree::SetImage(QTreeWidgetItem* item, int image)
{
    if (!item)
        return;
    item->setData(0, roleImage, image);
    item->setIcon(0, m_images.value(image));
}

void CFolderTree::RestartEdit(QTreeWidgetItem* item)
{
    QTimer::singleShot(0, this, [this, item] {
        for (QTreeWidgetItemIterator it(this); *it; ++it)
            if (*it == item) {
                setCurrentItem(item);
                editItem(item, 0);
                return;
            }
    });
}

void CFolderTree::startDrag(Qt::DropActions)
{
    if (QTreeWidgetItem* item = currentItem())
        m_pFrame->OnFolderBeginDrag(item);
}

Qt::DropAction CFolderTree::DropEffect(
    const QPoint& point, const QMimeData* data, QTreeWidgetItem** target)
{
    *target = nullptr;
    TabexDatabase* database
        = m_pFrame->GetFolderArchive() ? m_pFrame->GetFolderArchive()->GetDatabase() : nullptr;
    if (!database || database->IsReadOnly() || !data || !data->hasFormat(archiviFormat()))
        return Qt::IgnoreAction;
    if (topLevelItemCount() == 0)
        return Qt::CopyAction;
    unsigned flags = 0;
    *target = DTreeScroll(*this, point, flags);
    // Anywhere in the client area: on an item, or below the last one (the top
    // level).
    return viewport()->rect().contains(point) ? Qt::CopyAction : Qt::IgnoreAction;
}

void CFolderTree::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData() && event->mimeData()->hasFormat(archiviFormat()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CFolderTree::dragMoveEvent(QDragMoveEvent* event)
{
    QTreeWidgetItem* target = nullptr;
    const Qt::DropAction action
        = DropEffect(event->position().toPoint(), event->mimeData(), &target);
    if (m_pDropHighlight && m_pDropHighlight != target)
        m_pDropHighlight->setBackground(0, QBrush());
    m_pDropHighlight = target;
    if (target)
        target->setBackground(0, palette().highlight().color().lighter(160));
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CFolderTree::dragLeaveEvent(QDragLeaveEvent* event)
{
    if (m_pDropHighlight)
        m_pDropHighlight->setBackground(0, QBrush());
    m_pDropHighlight = nullptr;
    QTreeWidget::dragLeaveEvent(event);
}

void CFolderTree::dropEvent(QDropEvent* event)
{
    if (m_pDropHighlight)
        m_pDropHighlight->setBackground(0, QBrush());
    m_pDropHighlight = nullptr;
    QTreeWidgetItem* target = nullptr;
    const QPoint point = event->position().toPoint();
    if (DropEffect(point, event->mimeData(), &target) == Qt::IgnoreAction
        || DAskDropEffect(event->possibleActions()) == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    DDataObject data(event->mimeData());
    m_pFrame->PasteFolderItems(data, target);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

CFolderTreeDelegate::CFolderTreeDelegate(CFolderTree* tree)
    : QStyledItemDelegate(tree)
    , m_pTree(tree)
{
}

void CFolderTreeDelegate::setModelData(
    QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    QTreeWidgetItem* item = m_pTree->itemFromIndex(index);
    if (!line || !item)
        return;
    const QString text = line->text();
    if (m_pTree->GetFrame()->OnFolderEndLabelEdit(item, text))
        model->setData(index, text.trimmed(), Qt::EditRole);
}

// ---- filling ----

int CMainFrame::FolderImage(long type, bool lavoro)
{
    if (type >= 0 && type <= 16)
        return int(type) + 3;
    return lavoro ? 20 : 0;
}

void CMainFrame::FillFolderTree(DArchiviTable& table, QTreeWidgetItem* parent)
{
    if (!m_pFolderTree)
        return;
    try {
        m_pFolderTree->setCurrentItem(nullptr);
        table.TabexRecordset::Order();
        DArchiviTable::Item* first = nullptr;
        if (parent) {
            DArchiviTable::Item* item = table.Get(CFolderTree::IdOf(parent));
            if (!item)
                return;
            qDeleteAll(parent->takeChildren());
            first = item->GetFirstChild();
        } else {
            m_pFolderTree->clear();
            first = table.GetFirst();
        }
        struct StackLoad_t
        {
            DArchiviTable::Item* item;
            QTreeWidgetItem* parent;
        };
        QList<StackLoad_t> list;
        for (DArchiviTable::Item* walk = first; walk; walk = walk->GetNext())
            list.append({walk, parent});
        while (!list.isEmpty()) {
            const StackLoad_t head = list.takeFirst();
            try {
                QTreeWidgetItem* made = head.parent ? new QTreeWidgetItem(head.parent)
                                                    : new QTreeWidgetItem(m_pFolderTree);
                made->setText(0, head.item->m_strName);
                made->setData(0, CFolderTree::roleId, qlonglong(head.item->GetId()));
                made->setFlags(made->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
                    | Qt::ItemIsDropEnabled);
                m_pFolderTree->SetImage(
                    made, FolderImage(head.item->m_lType, head.item->IsLavoro()));
                table.Order(head.item);
                int at = 0;
                for (DArchiviTable::Item* child = head.item->GetFirstChild(); child;
                     child = child->GetNext())
                    list.insert(at++, {child, made});
            } catch (const DException&) {
                // One entry that cannot be loaded leaves the others.
            }
        }
    } catch (const DException&) {
    }
}

QTreeWidgetItem* CMainFrame::InsertFolderItem(
    DArchiviTable& table, long id, QTreeWidgetItem* parent)
{
    if (!m_pFolderTree)
        return nullptr;
    try {
        DArchiviTable::Item* entry = table.Get(id);
        if (!entry)
            return nullptr;
        const QString name = entry->m_strName;
        const bool job = entry->m_lType == DArchiviCreate::typeLavoro && entry->IsLavoro();
        const bool isJob = entry->m_lType == DArchiviCreate::typeLavoro;
        int count = parent ? parent->childCount() : m_pFolderTree->topLevelItemCount();
        int stop = count;
        for (int i = 0; i < count; ++i) {
            QTreeWidgetItem* sibling = parent ? parent->child(i) : m_pFolderTree->topLevelItem(i);
            const bool archive = IsArchiveImage(CFolderTree::ImageOf(sibling));
            if (isJob && archive) {
                stop = i;
                break;
            }
            if (isJob != archive && sibling->text(0).compare(name, Qt::CaseInsensitive) >= 0) {
                stop = i;
                break;
            }
        }
        auto* made = new QTreeWidgetItem;
        made->setText(0, name);
        made->setData(0, CFolderTree::roleId, qlonglong(id));
        made->setFlags(
            made->flags() | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        if (parent)
            parent->insertChild(stop, made);
        else
            m_pFolderTree->insertTopLevelItem(stop, made);
        m_pFolderTree->SetImage(made, FolderImage(entry->m_lType, job));
        FillFolderTree(table, made);
        return made;
    } catch (const DException&) {
        return nullptr;
    }
}

QTreeWidgetItem* CMainFrame::FindFolderItem(long id) const
{
    if (!m_pFolderTree)
        return nullptr;
    QList<QTreeWidgetItem*> work;
    for (int i = 0; i < m_pFolderTree->topLevelItemCount(); ++i)
        work << m_pFolderTree->topLevelItem(i);
    while (!work.isEmpty()) {
        QTreeWidgetItem* item = work.takeFirst();
        if (CFolderTree::IdOf(item) == id)
            return item;
        for (int i = 0; i < item->childCount(); ++i)
            work << item->child(i);
    }
    return nullptr;
}

void CMainFrame::RemoveFolderItem(long id)
{
    QTreeWidgetItem* item = FindFolderItem(id);
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    delete item;
    if (parent && CFolderTree::ImageOf(parent) < 3 && parent->childCount() == 0)
        m_pFolderTree->SetImage(parent, 0);
}

void CMainFrame::OnFolderItemExpanded(QTreeWidgetItem* item, bool expanded)
{
    const int image = CFolderTree::ImageOf(item);
    if (!expanded && image == 1)
        m_pFolderTree->SetImage(item, 0);
    else if (expanded && image == 0)
        m_pFolderTree->SetImage(item, 1);
}

void CMainFrame::OnFolderClick(QTreeWidgetItem* item)
{
    if (!item) {
        m_pFolderTree->setCurrentItem(nullptr);
        return;
    }
    m_pFolderTree->setCurrentItem(item);
    // A folder only opens in the tree; archives and jobs open in windows.
    if (CFolderTree::ImageOf(item) >= 3)
        OpenFolderItem(CFolderTree::IdOf(item));
}

void CMainFrame::OpenFolderItem(long id)
{
    if (!id || !m_pFolderArchive || !CSuiteApp::Get())
        return;
    TabexDatabase* database = m_pFolderArchive->GetDatabase();
    if (!database)
        return;
    if (DArchivi* open = DArchiviGetNoRif(*database, id, 255)) {
        for (CSuiteDoc* doc : CSuiteApp::Get()->GetArchiveDocuments())
            if (doc->m_pArchivi == open && doc->GetFrame()) {
                ActivateChildFrame(doc->GetFrame());
                return;
            }
        return;
    }
    if (DArchivi* archive = DArchiviOpen(database, id, 0))
        if (!CSuiteApp::Get()->OpenArchiveDocument(archive))
            delete archive;
}

// ---- rename ----

bool CMainFrame::OnFolderEndLabelEdit(QTreeWidgetItem* item, const QString& typed)
{
    if (!item || !m_pFolderArchive)
        return false;
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    const QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('\\'))) {
        messageOf(15052);
        m_pFolderTree->RestartEdit(item);
        return false;
    }
    // The rule of the archive library for every name of the catalogue.
    if (!DArchiviCheckName(text)) {
        m_pFolderTree->RestartEdit(item);
        return false;
    }
    TabexDatabase* database = m_pFolderArchive->GetDatabase();
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        const long id = CFolderTree::IdOf(item);
        DArchiviTable::Item* entry = table.Get(id);
        if (!entry)
            return false;
        const long type = entry->m_lType;
        if (!DArchiviPermission(database, type, 1, id, 0)) {
            messageOf(15053);
            return false;
        }
        DArchiviTable::Item* other = table.Find(text, entry->GetParent(), type);
        if (other && other->GetId() != id) {
            messageOf(15054);
            m_pFolderTree->RestartEdit(item);
            return false;
        }
        table.Move(id);
        table.Edit();
        table.m_Name = text;
        table.Update();
        table.Close();
        return true;
    } catch (const DException& error) {
        SuiteReport(error);
        return false;
    }
}

// ---- clipboard and drag ----

void CMainFrame::WriteFolderItems(DDataSource& source, QTreeWidgetItem* item, int mode)
{
    if (!item || !m_pFolderArchive || !m_pFolderArchive->GetDatabase())
        return;
    source << *m_pFolderArchive->GetDatabase();
    source << qint32(mode);
    source << qint32(CFolderTree::IdOf(item->parent()));
    source << qint32(1);
    source << qint32(CFolderTree::IdOf(item));
    source.CloseData(archiviFormat());
}

void CMainFrame::OnEditCopy(QTreeWidgetItem* item, int mode)
{
    if (!item)
        return;
    DDataSource source(1, SuiteLoadString(15055) + item->text(0));
    WriteFolderItems(source, item, mode);
    source.CacheTEXTData(SuiteLoadString(15055) + item->text(0));
}

void CMainFrame::OnEditPaste(QTreeWidgetItem* item)
{
    DDataObject data;
    data.AttachClipboard();
    PasteFolderItems(data, item);
}

void CMainFrame::OnFolderBeginDrag(QTreeWidgetItem* item)
{
    if (!item)
        return;
    DDataSource source(0);
    WriteFolderItems(source, item, 0);
    source.DoDragDrop(m_pFolderTree, Qt::CopyAction);
}

bool CMainFrame::IsFolderDatabaseReadOnly() const
{
    TabexDatabase* database = m_pFolderArchive ? m_pFolderArchive->GetDatabase() : nullptr;
    return !database || database->IsReadOnly();
}

// Whether an entry may leave its catalogue: the delete right on it and the
// delete check across the archive types; refused with a message.
bool CMainFrame::CheckDeleteEntry(DArchiviTable& table, long id, long type, const QString& name)
{
    TabexDatabase* database = table.GetDatabase();
    if (!DArchiviPermission(database, type, 3, id, 0)) {
        DResourceLanguage::MessageBoxA(
            SuiteLoadString(15063) + name + QStringLiteral("'!"), DMB::OK);
        return false;
    }
    try {
        if (!table.DeleteCheck(id))
            return false;
    } catch (const DException& error) {
        SuiteReport(error);
        return false;
    }
    return true;
}

int CMainFrame::PasteFolderItems(DDataObject& data, QTreeWidgetItem* target)
{
    if (IsFolderDatabaseReadOnly())
        return pasteNothing;
    TabexDatabase* database = m_pFolderArchive->GetDatabase();
    if (target && IsArchiveImage(CFolderTree::ImageOf(target)))
        target = target->parent();
    const long targetId = CFolderTree::IdOf(target);
    FolderRecord record;
    if (!readRecord(data, record))
        return pasteCopied;
    if (record.ids.isEmpty())
        return pasteNothing;
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());

    if (record.mode == 1 && record.database->IsSame(*database)) {
        // A move inside the catalogue.
        if (record.parent == targetId)
            return pasteNothing;
        try {
            DArchiviTable table(database);
            table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            for (long id : std::as_const(record.ids)) {
                try {
                    DArchiviTable::Item* entry = table.Get(id);
                    if (!entry)
                        continue;
                    for (DArchiviTable::Item* walk = table.Get(targetId); walk;
                         walk = walk->GetParent())
                        if (walk->GetId() == id)
                            return pasteMoved;
                    const QString name = entry->m_strName;
                    const long type = entry->m_lType;
                    // A name taken under the target: replace, skip or stop.
                    DArchiviTable::Item* conflict = table.Find(name, table.Get(targetId), type);
                    bool replace = false;
                    if (conflict && conflict->GetId() != id) {
                        QString question = SuiteLoadString(15058);
                        question.replace(question.indexOf(QLatin1String("%s")), 2,
                            SuiteLoadString(type == DArchiviCreate::typeLavoro ? 15059 : 15060));
                        question.replace(question.indexOf(QLatin1String("%s")), 2, name);
                        const int answer = DResourceLanguage::MessageBoxA(
                            question, DMB::YESNOCANCEL | DMB::ICONQUESTION);
                        if (answer == DID::CANCEL)
                            return pasteMoved;
                        if (answer == DID::NO)
                            continue;
                        replace = true;
                    }
                    if (!DArchiviPermission(database, type, 3, id, 0)) {
                        messageOf(15056);
                        continue;
                    }
                    if (targetId && !DArchiviPermission(database, type, 2, targetId, 0)) {
                        messageOf(15057);
                        continue;
                    }
                    if (replace) {
                        // The replaced entry goes to the recycle bin, when it may.
                        const long old = conflict->GetId();
                        if (DArchiviGet(*database, old, 255)
                            || !CheckDeleteEntry(
                                table, old, conflict->m_lType, conflict->m_strName))
                            continue;
                        if (!table.MarkAsDelete(conflict))
                            continue;
                        RemoveFolderItem(old);
                    }
                    if (!table.ReParent(id, targetId))
                        continue;
                    RemoveFolderItem(id);
                    InsertFolderItem(table, id, targetId ? FindFolderItem(targetId) : nullptr);
                } catch (const DException& error) {
                    SuiteReport(error);
                }
            }
            table.Close();
        } catch (const DException& error) {
            SuiteReport(error);
        }
        return pasteMoved;
    }

    // A copy, or a cut from another database.
    try {
        DArchiviTable destination(database);
        destination.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        const bool same = record.database->IsSame(*database);
        std::unique_ptr<DArchiviTable> other;
        DArchiviTable* source = &destination;
        if (!same) {
            other = std::make_unique<DArchiviTable>(record.database);
            other->Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            source = other.get();
        }
        DArchiviCopyMap map(1, &destination, source);
        for (long id : std::as_const(record.ids)) {
            DArchiviTable::Item* entry = source->Get(id);
            if (!entry || map.IsSet(QStringLiteral("Archivi"), id))
                continue;
            const QString name = entry->m_strName;
            const long type = entry->m_lType;
            const long rows = destination.GetCount();
            const long made = DArchiviCopy(source, id, &destination, targetId, &map, 1, nullptr);
            if (!made)
                break;
            try {
                QTreeWidgetItem* parent = targetId ? FindFolderItem(targetId) : nullptr;
                if (destination.GetCount() == rows + 1)
                    InsertFolderItem(destination, made, parent);
                else if (parent)
                    FillFolderTree(destination, parent);
                else
                    FillFolderTree(destination, nullptr);
            } catch (const DException& error) {
                SuiteReport(error);
            }
            // A cut from another database: the source entry goes to that
            // database's recycle bin, under its delete right and check.
            if (record.mode == 1 && !same && !record.database->IsReadOnly()
                && !DArchiviGet(*record.database, id, 255)) {
                try {
                    if (CheckDeleteEntry(*source, id, type, name))
                        if (DArchiviTable::Item* left = source->Get(id))
                            source->MarkAsDelete(left);
                } catch (const DException& error) {
                    SuiteReport(error);
                }
            }
        }
        if (other)
            other->Close();
        destination.Close();
    } catch (const DException& error) {
        SuiteReport(error);
    }
    return pasteCopied;
}

// ---- delete ----

void CMainFrame::OnDelete(QTreeWidgetItem* item)
{
    if (!item || IsFolderDatabaseReadOnly())
        return;
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    const QString question = SuiteLoadString(15061) + item->text(0) + QStringLiteral("\"?");
    if (DResourceLanguage::MessageBoxA(question, DMB::OKCANCEL | DMB::ICONQUESTION) != DID::OK)
        return;
    TabexDatabase* database = m_pFolderArchive->GetDatabase();
    TabexTransaction transaction(database, 0, 1);
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
        const long id = CFolderTree::IdOf(item);
        if (DArchiviTable::Item* entry = table.Get(id)) {
            bool checked = false;
            try {
                checked = table.DeleteCheck(id) != 0;
            } catch (const DException&) {
                checked = false;
            }
            if (checked && !DArchiviGet(*database, id, 255)) {
                if (DArchiviPermission(database, entry->m_lType, 3, id, 0)) {
                    if (table.MarkAsDelete(entry))
                        RemoveFolderItem(id);
                } else {
                    DResourceLanguage::MessageBoxA(
                        SuiteLoadString(15063) + entry->m_strName + QStringLiteral("'!"), DMB::OK);
                }
            }
        }
        transaction.CommitTrans();
        table.Close();
    } catch (const DException& error) {
        SuiteReport(error);
        transaction.RollbackTrans();
    }
}

// ---- the menu ----

bool CMainFrame::OnFolderMenuCommand(
    unsigned id, QTreeWidgetItem* item, DCommandUpdateEvent* update)
{
    auto enable = [update](bool on) {
        if (update)
            update->Enable(on);
        return true;
    };
    switch (id) {
    case SuiteCmd::FolderOpen:
    case SuiteCmd::FileOpen:
        if (!update && item)
            OpenFolderItem(CFolderTree::IdOf(item));
        return enable(item != nullptr);
    case SuiteCmd::EditCut:
    case SuiteCmd::EditCopy:
        if (!update && item)
            OnEditCopy(item, id == SuiteCmd::EditCut ? 1 : 0);
        return enable(item != nullptr);
    case SuiteCmd::EditPaste:
        if (!update)
            OnEditPaste(item);
        return enable(
            DClipboard::IsFormatAvailable(archiviFormat()) && !IsFolderDatabaseReadOnly());
    case SuiteCmd::Delete:
        if (!update && item)
            OnDelete(item);
        return enable(item != nullptr);
    case SuiteCmd::Rename:
        if (!update && item)
            m_pFolderTree->editItem(item, 0);
        return enable(item != nullptr);
    case SuiteCmd::Properties:
        // The properties sheet of an entry comes with the archive dialogs.
        return enable(false);
    default:
        return false;
    }
}

void CMainFrame::OnFolderRClick(const QPoint& point)
{
    if (!m_pFolderTree)
        return;
    QTreeWidgetItem* item = m_pFolderTree->itemAt(point);
    DUseResource use(SuiteResourceLanguage().GetResourceHandle());
    std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(SuiteMenu::Folders));
    if (!loaded || loaded->actions().isEmpty() || !loaded->actions().first()->menu())
        return;
    QMenu* menu = loaded->actions().first()->menu();
    for (QAction* action : menu->actions()) {
        const unsigned id = DMenu::GetId(action);
        if (!id)
            continue;
        DCommandUpdateEvent update(id, nullptr, nullptr);
        action->setEnabled(OnFolderMenuCommand(id, item, &update) && update.IsEnabled());
    }
    QAction* chosen = menu->exec(m_pFolderTree->viewport()->mapToGlobal(point));
    if (chosen && DMenu::GetId(chosen))
        OnFolderMenuCommand(DMenu::GetId(chosen), item, nullptr);
}
