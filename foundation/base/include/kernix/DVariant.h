#pragma once

// The typed value that recordsets, typed columns, grids and modules pass around:
// one value of a fixed set of kinds, set with typed setters and read with strict
// getters that raise the conversion error instead of guessing, shown as text
// under the suite's number and date formats, and compared for sorting and change
// detection.
//
// Kinds carry the numbers of the automation variant types, which are also their
// tags in the stream form:
//
//   0 empty   1 null   2 16-bit integer   3 32-bit integer   5 double
//   7 date (days since 30 December 1899, the fraction the time of day)
//   8 text   11 boolean   17 unsigned byte   19 unsigned 32-bit integer
//   0x2011 array of bytes
//
// Stream form (in a DArchive, little-endian): the tag as 16 bits, then the value: nothing for
// empty and null; 2 bytes for a 16-bit integer; 4 for 32-bit integers; 8 (IEEE)
// for a double and for a date; 1 for an unsigned byte; 2 for a boolean (0xFFFF
// true, 0 false); a text as the streams write texts (a length of 1, 3 or 7 bytes:
// below 255 one byte, else 0xFF and 16 bits below 65534, else 0xFF 0xFFFF and 32
// bits; then the characters in code page 1252); a byte array as a 32-bit length
// and the bytes.
//
// Comparison is a total order, so that sorting by it is well defined: values of
// different kinds order by kind (null, integers, doubles, booleans, texts, dates,
// byte arrays); integers by value, unsigned ones as unsigned; doubles by value
// (a NaN above every number, equal to another NaN); texts without case; dates by
// calendar day; byte arrays byte by byte.

#include <kernix/kernix_export.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

class CDate;
class DByteBuffer;
class DTime;
class DArchive;

class KERNIX_EXPORT DVariant
{
public:
    enum Type : unsigned short {
        typeEmpty = 0,
        typeNull = 1,
        typeShort = 2,
        typeLong = 3,
        typeDouble = 5,
        typeDate = 7,
        typeString = 8,
        typeBool = 11,
        typeByte = 17,
        typeULong = 19,
        typeByteArray = 0x2011,
    };

    DVariant();
    DVariant(const DVariant& other);
    explicit DVariant(const QVariant& value);
    virtual ~DVariant();

    // The value as a Qt variant: null for null, the matching Qt type otherwise (a
    // date as a zone-less QDateTime, DDate.h).
    operator QVariant() const;

    DVariant& operator=(const DVariant& other);
    DVariant& operator=(const QVariant& value) { return SetValue(value), *this; }
    DVariant& operator=(double value) { return SetValue(value), *this; }
    DVariant& operator=(long value) { return SetValue(value), *this; }
    DVariant& operator=(int value) { return SetValue(value), *this; }
    DVariant& operator=(short value) { return SetValue(value), *this; }
    DVariant& operator=(unsigned char value) { return SetValue(value), *this; }
    DVariant& operator=(unsigned long value) { return SetValue(value), *this; }
    DVariant& operator=(bool value) { return SetValue(value), *this; }
    DVariant& operator=(const char* value) { return SetValue(value), *this; }
    DVariant& operator=(const QString& value) { return SetValue(value), *this; }
    DVariant& operator=(const QDateTime& value) { return SetValue(value), *this; }
    DVariant& operator=(const CDate& value) { return SetValue(value), *this; }
    // With the time of day.
    DVariant& operator=(const DTime& value) { return SetValue(value, 1), *this; }
    DVariant& operator=(const DByteBuffer& value) { return SetValue(value), *this; }
    DVariant& operator=(const QUuid& value) { return SetValue(value), *this; }

    void SetNull();
    void SetValue(double value);
    // A 32-bit integer; a long beyond 32 bits raises the conversion error.
    void SetValue(long value);
    void SetValue(int value);
    void SetValue(short value);
    void SetValue(unsigned char value);
    // An unsigned 32-bit integer; a value beyond 32 bits raises the conversion error.
    void SetValue(unsigned long value);
    void SetValue(bool value);
    // Text; null or empty makes the variant null.
    void SetValue(const char* value);
    void SetValue(const QString& value);
    // The day and clock time the value shows (DDateTimePlain); a value without
    // them makes the variant null.
    void SetValue(const QDateTime& value);
    // The date when its status is valid, else null.
    void SetValue(const CDate& value);
    // A time value: no date (0) and invalid (-1) make the variant null; the time of
    // day is kept only when withTime is non-zero.
    void SetValue(const DTime& value, int withTime);
    // A time value (seconds since 1 January 1970, read in local time): 0 (no date)
    // and -1 (invalid) make the variant null; the time of day is kept only when
    // withTime is non-zero.
    void SetTimeValue(qint64 time, int withTime);
    // An empty buffer makes the variant null.
    void SetValue(const DByteBuffer& value);
    // The braced text of the GUID; the null GUID makes the variant null.
    void SetValue(const QUuid& value);
    void SetValue(const QVariant& value);
    // A date given as an automation date; not finite makes the variant null.
    void SetDateOle(double ole);

    // Strict getters: a null variant gives the zero of the type; a kind that the
    // getter does not accept raises the conversion error and keeps the value.
    // GetValue(double&) converts every kind but byte arrays: a text when it is a
    // number typed under the system's separators (else the conversion error), a
    // date as its automation day number, a boolean as the automation does (true is
    // -1).
    void GetValue(double& value) const;
    void GetValue(long& value) const;
    void GetValue(unsigned long& value) const;
    void GetValue(int& value) const;
    void GetValue(short& value) const;
    void GetValue(unsigned char& value) const;
    void GetValue(bool& value) const;
    void GetValue(QString& value) const;
    // A zone-less date-time (DDate.h); a null variant gives an invalid QDateTime.
    void GetValue(QDateTime& value) const;
    // A null variant gives a null date.
    void GetValue(CDate& value) const;
    // A null variant gives no date (0); the time of day is kept only when withTime
    // is non-zero.
    void GetValue(DTime& value, int withTime) const;
    // Null gives 0; the time of day is kept only when withTime is non-zero.
    void GetTimeValue(qint64& time, int withTime) const;
    void GetValue(DByteBuffer& value) const;
    void GetValue(QUuid& value) const;
    void GetValue(QVariant& value) const { value = QVariant(*this); }

    Type GetType() const { return m_nType; }
    bool IsNull() const { return m_nType == typeEmpty || m_nType == typeNull; }
    bool IsFloat() const { return m_nType == typeDouble; }
    bool IsNumber() const
    {
        return m_nType == typeShort || m_nType == typeLong || m_nType == typeByte
            || m_nType == typeULong;
    }
    bool IsBoolean() const { return m_nType == typeBool; }
    bool IsString() const { return m_nType == typeString; }
    bool IsDate() const { return m_nType == typeDate; }

    // The value as text: integers in decimal, a double under the number format
    // (the system's when empty), a date under the date format (the short format
    // when empty), a text as it is, a boolean as "Vero" or "Falso"; null and byte
    // arrays as empty text.
    QString ToString(
        const QString& numberFormat = QString(), const QString& dateFormat = QString()) const;

    // Negative, 0 or positive; see the order above.
    int Compare(const DVariant& other) const;
    bool operator==(const DVariant& other) const { return Compare(other) == 0; }
    bool operator!=(const DVariant& other) const { return Compare(other) != 0; }

    // Raises the conversion error, "Non è possibile eseguire la conversione del
    // dato.", as a DGenericException.
    [[noreturn]] static void ThrowExceptionFormatConversion();

    // The day and clock time of a date as an automation date (days since
    // 30 December 1899), and back as a zone-less date-time (DDate.h).
    static double DateToOle(const QDateTime& date);
    static QDateTime OleToDate(double ole);

private:
    void Clear();

    Type m_nType = typeNull;
    union
    {
        qint32 m_nLong;
        quint32 m_nULong;
        double m_dDouble; // also the date
        bool m_bBool;
    };
    QString m_strText;
    QByteArray m_bytes;
};

KERNIX_EXPORT DArchive& operator<<(DArchive& ar, const DVariant& value);
KERNIX_EXPORT DArchive& operator>>(DArchive& ar, DVariant& value);
