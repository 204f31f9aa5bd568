#pragma once

// The plain database family: grids whose rows the core holds in its own row
// store and whose cells data columns hold, the rows coming from a recordset set
// on the grid (LattixDbGridBase). Module grid windows derive from LattixDB,
// module views from LattixDBView; LattixDBCore is a core for a window of the
// module's own. The column classes name the database field they show and
// bind to it by name when the grid binds; unbound, they are plain data
// columns that a module fills itself (ColAdd, then SetData).
//
// None of these classes adds behaviour: the grids and columns behave exactly
// as their bases; the members added only forward to them under the names
// module code uses.

#include <lattix/LattixCore.h>
#include <lattix/LattixDataParserColumn.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixDbList.h>
#include <lattix/LattixDbRtfColumn.h>
#include <lattix/LattixSelectedForEach.h>
#include <lattix/LattixTypedColumns.h>
#include <lattix/lattix_export.h>

#include <tabex/TabexBookmark.h>

class TabexDatabase;
class TabexRecordset;
class TabexRecordsetBase;

// ---- grids ----

class LATTIX_EXPORT LattixDB : public LattixDbGridBase
{
    Q_OBJECT
public:
    explicit LattixDB(QWidget* parent = nullptr);
    ~LattixDB() override;
};

// The bound grid as the view of a document window, in the view look.
class LATTIX_EXPORT LattixDBView : public LattixDbGridBase
{
    Q_OBJECT
public:
    explicit LattixDBView(QWidget* parent = nullptr);
    ~LattixDBView() override;
};

class LATTIX_EXPORT LattixDBCore : public LattixCore
{
public:
    LattixDBCore();
    ~LattixDBCore() override;
};

// The walk over the selected rows of a database grid: LattixSelectedForEach.
class LATTIX_EXPORT LattixDBSelectedForEach : public LattixSelectedForEach
{
public:
    using LattixSelectedForEach::LattixSelectedForEach;
};

// ---- columns ----

class LATTIX_EXPORT LattixDBColumn : public LattixDataColumn
{
public:
    void SetDBColumn(const QString& field, int dataSet = 0) { dbSetColumn(field, dataSet); }
};

class LATTIX_EXPORT LattixDBTextColumn : public LattixDbTextColumn
{
public:
    using LattixDbTextColumn::LattixDbTextColumn;
};

class LATTIX_EXPORT LattixDBLongColumn : public LattixDbLongColumn
{
public:
    using LattixDbLongColumn::LattixDbLongColumn;
    ~LattixDBLongColumn() override;
};

// A number without format field: every row shows in the column's format.
class LATTIX_EXPORT LattixDBDoubleColumn : public LattixDbDoubleColumn
{
public:
    using LattixDbDoubleColumn::LattixDbDoubleColumn;
    void SetDBColumn(const QString& field, int dataSet = 0) { dbSetColumn(field, dataSet); }
    void SetFormat(const QString& format)
    {
        m_strFormat = format;
        SetDefaultFormat(format);
    }
    const QString& GetFormat() const { return m_strFormat; }
    using LattixDbDoubleColumn::GetFormat;
    using LattixDbDoubleColumn::SetFormat;

private:
    QString m_strFormat;
};

// A number whose rows carry their own format in a text field.
class LATTIX_EXPORT LattixDBDoubleFormatColumn : public LattixDbDoubleFormatColumn
{
public:
    LattixDBDoubleFormatColumn()
        : LattixDbDoubleFormatColumn(QString(), QString())
    {
    }
    void SetDBColumn(const QString& field, const QString& formatField, int dataSet = 0)
    {
        dbSetColumn(field, dataSet);
        m_strFormatField = formatField;
    }
    long GetMaxFormatSize() const { return GetLenFormat(); }
    void SetMaxFormatSize(long size) { SetLenFormat(int(size)); }
};

class LATTIX_EXPORT LattixDBDateColumn : public LattixDbDateColumn
{
public:
    using LattixDbDateColumn::LattixDbDateColumn;
    void SetDBColumn(const QString& field, int dataSet = 0) { dbSetColumn(field, dataSet); }
    void SetFormat(const QString& format)
    {
        m_strFormat = format;
        SetDefaultFormat(format);
    }
    const QString& GetFormat() const { return m_strFormat; }
    using LattixDbDateColumn::GetFormat;
    using LattixDbDateColumn::SetFormat;

private:
    QString m_strFormat;
};

class LATTIX_EXPORT LattixDBDateFormatColumn : public LattixDbDateFormatColumn
{
public:
    LattixDBDateFormatColumn()
        : LattixDbDateFormatColumn(QString(), QString())
    {
    }
    void SetDBColumn(const QString& field, const QString& formatField, int dataSet = 0)
    {
        dbSetColumn(field, dataSet);
        m_strFormatField = formatField;
    }
};

class LATTIX_EXPORT LattixDBBoolColumn : public LattixDbColumnOf<LattixDataBoolColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

class LATTIX_EXPORT LattixDBByteColumn : public LattixDbColumnOf<LattixDataByteColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

// A colour stored as its 32-bit number.
class LATTIX_EXPORT LattixDBColorColumn : public LattixDbColumnOf<LattixDataColorColumn>
{
public:
    using LattixDbColumnOf::LattixDbColumnOf;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
};

class LATTIX_EXPORT LattixDBRtfColumn : public LattixDbRtfColumn
{
public:
    LattixDBRtfColumn()
        : LattixDbRtfColumn(QString(), QString())
    {
    }
    void SetDBColumn(const QString& rtfField, const QString& textField, int dataSet = 0)
    {
        dbSetColumn(rtfField, textField, dataSet);
    }
};

// A formula column bound to its formula, value and format fields (the last two
// may be empty); the parser comes as for any formula column.
class LATTIX_EXPORT LattixDBParserColumn : public LattixDataParserColumn
{
public:
    void SetDBColumn(const QString& formulaField, const QString& valueField,
        const QString& formatField, int dataSet = 0)
    {
        SetDataSet(dataSet);
        SetDbColumn(formulaField, valueField, formatField);
    }
    int dbIsBindable() override { return LattixDbParserColumn::dbIsBindable(); }
};

class LATTIX_EXPORT LattixDBReferenceColumn : public LattixDbReferenceColumn
{
public:
    using LattixDbReferenceColumn::LattixDbReferenceColumn;
};

// The id of a row of another table, picked from a combo box and never typed.
// Names are loaded from a forward query, an SQL text of code (values only as
// parameters) or a tree recordset; in a tree list each name is indented by its
// level when SetTree was called, and every entry is at level 0 otherwise.
class LATTIX_EXPORT LattixDBComboColumn : public LattixDbTableBindColumn
{
public:
    using LattixDbTableBindColumn::LattixDbTableBindColumn;

    void SetTree() { m_bTree = true; }
    bool IsTree() const { return m_bTree; }
    // The level of each entry, in the order of the names.
    const QList<int>& GetLevels() const { return m_levels; }

    void Load(TabexRecordsetBase* recordset, const QString& idField, const QString& textField,
        const QString& extraField, LattixCore* grid = nullptr);
    // Runs the SQL text on the database and loads its rows; a text that cannot
    // run loads nothing.
    void Load(TabexDatabase* database, const QString& sql, const QString& idField,
        const QString& textField, LattixCore* grid = nullptr, const QVariantList& parameters = {});
    // The rows of a recordset held in memory, in tree order, with its own id.
    void LoadTree(TabexRecordset* recordset, const QString& textField, const QString& extraField,
        LattixCore* grid = nullptr);

private:
    bool m_bTree = false;
    QList<int> m_levels;
};
