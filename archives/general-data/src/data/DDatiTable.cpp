// The data tree of the general data: opening, key paths, deletion with the
// recycle bin, and the hooks of the database layer's export, import and copy.

#include <praedia/DDatiTable.h>
#include <praedia/Praedia.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DProgress.h>

#include <scriba/Scriba.h>

#include <tabex/TabexRecycled.h>
#include <tabex/TabexTableMaps.h>

#include <QApplication>
#include <QBuffer>
#include <QCursor>

#include <memory>

DDatiTable::DDatiTable(TabexDatabase* database)
    : TabexTreeRecordset<DDatiTableItem>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnIdParent(&m_IdParent, QStringLiteral("IdParent"));
    AddColumnIdArchive(&m_IdArchivio, QStringLiteral("IdArchivio"));
    AddColumnOrder(&m_Order, QStringLiteral("Order"));
    AddColumn(&m_Name, QStringLiteral("Name"));
    AddColumn(&m_Description, QStringLiteral("Description"));
    AddColumn(&m_Value, QStringLiteral("Value"));
    AddColumn(&m_ValueType, QStringLiteral("ValueType"));
    m_Description.SetLoadOnUse();
    m_Description.SetCompress();
    m_Value.SetLoadOnUse();
    m_Value.SetCompress();
    SetOpenTable(QStringLiteral("Praedia"), 1);
}

DDatiTable::~DDatiTable()
{
    RemoveFromOpenList(this);
}

int DDatiTable::Open(long archiveId, DProgress* progress)
{
    m_IdArchivio.SetDefaultValue(archiveId);
    const int result = TabexTreeRecordset<DDatiTableItem>::Open(archiveId, progress);
    DefineRecycled(QStringLiteral("RecycledPraedia"), recycledVersion);
    AddToOpenList(this, archiveId);
    return result;
}

void DDatiTable::Close()
{
    RemoveFromOpenList(this);
    if (TabexRecycled* bin = GetRecycled(); bin && bin->IsStateOpen())
        bin->Close();
    TabexTreeRecordset<DDatiTableItem>::Close();
}

void DDatiTable::OnItemGetData(Item_t* item)
{
    item->m_strName = m_Name.GetValue().left(PraediaMaxName);
    item->m_nValueType = m_ValueType.IsNull() ? 0 : m_ValueType.GetValue();
}

// Key lookup. The path is walked segment by segment from the root items (or,
// for a key that begins with ".", from the children of `start`); the state of
// the walk remembers whether it went through a table, so that a key that runs
// into a table's rows and cells can tell the caller it addresses a table's
// contents even where no cell item exists.
DDatiTable::Item_t* DDatiTable::FindKey(const QString& key, Item_t* start, int* intoTable)
{
    if (intoTable)
        *intoTable = 0;
    if (key.isNull())
        return nullptr;
    enum { plain, table, row, cell } state = plain;
    QString path;
    Item_t* current = nullptr;
    Item_t* candidates = nullptr;
    Item_t* tableItem = nullptr;
    if (start && key.startsWith(u'.')) {
        path = key.mid(1);
        current = start;
        candidates = start->GetFirstChild();
    } else {
        path = key;
        candidates = GetFirst();
    }
    QString segment;
    Item_t* found = nullptr;
    for (;;) {
        if (current) {
            if (current->m_nValueType == typeTable) {
                state = table;
                tableItem = current;
            } else if (current->m_nValueType == typeRow) {
                state = row;
                tableItem = current->GetParent();
            } else {
                state = state == row ? cell : plain;
            }
        }
        if (path.isEmpty()) {
            found = current;
            break;
        }
        const qsizetype dot = path.indexOf(u'.');
        if (dot == 0) {
            found = current;
            break;
        }
        segment = dot < 0 ? path : path.left(dot);
        path = dot < 0 ? QString() : path.mid(dot + 1);
        Item_t* match = nullptr;
        for (Item_t* c = candidates; c; c = c->GetNext())
            if (KeyTextTransform(c->m_strName, -1) == segment) {
                match = c;
                break;
            }
        if (!match) {
            found = nullptr;
            break;
        }
        current = match;
        candidates = match->GetFirstChild();
    }
    if (intoTable) {
        if (state == table || state == cell) {
            *intoTable = 1;
        } else if (state == row && !segment.isEmpty() && tableItem) {
            MoveItem(tableItem);
            DataEditTable value;
            if (ReadValue(value)) {
                try {
                    const ColumnList_t list = ReadColumns(value.columns);
                    for (const Column_t& column : list.columns)
                        if (KeyTextTransform(column.Name, -1) == segment)
                            *intoTable = 1;
                } catch (const DException&) {
                }
            }
        }
    }
    return found;
}

QString DDatiTable::NameString(long id)
{
    Item_t* item = Get(id);
    if (!item)
        return QString();
    QStringList names;
    for (Item_t* i = item; i; i = i->GetParent())
        names.prepend(i->m_strName);
    return names.join(u'.');
}

int DDatiTable::HasViewChildren(Item_t* item)
{
    for (Item_t* c = item ? item->GetFirstChild() : nullptr; c; c = c->GetNext())
        if (c->m_nValueType != typeRow)
            return 1;
    return 0;
}

void DDatiTable::Delete(long id, DProgress* progress)
{
    DProgress* before = m_pDeleteProgress;
    m_pDeleteProgress = progress;
    try {
        TabexTreeRecordset<DDatiTableItem>::Delete(id, progress);
    } catch (...) {
        m_pDeleteProgress = before;
        throw;
    }
    m_pDeleteProgress = before;
}

void DDatiTable::Delete(long id, int showProgress)
{
    if (!showProgress) {
        Delete(id, static_cast<DProgress*>(nullptr));
        return;
    }
    Item_t* item = Get(id);
    DProgress progress;
    progress.SetTitle(PraediaLoadString(PraediaString::Eliminazione));
    progress.SetRange(0, int(item ? item->CountAllChildren() + 1 : 1));
    progress.SetStep(1);
    progress.EnableCancel(0);
    Delete(id, &progress);
}

int DDatiTable::OnDelete(Item_t* item, DProgress* progress)
{
    if (!progress)
        progress = m_pDeleteProgress;
    if (progress)
        progress->StepIt();
    return TabexRecordset::OnDelete(item->bookmark);
}

// ---- recycle bin ----

namespace {

void writeSubtree(DDatiTable& table, DArchive& ar, DDatiTable::Item_t* first, bool alone)
{
    for (DDatiTable::Item_t* item = first; item; item = alone ? nullptr : item->GetNext()) {
        table.MoveItem(item);
        table.GetValue();
        table.GetDescription();
        ar << qint32(1) << table.m_Name << table.m_Value << table.m_Description
           << table.m_ValueType;
        DDatiTable::Item_t* child = item->GetFirstChild();
        ar << qint32(child ? 1 : 0);
        if (child)
            writeSubtree(table, ar, child, false);
    }
    ar << qint32(0);
}

} // namespace

void DDatiTable::RecycledBackup()
{
    RecycledSave();
}

void DDatiTable::RecycledSave()
{
    TabexRecycled* bin = GetRecycled();
    Item_t* item = Get(GetIdValue());
    if (!bin || !item)
        return;
    // Rows and cells of a table go with their table, never alone.
    if (item->m_nValueType == typeRow)
        return;
    Item_t* parent = item->GetParent();
    if (parent && parent->m_nValueType == typeRow)
        return;
    const long id = item->GetId();
    QBuffer value;
    value.open(QIODevice::WriteOnly);
    {
        DArchive ar(&value, DArchive::store);
        ar << recycledVersion;
        writeSubtree(*this, ar, item, true);
        ar.Flush();
    }
    QBuffer restore;
    restore.open(QIODevice::WriteOnly);
    {
        DArchive ar(&restore, DArchive::store);
        Item_t* prev = item->GetPrev();
        ar << recycledVersion << qint32(parent ? parent->GetId() : 0)
           << qint32(prev ? prev->GetId() : 0);
        ar.Flush();
    }
    bin->SetDatabase(GetDatabase());
    bin->AddNew();
    bin->m_IdArchive = GetArchiveDefault();
    bin->m_Name = item->m_strName;
    if (parent)
        bin->m_Position = parent->m_strName;
    DByteBuffer bytes;
    bytes.SetData(value.data().constData(), unsigned(value.data().size()));
    bin->m_Value = bytes;
    bytes.SetData(restore.data().constData(), unsigned(restore.data().size()));
    bin->m_Restore = bytes;
    bin->Update();
    Move(id);
}

DDatiTable::Item_t* DDatiTable::RecycledLoad(long afterId, long parentId)
{
    TabexRecycled* bin = GetRecycled();
    if (!bin)
        return nullptr;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;
    DByteBuffer bytes = bin->m_Value.GetValue();
    QByteArray data(reinterpret_cast<const char*>(bytes.GetData()), qsizetype(bytes.GetSize()));
    QBuffer file(&data);
    file.open(QIODevice::ReadOnly);
    DArchive ar(&file, DArchive::load);
    qint32 version = 0;
    ar >> version;
    if (version < recycledVersion)
        return nullptr;
    long first = 0;
    QList<long> stack {parentId, afterId};
    while (stack.size() > 1) {
        qint32 marker = 0;
        ar >> marker;
        if (marker == 0) {
            stack.removeLast();
            continue;
        }
        const long top = stack.last();
        AddNew(top);
        if (!top)
            SetIdParentValue(stack[stack.size() - 2]);
        ar >> m_Name >> m_Value >> m_Description >> m_ValueType;
        m_Value.SetDirty();
        m_Description.SetDirty();
        SetValue();
        SetDescription();
        Update();
        const long id = GetIdValue();
        stack.last() = id;
        if (!first)
            first = id;
        qint32 children = 0;
        ar >> children;
        if (children) {
            Item_t* item = Get(id);
            Item_t* last = item ? item->GetLastChild() : nullptr;
            stack << (last ? last->GetId() : 0);
        }
    }
    return Get(first);
}

long DDatiTable::RecycledRestore(long recycledId, long, long afterId, long parentId)
{
    TabexRecycled* bin = GetRecycled();
    if (!bin || !bin->MoveTo(recycledId))
        return 0;
    Item_t* item = RecycledLoad(afterId, parentId);
    return item ? item->GetId() : 0;
}

// ---- export, import, copy ----

void DDatiTable::OnExport(DArchive& ar, Item_t*, long)
{
    GetValue();
    GetDescription();
    ar << m_Id << m_Name << m_Value << m_Description << m_ValueType;
}

void DDatiTable::OnImport(unsigned, DArchive& ar, long hook)
{
    TabexLongColumn oldId;
    ar >> oldId >> m_Name >> m_Value >> m_Description >> m_ValueType;
    SetValue();
    SetDescription();
    Update();
    if (auto* maps = reinterpret_cast<TabexTableMaps*>(hook))
        maps->Set(QStringLiteral("Praedia"), oldId.GetValue(), GetIdValue());
}

void DDatiTable::OnSkipImport(unsigned, DArchive& ar, long)
{
    TabexLongColumn id;
    TabexTextColumn name;
    TabexLongBinaryColumn value, description;
    TabexByteColumn type;
    ar >> id >> name >> value >> description >> type;
}

void DDatiTable::OnCopy(void* source, Item_t*, long hook)
{
    auto* from = static_cast<DDatiTable*>(source);
    m_Name = from->m_Name;
    m_ValueType = from->m_ValueType;
    m_Description = from->GetDescription();
    m_Value = from->GetValue();
    SetValue();
    SetDescription();
    Update();
    if (auto* maps = reinterpret_cast<TabexTableMaps*>(hook))
        maps->Set(QStringLiteral("Praedia"), from->GetIdValue(), GetIdValue());
}
