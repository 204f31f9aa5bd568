#pragma once

// The formula column of a module grid over its own rows: the cells hold a
// formula of the formula language, the number it evaluates to and the format
// the number is shown and rounded in, like the database formula column whose
// evaluation and checks it shares; the module loads and saves the rows itself.
// The parser of a row comes from the module (SetParserSource), which can so
// evaluate a formula against the other values of the same row.
//
// A formula typed in a cell is evaluated into a temporary: the row's value,
// formula and format change only when every check passes.

#include <lattix/LattixDbParserColumn.h>
#include <lattix/lattix_export.h>

#include <QString>

#include <functional>

class LATTIX_EXPORT LattixDataParserColumn : public LattixDbParserColumn
{
public:
    using ParserSource = std::function<DParserExpression*(LattixDataParserColumn&, void*)>;

    LattixDataParserColumn();
    ~LattixDataParserColumn() override;

    // Without a source no formula can be evaluated.
    void SetParserSource(ParserSource source) { m_source = std::move(source); }
    DParserExpression* GetParser(void* record) override;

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
    // The module's rows are not bound to a recordset.
    int dbIsBindable() override { return 0; }

    // A formula the module stored (stored form): it is evaluated again, and
    // when it cannot be the row keeps the given value with the formula.
    void LoadFormula(void* record, const QString& stored, double value);
    // Evaluates the row's formula again; throws, changing nothing, when it is
    // refused.
    void RecalcFormula(void* record);

private:
    ParserSource m_source;
    QString m_strDefaultFormula;
    double m_dDefaultValue = 0.0;
    int m_bViewFormule = 0;
};
