#pragma once

// The bound rich-text column of database grids: a formatted text kept in two
// fields of one table, the RTF in a long binary field and its plain text in a
// text field. It shares the row slice, the setters and the two ways of showing
// a cell with LattixDataRtfColumn, and differs in how rows are read and saved:
//
// - a row load reads the RTF at once only in place (the laid-out copy needs
//   it) or when the recordset already holds it; the slice stays marked not
//   loaded in both ways, and a frame column reads the RTF of a cell late, on
//   the first request that carries the value to the cell, with every other
//   column of the recordset left unread;
// - new rows take the fields' default values;
// - a save writes both fields whenever the slice is marked modified, and
//   leaves the mark: a second save of an unchanged row writes again.
//
// The fields are named (bound at the grid's bind) or given as columns of the
// recordset (SetDbColumn). LattixDbListRtfColumn and LattixDbTreeRtfColumn are
// the same column for the list and tree grid templates: the tree one shows
// the database error of a failed late read, the list one drops it.

#include <lattix/LattixDataRtfColumn.h>
#include <lattix/LattixDbList.h>
#include <lattix/lattix_export.h>

#include <kernix/DEdit.h>

class DException;
class TabexLongBinaryColumn;
class TabexTextColumn;

class LATTIX_EXPORT LattixDbRtfColumn : public LattixDataRtfColumn
{
public:
    explicit LattixDbRtfColumn(
        const QString& rtfField = QString(), const QString& textField = QString(), int dataSet = 0);
    ~LattixDbRtfColumn() override;

    void ConstructRecord(void* record) override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
    int dbIsBind() override;
    int dbBind() override;
    void dbUnbind() override;
    void DataExchangeBefore(LattixData& data) override;

    // Binds both columns (not owned); the style's text limit becomes the text
    // column's size, none without one or for a memo.
    void SetDbColumn(TabexLongBinaryColumn* rtf, TabexTextColumn* text);
    int IsBind() { return dbIsBind(); }

    // Without an RTF column, 1; else the RTF column's own attributes.
    using LattixDataColumn::IsNullable;
    using LattixDataColumn::IsUpdatable;
    int IsNullable(void* record) const;
    int IsUpdatable(void* record) const;

    // The editor the frame editor creates and its properties.
    void SetEditor(ScribaRuntime::Factory factory);
    unsigned GetMaxViewTextSize() const { return m_style.limit; }
    void SetMaxViewTextSize(unsigned size) { m_style.limit = size; }
    void SetBackColor(QRgb color) { m_style.back = color; }
    QRgb GetBackColor() const { return m_style.back; }
    void SetForeColor(QRgb color) { m_style.text = color; }
    QRgb GetForeColor() const { return m_style.text; }
    // 0: the plain text keeps only its first line.
    void SetWithReturn(int multiLine) { m_style.multiLine = multiLine; }

protected:
    // Positions the recordset on the request's row for a late read; 0 when it
    // cannot (the grid has reported why).
    virtual int dbMoveRow(LattixData& data);
    // A late read that failed; the next request tries again.
    virtual void OnLateLoadError(const DException& error);
    int IsNullableRecord(void* record) const override { return IsNullable(record); }

private:
    bool m_bGiven = false;
};

template <typename T> class LattixDbListRtfColumn : public LattixDbRtfColumn
{
public:
    using LattixDbRtfColumn::LattixDbRtfColumn;

protected:
    int dbMoveRow(LattixData& data) override
    {
        auto* grid = dynamic_cast<LattixDbList<T>*>(data.GetGrid());
        return grid ? grid->dbMove(data.GetRow(), 1) : 0;
    }
    void OnLateLoadError(const DException&) override { }
};

template <typename T> class LattixDbTreeRtfColumn : public LattixDbRtfColumn
{
public:
    using LattixDbRtfColumn::LattixDbRtfColumn;

protected:
    int dbMoveRow(LattixData& data) override
    {
        auto* grid = dynamic_cast<LattixDbTree<T>*>(data.GetGrid());
        return grid ? grid->dbMove(data.GetRow(), 1) : 0;
    }
    void OnLateLoadError(const DException& error) override { EDITError(error); }
};
