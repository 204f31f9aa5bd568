// The cell handlers of rich-text cells, and the reading and writing of rich
// text carried by the clipboard or a drag.

#include <lattix/DGRtfEditData.h>
#include <lattix/LattixCore.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <kernix/DDataSource.h>
#include <kernix/DEdit.h>
#include <kernix/DException.h>
#include <kernix/DTextUtil.h>

#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPicture>

namespace {

QString RtfMimeType(const QMimeData* mime)
{
    if (mime)
        for (const QString& type : ScribaCore::RtfMimeTypes())
            if (mime->hasFormat(type))
                return type;
    return QString();
}

bool HasRichData(const QMimeData* mime)
{
    return mime && (!RtfMimeType(mime).isEmpty() || mime->hasText() || mime->hasImage());
}

// Stored values are compacted; one that cannot be stays as it is, and the
// user is told why.
void CompactValue(DByteBuffer& value)
{
    try {
        value.Compress();
    } catch (const DException& e) {
        EDITError(e);
    }
}

// The value as plain RTF, also when it holds plain text.
QByteArray PlainRtf(const DByteBuffer& value)
{
    ScribaDocument document;
    document.Load(value);
    return document.GetRtf();
}

// The drop of rich text onto a cell: the value and text are replaced only
// when the drop holds something readable and the user lets it in; the effect
// is the one the user chose (a move takes the value out of its source).
void RtfDrop(LattixData& data, DByteBuffer& value, QString& text, unsigned limit, int multiLine)
{
    if (!HasRichData(data.GetDropData()))
        return;
    const int effect = data.AskDropEffect();
    if (!effect) {
        data.SetDropEffect(0);
        return;
    }
    DByteBuffer dropped;
    QString droppedText;
    if (!DGRtfReadMime(data.GetDropData(), dropped, droppedText, limit, multiLine))
        return;
    value = dropped;
    text = droppedText;
    data.SetModify(1);
    data.SetNull(value.IsEmpty());
    data.SetDropEffect(effect);
}

// A drag of the cell carries its rich text and, for programs that take no rich
// text, its plain text.
void RtfDrag(LattixData& data, const DByteBuffer& value, const QString& text)
{
    DDataSource* source = data.GetDataSource();
    if (source && !data.IsNull())
        DGRtfCacheData(*source, value, text);
}

} // namespace

bool DGRtfReadMime(
    const QMimeData* mime, DByteBuffer& value, QString& text, unsigned limit, int multiLine)
{
    if (!mime)
        return false;
    value.RemoveAll();
    text.clear();
    const QString rtfType = RtfMimeType(mime);
    if (!rtfType.isEmpty()) {
        QByteArray bytes = mime->data(rtfType);
        while (bytes.endsWith('\0'))
            bytes.chop(1);
        value.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
        text = ScribaRtfToText(value, limit, multiLine);
    } else if (mime->hasText()) {
        text = mime->text();
        const QByteArray bytes = text.toUtf8();
        value.SetData(bytes.constData(), static_cast<unsigned>(bytes.size()));
        DLimitString(text, limit, multiLine);
    } else if (mime->hasImage()) {
        // A picture becomes a rich text holding only it.
        const QImage image = qvariant_cast<QImage>(mime->imageData());
        if (!image.isNull()) {
            QPicture picture;
            {
                QPainter painter(&picture);
                painter.drawImage(0, 0, image);
            }
            ScribaDocument document;
            if (document.AddMetafile(picture))
                document.Save(value);
        }
    } else {
        return false;
    }
    CompactValue(value);
    return true;
}

QMimeData* DGRtfCreateMime(const DByteBuffer& value, const QString& text)
{
    auto* mime = new QMimeData;
    const QByteArray rtf = PlainRtf(value);
    for (const QString& type : ScribaCore::RtfMimeTypes())
        mime->setData(type, rtf);
    mime->setText(text);
    return mime;
}

void DGRtfCacheData(DDataSource& source, const DByteBuffer& value, const QString& text)
{
    if (value.IsEmpty())
        return;
    const QByteArray rtf = PlainRtf(value);
    DByteBuffer bytes;
    bytes.SetData(rtf.constData(), static_cast<unsigned>(rtf.size()));
    source.CacheRTFData(bytes);
    source.CacheTEXTData(text);
}

// ---- Frame editing ---------------------------------------------------------------------

void DGRtfEditData(LattixData& data, DByteBuffer& value, QString& text, unsigned limit,
    int multiLine, ScribaRuntime* runtime)
{
    DGRtfStyle style;
    style.limit = limit;
    style.multiLine = multiLine;
    style.runtime = runtime;
    DGRtfEditData(data, value, text, &style);
}

void DGRtfEditData(LattixData& data, DByteBuffer& value, QString& text, const DGRtfStyle* style)
{
    const unsigned limit = style ? style->limit : 0xFFFFFFFF;
    const int multiLine = style ? style->multiLine : 1;
    const QString* shown = data.IsNull() || text.isEmpty() ? nullptr : &text;
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        if (data.GetDrawDC())
            DGCtrlRtfEdit::EditPaint(data, shown, style);
        break;
    case LattixData::typeEditBegin:
        DGCtrlRtfEdit::GetGridEdit(data.GetGrid())->SetData(data, value, text, style);
        break;
    case LattixData::typeEditSave:
        text = DGCtrlRtfEdit::GetGridEdit(data.GetGrid())->GetText();
        data.SetNull(value.IsEmpty());
        break;
    case LattixData::typeCursor:
        data.SetCursor(Qt::IBeamCursor);
        break;
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(value, text, limit, multiLine);
        break;
    case LattixData::typeClipboardRead:
        if (data.ClipboardRead(value, text, limit, multiLine))
            data.SetModify(1);
        break;
    case LattixData::typeDropQuery:
        data.SetDropEffect(HasRichData(data.GetDropData()) ? 1 : 0);
        break;
    case LattixData::typeDrop:
        RtfDrop(data, value, text, limit, multiLine);
        break;
    case LattixData::typeDrag:
        RtfDrag(data, value, text);
        break;
    case LattixData::typeTooltipHitTest:
        DGCtrlRtfEdit::EditTooltip(data, shown);
        break;
    case LattixData::typeTooltipText:
        if (!data.IsNull())
            data.SetTooltipText(text);
        break;
    case LattixData::typeViewRowData:
        if (!value.IsEmpty())
            data.ViewRowDataAddRtf(PlainRtf(value));
        break;
    case LattixData::typeOrderValue:
        data.SetOrderValue(text);
        break;
    default:
        break;
    }
}

// ---- In-place editing --------------------------------------------------------------------

void DGRtfEditInPlaceData(LattixData& data, ScribaDocument& document, int& wrapWidth,
    DByteBuffer* value, QString* text, const DGRtfStyle* style)
{
    const unsigned limit = style ? style->limit : 0xFFFFFFFF;
    const int multiLine = style ? style->multiLine : 1;
    // The document's own text, for callers that keep no plain text.
    auto documentText = [&document, limit, multiLine]() {
        QString plain;
        document.WriteText(plain, limit, multiLine);
        return plain;
    };
    auto documentRtf = [&document]() {
        DByteBuffer bytes;
        document.Save(bytes);
        return bytes;
    };
    switch (data.GetType()) {
    case LattixData::typePaint:
    case LattixData::typeRollover:
        if (data.GetDrawDC()) {
            const DByteBuffer none;
            DGCtrlRtfEditInPlace::EditPaint(
                data, document, wrapWidth, value && data.IsNull() ? &none : value, style);
        }
        break;
    case LattixData::typeEditBegin: {
        DGCtrlRtfEditInPlace* editor = DGCtrlRtfEditInPlace::GetGridEdit(data.GetGrid());
        editor->LoadValue(value ? *value : documentRtf());
        editor->SetStyle(data, style);
        data.SetEdit(editor);
        break;
    }
    case LattixData::typeEditSave: {
        DGCtrlRtfEditInPlace* editor = DGCtrlRtfEditInPlace::GetGridEdit(data.GetGrid());
        const bool empty = editor->IsEmpty() != 0;
        if (empty) {
            document.Empty();
            if (value)
                value->RemoveAll();
            if (text)
                text->clear();
        } else {
            DByteBuffer edited;
            editor->GetDataRTF(edited);
            CompactValue(edited);
            document.Load(edited);
            if (value)
                *value = edited;
            if (text)
                editor->GetDataText(*text, limit, multiLine);
        }
        wrapWidth = 0;
        data.SetNull(empty);
        break;
    }
    case LattixData::typeCursor:
        data.SetCursor(Qt::IBeamCursor);
        break;
    case LattixData::typeClipboardWrite:
        data.ClipboardWrite(
            value ? *value : documentRtf(), text ? *text : documentText(), limit, multiLine);
        break;
    case LattixData::typeClipboardRead: {
        DByteBuffer bytes;
        QString plain;
        if (!data.ClipboardRead(bytes, plain, limit, multiLine))
            break;
        document.Load(bytes);
        if (value)
            *value = bytes;
        if (text)
            *text = plain;
        wrapWidth = 0;
        data.SetModify(1);
        break;
    }
    case LattixData::typeDropQuery:
        data.SetDropEffect(HasRichData(data.GetDropData()) ? 1 : 0);
        break;
    case LattixData::typeDrop: {
        DByteBuffer bytes;
        QString plain;
        RtfDrop(data, bytes, plain, limit, multiLine);
        if (data.IsModified()) {
            document.Load(bytes);
            if (value)
                *value = bytes;
            if (text)
                *text = plain;
            wrapWidth = 0;
        }
        break;
    }
    case LattixData::typeDrag:
        if (value)
            RtfDrag(data, *value, text ? *text : documentText());
        else
            RtfDrag(data, documentRtf(), text ? *text : documentText());
        break;
    case LattixData::typeTooltipHitTest:
        if (!data.IsNull())
            DGCtrlRtfEditInPlace::EditTooltip(data, document);
        break;
    case LattixData::typeTooltipText:
        if (!data.IsNull())
            data.SetTooltipText(text ? *text : documentText());
        break;
    case LattixData::typeViewRowData:
        if (value) {
            if (!value->IsEmpty())
                data.ViewRowDataAddRtf(PlainRtf(*value));
        } else if (!document.IsEmpty()) {
            data.ViewRowDataAddRtf(document.GetRtf());
        }
        break;
    case LattixData::typeOrderValue:
        if (data.IsNull()) {
            data.SetOrderValue(0L);
        } else if (text) {
            data.SetOrderValue(*text);
        } else {
            QString first;
            document.WriteText(first, 0xFFFFFFFF, 0);
            data.SetOrderValue(first);
        }
        break;
    default:
        break;
    }
}
