#include <tabex/TabexRecordset.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecycled.h>

#include "dialect/TabexDialect.h"

#include <QRegularExpression>

#include <stdexcept>

namespace {

const QRegularExpression& bareTableName()
{
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    return bare;
}

// "[name]", with every "." of the name turned into "].[".
QString bracketed(const QString& name)
{
    return u'[' + QString(name).replace(u'.', QStringLiteral("].[")) + u']';
}

} // namespace

TabexRecordset::TabexRecordset(TabexDatabase* database)
    : TabexRecordsetBase(database)
{
}

TabexRecordset::~TabexRecordset()
{
    Close();
    SetDeleteCheck(nullptr, 1);
    delete m_pRecycled;
    const QList<TabexColumn*> columns = m_columns;
    m_columns.clear();
    for (TabexColumn* column : columns) {
        column->Unbind();
        column->DetachRecordset();
        if (column->IsAutoDestroy())
            delete column;
    }
}

// ---- declarative open ----

void TabexRecordset::SetOpenTable(const QString& table, int all)
{
    m_strOpenQuery = table;
    m_bAllTableColumns = all ? 1 : 0;
}

void TabexRecordset::SetOpenFilter(const QString& filter, const QVariantList& parameters)
{
    m_strOpenFilter = filter;
    m_openParameters = parameters;
}

void TabexRecordset::AddOpenFilter(const QString& filter, const QVariantList& parameters)
{
    if (filter.isEmpty())
        return;
    if (m_strOpenFilter.isEmpty()) {
        SetOpenFilter(filter, parameters);
        return;
    }
    m_strOpenFilter = u'(' + m_strOpenFilter + QStringLiteral(") AND (") + filter + u')';
    m_openParameters << parameters;
}

void TabexRecordset::SetTree(
    const QString& id, const QString& parent, const QString& order, const QString& archive)
{
    m_strIdName = id;
    m_strIdParentName = parent;
    m_strInsOrderName = order;
    m_strArchiveName = archive;
}

void TabexRecordset::SetList(const QString& id, const QString& order, const QString& archive)
{
    SetTree(id, QString(), order, archive);
}

QString TabexRecordset::GetOpenText() const
{
    const bool table = bareTableName().match(m_strOpenQuery).hasMatch();
    QString sql;
    if (table) {
        QStringList names;
        bool dynamic = false;
        for (TabexColumn* column : m_columns)
            dynamic = dynamic || column->IsDynamic();
        if (!(m_bAllTableColumns && !dynamic) && !m_columns.isEmpty()) {
            for (TabexColumn* column : m_columns)
                if (!column->IsDynamic())
                    names << column->GetQueryName();
        }
        sql = QStringLiteral("SELECT ")
            + (names.isEmpty() ? QStringLiteral("*") : names.join(QStringLiteral(", ")))
            + QStringLiteral(" FROM ") + TabexDialect::Quote(m_strOpenQuery);
    } else {
        sql = m_strOpenQuery;
    }
    QString condition;
    if (!m_strArchiveName.isEmpty() && m_lArchiveDefault)
        condition = bracketed(m_strArchiveName) + QStringLiteral("=?");
    if (!m_strOpenFilter.isEmpty())
        condition = condition.isEmpty()
            ? m_strOpenFilter
            : condition + QStringLiteral(" AND (") + m_strOpenFilter + u')';
    QStringList order;
    if (!m_strIdParentName.isEmpty())
        order << bracketed(m_strIdParentName);
    if (!m_strOpenOrder.isEmpty())
        order << m_strOpenOrder;
    if (!m_strInsOrderName.isEmpty())
        order << bracketed(m_strInsOrderName);
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QVariantList TabexRecordset::GetOpenParameters() const
{
    QVariantList parameters;
    if (!m_strArchiveName.isEmpty() && m_lArchiveDefault)
        parameters << qlonglong(m_lArchiveDefault);
    parameters << m_openParameters;
    return parameters;
}

void TabexRecordset::Open()
{
    TabexDatabase* db = GetDatabase();
    if (m_strOpenQuery.isEmpty())
        TabexThrowException(4);
    if (!db || !db->IsOpen())
        TabexThrowException(10);
    TabexRecordsetBase::Open(db, GetOpenText(), 0, GetOpenParameters());
}

void TabexRecordset::Close()
{
    UnbindSpecial();
    RemoveData();
    TabexRecordsetBase::Close();
    if (m_pRecycled)
        m_pRecycled->Close();
}

void TabexRecordset::Open(TabexRecordset* other)
{
    if (!other || other == this)
        TabexThrowException(10);
    m_strArchiveName = other->m_strArchiveName;
    m_lArchiveDefault = other->m_lArchiveDefault;
    SetDeleteCheck(nullptr, 1);
    m_pDeleteCheck = other->m_pDeleteCheck;
    m_bDeleteCheckBorrowed = m_pDeleteCheck != nullptr;
    TabexRecordsetBase::Open(static_cast<TabexRecordsetBase*>(other));
}

void TabexRecordset::Resync()
{
    TabexRecordsetBase::Resync();
    if (!IsData() || IsEOF() || IsBOF())
        return;
    if (Node* node = GetData(GetIdValue())) {
        LoadNodeRow(node);
        Load();
    }
}

void TabexRecordset::ResyncAll()
{
    TabexRecordsetBase::ResyncAll();
    if (!IsData())
        return;
    const qsizetype current = GetCurrentRow();
    for (Node* node : std::as_const(m_hash))
        if (node->row >= 0 && !IsRowDeleted(node->row))
            LoadNodeRow(node);
    MoveRow(current);
}

void TabexRecordset::Requery()
{
    if (!IsStateOpen())
        return;
    if (IsShared()) {
        // The rows are the other recordset's: only those in memory are rebuilt.
        TabexRecordsetBase::CancelUpdate();
        FollowRows();
        RemoveData();
        LoadData();
        Load();
        return;
    }
    const QString filter = GetFilter();
    const QString sort = GetOrder();
    const QVariantList parameters = m_filterParameters;
    Open();
    if (!filter.isEmpty() || !sort.isEmpty()) {
        ApplyView(filter, parameters, sort);
        m_filterParameters = parameters;
        RemoveData();
        LoadData();
        Load();
    }
}

void TabexRecordset::RequeryBase()
{
    if (IsShared())
        Requery();
    else
        TabexRecordsetBase::RequeryBase();
}

void TabexRecordset::SetFilterV(const QString& filter, const QVariantList& parameters)
{
    TabexRecordsetBase::SetFilterV(filter, parameters);
    m_filterParameters = parameters;
    RemoveData();
    LoadData();
    Load();
}

void TabexRecordset::SetOrder(const QString& sort)
{
    TabexRecordsetBase::SetOrder(sort);
    RemoveData();
    LoadData();
    Load();
}

// A whole archive read without a filter of its own: only then does a row whose
// parent is missing have no parent at all (in a filtered read the parent may
// merely be left out).
bool TabexRecordset::IsWholeTableLoaded() const
{
    return m_strOpenFilter.isEmpty() && GetFilter().isEmpty() && !HasSkippedRows() && !IsShared()
        && bareTableName().match(m_strOpenQuery).hasMatch();
}

// ---- special columns ----

void TabexRecordset::SetArchiveDefault(long id)
{
    m_lArchiveDefault = id;
    if (m_pArchiveColumn) {
        if (id)
            m_pArchiveColumn->SetDefaultValue(id);
        else
            m_pArchiveColumn->SetDefaultNull();
    }
}

long TabexRecordset::ValueOfSpecial(TabexLongColumn* column, long index) const
{
    if (column)
        return const_cast<TabexLongColumn*>(column)->GetValue();
    if (index < 0)
        return 0;
    return long(GetFieldValue(index).toLongLong());
}

void TabexRecordset::SetValueOfSpecial(TabexLongColumn* column, long index, long value)
{
    if (column)
        column->SetValue(value);
    else if (index >= 0)
        SetFieldValue(index, QVariant(qlonglong(value)));
}

long TabexRecordset::GetIdValue() const
{
    if (m_lIdIndex < 0)
        return 0;
    if (m_pIdColumn)
        return ValueOfSpecial(m_pIdColumn, m_lIdIndex);
    return long(GetFieldValue(m_lIdIndex).toLongLong());
}

long TabexRecordset::GetIdParentValue() const
{
    return ValueOfSpecial(m_pIdParentColumn, m_lIdParentIndex);
}

long TabexRecordset::GetInsOrderValue() const
{
    return ValueOfSpecial(m_pInsOrderColumn, m_lInsOrderIndex);
}

long TabexRecordset::GetArchiveValue() const
{
    return ValueOfSpecial(m_pArchiveColumn, m_lArchiveIndex);
}

void TabexRecordset::SetIdParentValue(long value)
{
    SetValueOfSpecial(m_pIdParentColumn, m_lIdParentIndex, value);
}

void TabexRecordset::SetInsOrderValue(long value)
{
    SetValueOfSpecial(m_pInsOrderColumn, m_lInsOrderIndex, value);
}

void TabexRecordset::SetArchiveValue(long value)
{
    SetValueOfSpecial(m_pArchiveColumn, m_lArchiveIndex, value);
}

// ---- columns ----

long TabexRecordset::Bind(const QString& name, const QString& table) const
{
    if (name.isEmpty())
        return -1;
    auto find = [this](const QString& candidate) -> long {
        for (long i = 0; i < CountField(); ++i) {
            TabexFieldInfo info;
            GetFieldInfo(i, info, infoName);
            if (info.name == candidate)
                return i;
        }
        const qsizetype dot = candidate.indexOf(u'.');
        if (dot >= 0) {
            const QString rest = candidate.mid(dot + 1);
            for (long i = 0; i < CountField(); ++i) {
                TabexFieldInfo info;
                GetFieldInfo(i, info, infoName);
                if (info.name == rest)
                    return i;
            }
        }
        return -1;
    };
    long index = -1;
    if (!table.isEmpty())
        index = find(table + u'.' + name);
    if (index < 0)
        index = find(name);
    if (index < 0 && name.contains(u'['))
        index = find(QString(name).remove(u'[').remove(u']'));
    if (index < 0)
        TabexThrowException(2, name);
    return index;
}

TabexColumn* TabexRecordset::Bind(TabexColumn* column, const QString& name, const QString& table)
{
    const long index = Bind(name, table);
    for (TabexColumn* bound : m_columns) {
        if (bound->GetIndex() == index && bound->IsBind()) {
            if (column && column != bound)
                TabexThrowException(20, name);
            return bound;
        }
    }
    if (!column) {
        TabexFieldInfo info;
        GetFieldInfo(index, info, infoType);
        switch (info.type) {
        case 2:
            column = new TabexShortColumn;
            break;
        case 3:
            column = new TabexLongColumn;
            break;
        case 5:
            column = new TabexDoubleColumn;
            break;
        case 7:
            column = new TabexDateColumn;
            break;
        case 11:
            column = new TabexBoolColumn;
            break;
        case 17:
            column = new TabexByteColumn;
            break;
        case 72:
            column = new TabexGUIDColumn;
            break;
        case 202:
        case 203:
            column = new TabexTextColumn;
            break;
        case 205:
            column = new TabexLongBinaryColumn;
            break;
        default:
            TabexThrowException(7, name);
        }
        column->SetAutoDestroy();
    }
    if (!m_columns.contains(column))
        m_columns << column;
    column->Init(this, name, table);
    column->Bind(int(index));
    return column;
}

void TabexRecordset::AddColumn(TabexColumn* column, const QString& name, const QString& table)
{
    if (!column)
        return;
    column->Init(this, name, table);
    AddColumn(column);
}

void TabexRecordset::AddColumn(TabexColumn* column)
{
    if (column && !m_columns.contains(column))
        m_columns << column;
}

void TabexRecordset::RemoveColumn(TabexColumn* column)
{
    m_columns.removeAll(column);
    if (m_pIdColumn == column)
        m_pIdColumn = nullptr;
    if (m_pArchiveColumn == column)
        m_pArchiveColumn = nullptr;
    if (m_pInsOrderColumn == column)
        m_pInsOrderColumn = nullptr;
    if (m_pIdParentColumn == column)
        m_pIdParentColumn = nullptr;
}

TabexColumn* TabexRecordset::GetColumn(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw std::out_of_range("TabexRecordset::GetColumn");
    return m_columns[index];
}

TabexColumn* TabexRecordset::GetColumn(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    long index = -1;
    try {
        index = GetFieldIndex(name);
    } catch (const TabexException&) {
        return nullptr;
    }
    return GetColumnIndex(index);
}

TabexColumn* TabexRecordset::GetColumnIndex(long fieldIndex) const
{
    for (TabexColumn* column : m_columns)
        if (column->GetIndex() == fieldIndex && column->IsBind())
            return column;
    return nullptr;
}

// ---- binding after the open ----

void TabexRecordset::UnbindSpecial()
{
    m_lIdIndex = m_lArchiveIndex = m_lInsOrderIndex = m_lIdParentIndex = -1;
    m_pIdColumn = m_pArchiveColumn = m_pInsOrderColumn = m_pIdParentColumn = nullptr;
    for (Index_t& index : m_indexes)
        index.lIndex = -1;
    for (FieldBuffered_t& field : m_buffered)
        field.lIndex = -1;
}

void TabexRecordset::BindSpecial()
{
    UnbindSpecial();
    auto special = [this](const QString& name) -> long {
        if (name.isEmpty())
            return -1;
        long index = -1;
        for (long i = 0; i < CountField(); ++i) {
            TabexFieldInfo info;
            GetFieldInfo(i, info, infoName | infoType);
            if (info.name.compare(QString(name).remove(u'[').remove(u']'), Qt::CaseInsensitive)
                == 0) {
                if (info.type != 3)
                    TabexThrowException(3, name);
                index = i;
            }
        }
        if (index < 0)
            index = Bind(name);
        return index;
    };
    m_lIdIndex = special(m_strIdName.isEmpty() ? QString() : m_strIdName);
    // The id column is looked for but not required: a table without one keeps
    // its rows in the base recordset only.
    m_lArchiveIndex = special(m_strArchiveName);
    m_lInsOrderIndex = special(m_strInsOrderName);
    m_lIdParentIndex = special(m_strIdParentName);
    for (Index_t& index : m_indexes)
        index.lIndex = special(index.strField);
    if (!m_buffered.isEmpty() && m_lIdIndex < 0)
        TabexThrowException(8);
    for (FieldBuffered_t& field : m_buffered)
        field.lIndex = Bind(field.strField);
}

void TabexRecordset::BindColumns()
{
    for (TabexColumn* column : m_columns) {
        if (column->GetRecordset() != this)
            column->Init(this, column->GetName(), column->GetTable());
        column->Unbind();
        column->Bind(-1);
        if (column->IsDynamic() || column->GetType() != 3)
            continue;
        auto* longColumn = static_cast<TabexLongColumn*>(column);
        const long index = column->GetIndex();
        if (index == m_lIdIndex)
            m_pIdColumn = longColumn;
        if (index == m_lArchiveIndex)
            m_pArchiveColumn = longColumn;
        if (index == m_lInsOrderIndex)
            m_pInsOrderColumn = longColumn;
        if (index == m_lIdParentIndex)
            m_pIdParentColumn = longColumn;
    }
    if (m_pArchiveColumn) {
        if (m_lArchiveDefault)
            m_pArchiveColumn->SetDefaultValue(m_lArchiveDefault);
        else
            m_pArchiveColumn->SetDefaultNull();
    }
}

void TabexRecordset::SetOpen(
    std::shared_ptr<TabexRowStore> rows, const QList<TabexFieldInfo>& fields)
{
    TabexRecordsetBase::SetOpen(std::move(rows), fields);
    // A table without an id column is a plain recordset; an id name that is not
    // among the fields only means that.
    const QString idName = m_strIdName;
    bool hasId = false;
    for (long i = 0; i < CountField() && !idName.isEmpty(); ++i) {
        TabexFieldInfo info;
        GetFieldInfo(i, info, infoName);
        hasId = hasId || info.name.compare(idName, Qt::CaseInsensitive) == 0;
    }
    if (!hasId)
        m_strIdName.clear();
    try {
        BindSpecial();
    } catch (...) {
        m_strIdName = idName;
        throw;
    }
    m_strIdName = idName;
    BindColumns();
    RemoveData();
    LoadData();
    if (m_pRecycled) {
        m_pRecycled->SetDatabase(GetDatabase());
        m_pRecycled->Open(m_lArchiveDefault);
    }
}

void TabexRecordset::OnMove()
{
    if (IsUpdate())
        return;
    Load();
}

void TabexRecordset::Load()
{
    const bool none = IsEOF() || IsBOF();
    for (TabexColumn* column : m_columns) {
        if (none)
            column->New();
        else
            column->Load(0);
    }
}

// ---- bookmarks and moves ----

TabexRecordset::Node* TabexRecordset::BookmarkToNode(const TabexBookmark& bookmark)
{
    if (bookmark.IsNull() || bookmark.GetValue().typeId() != QMetaType::ULongLong)
        return nullptr;
    return reinterpret_cast<Node*>(quintptr(bookmark.GetValue().toULongLong()));
}

TabexBookmark TabexRecordset::NodeToBookmark(const Node* node)
{
    if (!node)
        return TabexBookmark();
    return TabexBookmark(QVariant::fromValue(qulonglong(quintptr(node))));
}

TabexRecordset::Node* TabexRecordset::NodeOf(const TabexBookmark& bookmark) const
{
    Node* node = BookmarkToNode(bookmark);
    if (!node)
        TabexThrowException(9);
    return node;
}

long TabexRecordset::GetCount()
{
    if (IsData())
        return m_lNodeCount - m_lPlaceholders;
    return TabexRecordsetBase::GetCount();
}

void TabexRecordset::MoveBookmark(const TabexBookmark& bookmark)
{
    if (IsData()) {
        Node* node = NodeOf(bookmark);
        TabexRecordsetBase::MoveBookmark(BookmarkOfRow(node->row));
        return;
    }
    TabexRecordsetBase::MoveBookmark(bookmark);
}

TabexBookmark TabexRecordset::GetBookmark() const
{
    if (IsStateOpen() && m_lIdIndex >= 0) {
        if (IsEOF() || IsBOF())
            return TabexBookmark();
        return NodeToBookmark(GetData(GetIdValue()));
    }
    return TabexRecordsetBase::GetBookmark();
}

int TabexRecordset::IsSameBookmark(const TabexBookmark& a, const TabexBookmark& b) const
{
    if (IsStateOpen() && m_lIdIndex >= 0)
        return BookmarkToNode(a) && BookmarkToNode(a) == BookmarkToNode(b);
    return TabexRecordsetBase::IsSameBookmark(a, b);
}

void TabexRecordset::Move(long id)
{
    IsOpen();
    Node* node = GetData(id);
    if (!node)
        TabexThrowException(9);
    MoveBookmark(NodeToBookmark(node));
}

// ---- the node store ----

TabexRecordset::Node* TabexRecordset::NewData()
{
    Node* node;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
        *node = Node();
    } else {
        node = &m_nodes.emplace_back();
    }
    ++m_lNodeCount;
    if (m_nExtraData > 0) {
        node->pExtra = new unsigned char[size_t(m_nExtraData)]();
        ConstructExtraData(node->pExtra);
    }
    if (!m_buffered.isEmpty())
        node->buffered.resize(m_buffered.size());
    return node;
}

void TabexRecordset::FreeData(Node* node)
{
    if (node->pExtra) {
        DestructExtraData(node->pExtra);
        delete[] node->pExtra;
    }
    *node = Node();
    m_free.push_back(node);
    --m_lNodeCount;
}

TabexRecordset::Node* TabexRecordset::CreateData(long id)
{
    Node* node = NewData();
    node->lId = id;
    m_hash.insert(id, node);
    return node;
}

TabexRecordset::Node* TabexRecordset::AddData(long id, Node* after, Node* parent)
{
    Node* node = CreateData(id);
    AddLinkData(node, after, parent);
    return node;
}

TabexRecordset::Node* TabexRecordset::GetData(long id) const
{
    return m_hash.value(id, nullptr);
}

void TabexRecordset::AddLinkData(Node* node, Node* after, Node* parent)
{
    if (after) {
        node->pParent = after->pParent;
        node->pPrev = after;
        node->pNext = after->pNext;
        if (after->pNext)
            after->pNext->pPrev = node;
        after->pNext = node;
        if (!node->pParent && m_pLast == after)
            m_pLast = node;
    } else {
        node->pParent = parent;
        node->pPrev = nullptr;
        Node*& first = parent ? parent->pFirstChild : m_pFirst;
        node->pNext = first;
        if (first)
            first->pPrev = node;
        first = node;
        if (!parent && !m_pLast)
            m_pLast = node;
    }
    node->bLinked = true;
}

void TabexRecordset::RemoveLinkData(Node* node)
{
    if (!node->bLinked)
        return;
    if (node->pPrev)
        node->pPrev->pNext = node->pNext;
    else if (node->pParent)
        node->pParent->pFirstChild = node->pNext;
    else
        m_pFirst = node->pNext;
    if (node->pNext)
        node->pNext->pPrev = node->pPrev;
    else if (!node->pParent)
        m_pLast = node->pPrev;
    node->pNext = node->pPrev = nullptr;
    node->pParent = nullptr;
    node->bLinked = false;
}

void TabexRecordset::RemoveData()
{
    for (Node& node : m_nodes)
        if (node.pExtra) {
            DestructExtraData(node.pExtra);
            delete[] node.pExtra;
            node.pExtra = nullptr;
        }
    m_nodes.clear();
    m_free.clear();
    m_hash.clear();
    m_lNodeCount = 0;
    m_lPlaceholders = 0;
    m_pFirst = m_pLast = nullptr;
    m_pAddAfter = nullptr;
    for (Index_t& index : m_indexes)
        index.map.clear();
}

long TabexRecordset::NodeLong(const Node* node, long field) const
{
    return long(GetRowLong(node->row, field));
}

void TabexRecordset::LoadFieldBuffered(Node* node)
{
    if (!node)
        TabexThrowException(9);
    for (qsizetype i = 0; i < m_buffered.size(); ++i)
        node->buffered[i] = DVariant(GetRowValue(node->row, m_buffered[i].lIndex));
}

void TabexRecordset::LoadNodeRow(Node* node)
{
    MoveRow(node->row);
    OnNodeGetData(NodeToBookmark(node));
    if (!m_buffered.isEmpty())
        LoadFieldBuffered(node);
    for (Index_t& index : m_indexes)
        if (index.lIndex >= 0)
            index.map.insert(long(GetRowLong(node->row, index.lIndex)), NodeToBookmark(node));
}

void TabexRecordset::LoadData()
{
    for (Index_t& index : m_indexes) {
        index.map = QHash<long, TabexBookmark>();
        if (index.nHashSize)
            index.map.reserve(qsizetype(index.nHashSize));
    }
    if (m_lIdIndex < 0 && m_indexes.isEmpty())
        return;
    const qsizetype rows = CountRows();
    if (m_lIdIndex < 0) {
        TabexNoLoadColumn noLoad(this);
        for (qsizetype row = FirstRow(); row < rows; row = NextRow(row)) {
            MoveRow(row);
            LoadCurIndex();
        }
        MoveFirst();
        return;
    }
    m_hash.reserve(rows);
    std::vector<Node*> moved;
    {
        TabexNoLoadColumn noLoad(this);
        if (m_lIdParentIndex < 0) {
            Node* previous = nullptr;
            for (qsizetype row = FirstRow(); row < rows; row = NextRow(row)) {
                Node* node = AddData(long(GetRowLong(row, m_lIdIndex)), previous, nullptr);
                node->row = row;
                LoadNodeRow(node);
                previous = node;
            }
        } else {
            // Rows arrive by parent id: a parent that comes after its children gets
            // a placeholder node, linked nowhere, which its own row takes over.
            long parentId = 0;
            Node* parent = nullptr;
            Node* previous = nullptr;
            QHash<long, Node*> pending;
            std::vector<Node*> placeholders; // in the order they were made

            bool first = true;
            for (qsizetype row = FirstRow(); row < rows; row = NextRow(row)) {
                const long rowParent = long(GetRowLong(row, m_lIdParentIndex));
                const long id = long(GetRowLong(row, m_lIdIndex));
                if (rowParent != parentId || first) {
                    first = false;
                    previous = nullptr;
                    parent = rowParent ? GetData(rowParent) : nullptr;
                    if (rowParent && !parent) {
                        parent = CreateData(rowParent);
                        pending.insert(rowParent, parent);
                        placeholders.push_back(parent);
                        ++m_lPlaceholders;
                    }
                    parentId = rowParent;
                }
                Node* node = pending.take(id);
                if (node) {
                    --m_lPlaceholders;
                    AddLinkData(node, previous, parent);
                } else {
                    node = AddData(id, previous, parent);
                }
                node->row = row;
                LoadNodeRow(node);
                previous = node;
            }
            // Every placeholder left stands for a parent that was not read: its
            // children go, in their order, to the end of the top level, and the
            // placeholder goes away.
            for (Node* placeholder : placeholders) {
                if (!pending.contains(placeholder->lId))
                    continue;
                while (Node* child = placeholder->pFirstChild) {
                    RemoveLinkData(child);
                    AddLinkData(child, m_pLast, nullptr);
                    moved.push_back(child);
                }
                m_hash.remove(placeholder->lId);
                FreeData(placeholder);
                --m_lPlaceholders;
            }
        }
    }
    // The database matches the tree only when the whole archive was read: a
    // filtered read may leave a row's parent out, and the row keeps it.
    if (!moved.empty() && !GetDatabase()->IsReadOnly() && IsWholeTableLoaded() && CanUpdate()) {
        TabexDatabase* db = GetDatabase();
        TabexTransaction transaction(db, 1, 1);
        for (Node* node : moved) {
            db->Execute(QStringLiteral("UPDATE ") + db->Quote(GetTableName())
                    + QStringLiteral(" SET ") + db->Quote(m_strIdParentName)
                    + QStringLiteral("=0 WHERE ") + db->Quote(m_strIdName) + QStringLiteral("=?"),
                {qlonglong(node->lId)});
            SetRowValue(node->row, m_lIdParentIndex, QVariant(qlonglong(0)));
        }
    }
    if (rows)
        MoveFirst();
}

void TabexRecordset::OnNodeGetData(const TabexBookmark&)
{
}

void TabexRecordset::ConstructExtraData(unsigned char*)
{
}

void TabexRecordset::DestructExtraData(unsigned char*)
{
}

// ---- navigation over nodes ----

unsigned char* TabexRecordset::GetExtraData(const TabexBookmark& bookmark) const
{
    return NodeOf(bookmark)->pExtra;
}

TabexBookmark TabexRecordset::GetNext(const TabexBookmark& bookmark) const
{
    return NodeToBookmark(NodeOf(bookmark)->pNext);
}

TabexBookmark TabexRecordset::GetPrev(const TabexBookmark& bookmark) const
{
    return NodeToBookmark(NodeOf(bookmark)->pPrev);
}

TabexBookmark TabexRecordset::GetParent(const TabexBookmark& bookmark) const
{
    return NodeToBookmark(NodeOf(bookmark)->pParent);
}

TabexBookmark TabexRecordset::GetFirstChildren(const TabexBookmark& bookmark) const
{
    return NodeToBookmark(NodeOf(bookmark)->pFirstChild);
}

TabexBookmark TabexRecordset::GetLastChildren(const TabexBookmark& bookmark) const
{
    Node* child = NodeOf(bookmark)->pFirstChild;
    while (child && child->pNext)
        child = child->pNext;
    return NodeToBookmark(child);
}

long TabexRecordset::GetId(const TabexBookmark& bookmark) const
{
    const Node* node = BookmarkToNode(bookmark);
    return node ? node->lId : 0;
}

int TabexRecordset::GetLevel(const TabexBookmark& bookmark) const
{
    int level = 0;
    for (const Node* node = NodeOf(bookmark)->pParent; node; node = node->pParent)
        ++level;
    return level;
}

int TabexRecordset::Levels(const Node* node) const
{
    int most = 0;
    for (const Node* child = node; child; child = child->pNext)
        most = std::max(most, 1 + Levels(child->pFirstChild));
    return most;
}

int TabexRecordset::MaxLevel() const
{
    return Levels(m_pFirst);
}

int TabexRecordset::MaxLevel(const TabexBookmark& bookmark) const
{
    return Levels(NodeOf(bookmark)->pFirstChild);
}

long TabexRecordset::CountChildren() const
{
    long n = 0;
    for (const Node* node = m_pFirst; node; node = node->pNext)
        ++n;
    return n;
}

long TabexRecordset::CountChildren(const TabexBookmark& bookmark) const
{
    const Node* node = BookmarkToNode(bookmark);
    long n = 0;
    for (const Node* child = node ? node->pFirstChild : nullptr; child; child = child->pNext)
        ++n;
    return n;
}

long TabexRecordset::CountAll(const Node* node) const
{
    long n = 0;
    for (const Node* child = node; child; child = child->pNext)
        n += 1 + CountAll(child->pFirstChild);
    return n;
}

long TabexRecordset::CountAllChildren(const TabexBookmark& bookmark) const
{
    const Node* node = BookmarkToNode(bookmark);
    return node ? CountAll(node->pFirstChild) : 0;
}

int TabexRecordset::GetPath(const TabexBookmark& bookmark, QList<unsigned>& path) const
{
    path.clear();
    const Node* node = NodeOf(bookmark);
    if (!node->pParent) {
        path << 0;
        return 1;
    }
    for (; node->pParent; node = node->pParent) {
        unsigned position = 1;
        for (const Node* sibling = node->pPrev; sibling; sibling = sibling->pPrev)
            ++position;
        path.prepend(position);
    }
    return 1;
}

// ---- indexes ----

int TabexRecordset::AddIndex(const QString& field, unsigned hashSize)
{
    for (qsizetype i = 0; i < m_indexes.size(); ++i)
        if (m_indexes[i].strField == field)
            return int(i);
    Index_t index;
    index.strField = field;
    index.nHashSize = hashSize;
    m_indexes << index;
    return int(m_indexes.size() - 1);
}

int TabexRecordset::GetIndex(const QString& field) const
{
    for (qsizetype i = 0; i < m_indexes.size(); ++i)
        if (m_indexes[i].strField == field)
            return int(i);
    TabexThrowException(17);
}

void TabexRecordset::MoveIndex(int position, long value)
{
    const TabexBookmark bookmark = GetIndexBookmark(position, value);
    if (bookmark.IsNull())
        TabexThrowException(9);
    MoveBookmark(bookmark);
}

int TabexRecordset::FindIndex(int position, long value) const
{
    return m_indexes.value(position).map.contains(value);
}

TabexBookmark TabexRecordset::GetIndexBookmark(int position, long value) const
{
    if (position < 0 || position >= m_indexes.size())
        TabexThrowException(17);
    return m_indexes[position].map.value(value);
}

void TabexRecordset::LoadCurIndex()
{
    if (m_indexes.isEmpty())
        return;
    const TabexBookmark bookmark = GetBookmark();
    for (Index_t& index : m_indexes)
        if (index.lIndex >= 0)
            index.map.insert(long(GetFieldValue(index.lIndex).toLongLong()), bookmark);
}

void TabexRecordset::RemoveCurIndex()
{
    for (Index_t& index : m_indexes)
        if (index.lIndex >= 0)
            index.map.remove(long(GetFieldValue(index.lIndex).toLongLong()));
}

// ---- buffered fields ----

long TabexRecordset::SetFieldBuffered(const QString& field)
{
    m_buffered << FieldBuffered_t {field, -1};
    return long(m_buffered.size() - 1);
}

long TabexRecordset::GetFieldBufferedIndex(const QString& field) const
{
    for (qsizetype i = 0; i < m_buffered.size(); ++i)
        if (m_buffered[i].strField.compare(field, Qt::CaseInsensitive) == 0)
            return long(i);
    return -1;
}

void TabexRecordset::GetFieldBufferedValue(
    const TabexBookmark& bookmark, long position, DVariant& value)
{
    const Node* node = NodeOf(bookmark);
    if (position < 0 || position >= node->buffered.size())
        TabexThrowException(2, QString::number(position));
    value = node->buffered[position];
}

int TabexRecordset::GetFieldBufferedValueNull(const TabexBookmark& bookmark, long position)
{
    DVariant value;
    GetFieldBufferedValue(bookmark, position, value);
    return value.IsNull();
}

namespace {

// Rows in walk order: each row before its children.
template <typename F> const TabexRecordset::Node* walkFind(const TabexRecordset::Node* node, F f)
{
    for (; node; node = node->pNext) {
        if (f(node))
            return node;
        if (const TabexRecordset::Node* found = walkFind(node->pFirstChild, f))
            return found;
    }
    return nullptr;
}

} // namespace

TabexBookmark TabexRecordset::FindFieldBuffered(
    long position, const QString& text, int caseSensitive)
{
    if (text.isEmpty() || position < 0 || position >= m_buffered.size())
        return TabexBookmark();
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return NodeToBookmark(walkFind(m_pFirst, [&](const Node* node) {
        if (node->buffered[position].IsNull())
            return false;
        QVariant v;
        node->buffered[position].GetValue(v);
        return v.toString().compare(text, cs) == 0;
    }));
}

TabexBookmark TabexRecordset::FindFieldBuffered(long position, long value)
{
    if (position < 0 || position >= m_buffered.size())
        return TabexBookmark();
    return NodeToBookmark(walkFind(m_pFirst, [&](const Node* node) {
        if (node->buffered[position].IsNull() || !node->buffered[position].IsNumber())
            return false;
        QVariant v;
        node->buffered[position].GetValue(v);
        return v.toLongLong() == value;
    }));
}
