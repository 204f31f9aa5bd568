#include <tabex/TabexRecordsetBase.h>

#include <tabex/Tabex.h>
#include <tabex/TabexCommand.h>
#include <tabex/TabexDatabase.h>

#include "TabexRowStore.h"
#include "dialect/TabexDialect.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

long typeOfMeta(int meta)
{
    switch (meta) {
    case QMetaType::Short:
    case QMetaType::UShort:
        return 2;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return 3;
    case QMetaType::Double:
    case QMetaType::Float:
        return 5;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
    case QMetaType::QTime:
        return 7;
    case QMetaType::Bool:
        return 11;
    case QMetaType::QUuid:
        return 72;
    case QMetaType::QByteArray:
        return 205;
    default:
        return 202;
    }
}

// The one table of a simple query ("... FROM [Table] WHERE ..."), or empty.
QString tableOfQuery(const QString& sql)
{
    static const QRegularExpression single(
        QStringLiteral("\\bFROM\\s+(\\[([^\\]]+)\\]|\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))\\s*("
                       "WHERE\\b|ORDER\\b|$)"),
        QRegularExpression::CaseInsensitiveOption);
    if (sql.contains(QRegularExpression(
            QStringLiteral("\\b(JOIN|UNION|GROUP)\\b"), QRegularExpression::CaseInsensitiveOption)))
        return QString();
    const auto m = single.match(sql);
    if (!m.hasMatch())
        return QString();
    for (int i = 2; i <= 4; ++i)
        if (!m.captured(i).isEmpty())
            return m.captured(i);
    return QString();
}

} // namespace

TabexBookmark::TabexBookmark() = default;
TabexBookmark::TabexBookmark(const TabexBookmark& other) = default;
TabexBookmark::TabexBookmark(const QVariant& value)
    : m_value(value)
{
}
TabexBookmark::~TabexBookmark() = default;
TabexBookmark& TabexBookmark::operator=(const TabexBookmark& other) = default;

TabexRecordsetBase::TabexRecordsetBase(TabexDatabase* database)
    : m_pDatabase(database)
    , m_pRows(std::make_shared<TabexRowStore>())
{
}

TabexRecordsetBase::~TabexRecordsetBase()
{
    TabexUnregisterOpenRecordset(this);
}

void TabexRecordsetBase::Open(
    TabexDatabase* database, const QString& source, unsigned option, const QVariantList& parameters)
{
    if (!database || !database->IsOpen())
        TabexThrowException(10);
    Close();
    m_pDatabase = database;
    m_strSource = source;
    m_parameters = parameters;
    m_nOption = option;
    if (IsWaitOpen())
        return;
    m_bState |= stateWaitOpen;
    IsOpen();
}

void TabexRecordsetBase::Open(TabexCommand* command, unsigned)
{
    if (!command || !command->IsOpened() || !command->GetDatabase())
        TabexThrowException(16);
    Close();
    m_pDatabase = command->GetDatabase();
    if (!command->IsExec())
        command->Execute();
    m_bState &= ~stateWaitOpen;
    ReadRows(command->GetResult());
}

void TabexRecordsetBase::Open(TabexRecordsetBase* other)
{
    if (!other || other == this || !other->IsOpen())
        TabexThrowException(10);
    Close();
    m_bState &= ~stateWaitOpen;
    m_bState |= stateShared | stateOpen | (other->m_bState & stateUpdatable);
    m_pDatabase = other->m_pDatabase;
    m_pRows = other->m_pRows;
    m_fields = other->m_fields;
    m_strTable = other->m_strTable;
    m_strKey = other->m_strKey;
    m_nKeyField = other->m_nKeyField;
    SetOpen(other->m_pRows, other->m_fields);
    m_nCurrent = FirstRow();
    OnMove();
}

void TabexRecordsetBase::SetOpen(
    std::shared_ptr<TabexRowStore> rows, const QList<TabexFieldInfo>& fields)
{
    m_pRows = std::move(rows);
    m_fields = fields;
    m_bSkipped = false;
    m_bState |= stateOpen;
    if (IsShared()) {
        m_nCurrent = 0;
        return;
    }
    DescribeFields();
    if (!m_strFilter.isEmpty() || !m_strSort.isEmpty())
        BuildView();
    m_nCurrent = FirstRow();
}

int TabexRecordsetBase::IsOpen()
{
    if (IsWaitOpen() && !m_strSource.isEmpty())
        OpenNow();
    return IsStateOpen();
}

void TabexRecordsetBase::OpenNow()
{
    m_bState &= ~stateWaitOpen;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        TabexThrowException(10);
    QString sql;
    switch (m_nOption & 0xF0) {
    case optionTable:
        sql = QStringLiteral("SELECT * FROM ") + m_pDatabase->Quote(m_strSource);
        m_strTable = m_strSource;
        break;
    case optionProcedure:
        sql = m_pDatabase->Dialect().CallProcedure(m_strSource, int(m_parameters.size()));
        break;
    default:
        sql = m_strSource;
        m_strTable = tableOfQuery(sql);
        break;
    }
    QSqlQuery query = m_pDatabase->Query(sql, m_parameters, true);
    ReadRows(query);
    if ((m_nOption & 0xF0) == 0)
        TabexRegisterOpenRecordset(this, m_strSource);
}

void TabexRecordsetBase::ReadRows(QSqlQuery& query)
{
    m_fields.clear();
    const QSqlRecord record = query.record();
    // A new store: recordsets working on the old rows keep them.
    m_pRows = std::make_shared<TabexRowStore>();
    m_pRows->Reset(int(record.count()));
    for (int i = 0; i < record.count(); ++i) {
        TabexFieldInfo info;
        info.name = record.fieldName(i);
        info.type = typeOfMeta(record.field(i).metaType().id());
        info.attributes = TabexFieldInfo::adFldIsNullable;
        m_fields << info;
    }
    m_bView = false;
    m_view.clear();
    m_viewIndex.clear();
    m_bSkipped = false;
    const int n = int(record.count());
    const int size = query.isForwardOnly() ? -1 : query.size();
    if (size > 0)
        m_pRows->Reserve(size);
    while (query.next()) {
        const qsizetype row = m_pRows->Append();
        for (int i = 0; i < n; ++i)
            m_pRows->Set(row, i, query.value(i));
    }
    // A query that fails part-way ends its rows early: it opens nothing.
    if (query.lastError().isValid()) {
        m_pRows = std::make_shared<TabexRowStore>();
        m_fields.clear();
        m_pDatabase->CheckFetched(query);
    }
    // The same query's rows read again replace the rows closed before.
    if (const auto closed = m_pClosedRows.lock()) {
        QStringList names;
        for (const TabexFieldInfo& f : std::as_const(m_fields))
            names << f.name;
        if (names == m_closedFields)
            closed->SetReplacement(m_pRows);
    }
    m_pClosedRows.reset();
    m_closedFields.clear();
    const QList<TabexFieldInfo> fields = m_fields;
    SetOpen(m_pRows, fields);
    OnMove();
}

void TabexRecordsetBase::DescribeFields()
{
    m_strKey.clear();
    m_nKeyField = -1;
    if (m_strTable.isEmpty() || !m_pDatabase)
        return;
    const TabexDialect& dialect = m_pDatabase->Dialect();
    const QList<TabexColumnInfo> columns = dialect.Columns(*m_pDatabase, m_strTable);
    for (const TabexIndexInfo& index : dialect.Indexes(*m_pDatabase, m_strTable))
        if (index.primary && index.columns.size() == 1)
            m_strKey = index.columns.front().first;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(m_strKey, Qt::CaseInsensitive) == 0)
            m_nKeyField = long(i);
    const bool updatable = m_nKeyField >= 0 && !m_pDatabase->IsReadOnly();
    if (updatable)
        m_bState |= stateUpdatable;
    for (TabexFieldInfo& field : m_fields) {
        for (const TabexColumnInfo& c : columns) {
            if (c.name.compare(field.name, Qt::CaseInsensitive) != 0)
                continue;
            if (c.type)
                field.type = c.type;
            field.size = c.type == 202 ? c.size : 0;
            field.attributes = (c.nullable ? long(TabexFieldInfo::adFldIsNullable) : 0L)
                | (updatable && !c.identity ? long(TabexFieldInfo::adFldUpdatable) : 0L);
        }
    }
}

void TabexRecordsetBase::Close()
{
    if (IsUpdate())
        CancelUpdate();
    TabexUnregisterOpenRecordset(this);
    // Recordsets working on these rows keep them.
    m_pClosedRows.reset();
    m_closedFields.clear();
    if (!IsShared() && IsStateOpen()) {
        m_pClosedRows = m_pRows;
        for (const TabexFieldInfo& f : std::as_const(m_fields))
            m_closedFields << f.name;
    }
    m_fields.clear();
    m_pRows = std::make_shared<TabexRowStore>();
    m_bView = false;
    m_view.clear();
    m_viewIndex.clear();
    m_strFilter.clear();
    m_filterParameters.clear();
    m_strSort.clear();
    m_strTable.clear();
    m_strKey.clear();
    m_nKeyField = -1;
    m_bState &= stateWaitOpen;
}

void TabexRecordsetBase::GetFieldInfo(long index, TabexFieldInfo& info, unsigned what) const
{
    if (index < 0 || index >= m_fields.size())
        TabexThrowException(2, QString::number(index));
    const TabexFieldInfo& f = m_fields[index];
    if (what & infoName)
        info.name = f.name;
    if (what & infoType)
        info.type = f.type;
    if (what & infoAttributes)
        info.attributes = f.attributes;
    if (what & infoSize)
        info.size = f.size;
}

void TabexRecordsetBase::GetFieldInfo(
    const QString& name, TabexFieldInfo& info, unsigned what) const
{
    GetFieldInfo(GetFieldIndex(name), info, what);
}

long TabexRecordsetBase::GetFieldIndex(const QString& name) const
{
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return long(i);
    TabexThrowException(2, name);
}

long TabexRecordsetBase::GetCount()
{
    if (!IsOpen())
        return 0;
    if (!m_bView)
        return long(m_pRows->LiveRows());
    SyncView();
    long n = 0;
    for (qsizetype row : m_view)
        n += !m_pRows->IsDeleted(row);
    return n;
}

int TabexRecordsetBase::IsEOF() const
{
    return m_nCurrent >= m_pRows->Rows();
}

int TabexRecordsetBase::IsBOF() const
{
    return m_nCurrent < 0 || FirstRow() >= m_pRows->Rows();
}

void TabexRecordsetBase::SyncView() const
{
    if (!m_bView)
        return;
    for (qsizetype row = qsizetype(m_viewIndex.size()); row < m_pRows->Rows(); ++row) {
        m_viewIndex.push_back(qsizetype(m_view.size()));
        m_view.push_back(row);
    }
}

bool TabexRecordsetBase::FollowRows()
{
    std::shared_ptr<TabexRowStore> next = m_pRows->Replacement();
    if (!next)
        return false;
    while (const auto further = next->Replacement())
        next = further;
    QVariant key;
    if (m_nKeyField >= 0 && m_nCurrent >= 0 && m_nCurrent < m_pRows->Rows()
        && !m_pRows->IsDeleted(m_nCurrent))
        key = m_pRows->Get(m_nCurrent, int(m_nKeyField));
    m_pRows = next;
    BuildView();
    m_nCurrent = -1;
    if (!key.isNull()) {
        const QString wanted = key.toString();
        for (qsizetype row = 0; row < m_pRows->Rows() && m_nCurrent < 0; ++row)
            if (!m_pRows->IsDeleted(row)
                && m_pRows->Get(row, int(m_nKeyField)).toString() == wanted)
                m_nCurrent = row;
    }
    if (m_nCurrent < 0 || !IsRowShown(m_nCurrent))
        m_nCurrent = FirstRow();
    return true;
}

int TabexRecordsetBase::IsRowShown(qsizetype row) const
{
    SyncView();
    return row >= 0 && row < m_pRows->Rows() && !m_pRows->IsDeleted(row)
        && (!m_bView || m_viewIndex[size_t(row)] >= 0) && !SkipRow(row);
}

// The hook looks at the row as the current one; the recordset's own current row
// and pending edit are put back whatever it does. A hook that moves is not asked
// again from inside.
bool TabexRecordsetBase::SkipRow(qsizetype row) const
{
    if (m_bInSkip)
        return false;
    auto* self = const_cast<TabexRecordsetBase*>(this);
    struct Restore
    {
        TabexRecordsetBase* rs;
        qsizetype current;
        unsigned char state;
        ~Restore()
        {
            rs->m_nCurrent = current;
            rs->m_bState = state;
            rs->m_bInSkip = false;
        }
    } restore {self, m_nCurrent, m_bState};
    self->m_bInSkip = true;
    self->m_nCurrent = row;
    self->m_bState &= ~(stateEdit | stateAdd);
    const bool skip = self->OnCurRecordSkip();
    if (skip)
        self->m_bSkipped = true;
    return skip;
}

qsizetype TabexRecordsetBase::FirstRow() const
{
    return NextRow(-1);
}

qsizetype TabexRecordsetBase::LastRow() const
{
    return PrevRow(m_pRows->Rows());
}

qsizetype TabexRecordsetBase::NextRow(qsizetype row) const
{
    SyncView();
    const qsizetype rows = m_pRows->Rows();
    if (!m_bView) {
        for (++row; row < rows; ++row)
            if (!m_pRows->IsDeleted(row) && !SkipRow(row))
                return row;
        return rows;
    }
    qsizetype at
        = row < 0 ? 0 : (row >= rows ? qsizetype(m_view.size()) : m_viewIndex[size_t(row)] + 1);
    for (; at < qsizetype(m_view.size()); ++at)
        if (!m_pRows->IsDeleted(m_view[size_t(at)]) && !SkipRow(m_view[size_t(at)]))
            return m_view[size_t(at)];
    return rows;
}

qsizetype TabexRecordsetBase::PrevRow(qsizetype row) const
{
    SyncView();
    const qsizetype rows = m_pRows->Rows();
    if (!m_bView) {
        for (row = std::min(row, rows) - 1; row >= 0; --row)
            if (!m_pRows->IsDeleted(row) && !SkipRow(row))
                return row;
        return -1;
    }
    qsizetype at = row >= rows ? qsizetype(m_view.size()) - 1
                               : (row < 0 ? -1 : m_viewIndex[size_t(row)] - 1);
    for (; at >= 0; --at)
        if (!m_pRows->IsDeleted(m_view[size_t(at)]) && !SkipRow(m_view[size_t(at)]))
            return m_view[size_t(at)];
    return -1;
}

qsizetype TabexRecordsetBase::CountRows() const
{
    return m_pRows->Rows();
}

int TabexRecordsetBase::IsRowDeleted(qsizetype row) const
{
    return m_pRows->IsDeleted(row);
}

QVariant TabexRecordsetBase::GetRowValue(qsizetype row, long field) const
{
    return m_pRows->Get(row, int(field));
}

qint64 TabexRecordsetBase::GetRowLong(qsizetype row, long field) const
{
    return m_pRows->GetInt(row, int(field));
}

void TabexRecordsetBase::SetRowValue(qsizetype row, long field, const QVariant& value)
{
    m_pRows->Set(row, int(field), value);
}

void TabexRecordsetBase::RestoreRow(qsizetype row)
{
    m_pRows->Restore(row);
}

void TabexRecordsetBase::MoveRow(qsizetype row)
{
    TabexRecordsetBase::CancelUpdate();
    m_nCurrent = row;
    OnMove();
}

qsizetype TabexRecordsetBase::RowOfBookmark(const TabexBookmark& bookmark)
{
    return bookmark.IsNull() ? -1 : qsizetype(bookmark.GetValue().toLongLong()) - 1;
}

TabexBookmark TabexRecordsetBase::BookmarkOfRow(qsizetype row)
{
    return row < 0 ? TabexBookmark() : TabexBookmark(QVariant(qlonglong(row) + 1));
}

void TabexRecordsetBase::MoveFirst()
{
    IsOpen();
    MoveRow(FirstRow());
}

void TabexRecordsetBase::MoveLast()
{
    IsOpen();
    const qsizetype row = LastRow();
    MoveRow(row < 0 ? m_pRows->Rows() : row);
}

void TabexRecordsetBase::MoveNext()
{
    IsOpen();
    MoveRow(m_nCurrent < m_pRows->Rows() ? NextRow(m_nCurrent) : m_pRows->Rows());
}

void TabexRecordsetBase::MovePrevious()
{
    IsOpen();
    MoveRow(m_nCurrent >= 0 ? PrevRow(m_nCurrent) : -1);
}

void TabexRecordsetBase::MoveRelative(long n)
{
    IsOpen();
    qsizetype row = m_nCurrent;
    for (; n > 0 && row < m_pRows->Rows(); --n)
        row = NextRow(row);
    for (; n < 0 && row >= 0; ++n)
        row = PrevRow(row);
    MoveRow(row);
}

float TabexRecordsetBase::GetPercentPosition() const
{
    long count = 0;
    long position = -1;
    for (qsizetype row = FirstRow(); row < m_pRows->Rows(); row = NextRow(row)) {
        if (row == m_nCurrent)
            position = count;
        ++count;
    }
    if (count < 1 || position < 0)
        return 100;
    return float(position + 1) / float(count) * 100;
}

TabexBookmark TabexRecordsetBase::GetBookmark() const
{
    if (m_nCurrent < 0 || m_nCurrent >= m_pRows->Rows())
        return TabexBookmark();
    return BookmarkOfRow(m_nCurrent);
}

void TabexRecordsetBase::MoveBookmark(const TabexBookmark& bookmark)
{
    IsOpen();
    const qsizetype row = RowOfBookmark(bookmark);
    if (!IsRowShown(row))
        TabexThrowException(19);
    MoveRow(row);
}

int TabexRecordsetBase::IsSameBookmark(const TabexBookmark& a, const TabexBookmark& b) const
{
    return !a.IsNull() && !b.IsNull() && a.GetValue().toLongLong() == b.GetValue().toLongLong();
}

void TabexRecordsetBase::Edit()
{
    IsOpen();
    if (IsEOF() || IsBOF())
        TabexThrowException(20);
    if (IsUpdate())
        return;
    m_pending = QVector<QVariant>(m_fields.size());
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_pending[i] = m_pRows->Get(m_nCurrent, int(i));
    m_dirty = QVector<bool>(m_fields.size(), false);
    m_bState |= stateEdit;
}

void TabexRecordsetBase::AddNew()
{
    IsOpen();
    TabexRecordsetBase::CancelUpdate();
    m_pending = QVector<QVariant>(m_fields.size());
    m_dirty = QVector<bool>(m_fields.size(), false);
    m_bState |= stateAdd;
}

void TabexRecordsetBase::CancelUpdate()
{
    m_bState &= ~(stateEdit | stateAdd);
    m_pending.clear();
    m_dirty.clear();
}

QVariant TabexRecordsetBase::GetFieldValue(long index) const
{
    if (index < 0 || index >= m_fields.size())
        TabexThrowException(2, QString::number(index));
    if (IsUpdate())
        return m_pending[index];
    if (m_nCurrent < 0 || m_nCurrent >= m_pRows->Rows())
        return QVariant();
    return m_pRows->Get(m_nCurrent, int(index));
}

QVariant TabexRecordsetBase::GetFieldValue(const QString& name) const
{
    return GetFieldValue(GetFieldIndex(name));
}

void TabexRecordsetBase::SetFieldValue(long index, const QVariant& value)
{
    if (index < 0 || index >= m_fields.size())
        TabexThrowException(2, QString::number(index));
    if (!IsUpdate())
        Edit();
    m_pending[index] = value;
    m_dirty[index] = true;
}

void TabexRecordsetBase::SetFieldValue(const QString& name, const QVariant& value)
{
    SetFieldValue(GetFieldIndex(name), value);
}

void TabexRecordsetBase::Update()
{
    if (!IsUpdate())
        return;
    if (!CanUpdate())
        TabexThrowException(18);
    TabexDatabase& db = *m_pDatabase;
    QStringList names;
    QVariantList values;
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (!m_dirty[i] || !(m_fields[i].attributes & TabexFieldInfo::adFldUpdatable))
            continue;
        names << db.Quote(m_fields[i].name);
        values << m_pending[i];
    }
    const QString table = db.Quote(m_strTable);
    const QString key = db.Quote(m_strKey);
    if (IsUpdateEdit()) {
        // The row may have gone meanwhile (deleted through a recordset sharing
        // the rows, or now passed over).
        if (m_nCurrent < 0 || m_nCurrent >= m_pRows->Rows() || m_pRows->IsDeleted(m_nCurrent)
            || SkipRow(m_nCurrent))
            TabexThrowException(19);
        const QVariant id = m_pRows->Get(m_nCurrent, int(m_nKeyField));
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral("=?");
            const QSqlQuery q = db.Query(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ")
                    + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + key
                    + QStringLiteral("=?"),
                values + QVariantList {id});
            // Deleted through another connection: the edit stays pending and the
            // user learns that the record is gone.
            if (q.numRowsAffected() == 0)
                TabexThrowException(19);
        }
        TabexRecordsetBase::CancelUpdate();
        ReloadRow(m_nCurrent, id);
    } else {
        QString sql = QStringLiteral("INSERT INTO ") + table;
        if (names.isEmpty()) {
            sql += QStringLiteral(" DEFAULT VALUES");
        } else {
            QStringList marks;
            for (qsizetype i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql += QStringLiteral(" (") + names.join(QStringLiteral(", "))
                + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';
        }
        sql += QStringLiteral(" RETURNING ") + key;
        QSqlQuery q = db.Query(sql, values);
        const QVariant id = q.next() ? q.value(0) : QVariant();
        TabexRecordsetBase::CancelUpdate();
        m_nCurrent = m_pRows->Append();
        SyncView();
        ReloadRow(m_nCurrent, id);
    }
}

bool TabexRecordsetBase::ReloadRow(qsizetype row, const QVariant& key)
{
    QSqlQuery q
        = m_pDatabase->Query(QStringLiteral("SELECT * FROM ") + m_pDatabase->Quote(m_strTable)
                + QStringLiteral(" WHERE ") + m_pDatabase->Quote(m_strKey) + QStringLiteral("=?"),
            {key});
    if (!q.next())
        return false;
    const QSqlRecord record = q.record();
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        const int at = record.indexOf(m_fields[i].name);
        if (at >= 0)
            m_pRows->Set(row, int(i), q.value(at));
    }
    return true;
}

void TabexRecordsetBase::Resync()
{
    IsOpen();
    if (IsUpdate())
        CancelUpdate();
    if (m_nKeyField < 0 || m_nCurrent < 0 || m_nCurrent >= m_pRows->Rows()
        || m_pRows->IsDeleted(m_nCurrent))
        return;
    ReloadRow(m_nCurrent, m_pRows->Get(m_nCurrent, int(m_nKeyField)));
    OnMove();
}

void TabexRecordsetBase::ResyncAll()
{
    IsOpen();
    if (IsUpdate())
        CancelUpdate();
    if (m_nKeyField < 0)
        return;
    QHash<QString, qsizetype> rowOfKey;
    for (qsizetype row = 0; row < m_pRows->Rows(); ++row)
        if (!m_pRows->IsDeleted(row))
            rowOfKey.insert(m_pRows->Get(row, int(m_nKeyField)).toString(), row);
    QSqlQuery q = m_pDatabase->Query(
        QStringLiteral("SELECT * FROM ") + m_pDatabase->Quote(m_strTable), {}, true);
    const QSqlRecord record = q.record();
    QVector<int> at(m_fields.size());
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        at[i] = record.indexOf(m_fields[i].name);
    const int key = at[m_nKeyField];
    while (key >= 0 && q.next()) {
        const auto found = rowOfKey.constFind(q.value(key).toString());
        if (found == rowOfKey.cend())
            continue;
        for (qsizetype i = 0; i < m_fields.size(); ++i)
            if (at[i] >= 0)
                m_pRows->Set(*found, int(i), q.value(at[i]));
    }
    m_pDatabase->CheckFetched(q);
    OnMove();
}

void TabexRecordsetBase::Delete()
{
    IsOpen();
    if (!CanUpdate())
        TabexThrowException(18);
    if (IsEOF() || IsBOF())
        TabexThrowException(20);
    TabexRecordsetBase::CancelUpdate();
    const QSqlQuery q
        = m_pDatabase->Query(QStringLiteral("DELETE FROM ") + m_pDatabase->Quote(m_strTable)
                + QStringLiteral(" WHERE ") + m_pDatabase->Quote(m_strKey) + QStringLiteral("=?"),
            {m_pRows->Get(m_nCurrent, int(m_nKeyField))});
    // Already deleted through another connection: the rows read are out of date.
    if (q.numRowsAffected() == 0)
        TabexThrowException(19);
    m_pRows->Delete(m_nCurrent);
    try {
        MoveFirst();
    } catch (const TabexException&) {
    }
}
