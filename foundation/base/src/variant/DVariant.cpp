#include <kernix/DVariant.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DGUID.h>
#include <kernix/DNumber.h>

#include "buffers/StreamBytes.h"
#include "library/KernixStrings.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace kernix;

namespace {

enum : unsigned {
    stringConversion = 2013,
    stringTrue = 15008,
    stringFalse = 15009,
};

// Ranks of the kinds in the order of Compare.
int rank(DVariant::Type type)
{
    switch (type) {
    case DVariant::typeEmpty:
    case DVariant::typeNull:
        return 0;
    case DVariant::typeShort:
    case DVariant::typeLong:
    case DVariant::typeByte:
    case DVariant::typeULong:
        return 1;
    case DVariant::typeDouble:
        return 2;
    case DVariant::typeBool:
        return 3;
    case DVariant::typeString:
        return 4;
    case DVariant::typeDate:
        return 5;
    case DVariant::typeByteArray:
        return 6;
    }
    return 7;
}

template <typename T> int sign(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

const QDate oleEpoch(1899, 12, 30);

} // namespace

// ---- Dates --------------------------------------------------------------------

// An automation date counts days from 30 December 1899; before it the day is
// negative while the fraction (the time of day) stays positive: -1.25 is
// 29 December 1899 at 6:00. It is zone-less, as every date of the suite (DDate.h):
// the day and the clock time that the QDateTime shows.
double DVariant::DateToOle(const QDateTime& date)
{
    const QDateTime plain = DDateTimePlain(date);
    const qint64 days = oleEpoch.daysTo(plain.date());
    const double fraction = plain.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

QDateTime DVariant::OleToDate(double ole)
{
    if (!std::isfinite(ole) || std::fabs(ole) > 2958465.0 * 2)
        return QDateTime();
    const double whole = std::trunc(ole);
    double fraction = std::fabs(ole - whole);
    qint64 msecs = qint64(std::llround(fraction * 86400000.0));
    qint64 days = qint64(whole);
    if (msecs >= 86400000) {
        msecs -= 86400000;
        days += ole < 0 ? -1 : 1;
    }
    return DDateTimeMake(oleEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

// ---- Construction -------------------------------------------------------------

DVariant::DVariant()
    : m_dDouble(0.0)
{
}

DVariant::DVariant(const DVariant& other)
    : m_nType(other.m_nType)
    , m_dDouble(other.m_dDouble)
    , m_strText(other.m_strText)
    , m_bytes(other.m_bytes)
{
}

DVariant::DVariant(const QVariant& value)
    : DVariant()
{
    SetValue(value);
}

DVariant::~DVariant() = default;

DVariant& DVariant::operator=(const DVariant& other)
{
    m_nType = other.m_nType;
    m_dDouble = other.m_dDouble;
    m_strText = other.m_strText;
    m_bytes = other.m_bytes;
    return *this;
}

DVariant::operator QVariant() const
{
    switch (m_nType) {
    case typeShort:
        return QVariant::fromValue(short(m_nLong));
    case typeLong:
        return QVariant(int(m_nLong));
    case typeByte:
        return QVariant::fromValue(uchar(m_nULong));
    case typeULong:
        return QVariant(uint(m_nULong));
    case typeDouble:
        return QVariant(m_dDouble);
    case typeBool:
        return QVariant(m_bBool);
    case typeString:
        return QVariant(m_strText);
    case typeDate:
        return QVariant(OleToDate(m_dDouble));
    case typeByteArray:
        return QVariant(m_bytes);
    case typeEmpty:
    case typeNull:
        break;
    }
    return QVariant();
}

void DVariant::ThrowExceptionFormatConversion()
{
    DThrowGenericException(KernixLoadString(stringConversion));
}

// ---- Setting ------------------------------------------------------------------

void DVariant::Clear()
{
    m_dDouble = 0.0;
    m_strText.clear();
    m_bytes.clear();
}

void DVariant::SetNull()
{
    Clear();
    m_nType = typeNull;
}

void DVariant::SetValue(double value)
{
    Clear();
    m_nType = typeDouble;
    m_dDouble = value;
}

void DVariant::SetValue(long value)
{
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        ThrowExceptionFormatConversion();
    SetValue(int(value));
}

void DVariant::SetValue(int value)
{
    Clear();
    m_nType = typeLong;
    m_nLong = value;
}

void DVariant::SetValue(short value)
{
    Clear();
    m_nType = typeShort;
    m_nLong = value;
}

void DVariant::SetValue(unsigned char value)
{
    Clear();
    m_nType = typeByte;
    m_nULong = value;
}

void DVariant::SetValue(unsigned long value)
{
    if (value > std::numeric_limits<quint32>::max())
        ThrowExceptionFormatConversion();
    Clear();
    m_nType = typeULong;
    m_nULong = quint32(value);
}

void DVariant::SetValue(bool value)
{
    Clear();
    m_nType = typeBool;
    m_bBool = value;
}

void DVariant::SetValue(const char* value)
{
    SetValue(value ? QString::fromUtf8(value) : QString());
}

void DVariant::SetValue(const QString& value)
{
    if (value.isEmpty())
        return SetNull();
    Clear();
    m_nType = typeString;
    m_strText = value;
}

void DVariant::SetValue(const QDateTime& value)
{
    if (!DDateTimePlain(value).isValid())
        return SetNull();
    Clear();
    m_nType = typeDate;
    m_dDouble = DateToOle(value);
}

void DVariant::SetDateOle(double ole)
{
    if (!std::isfinite(ole))
        return SetNull();
    Clear();
    m_nType = typeDate;
    m_dDouble = ole;
}

void DVariant::SetValue(const CDate& value)
{
    if (value.GetStatus() != CDate::valid)
        return SetNull();
    SetDateOle(value.m_dt);
}

void DVariant::SetValue(const DTime& value, int withTime)
{
    if (value.IsNoDate() || value.IsInvalid())
        return SetNull();
    SetValue(DDateConvert(value, withTime));
}

void DVariant::SetTimeValue(qint64 time, int withTime)
{
    if (time == 0 || time == -1)
        return SetNull();
    SetValue(DDateConvert(DTime(time), withTime));
}

void DVariant::SetValue(const DByteBuffer& value)
{
    if (value.IsEmpty())
        return SetNull();
    Clear();
    m_nType = typeByteArray;
    m_bytes = value.ToByteArray();
}

void DVariant::SetValue(const QUuid& value)
{
    if (value.isNull())
        return SetNull();
    SetValue(DGUIDToText(value));
}

void DVariant::SetValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return SetNull();
    switch (value.typeId()) {
    case QMetaType::Short:
        return SetValue(value.value<short>());
    case QMetaType::UChar:
        return SetValue(value.value<uchar>());
    case QMetaType::Int:
        return SetValue(value.toInt());
    case QMetaType::UShort:
    case QMetaType::UInt:
        return SetValue((unsigned long)value.toUInt());
    case QMetaType::Long:
    case QMetaType::LongLong: {
        // Database integers come as 64-bit values: 32-bit when they fit, else the
        // nearest double, as the automation types hold them.
        const qlonglong n = value.toLongLong();
        if (n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max())
            return SetValue(int(n));
        return SetValue(double(n));
    }
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = value.toULongLong();
        if (n <= std::numeric_limits<qint32>::max())
            return SetValue(int(n));
        return SetValue(double(n));
    }
    case QMetaType::Float:
    case QMetaType::Double:
        return SetValue(value.toDouble());
    case QMetaType::Bool:
        return SetValue(value.toBool());
    case QMetaType::QString:
        return SetValue(value.toString());
    case QMetaType::QDateTime:
        return SetValue(value.toDateTime());
    case QMetaType::QDate:
        return SetValue(DDateTimeMake(value.toDate()));
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return SetNull();
        Clear();
        m_nType = typeByteArray;
        m_bytes = bytes;
        return;
    }
    case QMetaType::QUuid:
        return SetValue(value.toUuid());
    default:
        ThrowExceptionFormatConversion();
    }
}

// ---- Getting ------------------------------------------------------------------

void DVariant::GetValue(double& value) const
{
    switch (m_nType) {
    case typeEmpty:
    case typeNull:
        value = 0.0;
        return;
    case typeDouble:
    case typeDate:
        value = m_dDouble;
        return;
    case typeShort:
    case typeLong:
        value = m_nLong;
        return;
    case typeByte:
    case typeULong:
        value = m_nULong;
        return;
    case typeBool:
        // The automation value of true.
        value = m_bBool ? -1.0 : 0.0;
        return;
    case typeString: {
        // A number typed under the system's separators, and nothing else.
        qsizetype end = 0;
        const double number = DNumber(m_strText, &end);
        const QStringView read = QStringView(m_strText).left(end);
        const bool figures
            = std::any_of(read.begin(), read.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!figures || !QStringView(m_strText).mid(end).trimmed().isEmpty())
            ThrowExceptionFormatConversion();
        value = number;
        return;
    }
    case typeByteArray:
        break;
    }
    ThrowExceptionFormatConversion();
}

void DVariant::GetValue(long& value) const
{
    switch (m_nType) {
    case typeEmpty:
    case typeNull:
        value = 0;
        return;
    case typeShort:
    case typeLong:
        value = m_nLong;
        return;
    case typeByte:
    case typeULong:
        value = long(m_nULong);
        return;
    default:
        ThrowExceptionFormatConversion();
    }
}

void DVariant::GetValue(unsigned long& value) const
{
    if (IsNull())
        value = 0;
    else if (m_nType == typeULong)
        value = m_nULong;
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(int& value) const
{
    switch (m_nType) {
    case typeEmpty:
    case typeNull:
        value = 0;
        return;
    case typeShort:
    case typeLong:
        value = m_nLong;
        return;
    case typeBool:
        value = m_bBool ? 1 : 0;
        return;
    default:
        ThrowExceptionFormatConversion();
    }
}

void DVariant::GetValue(short& value) const
{
    if (IsNull())
        value = 0;
    else if (m_nType == typeShort)
        value = short(m_nLong);
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(unsigned char& value) const
{
    switch (m_nType) {
    case typeEmpty:
    case typeNull:
        value = 0;
        return;
    case typeShort:
    case typeLong:
    case typeByte:
    case typeULong:
        value = static_cast<unsigned char>(m_nULong & 0xFF);
        return;
    default:
        ThrowExceptionFormatConversion();
    }
}

void DVariant::GetValue(bool& value) const
{
    if (IsNull())
        value = false;
    else if (m_nType == typeBool)
        value = m_bBool;
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(QString& value) const
{
    if (IsNull())
        value.clear();
    else if (m_nType == typeString)
        value = m_strText;
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(QDateTime& value) const
{
    if (IsNull())
        value = QDateTime();
    else if (m_nType == typeDate)
        value = OleToDate(m_dDouble);
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(CDate& value) const
{
    if (IsNull())
        value = CDate();
    else if (m_nType == typeDate)
        value = CDate(m_dDouble, CDate::valid);
    else
        ThrowExceptionFormatConversion();
}

void DVariant::GetValue(DTime& value, int withTime) const
{
    if (IsNull()) {
        value = DTime();
        return;
    }
    if (m_nType != typeDate)
        ThrowExceptionFormatConversion();
    value = DDateConvert(CDate(m_dDouble, CDate::valid), withTime);
}

void DVariant::GetTimeValue(qint64& time, int withTime) const
{
    if (IsNull()) {
        time = 0;
        return;
    }
    if (m_nType != typeDate)
        ThrowExceptionFormatConversion();
    QDateTime date = OleToDate(m_dDouble);
    if (!withTime)
        date.setTime(QTime(0, 0));
    time = date.isValid() ? DTime::FromDateTime(date).GetTime() : -1;
}

void DVariant::GetValue(DByteBuffer& value) const
{
    if (IsNull()) {
        value.RemoveAll();
    } else if (m_nType == typeByteArray) {
        value.SetData(m_bytes.constData(), unsigned(m_bytes.size()));
    } else if (m_nType == typeString) {
        // The text's bytes with their terminating zero, as a buffer takes a text.
        QByteArray bytes = DToAnsi(m_strText);
        bytes.append('\0');
        value.SetData(bytes.constData(), unsigned(bytes.size()));
    } else {
        ThrowExceptionFormatConversion();
    }
}

void DVariant::GetValue(QUuid& value) const
{
    QString text;
    GetValue(text);
    // A text that is no GUID gives the all-zero GUID.
    DGUIDFromText(text, value);
}

// ---- Text and comparison ------------------------------------------------------

QString DVariant::ToString(const QString& numberFormat, const QString& dateFormat) const
{
    switch (m_nType) {
    case typeShort:
    case typeLong:
        return QString::number(m_nLong);
    case typeByte:
    case typeULong:
        return QString::number(m_nULong);
    case typeDouble: {
        QString text;
        DNumber(
            m_dDouble, numberFormat.isNull() ? QStringView(DNumberNumber()) : numberFormat, text);
        return text;
    }
    case typeDate: {
        QString text;
        DDate(
            CDate(m_dDouble, CDate::valid), dateFormat.isNull() ? DDateShort(0) : dateFormat, text);
        return text;
    }
    case typeString:
        return m_strText;
    case typeBool:
        return KernixLoadString(m_bBool ? stringTrue : stringFalse);
    case typeEmpty:
    case typeNull:
    case typeByteArray:
        break;
    }
    return QString();
}

int DVariant::Compare(const DVariant& other) const
{
    const int r = rank(m_nType);
    const int o = rank(other.m_nType);
    if (r != o)
        return r < o ? -1 : 1;
    switch (r) {
    case 0:
        return 0;
    case 1: {
        // Exact values of every integer kind fit in 64 bits, unsigned ones as
        // unsigned.
        const qint64 a
            = (m_nType == typeByte || m_nType == typeULong) ? qint64(m_nULong) : qint64(m_nLong);
        const qint64 b = (other.m_nType == typeByte || other.m_nType == typeULong)
            ? qint64(other.m_nULong)
            : qint64(other.m_nLong);
        return sign(a, b);
    }
    case 2: {
        const bool nanA = std::isnan(m_dDouble);
        const bool nanB = std::isnan(other.m_dDouble);
        if (nanA || nanB)
            return nanA == nanB ? 0 : (nanA ? 1 : -1);
        return sign(m_dDouble, other.m_dDouble);
    }
    case 3:
        return sign(int(m_bBool), int(other.m_bBool));
    case 4: {
        const int c = m_strText.compare(other.m_strText, Qt::CaseInsensitive);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 5: {
        // Calendar days only: the time of day plays no part.
        const int c = DDateCompareDate(
            CDate(m_dDouble, CDate::valid), CDate(other.m_dDouble, CDate::valid));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 6: {
        const int c = m_bytes.compare(other.m_bytes);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    }
    return 0;
}

// ---- Stream form --------------------------------------------------------------

DArchive& operator<<(DArchive& ar, const DVariant& value)
{
    const DVariant::Type type = value.GetType();
    ar << quint16(type);
    switch (type) {
    case DVariant::typeEmpty:
    case DVariant::typeNull:
        break;
    case DVariant::typeShort: {
        short v;
        value.GetValue(v);
        ar << qint16(v);
        break;
    }
    case DVariant::typeLong: {
        int v;
        value.GetValue(v);
        ar << qint32(v);
        break;
    }
    case DVariant::typeULong: {
        unsigned long v;
        value.GetValue(v);
        ar << quint32(v);
        break;
    }
    case DVariant::typeByte: {
        unsigned char v;
        value.GetValue(v);
        ar << quint8(v);
        break;
    }
    case DVariant::typeDouble:
    case DVariant::typeDate: {
        double v;
        value.GetValue(v);
        ar << v;
        break;
    }
    case DVariant::typeBool: {
        bool v;
        value.GetValue(v);
        ar << quint16(v ? 0xFFFF : 0);
        break;
    }
    case DVariant::typeString: {
        QString v;
        value.GetValue(v);
        ar.WriteString(v);
        break;
    }
    case DVariant::typeByteArray: {
        DByteBuffer v;
        value.GetValue(v);
        ar << quint32(v.GetSize());
        ar.Write(v.GetData(), v.GetSize());
        break;
    }
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DVariant& value)
{
    quint16 type = 0;
    ar >> type;
    switch (type) {
    case DVariant::typeEmpty:
    case DVariant::typeNull:
        value.SetNull();
        break;
    case DVariant::typeShort: {
        qint16 v;
        ar >> v;
        value.SetValue(short(v));
        break;
    }
    case DVariant::typeLong: {
        qint32 v;
        ar >> v;
        value.SetValue(int(v));
        break;
    }
    case DVariant::typeULong: {
        quint32 v;
        ar >> v;
        value.SetValue((unsigned long)v);
        break;
    }
    case DVariant::typeByte: {
        quint8 v;
        ar >> v;
        value.SetValue((unsigned char)v);
        break;
    }
    case DVariant::typeDouble: {
        double v;
        ar >> v;
        value.SetValue(v);
        break;
    }
    case DVariant::typeDate: {
        double v;
        ar >> v;
        if (!DVariant::OleToDate(v).isValid())
            throw DArchiveException(DArchiveException::badData);
        value.SetDateOle(v);
        break;
    }
    case DVariant::typeBool: {
        quint16 v;
        ar >> v;
        value.SetValue(v != 0);
        break;
    }
    case DVariant::typeString:
        value.SetValue(ar.ReadString());
        break;
    case DVariant::typeByteArray: {
        quint32 n = 0;
        ar >> n;
        stream::checkAvailable(ar, n);
        QByteArray bytes(qsizetype(n), Qt::Uninitialized);
        ar.ReadExact(bytes.data(), n);
        value.SetValue(QVariant(bytes));
        break;
    }
    default:
        throw DArchiveException(DArchiveException::badData);
    }
    return ar;
}
