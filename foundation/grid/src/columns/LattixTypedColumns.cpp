#include <lattix/LattixCore.h>
#include <lattix/LattixTypedColumns.h>

#include <kernix/DNumber.h>

#include <new>

namespace {

enum : unsigned char {
    stModified = LattixDataColumn::stateModified,
    stNull = LattixDataColumn::stateNull,
    stNotLoaded = LattixDataColumn::stateNotLoaded,
};

// The request's null flag before a handler runs: what the slice holds, for the
// kinds that read the value.
void PrepareNull(LattixDataColumn& column, LattixData& data)
{
    void* record = data.GetRecord();
    if (!data.IsSave())
        data.SetNull(!record || (column.IsNull(record) && column.IsNullable()));
}

// After a handler changed the value: a null value where none is allowed is
// refused; otherwise the slice takes the value's null state and is modified.
void StoreModified(LattixDataColumn& column, LattixData& data)
{
    if (!data.IsModified() || !data.GetRecord())
        return;
    if (data.IsNull() && !column.IsNullable())
        data.FailNoNullable();
    column.ModifyState(data.GetRecord(), stNull, data.IsNull() ? stNull | stModified : stModified);
}

} // namespace

// ---- Yes/no -------------------------------------------------------------------------------------

void LattixDataBoolColumn::DataExchange(LattixData& data)
{
    PrepareNull(*this, data);
    int value = data.GetRecord() ? *Slot(data.GetRecord()) : 0;
    DGButtonCheck(data, value);
    if (data.IsModified() && data.GetRecord())
        *Slot(data.GetRecord()) = value != 0 ? 1 : 0;
    StoreModified(*this, data);
}

void LattixDataBoolColumn::ConstructRecord(void* record)
{
    new (Slot(record)) int(0);
    ConstructState(record);
}
void LattixDataBoolColumn::DestructRecord(void*)
{
}
int LattixDataBoolColumn::GetRecordSize()
{
    return sizeof(int);
}

void LattixDataBoolColumn::NewRecord(void* record)
{
    *Slot(record) = IsDefaultNull() ? 0 : m_nDefault;
    ModifyState(record, stModified | stNull | stNotLoaded, IsDefaultNull() ? stNull : stModified);
}

void LattixDataBoolColumn::SetNull(void* record)
{
    *Slot(record) = 0;
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataBoolColumn::SetValue(void* record, int value)
{
    *Slot(record) = value != 0 ? 1 : 0;
    ModifyState(record, stNull, stModified);
}

void LattixDataBoolColumn::SetDefaultValue(int value)
{
    m_nDefault = value != 0 ? 1 : 0;
    ResetDefaultNull();
}

// ---- Colour -------------------------------------------------------------------------------------

void LattixDataColorColumn::DataExchange(LattixData& data)
{
    PrepareNull(*this, data);
    unsigned long value = data.GetRecord() ? *Slot(data.GetRecord()) : 0xFFFFFFFF;
    if (data.IsNull() && !data.IsSave())
        value = 0xFFFFFFFF;
    DGColorData(data, value, m_nEmpty);
    if (data.IsModified() && data.GetRecord()) {
        *Slot(data.GetRecord()) = value;
        data.SetNull(value == 0xFFFFFFFF && IsNullable());
    }
    StoreModified(*this, data);
}

void LattixDataColorColumn::ConstructRecord(void* record)
{
    new (Slot(record)) unsigned long(0xFFFFFFFF);
    ConstructState(record);
}
void LattixDataColorColumn::DestructRecord(void*)
{
}
int LattixDataColorColumn::GetRecordSize()
{
    return sizeof(unsigned long);
}

void LattixDataColorColumn::NewRecord(void* record)
{
    *Slot(record) = IsDefaultNull() ? 0xFFFFFFFF : m_nDefault;
    ModifyState(record, stModified | stNull | stNotLoaded, IsDefaultNull() ? stNull : stModified);
}

void LattixDataColorColumn::SetNull(void* record)
{
    *Slot(record) = 0xFFFFFFFF;
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataColorColumn::SetValue(void* record, unsigned long value)
{
    *Slot(record) = value;
    ModifyState(record, stNull, stModified);
}

void LattixDataColorColumn::SetDefaultValue(unsigned long value)
{
    m_nDefault = value;
    ResetDefaultNull();
}

// ---- Integer ------------------------------------------------------------------------------------

LattixDataLongColumn::LattixDataLongColumn() = default;
LattixDataLongColumn::~LattixDataLongColumn() = default;

void LattixDataLongColumn::DataExchange(LattixData& data)
{
    PrepareNull(*this, data);
    long scratch = 0;
    long& value = data.GetRecord() ? *Slot(data.GetRecord()) : scratch;
    long edited = value;
    DGEditData(data, edited, &m_style, m_nMin, m_nMax);
    if (data.IsModified() && data.GetRecord()) {
        if (data.IsNull() && !IsNullable())
            data.FailNoNullable();
        value = edited;
    }
    StoreModified(*this, data);
}

void LattixDataLongColumn::ConstructRecord(void* record)
{
    new (Slot(record)) long(0);
    ConstructState(record);
}
void LattixDataLongColumn::DestructRecord(void*)
{
}
int LattixDataLongColumn::GetRecordSize()
{
    return sizeof(long);
}

void LattixDataLongColumn::NewRecord(void* record)
{
    if (IsDefaultNull()) {
        *Slot(record) = 0;
        ModifyState(record, stModified | stNull | stNotLoaded, stNull);
    } else {
        *Slot(record) = m_nDefault;
        ModifyState(record, stModified | stNull | stNotLoaded, stModified);
    }
}

void LattixDataLongColumn::SetNull(void* record)
{
    *Slot(record) = 0;
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataLongColumn::SetValue(void* record, long value)
{
    *Slot(record) = value;
    ModifyState(record, stNull, stModified);
}

void LattixDataLongColumn::SetDefaultValue(long value)
{
    m_nDefault = value;
    ResetDefaultNull();
}

void LattixDataLongColumn::SetRange(long min, long max)
{
    m_nMin = min;
    m_nMax = max;
}

// ---- Byte ---------------------------------------------------------------------------------------

void LattixDataByteColumn::DataExchange(LattixData& data)
{
    PrepareNull(*this, data);
    long value = data.GetRecord() ? *Slot(data.GetRecord()) : 0;
    DGEditData(data, value, &m_style, 0, 255);
    if (data.IsModified() && data.GetRecord()) {
        if (data.IsNull() && !IsNullable())
            data.FailNoNullable();
        *Slot(data.GetRecord()) = static_cast<unsigned char>(value);
    }
    StoreModified(*this, data);
}

void LattixDataByteColumn::ConstructRecord(void* record)
{
    *Slot(record) = 0;
    ConstructState(record);
}
void LattixDataByteColumn::DestructRecord(void*)
{
}
int LattixDataByteColumn::GetRecordSize()
{
    return 1;
}

void LattixDataByteColumn::NewRecord(void* record)
{
    *Slot(record) = IsDefaultNull() ? 0 : m_nDefault;
    ModifyState(record, stModified | stNull | stNotLoaded, IsDefaultNull() ? stNull : stModified);
}

void LattixDataByteColumn::SetNull(void* record)
{
    *Slot(record) = 0;
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataByteColumn::SetValue(void* record, unsigned char value)
{
    *Slot(record) = value;
    ModifyState(record, stNull, stModified);
}

void LattixDataByteColumn::SetDefaultValue(unsigned char value)
{
    m_nDefault = value;
    ResetDefaultNull();
}

// ---- Text ---------------------------------------------------------------------------------------

void LattixDataTextColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    if (!data.IsSave())
        data.SetNull(!record || IsNull(record));
    QString scratch;
    QString& value = record ? *Slot(record) : scratch;
    QString edited = value;
    const unsigned limit
        = m_nMaxSize >= 0x7FFFFFFF ? 0xFFFFFFFF : static_cast<unsigned>(m_nMaxSize);
    DGEditData(data, edited, &m_style, limit);
    // An unchanged value is not held to a picture set after it was stored.
    if (data.IsModified())
        DGEditCheckPicture(data, m_strPicture, edited);
    if (data.IsModified() && record) {
        if (data.IsNull() && !IsNullable())
            data.FailNoNullable();
        value = edited;
    }
    StoreModified(*this, data);
}

void LattixDataTextColumn::ConstructRecord(void* record)
{
    new (Slot(record)) QString;
    ConstructState(record);
}
void LattixDataTextColumn::DestructRecord(void* record)
{
    Slot(record)->~QString();
}
int LattixDataTextColumn::GetRecordSize()
{
    return sizeof(QString);
}

void LattixDataTextColumn::NewRecord(void* record)
{
    Slot(record)->clear();
    if (IsDefaultNull()) {
        ModifyState(record, stModified | stNull | stNotLoaded, stNull);
    } else {
        *Slot(record) = m_strDefault;
        ModifyState(record, stModified | stNull | stNotLoaded,
            m_strDefault.isEmpty() ? stNull | stModified : stModified);
    }
}

void LattixDataTextColumn::SetNull(void* record)
{
    Slot(record)->clear();
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataTextColumn::SetValue(void* record, const QString& value)
{
    *Slot(record) = value;
    ModifyState(record, stNull, value.isEmpty() ? stNull | stModified : stModified);
}

void LattixDataTextColumn::SetDefaultValue(const QString& value)
{
    m_strDefault = value;
    ResetDefaultNull();
}

void LattixDataTextColumn::SetVScrollbar(int on)
{
    // The editor shows a scroll bar with multi-line text; the style keeps the
    // choice for the editor.
    Q_UNUSED(on);
}

// ---- Number -------------------------------------------------------------------------------------

LattixDataDoubleColumn::LattixDataDoubleColumn()
    : m_strDefaultFormat(DNumberNumber())
{
}

void LattixDataDoubleColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    data.SetNull(!record || IsNull(record));
    Value_t scratch;
    Value_t& slot = record ? *Slot(record) : scratch;
    double edited = slot.value;
    QString format = slot.format;
    DGEditData(data, edited, format, &m_style, m_nLenFormat);
    if (data.IsModified() && record) {
        if (data.IsNull() && !IsNullable())
            data.FailNoNullable();
        slot.value = edited;
        slot.format = format;
    }
    StoreModified(*this, data);
}

void LattixDataDoubleColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Value_t;
    ConstructState(record);
}
void LattixDataDoubleColumn::DestructRecord(void* record)
{
    Slot(record)->~Value_t();
}
int LattixDataDoubleColumn::GetRecordSize()
{
    return sizeof(Value_t);
}

void LattixDataDoubleColumn::NewRecord(void* record)
{
    ModifyState(record, stModified, 0);
    Slot(record)->format = m_strDefaultFormat;
    if (!m_bDefaultFormatNull)
        ModifyState(record, 0, stModified);
    if (IsDefaultNull()) {
        Slot(record)->value = 0.0;
        ModifyState(record, stNull | stNotLoaded, stNull);
    } else {
        Slot(record)->value = m_dDefault;
        ModifyState(record, stNull | stNotLoaded, stModified);
    }
}

void LattixDataDoubleColumn::SetNull(void* record)
{
    Slot(record)->value = 0.0;
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataDoubleColumn::SetValue(void* record, double value, const QString& format)
{
    Slot(record)->value = value;
    if (!format.isNull())
        Slot(record)->format = format;
    ModifyState(record, stNull, stModified);
}

void LattixDataDoubleColumn::SetDefaultValue(double value)
{
    m_dDefault = value;
    ResetDefaultNull();
}

void LattixDataDoubleColumn::SetFormat(void* record, const QString& format)
{
    Slot(record)->format = format;
    ModifyState(record, 0, stModified);
}

void LattixDataDoubleColumn::SetDefaultFormat(const QString& format)
{
    m_strDefaultFormat = format;
    m_bDefaultFormatNull = false;
}

// ---- Date ---------------------------------------------------------------------------------------

LattixDataDateColumn::LattixDataDateColumn()
    : m_strDefaultFormat(DDateShort())
{
}

void LattixDataDateColumn::DataExchange(LattixData& data)
{
    PrepareNull(*this, data);
    void* record = data.GetRecord();
    Value_t scratch;
    Value_t& slot = record ? *Slot(record) : scratch;
    CDate edited = slot.value;
    QString format = slot.format.isEmpty() ? m_strDefaultFormat : slot.format;
    DGEditData(data, edited, format, &m_style, m_nLenFormat);
    if (data.IsModified() && record) {
        if (data.IsNull() && !IsNullable())
            data.FailNoNullable();
        slot.value = edited;
    }
    StoreModified(*this, data);
}

void LattixDataDateColumn::ConstructRecord(void* record)
{
    new (Slot(record)) Value_t;
    ConstructState(record);
}
void LattixDataDateColumn::DestructRecord(void* record)
{
    Slot(record)->~Value_t();
}
int LattixDataDateColumn::GetRecordSize()
{
    return sizeof(Value_t);
}

void LattixDataDateColumn::NewRecord(void* record)
{
    ModifyState(record, stModified, 0);
    Slot(record)->format = m_strDefaultFormat;
    if (!m_bDefaultFormatNull)
        ModifyState(record, 0, stModified);
    if (IsDefaultNull()) {
        Slot(record)->value.SetNull();
        ModifyState(record, stNull | stNotLoaded, stNull);
    } else {
        Slot(record)->value = m_default;
        ModifyState(record, stNull | stNotLoaded, stModified);
    }
}

void LattixDataDateColumn::SetNull(void* record)
{
    Slot(record)->value.SetNull();
    ModifyState(record, 0, IsNullable() ? stNull | stModified : stModified);
}

void LattixDataDateColumn::SetValue(void* record, const CDate& value, const QString& format)
{
    Slot(record)->value = value;
    if (!format.isNull())
        Slot(record)->format = format;
    ModifyState(record, stNull, value.IsNull() ? stNull | stModified : stModified);
}

void LattixDataDateColumn::SetDefaultValue(const CDate& value)
{
    m_default = value;
    ResetDefaultNull();
}

void LattixDataDateColumn::SetFormat(void* record, const QString& format)
{
    Slot(record)->format = format;
    ModifyState(record, 0, stModified);
}

void LattixDataDateColumn::SetDefaultFormat(const QString& format)
{
    m_strDefaultFormat = format;
    m_bDefaultFormatNull = false;
}

// ---- Percentage ---------------------------------------------------------------------------------

void LattixDataPercentColumn::DataExchange(LattixData& data)
{
    void* record = data.GetRecord();
    data.SetNull(!record || IsNull(record));
    if (!record) {
        DGPercentData(data, 0.0, m_strDefaultFormat);
        return;
    }
    // The bar never edits: nothing comes back from it.
    DGPercentData(data, Slot(record)->value, Slot(record)->format);
}
