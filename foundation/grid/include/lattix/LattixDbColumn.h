#pragma once

// Bound columns: typed data columns whose values are the fields of the records
// of a recordset. The grid positions its recordset on a row's record before the
// row's record is loaded or saved; a bound column then copies its field into
// its slice of the row record (LoadRecord) or back into the recordset's column
// (SaveRecord). A grid that binds columns answers LattixDbSource, which names
// the recordset of a data set (0 the main recordset).

#include <lattix/LattixDataColumn.h>
#include <lattix/LattixTypedColumns.h>
#include <lattix/lattix_export.h>

#include <kernix/DSinkServer.h>
#include <kernix/DVariant.h>

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariantList>

class TabexDatabase;
class TabexColumn;
class TabexRecordset;

class LATTIX_EXPORT LattixDbSource
{
public:
    virtual ~LattixDbSource();
    // The recordset of a data set; null when there is none.
    virtual TabexRecordset* dbGetSourceRecordset(int dataSet) = 0;
};

// The binding shared by every bound column: the recordset column of the field,
// found again at every bind, read and written as a variant.
class LATTIX_EXPORT LattixDbBinding
{
public:
    // The recordset column of the field of `data`; null when the grid has no
    // recordset for it or the recordset has no such column.
    static TabexColumn* Find(LattixDataColumn* data);
    // The same for another field of the same data set.
    static TabexColumn* Find(LattixDataColumn* data, const QString& field);
    // The same for a date field read with its time of day: a field that no
    // column object reads yet gets a date-and-time one.
    static TabexColumn* FindDateTime(LattixDataColumn* data, const QString& field);
    // The field's value of the current record; false for null.
    static bool Read(TabexColumn* column, DVariant& value);
    // The field's default value; false when it has none.
    static bool Default(TabexColumn* column, DVariant& value);
    // A value read from the recordset replaces the slice as it is stored: not
    // modified, loaded, null or not.
    static void MarkLoaded(LattixDataColumn* data, void* record, bool null);

    // The bound value of the current record into the row's slice, as a V.
    template <typename V, typename Column>
    static void LoadValue(Column* data, TabexColumn* column, void* record)
    {
        DVariant value;
        if (column && Read(column, value)) {
            V typed {};
            value.GetValue(typed);
            data->SetValue(record, typed);
            MarkLoaded(data, record, false);
        } else {
            data->SetNull(record);
            MarkLoaded(data, record, true);
        }
    }
    // A new row takes the field's default when the field has one.
    template <typename V, typename Column>
    static void NewValue(Column* data, TabexColumn* column, void* record)
    {
        DVariant value;
        if (!column || !Default(column, value))
            return;
        V typed {};
        value.GetValue(typed);
        data->SetValue(record, typed);
        data->ModifyState(record, 0xFF, LattixDataColumn::stateModified);
    }
    // The row's slice into the bound column of the current record.
    template <typename Column>
    static void SaveValue(Column* data, TabexColumn* column, void* record)
    {
        if (!column)
            return;
        if (data->IsNull(record)) {
            WriteNull(column);
        } else {
            DVariant value;
            value = data->GetValue(record);
            Write(column, value);
        }
    }
    static void Write(TabexColumn* column, const DVariant& value);
    static void WriteNull(TabexColumn* column);
};

// The bound column pattern over a typed data column: binds by field name, loads
// and saves through the typed value of the base class.
template <typename Base> class LattixDbColumnOf : public Base
{
public:
    explicit LattixDbColumnOf(const QString& field = QString(), int dataSet = 0)
    {
        if (!field.isEmpty())
            this->dbSetColumn(field, dataSet);
    }
    int dbIsBind() override { return m_pColumn != nullptr; }
    int dbBind() override
    {
        m_pColumn = LattixDbBinding::Find(this);
        return m_pColumn != nullptr;
    }
    void dbUnbind() override
    {
        m_pColumn = nullptr;
        Base::dbUnbind();
    }
    TabexColumn* GetBoundColumn() const { return m_pColumn; }

protected:
    TabexColumn* m_pColumn = nullptr;
};

// A plain bound column whose slice holds a V: new rows take the field's
// default when it has one, rows load and save the field as it stands.
template <typename Base, typename V> class LattixDbPlainColumnOf : public LattixDbColumnOf<Base>
{
public:
    using LattixDbColumnOf<Base>::LattixDbColumnOf;
    void NewRecord(void* record) override
    {
        Base::NewRecord(record);
        LattixDbBinding::NewValue<V>(this, this->m_pColumn, record);
    }
    void LoadRecord(void* record) override
    {
        LattixDbBinding::LoadValue<V>(this, this->m_pColumn, record);
    }
    void SaveRecord(void* record) override
    {
        LattixDbBinding::SaveValue(this, this->m_pColumn, record);
        LattixDataColumn::SaveRecord(record);
    }
};

// A new row of a plain bound column takes the default of its recordset field
// when the field has one (and is then written at the row's first save);
// otherwise the column's own default.
// A text column edits no more than its field holds (nor than the module's own
// limit, when smaller).
class LATTIX_EXPORT LattixDbTextColumn : public LattixDbColumnOf<LattixDataTextColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    int dbBind() override;
    void dbUnbind() override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;

private:
    long m_nOwnMaxSize = -1;
};

class LATTIX_EXPORT LattixDbLongColumn : public LattixDbPlainColumnOf<LattixDataLongColumn, long>
{
public:
    using LattixDbPlainColumnOf::LattixDbPlainColumnOf;
};

class LATTIX_EXPORT LattixDbDoubleColumn
    : public LattixDbPlainColumnOf<LattixDataDoubleColumn, double>
{
public:
    using LattixDbPlainColumnOf::LattixDbPlainColumnOf;
};

class LATTIX_EXPORT LattixDbDateColumn : public LattixDbPlainColumnOf<LattixDataDateColumn, CDate>
{
public:
    using LattixDbPlainColumnOf::LattixDbPlainColumnOf;
};

// Yes/no stored in a boolean field, shown as a check box.
class LATTIX_EXPORT LattixDbBoolColumn : public LattixDbPlainColumnOf<LattixDataBoolColumn, int>
{
public:
    using LattixDbPlainColumnOf::LattixDbPlainColumnOf;
};

// A byte field: 0 to 255.
class LATTIX_EXPORT LattixDbByteColumn : public LattixDbColumnOf<LattixDataByteColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

// A colour stored in an integer field (0x00BBGGRR; null is no colour).
class LATTIX_EXPORT LattixDbColorColumn : public LattixDbColumnOf<LattixDataColorColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

// A number field shown as a read-only percentage bar; the cell never changes it.
class LATTIX_EXPORT LattixDbPercentColumn
    : public LattixDbPlainColumnOf<LattixDataPercentColumn, double>
{
public:
    using LattixDbPlainColumnOf::LattixDbPlainColumnOf;
};

// A date with its time of day (a date column keeps the day only).
class LATTIX_EXPORT LattixDbOleDateTimeColumn : public LattixDbDateColumn
{
public:
    using LattixDbDateColumn::LattixDbDateColumn;
    int dbBind() override;
};

// Numbers and dates whose rows carry their own display format in a text field
// beside the value: the cell shows and edits the value in the row's format, and
// an edit or paste in another format changes the row's format too (cut to the
// format field's size). Both fields must be bound.
template <typename Base> class LattixDbFormatColumnOf : public LattixDbColumnOf<Base>
{
public:
    LattixDbFormatColumnOf(const QString& field, const QString& formatField, int dataSet = 0)
        : LattixDbColumnOf<Base>(field, dataSet)
        , m_strFormatField(formatField)
    {
    }
    int dbIsBind() override { return this->m_pColumn && m_pFormat; }
    int dbBind() override
    {
        LattixDbColumnOf<Base>::dbBind();
        m_pFormat = this->m_pColumn ? LattixDbBinding::Find(this, m_strFormatField) : nullptr;
        return dbIsBind();
    }
    void dbUnbind() override
    {
        m_pFormat = nullptr;
        LattixDbColumnOf<Base>::dbUnbind();
    }
    // The row's format; the state does not change.
    void SetFormat(void* record, const QString& format) { Slot(record)->format = format; }
    QString GetFormat(void* record) const { return Slot(record)->format; }
    TabexColumn* GetFormatColumn() const { return m_pFormat; }

protected:
    typename Base::Value_t* Slot(void* record) const
    {
        return static_cast<typename Base::Value_t*>(LattixDataColumn::GetValue(record));
    }
    QString m_strFormatField;
    TabexColumn* m_pFormat = nullptr;
};

class LATTIX_EXPORT LattixDbDoubleFormatColumn
    : public LattixDbFormatColumnOf<LattixDataDoubleColumn>
{
public:
    using LattixDbFormatColumnOf::LattixDbFormatColumnOf;
    void DataExchange(LattixData& data) override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

class LATTIX_EXPORT LattixDbDateFormatColumn : public LattixDbFormatColumnOf<LattixDataDateColumn>
{
public:
    using LattixDbFormatColumnOf::LattixDbFormatColumnOf;
    void DataExchange(LattixData& data) override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

class LATTIX_EXPORT LattixDbOleDateTimeFormatColumn : public LattixDbDateFormatColumn
{
public:
    using LattixDbDateFormatColumn::LattixDbDateFormatColumn;
    int dbBind() override;
};

// The id of a row of another table, shown as that row's code and text joined by
// " - " and typed as its code, or picked from a drop-down tree or list box in
// those view modes. The entries are the column's own list, filled by the module
// (Add, Load, or OnLoad on a change notice of the referenced data).
class TabexRecordsetBase;

class LATTIX_EXPORT LattixDbReferenceColumn : public LattixDbLongColumn, public DSinkClient
{
public:
    struct ItemData_t
    {
        long id = 0;
        QString codice;
        QString text;
        unsigned char level = 0;
    };

    using LattixDbLongColumn::LattixDbLongColumn;
    ~LattixDbReferenceColumn() override;

    void DataExchange(LattixData& data) override;
    // Fills the drop-down boxes and applies a pick from either to the focus row.
    long OnEditEvent(LattixCore* grid, unsigned code, unsigned wparam, long lparam) override;
    // The long column's record, followed by the row's cached text and the id
    // (and list) it was made for.
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;

    void SetValue(void* record, long id);
    void SetNull(void* record);
    // Makes the row's text anew when its id or the list changed.
    void SetText(void* record, long id);
    void SetText(void* record, long id, const QString& text);
    long GetTextID(void* record) const { return Cache(record)->textId; }
    const QString& GetValueText(void* record) const { return Cache(record)->text; }

    void Add(long id, const QString& codice, const QString& text, unsigned char level = 0);
    void Reset();
    int FindID(long id) const { return m_index.contains(id) ? 1 : 0; }
    int FindCodice(const QString& codice) const;
    int FindItemData(long id) const { return m_index.value(id, -1); }
    const QList<ItemData_t>& GetItems() const { return m_items; }
    // "code - text"; empty for 0 and for ids not in the list.
    virtual QString GetText(long id) const;
    virtual QString GetCodice(long id) const;
    // The first entry whose code is the text (case counts, then ignored); 0 for none.
    virtual long FindId(const QString& codice) const;
    // Fills the list from a query, from its first row to its end: the id, code
    // and text fields (all names of code), the text followed by " - " and the
    // extra field's text when one is named. A read error keeps what was read.
    void Load(TabexRecordsetBase* recordset, const QString& id, const QString& codice,
        const QString& text, const QString& extra = QString());
    // The same from an SQL text of the program run on the database, its values
    // as bound parameters; a query that cannot be opened reaches the caller.
    void Load(TabexDatabase* database, const QString& sql, const QString& id, const QString& codice,
        const QString& text, const QVariantList& parameters = QVariantList());
    // A derived column fills its list here; called at every change notice.
    virtual void OnLoad(TabexDatabase* database, long hint);
    // The id a request's cell stands for; -1 for a cell of several values.
    virtual long GetMultiValue(LattixData& data);
    void LoadEvent(long hint);
    // An item notice reloads with hint 0; then every row of the grid reloads.
    void OnSinkUpdate(DSinkServer* server, long hint) override;
    void SetViewComboTree() { m_bViewMode = 1; }
    void SetViewComboList() { m_bViewMode = 2; }
    int GetViewMode() const { return m_bViewMode; }

private:
    struct Cache_t
    {
        QString text;
        long textId = -1;
        unsigned generation = 0;
    };
    static constexpr int kCacheOffset
        = int((sizeof(long) + alignof(Cache_t) - 1) / alignof(Cache_t) * alignof(Cache_t));
    Cache_t* Cache(void* record) const
    {
        return reinterpret_cast<Cache_t*>(
            static_cast<unsigned char*>(LattixDataColumn::GetValue(record)) + kCacheOffset);
    }
    static QString DisplayText(const ItemData_t& item)
    {
        return item.codice + QStringLiteral(" - ") + item.text;
    }

    unsigned m_nGeneration = 1;
    unsigned char m_bViewMode = 0;
    QList<ItemData_t> m_items;
    QHash<long, int> m_index;
};

class LattixCore;

// The id of a row of another table, edited with the grid's combo box over the
// names of every row of a recordset (the names loaded by Load, in the
// recordset's order). An id that is not among them shows as no choice.
class LATTIX_EXPORT LattixDbTableBindColumn : public LattixDbLongColumn
{
public:
    using LattixDbLongColumn::LattixDbLongColumn;

    void DataExchange(LattixData& data) override;
    // Reads the ids and names (each name followed by " - " and the extra
    // field's text when one is named) from the recordset's first row to its
    // end; a read that fails keeps what was read before it. With a grid whose
    // combo editor is open, the editor takes the new names and keeps the
    // chosen id selected when it is still there.
    void Load(TabexRecordsetBase* recordset, const QString& idField, const QString& nameField,
        const QString& extraField = QString(), LattixCore* grid = nullptr);
    const QStringList& GetNames() const { return m_names; }
    const QList<long>& GetIds() const { return m_ids; }

protected:
    // Replaces the entries; an open combo editor of the grid follows as Load says.
    void SetEntries(const QStringList& names, const QList<long>& ids, LattixCore* grid);

private:
    QStringList m_names;
    QList<long> m_ids;
};
