// Database tree filters. The tree mirrors the recordset's rows in memory: a
// queue of (row, parent item, insert-after item) grows it level by level in the
// recordset's order, and an id map finds the item of a row. Every command runs
// with the recordset made available by a scoped guard, which opens a recordset
// that the filter makes on demand and closes it again at the end.
//
// Change notification: the filter tells the other views of its data with item
// notices (its own client excluded) and mirrors the notices it hears.

#include <archivi/DFilterDBTree.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DFilterView.h>

#include "FilterInternal.h"

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DState.h>
#include <kernix/Kernix.h>

#include <archivi/ScribaChange.h>

#include <kernix/DLanguage.h>
#include <kernix/DTextUtil.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>
#include <scriba/ScribaView.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetForEach.h>
#include <tabex/TabexSchema.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QQueue>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace archivi_filters;

namespace {

void message(unsigned id)
{
    DResourceLanguage::MessageBoxA(ArchiviLoadString(id), DMB::OK | DMB::ICONEXCLAMATION);
}

// Reads a recycle-bin drop or a row reference's head: the identity and the
// archive id.
struct Reference
{
    TabexDatabase identity;
    long archive = 0;
};

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- rich texts of the rows ----

namespace archivi_filters {

unsigned DescriptionLimit(TabexRecordset& rs, const QString& column)
{
    TabexFieldInfo info;
    rs.GetFieldInfo(column, info, 0xFFFFFFFF);
    return info.type == TabexFieldDef::typeMemo || info.size <= 0 ? 0xFFFFFFFFu
                                                                  : unsigned(info.size);
}

QString PlainDescription(const DByteBuffer& rich, unsigned limit)
{
    ScribaDocument document;
    document.Load(rich);
    RtfAnalizeText(document, QStringList {QString::fromLatin1(DLanguage::s_lpszStandard)}, 1, 1, 1);
    QString text;
    document.WriteText(text, 0xFFFFFFFF, 1);
    DLimitString(text, limit, 0);
    return text;
}

void ChangeRichRow(TabexRecordset& rs, long id, const QString& rtfColumn,
    const QString& descriptionColumn, ScribaChange& change)
{
    rs.Move(id);
    rs.Edit();
    try {
        const QByteArray bytes = rs.GetFieldValue(rtfColumn).toByteArray();
        DByteBuffer rich;
        rich.SetData(bytes.constData(), unsigned(bytes.size()));
        if (descriptionColumn.isEmpty()) {
            change.Change(rich);
        } else {
            // Cut to what the column holds, so that a compacted text still fits.
            const unsigned limit = DescriptionLimit(rs, descriptionColumn);
            QString text = rs.GetFieldValue(descriptionColumn).toString();
            change.Change(rich, text, limit == 0xFFFFFFFFu ? 0 : long(limit), 1);
            rs.SetFieldValue(descriptionColumn, rich.IsEmpty() ? QVariant() : QVariant(text));
        }
        rs.SetFieldValue(rtfColumn, rich.IsEmpty() ? QVariant() : QVariant(rich.ToByteArray()));
        rs.Update();
    } catch (...) {
        if (rs.IsUpdate())
            rs.CancelUpdate();
        throw;
    }
}

} // namespace archivi_filters

// ---- the copy wizard of the filters ----

DFilterDBTreeCopyWizard::DFilterDBTreeCopyWizard(DFilterDBTree* filter)
    : TabexCopyWizard(filter->GetView())
    , m_pFilter(filter)
{
    QList<QPixmap> images = filter->GetImageList();
    if (images.isEmpty() && filter->GetView())
        images = filter->GetView()->GetImageList();
    const int per = filter->GetImagePerItem();
    const int begin = filter->GetImage(0);
    LoadImageA(
        images, qMax(per, 1), begin, per > 1 ? begin + 1 : begin, per > 1 ? begin + 2 : begin);
}

DFilterDBTreeCopyWizard::~DFilterDBTreeCopyWizard() = default;

QString DFilterDBTreeCopyWizard::OnTextItem(TabexRecordset* source, const TabexBookmark& bookmark)
{
    return m_pFilter->TextItem(source, bookmark);
}

void DFilterDBTreeCopyWizard::OnRtfItem(
    TabexRecordset* source, const TabexBookmark& bookmark, ScribaView* view)
{
    m_pFilter->RtfItem(source, bookmark, view);
}

// ---- the guard ----

DFilterDBTree::Guard::Guard(DFilterDBTree* filter)
    : m_pFilter(filter)
{
    if (!filter->m_pRecordset) {
        m_bOpened = true;
        filter->OpenRecordset();
    }
}

DFilterDBTree::Guard::~Guard()
{
    if (m_bOpened)
        m_pFilter->CloseRecordset();
}

bool DFilterDBTree::Guard::IsOk() const
{
    return m_pFilter->m_pRecordset != nullptr && m_pFilter->m_pRecordset->IsOpen();
}

// ---- configuration ----

DFilterDBTree::DFilterDBTree()
{
    RegisterMenus();
}

DFilterDBTree::~DFilterDBTree()
{
    if (m_pOwnRecordset) {
        try {
            if (m_pOwnRecordset->IsStateOpen())
                m_pOwnRecordset->Close();
        } catch (const DException&) {
        }
    }
    m_pRecordset = nullptr;
}

void DFilterDBTree::SetRecordsetColumns(
    const QString& code, const QString& description, const QString& rtf)
{
    m_strCodeColumn = code;
    m_strDescriptionColumn = description;
    m_strRtfColumn = rtf;
    if (!code.isEmpty() && !description.isEmpty())
        m_strTextItem = QStringLiteral("#%1# - #%2#").arg(code, description);
    else if (!code.isEmpty() || !description.isEmpty())
        m_strTextItem = QStringLiteral("#%1#").arg(code.isEmpty() ? description : code);
}

QStringList DFilterDBTree::GetRecordsetColumns() const
{
    QStringList list;
    for (const QString& c : {m_strCodeColumn, m_strDescriptionColumn, m_strRtfColumn})
        if (!c.isEmpty())
            list << c;
    return list;
}

void DFilterDBTree::SetDefaultNullItem()
{
    m_strNullItem = ArchiviLoadString(strNonAppartenenti);
}

void DFilterDBTree::SetFilterData(DFilterTreeData* data, TabexRecordset* recordset, int editable)
{
    SetFilterDataInternal(data);
    if (m_pOwnRecordset && m_pOwnRecordset.get() != recordset)
        CloseRecordset();
    m_pRecordset = recordset;
    m_pDatabase = nullptr;
    m_nFlags = (m_nFlags & ~flagEditable) | (editable ? flagEditable : 0);
    m_strRecycledFormat = recordset && recordset->IsRecycledSupported()
        ? recordset->GetRecycledClipboardFormat()
        : QString();
}

void DFilterDBTree::SetFilterData(DFilterTreeData* data, TabexDatabase* database, int editable)
{
    SetFilterDataInternal(data);
    if (database != m_pDatabase || !m_pOwnRecordset)
        CloseRecordset();
    if (!m_pOwnRecordset)
        m_pRecordset = nullptr;
    m_pDatabase = database;
    m_nFlags = (m_nFlags & ~flagEditable) | (editable ? flagEditable : 0);
    m_strRecycledFormat.clear();
}

void DFilterDBTree::SetLabelProperty(int on)
{
    m_nFlags = on ? (m_nFlags | flagLabelProperty) : (m_nFlags & ~flagLabelProperty);
}

void DFilterDBTree::SinkSetServer(DSinkServer* server)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkRemoveClient(this);
    m_pSinkServer = server;
    if (server)
        server->SinkAddClient(this);
}

void DFilterDBTree::SetRecordset(std::unique_ptr<TabexRecordset> recordset)
{
    m_pOwnRecordset = std::move(recordset);
    m_pRecordset = m_pOwnRecordset.get();
}

int DFilterDBTree::OpenRecordset()
{
    return m_pRecordset != nullptr;
}

void DFilterDBTree::CloseRecordset()
{
    if (!m_pOwnRecordset)
        return;
    try {
        if (m_pOwnRecordset->IsStateOpen())
            m_pOwnRecordset->Close();
    } catch (const DException&) {
    }
    m_pOwnRecordset.reset();
    m_pRecordset = nullptr;
}

int DFilterDBTree::IsReadOnly()
{
    if (m_pDatabase)
        return m_pDatabase->IsReadOnly() ? 1 : 0;
    if (m_pRecordset && m_pRecordset->GetDatabase())
        return m_pRecordset->GetDatabase()->IsReadOnly() ? 1 : 0;
    return 1;
}

void DFilterDBTree::ReportError(const DException& e)
{
    archivi_filters::Report(e);
}

// ---- texts ----

QString DFilterDBTree::TextItem(TabexRecordset* recordset, const TabexBookmark& bookmark)
{
    if (m_strTextItem.isEmpty() || !recordset)
        return QString();
    recordset->MoveBookmark(bookmark);
    QString text = m_strTextItem;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('#'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('#'), open + 1);
        if (close < 0)
            break;
        const QString column = text.mid(open + 1, close - open - 1);
        const QVariant value = recordset->GetFieldValue(column);
        const QString shown = value.isNull() ? QString() : value.toString();
        text.replace(open, close - open + 1, shown);
        from = open + shown.size();
    }
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (end >= 0)
        text.truncate(end);
    return text;
}

void DFilterDBTree::RtfItem(
    TabexRecordset* recordset, const TabexBookmark& bookmark, ScribaView* view)
{
    if (!view)
        return;
    if (m_strRtfColumn.isEmpty() || !recordset) {
        view->Empty();
        return;
    }
    recordset->MoveBookmark(bookmark);
    DByteBuffer buffer;
    const QByteArray bytes = recordset->GetFieldValue(m_strRtfColumn).toByteArray();
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
    view->SetData(buffer);
}

// ---- loading ----

void DFilterDBTree::OnCreate()
{
    DFilterTree::OnCreate();
    if (const unsigned menu = CommandItem(0))
        GetView()->SetItemCommand(GetRootItem(), menu);
    if (m_bLoadOnCreate)
        Load();
}

unsigned DFilterDBTree::CommandItem(long)
{
    return IsEditable() ? unsigned(menuItem) : 0u;
}

void DFilterDBTree::Load()
{
    DeleteAllItems();
    m_mapItems.clear();
    m_hNullItem = nullptr;
    if (!GetView() || !GetRootItem())
        return;
    try {
        Guard guard(this);
        if (!guard.IsOk())
            return;
        if (m_pRecordset->IsRecycledSupported())
            m_strRecycledFormat = m_pRecordset->GetRecycledClipboardFormat();
        DFilterTreeData* data = GetFilterData();
        data->BeginCheck();
        if (!m_strNullItem.isEmpty()) {
            const long none = 0;
            m_hNullItem = InsertItem(m_strNullItem, GetRootItem(), data->IsCheck(0) ? 1 : 0, 0,
                GetImageLeaf(none), DFilterView::ItemFirst);
            m_mapItems.insert(0, m_hNullItem);
            OnItemSetAttrib(m_hNullItem);
            if (const unsigned menu = CommandItem(0))
                GetView()->SetItemCommand(m_hNullItem, menu);
        }
        AddTreeItem(0, false);
        data->EndCheck();
        if (IsRadioButton() && data->GetCount() < 1 && GetRootItem()->childCount() > 0) {
            QTreeWidgetItem* first = GetRootItem()->child(0);
            data->Set(GetIdItem(first));
            GetView()->SetRadioButton(first, GetRootItem());
        }
        SetTreeItemColor();
    } catch (const DException& e) {
        ReportError(e);
    }
}

void DFilterDBTree::RefreshParentImage(QTreeWidgetItem* parent)
{
    if (!parent || GetImagePerItem() <= 1 || !GetView())
        return;
    const int image = parent->childCount() == 0 ? GetImageLeaf(parent)
        : parent->isExpanded()                  ? GetImageExpanded(parent)
                                                : GetImageCollapsed(parent);
    GetView()->SetItemImage(parent, image);
}

QTreeWidgetItem* DFilterDBTree::AddTreeItem(long id, bool single)
{
    if (!GetView() || !GetRootItem())
        return nullptr;
    if (single && id != 0 && m_mapItems.contains(id))
        return m_mapItems.value(id);
    Guard guard(this);
    if (!guard.IsOk())
        return nullptr;
    TabexRecordset* rs = m_pRecordset;
    m_nFlags = rs->GetIdIndex() >= 0 && rs->GetIdParentIndex() >= 0 ? (m_nFlags | flagDataTree)
                                                                    : (m_nFlags & ~flagDataTree);
    const bool onlySelected = OnLoadSelected() != 0;
    QQueue<StackAddItem> queue;
    QTreeWidgetItem* parentItem = nullptr;
    if (single) {
        const TabexBookmark bookmark = rs->GetBookmark(id);
        if (bookmark.IsNull())
            return nullptr;
        TabexBookmark prev = rs->GetPrev(bookmark);
        while (onlySelected && !prev.IsNull() && !rs->IsSelected(prev))
            prev = rs->GetPrev(prev);
        const TabexBookmark parent = rs->GetParent(bookmark);
        parentItem
            = parent.IsNull() ? GetRootItem() : m_mapItems.value(rs->GetId(parent), GetRootItem());
        QTreeWidgetItem* after
            = !m_strNullItem.isEmpty() && parentItem == GetRootItem() && m_hNullItem
            ? m_hNullItem
            : DFilterView::ItemFirst;
        if (!prev.IsNull())
            if (QTreeWidgetItem* p = m_mapItems.value(rs->GetId(prev)))
                after = p;
        queue.enqueue({bookmark, parentItem, after});
    } else {
        TabexBookmark first;
        if (id == 0) {
            first = rs->GetFirst();
            parentItem = GetRootItem();
        } else {
            first = rs->GetFirstChildren(rs->GetBookmark(id));
            parentItem = m_mapItems.value(id, GetRootItem());
        }
        for (TabexBookmark b = first; !b.IsNull(); b = rs->GetNext(b))
            queue.enqueue({b, parentItem, DFilterView::ItemLast});
    }
    QTreeWidgetItem* result = nullptr;
    DFilterTreeData* data = GetFilterData();
    try {
        while (!queue.isEmpty()) {
            const StackAddItem entry = queue.dequeue();
            if (onlySelected && !rs->IsSelected(entry.bookmark))
                continue;
            QString text;
            try {
                text = TextItem(rs, entry.bookmark);
            } catch (const DException&) {
                text.clear();
            }
            const long rowId = rs->GetId(entry.bookmark);
            const unsigned menu = CommandItem(rowId);
            const int image = rs->GetFirstChildren(entry.bookmark).IsNull()
                ? GetImageLeaf(rowId)
                : GetImageCollapsed(rowId);
            QTreeWidgetItem* item = InsertItem(
                text, entry.parent, data->IsCheck(rowId) ? 1 : 0, rowId, image, entry.after);
            m_mapItems.insert(rowId, item);
            if (!result)
                result = item;
            OnItemSetAttrib(item);
            SetItemExtraText(item);
            if (menu)
                GetView()->SetItemCommand(item, menu);
            for (TabexBookmark c = rs->GetFirstChildren(entry.bookmark); !c.IsNull();
                 c = rs->GetNext(c))
                queue.enqueue({c, item, DFilterView::ItemLast});
        }
    } catch (const DException&) {
        // The rows inserted so far stay.
    }
    if (parentItem && parentItem != GetRootItem())
        RefreshParentImage(parentItem);
    SetTreeItemColor();
    return result;
}

QTreeWidgetItem* DFilterDBTree::GetItemOfId(long id, QTreeWidgetItem* otherwise) const
{
    if (id == 0)
        return m_hNullItem ? m_hNullItem : otherwise;
    return m_mapItems.value(id, otherwise);
}

void DFilterDBTree::DeleteTreeItem(long id)
{
    QTreeWidgetItem* item = id != 0 ? m_mapItems.value(id) : nullptr;
    if (!item || !GetView())
        return;
    QList<QTreeWidgetItem*> stack {item};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* i = stack.takeLast();
        const long key = GetIdItem(i);
        if (m_mapItems.value(key) == i)
            m_mapItems.remove(key);
        for (int c = 0; c < i->childCount(); ++c)
            stack << i->child(c);
    }
    QTreeWidgetItem* parent = item->parent();
    GetView()->DeleteItem(item);
    if (parent && parent != GetRootItem() && parent->childCount() == 0)
        GetView()->SetItemImage(parent, GetImageLeaf(parent));
    SetTreeItemColor();
}

void DFilterDBTree::ReparentTreeItem(long id)
{
    DeleteTreeItem(id);
    AddTreeItem(id, true);
}

void DFilterDBTree::SetItemTextOf(QTreeWidgetItem* item, long id)
{
    QString text;
    try {
        Guard guard(this);
        if (guard.IsOk())
            text = TextItem(m_pRecordset, m_pRecordset->GetBookmark(id));
    } catch (const DException&) {
        text.clear();
    }
    GetView()->SetItemText(item, text);
}

// ---- notification ----

void DFilterDBTree::SinkAdviseItemAdd(long id)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, id, m_pRecordset, this);
}

void DFilterDBTree::SinkAdviseItemRemove(long id)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemRemove, id, m_pRecordset, this);
}

void DFilterDBTree::SinkAdviseItemRemoveEnd()
{
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemRemoveEnd, 0, m_pRecordset, this);
}

void DFilterDBTree::SinkAdviseItemEdit(long id)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemEdit, id, m_pRecordset, this);
}

void DFilterDBTree::SinkAdviseItemReparent(long id)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemReparent, id, m_pRecordset, this);
}

void DFilterDBTree::OnSinkUpdate(DSinkServer* server, long hint)
{
    if (!GetView() || !GetRootItem())
        return;
    if (hint == 0 && (!server || !server->SinkGetItemData())) {
        Load();
        return;
    }
    const DSinkServer::SinkItemData_t* item = server ? server->SinkGetItemData() : nullptr;
    if (!item)
        return;
    switch (item->event) {
    case DSinkServer::SinkItemRemove:
        OnSinkItemRemove(item->id);
        break;
    case DSinkServer::SinkItemAdd:
        OnSinkItemAdd(item->id);
        break;
    case DSinkServer::SinkItemEdit:
        OnSinkItemEdit(item->id);
        break;
    case DSinkServer::SinkItemReparent:
        OnSinkItemReparent(item->id);
        break;
    case DSinkServer::SinkItemUpdateBegin:
        DeleteAllItems();
        m_mapItems.clear();
        m_hNullItem = nullptr;
        break;
    case DSinkServer::SinkItemUpdate:
        if (m_pRecordset)
            try {
                m_pRecordset->Requery();
            } catch (const DException&) {
            }
        break;
    case DSinkServer::SinkItemUpdateEnd:
        Load();
        break;
    default:
        break;
    }
}

void DFilterDBTree::OnSinkItemAdd(long id)
{
    AddTreeItem(id, true);
}

void DFilterDBTree::CollectSubtree(long id, QList<long>& ids)
{
    const TabexBookmark start = m_pRecordset->GetBookmark(id);
    if (start.IsNull())
        return;
    QList<TabexBookmark> stack {start};
    while (!stack.isEmpty()) {
        const TabexBookmark b = stack.takeLast();
        ids << m_pRecordset->GetId(b);
        for (TabexBookmark c = m_pRecordset->GetFirstChildren(b); !c.IsNull();
             c = m_pRecordset->GetNext(c))
            stack << c;
    }
}

void DFilterDBTree::OnSinkItemRemove(long id)
{
    try {
        Guard guard(this);
        if (guard.IsOk()) {
            QList<long> ids;
            CollectSubtree(id, ids);
            for (long i : ids)
                GetFilterData()->Remove(i);
        }
    } catch (const DException&) {
    }
    DeleteTreeItem(id);
}

void DFilterDBTree::OnSinkItemEdit(long id)
{
    if (QTreeWidgetItem* item = id ? m_mapItems.value(id) : nullptr) {
        SetItemTextOf(item, id);
        OnItemSetAttrib(item);
    }
}

void DFilterDBTree::OnSinkItemReparent(long id)
{
    DeleteTreeItem(id);
    AddTreeItem(id, true);
}

void DFilterDBTree::OnItemSetAttrib(QTreeWidgetItem*)
{
}

// ---- commands ----

int DFilterDBTree::AddItem(QTreeWidgetItem* item, CommandType type, int run)
{
    if (!IsEditable() || IsReadOnly() || !item)
        return 0;
    if (!run) {
        const bool root = item == GetRootItem();
        const bool rootEmpty = GetRootItem() && GetRootItem()->childCount() == 0;
        switch (type) {
        case cmdInsertAt:
            return item != m_hNullItem && (!root || rootEmpty) ? 1 : 0;
        case cmdInsertAfter:
            return !root ? 1 : 0;
        case cmdInsertChild:
            return IsDataTree() && item != m_hNullItem && (!root || rootEmpty) ? 1 : 0;
        default:
            return 0;
        }
    }
    if (!AddItem(item, type, 0))
        return 0;
    try {
        Guard guard(this);
        if (!guard.IsOk())
            return 0;
        const long id = OnDataItem(type, item);
        if (!id)
            return 0;
        QTreeWidgetItem* added = AddTreeItem(id, true);
        GetView()->SelectItem(added);
        OnDataChange();
        SinkAdviseItemAdd(id);
        if (IsLabelProperty())
            GetView()->EditLabel(added);
        return 1;
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
}

long DFilterDBTree::OnDataItem(CommandType type, QTreeWidgetItem* item)
{
    if (IsReadOnly() || !IsEditable() || !m_pRecordset)
        return 0;
    const long id = item && item != GetRootItem() ? GetIdItem(item) : 0;
    std::unique_ptr<QDialog> dialog;
    if (!IsLabelProperty()) {
        dialog.reset(GetEditDialog(type, id));
        if (!dialog)
            return 0;
        auto* property = dynamic_cast<DFilterDBTreePropertyDlg*>(dialog.get());
        const int answer = property ? property->DoModal() : dialog->exec();
        if (answer != QDialog::Accepted)
            return 0;
    }
    switch (type) {
    case cmdInsertAt:
        m_pRecordset->AddNewAt(id);
        break;
    case cmdInsertAfter:
        if (id == 0)
            m_pRecordset->AddNewFirst(0);
        else
            m_pRecordset->AddNewAfter(id);
        break;
    case cmdInsertChild:
        m_pRecordset->AddNewLast(id);
        break;
    case cmdEdit:
        m_pRecordset->Move(id);
        m_pRecordset->Edit();
        break;
    }
    try {
        if (dialog)
            WriteEditDialog(dialog.get());
        m_pRecordset->Update();
    } catch (...) {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        throw;
    }
    return m_pRecordset->GetIdValue();
}

QDialog* DFilterDBTree::GetEditDialog(CommandType type, long id)
{
    auto* dialog = new DFilterDBTreePropertyDlg(this, type, id);
    dialog->m_bRtf = m_strRtfColumn.isEmpty() ? 0 : 1;
    if (type == cmdEdit && m_pRecordset) {
        m_pRecordset->Move(id);
        if (!m_strCodeColumn.isEmpty())
            dialog->m_strCodice = m_pRecordset->GetFieldValue(m_strCodeColumn).toString();
        if (!m_strDescriptionColumn.isEmpty())
            dialog->m_strDescrizione
                = m_pRecordset->GetFieldValue(m_strDescriptionColumn).toString();
        if (!m_strRtfColumn.isEmpty()) {
            const QByteArray bytes = m_pRecordset->GetFieldValue(m_strRtfColumn).toByteArray();
            dialog->m_pRtf->SetData(bytes.constData(), unsigned(bytes.size()));
        }
    }
    if (!m_strDescriptionColumn.isEmpty() && m_pRecordset) {
        TabexFieldInfo info;
        m_pRecordset->GetFieldInfo(m_strDescriptionColumn, info, 0xFFFFFFFF);
        dialog->SetDescrizioneLimit(info.size > 0 ? int(info.size) : -1);
    }
    return dialog;
}

void DFilterDBTree::WriteEditDialog(QDialog* dialog)
{
    auto* property = dynamic_cast<DFilterDBTreePropertyDlg*>(dialog);
    if (!property || !m_pRecordset)
        return;
    if (!m_strCodeColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strCodeColumn, property->m_strCodice);
    if (!m_strDescriptionColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strDescriptionColumn, property->m_strDescrizione);
    if (!m_strRtfColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strRtfColumn, property->m_pRtf->ToByteArray());
}

int DFilterDBTree::CheckEditDialog(QDialog*, CommandType, long)
{
    return 1;
}

int DFilterDBTree::WriteTextItem(const QString&)
{
    return 0;
}

int DFilterDBTree::DeleteItem(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem() || item == m_hNullItem)
        return 0;
    if (!run)
        return 1;
    if (DResourceLanguage::MessageBoxA(
            ArchiviLoadString(strElimino), DMB::OKCANCEL | DMB::ICONQUESTION)
        != DID::OK) {
        GetView()->setFocus();
        return 0;
    }
    const long id = GetIdItem(item);
    Guard guard(this);
    if (!guard.IsOk())
        return 0;
    // The checked ids go only once the rows are gone, so a refused deletion
    // leaves the filter as it was.
    QList<long> ids;
    CollectSubtree(id, ids);
    try {
        SinkAdviseItemRemove(id);
        m_pRecordset->Move(id);
        m_pRecordset->Delete();
    } catch (const DException& e) {
        ReportError(e);
        SinkAdviseItemAdd(id);
        return 0;
    }
    for (long i : ids)
        GetFilterData()->Remove(i);
    DeleteTreeItem(id);
    SinkAdviseItemRemoveEnd();
    OnDataChange();
    return 1;
}

int DFilterDBTree::MoveItem(QTreeWidgetItem* item, MoveType type, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem() || item == m_hNullItem)
        return 0;
    const long id = GetIdItem(item);
    if (!id)
        return 0;
    DFilterView* view = GetView();
    QTreeWidgetItem* parent = item->parent();
    QTreeWidgetItem* prev = view->GetPrevSiblingItem(item);
    QTreeWidgetItem* next = view->GetNextSiblingItem(item);
    const bool prevRow = prev && prev != m_hNullItem && GetIdItem(prev) != 0;
    if (!run) {
        switch (type) {
        case moveLevelUp:
            return IsDataTree() && parent && parent != GetRootItem() && GetIdItem(parent) != 0;
        case moveLevelDown:
            return IsDataTree() && prevRow;
        case moveUp:
            return prev && prev != m_hNullItem;
        case moveDown:
            return next && GetIdItem(next) != 0;
        }
        return 0;
    }
    if (!MoveItem(item, type, 0))
        return 0;
    Guard guard(this);
    if (!guard.IsOk())
        return 0;
    TabexRecordset* rs = m_pRecordset;
    long after = 0;
    long newParent = 0;
    const long parentId = parent == GetRootItem() ? 0 : GetIdItem(parent);
    switch (type) {
    case moveLevelUp:
        after = parentId;
        break;
    case moveLevelDown: {
        newParent = GetIdItem(prev);
        const TabexBookmark last = rs->GetLastChildren(rs->GetBookmark(newParent));
        after = last.IsNull() ? 0 : rs->GetId(last);
        break;
    }
    case moveUp: {
        QTreeWidgetItem* twoBefore = view->GetPrevSiblingItem(prev);
        if (twoBefore)
            after = GetIdItem(twoBefore);
        else
            newParent = parentId;
        break;
    }
    case moveDown:
        after = GetIdItem(next);
        break;
    }
    try {
        if (!rs->ReParent(id, after, newParent))
            return 0;
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
    DeleteTreeItem(id);
    QTreeWidgetItem* moved = AddTreeItem(id, true);
    if (type == moveLevelDown)
        RefreshParentImage(m_mapItems.value(newParent));
    else if (type == moveLevelUp)
        RefreshParentImage(m_mapItems.value(parentId));
    if (moved) {
        view->scrollToItem(moved);
        view->SelectItem(moved);
    }
    OnDataChange();
    SinkAdviseItemReparent(id);
    return 1;
}

int DFilterDBTree::PropertyItem(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem() || item == m_hNullItem
        || IsLabelProperty())
        return 0;
    if (!run)
        return 1;
    Guard guard(this);
    if (!guard.IsOk())
        return 0;
    long id = 0;
    try {
        id = OnDataItem(cmdEdit, item);
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
    if (!id)
        return 0;
    SetItemTextOf(item, id);
    OnDataChange();
    OnItemSetAttrib(item);
    SinkAdviseItemEdit(id);
    return 1;
}

int DFilterDBTree::OnBeginLabelEdit(QTreeWidgetItem* item)
{
    return IsLabelProperty() && IsEditable() && !IsReadOnly() && item && item != GetRootItem()
            && item != m_hNullItem
        ? 1
        : 0;
}

int DFilterDBTree::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    if (!OnBeginLabelEdit(item))
        return 0;
    const long id = GetIdItem(item);
    try {
        Guard guard(this);
        if (!guard.IsOk())
            return 0;
        m_pRecordset->Move(id);
        m_pRecordset->Edit();
        if (!WriteTextItem(text)) {
            m_pRecordset->CancelUpdate();
            return 0;
        }
        m_pRecordset->Update();
        SetItemTextOf(item, id);
    } catch (const DException& e) {
        if (m_pRecordset && m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        ReportError(e);
        return 0;
    }
    OnDataChange();
    SinkAdviseItemEdit(id);
    // The tree already holds the text the row gives.
    return 0;
}

int DFilterDBTree::RecycledItem(QTreeWidgetItem*, int run)
{
    if (!IsEditable() || IsReadOnly() || !IsRecycledSupported())
        return 0;
    if (!run)
        return 1;
    try {
        if (!m_pRecordset && !OpenRecordset())
            return 0;
        return m_pRecordset->ShowRecycledDialog(GetView());
    } catch (const DException&) {
        return 0;
    }
}

int DFilterDBTree::RtfFormatAllFont(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || m_strRtfColumn.isEmpty())
        return 0;
    if (!run)
        return 1;
    try {
        // Opened for good, like the recycle bin: the pane keeps working on it.
        if (!m_pRecordset && !OpenRecordset())
            return 0;
        const long id = item && item != GetRootItem() && item != m_hNullItem ? GetIdItem(item) : 0;
        return OnRtfFormatAllFont(id);
    } catch (const DException&) {
        return 0;
    }
}

int DFilterDBTree::OnRtfFormatAllFont(long id)
{
    ScribaChange change(GetView());
    if (id)
        change.SetSelect(1, 0);
    change.AddElement(1, GetTitle());
    if (!change.Ask())
        return 0;
    return ApplyRtfFormatAllFont(change, id);
}

int DFilterDBTree::ApplyRtfFormatAllFont(ScribaChange& change, long id)
{
    if (!m_pRecordset || m_strRtfColumn.isEmpty())
        return 0;
    if (change.IsSelect()) {
        if (!id || !change.BeginChange(1))
            return 0;
        ChangeRichRow(*m_pRecordset, id, m_strRtfColumn, m_strDescriptionColumn, change);
        change.EndChange();
        return 1;
    }
    if (!change.BeginChange(int(m_pRecordset->GetCount())))
        return 0;
    QList<long> ids;
    for (TabexRecordsetForEach walk(m_pRecordset, false); walk.next();)
        ids << walk.id();
    for (long row : ids) {
        ChangeRichRow(*m_pRecordset, row, m_strRtfColumn, m_strDescriptionColumn, change);
        if (!change.StepIt())
            return 0;
    }
    change.EndChange();
    return 1;
}

int DFilterDBTree::Breve(QTreeWidgetItem*, int run)
{
    if (!IsEditable() || IsReadOnly() || m_strRtfColumn.isEmpty() || !IsBreveSupported())
        return 0;
    if (!run)
        return 1;
    try {
        if (!m_pRecordset && !OpenRecordset())
            return 0;
        DFilterDBTreeBreve sheet(this, GetView(), 0);
        return sheet.exec() == QDialog::Accepted ? 1 : 0;
    } catch (const DException&) {
        return 0;
    }
}

// ---- short descriptions ----

DFilterDBTreeBreve::DFilterDBTreeBreve(DFilterDBTree* filter, QWidget* parent, unsigned flags)
    : DBreve(parent, flags)
    , m_pFilter(filter)
{
}

int DFilterDBTreeBreve::IsElementSelected()
{
    return m_pFilter->GetFilterData()->IsApplied();
}

void DFilterDBTreeBreve::LoopSelected(DProgress& progress)
{
    Loop(progress, true);
}

void DFilterDBTreeBreve::LoopAll(DProgress& progress)
{
    Loop(progress, false);
}

void DFilterDBTreeBreve::Loop(DProgress& progress, bool selected)
{
    TabexRecordset* rs = m_pFilter->GetRecordset();
    if (!rs)
        return;
    // The ids first: writing a row must not disturb the walk.
    QList<long> ids;
    for (TabexRecordsetForEach walk(rs, false); walk.next();)
        if (!selected || m_pFilter->GetFilterData()->Get(walk.id()))
            ids << walk.id();
    progress.SetRange(0, int(ids.size()));
    for (long id : ids) {
        if (progress.CheckCancel())
            break;
        try {
            DoRow(id);
        } catch (const DException&) {
            // The row stays as it was; the others still get their markers.
            if (rs->IsUpdate())
                rs->CancelUpdate();
        }
        progress.StepIt();
    }
}

void DFilterDBTreeBreve::DoRow(long id)
{
    TabexRecordset* rs = m_pFilter->GetRecordset();
    if (!m_bIndexes) {
        m_bIndexes = true;
        m_nRtf = rs->GetFieldIndex(m_pFilter->GetRtfColumn());
        const QString description = m_pFilter->GetDescriptionColumn();
        if (!description.isEmpty()) {
            m_nDescription = rs->GetFieldIndex(description);
            m_nLimit = DescriptionLimit(*rs, description);
        }
    }
    if (m_nRtf < 0)
        return;
    rs->Move(id);
    const QByteArray bytes = rs->GetFieldValue(m_nRtf).toByteArray();
    DByteBuffer rich;
    rich.SetData(bytes.constData(), unsigned(bytes.size()));
    if (!DoBreve(rich))
        return;
    rs->Edit();
    rs->SetFieldValue(m_nRtf, rich.ToByteArray());
    if (m_nDescription >= 0)
        rs->SetFieldValue(m_nDescription, PlainDescription(rich, m_nLimit));
    rs->Update();
}

int DFilterDBTree::Recode(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || m_strCodeColumn.isEmpty())
        return 0;
    const long id = item ? GetIdItem(item) : 0;
    return OnRecode(id, run);
}

int DFilterDBTree::OnRecode(long, int)
{
    return 0;
}

int DFilterDBTree::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    switch (id) {
    case idInsert:
        AddItem(item, cmdInsertAt, 1);
        return 1;
    case idInsertAfter:
        AddItem(item, cmdInsertAfter, 1);
        return 1;
    case idInsertChild:
        AddItem(item, cmdInsertChild, 1);
        return 1;
    case idDelete:
        DeleteItem(item, 1);
        return 1;
    case idLevelUp:
        MoveItem(item, moveLevelUp, 1);
        return 1;
    case idLevelDown:
        MoveItem(item, moveLevelDown, 1);
        return 1;
    case idMoveUp:
        MoveItem(item, moveUp, 1);
        return 1;
    case idMoveDown:
        MoveItem(item, moveDown, 1);
        return 1;
    case idCopy:
        CopyItem(item, 1);
        return 1;
    case idPaste:
        PasteItem(item, 1);
        return 1;
    case idRecycled:
        RecycledItem(item, 1);
        return 1;
    case idRecode:
        Recode(item, 1);
        return 1;
    case idRtfFormat:
        RtfFormatAllFont(item, 1);
        return 1;
    case idBreve:
        Breve(item, 1);
        return 1;
    case idProperty:
        PropertyItem(item, 1);
        return 1;
    default:
        return DFilterTree::OnItemCommand(item, id);
    }
}

int DFilterDBTree::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    int enable = -1;
    switch (id) {
    case idInsert:
        enable = AddItem(item, cmdInsertAt, 0);
        break;
    case idInsertAfter:
        enable = AddItem(item, cmdInsertAfter, 0);
        break;
    case idInsertChild:
        enable = AddItem(item, cmdInsertChild, 0);
        break;
    case idDelete:
        enable = DeleteItem(item, 0);
        break;
    case idLevelUp:
        enable = MoveItem(item, moveLevelUp, 0);
        break;
    case idLevelDown:
        enable = MoveItem(item, moveLevelDown, 0);
        break;
    case idMoveUp:
        enable = MoveItem(item, moveUp, 0);
        break;
    case idMoveDown:
        enable = MoveItem(item, moveDown, 0);
        break;
    case idCopy:
        enable = CopyItem(item, 0);
        break;
    case idPaste:
        enable = PasteItem(item, 0);
        break;
    case idRecycled:
        enable = RecycledItem(item, 0);
        if (update && enable && m_pRecordset)
            update->SetCheck(m_pRecordset->IsRecycledDialogShow());
        break;
    case idRecode:
        enable = Recode(item, 0);
        break;
    case idRtfFormat:
        enable = RtfFormatAllFont(item, 0);
        break;
    case idBreve:
        enable = Breve(item, 0);
        break;
    case idProperty:
        enable = PropertyItem(item, 0);
        break;
    default:
        return DFilterTree::OnItemCommandUpdate(item, id, update);
    }
    if (update)
        update->Enable(enable != 0);
    return 1;
}

int DFilterDBTree::OnItemCommandMenu(QTreeWidgetItem* item, DMenu& menu, QPoint&)
{
    if (!RecycledItem(item, 0))
        menu.DeleteItem(idRecycled);
    if (IsLabelProperty())
        menu.DeleteItem(idProperty);
    if (!IsDataTree()) {
        menu.DeleteItem(idInsertChild);
        menu.DeleteItem(idLevelUp);
        menu.DeleteItem(idLevelDown);
    }
    if (!RtfFormatAllFont(item, 0))
        menu.DeleteItem(idRtfFormat);
    if (!Recode(item, 0))
        menu.DeleteItem(idRecode);
    if (!Breve(item, 0))
        menu.DeleteItem(idBreve);
    return 1;
}

// ---- clipboard and drag and drop ----

void DFilterDBTree::SerializeItem(DDataSource& source, long id)
{
    TabexDatabase* database = m_pRecordset ? m_pRecordset->GetDatabase() : m_pDatabase;
    if (database)
        source << *database;
    else
        source << TabexDatabase();
    source << qint32(m_pRecordset ? m_pRecordset->GetArchiveDefault() : 0);
    DFilterTree::SerializeItem(source, id);
}

int DFilterDBTree::DeserializeItem(
    DDataObject& data, TabexDatabase& database, long& archive, long& id)
{
    qint32 value = 0;
    qint32 kind = 0;
    data >> database >> value;
    archive = value;
    data >> kind >> value;
    id = value;
    return 1;
}

int DFilterDBTree::CopyItem(QTreeWidgetItem* item, int run)
{
    if (!item || item == GetRootItem() || item == m_hNullItem || GetClipFormat().isEmpty())
        return 0;
    if (!run)
        return 1;
    const long id = GetIdItem(item);
    if (!id)
        return 0;
    Guard guard(this);
    DDataSource source(1, GetRootItem()->text(0) + QStringLiteral(": ") + item->text(0));
    SerializeItem(source, id);
    source.CloseData(GetClipFormat());
    return 1;
}

int DFilterDBTree::PasteItem(QTreeWidgetItem* item, int run)
{
    if (GetClipFormat().isEmpty() || !item || item == GetRootItem() || item == m_hNullItem
        || !IsEditable() || IsReadOnly() || !DClipboard::IsFormatAvailable(GetClipFormat()))
        return 0;
    if (!run)
        return 1;
    DDataObject data;
    data.AttachClipboard();
    int moved = 0;
    long id = 0;
    try {
        id = CopyData(data, item, 0, moved);
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
    if (QTreeWidgetItem* pasted = id ? m_mapItems.value(id) : nullptr)
        GetView()->SelectItem(pasted);
    OnDataChange();
    return 1;
}

void DFilterDBTree::OnBeginDrag(QTreeWidgetItem* item)
{
    if (GetClipFormat().isEmpty() || !item || item == m_hNullItem || !GetView())
        return;
    const long id = GetIdItem(item);
    if (!id)
        return;
    DDataSource source;
    {
        Guard guard(this);
        SerializeItem(source, id);
    }
    source.CloseData(GetClipFormat());
    source.DoDragDrop(GetView(), Qt::CopyAction);
}

int DFilterDBTree::OnDragOver(const QMimeData* data, QTreeWidgetItem* item)
{
    if (!item || !data)
        return 0;
    const bool own = !GetClipFormat().isEmpty() && data->hasFormat(GetClipFormat());
    const bool bin = !m_strRecycledFormat.isEmpty() && data->hasFormat(m_strRecycledFormat);
    if ((own || bin) && IsEditable() && !IsReadOnly())
        return int(Qt::CopyAction);
    return DFilterTree::OnDragOver(data, item);
}

int DFilterDBTree::OnDropEx(const QMimeData* data, int, int allowed, QTreeWidgetItem* item)
{
    if (!data)
        return 0;
    if (!GetClipFormat().isEmpty() && data->hasFormat(GetClipFormat()) && IsEditable()
        && !IsReadOnly()) {
        if (!item)
            return 0;
        const Qt::DropAction effect = DAskDropEffect(Qt::DropActions(allowed));
        if (effect == Qt::IgnoreAction)
            return 0;
        DDataObject object(data);
        int moved = 0;
        long id = 0;
        try {
            id = CopyData(object, item, effect == Qt::MoveAction ? 1 : 0, moved);
        } catch (const DException& e) {
            ReportError(e);
            return 0;
        }
        if (!id)
            return 0;
        if (QTreeWidgetItem* dropped = m_mapItems.value(id)) {
            GetView()->scrollToItem(dropped);
            GetView()->SelectItem(dropped);
        }
        OnDataChange();
        return moved ? 0 : int(effect);
    }
    if (!m_strRecycledFormat.isEmpty() && data->hasFormat(m_strRecycledFormat) && IsEditable()
        && !IsReadOnly())
        return RecycledDrop(data, allowed, item);
    return DFilterTree::OnDropEx(data, 0, allowed, item);
}

bool DFilterDBTree::Destination(QTreeWidgetItem* target, long& parent, long& after)
{
    parent = 0;
    after = 0;
    if (target == GetRootItem() || target == m_hNullItem || GetIdItem(target) == 0) {
        const TabexBookmark last = m_pRecordset->GetLast();
        after = last.IsNull() ? 0 : m_pRecordset->GetId(last);
        return true;
    }
    const long t = GetIdItem(target);
    if (AddItem(target, cmdInsertAt, 0)) {
        const TabexBookmark b = m_pRecordset->GetBookmark(t);
        const TabexBookmark p = m_pRecordset->GetParent(b);
        const TabexBookmark prev = m_pRecordset->GetPrev(b);
        parent = p.IsNull() ? 0 : m_pRecordset->GetId(p);
        after = prev.IsNull() ? 0 : m_pRecordset->GetId(prev);
        return true;
    }
    if (AddItem(target, cmdInsertChild, 0)) {
        parent = t;
        after = 0;
        return true;
    }
    message(strNonConsentita);
    return false;
}

int DFilterDBTree::RecycledDrop(const QMimeData* data, int allowed, QTreeWidgetItem* target)
{
    if (!target)
        return 0;
    const Qt::DropAction effect = DAskDropEffect(Qt::DropActions(allowed));
    DDataObject object(data);
    if (!object.OpenData(m_strRecycledFormat))
        return 0;
    try {
        Guard guard(this);
        if (!guard.IsOk())
            return 0;
        long parent = 0;
        long after = 0;
        if (!Destination(target, parent, after))
            return 0;
        TabexDatabase identity;
        qint32 archive = 0;
        object >> identity >> archive;
        if (!m_pRecordset->GetDatabase() || !m_pRecordset->GetDatabase()->IsSame(identity)
            || archive != m_pRecordset->GetArchiveDefault()) {
            message(strAltroCestino);
            return 0;
        }
        for (;;) {
            qint32 id = 0;
            object >> id;
            if (id == 0)
                break;
            const long restored = m_pRecordset->RecycledRestore(id, 0, after, parent);
            if (restored) {
                AddTreeItem(restored, true);
                SinkAdviseItemAdd(restored);
            }
        }
        OnDataChange();
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
    return int(effect);
}

TabexDatabase* DFilterDBTree::OnFindOpenDatabase(const TabexDatabase& identity)
{
    for (TabexDatabase* database : DArchiviGetDatabaseList())
        if (database && database->IsOpen() && database->IsSame(identity))
            return database;
    return nullptr;
}

int DFilterDBTree::GetSourceRecordset(
    DDataObject& data, TabexRecordset*& recordset, int& created, long& id)
{
    recordset = nullptr;
    created = 0;
    id = 0;
    TabexDatabase identity;
    long archive = 0;
    try {
        if (!DeserializeItem(data, identity, archive, id))
            return 0;
    } catch (const DException&) {
        return 0;
    }
    TabexDatabase* own = m_pRecordset->GetDatabase();
    TabexDatabase* source = own && own->IsSame(identity) ? own : OnFindOpenDatabase(identity);
    // Only a database the program already has open: the data names a database,
    // it does not get to open one.
    if (!source || !source->IsOpen())
        return 0;
    if (source == own && archive == m_pRecordset->GetArchiveDefault()) {
        recordset = m_pRecordset;
        return 1;
    }
    auto copy = std::make_unique<TabexRecordset>(source);
    if (!m_pRecordset->GetOpenQuery().isEmpty())
        copy->SetOpenQuery(m_pRecordset->GetOpenQuery());
    else
        copy->SetOpenTable(m_pRecordset->GetTableName());
    // The open parameters begin with the archive's when the recordset has one;
    // the copy binds its own archive.
    QVariantList parameters = m_pRecordset->GetOpenParameters();
    if (!m_pRecordset->GetArchiveName().isEmpty() && m_pRecordset->GetArchiveDefault()
        && !parameters.isEmpty())
        parameters.removeFirst();
    copy->SetOpenFilter(m_pRecordset->GetOpenFilter(), parameters);
    copy->SetOpenOrder(m_pRecordset->GetOpenOrder());
    copy->SetTree(m_pRecordset->GetIdName(), m_pRecordset->GetIdParentName(),
        m_pRecordset->GetInsOrderName(), m_pRecordset->GetArchiveName());
    if (archive != 0)
        copy->SetArchiveDefault(archive);
    copy->Open();
    recordset = copy.release();
    created = 1;
    return 1;
}

DFilterDBTreeCopyWizard* DFilterDBTree::GetCopyWizard()
{
    return new DFilterDBTreeCopyWizard(this);
}

long DFilterDBTree::CopyData(DDataObject& data, QTreeWidgetItem* target, int move, int& moved)
{
    moved = 0;
    if (GetClipFormat().isEmpty() || !IsEditable() || IsReadOnly()
        || !data.OpenData(GetClipFormat()))
        return 0;
    WaitCursor wait;
    Guard guard(this);
    if (!guard.IsOk())
        return 0;
    TabexRecordset* source = nullptr;
    int created = 0;
    long sourceId = 0;
    if (!GetSourceRecordset(data, source, created, sourceId))
        return 0;
    std::unique_ptr<TabexRecordset> owned(created ? source : nullptr);
    auto cleanup = qScopeGuard([&] {
        if (owned && owned->IsStateOpen())
            owned->Close();
    });
    if (source->GetBookmark(sourceId).IsNull())
        return 0;
    const bool inside = source == m_pRecordset;
    if (move && inside) {
        for (QTreeWidgetItem* i = target; i && i != GetRootItem(); i = i->parent())
            if (GetIdItem(i) == sourceId) {
                message(strRimosso);
                return 0;
            }
    }
    long parent = 0;
    long after = 0;
    if (!Destination(target, parent, after))
        return 0;
    if (move && inside) {
        const bool onRoot = target == GetRootItem() || target == m_hNullItem;
        if (onRoot && after == sourceId) {
            const TabexBookmark prev = m_pRecordset->GetPrev(m_pRecordset->GetBookmark(sourceId));
            after = prev.IsNull() ? 0 : m_pRecordset->GetId(prev);
        } else if (!onRoot && after == sourceId) {
            return 0;
        }
        if (!m_pRecordset->ReParent(sourceId, after, parent))
            return 0;
        ReparentTreeItem(sourceId);
        SinkAdviseItemReparent(sourceId);
        moved = 1;
        return sourceId;
    }
    source->ResetSelect();
    source->SetSelected(source->GetBookmark(sourceId));
    source->AnalizeSelect(TabexRecordset::analizeBranch);
    std::unique_ptr<DFilterDBTreeCopyWizard> wizard(GetCopyWizard());
    if (!wizard->LoadData(source))
        return 0;
    if (!move && WizardGetState() && wizard->DoModal() != DCopyWizard::IDOK)
        return 0;
    DProgress progress(GetView());
    progress.SetRange(0, 100);
    if (wizard->Copy(m_pRecordset, after, parent, &progress) <= 0)
        return 0;
    const long first = wizard->GetIdFirstItemCopyed();
    if (first) {
        AddTreeItem(first, true);
        SinkAdviseItemAdd(first);
    }
    return first;
}

QList<long> DFilterDBTree::LoadSelected()
{
    QList<long> ids;
    if (!m_pRecordset && !OpenRecordset())
        return ids;
    TabexRecordset* recordset = m_pRecordset;
    if (!recordset)
        return ids;
    recordset->ResetSelect();
    if (!OnLoadSelected())
        GetFilterData()->SelectRows(recordset, 0);
    QList<TabexBookmark> stack;
    for (TabexBookmark b = recordset->GetLast(); !b.IsNull(); b = recordset->GetPrev(b))
        stack << b;
    while (!stack.isEmpty()) {
        const TabexBookmark b = stack.takeLast();
        if (recordset->IsSelected(b))
            ids << recordset->GetId(b);
        for (TabexBookmark c = recordset->GetLastChildren(b); !c.IsNull();
             c = recordset->GetPrev(c))
            stack << c;
    }
    return ids;
}
