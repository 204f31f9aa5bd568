#pragma once

// The typed data columns: one plain value per row in the column's slice of the row
// record, served through the cell handler of its type. They are what a grid that
// keeps its own rows is built from. Binding to a recordset field comes with the
// database grid; here the columns are unbound.
//
// Common operations: SetNull stores the empty value and marks the slice null (when
// the column is nullable) and modified; SetValue stores a value and marks it
// modified and not null; SetDefaultValue gives new rows their value.

#include <lattix/DGCtrlButton.h>
#include <lattix/DGCtrlColor.h>
#include <lattix/DGEditData.h>
#include <lattix/LattixDataColumn.h>
#include <lattix/lattix_export.h>

#include <kernix/DDate.h>

#include <QString>

// Yes/no: an int 0 or 1 shown as a check box.
class LATTIX_EXPORT LattixDataBoolColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, int value);
    int GetValue(void* record) const { return *Slot(record); }
    void SetDefaultValue(int value);

private:
    int* Slot(void* record) const { return static_cast<int*>(LattixDataColumn::GetValue(record)); }
    int m_nDefault = 0;
};

// Colour: an unsigned long in the stored form 0x00BBGGRR; 0xFFFFFFFF is no colour,
// which shows the empty-value colour (itself 0xFFFFFFFF: the window colour).
class LATTIX_EXPORT LattixDataColorColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, unsigned long value);
    unsigned long GetValue(void* record) const { return *Slot(record); }
    void SetDefaultValue(unsigned long value);
    void SetEmptyColor(unsigned long colour) { m_nEmpty = colour; }

private:
    unsigned long* Slot(void* record) const
    {
        return static_cast<unsigned long*>(LattixDataColumn::GetValue(record));
    }
    unsigned long m_nEmpty = 0xFFFFFFFF;
    unsigned long m_nDefault = 0xFFFFFFFF;
};

// Integer: long values between the bounds of 32 bits.
class LATTIX_EXPORT LattixDataLongColumn : public LattixDataColumn
{
public:
    LattixDataLongColumn();
    ~LattixDataLongColumn() override;

    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, long value);
    long GetValue(void* record) const { return *Slot(record); }
    void SetDefaultValue(long value);
    long GetDefaultValue() const { return m_nDefault; }
    DGEditStyle& GetStyle() { return m_style; }
    // Inclusive bounds of what may be typed or pasted.
    void SetRange(long min, long max);

protected:
    long* Slot(void* record) const
    {
        return static_cast<long*>(LattixDataColumn::GetValue(record));
    }

    DGEditStyle m_style;
    long m_nDefault = 0;
    long m_nMin = -2147483647L - 1;
    long m_nMax = 2147483647L;
};

// Byte: 0 to 255.
class LATTIX_EXPORT LattixDataByteColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, unsigned char value);
    unsigned char GetValue(void* record) const { return *Slot(record); }
    void SetDefaultValue(unsigned char value);
    DGEditStyle& GetStyle() { return m_style; }

private:
    unsigned char* Slot(void* record) const
    {
        return static_cast<unsigned char*>(LattixDataColumn::GetValue(record));
    }
    DGEditStyle m_style;
    unsigned char m_nDefault = 0;
};

// Text up to a greatest length.
class LATTIX_EXPORT LattixDataTextColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, const QString& value);
    QString GetValue(void* record) const { return *Slot(record); }
    void SetDefaultValue(const QString& value);
    DGEditStyle& GetStyle() { return m_style; }
    void SetVScrollbar(int on);
    long GetMaxTextSize() const { return m_nMaxSize; }
    void SetMaxTextSize(long size) { m_nMaxSize = size; }
    // Typed, pasted and dropped texts must match the input picture (none: any).
    void SetPicture(const QString& picture) { m_strPicture = picture; }
    const QString& GetPicture() const { return m_strPicture; }

private:
    QString* Slot(void* record) const
    {
        return static_cast<QString*>(LattixDataColumn::GetValue(record));
    }
    DGEditStyle m_style;
    QString m_strDefault;
    QString m_strPicture;
    long m_nMaxSize = 2147483647L;
};

// Number with its number format (one per row, the default format for new rows).
class LATTIX_EXPORT LattixDataDoubleColumn : public LattixDataColumn
{
public:
    struct Value_t
    {
        double value = 0.0;
        QString format;
    };

    LattixDataDoubleColumn();
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    // A null format leaves the row's format as it is.
    void SetValue(void* record, double value, const QString& format = QString());
    double GetValue(void* record) const { return Slot(record)->value; }
    void SetDefaultValue(double value);
    void SetFormat(void* record, const QString& format);
    QString GetFormat(void* record) const { return Slot(record)->format; }
    void SetDefaultFormat(const QString& format);
    void SetDefaultFormatNull() { m_bDefaultFormatNull = true; }
    bool IsDefaultFormatNull() const { return m_bDefaultFormatNull; }
    int GetLenFormat() const { return m_nLenFormat; }
    void SetLenFormat(int length) { m_nLenFormat = length; }
    DGEditStyle& GetStyle() { return m_style; }

protected:
    Value_t* Slot(void* record) const
    {
        return static_cast<Value_t*>(LattixDataColumn::GetValue(record));
    }
    DGEditStyle m_style;
    double m_dDefault = 0.0;
    QString m_strDefaultFormat;
    int m_nLenFormat = 0;
    bool m_bDefaultFormatNull = true;
};

// Date (and time) with its date format.
class LATTIX_EXPORT LattixDataDateColumn : public LattixDataColumn
{
public:
    struct Value_t
    {
        CDate value;
        QString format;
    };

    LattixDataDateColumn();
    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;

    void SetNull(void* record);
    void SetValue(void* record, const CDate& value, const QString& format = QString());
    CDate GetValue(void* record) const { return Slot(record)->value; }
    void SetDefaultValue(const CDate& value);
    void SetFormat(void* record, const QString& format);
    QString GetFormat(void* record) const { return Slot(record)->format; }
    void SetDefaultFormat(const QString& format);
    DGEditStyle& GetStyle() { return m_style; }

private:
    Value_t* Slot(void* record) const
    {
        return static_cast<Value_t*>(LattixDataColumn::GetValue(record));
    }
    DGEditStyle m_style;
    CDate m_default;
    QString m_strDefaultFormat;
    int m_nLenFormat = 0;
    bool m_bDefaultFormatNull = true;
};

// Percentage: a number column whose cells show a read-only bar.
class LATTIX_EXPORT LattixDataPercentColumn : public LattixDataDoubleColumn
{
public:
    void DataExchange(LattixData& data) override;
};
