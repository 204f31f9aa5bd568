#pragma once

// The one request through which the grid engine asks the data of a single cell to
// do something: draw itself, open or save an in-cell edit, choose the mouse
// cursor, write or read itself on the clipboard, answer a tooltip, react to the
// mouse, give its sort key. The engine fills in the inputs of the request's kind
// and hands it to LattixCore::DataExchange; the answerer writes its answer back
// through the setters. Nothing but the engine constructs a request.
//
// The seven argument words keep the layout of the stored request: their meaning
// depends on the kind (see the accessors). Pointers and colours are held in
// pointer-sized words.

#include <lattix/lattix_export.h>

#include <kernix/DException.h>

#include <QRect>
#include <QRgb>
#include <QString>
#include <QVariant>

#include <cstdint>

class CDate;
class DByteBuffer;
class DXMLNodePtr;
class DVariant;
class LattixCore;
class LattixRowDataView;
class QMimeData;
class DDataSource;
class LattixEdit;
class LattixClipboardArchive;
class LattixDataObject;
class QPainter;

class LATTIX_EXPORT LattixData
{
public:
    enum Type_e {
        typePaint = 0,
        typeEditBegin = 1,
        typeEditSave = 2,
        typeCursor = 3,
        typeClipboardWrite = 4,
        typeClipboardRead = 5,
        typeDropQuery = 6,
        typeDrop = 7,
        typeDrag = 8,
        typeHelp = 9,
        typeCellMenu = 10,
        typeTooltipHitTest = 11,
        typeTooltipText = 12,
        typeRollover = 13,
        typeViewRowData = 14,
        typeButtonType = 15,
        typeOrderValue = 16,
    };

    // Refuses a request; the engine shows the message and keeps the editor.
    class LATTIX_EXPORT Error : public DException
    {
    public:
        explicit Error(QString message);
        Error(const Error&);
        ~Error() override;
        QString GetErrorMessage() const override;

    private:
        QString m_strMessage;
    };

    // Clipboard forms of a copy or paste (argument word 8 of kinds 4 and 5).
    enum ClipboardType_e { clipText = 0, clipBinary = 1, clipXML = 2, clipRTF = 3 };

    LattixData(LattixCore* grid, Type_e kind, int row, int column, void* record);

    Type_e GetType() const { return m_type; }
    LattixCore* GetGrid() const { return m_pGrid; }
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    void SetColumn(int column) { m_nColumn = column; }
    void* GetRecord() const { return m_pRecord; }
    void SetRecord(void* record) { m_pRecord = record; }
    int GetColumnId() const;

    // Moves the request to another row, saving the held record first; 0 when the
    // row that is left cannot be saved (the request then still points to it).
    int SetRow(int row);

    int IsModified() const { return (m_flags & 1) != 0; }
    void SetModify(int modified);
    int IsNull() const { return (m_flags & 2) != 0; }
    void SetNull(int null);
    void SetFlags(unsigned flags) { m_flags = flags; }

    bool IsPaint() const
    {
        return m_type == typePaint || m_type == typeEditBegin || m_type == typeRollover;
    }
    bool IsLoad() const;
    bool IsSave() const;

    [[noreturn]] void Fail(const QString& text);
    [[noreturn]] void FailNoNullable();

    // Painting (kind 0) and rollover (kind 13).
    QPainter* GetDrawDC() const;
    QRect* GetDrawRect() const;
    void SetDrawDone() { m_arg[0] = 1; }
    int IsDrawDone() const { return m_arg[0] != 0; }
    int IsDrawRollover() const { return m_arg[5] != 0; }
    QRgb GetBackColor() const;
    QRgb GetForeColor() const;
    void SetBackColor(QRgb color);
    void SetForeColor(QRgb color);
    int IsRolloverIn() const { return m_arg[0] != 0; }
    int IsRolloverDraw() const { return m_arg[1] != 0; }
    QPainter* GetRolloverDC() const { return reinterpret_cast<QPainter*>(m_arg[1]); }
    QRect* GetRolloverRect() const { return reinterpret_cast<QRect*>(m_arg[2]); }
    long GetRolloverData() const { return static_cast<long>(m_arg[5]); }
    void SetRolloverData(long data) { m_arg[5] = data; }
    QPoint* GetCursorPos() const;

    // Editing (kinds 1 and 15).
    void SetEdit(LattixEdit* edit) { m_arg[0] = reinterpret_cast<std::intptr_t>(edit); }
    LattixEdit* GetEdit() const { return reinterpret_cast<LattixEdit*>(m_arg[0]); }
    int IsEditMouse() const { return static_cast<int>(m_arg[1]); }
    int IsEditReadOnly() const { return static_cast<int>(m_arg[2]); }
    void SetEditSupportReadOnly() { m_arg[3] = 1; }
    int IsEditSupportReadOnly() const { return static_cast<int>(m_arg[3]); }
    void SetButtonType(int type) { m_arg[0] = type; }
    int GetButtonType() const { return static_cast<int>(m_arg[0]); }

    // Cursor (kind 3): a Qt cursor shape; none leaves the default.
    void SetCursor(Qt::CursorShape shape) { m_arg[1] = static_cast<std::intptr_t>(shape) + 1; }
    int HasCursor() const { return m_arg[1] != 0; }
    Qt::CursorShape GetCursorShape() const { return static_cast<Qt::CursorShape>(m_arg[1] - 1); }
    QRect* GetCursorRect() const { return reinterpret_cast<QRect*>(m_arg[2]); }

    // Help (kind 9).
    void Help(const QString& file, long id);
    int IsHelpDone() const { return m_arg[0] != 0; }

    // Tooltips (kinds 11 and 12).
    void ShowTooltip() { m_arg[0] = 1; }
    int IsTooltipShown() const { return m_arg[0] != 0; }
    QRect* GetTooltipRect() const { return reinterpret_cast<QRect*>(m_arg[1]); }
    QPoint* GetTooltipPoint() const { return reinterpret_cast<QPoint*>(m_arg[2]); }
    void SetTooltipText(const QString& text);
    QPoint* GetTooltipTextPoint() const { return reinterpret_cast<QPoint*>(m_arg[1]); }
    QRect* GetTooltipTextRect() const { return reinterpret_cast<QRect*>(m_arg[2]); }

    // Clipboard (kinds 4 and 5): the archive and the form; the cell operations
    // are in LattixClipboard.cpp. The XML form works on the cell element the
    // engine points the request at (null: no cell).
    void SetClipboardCell(const DXMLNodePtr* cell)
    {
        m_arg[4] = reinterpret_cast<std::intptr_t>(cell);
    }
    const DXMLNodePtr* GetClipboardCell() const
    {
        return reinterpret_cast<const DXMLNodePtr*>(m_arg[4]);
    }
    void SetClipboard(LattixClipboardArchive* archive, int type);
    LattixClipboardArchive* GetClipboardArchive() const;
    int GetClipboardType() const { return static_cast<int>(m_arg[1]); }
    int IsClipboardXML() const { return GetClipboardType() == clipXML; }
    int IsClipboardDone() const { return m_arg[3] != 0; }

    void ClipboardWriteType(long tag);
    void ClipboardWrite(long value);
    void ClipboardWrite(unsigned long value);
    void ClipboardWrite(double value, const QString& format);
    void ClipboardWrite(const QString* text);
    void ClipboardWrite(const QString& text) { ClipboardWrite(&text); }
    void ClipboardWrite(const CDate& date, const QString& format);
    // A rich-text cell: its RTF bytes (compressed or not) and plain text, with
    // the limits its plain text was made with (max 0xFFFFFFFF: none).
    void ClipboardWrite(const DByteBuffer& rtf, const QString& text, unsigned max, int multiLine);

    void ClipboardBeginRead();
    int ClipboardIsEof() const;
    int ClipboardNextCellRead();
    int ClipboardNextRowRead();
    // Read one cell; each returns 0 when the cell does not hold that kind of
    // value (the value is then left as it was and the cell is skipped).
    int ClipboardRead(long& value);
    int ClipboardRead(unsigned long& value);
    int ClipboardRead(double& value, QString& format);
    int ClipboardRead(QString& text);
    // A date whatever the cell holds that reads as one; text that does not parse
    // gives a null date. formatLength: 0 keeps the format, below 0 takes the
    // cell's whole, n its first n characters.
    int ClipboardRead(CDate& date, QString& format, int formatLength = 0);
    // A rich-text cell whatever the cell holds: a cell that is no rich text
    // gives its text as the value; the text is cut to the reader's limits.
    int ClipboardRead(DByteBuffer& rtf, QString& text, unsigned max, int multiLine);

    // Row data view (kind 14): each column adds its title and value to the pane.
    void SetRowDataView(LattixRowDataView* pane)
    {
        m_arg[0] = reinterpret_cast<std::intptr_t>(pane);
    }
    LattixRowDataView* GetRowDataView() const
    {
        return m_type == typeViewRowData ? reinterpret_cast<LattixRowDataView*>(m_arg[0]) : nullptr;
    }
    void ViewRowDataAddHead();
    void ViewRowDataAdd(const QString& text);
    // A rich-text cell: its title and its RTF as rich text.
    void ViewRowDataAddRtf(const QByteArray& rtf);
    void ViewRowDataAddNewParagraph();

    // Sort key (kind 16): the cell's value as the sort compares it.
    void SetOrderValue(const DVariant& value);
    void SetOrderValue(const QVariant& value);
    void SetOrderValue(long value);
    void SetOrderValue(double value);
    void SetOrderValue(const QString& value);
    void SetOrderValue(bool value);
    void SetOrderValue(const CDate& value);
    DVariant* GetOrderTarget() const { return reinterpret_cast<DVariant*>(m_arg[0]); }
    void SetOrderTarget(DVariant* target) { m_arg[0] = reinterpret_cast<std::intptr_t>(target); }

    // Raw argument words, for engine code and the answerers of later kinds.
    // ---- Drops onto a cell (typeDropQuery, typeDrop) --------------------------------
    // What a drop carries is outside input: number and date data are read through
    // the foundation's guarded data object and a broken one reads as nothing.
    enum DropKind_e { dropNone = 0, dropNumber = 1, dropDate = 2, dropRtf = 3, dropText = 4 };
    // The paste or drop the request asks about (typeDropQuery, typeDrop): a
    // column offers the formats it takes through it (SetTEXTDataAvailable and
    // the others), which ends the query.
    void SetDataObject(LattixDataObject* object) { m_pDataObject = object; }
    LattixDataObject* GetDataObject() const { return m_pDataObject; }
    void SetDropData(const QMimeData* data) { m_pDropData = data; }
    const QMimeData* GetDropData() const { return m_pDropData; }
    void SetDropEffect(int effect) { m_nDropEffect = effect; }
    int GetDropEffect() const { return m_nDropEffect; }
    // The drop's proposed and allowed effects (1 copy, 2 move; copy alone while
    // dragging over), and the question that lets the user choose between them
    // when the drop allows both: the effect chosen, 0 when the user declined.
    void SetDropActions(int proposed, int allowed)
    {
        m_nDropDefault = proposed;
        m_nDropAllowed = allowed;
    }
    int GetDropDefault() const { return m_nDropDefault; }
    int GetDropList() const { return m_nDropAllowed; }
    int AskDropEffect();
    // The first form the drop offers: number and date data only withFormats.
    int DropKind(bool withFormats) const;
    // Reads the drop as text (number and date data in their edit form with their
    // own format in format), cut to the limit; marks the request modified and
    // takes the copy effect. dropNone, with nothing done, when nothing is readable.
    int DropRead(QString& text, QString* format, unsigned limit = 0xFFFFFFFF);

    // A drag starting from the cell (typeDrag): the source the cell puts its
    // value into; the drag starts only when the cell offered something.
    void SetDataSource(DDataSource* source) { m_pDataSource = source; }
    DDataSource* GetDataSource() const { return m_pDataSource; }

    std::intptr_t GetArg(int word) const { return m_arg[word - 7]; }
    void SetArg(int word, std::intptr_t value) { m_arg[word - 7] = value; }

private:
    long ClipboardReadTag();
    void ClipboardSkipCell();

    Type_e m_type;
    void* m_pRecord;
    LattixCore* m_pGrid;
    int m_nRow;
    int m_nColumn;
    unsigned m_flags = 0;
    std::intptr_t m_arg[7] = {};
    const QMimeData* m_pDropData = nullptr;
    LattixDataObject* m_pDataObject = nullptr;
    int m_nDropEffect = 0;
    int m_nDropDefault = 1;
    int m_nDropAllowed = 1;
    DDataSource* m_pDataSource = nullptr;
};
