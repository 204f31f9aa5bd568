#pragma once

// A formatted text kept in two fields of the row's recordset: the rich text (a
// binary field, in the rich-text library's stored form) and its plain text (a
// text field that lists, searches and prints use). The cell shows the plain
// text; the rich text changes through SetRtf, which writes the plain text from
// the same document so that the two fields never disagree. The cell's in-place
// editor works on the plain text only while the row has no formatting to lose:
// a formatted row is read-only in the cell.

#include <lattix/LattixDataColumn.h>
#include <lattix/LattixTypedColumns.h>
#include <lattix/lattix_export.h>

#include <kernix/DByteBuffer.h>

#include <QString>

class ScribaDocument;
class TabexColumn;

class LATTIX_EXPORT LattixDbRtfColumn : public LattixDataColumn
{
public:
    struct Value_t
    {
        DByteBuffer rtf;
        QString text;
    };

    LattixDbRtfColumn(const QString& rtfField, const QString& textField, int dataSet = 0);
    ~LattixDbRtfColumn() override;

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

    // The rich text in stored form; the plain text follows from it.
    void SetRtf(void* record, const DByteBuffer& rtf);
    void SetDocument(void* record, const ScribaDocument& document);
    const DByteBuffer& GetRtf(void* record) const { return Slot(record)->rtf; }
    QString GetText(void* record) const { return Slot(record)->text; }
    // Plain text typed in the cell becomes a document without formatting.
    void SetText(void* record, const QString& text);
    // Whether the row's rich text holds anything plain text would lose.
    bool HasFormatting(void* record) const;
    DGEditStyle& GetStyle() { return m_style; }
    // The field of the plain text, when the binding is named after construction.
    void SetTextField(const QString& field) { m_strTextField = field; }

private:
    Value_t* Slot(void* record) const
    {
        return static_cast<Value_t*>(LattixDataColumn::GetValue(record));
    }

    QString m_strTextField;
    TabexColumn* m_pRtf = nullptr;
    TabexColumn* m_pText = nullptr;
    DGEditStyle m_style;
};
