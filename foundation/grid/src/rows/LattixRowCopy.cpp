// Copy and paste of rows through the clipboard.
//
// Each copied row is written once per form: the text form holds the visible
// columns as the user sees them, the grid stream every column as its handler
// stores it, so that a paste into a grid of the same columns gives the same
// values. A paste reads the grid stream when there is one, the text otherwise.

#include <lattix/LattixClipboard.h>
#include <lattix/LattixCore.h>

#include <kernix/DCodePage.h>
#include <kernix/DException.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

QString LattixCore::ClipboardMime()
{
    return QStringLiteral("application/x-lattixclipboard");
}

void LattixCore::OnRowDataSaveHead(LattixClipboardArchive& text)
{
    bool first = true;
    for (int col = 0; col < ColCount(); ++col) {
        if (ColGetSize(col) <= 0)
            continue;
        if (!first)
            text.WriteChars(QStringLiteral("\t"));
        first = false;
        text.WriteChars(m_columns[col]->GetTitleName());
    }
}

void LattixCore::OnRowDataSave(
    int row, LattixClipboardArchive& text, LattixClipboardArchive& stream)
{
    LattixData data(this, LattixData::typeClipboardWrite, row, NoIndex, nullptr);
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    data.SetRecord(record);
    data.SetClipboard(&text, LattixData::clipText);
    bool first = true;
    for (int col = 0; col < ColCount(); ++col) {
        if (ColGetSize(col) <= 0)
            continue;
        if (!first)
            text.WriteChars(QStringLiteral("\t"));
        first = false;
        data.SetColumn(col);
        data.SetNull(0);
        DataExchange(data);
    }
    data.SetClipboard(&stream, LattixData::clipBinary);
    for (int col = 0; col < ColCount(); ++col) {
        data.SetColumn(col);
        data.SetNull(0);
        const qsizetype before = stream.GetData().size();
        DataExchange(data);
        // A column without a handler still takes its place, as an empty text.
        if (stream.GetData().size() == before) {
            stream.WriteInt32(LattixClipboardTag::String);
            stream.WriteString(QString());
        }
    }
    stream.WriteInt32(LattixClipboardTag::EndRow);
    if (loaded)
        DataSave(row, &record, 0, 1);
}

QMimeData* LattixCore::RowDataCreate(int first, int last, int withHeadings)
{
    std::vector<int> rows;
    if (!RowIsNull(first) && !RowIsNull(last)) {
        for (int row = first; row <= last; ++row)
            rows.push_back(row);
    } else {
        for (int row = m_nRowFirst; row <= m_nRowLast; ++row)
            if (RowIsSelected(row))
                rows.push_back(row);
    }
    LattixClipboardArchive text;
    LattixClipboardArchive stream;
    bool line = false;
    if (withHeadings) {
        OnRowDataSaveHead(text);
        line = true;
    }
    for (int row : rows) {
        if (RowGetState(row, stateAppend) && !DataRowGet(row) && m_bDataRowUsed)
            continue;
        if (line)
            text.WriteChars(QStringLiteral("\r\n"));
        line = true;
        OnRowDataSave(row, text, stream);
    }
    stream.WriteInt32(LattixClipboardTag::End);
    auto* mime = new QMimeData;
    mime->setText(DFromAnsi(text.GetData()));
    mime->setData(ClipboardMime(), stream.GetData());
    return mime;
}

int LattixCore::RowDataSave(int first, int last, int withHeadings)
{
    QMimeData* mime = nullptr;
    try {
        mime = RowDataCreate(first, last, withHeadings);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
    QGuiApplication::clipboard()->setMimeData(mime);
    return 1;
}

int LattixCore::RowCopy()
{
    if (!RowIsNull(m_nRowFocus) && !RowIsSelected(m_nRowFocus))
        return RowDataSave(m_nRowFocus, m_nRowFocus, 0);
    if (m_nRowSelected == 0)
        return 0;
    return RowDataSave(NoIndex, NoIndex, 0);
}

int LattixCore::RowPaste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return 0;
    int row = m_nRowFocus;
    if (RowIsNull(row))
        row = RowHasAttrib(rowAppend) ? m_nRowLast : m_nRowLast + 1;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    return RowDataLoad(mime, row);
}

int LattixCore::RowDataLoad(const QMimeData* mime, int row)
{
    if (!mime || m_bReadOnly)
        return 0;
    const bool binary = mime->hasFormat(ClipboardMime());
    if (!binary && !mime->hasText())
        return 0;
    // The text form is read as the stream of characters the grid writes: code
    // page 1252, ended by a zero.
    QByteArray bytes = binary ? mime->data(ClipboardMime()) : DToAnsi(mime->text());
    if (!binary)
        bytes.append('\0');
    LattixClipboardArchive archive(bytes);
    LattixData data(this, LattixData::typeClipboardRead, NoIndex, NoIndex, nullptr);
    data.SetClipboard(&archive, binary ? LattixData::clipBinary : LattixData::clipText);

    const bool canFill = RowHasAttrib(rowEdit);
    int inserted = 0;
    int pending = NoIndex;
    int lastBefore = m_nRowLast;
    void* record = nullptr;
    try {
        data.ClipboardBeginRead();
        while (!data.ClipboardIsEof()) {
            const int how = !RowIsNull(row) && RowGetState(row, stateAppend) ? 0x02 : 0x04;
            lastBefore = m_nRowLast;
            if (RowAdd(row, 1, how) != 1) {
                if (!data.ClipboardNextRowRead())
                    break;
                continue;
            }
            data.SetRecord(nullptr);
            data.SetRow(row);
            record = data.GetRecord();
            pending = row;
            int col = 0;
            if (!binary)
                while (col < ColCount() && ColGetSize(col) <= 0)
                    ++col;
            while (col < ColCount()) {
                data.SetColumn(col);
                data.SetNull(0);
                if (canFill && RowCanUpdate(row) && OnEditCell(row, col))
                    DataExchange(data);
                ++col;
                if (!binary)
                    while (col < ColCount() && ColGetSize(col) <= 0)
                        ++col;
                if (!data.ClipboardNextCellRead())
                    break;
            }
            const int more = data.ClipboardNextRowRead();
            RowSetModify(row, 1);
            data.SetRecord(nullptr);
            if (!DataSave(row, &record, 0, 1))
                break;
            pending = NoIndex;
            ++inserted;
            ++row;
            if (!more)
                break;
        }
    } catch (const LattixData::Error& e) {
        EditError(e.GetErrorMessage());
    } catch (const DArchiveException&) {
        // Data that ends early ends the paste; the row being filled goes.
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    data.SetRecord(nullptr);
    if (!RowIsNull(pending)) {
        RowSetModify(pending, 0);
        DataSave(pending, &record, 0, 1);
        // The row was the paste's own and never stored: it goes whatever the
        // user may remove.
        // Every row the paste added for the broken row goes, whatever the user may
        // remove: the row itself, and an append row that its filling brought.
        const int extra = std::min(m_nRowLast - lastBefore, m_nRowLast - pending + 1);
        for (int i = 0; i < extra; ++i) {
            LattixDataRow* dataRow = m_bDataRowUsed ? DataRowGet(pending) : nullptr;
            if (m_bDataRowUsed && pending - 1 < static_cast<int>(m_dataRowIndex.size()))
                m_dataRowIndex.erase(m_dataRowIndex.begin() + (pending - 1));
            RowRemoveInternal(pending, 1, 1);
            if (dataRow && !dataRow->m_pFirstChild) {
                DataRowRemoveLink(dataRow);
                DataRowFree(dataRow);
            }
        }
    }
    return inserted;
}
