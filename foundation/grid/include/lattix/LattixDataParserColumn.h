#pragma once

// The formula column of a module grid: the cells hold a formula of the
// formula language, the number it evaluates to and the format the number is
// shown and rounded in, like the database formula column whose evaluation and
// checks it shares. The parser of a row comes from the owning grid (LattixCore::OnColParserGet)
// or from a source the module gives (SetParserSource), which can so evaluate a
// formula against the other values of the same row. A module that keeps its
// own rows loads and saves them itself; in a grid over a recordset the column
// binds its fields by name (SetDbColumn) like the bound formula column.
//
// A function button (SetFxButton) offers the formula language's functions from
// a menu of the module: the chosen function's name, without blanks and in lower
// case, goes into the cell's editor at the caret.
//
// A formula typed in a cell is evaluated into a temporary: the row's value,
// formula and format change only when every check passes.

#include <lattix/LattixDbParserColumn.h>
#include <lattix/lattix_export.h>

#include <QString>

#include <functional>

class DResourceHandle;

class LATTIX_EXPORT LattixDataParserColumn : public LattixDbParserColumn
{
public:
    using ParserSource = std::function<DParserExpression*(LattixDataParserColumn&, void*)>;

    LattixDataParserColumn();
    ~LattixDataParserColumn() override;

    // A source, when given, answers before the grid.
    void SetParserSource(ParserSource source) { m_source = std::move(source); }
    DParserExpression* GetParser(void* record) override;

    using LattixDbParserColumn::SetFormula;
    // With evaluate the text (in display form) is evaluated into the row's
    // value and kept in stored form; without, it is kept as it stands (stored
    // form) and the value is left alone. An empty text nulls the row, or is
    // refused by a column that is not nullable.
    void SetFormula(void* record, const QString& text, bool evaluate);

    // The format of new rows, when rows carry their own format (none: the
    // general format).
    void SetDefaultFormat(const QString& format) { m_strDefaultFormat = format; }
    const QString& GetDefaultFormat() const { return m_strDefaultFormat; }

    // The function menu (a menu registered with DMenu, or a "MENU" resource of
    // the resources current now) behind the cell's button; 0 for no button.
    void SetFxButton(unsigned menuId);
    unsigned GetFxButton() const { return m_nFxMenu; }
    long OnEditEvent(LattixCore* grid, unsigned code, unsigned, long) override;
    void DataExchange(LattixData& data) override;

    // The formula, in stored form, and the value of a new row.
    void SetDefaultFormula(const QString& formula);
    const QString& GetDefaultFormula() const { return m_strDefaultFormula; }
    void SetDefaultValue(double value) { m_dDefaultValue = value; }
    double GetDefaultValue() const { return m_dDefaultValue; }
    int GetViewFormule() const { return m_bViewFormule; }
    void SetViewFormule(int view)
    {
        m_bViewFormule = view;
        LattixDbParserColumn::SetViewFormule(view);
    }

    void NewRecord(void* record) override;

    // A formula the module stored (stored form): it is evaluated again, and
    // when it cannot be the row keeps the given value with the formula.
    void LoadFormula(void* record, const QString& stored, double value);
    // Evaluates the row's formula again; throws, changing nothing, when it is
    // refused.
    void RecalcFormula(void* record);

private:
    ParserSource m_source;
    QString m_strDefaultFormula;
    unsigned m_nFxMenu = 0;
    const DResourceHandle* m_pFxModule = nullptr;
    double m_dDefaultValue = 0.0;
    int m_bViewFormule = 0;
};
