// The walk of a template's keys. Every key found by Scan starts with the value
// "none" and "not handled"; Evaluate (the derived process's, or the base's that
// hands the key to an archive type) answers it with one Command... operation,
// which sets the value and, in replace mode, changes the template at the key and
// marks it handled. A key left unhandled is skipped: it stays in the template and
// the search goes on after it.
//
// Positions: a found key knows its place in the template's text; replacing it
// moves the next search behind the replacement. A print part splits the template
// at the current key, so after it the walk starts again from the top of what is
// left.

#include <archivi/DArchiviPrintProcess.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DMultiTablePrintSection.h>
#include <archivi/FolionOption.h>

#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DProgress.h>

#include <folion/DAvedeer.h>
#include <folion/DPColumnRtf.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/Folion.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaRtf.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <climits>
#include <cmath>

// ---- DArchiviPrintData ----

DArchiviPrintData::DArchiviPrintData() = default;

DArchiviPrintData::DArchiviPrintData(const DArchiviPrintData& other)
{
    *this = other;
}

DArchiviPrintData& DArchiviPrintData::operator=(const DArchiviPrintData& other)
{
    if (this == &other)
        return *this;
    m_nKind = other.m_nKind;
    m_lParam = other.m_lParam;
    switch (m_nKind) {
    case kindRtf:
    case kindRtfText:
        m_rtf = other.m_rtf;
        m_strText = other.m_strText;
        break;
    case kindText:
        m_strText = other.m_strText;
        break;
    case kindDouble:
        m_dValue = other.m_dValue;
        m_strText = other.m_strText;
        break;
    case kindTime:
        m_time = other.m_time;
        m_strText = other.m_strText;
        break;
    case kindLong:
        m_lValue = other.m_lValue;
        break;
    default:
        break;
    }
    return *this;
}

DArchiviPrintData::~DArchiviPrintData() = default;

void DArchiviPrintData::Init()
{
    m_nKind = kindNone;
    m_lParam = 0;
}

void DArchiviPrintData::SetRtf(const DByteBuffer& rtf, const QString& text)
{
    m_nKind = text.isNull() ? kindRtf : kindRtfText;
    m_rtf = rtf;
    m_strText = text;
}

void DArchiviPrintData::SetText(const QString& text)
{
    m_nKind = kindText;
    m_strText = text;
}

void DArchiviPrintData::SetDouble(double value, const QString& format)
{
    m_nKind = kindDouble;
    m_dValue = DNumberRound(value, format);
    m_strText = format;
}

void DArchiviPrintData::SetTime(const DTime& time, const QString& format)
{
    m_nKind = kindTime;
    m_time = time;
    m_strText = format;
}

void DArchiviPrintData::SetLong(long value)
{
    m_nKind = kindLong;
    m_lValue = qint32(value);
}

// ---- shared tables ----

DArchiviPrintArchives::~DArchiviPrintArchives()
{
    for (DArchivi* archive : std::as_const(m_map)) {
        if (!archive)
            continue;
        archive->Close();
        delete archive;
    }
}

// ---- DArchiviPrintProcess ----

namespace {

// The check box of CommandCheck, in the font and size of the text at the key.
void checkDocument(
    ScribaDocument& target, int state, const ScribaCharAttrib& attrib, const QStringList& fonts)
{
    target.Empty();
    target.Add(state ? QStringLiteral("\u2612") : QStringLiteral("\u2610"));
    ScribaParagraph* paragraph = target.GetListParagraph().GetParagraph(0);
    if (!paragraph)
        return;
    ScribaCharAttrib look;
    int mask = 0;
    if (attrib.nFont >= 0 && attrib.nFont < fonts.size()) {
        look.nFont = target.AddFont(fonts[attrib.nFont]);
        mask |= ScribaCharAttrib::MaskFont;
    }
    if (attrib.nSize > 0) {
        look.nSize = attrib.nSize;
        mask |= ScribaCharAttrib::MaskSize;
    }
    paragraph->SplitAttrib(0, -1, look, mask);
}

} // namespace

DArchiviPrintProcess::DArchiviPrintProcess() = default;

DArchiviPrintProcess::~DArchiviPrintProcess()
{
    SetVariables(nullptr);
    SetArchives(nullptr);
    if (m_bOwnPrintOption)
        delete m_pPrintOption;
}

void DArchiviPrintProcess::Begin()
{
}

void DArchiviPrintProcess::Error(const QString&, const QString&)
{
}

int DArchiviPrintProcess::IsControlError()
{
    return 0;
}

// ---- setting up ----

void DArchiviPrintProcess::SetDocument(
    ScribaDocument& document, const QString& info, long id, int copy)
{
    if (copy)
        m_docTemplate.Copy(&document);
    else
        m_docTemplate.Move(document);
    if (id) {
        m_strErrorInfo = info;
        m_lErrorId = id;
    }
    m_keyCurrent.Reset();
}

void DArchiviPrintProcess::SetDocument(const DByteBuffer& rtf, const QString& info, long id)
{
    m_docTemplate.Load(rtf);
    if (id) {
        m_strErrorInfo = info;
        m_lErrorId = id;
    }
    m_keyCurrent.Reset();
}

void DArchiviPrintProcess::SetDocument(const QString& rtf, const QString& info, long id)
{
    m_docTemplate.Load(rtf, -1);
    if (id) {
        m_strErrorInfo = info;
        m_lErrorId = id;
    }
    m_keyCurrent.Reset();
}

void DArchiviPrintProcess::SetPrintInfo(DPColumnRtf* column, DPHeadFootDataRtf* header,
    DPHeadFootDataRtf* signatures, DPHeadFootDataRtf* footer)
{
    m_pColTemplate = column;
    m_pHeaderData = header;
    m_pSignaturesData = signatures;
    m_pFooterData = footer;
}

void DArchiviPrintProcess::Copy(DArchiviPrintProcess& from, int full)
{
    m_pProgress = from.m_pProgress;
    m_pPrinter = from.m_pPrinter;
    m_pArchivio = from.m_pArchivio;
    m_bReplaceCommandDato = from.m_bReplaceCommandDato;
    m_bCommandAvede = from.m_bCommandAvede;
    m_lParam = from.m_lParam;
    SetVariables(&from);
    SetArchives(&from);
    m_lErrorId = from.m_lErrorId;
    m_strErrorInfo = from.m_strErrorInfo;
    m_bErrorPending = from.m_bErrorPending;
    if (m_bOwnPrintOption)
        delete m_pPrintOption;
    m_pPrintOption = from.m_pPrintOption;
    m_bOwnPrintOption = 0;
    if (!full)
        return;
    m_pColTemplate = from.m_pColTemplate;
    m_pHeaderData = from.m_pHeaderData;
    m_pFooterData = from.m_pFooterData;
    m_pSignaturesData = from.m_pSignaturesData;
    m_pMultiTable = from.m_pMultiTable;
    m_bHeaderPending = from.m_bHeaderPending;
    m_bHeaderText = from.m_bHeaderText;
    m_docHeader.Copy(&from.m_docHeader);
    m_bFooterPending = from.m_bFooterPending;
    m_bFooterText = from.m_bFooterText;
    m_docFooter.Copy(&from.m_docFooter);
    m_bSignaturesPending = from.m_bSignaturesPending;
    m_bSignaturesText = from.m_bSignaturesText;
    m_docSignatures.Copy(&from.m_docSignatures);
}

void DArchiviPrintProcess::SetVariables(DArchiviPrintProcess* from)
{
    if (m_pVariables && --m_pVariables->m_nRef <= 0)
        delete m_pVariables;
    m_pVariables = nullptr;
    if (!from)
        return;
    if (!from->m_pVariables) {
        from->m_pVariables = new DArchiviPrintVariables;
        from->m_pVariables->m_nRef = 1;
    }
    m_pVariables = from->m_pVariables;
    ++m_pVariables->m_nRef;
}

void DArchiviPrintProcess::SetArchives(DArchiviPrintProcess* from)
{
    if (m_pArchives && --m_pArchives->m_nRef <= 0)
        delete m_pArchives;
    m_pArchives = nullptr;
    if (!from)
        return;
    if (!from->m_pArchives) {
        from->m_pArchives = new DArchiviPrintArchives;
        from->m_pArchives->m_nRef = 1;
    }
    m_pArchives = from->m_pArchives;
    ++m_pArchives->m_nRef;
}

// ---- running ----

int DArchiviPrintProcess::Scan()
{
    if (!m_docTemplate.FindKey(u'{', u'}', m_keyCurrent))
        return 0;
    m_strWholeKey = KeyTextTransform(m_keyCurrent.GetText());
    m_strKey = m_strWholeKey;
    m_strCommand = DPParseCommand(m_strKey);
    return 1;
}

void DArchiviPrintProcess::ResetPositionParser()
{
    m_keyCurrent.Reset();
}

void DArchiviPrintProcess::Parser()
{
    if (m_docTemplate.IsEmpty())
        return;
    ResetPositionParser();
    m_nBlockDepth = 0;
    while (Scan()) {
        m_datoReplace.Init();
        m_bAnalize = 0;
        Evaluate();
        if (!m_bAnalize)
            m_keyCurrent.Skip();
    }
    if (m_pPrinter && m_pColTemplate && m_docTemplate.GetListParagraph().GetCount() > 0) {
        SetColTextData(m_docTemplate, 1);
        m_pPrinter->RowPrint();
    }
}

void DArchiviPrintProcess::Evaluate()
{
    if (!m_pArchivio)
        return;
    if (DArchiviPrintExist(m_strCommand)) {
        if (DPParseCommand(m_strKey) == QLatin1String("."))
            PrintProcess();
        else
            CommandError(s_lpszErrorWaitPoint());
        return;
    }
    // A first word that only begins with a print key lacks its point.
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        const QString key = KeyTextTransform(create->GetPrint());
        if (!key.isEmpty() && m_strCommand.startsWith(key, Qt::CaseInsensitive)) {
            CommandError(s_lpszErrorWaitPoint());
            return;
        }
    }
    CommandError(s_lpszErrorCommandUnknown());
}

void DArchiviPrintProcess::PrintProcess()
{
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        if (KeyTextTransform(create->GetPrint()).compare(m_strCommand, Qt::CaseInsensitive) == 0) {
            create->PrintProcess(*this);
            return;
        }
}

int DArchiviPrintProcess::ParserBlockIf(ScribaDocument* document)
{
    return ParserBlock(document, false);
}

int DArchiviPrintProcess::ParserBlockRepeat(ScribaDocument* document)
{
    return ParserBlock(document, true);
}

int DArchiviPrintProcess::ParserBlock(ScribaDocument* document, bool repeat)
{
    const ScribaKey start = m_keyCurrent;
    const int depth = m_nBlockDepth;
    ++m_nBlockDepth;
    // The opening key is passed over by the walk below; it is answered by the
    // caller once the block is known.
    m_keyCurrent.Skip();
    while (m_nBlockDepth > depth) {
        if (!Scan())
            return 0;
        m_datoReplace.Init();
        m_bAnalize = 0;
        Evaluate();
        if (!m_bAnalize)
            m_keyCurrent.Skip();
    }
    // A block cannot begin in the main text and end inside a table cell, nor
    // the other way round: its text could not be moved out whole.
    if ((start.m_nCell < 0) != (m_keyCurrent.m_nCell < 0))
        return 0;
    if (document) {
        m_docTemplate.Extract(start, m_keyCurrent, *document);
        if (repeat && m_keyCurrent.m_nOffset == 0) {
            ScribaListParagraph& list = document->GetListParagraph();
            const int count = list.GetCount();
            if (count > 0) {
                ScribaParagraph* last = list.GetParagraph(count - 1);
                if (last && !last->IsRow() && last->GetLength() == 0)
                    list.RemoveParagraph(count - 1);
            }
        }
        // Back on the opening key, which the caller answers now.
        m_keyCurrent = start;
        m_bAnalize = 0;
    }
    return 1;
}

void DArchiviPrintProcess::CommandEndParserBlock()
{
    if (m_nBlockDepth == 0) {
        CommandError(s_lpszErrorCommandUnaspected());
        return;
    }
    if (--m_nBlockDepth == 0)
        CommandNull();
    else
        CommandEvaluate();
}

QStringList DArchiviPrintProcess::GetPrintLingua() const
{
    return m_pPrinter ? m_pPrinter->GetLanguage() : QStringList();
}

// ---- answering a key ----

void DArchiviPrintProcess::CommandText(const QString& text)
{
    m_datoReplace.SetText(text);
    if (!CanReplace())
        return;
    m_docTemplate.ReplaceKey(m_keyCurrent, &text);
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandNull()
{
    m_datoReplace.SetNull();
    if (!CanReplace())
        return;
    m_docTemplate.ReplaceKey(m_keyCurrent, nullptr);
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandError(const QString& message)
{
    m_datoReplace.SetError();
    Error(m_strWholeKey, message);
    if (!CanReplace())
        return;
    m_keyCurrent.Skip();
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandError(const std::exception* e)
{
    QString message;
    if (const auto* d = dynamic_cast<const DException*>(e))
        message = d->GetErrorMessage();
    else if (e)
        message = QString::fromLocal8Bit(e->what());
    CommandError(message.left(128));
}

void DArchiviPrintProcess::CommandEvaluate()
{
    if (m_nBlockDepth == 0)
        m_datoReplace.SetSkip();
    else
        m_datoReplace.SetError();
    if (!CanReplace())
        return;
    m_keyCurrent.Skip();
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandTime(const DTime& time, const QString& format)
{
    m_datoReplace.SetTime(time, format);
    if (!CanReplace())
        return;
    QString text;
    if (DDate(time, format, text))
        m_docTemplate.ReplaceKey(m_keyCurrent, &text);
    else
        m_keyCurrent.Skip();
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandDouble(double value, const QString& format)
{
    m_datoReplace.SetDouble(value, format);
    if (!CanReplace())
        return;
    const double rounded = m_datoReplace.GetDouble();
    QString text;
    if (!DNumber(rounded, format, text)) {
        m_keyCurrent.Skip();
        m_bAnalize = 1;
        return;
    }
    const ScribaKey at = m_keyCurrent;
    m_docTemplate.ReplaceKey(m_keyCurrent, &text);
    m_bAnalize = 1;
    DNumberInfo info;
    if (text.isEmpty() || !DNumberGetInfo(rounded, format, info) || info.m_nColor == 0)
        return;
    ScribaCharAttrib colour;
    colour.nColor = m_docTemplate.AddColor(DNumberColor(info.m_nColor, QColor()));
    if (at.m_nCell < 0) {
        if (ScribaParagraph* paragraph
            = m_docTemplate.GetListParagraph().GetParagraph(at.m_nParagraph)) {
            paragraph->SplitAttrib(
                at.m_nOffset, at.m_nOffset + int(text.size()), colour, ScribaCharAttrib::MaskColor);
            return;
        }
    }
    // In a table cell: the characters by their place in the text.
    QTextCursor cursor(&m_docTemplate.GetTextDocument());
    cursor.setPosition(at.GetStart());
    cursor.setPosition(at.GetStart() + int(text.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format_;
    format_.setForeground(m_docTemplate.GetColorTable().value(colour.nColor));
    cursor.mergeCharFormat(format_);
}

void DArchiviPrintProcess::KeyIndents(int& left, int& first, int& right)
{
    left = first = right = 0;
    QTextCursor cursor;
    if (!m_docTemplate.CursorAt(m_keyCurrent, cursor))
        return;
    const QTextBlockFormat format = cursor.blockFormat();
    left = int(std::lround(format.leftMargin() * kScribaTwipsPerUnit));
    first = int(std::lround(format.textIndent() * kScribaTwipsPerUnit));
    right = int(std::lround(format.rightMargin() * kScribaTwipsPerUnit));
}

void DArchiviPrintProcess::CommandRtf(ScribaDocument& document, const QString& text)
{
    m_datoReplace.SetText(text);
    if (!CanReplace())
        return;
    int left = 0;
    int first = 0;
    int right = 0;
    KeyIndents(left, first, right);
    if (document.IsEmpty()) {
        m_docTemplate.ReplaceKey(m_keyCurrent, nullptr);
    } else {
        if (left || first)
            document.GetListParagraph().AddParagraphIndent(0, left, first, INT_MAX);
        m_docTemplate.ReplaceKey(m_keyCurrent, document);
    }
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandRtf(const DByteBuffer& rtf, const QString& text)
{
    m_datoReplace.SetRtf(rtf, text);
    if (!CanReplace())
        return;
    ScribaDocument document;
    document.Load(rtf);
    int left = 0;
    int first = 0;
    int right = 0;
    KeyIndents(left, first, right);
    if (document.IsEmpty()) {
        m_docTemplate.ReplaceKey(m_keyCurrent, nullptr);
    } else {
        if (left || first)
            document.GetListParagraph().AddParagraphIndent(0, left, first, INT_MAX);
        m_docTemplate.ReplaceKey(m_keyCurrent, document);
    }
    m_bAnalize = 1;
}

void DArchiviPrintProcess::CommandCheck(int state)
{
    m_datoReplace.SetDouble(DNumberRound(state, QStringLiteral("0")), QStringLiteral("0"));
    if (!CanReplace())
        return;
    ScribaCharAttrib attrib;
    if (m_keyCurrent.m_nCell < 0)
        if (ScribaParagraph* paragraph
            = m_docTemplate.GetListParagraph().GetParagraph(m_keyCurrent.m_nParagraph))
            paragraph->GetAttribText(m_keyCurrent.m_nOffset, attrib);
    ScribaDocument box;
    checkDocument(box, state, attrib, m_docTemplate.GetFontTable());
    m_docTemplate.ReplaceKey(m_keyCurrent, box);
    m_bAnalize = 1;
}

// ---- print parts ----

namespace {

// The template column's row becomes current before the column takes its text,
// so that a row printed after a report is the template's and not the report's.
void useTemplateRow(DAvedeer* printer, DPColumnRtf* column)
{
    if (printer && column && column->GetRow())
        printer->RowUse(column->GetRow(), 1);
}

} // namespace

void DArchiviPrintProcess::SetColTextData(ScribaDocument& document, int copy)
{
    SetHeadFootData();
    useTemplateRow(m_pPrinter, m_pColTemplate);
    if (m_pColTemplate)
        m_pColTemplate->SetData(document, copy);
}

void DArchiviPrintProcess::SetColTextData(const QString& text)
{
    SetHeadFootData();
    useTemplateRow(m_pPrinter, m_pColTemplate);
    if (m_pColTemplate)
        m_pColTemplate->SetData(text);
}

void DArchiviPrintProcess::SetColTextData(const DByteBuffer& rtf)
{
    SetHeadFootData();
    useTemplateRow(m_pPrinter, m_pColTemplate);
    if (m_pColTemplate)
        m_pColTemplate->SetData(rtf);
}

void DArchiviPrintProcess::RowPrint()
{
    if (m_pPrinter)
        m_pPrinter->RowPrint();
}

void DArchiviPrintProcess::PrintPart()
{
    if (!m_bAnalize && m_keyCurrent.GetStart() >= 0)
        m_docTemplate.ReplaceKey(m_keyCurrent, nullptr);
    m_bAnalize = 1;
    const bool atStart = m_keyCurrent.m_nParagraph == 0 && m_keyCurrent.m_nOffset == 0;
    if (m_docTemplate.GetListParagraph().GetCount() > 0 && m_keyCurrent.m_nCell < 0 && !atStart) {
        ScribaDocument rest;
        m_docTemplate.Split(m_keyCurrent, rest);
        // A split at the start of a paragraph leaves no empty paragraph behind;
        // one at the end of a paragraph leaves an empty one in front of the rest.
        if (m_keyCurrent.m_nOffset != 0) {
            ScribaListParagraph& list = rest.GetListParagraph();
            if (list.GetCount() > 1) {
                ScribaParagraph* firstParagraph = list.GetParagraph(0);
                if (firstParagraph && !firstParagraph->IsRow() && firstParagraph->GetLength() == 0)
                    list.RemoveParagraph(0);
            }
        }
        if (m_pPrinter && !m_docTemplate.IsEmpty() && CanCommandAvede()) {
            SetColTextData(m_docTemplate, 1);
            m_pPrinter->RowPrint();
        }
        m_docTemplate.Move(rest);
    }
    m_keyCurrent.Reset();
}

int DArchiviPrintProcess::CommandAvedeNew()
{
    if (!m_bCommandAvede || m_keyCurrent.m_nCell >= 0)
        return 0;
    int left = 0;
    int first = 0;
    int right = 0;
    KeyIndents(left, first, right);
    PrintPart();
    if (!m_pPrinter)
        return 0;
    m_pPrinter->RowMargin(left + first, right);
    if (m_pProgress)
        m_pProgress->Push();
    SetHeadFootData();
    return 1;
}

void DArchiviPrintProcess::CommandAvedeRestore()
{
    if (m_pProgress)
        m_pProgress->Pop();
    if (m_pPrinter) {
        m_pPrinter->RowMargin(0, 0);
        if (m_pColTemplate)
            m_pPrinter->PrintUse(m_pColTemplate->GetPrint(), 0);
    }
    auto give = [](DPHeadFootDataRtf* data, int hasText, ScribaDocument& text) {
        if (!data)
            return;
        if (hasText)
            data->SetData(text, 1);
        else
            data->ResetData();
    };
    give(m_pHeaderData, m_bHeaderText, m_docHeader);
    give(m_pFooterData, m_bFooterText, m_docFooter);
    give(m_pSignaturesData, m_bSignaturesText, m_docSignatures);
}

void DArchiviPrintProcess::SetHeadFootData()
{
    const bool header = m_bHeaderPending && m_pHeaderData;
    const bool footer = m_bFooterPending && m_pFooterData;
    const bool signatures = m_bSignaturesPending && m_pSignaturesData;
    if (m_pPrinter && (header || footer || signatures))
        m_pPrinter->PagePrint();
    auto apply = [this](DPHeadFootDataRtf* data, int& pending, int hasText, ScribaDocument& text) {
        if (!pending || !data)
            return;
        if (m_pPrinter && m_pColTemplate && m_pColTemplate->GetRow())
            m_pPrinter->RowUse(m_pColTemplate->GetRow(), 1);
        if (hasText)
            data->SetData(text, 1);
        else
            data->ResetData();
        pending = 0;
    };
    apply(m_pHeaderData, m_bHeaderPending, m_bHeaderText, m_docHeader);
    apply(m_pFooterData, m_bFooterPending, m_bFooterText, m_docFooter);
    apply(m_pSignaturesData, m_bSignaturesPending, m_bSignaturesText, m_docSignatures);
}

void DArchiviPrintProcess::CommandAvede(DArchivi* archive, const QString& command)
{
    if (!archive)
        return;
    DArchivi* previous = m_pArchivio;
    const QString remaining = m_strKey;
    m_pArchivio = archive;
    m_strKey = command;
    if (DArchiviCreate* type = archive->GetTypeCreate())
        type->PrintProcess(*this);
    m_pArchivio = previous;
    m_strKey = remaining;
}

// ---- multi-table section ----

void DArchiviPrintProcess::MultiRowAdd(DPRow* row, const QString& name)
{
    if (!m_pMultiTable || !row)
        return;
    m_pMultiTable->RowAdd(row, name);
    m_pMultiTable->AddHead(row);
    m_pMultiTable->AddFoot(row);
}

void DArchiviPrintProcess::MultiAddHead(DPRow* row)
{
    if (m_pMultiTable && row)
        m_pMultiTable->AddHead(row);
}

void DArchiviPrintProcess::MultiAddFoot(DPRow* row)
{
    if (m_pMultiTable && row)
        m_pMultiTable->AddFoot(row);
}

void DArchiviPrintProcess::MultiSetHeadFootData(DPRow* row)
{
    if (m_pMultiTable && m_pMultiTable->GetHeaderData() && m_pMultiTable->GetFooterData()
        && m_pMultiTable->GetSignaturesData())
        m_pMultiTable->SetHeadFootData(row, this);
}

// ---- other archives ----

namespace {

[[noreturn]] void cancelPrint(DAvedeer* printer)
{
    if (printer)
        printer->ProcessCancel();
    throw DPCancelException();
}

} // namespace

DArchivi* DArchiviPrintProcess::ParserOpenArchive(QString& command, int type)
{
    if (m_nBlockDepth > 0) {
        m_datoReplace.SetError();
        if (CanReplace()) {
            m_keyCurrent.Skip();
            m_bAnalize = 1;
        }
        return nullptr;
    }
    if (!m_pArchivio)
        return nullptr;
    if (type == m_pArchivio->GetType()) {
        CommandError(s_lpszErrorCanOpenArchiveType());
        return nullptr;
    }
    if (DPParseCommand(command) != QLatin1String("(")) {
        CommandError(s_lpszErrorWaitOpenParenthesis());
        return nullptr;
    }
    TabexDatabase* database = m_pArchivio->GetDatabase();
    QString token = DPParseCommand(command);
    if (token == QLatin1String("\"")) {
        QString name;
        if (!DPParseCommandString(command, name)) {
            CommandError(s_lpszErrorWaitArchiveName());
            return nullptr;
        }
        if (DPParseCommand(command) != QLatin1String(")")) {
            CommandError(s_lpszErrorWaitCloseParenthesis());
            return nullptr;
        }
        if (!DPParseCommand(command).isEmpty()) {
            CommandError(s_lpszErrorCommandUnknown());
            return nullptr;
        }
        DArchivi* archive = GetArchive(name, type);
        if (!archive) {
            CommandError(s_lpszErrorArchiveNameUnknown());
            return nullptr;
        }
        CommandNull();
        return archive;
    }
    if (token != QLatin1String(")")) {
        CommandError(s_lpszErrorWaitCloseParenthesis());
        return nullptr;
    }
    if (!DPParseCommand(command).isEmpty()) {
        CommandError(s_lpszErrorCommandUnknown());
        return nullptr;
    }
    const long id = DArchiviSelect(database, 0, QList<int> {type});
    if (!id)
        cancelPrint(m_pPrinter);
    if (!m_pArchives) {
        m_pArchives = new DArchiviPrintArchives;
        m_pArchives->m_nRef = 1;
    }
    DArchivi* archive = nullptr;
    if (DArchivi* kept = m_pArchives->m_map.value(id); kept && kept->GetType() == type) {
        archive = kept;
    } else if (DArchivi* open = database ? DArchiviGet(*database, id, type) : nullptr;
               open && open->GetType() == type) {
        archive = open;
    } else {
        archive = DArchiviOpen(database, id, 1);
        if (!archive)
            cancelPrint(m_pPrinter);
        if (DArchivi* old = m_pArchives->m_map.value(id); old && old != archive) {
            old->Close();
            delete old;
        }
        m_pArchives->m_map.insert(id, archive);
    }
    if (archive->GetType() != type) {
        CommandError(s_lpszErrorArchiveType());
        return nullptr;
    }
    CommandNull();
    return archive;
}

DArchivi* DArchiviPrintProcess::GetArchive(const QString& name, int type)
{
    if (!m_pArchives) {
        m_pArchives = new DArchiviPrintArchives;
        m_pArchives->m_nRef = 1;
    }
    if (!m_pArchivio)
        return nullptr;
    TabexDatabase* database = m_pArchivio->GetDatabase();
    long id = 0;
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        if (type != 255 && create->GetType() != type)
            continue;
        id = DArchiviId(database, name + u'.' + create->GetExtension());
        if (id)
            break;
    }
    if (!id)
        return nullptr;
    if (DArchivi* kept = m_pArchives->m_map.value(id))
        return type == 255 || kept->GetType() == type ? kept : nullptr;
    if (DArchivi* open = database ? DArchiviGet(*database, id, 255) : nullptr)
        return type == 255 || open->GetType() == type ? open : nullptr;
    DArchivi* archive = DArchiviOpen(database, id, 1);
    if (!archive)
        return nullptr;
    m_pArchives->m_map.insert(id, archive);
    return archive;
}

// ---- variables ----

int DArchiviPrintProcess::AddVariable(const QString& name)
{
    if (!m_pVariables) {
        m_pVariables = new DArchiviPrintVariables;
        m_pVariables->m_nRef = 1;
    }
    if (m_pVariables->m_map.contains(name))
        return 0;
    m_pVariables->m_map.insert(name, DArchiviPrintData());
    return 1;
}

int DArchiviPrintProcess::IsVariable(const QString& name) const
{
    return m_pVariables && m_pVariables->m_map.contains(name) ? 1 : 0;
}

int DArchiviPrintProcess::GetVariable(const QString& name, DArchiviPrintData& value) const
{
    if (!IsVariable(name))
        return 0;
    value = m_pVariables->m_map.value(name);
    return 1;
}

int DArchiviPrintProcess::SetVariable(const QString& name, const DArchiviPrintData& value)
{
    if (!IsVariable(name))
        return 0;
    m_pVariables->m_map[name] = value;
    return 1;
}

int DArchiviPrintProcess::SetVariableRtf(
    const QString& name, const DByteBuffer& rtf, const QString& text)
{
    DArchiviPrintData value;
    value.SetRtf(rtf, text);
    return SetVariable(name, value);
}

int DArchiviPrintProcess::SetVariableText(const QString& name, const QString& text)
{
    DArchiviPrintData value;
    value.SetText(text);
    return SetVariable(name, value);
}

int DArchiviPrintProcess::SetVariableDouble(
    const QString& name, double number, const QString& format)
{
    DArchiviPrintData value;
    value.SetDouble(number, format);
    return SetVariable(name, value);
}

int DArchiviPrintProcess::SetVariableLong(const QString& name, long number)
{
    DArchiviPrintData value;
    value.SetLong(number);
    return SetVariable(name, value);
}

int DArchiviPrintProcess::SetVariableTime(
    const QString& name, const DTime& time, const QString& format)
{
    DArchiviPrintData value;
    value.SetTime(time, format);
    return SetVariable(name, value);
}

int DArchiviPrintProcess::SetVariableNull(const QString& name)
{
    DArchiviPrintData value;
    value.SetNull();
    return SetVariable(name, value);
}

void DArchiviPrintProcess::RemoveVariable(const QString& name)
{
    if (m_pVariables)
        m_pVariables->m_map.remove(name);
}

// ---- print options ----

FolionOption* DArchiviPrintProcess::GetPrintOption()
{
    if (!m_pPrintOption) {
        m_pPrintOption = new FolionOption;
        m_bOwnPrintOption = 1;
    }
    return m_pPrintOption;
}

void DArchiviPrintProcess::SetPrintOption(DArchiviPrintProcess* from)
{
    if (m_bOwnPrintOption)
        delete m_pPrintOption;
    m_pPrintOption = nullptr;
    m_bOwnPrintOption = 0;
    if (from)
        m_pPrintOption = from->GetPrintOption();
}

void DArchiviPrintProcess::EmptyPrintOption()
{
    GetPrintOption()->RemoveAll();
}

void DArchiviPrintProcess::LoadAvedeOption(const DByteBuffer& buffer)
{
    GetPrintOption()->Load(buffer);
}

void DArchiviPrintProcess::SavePrintOption(DByteBuffer& buffer)
{
    GetPrintOption()->Save(buffer);
}

// ---- messages ----

#define PRINT_ERROR(function, id)                                                                  \
    QString DArchiviPrintProcess::function()                                                       \
    {                                                                                              \
        return ArchiviLoadString(id);                                                              \
    }
PRINT_ERROR(s_lpszErrorCommandUnknown, 15214)
PRINT_ERROR(s_lpszErrorCommandUnaspected, 15215)
PRINT_ERROR(s_lpszErrorWaitOpenParenthesis, 15216)
PRINT_ERROR(s_lpszErrorWaitCloseParenthesis, 15217)
PRINT_ERROR(s_lpszErrorWaitPoint, 15218)
PRINT_ERROR(s_lpszErrorWaitVariableName, 15219)
PRINT_ERROR(s_lpszErrorCanDeclareVariable, 15220)
PRINT_ERROR(s_lpszErrorVariableNoDeclared, 15221)
PRINT_ERROR(s_lpszErrorWaitSemiColon, 15222)
PRINT_ERROR(s_lpszErrorCanOpenArchiveType, 15223)
PRINT_ERROR(s_lpszErrorWaitArchiveName, 15225)
PRINT_ERROR(s_lpszErrorArchiveNameUnknown, 15224)
PRINT_ERROR(s_lpszErrorArchiveType, 15226)
#undef PRINT_ERROR
