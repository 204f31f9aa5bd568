// Copy and paste of rows through the clipboard.
//
// Each copied row is written once per form: the text form holds the visible
// columns as the user sees them, the grid stream every column as its handler
// stores it, so that a paste into a grid of the same columns gives the same
// values. A paste reads the form the grid chose among those the data holds
// (RowHasData): the XML form, the grid stream, or the text.

#include <lattix/LattixClipboard.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixDataObject.h>
#include <lattix/LattixOleDataSource.h>

#include <kernix/DClipboard.h>
#include <kernix/DCodePage.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DXMLDocument.h>

#include <scriba/ScribaCore.h>
#include <scriba/ScribaRtf.h>

#include "core/LattixStrings.h"

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <memory>

const char* const LattixCore::s_lpszClipboardFormat = "LattixClipboard";
const char* const LattixCore::s_lpszXMLClipboardFormat = "LattixXMLClipboard";
const char* const LattixCore::s_lpszRTFClipboardFormat = "Rich Text Format";

QString LattixCore::RegisterClipboardFormat(const QString& name)
{
    // The MIME form under which the platform layer carries a format named as
    // another system registers it; the same name always gives the same type.
    return QStringLiteral("application/x-qt-windows-mime;value=\"") + name + QLatin1Char('"');
}

QString LattixCore::GetClipboardName(const QString& name)
{
    return name + QStringLiteral("Clipboard");
}

QString LattixCore::ClipboardMime()
{
    static const QString mime = RegisterClipboardFormat(QString::fromLatin1(s_lpszClipboardFormat));
    return mime;
}

QString LattixCore::ClipboardXmlMime()
{
    static const QString mime
        = RegisterClipboardFormat(QString::fromLatin1(s_lpszXMLClipboardFormat));
    return mime;
}

QString LattixCore::ClipboardRtfMime()
{
    return ScribaCore::RtfMimeTypes().first();
}

bool LattixCore::ColHasXMLNodeNames() const
{
    for (const LattixColumn* column : m_columns)
        if (!column->GetXMLNodeName().isEmpty())
            return true;
    return false;
}

// ---- The forms of a row copy --------------------------------------------------------------------

void LattixCore::OnRowDataSaveBegin(ClipboardData_t& data)
{
    const QString text = QStringLiteral("text/plain");
    if (data.CanCacheFormat(text))
        data.Add(text, new ClipboardTEXT_t);
    if (data.CanCacheFormat(ClipboardMime()))
        data.Add(ClipboardMime(), new ClipboardStream_t);
    if (data.CanCacheFormat(ClipboardRtfMime()))
        data.Add(ClipboardRtfMime(), new ClipboardRTF_t);
    // The XML form only for a grid whose columns name their XML nodes.
    if (ColHasXMLNodeNames() && data.CanCacheFormat(ClipboardXmlMime())) {
        auto* xml = new ClipboardXML_t;
        xml->m_element = DXMLCreate(xml->m_document, "brontelxmlgrid");
        data.Add(ClipboardXmlMime(), xml);
    }
}

void LattixCore::OnRowDataSaveHead(ClipboardData_t& data)
{
    auto* text = data.GetData<ClipboardTEXT_t>(QStringLiteral("text/plain"));
    auto* rtf = data.GetData<ClipboardRTF_t>(ClipboardRtfMime());
    if (text)
        text->WriteRow();
    if (rtf)
        rtf->WriteRow();
    for (int col = 0; col < ColCount(); ++col) {
        if (ColGetSize(col) <= 0)
            continue;
        const QString title = m_columns[col]->GetTitleName();
        if (text) {
            text->WriteCell();
            text->GetArchive().WriteChars(title);
        }
        if (rtf) {
            rtf->WriteCell(ColGetSize(col));
            rtf->Write(title);
        }
    }
}

void LattixCore::OnRowDataSave(int row, ClipboardData_t& clipboard)
{
    auto* text = clipboard.GetData<ClipboardTEXT_t>(QStringLiteral("text/plain"));
    auto* rtf = clipboard.GetData<ClipboardRTF_t>(ClipboardRtfMime());
    auto* xml = clipboard.GetData<ClipboardXML_t>(ClipboardXmlMime());
    auto* stream = clipboard.GetData<ClipboardStream_t>(ClipboardMime());
    if (!text && !rtf && !xml && !stream)
        return;
    LattixData data(this, LattixData::typeClipboardWrite, row, NoIndex, nullptr);
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    data.SetRecord(record);
    if (text) {
        data.SetClipboard(&text->GetArchive(), LattixData::clipText);
        text->WriteRow();
        for (int col = 0; col < ColCount(); ++col) {
            if (ColGetSize(col) <= 0)
                continue;
            text->WriteCell();
            data.SetColumn(col);
            data.SetNull(0);
            DataExchange(data);
        }
    }
    if (rtf) {
        // Each cell holds the cell's plain text (the text form's value, but
        // whole: line breaks and TABs stay), so a cell that gives no text (a
        // password) gives nothing here either.
        rtf->WriteRow();
        for (int col = 0; col < ColCount(); ++col) {
            if (ColGetSize(col) <= 0)
                continue;
            rtf->WriteCell(ColGetSize(col));
            data.SetClipboard(&rtf->GetArchive(), LattixData::clipRTF);
            data.SetColumn(col);
            data.SetNull(0);
            DataExchange(data);
        }
    }
    if (stream) {
        LattixClipboardArchive& archive = stream->GetArchive();
        data.SetClipboard(&archive, LattixData::clipBinary);
        for (int col = 0; col < ColCount(); ++col) {
            data.SetColumn(col);
            data.SetNull(0);
            const qsizetype before = archive.GetData().size();
            DataExchange(data);
            // A column without a handler still takes its place, as an empty text.
            if (archive.GetData().size() == before) {
                archive.WriteInt32(LattixClipboardTag::String);
                archive.WriteString(QString());
            }
        }
        archive.WriteInt32(LattixClipboardTag::EndRow);
    }
    if (xml) {
        xml->m_row = DXMLCreate(xml->m_element, "row");
        data.SetClipboard(nullptr, LattixData::clipXML);
        for (int col = 0; col < ColCount(); ++col) {
            const QString name = m_columns[col]->GetXMLNodeName();
            if (name.isEmpty())
                continue;
            xml->m_cell = DXMLCreate(xml->m_row, name.toUtf8().constData());
            data.SetClipboardCell(&xml->m_cell);
            data.SetColumn(col);
            data.SetNull(0);
            DataExchange(data);
            data.SetClipboardCell(nullptr);
            xml->m_cell = DXMLNodePtr();
        }
    }
    data.SetRecord(nullptr);
    if (loaded)
        DataSave(row, &record, 0, 1);
}

void LattixCore::OnRowDataSaveEnd(ClipboardData_t& data)
{
    auto finished = [&](const QString& format) -> ClipboardData_t::Format_t* {
        ClipboardData_t::Format_t* entry = data.GetFormat(format);
        return entry && entry->ready && !entry->delayed && entry->writer ? entry : nullptr;
    };
    if (ClipboardData_t::Format_t* entry = finished(ClipboardXmlMime())) {
        auto* xml = dynamic_cast<ClipboardXML_t*>(entry->writer);
        QString text;
        DXMLSave(xml->m_document, text);
        entry->SetData(text);
    }
    if (ClipboardData_t::Format_t* entry = finished(ClipboardMime())) {
        auto* stream = dynamic_cast<ClipboardStream_t*>(entry->writer);
        stream->GetArchive().WriteInt32(LattixClipboardTag::End);
        entry->SetData(stream);
    }
    if (ClipboardData_t::Format_t* entry = finished(ClipboardRtfMime()))
        entry->SetData(dynamic_cast<ClipboardRTF_t*>(entry->writer)->Save());
    if (ClipboardData_t::Format_t* entry = finished(QStringLiteral("text/plain"))) {
        auto* text = dynamic_cast<ClipboardTEXT_t*>(entry->writer);
        text->WriteEnd();
        QByteArray bytes = text->GetArchive().GetData();
        bytes.truncate(bytes.indexOf('\0'));
        entry->SetData(DFromAnsi(bytes));
    }
    for (const QString& format :
        {ClipboardXmlMime(), ClipboardMime(), ClipboardRtfMime(), QStringLiteral("text/plain")})
        if (ClipboardData_t::Format_t* entry = data.GetFormat(format))
            entry->DeleteWriter();
}

void LattixCore::OnRowDataDatabaseSaveBegin(DArchive&)
{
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
    return RowDataCreateRows(rows, withHeadings);
}

QMimeData* LattixCore::RowDataCreateRows(
    const std::vector<int>& rows, int withHeadings, const QString* requested)
{
    ClipboardData_t data(1, requested);
    OnRowDataSaveBegin(data);
    if (withHeadings)
        OnRowDataSaveHead(data);
    for (int row : rows) {
        // The append row of a row store holds nothing to copy.
        if (RowGetState(row, stateAppend) && !DataRowGet(row) && m_bDataRowUsed)
            continue;
        OnRowDataSave(row, data);
    }
    OnRowDataSaveEnd(data);
    return ClipboardDataToMime(data);
}

QStringList LattixCore::RowDataFormats()
{
    // The forms are those the copy hooks make for a copy of no row.
    ClipboardData_t data(1, nullptr);
    OnRowDataSaveBegin(data);
    QStringList formats;
    for (int i = 0; i < data.GetSize(); ++i)
        formats.append(data.GetItem(i)->format);
    OnRowDataSaveEnd(data);
    return formats;
}

LattixOleDataSource* LattixCore::RowDataSource(int first, int last, int clipboard, int withHeadings)
{
    // A source names its forms only; the rows are written when a program asks
    // for them, or before this grid changes them. The marks of the rows belong to
    // one source at a time: a copy still waiting on the clipboard writes its rows
    // now, before a new source takes the marks over.
    ClipboardSourceFlush();
    auto* source = new LattixOleDataSource(this, first, last, clipboard, withHeadings);
    source->Offer(RowDataFormats());
    return source;
}

int LattixCore::RowDataSave(int first, int last, int withHeadings)
{
    LattixOleDataSource* source = RowDataSource(first, last, 1, withHeadings);
    LattixOleDataSource::SetClipboardSource(source);
    QGuiApplication::clipboard()->setMimeData(source);
    return 1;
}

namespace {
// The rows a source stands for, in grid order.
std::vector<int> CopiedRows(const LattixCore& grid)
{
    std::vector<int> rows;
    for (int row = grid.RowFirst(); row <= grid.RowLast(); ++row)
        if (grid.RowGetState(row, LattixCore::stateCopied))
            rows.push_back(row);
    return rows;
}

int TakeForms(const QMimeData& mime, const QString* format, QHash<QString, QByteArray>& forms)
{
    if (format) {
        if (!mime.hasFormat(*format))
            return 0;
        forms.insert(*format, mime.data(*format));
        return 1;
    }
    for (const QString& form : mime.formats())
        forms.insert(form, mime.data(form));
    return 1;
}
} // namespace

int LattixCore::OnRowDataRender(const LattixOleDataSource*, const QString* format,
    QHash<QString, QByteArray>& media, int withHeadings)
{
    try {
        const std::unique_ptr<QMimeData> mime(
            RowDataCreateRows(CopiedRows(*this), withHeadings, format));
        return TakeForms(*mime, format, media);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
}

int LattixCore::OnColDataRender(
    const LattixOleDataSource* source, const QString* format, QHash<QString, QByteArray>& media)
{
    const int column = ColFindId(source->GetColId());
    if (ColIsNull(column))
        return 0;
    try {
        const std::unique_ptr<QMimeData> mime(ColDataCreateRows(column, CopiedRows(*this)));
        return TakeForms(*mime, format, media);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
        return 0;
    }
}

void LattixCore::ClipboardSourceFlush()
{
    LattixOleDataSource* source = LattixOleDataSource::GetClipboardSource();
    if (!source || source->GetGrid() != this)
        return;
    source->Flush();
}

int LattixCore::CellPaste()
{
    if (IsFocusNull() || m_bReadOnly)
        return 0;
    const int row = m_nRowFocus;
    const int col = m_nColFocus;
    // Rows of a grid go in as rows at the focus row; text and rich text are the
    // editor's to paste.
    LattixDataObject object(this, row, col, nullptr, 0, Qt::CopyAction, Qt::CopyAction);
    if (!RowAskHasData(object) || object.IsTEXTFormat() || object.IsRTFFormat())
        return 0;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    const int effect = RowDataLoad(object);
    MoveFocus(RowIsNull(row) ? m_nRowLast : row, col, 1, 1, 0);
    return effect;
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
    int row = m_nRowFocus;
    if (RowIsNull(row))
        row = RowHasAttrib(rowAppend) ? m_nRowLast : m_nRowLast + 1;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    LattixDataObject object(this, row, NoIndex, nullptr, 0, Qt::CopyAction, Qt::CopyAction);
    if (!RowAskHasData(object))
        return 0;
    const int before = m_nRowLast;
    if (!RowDataLoad(object))
        return 0;
    return std::max(0, m_nRowLast - before);
}

int LattixCore::RowAskHasData(LattixDataObject& data)
{
    try {
        RowHasData(data);
    } catch (const LattixDataObject::DataAvailableException&) {
    }
    return data.IsDataFormatAvailable();
}

void LattixCore::RowHasData(LattixDataObject& data)
{
    if (ColHasXMLNodeNames())
        data.SetInsertDataAvailable(ClipboardXmlMime(), Qt::CopyAction, 1);
    data.SetInsertDataAvailable(ClipboardMime(), Qt::CopyAction, 1);
    data.SetInsertDataAvailable(QStringLiteral("text/plain"), Qt::CopyAction, 1);
}

int LattixCore::dbRowDataLoad(LattixDataObject&)
{
    return 0;
}

int LattixCore::dbRowDataLoadRecycled(LattixDataObject&)
{
    return 0;
}

void LattixCore::RowPasteRemoveBroken(int pending, int lastBefore, void*& record)
{
    m_bRowPasteBroken = !RowIsNull(pending);
    if (RowIsNull(pending))
        return;
    RowSetModify(pending, 0);
    DataSave(pending, &record, 0, 1);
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

int LattixCore::RowDataLoad(LattixDataObject& object)
{
    m_bRowPasteBroken = false;
    if (m_bReadOnly)
        return 0;
    if (dbIsUsed()) {
        if (const int effect = dbRowDataLoadRecycled(object))
            return effect;
        if (const int effect = dbRowDataLoad(object))
            return effect;
    }
    if (!object.IsDataFormatAvailable())
        return 0;
    const bool xml = object.IsFormat(ClipboardXmlMime()) && ColHasXMLNodeNames();
    const bool binary = object.IsFormat(ClipboardMime());
    if (!xml && !binary && !object.IsTEXTFormat())
        return 0;
    const int effect = object.AskDropEffect();
    if (!effect)
        return 0;
    QByteArray bytes;
    if (object.IsTEXTFormat()) {
        // The text form is read as the stream of characters the grid writes:
        // code page 1252, ended by a zero.
        QString text;
        if (!object.GetTEXTData(text))
            return 0;
        bytes = DToAnsi(text);
        bytes.append('\0');
    } else if (!object.GetData(object.GetFormat(), bytes)) {
        return 0;
    }
    const int inserted = xml ? RowDataLoadXML(bytes, object.GetRow())
                             : RowDataLoadStream(bytes, binary, object.GetRow());
    return inserted > 0 ? effect : 0;
}

int LattixCore::RowDataLoadStream(const QByteArray& bytes, int binary, int row)
{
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
    RowPasteRemoveBroken(pending, lastBefore, record);
    return inserted;
}

// ---- Dragging rows ------------------------------------------------------------------------------

void LattixCore::RowDragBegin(QPoint, Qt::MouseButtons buttons)
{
    if (m_nRowSelected == 0 || !RowHasAttrib(rowDragDrop))
        return;
    // The drag offers the selected rows as a copy to the clipboard does: each
    // form is written only when the target asks for it.
    QMimeData* mime = RowDataSource(NoIndex, NoIndex, 0, 0);
    Qt::DropActions allowed = Qt::CopyAction;
    if (buttons & Qt::RightButton)
        allowed |= Qt::MoveAction;
    const int done = RowDragDrop(mime, allowed);
    if (done == Qt::MoveAction && RowHasAttrib(rowRemove))
        RowRemoveSelected();
}

int LattixCore::RowDragDrop(QMimeData* data, Qt::DropActions)
{
    // A grid without a window has no drag to run.
    delete data;
    return 0;
}

int LattixCore::CellDragBegin(int row, int col)
{
    if (RowIsNull(row) || ColIsNull(col))
        return 0;
    DDataSource source;
    LattixData data(this, LattixData::typeDrag, row, col, nullptr);
    data.SetDataSource(&source);
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    data.SetRecord(record);
    data.SetNull(0);
    try {
        DataExchange(data);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    data.SetRecord(nullptr);
    if (loaded)
        DataSave(row, &record, 0, 1);
    const QMimeData* offered = source.GetOleDataSource();
    if (!offered || offered->formats().isEmpty())
        return 0;
    return CellDragDrop(source, Qt::CopyAction);
}

int LattixCore::CellDragDrop(DDataSource& source, Qt::DropActions allowed)
{
    if (!m_pWnd)
        return 0;
    m_bDragSource = true;
    LoseFocusEdit();
    const Qt::DropAction done = source.DoDragDrop(m_pWnd, allowed);
    SetFocusEdit();
    m_bDragSource = false;
    return done == Qt::IgnoreAction ? 0 : int(done);
}

int LattixCore::DropRowAt(QPoint point)
{
    HitTest_t hit;
    HitTest(point, hit);
    switch (hit.zone) {
    case zoneNone: {
        // Below the rows: at the end (before the append row when there is one).
        if (point.y() <= m_nHeadSizeRow)
            return NoIndex;
        return RowHasAttrib(rowAppend) ? m_nRowLast : m_nRowLast + 1;
    }
    case zoneCell:
    case zoneRowHead:
    case zoneRowHeadPassive:
        return hit.row;
    case zoneRowBorder: {
        const int next = hit.row + 1;
        return next <= m_nRowLast + 1 ? next : NoIndex;
    }
    default:
        return NoIndex;
    }
}

namespace {
// The format a cell's handler took when it answered the drop query by setting
// the request's effect rather than through the data object.
QString CellDropFormat(const LattixData& request, const QMimeData* data)
{
    switch (request.DropKind(true)) {
    case LattixData::dropNumber:
        return QLatin1String(DClipboard::s_nNUMBERFormat);
    case LattixData::dropDate:
        return QLatin1String(DClipboard::s_nDATEFormat);
    case LattixData::dropRtf:
        for (const QString& type : ScribaCore::RtfMimeTypes())
            if (data->hasFormat(type))
                return type;
        return QString();
    case LattixData::dropText:
        return QLatin1String(DClipboard::s_nTEXTFormat);
    default:
        return QString();
    }
}
} // namespace

void LattixCore::CellHasData(LattixDataObject& object)
{
    const int row = object.GetRow();
    const int col = object.GetColumn();
    // A cell that may not be edited takes no drop (the row may still take rows).
    if (RowIsNull(row) || ColIsNull(col) || m_bReadOnly || !RowHasAttrib(rowEdit)
        || !RowCanUpdate(row) || !OnEditCell(row, col))
        return;
    const QMimeData* mime = object.GetMimeData();
    if (!mime)
        return;
    LattixData data(this, LattixData::typeDropQuery, row, col, nullptr);
    data.SetDataObject(&object);
    data.SetDropData(mime);
    data.SetDropActions(object.GetDropDefault(), object.GetDropList());
    void* record = nullptr;
    const bool loaded = DataLoad(row, &record, 0);
    data.SetRecord(record);
    data.SetNull(0);
    bool answered = false;
    try {
        DataExchange(data);
    } catch (const LattixDataObject::DataAvailableException&) {
        answered = true;
    } catch (const DException&) {
        data.SetDropEffect(0);
    }
    data.SetRecord(nullptr);
    if (loaded)
        DataSave(row, &record, 0, 1);
    if (!answered && data.GetDropEffect() != 0) {
        try {
            object.EndDataAvailable(CellDropFormat(data, mime), data.GetDropEffect());
        } catch (const LattixDataObject::DataAvailableException&) {
        }
    }
}

int LattixCore::CellDataLoad(LattixDataObject& object)
{
    const int row = object.GetRow();
    const int col = object.GetColumn();
    if (RowIsNull(row) || ColIsNull(col) || m_bReadOnly || !RowHasAttrib(rowEdit)
        || !RowCanUpdate(row) || !OnEditCell(row, col))
        return 0;
    const QMimeData* mime = object.GetMimeData();
    if (!mime)
        return 0;
    // Only a cell that takes what is dropped reads it.
    LattixDataObject query(this, row, col, object.GetMimeData(), object.GetKeyState(),
        object.GetDropDefault(), object.GetDropList());
    CellHasData(query);
    if (!query.IsDataFormatAvailable())
        return 0;
    LattixData data(this, LattixData::typeDrop, NoIndex, col, nullptr);
    data.SetDataObject(&object);
    data.SetDropData(mime);
    data.SetDropActions(object.GetDropDefault(), object.GetDropList());
    data.SetRow(row);
    void* record = data.GetRecord();
    data.SetColumn(col);
    data.SetNull(0);
    try {
        DataExchange(data);
        data.SetRecord(nullptr);
        if (!DataSave(row, &record, 0, 1)) {
            RowSetModify(row, 0);
            DataSave(row, &record, 0, 1);
            return 0;
        }
    } catch (const DException& e) {
        // The cell keeps its stored value.
        EditError(e.GetErrorMessage());
        data.SetRecord(nullptr);
        RowSetModify(row, 0);
        RowReload(row, true);
        return 0;
    }
    InvalidateAll();
    return data.GetDropEffect();
}

int LattixCore::DragAutoScroll(QPoint point)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_nDragScrollTick != 0 && now - m_nDragScrollTick < 50)
        return 0;
    m_nDragScrollTick = now;
    const int statusTop = m_rectPosition.height();
    const int statusHeight = StatusGetHeight();
    int row = NoIndex;
    int col = NoIndex;
    if (point.x() >= 0 && point.x() <= m_nHeadSizeCol && point.y() >= 0) {
        const int first = RowIsNull(m_nRowFirstVisible) ? m_nRowFirst : m_nRowFirstVisible;
        if (point.y() < m_nHeadSizeRow && first != m_nRowFirst)
            row = first - 1;
        else if (point.y() >= statusTop && point.y() < statusTop + statusHeight
            && !RowIsNull(first + m_nRowVisible))
            row = first + 1;
    } else if ((m_nScrollFlags & 2) && point.x() >= 0 && point.y() >= statusTop
        && point.y() < statusTop + statusHeight) {
        const int left = StatusAreasRight();
        const int middle = left + (m_rectPosition.width() - left) / 2;
        if (point.x() >= left && point.x() < m_rectPosition.width()
            && !ColIsNull(m_nColFirstVisible)) {
            col = point.x() < middle ? ColPrevious(m_nColFirstVisible)
                                     : ColNext(m_nColFirstVisible);
            if (!ColIsNull(col) && col < m_nColFixed)
                col = NoIndex;
        }
    }
    if (RowIsNull(row) && ColIsNull(col))
        return 0;
    ShowEditFocus(0, 0);
    if (!RowIsNull(row))
        RowSetFirstVisible(row, 1);
    else
        ColSetFirstVisible(col, 1);
    UpdateGrid(1);
    ShowEditFocus(1, 0);
    return 1;
}

// ---- Columns ------------------------------------------------------------------------------------

namespace {
// The rows of a column copy or paste: the selection, or every row but the append
// row.
std::vector<int> ColumnRows(const LattixCore& grid)
{
    std::vector<int> rows;
    const bool selection = grid.RowIsSelected();
    int last = grid.RowLast();
    if (!selection && grid.RowHasAttrib(LattixCore::rowAppend))
        --last;
    for (int row = grid.RowFirst(); row <= last; ++row)
        if (!selection || grid.RowIsSelected(row))
            rows.push_back(row);
    return rows;
}
} // namespace

QMimeData* LattixCore::ColDataCreate(int column)
{
    if (ColIsNull(column))
        return nullptr;
    return ColDataCreateRows(column, ColumnRows(*this));
}

QMimeData* LattixCore::ColDataCreateRows(int column, const std::vector<int>& rows)
{
    LattixClipboardArchive text;
    LattixClipboardArchive stream;
    bool first = true;
    for (int row : rows) {
        LattixData data(this, LattixData::typeClipboardWrite, row, column, nullptr);
        void* record = nullptr;
        const bool loaded = DataLoad(row, &record, 0);
        data.SetRecord(record);
        if (!first)
            text.WriteChars(QStringLiteral("\r\n"));
        first = false;
        data.SetClipboard(&text, LattixData::clipText);
        data.SetNull(0);
        DataExchange(data);
        data.SetClipboard(&stream, LattixData::clipBinary);
        data.SetNull(0);
        const qsizetype before = stream.GetData().size();
        DataExchange(data);
        if (stream.GetData().size() == before) {
            stream.WriteInt32(LattixClipboardTag::String);
            stream.WriteString(QString());
        }
        stream.WriteInt32(LattixClipboardTag::EndRow);
        if (loaded)
            DataSave(row, &record, 0, 1);
    }
    stream.WriteInt32(LattixClipboardTag::End);
    auto* mime = new QMimeData;
    mime->setText(DFromAnsi(text.GetData()));
    mime->setData(ClipboardMime(), stream.GetData());
    return mime;
}

int LattixCore::ColDataSave(int column)
{
    if (ColIsNull(column))
        return 0;
    auto* source = new LattixOleDataSource(this, column, 1);
    source->Offer({QStringLiteral("text/plain"), ClipboardMime()});
    LattixOleDataSource::SetClipboardSource(source);
    QGuiApplication::clipboard()->setMimeData(source);
    return 1;
}

int LattixCore::ColHasData(int column, const QMimeData* data)
{
    if (!data)
        data = QGuiApplication::clipboard()->mimeData();
    return !ColIsNull(column) && data && (data->hasFormat(ClipboardMime()) || data->hasText());
}

int LattixCore::ColDataLoad(int column, const QMimeData* mime)
{
    if (!mime)
        mime = QGuiApplication::clipboard()->mimeData();
    if (!ColHasData(column, mime))
        return 0;
    if (m_bReadOnly || !RowHasAttrib(rowEdit))
        return 1;
    const bool binary = mime->hasFormat(ClipboardMime());
    QByteArray bytes = binary ? mime->data(ClipboardMime()) : DToAnsi(mime->text());
    if (!binary)
        bytes.append('\0');
    LattixClipboardArchive archive(bytes);
    LattixData data(this, LattixData::typeClipboardRead, NoIndex, column, nullptr);
    data.SetClipboard(&archive, binary ? LattixData::clipBinary : LattixData::clipText);
    try {
        data.ClipboardBeginRead();
        for (int row : ColumnRows(*this)) {
            if (data.ClipboardIsEof())
                break;
            data.SetRecord(nullptr);
            data.SetRow(row);
            void* record = data.GetRecord();
            data.SetColumn(column);
            data.SetNull(0);
            if (RowCanUpdate(row) && OnEditCell(row, column))
                DataExchange(data);
            const int more = data.ClipboardNextRowRead();
            data.SetRecord(nullptr);
            if (!DataSave(row, &record, 0, 1)) {
                RowSetModify(row, 0);
                DataSave(row, &record, 0, 1);
                break;
            }
            if (!more)
                break;
        }
    } catch (const LattixData::Error& e) {
        // The row being filled keeps its stored value.
        EditError(e.GetErrorMessage());
        if (!RowIsNull(data.GetRow())) {
            RowSetModify(data.GetRow(), 0);
            RowReload(data.GetRow(), true);
        }
    } catch (const DArchiveException&) {
        // Data that ends early ends the paste.
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    InvalidateAll();
    return 1;
}

// ---- The XML form
// ---------------------------------------------------------------------------------

int LattixCore::RowDataLoadXML(const QByteArray& bytes, int row)
{
    DXMLDocumentPtr document;
    try {
        document = DXMLOpenText(QString::fromUtf8(bytes));
    } catch (const DException&) {
        document = DXMLDocumentPtr();
    }
    const DXMLNodePtr root
        = document ? DXMLSelectSingle(document, "/brontelxmlgrid") : DXMLNodePtr();
    if (!root) {
        EditError(LattixLoadString(LattixString::XmlReadError));
        return 0;
    }
    const bool canFill = RowHasAttrib(rowEdit);
    int inserted = 0;
    int pending = NoIndex;
    int lastBefore = m_nRowLast;
    void* record = nullptr;
    LattixData data(this, LattixData::typeClipboardRead, NoIndex, NoIndex, nullptr);
    data.SetClipboard(nullptr, LattixData::clipXML);
    try {
        for (const DXMLNodePtr& element : DXMLSelect(root, "row")) {
            const int how = !RowIsNull(row) && RowGetState(row, stateAppend) ? 0x02 : 0x04;
            lastBefore = m_nRowLast;
            if (RowAdd(row, 1, how) != 1)
                continue;
            data.SetRecord(nullptr);
            data.SetRow(row);
            record = data.GetRecord();
            pending = row;
            for (DXMLNodePtr cell = element.GetFirstChild(); cell; cell = cell.GetNextSibling()) {
                if (cell.GetNodeType() != DXMLNodePtr::typeElement)
                    continue;
                // A cell whose name no column has is skipped.
                const QString name = cell.GetNodeName();
                int col = 0;
                while (col < ColCount() && m_columns[col]->GetXMLNodeName() != name)
                    ++col;
                if (col >= ColCount())
                    continue;
                data.SetColumn(col);
                data.SetNull(0);
                data.SetClipboardCell(&cell);
                if (canFill && RowCanUpdate(row) && OnEditCell(row, col))
                    DataExchange(data);
                data.SetClipboardCell(nullptr);
            }
            RowSetModify(row, 1);
            data.SetRecord(nullptr);
            if (!DataSave(row, &record, 0, 1))
                break;
            pending = NoIndex;
            ++inserted;
            ++row;
        }
    } catch (const LattixData::Error& e) {
        EditError(e.GetErrorMessage());
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    data.SetClipboardCell(nullptr);
    data.SetRecord(nullptr);
    RowPasteRemoveBroken(pending, lastBefore, record);
    return inserted;
}
