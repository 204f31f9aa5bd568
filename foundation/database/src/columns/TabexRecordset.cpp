#include <tabex/TabexRecordset.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QRegularExpression>

#include <stdexcept>

TabexRecordset::TabexRecordset(TabexDatabase* database)
    : TabexRecordsetBase(database)
{
}

TabexRecordset::~TabexRecordset()
{
    Close();
    const QList<TabexColumn*> columns = m_columns;
    m_columns.clear();
    for (TabexColumn* column : columns) {
        column->Unbind();
        if (column->IsAutoDestroy()) {
            column->DetachRecordset();
            delete column;
        } else {
            column->DetachRecordset();
        }
    }
}

void TabexRecordset::SetOpenTable(const QString& table)
{
    m_strOpenQuery = table;
    m_bAllTableColumns = 1;
}

void TabexRecordset::SetOpenFilter(const QString& filter, const QVariantList& parameters)
{
    m_strOpenFilter = filter;
    m_openParameters = parameters;
}

void TabexRecordset::Open()
{
    TabexDatabase* db = GetDatabase();
    if (!db || !db->IsOpen())
        TabexThrowException(10);
    // A bare table name is opened as SELECT * of that table; any other source is
    // code's query text.
    static const QRegularExpression bare(QStringLiteral("^[A-Za-z_][A-Za-z0-9_ ]*$"));
    QString sql = bare.match(m_strOpenQuery).hasMatch()
        ? QStringLiteral("SELECT * FROM ") + db->Quote(m_strOpenQuery)
        : m_strOpenQuery;
    QStringList conditions;
    QVariantList parameters;
    if (!m_strArchiveName.isEmpty() && m_lArchiveDefault) {
        conditions << db->Quote(m_strArchiveName) + QStringLiteral("=?");
        parameters << qlonglong(m_lArchiveDefault);
    }
    if (!m_strOpenFilter.isEmpty()) {
        conditions << u'(' + m_strOpenFilter + u')';
        parameters << m_openParameters;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    if (!m_strOpenOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_strOpenOrder;
    TabexRecordsetBase::Open(db, sql, 0, parameters);
}

long TabexRecordset::GetIdValue() const
{
    if (m_lIdIndex < 0)
        return 0;
    return long(GetFieldValue(m_lIdIndex).toLongLong());
}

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

void TabexRecordset::AddColumn(TabexColumn* column)
{
    if (column && !m_columns.contains(column))
        m_columns << column;
}

void TabexRecordset::RemoveColumn(TabexColumn* column)
{
    m_columns.removeAll(column);
}

TabexColumn* TabexRecordset::GetColumn(int index) const
{
    if (index < 0 || index >= m_columns.size())
        throw std::out_of_range("TabexRecordset::GetColumn");
    return m_columns[index];
}

void TabexRecordset::OnOpen()
{
    m_lIdIndex = m_lArchiveIndex = m_lInsOrderIndex = m_lIdParentIndex = -1;
    auto same = [](const QString& field, const QString& name) {
        return !name.isEmpty() && field.compare(name, Qt::CaseInsensitive) == 0;
    };
    for (long i = 0; i < CountField(); ++i) {
        TabexFieldInfo info;
        GetFieldInfo(i, info, infoName);
        if (same(info.name, m_strIdName))
            m_lIdIndex = i;
        if (same(info.name, m_strArchiveName))
            m_lArchiveIndex = i;
        if (same(info.name, m_strInsOrderName))
            m_lInsOrderIndex = i;
        if (same(info.name, m_strIdParentName))
            m_lIdParentIndex = i;
    }
    for (TabexColumn* column : m_columns) {
        if (column->GetRecordset() != this)
            column->Init(this, column->GetName(), column->GetTable());
        column->Unbind();
        column->Bind(-1);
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

void TabexRecordset::AddNew()
{
    TabexRecordsetBase::AddNew();
    for (TabexColumn* column : m_columns)
        column->New();
    if (m_lArchiveDefault && !m_strArchiveName.isEmpty()) {
        for (TabexColumn* column : m_columns)
            if (column->GetName().compare(m_strArchiveName, Qt::CaseInsensitive) == 0)
                column->SetValue(DVariant(QVariant(qlonglong(m_lArchiveDefault))));
    }
}

void TabexRecordset::Update()
{
    if (!IsUpdate())
        Edit();
    for (TabexColumn* column : m_columns)
        if (!column->IsDynamic())
            column->Save();
    TabexRecordsetBase::Update();
    for (TabexColumn* column : m_columns)
        if (column->IsDynamic())
            column->Save();
    for (TabexColumn* column : m_columns)
        column->Load(0);
}
