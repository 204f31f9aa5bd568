#pragma once

// A bound column whose cells hold a formula of the formula language, the number
// it evaluates to and the number format the number is shown and rounded in. Up
// to three fields of the row's recordset are bound by name: the formula text
// (required), the computed value and the row's format. Formulas are kept in
// their stored form (see DParserToken.h) and shown and edited in the form of
// the row's format. A module derives from it and gives the parser of a row.
//
// Setting a formula evaluates it into a temporary: the row's value, formula and
// format change only when the evaluation and every check (the value's range,
// the thousands-separator question) pass, so a refused value never reaches the
// record nor the database.

#include <lattix/DGEditData.h>
#include <lattix/LattixDataColumn.h>
#include <lattix/lattix_export.h>

#include <QString>

class DParserExpression;
class LattixData;
class TabexColumn;

class LATTIX_EXPORT LattixDbParserColumn : public LattixDataColumn
{
public:
    struct Value_t
    {
        double value = 0.0;
        QString formula;
        QString format;
    };

    LattixDbParserColumn();
    ~LattixDbParserColumn() override;

    // The fields of the formula (required), the value and the row's format.
    void SetDbColumn(const QString& formula, const QString& value = QString(),
        const QString& format = QString());
    // The parser that evaluates the formulas of a row.
    virtual DParserExpression* GetParser(void* record) = 0;

    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
    int dbIsBindable() override;
    int dbIsBind() override;
    int dbBind() override;
    void dbUnbind() override;

    // `data` is the cell request when the text comes from the user. Throws
    // (and changes nothing) when the formula or its value is refused.
    void SetFormula(void* record, const QString& text, LattixData* data);
    QString GetFormula(void* record, int display) const;
    void SetValue(void* record, double value);
    double GetValue(void* record) const { return Slot(record)->value; }
    void SetNull(void* record);
    void SetFormat(void* record, const QString& format);
    void SetFormat(const QString& format) { m_strFormat = format; }
    QString GetFormat(void* record) const;
    const QString& GetGeneralFormat() const { return m_strFormat; }
    void SetViewFormule(int view) { m_bViewFormule = view; }
    void SetUseGeneralFormat(int use) { m_bUseGeneralFormat = use; }
    // Inclusive bounds of the value; a value column of bytes sets 0 to 255.
    void SetRange(double min, double max);
    DGEditStyle& GetStyle() { return m_style; }

protected:
    // The format of rows whose own format is empty, when no format field gives
    // one (none: the general format).
    QString m_strDefaultFormat;

private:
    Value_t* Slot(void* record) const
    {
        return static_cast<Value_t*>(LattixDataColumn::GetValue(record));
    }
    // The format a formula of the row is read under, without changing the row.
    QString ResolveFormat(void* record) const;
    // The size of the bound formula field; -1 for a long text or none.
    int FormulaLimit() const;
    QString DefaultFormat() const;

    DGEditStyle m_style;
    QString m_strValueField;
    QString m_strFormatField;
    TabexColumn* m_pFormula = nullptr;
    TabexColumn* m_pValue = nullptr;
    TabexColumn* m_pFormat = nullptr;
    QString m_strFormat;
    int m_bViewFormule = 0;
    int m_bUseGeneralFormat = 1;
    bool m_bRange = false;
    double m_dMin = 0.0;
    double m_dMax = 0.0;
};
