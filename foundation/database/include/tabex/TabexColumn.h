#pragma once

// Typed columns: the fields of a recordset's current row as typed objects. Each
// keeps the field's value at the current row, a null flag, a dirty flag, a
// default for new rows, loads itself from the row (at once, or on first use),
// saves itself into it, and writes and reads itself in the serialization stream.
//
// Kinds and their value types: byte (quint8, 17), bool (int, 11), long (long, 3),
// int (as long), short (short, 2), double (double, 5), text (QString, 202 or 203),
// long binary (DByteBuffer, 205), date (QDateTime to the second, 7), OLE date
// (QDateTime whose invalid state is null, 7), GUID (QUuid, 72).
//
// Stored forms in the stream (little-endian): a 32-bit null flag, then the value
// only when not null, for byte (8 bits), bool and long (32), short (16), double
// (64-bit IEEE) and GUID (16 bytes); a text in the stream's string form; a long
// binary in the byte buffer's form; a date as the seconds since 1970 in 64 bits
// (0 for null); an OLE date as its day number (days since 30/12/1899, a 64-bit
// IEEE value) and its status (32 bits: 0 valid, 1 invalid, 2 null).

#include <tabex/tabex_export.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DVariant.h>

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <QVariant>

class DArchive;
class TabexRecordset;
class TabexRecordsetBase;

class TABEX_EXPORT TabexColumn
{
public:
    enum StateBits : unsigned char {
        stateNull = 0x01,
        stateDirty = 0x02,
        stateLoaded = 0x04,
    };
    enum AttributeBits : unsigned char {
        attrNullable = 0x01,
        attrUpdatable = 0x02,
        attrLoadOnUse = 0x04,
        attrDefaultNull = 0x08,
        attrDynamic = 0x10,
        attrAutoDestroy = 0x20,
    };

    TabexColumn();
    TabexColumn(const TabexColumn& other);
    virtual ~TabexColumn();

    virtual int GetType() const = 0;
    virtual void SetNull();
    virtual bool CanDynamic() const { return false; }
    virtual void Load(int force);
    virtual void SetValue(const DVariant& value) = 0;
    virtual void GetValue(DVariant& value) = 0;
    virtual void GetDefaultValue(DVariant& value) const = 0;
    virtual void Bind(int index);
    virtual void Unbind();
    virtual void Save();
    virtual void New();

    void Init(TabexRecordset* recordset, const QString& name, const QString& table = QString());
    QString GetName() const { return m_strName; }
    QString GetTable() const { return m_strTable; }
    // "[name]", or "[table].[name]".
    QString GetQueryName() const;
    long GetIndex() const { return m_lIndex; }
    TabexRecordset* GetRecordset() const { return m_pRecordset; }
    int IsBind() const { return m_lIndex >= 0; }
    int IsNull() const { return (m_bState & stateNull) != 0; }
    int IsLoad() const { return (m_bState & stateLoaded) != 0; }
    int IsDirty() const { return (m_bState & stateDirty) != 0; }
    int IsNullable() const { return (m_bAttributes & attrNullable) != 0; }
    int IsUpdatable() const { return (m_bAttributes & attrUpdatable) != 0; }
    void SetDirty() { ResetNull(); }
    void ResetDirty() { m_bState &= ~stateDirty; }
    void ResetNull() { m_bState = stateDirty | stateLoaded; }
    void SetLoadOnUse() { m_bAttributes |= attrLoadOnUse; }
    int IsLoadOnUse() const { return (m_bAttributes & attrLoadOnUse) != 0; }
    void ResetLoadOnUse() { m_bAttributes &= ~attrLoadOnUse; }
    void SetDynamic()
    {
        if (CanDynamic())
            m_bAttributes |= attrDynamic;
    }
    void ResetDynamic() { m_bAttributes &= ~attrDynamic; }
    int IsDynamic() const { return (m_bAttributes & attrDynamic) != 0 && CanDynamic(); }
    void SetDefaultNull() { m_bAttributes |= attrDefaultNull; }
    int IsDefaultNull() const { return (m_bAttributes & attrDefaultNull) != 0; }
    void ResetDefaultNull() { m_bAttributes &= ~attrDefaultNull; }
    void SetAutoDestroy() { m_bAttributes |= attrAutoDestroy; }
    int IsAutoDestroy() const { return (m_bAttributes & attrAutoDestroy) != 0; }
    void ResetAutoDestroy() { m_bAttributes &= ~attrAutoDestroy; }
    unsigned char GetState() const { return m_bState; }
    unsigned char GetAttributes() const { return m_bAttributes; }

    // Forgets the recordset without touching it (the recordset is going away).
    void DetachRecordset() { m_pRecordset = nullptr; }

protected:
    int BindType(int index);
    // Reads the field (or, for a dynamic column with `force`, the value stored by
    // the row's id); 1 when read.
    int LoadFieldValue(QVariant& value, int force, TabexRecordsetBase* recordset);
    void SaveFieldValue(const QVariant& value, TabexRecordsetBase* recordset);
    void SetStateNullLoaded(bool null);
    void CopyStateFrom(const TabexColumn& other);

    TabexRecordset* m_pRecordset = nullptr;
    QString m_strName;
    QString m_strTable;
    long m_lIndex = -1;
    unsigned char m_bState = stateNull | stateLoaded;
    unsigned char m_bAttributes = attrNullable | attrUpdatable | attrDefaultNull;
};

// The kinds share one implementation over their value type.
template <typename T, int Type> class TabexTypedColumn : public TabexColumn
{
public:
    TabexTypedColumn() = default;
    TabexTypedColumn(const TabexTypedColumn&) = default;

    int GetType() const override { return Type; }

    void SetNull() override
    {
        TabexColumn::SetNull();
        m_Value = NullValue();
    }

    void Load(int force) override
    {
        QVariant v;
        if (!LoadFieldValue(v, force, nullptr))
            return;
        m_Value = v.isNull() ? NullValue() : FromVariant(v);
    }

    void Save() override
    {
        if (!IsDirty() || !IsUpdatable())
            return;
        SaveFieldValue(IsNull() && IsNullable() ? QVariant() : ToVariant(m_Value), nullptr);
    }

    void New() override
    {
        if (!IsDefaultNull())
            m_bState = stateDirty | stateLoaded;
        else
            m_bState = IsNullable() ? stateNull : 0;
        m_Value = IsDefaultNull() ? NullValue() : m_Default;
    }

    void SetValue(const DVariant& value) override
    {
        if (value.IsNull()) {
            SetNull();
            return;
        }
        QVariant v;
        value.GetValue(v);
        SetValue(FromVariant(v));
    }
    void GetValue(DVariant& value) override
    {
        if (!IsLoad())
            Load(1);
        if (IsNull())
            value.SetNull();
        else
            value = ToVariant(m_Value);
    }
    void GetDefaultValue(DVariant& value) const override
    {
        if (IsDefaultNull())
            value.SetNull();
        else
            value = ToVariant(m_Default);
    }

    virtual void SetValue(const T& value)
    {
        if (IsNullValueSet(value)) {
            SetNull();
            return;
        }
        m_Value = value;
        ResetNull();
    }
    const T& GetValue()
    {
        if (!IsLoad())
            Load(1);
        return m_Value;
    }
    // Reads a column that loads on use at its first use, as GetValue does.
    operator const T&() const { return const_cast<TabexTypedColumn*>(this)->GetValue(); }
    TabexTypedColumn& operator=(const T& value)
    {
        SetValue(value);
        return *this;
    }
    TabexTypedColumn& operator=(const TabexTypedColumn& source)
    {
        if (source.IsNull() && IsNullable())
            SetNull();
        else
            SetValue(source.m_Value);
        return *this;
    }
    const T& GetDefaultValue() const { return m_Default; }
    void SetDefaultValue(const T& value)
    {
        m_Default = value;
        ResetDefaultNull();
    }
    void SetDefaultNull()
    {
        m_Default = NullValue();
        TabexColumn::SetDefaultNull();
    }

protected:
    virtual T NullValue() const { return T(); }
    // Values that SetValue takes as null (an empty buffer, time 0 ...).
    virtual bool IsNullValueSet(const T&) const { return false; }
    virtual T FromVariant(const QVariant& value) const = 0;
    virtual QVariant ToVariant(const T& value) const = 0;

    T m_Value = T();
    T m_Default = T();
};

class TABEX_EXPORT TabexByteColumn : public TabexTypedColumn<quint8, 17>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    quint8 FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const quint8& value) const override { return int(value); }
};

class TABEX_EXPORT TabexBoolColumn : public TabexTypedColumn<int, 11>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    int FromVariant(const QVariant& value) const override;
    // True is written as -1 and false as 0, as the stored booleans always were;
    // the back end's boolean takes them as true and false.
    QVariant ToVariant(const int& value) const override { return bool(value); }
};

class TABEX_EXPORT TabexLongColumn : public TabexTypedColumn<long, 3>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    long FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const long& value) const override { return qlonglong(value); }
};

class TABEX_EXPORT TabexIntColumn : public TabexLongColumn
{
public:
    using TabexLongColumn::operator=;
};

class TABEX_EXPORT TabexShortColumn : public TabexTypedColumn<short, 2>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    short FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const short& value) const override { return int(value); }
};

class TABEX_EXPORT TabexDoubleColumn : public TabexTypedColumn<double, 5>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    double FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const double& value) const override { return value; }
};

class TABEX_EXPORT TabexTextColumn : public TabexTypedColumn<QString, 202>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

    int GetType() const override { return m_lMaxTextSize == 2147483647 ? 203 : 202; }
    void Bind(int index) override;
    long GetMaxTextSize() const { return m_lMaxTextSize; }

protected:
    // A null text (not an empty one) sets the column null.
    bool IsNullValueSet(const QString& value) const override { return value.isNull(); }
    QString FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const QString& value) const override
    {
        return value.isNull() ? QVariant(QStringLiteral("")) : QVariant(value);
    }

    long m_lMaxTextSize = 2147483647;
};

// Rich-text columns keep the rich text as it is stored (RTF bytes) in a long
// binary column and its plain text in a text column; turning one into the other
// belongs to the rich-text library (its stored form, ScribaDocument.h), which the
// column's XML helpers (TabexColumnXML.h) call.
class TABEX_EXPORT TabexLongBinaryColumn : public TabexTypedColumn<DByteBuffer, 205>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

    bool CanDynamic() const override { return true; }
    void Load(int force) override;
    void Save() override;
    // 1: compress on save; 3: also expand on load.
    void SetCompress() { m_bCompress = 1; }
    void SetCompressTrasparent() { m_bCompress = 3; }
    operator DByteBuffer&() { return m_Value; }
    operator DByteBuffer*() { return &m_Value; }

protected:
    bool IsNullValueSet(const DByteBuffer& value) const override { return value.GetSize() == 0; }
    DByteBuffer FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const DByteBuffer& value) const override;

    unsigned char m_bCompress = 0;
};

class TABEX_EXPORT TabexDateColumn : public TabexTypedColumn<QDateTime, 7>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

    // Keeps the time of day when exchanging with the field.
    void SetUseHour(int use) { m_bUseHour = use; }
    int GetUseHour() const { return m_bUseHour; }

protected:
    bool IsNullValueSet(const QDateTime& value) const override;
    QDateTime FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const QDateTime& value) const override;

    int m_bUseHour = 0;
};

class TABEX_EXPORT TabexOleDateTimeColumn : public TabexTypedColumn<QDateTime, 7>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

protected:
    bool IsNullValueSet(const QDateTime& value) const override { return !value.isValid(); }
    QDateTime FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const QDateTime& value) const override { return value; }
};

class TABEX_EXPORT TabexGUIDColumn : public TabexTypedColumn<QUuid, 72>
{
public:
    using TabexTypedColumn::operator=;
    using TabexTypedColumn::GetValue;
    using TabexTypedColumn::SetValue;

    // A newly generated GUID: not null, dirty.
    void SetNewValue();

protected:
    QUuid FromVariant(const QVariant& value) const override;
    QVariant ToVariant(const QUuid& value) const override;
};

// While it lives, every column of the recordset loads on use, so that moving
// through the rows reads no field; it gives the columns their old setting back.
class TABEX_EXPORT TabexNoLoadColumn
{
public:
    explicit TabexNoLoadColumn(TabexRecordset* recordset);
    ~TabexNoLoadColumn();
    TabexNoLoadColumn(const TabexNoLoadColumn&) = delete;
    TabexNoLoadColumn& operator=(const TabexNoLoadColumn& other);

private:
    TabexRecordset* m_pRecordset;
    QList<bool> m_wasLoadOnUse;
};

TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexByteColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexByteColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexBoolColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexBoolColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexLongColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexLongColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexShortColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexShortColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexDoubleColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexDoubleColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexTextColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexTextColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexLongBinaryColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexLongBinaryColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexDateColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexDateColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexOleDateTimeColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexOleDateTimeColumn& column);
TABEX_EXPORT DArchive& operator<<(DArchive& ar, TabexGUIDColumn& column);
TABEX_EXPORT DArchive& operator>>(DArchive& ar, TabexGUIDColumn& column);
