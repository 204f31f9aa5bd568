#pragma once

// The data column of rich-text cells: RTF bytes and their plain text, with a
// laid-out copy of the text for the cells drawn formatted. Bound, it reads and
// writes two fields of one of the grid's recordsets, a binary field with the
// RTF and a text field with the plain text that lists, searches and prints use.
//
// A column works in place (cells drawn formatted and edited over the cell)
// when it allows it and its grid does not carry the column attribute
// colRtfSeparate, which follows the user setting "EditRtfInPlace" of section
// "Grid"; otherwise it works in frame mode (cells show the plain text, the
// frame editor edits the rich text). A column that changes mode must have its
// rows reloaded: the laid-out copies are kept current only in place.
//
// In frame mode a column set to load on use reads only the plain text with
// the row and the RTF of a cell when a request first carries the value to the
// cell (edit, copy, drop, row data view); painting never reads it.

#include <lattix/DGRtfEditData.h>
#include <lattix/LattixDataColumn.h>
#include <lattix/lattix_export.h>

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>

#include <kernix/DByteBuffer.h>

#include <QString>

class TabexColumn;

class LATTIX_EXPORT LattixDataRtfColumn : public LattixDataColumn
{
public:
    // The row record's slice.
    struct Value_t
    {
        DByteBuffer value;
        QString text;
        ScribaDocument document;
        // The width the document was last laid out for; 0: lay it out again.
        int wrapWidth = 0;
    };

    LattixDataRtfColumn();
    ~LattixDataRtfColumn() override;

    void DataExchange(LattixData& data) override;
    void ConstructRecord(void* record) override;
    void DestructRecord(void* record) override;
    int GetRecordSize() override;
    void NewRecord(void* record) override;
    void LoadRecord(void* record) override;
    void SaveRecord(void* record) override;
    int dbIsBindable() override;
    int dbIsBind() override;
    // Binds the RTF field (a long binary field) and the text field (a text or
    // memo field) of the column's recordset; a missing text field or a field
    // of another type raises the database layer's exception. The style's text
    // limit becomes the text field's size (none for a memo).
    int dbBind() override;
    void dbUnbind() override;

    // Loads a frame column's RTF on first use; then the request's null flag.
    virtual void DataExchangeBefore(LattixData& data);
    // A changed value: refused when null and the column is not nullable.
    virtual void DataExchangeAfter(LattixData& data);

    void SetEditInPlace(bool inPlace) { m_bEditInPlace = inPlace; }
    bool IsEditInPlace() const;
    void SetEditorProperty(const char* name, long value) { m_runtime.SetProperty(name, value); }
    // The value of new rows; a null text is made from the RTF with the style's
    // limits. The column stops defaulting to null.
    void SetDefaultValue(const DByteBuffer& rtf, const QString* text = nullptr);
    const DByteBuffer& GetDefaultValue() const { return m_defaultValue; }
    const QString& GetDefaultText() const { return m_strDefaultText; }

    void SetNull(void* record);
    // New RTF; the plain text is left as it was (callers set both).
    void SetValue(void* record, const DByteBuffer& rtf);
    void SetValue(void* record, const DByteBuffer& rtf, const QString& text);
    const DByteBuffer& GetValue(void* record) const { return Slot(record)->value; }
    void SetViewText(void* record, const QString& text);
    QString GetViewText(void* record) const { return Slot(record)->text; }
    ScribaDocument& GetDocument(void* record) const { return Slot(record)->document; }
    int GetWrapWidth(void* record) const { return Slot(record)->wrapWidth; }

    using LattixDataColumn::dbSetColumn;
    void dbSetColumn(const QString& rtfColumn, const QString& textColumn, int dataSet = 0);
    const QString& dbGetTextField() const { return m_strTextField; }
    TabexColumn* GetRtfColumn() const { return m_pRtf; }
    TabexColumn* GetTextColumn() const { return m_pText; }

    DGRtfStyle& GetStyle() { return m_style; }
    ScribaRuntime& GetRuntime() { return m_runtime; }

protected:
    Value_t* Slot(void* record) const
    {
        return static_cast<Value_t*>(LattixDataColumn::GetValue(record));
    }
    // The RTF field of the current record into the slice, as a row load does.
    void ReadRtf(void* record);
    // The document follows the value (in place only).
    void SyncDocument(void* record);
    // Whether the row's cell may be null.
    virtual int IsNullableRecord(void* record) const;

    TabexColumn* m_pRtf = nullptr;
    TabexColumn* m_pText = nullptr;
    DGRtfStyle m_style;
    ScribaRuntime m_runtime;

private:
    DByteBuffer m_defaultValue;
    QString m_strDefaultText;
    QString m_strTextField;
    bool m_bEditInPlace = true;
};
