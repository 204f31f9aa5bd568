#include <tabex/TabexColumn.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>

#include "dialect/TabexDialect.h"

#include <QDataStream>

namespace {

[[noreturn]] void conversionError(const TabexColumn& column)
{
    TabexThrowException(3, column.GetQueryName());
}

// Dates are zone-less (kernix/DDate.h): the column holds the day and clock time
// the field holds, and never reads them in local time.
QDateTime dateOf(const QVariant& value)
{
    return TabexDialect::DateOfField(value);
}

const QDate kOleEpoch(1899, 12, 30);

} // namespace

// ---- TabexColumn ----

TabexColumn::TabexColumn() = default;

TabexColumn::TabexColumn(const TabexColumn& other)
    : m_pRecordset(other.m_pRecordset)
    , m_strName(other.m_strName)
    , m_strTable(other.m_strTable)
    , m_lIndex(other.m_lIndex)
    , m_bState(other.m_bState)
    , m_bAttributes(other.m_bAttributes & ~attrAutoDestroy)
{
}

TabexColumn::~TabexColumn()
{
    // Every column leaves its recordset's list, not only the ones the recordset
    // made: a table class's own columns are destroyed before the recordset part
    // of it, which must then find no pointer to them.
    if (m_pRecordset)
        m_pRecordset->RemoveColumn(this);
    m_lIndex = -1;
}

void TabexColumn::Init(TabexRecordset* recordset, const QString& name, const QString& table)
{
    m_pRecordset = recordset;
    m_strName = name;
    m_strTable = table;
}

QString TabexColumn::GetQueryName() const
{
    if (m_strTable.isEmpty())
        return u'[' + m_strName + u']';
    return u'[' + m_strTable + QStringLiteral("].[") + m_strName + u']';
}

void TabexColumn::SetNull()
{
    m_bState = stateNull | stateDirty | stateLoaded;
}

void TabexColumn::Load(int)
{
    m_bState = 0;
}

void TabexColumn::Bind(int index)
{
    const int type = BindType(index);
    if (!IsDynamic() && type != GetType())
        TabexThrowException(3, GetQueryName());
}

void TabexColumn::Unbind()
{
    m_lIndex = -1;
}

void TabexColumn::Save()
{
}

void TabexColumn::New()
{
}

int TabexColumn::BindType(int index)
{
    if (IsDynamic()) {
        m_bAttributes |= attrNullable | attrUpdatable;
        return GetType();
    }
    if (!m_pRecordset)
        TabexThrowException(2, GetQueryName());
    if (index < 0) {
        index = int(m_pRecordset->Bind(m_strName, m_strTable));
    } else {
        TabexFieldInfo named;
        m_pRecordset->GetFieldInfo(index, named, TabexRecordsetBase::infoName);
        m_strName = named.name;
    }
    TabexFieldInfo info;
    m_pRecordset->GetFieldInfo(index, info,
        TabexRecordsetBase::infoType | TabexRecordsetBase::infoAttributes
            | TabexRecordsetBase::infoSize);
    m_bAttributes &= ~(attrNullable | attrUpdatable);
    if (info.attributes & TabexFieldInfo::adFldIsNullable)
        m_bAttributes |= attrNullable;
    if (info.attributes & TabexFieldInfo::adFldUpdatable)
        m_bAttributes |= attrUpdatable;
    m_lIndex = index;
    return int(info.type);
}

void TabexColumn::SetStateNullLoaded(bool null)
{
    m_bState = stateLoaded | (null ? stateNull : 0);
}

int TabexColumn::LoadFieldValue(QVariant& value, int force, TabexRecordsetBase* recordset)
{
    value = QVariant();
    m_bState = 0;
    if (IsDynamic()) {
        if (!force)
            return 0;
        if (recordset) {
            value = recordset->GetFieldValue(m_strName);
        } else {
            if (!m_pRecordset || !m_pRecordset->GetDatabase())
                return 0;
            m_pRecordset->GetDatabase()->Lookup(value, m_strName,
                m_strTable.isEmpty() ? m_pRecordset->GetTableName() : m_strTable,
                m_pRecordset->GetDatabase()->Quote(m_pRecordset->GetIdName())
                    + QStringLiteral("=?"),
                {qlonglong(m_pRecordset->GetIdValue())});
        }
    } else {
        if ((IsLoadOnUse() && !force) || !IsBind() || !m_pRecordset)
            return 0;
        value = m_pRecordset->GetFieldValue(m_lIndex);
    }
    SetStateNullLoaded(value.isNull());
    return 1;
}

void TabexColumn::SaveFieldValue(const QVariant& value, TabexRecordsetBase* recordset)
{
    if (IsDynamic()) {
        if (recordset) {
            recordset->SetFieldValue(m_strName, value);
        } else if (m_pRecordset && m_pRecordset->GetDatabase()) {
            m_pRecordset->GetDatabase()->Update(value, m_strName,
                m_strTable.isEmpty() ? m_pRecordset->GetTableName() : m_strTable,
                m_pRecordset->GetDatabase()->Quote(m_pRecordset->GetIdName())
                    + QStringLiteral("=?"),
                {qlonglong(m_pRecordset->GetIdValue())});
        }
        return;
    }
    if (m_pRecordset && IsBind())
        m_pRecordset->SetFieldValue(m_lIndex, value);
}

// ---- kinds ----

quint8 TabexByteColumn::FromVariant(const QVariant& value) const
{
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok || v < 0 || v > 255)
        conversionError(*this);
    return quint8(v);
}

int TabexBoolColumn::FromVariant(const QVariant& value) const
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    bool ok = false;
    const qlonglong v = value.toLongLong(&ok);
    if (!ok)
        conversionError(*this);
    return v != 0;
}

long TabexLongColumn::FromVariant(const QVariant& value) const
{
    bool ok = false;
    const qlonglong v = value.typeId() == QMetaType::QString ? 0 : value.toLongLong(&ok);
    if (!ok)
        conversionError(*this);
    return long(v);
}

short TabexShortColumn::FromVariant(const QVariant& value) const
{
    bool ok = false;
    const qlonglong v = value.typeId() == QMetaType::QString ? 0 : value.toLongLong(&ok);
    if (!ok || v < -32768 || v > 32767)
        conversionError(*this);
    return short(v);
}

double TabexDoubleColumn::FromVariant(const QVariant& value) const
{
    bool ok = false;
    const double v = value.typeId() == QMetaType::QString ? 0 : value.toDouble(&ok);
    if (!ok)
        conversionError(*this);
    return v;
}

void TabexTextColumn::Bind(int index)
{
    const int type = BindType(index);
    if (IsDynamic())
        return;
    if (type != 202 && type != 203)
        TabexThrowException(3, GetQueryName());
    TabexFieldInfo info;
    m_pRecordset->GetFieldInfo(m_lIndex, info, TabexRecordsetBase::infoSize);
    m_lMaxTextSize = type == 203 || info.size <= 0 ? 2147483647 : info.size;
}

QString TabexTextColumn::FromVariant(const QVariant& value) const
{
    QString text = value.toString();
    if (text.isNull())
        text = QStringLiteral("");
    return text;
}

void TabexLongBinaryColumn::Load(int force)
{
    QVariant v;
    if (!LoadFieldValue(v, force, nullptr))
        return;
    m_Value = v.isNull() ? DByteBuffer() : FromVariant(v);
    if (m_bCompress == 3 && m_Value.GetSize() > 0) {
        try {
            m_Value.Decompress();
        } catch (const DException&) {
            // The raw bytes stay; a stored value that was never compressed is
            // still usable.
        }
    }
    if (m_Value.GetSize() == 0)
        m_bState |= stateNull;
}

void TabexLongBinaryColumn::Save()
{
    if (!IsDirty() || !IsUpdatable())
        return;
    if ((m_bCompress & 1) && m_Value.GetSize() > 0) {
        try {
            m_Value.Compress();
        } catch (const DException&) {
        }
    }
    SaveFieldValue(IsNull() && IsNullable() ? QVariant() : ToVariant(m_Value), nullptr);
}

DByteBuffer TabexLongBinaryColumn::FromVariant(const QVariant& value) const
{
    const QByteArray bytes
        = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
    DByteBuffer buffer;
    buffer.SetData(
        reinterpret_cast<const unsigned char*>(bytes.constData()), unsigned(bytes.size()));
    return buffer;
}

QVariant TabexLongBinaryColumn::ToVariant(const DByteBuffer& value) const
{
    return QByteArray(reinterpret_cast<const char*>(value.GetData()), int(value.GetSize()));
}

// Null as the time value of the column's stored form is null: no date, the
// moment 0 and the invalid moment -1.
bool TabexDateColumn::IsNullValueSet(const QDateTime& value) const
{
    const QDateTime plain = DDateTimePlain(value);
    if (!plain.isValid())
        return true;
    const qint64 moment = DTime::FromDateTime(plain).GetTime();
    return moment == 0 || moment == -1;
}

QDateTime TabexDateColumn::FromVariant(const QVariant& value) const
{
    QDateTime d = dateOf(value);
    if (!d.isValid())
        conversionError(*this);
    d.setTime(
        m_bUseHour ? QTime(d.time().hour(), d.time().minute(), d.time().second()) : QTime(0, 0));
    return d;
}

QVariant TabexDateColumn::ToVariant(const QDateTime& value) const
{
    QDateTime d = DDateTimePlain(value);
    if (!m_bUseHour)
        d.setTime(QTime(0, 0));
    return d;
}

QDateTime TabexOleDateTimeColumn::FromVariant(const QVariant& value) const
{
    const QDateTime d = dateOf(value);
    if (!d.isValid())
        conversionError(*this);
    return d;
}

void TabexGUIDColumn::SetNewValue()
{
    SetValue(QUuid::createUuid());
}

QUuid TabexGUIDColumn::FromVariant(const QVariant& value) const
{
    QUuid id = value.typeId() == QMetaType::QUuid ? value.toUuid() : QUuid(value.toString());
    if (id.isNull() && !value.toString().contains(QLatin1String("00000000")))
        conversionError(*this);
    return id;
}

QVariant TabexGUIDColumn::ToVariant(const QUuid& value) const
{
    return value.toString(QUuid::WithoutBraces);
}

// ---- TabexNoLoadColumn ----

TabexNoLoadColumn::TabexNoLoadColumn(TabexRecordset* recordset)
    : m_pRecordset(recordset)
{
    for (int i = 0; recordset && i < recordset->CountColumn(); ++i) {
        TabexColumn* column = recordset->GetColumn(i);
        m_wasLoadOnUse << bool(column->IsLoadOnUse());
        column->SetLoadOnUse();
    }
}

TabexNoLoadColumn::~TabexNoLoadColumn()
{
    for (int i = 0; m_pRecordset && i < m_pRecordset->CountColumn() && i < m_wasLoadOnUse.size();
         ++i)
        if (!m_wasLoadOnUse[i])
            m_pRecordset->GetColumn(i)->ResetLoadOnUse();
}

TabexNoLoadColumn& TabexNoLoadColumn::operator=(const TabexNoLoadColumn& other)
{
    m_pRecordset = other.m_pRecordset;
    m_wasLoadOnUse = other.m_wasLoadOnUse;
    return *this;
}

// ---- stream forms ----

namespace {

template <typename Column, typename Stored> DArchive& writeFlagged(DArchive& ar, Column& column)
{
    const qint32 null = column.IsNull() ? 1 : 0;
    ar << null;
    if (!null)
        ar << Stored(column.GetValue());
    return ar;
}

template <typename Column, typename Stored, typename Value>
DArchive& readFlagged(DArchive& ar, Column& column)
{
    qint32 null = 0;
    ar >> null;
    if (null) {
        column.SetNull();
        return ar;
    }
    Stored value {};
    ar >> value;
    column.SetValue(Value(value));
    return ar;
}

} // namespace

DArchive& operator<<(DArchive& ar, TabexByteColumn& c)
{
    return writeFlagged<TabexByteColumn, quint8>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexByteColumn& c)
{
    return readFlagged<TabexByteColumn, quint8, quint8>(ar, c);
}
DArchive& operator<<(DArchive& ar, TabexBoolColumn& c)
{
    return writeFlagged<TabexBoolColumn, qint32>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexBoolColumn& c)
{
    return readFlagged<TabexBoolColumn, qint32, int>(ar, c);
}
DArchive& operator<<(DArchive& ar, TabexLongColumn& c)
{
    return writeFlagged<TabexLongColumn, qint32>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexLongColumn& c)
{
    return readFlagged<TabexLongColumn, qint32, long>(ar, c);
}
DArchive& operator<<(DArchive& ar, TabexShortColumn& c)
{
    return writeFlagged<TabexShortColumn, qint16>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexShortColumn& c)
{
    return readFlagged<TabexShortColumn, qint16, short>(ar, c);
}
DArchive& operator<<(DArchive& ar, TabexDoubleColumn& c)
{
    return writeFlagged<TabexDoubleColumn, double>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexDoubleColumn& c)
{
    return readFlagged<TabexDoubleColumn, double, double>(ar, c);
}
DArchive& operator<<(DArchive& ar, TabexGUIDColumn& c)
{
    return writeFlagged<TabexGUIDColumn, QUuid>(ar, c);
}
DArchive& operator>>(DArchive& ar, TabexGUIDColumn& c)
{
    return readFlagged<TabexGUIDColumn, QUuid, QUuid>(ar, c);
}

DArchive& operator<<(DArchive& ar, TabexTextColumn& c)
{
    ar << c.GetValue();
    return ar;
}

DArchive& operator>>(DArchive& ar, TabexTextColumn& c)
{
    QString text;
    ar >> text;
    c.SetValue(text.isNull() ? QStringLiteral("") : text);
    return ar;
}

DArchive& operator<<(DArchive& ar, TabexLongBinaryColumn& c)
{
    static_cast<QDataStream&>(ar) << c.GetValue();
    return ar;
}

DArchive& operator>>(DArchive& ar, TabexLongBinaryColumn& c)
{
    DByteBuffer buffer;
    static_cast<QDataStream&>(ar) >> buffer;
    if (buffer.GetSize() > 0)
        c.SetValue(buffer);
    else
        c.SetNull();
    return ar;
}

DArchive& operator<<(DArchive& ar, TabexDateColumn& c)
{
    const QDateTime value = c.GetValue();
    ar << qint64(c.IsNull() ? 0 : DTime::FromDateTime(value).GetTime());
    return ar;
}

DArchive& operator>>(DArchive& ar, TabexDateColumn& c)
{
    qint64 seconds = 0;
    ar >> seconds;
    c.SetValue(seconds == 0 ? QDateTime() : DDateTimePlain(QDateTime::fromSecsSinceEpoch(seconds)));
    return ar;
}

DArchive& operator<<(DArchive& ar, TabexOleDateTimeColumn& c)
{
    const QDateTime value = c.GetValue();
    double days = 0;
    qint32 status = 2;
    const QDateTime plain = DDateTimePlain(value);
    if (!c.IsNull() && plain.isValid()) {
        days = double(kOleEpoch.daysTo(plain.date()))
            + plain.time().msecsSinceStartOfDay() / 86400000.0;
        status = 0;
    }
    ar << days << status;
    return ar;
}

DArchive& operator>>(DArchive& ar, TabexOleDateTimeColumn& c)
{
    double days = 0;
    qint32 status = 2;
    ar >> days >> status;
    if (status != 0) {
        c.SetNull();
        return ar;
    }
    const qint64 whole = qint64(days);
    const QDate date = kOleEpoch.addDays(whole);
    const int msecs = int(qRound64((days - double(whole)) * 86400000.0));
    c.SetValue(DDateTimeMake(date, QTime::fromMSecsSinceStartOfDay(qBound(0, msecs, 86399999))));
    return ar;
}
