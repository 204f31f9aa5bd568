#include "columns/DPRtfRecord.h"

#include <folion/DAvedeer.h>
#include <folion/DPBookmarkData.h>
#include <folion/DPColumnRtf.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QAbstractTextDocumentLayout>
#include <QIODevice>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

DPColumnRtf::DPColumnRtf(long id, const QString& name)
    : DPColumn(id, name)
    , m_docPaginate(std::make_unique<ScribaDocument>())
{
}

DPColumnRtf::~DPColumnRtf()
{
    StopPagination();
}

QString DPColumnRtf::GetDataType() const
{
    return QStringLiteral("Rich Text Format (RTF)");
}

void DPColumnRtf::ResetData()
{
    m_docProcess.Empty();
    m_nFixedProcess = 0;
    m_paramsProcess.clear();
}

void DPColumnRtf::SetData(const QString& rtf)
{
    MarkRow();
    ResetData();
    m_docProcess.Load(rtf);
}

void DPColumnRtf::SetData(ScribaDocument& document, int copy)
{
    MarkRow();
    ResetData();
    if (copy)
        m_docProcess.Copy(&document);
    else
        m_docProcess.Move(document);
}

void DPColumnRtf::SetData(const DByteBuffer& buffer)
{
    MarkRow();
    ResetData();
    m_docProcess.Load(buffer);
}

void DPColumnRtf::SetDataFixed(long id)
{
    MarkRow();
    ResetData();
    m_nFixedProcess = static_cast<qint32>(id);
}

void DPColumnRtf::SetDataFixedParam(long id, const QString& text)
{
    MarkRow();
    m_paramsProcess.append(DataFixedTextParam::Of(id, text));
}

void DPColumnRtf::SetDataFixedParam(long id, const ScribaDocument& document)
{
    MarkRow();
    m_paramsProcess.append(DataFixedTextParam::Of(id, document));
}

void DPColumnRtf::SetFont(const DPFont& font, int flags)
{
    m_font = font;
    m_carry.SetFont(font);
    m_nFontFlags = flags;
}

void DPColumnRtf::ProcessWrite(DArchive& ar)
{
    ar << m_nFixedProcess;
    if (m_nFixedProcess != 0)
        ar << m_paramsProcess;
    else
        DPWriteRtfRecord(ar, m_docProcess);
    ResetData();
}

void DPColumnRtf::ProcessRead(DArchive& ar)
{
    qint32 fixed = 0;
    ar >> fixed;
    if (fixed != 0) {
        QList<DataFixedTextParam> parameters;
        ar >> parameters;
        DAvedeer* printer = GetPrinter();
        GetFixedText(
            fixed, *m_docPaginate, parameters, printer ? &printer->GetLanguage() : nullptr);
    } else {
        DPReadRtfRecord(ar, *m_docPaginate);
    }
    if ((m_nAlign & DPPage::alignMask) != DPPage::alignAutomatic) {
        // The column's alignment overrides the paragraphs' own; automatic keeps them.
        const unsigned align = DPPage::HorizontalAlign(m_nAlign);
        const Qt::Alignment alignment = align == DPPage::alignCenter ? Qt::AlignHCenter
            : align == DPPage::alignRight                            ? Qt::AlignRight
            : align == DPPage::alignJustify                          ? Qt::AlignJustify
                                                                     : Qt::AlignLeft;
        QTextCursor cursor(&m_docPaginate->GetTextDocument());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(alignment);
        cursor.mergeBlockFormat(format);
    }
}

void DPColumnRtf::WriteRtf(ScribaWriteRtfArchive& ar)
{
    if (m_docPaginate->IsEmpty())
        return;
    ScribaDocument document;
    document.Copy(m_docPaginate.get());
    if (const DAvedeer* printer = GetPrinter())
        printer->StyleFormat(document, m_font, m_nFontFlags);
    else if (m_nFontFlags != 0)
        DPStyleFormat(document, m_font, 0xFFFF);
    // A table cell takes no whole document: its plain text, in the column's font.
    if (DPRtfCell::IsCell(ar)) {
        QString text;
        document.WriteText(text);
        while (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        const DAvedeer* printer = GetPrinter();
        DPWriteRtfParagraph(ar, m_nAlign, printer ? printer->GetFont(m_font) : m_font,
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return;
    }
    ar.WriteDocument(document);
}

void DPColumnRtf::WriteExcel(DPExcelWriteArchive& ar)
{
    if (!m_docPaginate->IsEmpty())
        ar.Text(*m_docPaginate);
}

void DPColumnRtf::Measure(DPPage& page, DPRowInfo& info, int index, int width)
{
    if (m_docPaginate->IsEmpty())
        return;
    QTextDocument& text = m_docPaginate->GetTextDocument();
    // The column's font goes on the text as far as its style's mask says (all of
    // it for a font of the column's own).
    if (const DAvedeer* printer = GetPrinter())
        printer->StyleFormat(*m_docPaginate, m_font, m_nFontFlags);
    else if (m_nFontFlags != 0)
        DPStyleFormat(*m_docPaginate, m_font, 0xFFFF);
    m_docPaginate->WordWrap(&DPMeasureDevice(page.GetPPI()), std::max(1, width));
    // The lines as the document lays them out, from the top down.
    std::vector<std::pair<qreal, qreal>> lines;
    QAbstractTextDocumentLayout* layout = text.documentLayout();
    for (QTextBlock b = text.begin(); b.isValid(); b = b.next()) {
        const QRectF box = layout->blockBoundingRect(b);
        const QTextLayout* blockLines = b.layout();
        for (int i = 0; blockLines && i < blockLines->lineCount(); ++i) {
            const QTextLine line = blockLines->lineAt(i);
            lines.emplace_back(box.top() + line.y(), line.height());
        }
    }
    std::stable_sort(
        lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Heights in whole pixels that add up to the document's own height.
    qreal bottom = 0;
    int placed = 0;
    for (const auto& [top, height] : lines) {
        bottom = std::max(bottom, top + height);
        const int end = static_cast<int>(std::ceil(bottom));
        info.AddLine(index, end - placed);
        placed = end;
    }
}

void DPColumnRtf::Draw(DPPage& page, int first, int last, const QRect& area)
{
    if (m_docPaginate->IsEmpty() || last <= first || !page.GetDC())
        return;
    QRect placed = area;
    if (m_nAlign & DPPage::alignVMask) {
        // The lines of this page move down in the cell by the column's alignment.
        double height = 0;
        for (int i = first; i < last; ++i)
            height += m_docPaginate->GetLine(i).height;
        const int free = area.height() - static_cast<int>(std::ceil(height));
        if (free > 0)
            placed.setTop(area.top() + ((m_nAlign & DPPage::alignVCenter) ? free / 2 : free));
    }
    m_docPaginate->Draw(*page.GetDC(), placed, first, last - 1);
}

void DPColumnRtf::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    Measure(page, info, index, GetDrawWidth(cellWidth));
    DPColumn::GetRowInfo(page, info, index, cellWidth);
}

void DPColumnRtf::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    Draw(page, first, last, GetPosition(cell));
}

void DPColumnRtf::GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    m_carry.GetHeadInfo(this, page, kind, info);
}

void DPColumnRtf::DrawHead(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    m_carry.DrawHead(this, page, rect, kind, info);
}

void DPColumnRtf::GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    m_carry.GetFootInfo(this, page, kind, info);
}

void DPColumnRtf::DrawFoot(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    m_carry.DrawFoot(this, page, rect, kind, info);
}

void DPColumnRtf::OnProcessInit()
{
    DPColumn::OnProcessInit();
    ResetData();
}

void DPColumnRtf::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    DAvedeer* printer = GetPrinter();
    m_carry.OnPaginateInit(printer ? &printer->GetLanguage() : nullptr);
    m_docPaginate = std::make_unique<ScribaDocument>();
}

QString DPColumnRtf::GetPaginateText() const
{
    QString text;
    m_docPaginate->WriteText(text);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

int DPColumnRtf::FTCount()
{
    return 2 + GetFixedTextCount();
}

int DPColumnRtf::FTType(int index)
{
    return index < 2 ? 1 : 0;
}

int DPColumnRtf::FTGet(int index, QString& text, const QStringList* languages)
{
    return index < 2 ? m_carry.FTGet(index, text, languages) : 0;
}

void DPColumnRtf::FTSet(int index, const QString& text, const QStringList* languages)
{
    if (index < 2)
        m_carry.FTSet(index, text, languages);
}

int DPColumnRtf::FTGetDocument(int index, ScribaDocument& document, const QStringList* languages)
{
    if (index < 2 || index - 2 >= GetFixedTextCount())
        return 0;
    return GetFixedTextDocument(index - 2, document, languages);
}

void DPColumnRtf::FTSetDocument(
    int index, const ScribaDocument& document, const QStringList* languages)
{
    if (index >= 2 && index - 2 < GetFixedTextCount())
        SetFixedTextDocument(index - 2, document, languages);
}

void DPColumnRtf::LoadFromXML(const DXMLNodePtr& node)
{
    DPColumn::LoadFromXML(node);
    DPFixedText::LoadFromXML(node);
}

void DPColumnRtf::SaveToXML(const DXMLNodePtr& node)
{
    DPColumn::SaveToXML(node);
    DPFixedText::SaveToXML(node);
}

void DPColumnRtf::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumn::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(5);
        m_carry.Serialize(ar);
        ar << qint32(m_nFontFlags);
        if (m_nFontFlags != 0)
            m_font.Serialize(ar);
        OnSerializeProperty(ar);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    m_carry.Serialize(ar);
    qint32 flags = 1;
    ar >> flags;
    m_nFontFlags = flags;
    if (flags != 0)
        m_font.Serialize(ar);
    else
        m_font.SetDefault();
    OnSerializeProperty(ar);
}

// ---- DPColumnRtfTree -------------------------------------------------------------

DPColumnRtfTree::DPColumnRtfTree(long id, const QString& name)
    : DPColumnRtf(id, name)
{
}

DPColumnRtfTree::~DPColumnRtfTree()
{
    StopPagination();
}

QString DPColumnRtfTree::GetDataType() const
{
    return DPColumnRtf::GetDataType() + FolionLoadString(15219);
}

void DPColumnRtfTree::SetData(const QString& rtf, int level)
{
    DPColumnRtf::SetData(rtf);
    m_nLevelProcess = level;
}

void DPColumnRtfTree::SetDataFixed(long id, int level)
{
    DPColumnRtf::SetDataFixed(id);
    m_nLevelProcess = level;
}

int DPColumnRtfTree::GetIndentPixels() const
{
    const DPSection* section = GetSection();
    return DPMetricToPixel(m_nIndent, section ? section->GetPPIx() : 600);
}

void DPColumnRtfTree::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    Measure(page, info, index, GetDrawWidth(cellWidth) - GetIndentPixels() * m_nLevelPaginate);
    DPColumn::GetRowInfo(page, info, index, cellWidth);
}

void DPColumnRtfTree::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    QRect area = GetPosition(cell);
    area.setLeft(area.left() + GetIndentPixels() * m_nLevelPaginate);
    Draw(page, first, last, area);
}

void DPColumnRtfTree::ProcessWrite(DArchive& ar)
{
    DPColumnRtf::ProcessWrite(ar);
    WriteLevel(ar, m_nLevelProcess);
    m_nLevelProcess = 0;
}

void DPColumnRtfTree::ProcessRead(DArchive& ar)
{
    DPColumnRtf::ProcessRead(ar);
    m_nLevelPaginate = ReadLevel(ar);
}

// ---- DPParseBookmark ----------------------------------------------------------------

DPParseBookmark::~DPParseBookmark() = default;

void DPParseBookmark::Parse(ScribaDocument& document, DPBookmarkData* data)
{
    if (!data)
        return;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(QLatin1Char('{'), QLatin1Char('}'), key))
        if (!OnKeyParse(document, key, data))
            key.Skip();
}

int DPParseBookmark::OnKeyParse(ScribaDocument& document, ScribaKey& key, DPBookmarkData* data)
{
    QString paragraph;
    document.WriteText(paragraph);
    paragraph = paragraph.split(QStringLiteral("\r\n")).value(key.m_nParagraph);
    const QString keyText = key.GetText(true);
    QString replacement;
    const int size = data->GetIndexSize();
    if (!data->ParseKey(key.GetText(), paragraph, replacement))
        return 0;
    // A numbered heading's number may be placed by the kind itself.
    QString command = key.GetText();
    DPParseCommand(command);
    DPParseCommand(command);
    const QString word = DPParseCommand(command);
    const bool numbered = word == QLatin1String("numera") || word == QLatin1String("lettera");
    if (numbered && OnReplaceIndice(document, key, replacement)) {
        // The kind placed the number: the walk goes on after the key.
        key.Skip();
    } else if (replacement.isEmpty()) {
        document.ReplaceKey(key, nullptr);
    } else {
        document.ReplaceKey(key, &replacement);
    }
    // The entry's text is its paragraph with the key already replaced.
    DPNumeraIndiceElement_t entry;
    if (data->GetIndexSize() > size && data->GetIndex(data->GetIndexSize() - 1, entry)
        && entry.text == paragraph) {
        QString replaced = paragraph;
        replaced.replace(keyText, replacement);
        data->SetIndexText(
            data->GetIndexSize() - 1, replaced.replace(QLatin1Char('\t'), QStringLiteral("   ")));
    }
    return 1;
}

int DPParseBookmark::OnReplaceIndice(ScribaDocument&, ScribaKey&, const QString&)
{
    return 0;
}

int DPParseBookmark::InsertBookmark(
    ScribaDocument&, ScribaKey& key, DPBookmarkData* data, int category, long number)
{
    DPBookmarkElement_t bookmark;
    bookmark.category = category;
    bookmark.number = static_cast<qint32>(number);
    Q_UNUSED(key);
    return data ? data->AddBookmark(bookmark) : -1;
}

// ---- DPColumnRtfNumera ------------------------------------------------------------

DPColumnRtfNumera::DPColumnRtfNumera(long id, const QString& name)
    : DPColumnRtf(id, name)
{
}

DPColumnRtfNumera::~DPColumnRtfNumera()
{
    StopPagination();
}

void DPColumnRtfNumera::ProcessWrite(DArchive& ar)
{
    DAvedeer* printer = GetPrinter();
    qint32 first = 0, end = 0;
    if (printer && m_nFixedProcess == 0) {
        first = printer->GetBookmarkData().GetBookmarkSize();
        Parse(m_docProcess, &printer->GetBookmarkData());
        end = printer->GetBookmarkData().GetBookmarkSize();
    }
    DPColumnRtf::ProcessWrite(ar);
    ar << first << end;
}

void DPColumnRtfNumera::ProcessRead(DArchive& ar)
{
    DPColumnRtf::ProcessRead(ar);
    ar >> m_nFirstBookmark >> m_nEndBookmark;
}

void DPColumnRtfNumera::ApplyPaginate()
{
    DAvedeer* printer = GetPrinter();
    const qint32 first = std::max<qint32>(m_nFirstBookmark, 0);
    const qint32 end = m_nEndBookmark;
    m_nFirstBookmark = m_nEndBookmark = 0;
    if (!printer)
        return;
    // The range comes from the process file: only the marks that exist take the
    // page, and a long run still stops when the pagination is cancelled.
    DPBookmarkData& marks = printer->GetBookmarkData();
    const qint32 last = std::min<qint32>(end, marks.GetBookmarkSize());
    const int page = printer->GetPaginatePage();
    for (qint32 b = first; b < last; ++b) {
        if ((b - first) % 1024 == 1023)
            printer->CheckPaginateCancel();
        marks.SetBookmarkPage(b, static_cast<quint32>(page), static_cast<quint32>(page), 0);
    }
}

// ---- DPColumnRtfText ---------------------------------------------------------------

DPColumnRtfText::DPColumnRtfText(long id, const QString& name)
    : DPColumnRtf(id, name)
{
}

DPColumnRtfText::~DPColumnRtfText()
{
    StopPagination();
}

QString DPColumnRtfText::GetDataType() const
{
    return DPColumnRtf::GetDataType() + FolionLoadString(15218);
}

void DPColumnRtfText::SetDataText(long id, const QString& text)
{
    MarkRow();
    ResetData();
    m_nTextIdProcess = static_cast<qint32>(id);
    m_strTextProcess = text;
}

void DPColumnRtfText::DefineDataText(long id, const QString& name)
{
    m_dataTexts.append(DataText_t {id, DPFont(), name});
}

void DPColumnRtfText::SetDataTextFont(long id, const DPFont& font)
{
    for (DataText_t& entry : m_dataTexts)
        if (entry.id == id)
            entry.font = font;
}

int DPColumnRtfText::FindDataText(long id) const
{
    for (int i = 0; i < m_dataTexts.size(); ++i)
        if (m_dataTexts[i].id == id)
            return i;
    return -1;
}

void DPColumnRtfText::WriteRtf(ScribaWriteRtfArchive& ar)
{
    if (m_nTextIdPaginate == 0) {
        DPColumnRtf::WriteRtf(ar);
        return;
    }
    if (m_strTextPaginate.isEmpty())
        return;
    const DPFont font = GetDataTextFont(m_nTextIdPaginate);
    const DAvedeer* printer = GetPrinter();
    DPWriteRtfParagraph(ar, 0, printer ? printer->GetFont(font) : font, m_strTextPaginate);
}

DPFont DPColumnRtfText::GetDataTextFont(long id) const
{
    const int index = FindDataText(id);
    if (index >= 0)
        return m_dataTexts[index].font;
    DAvedeer* printer = GetPrinter();
    return printer ? printer->GetDefaultFont() : DPFont();
}

void DPColumnRtfText::ResetData()
{
    DPColumnRtf::ResetData();
    m_nTextIdProcess = 0;
    m_strTextProcess.clear();
}

void DPColumnRtfText::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    if (m_nTextIdPaginate == 0) {
        DPColumnRtf::GetRowInfo(page, info, index, cellWidth);
        return;
    }
    m_lines.Clear();
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    if (m_strTextPaginate.isEmpty())
        return;
    page.SelectFont(GetQFont(GetDataTextFont(m_nTextIdPaginate)));
    page.CalcolateText(m_strTextPaginate, GetDrawWidth(cellWidth), m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
}

void DPColumnRtfText::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_nTextIdPaginate == 0) {
        DPColumnRtf::DrawRow(page, first, last, cell);
        return;
    }
    if (m_lines.lines.isEmpty())
        return;
    SelectFont(page, GetDataTextFont(m_nTextIdPaginate));
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnRtfText::ProcessWrite(DArchive& ar)
{
    ar << m_nTextIdProcess;
    if (m_nTextIdProcess == 0) {
        DPColumnRtf::ProcessWrite(ar);
        return;
    }
    ar << m_strTextProcess;
    ResetData();
}

void DPColumnRtfText::ProcessRead(DArchive& ar)
{
    ar >> m_nTextIdPaginate;
    m_strTextPaginate.clear();
    if (m_nTextIdPaginate == 0) {
        DPColumnRtf::ProcessRead(ar);
        return;
    }
    ar >> m_strTextPaginate;
    m_docPaginate->Empty();
}

void DPColumnRtfText::OnPaginateInit()
{
    DPColumnRtf::OnPaginateInit();
    m_nTextIdPaginate = 0;
    m_strTextPaginate.clear();
    m_lines.Clear();
}

bool DPColumnRtfText::HasData() const
{
    return m_nTextIdPaginate != 0 ? !m_strTextPaginate.isEmpty() : DPColumnRtf::HasData();
}

QString DPColumnRtfText::GetPaginateText() const
{
    return m_nTextIdPaginate != 0 ? m_strTextPaginate : DPColumnRtf::GetPaginateText();
}

void DPColumnRtfText::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumnRtf::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(1) << qint32(m_dataTexts.size());
        for (DataText_t& entry : m_dataTexts) {
            ar << qint32(entry.id);
            entry.font.Serialize(ar);
        }
        return;
    }
    quint8 record = 0;
    ar >> record;
    qint32 count = 0;
    ar >> count;
    if (count < 0)
        throw DArchiveException(DArchiveException::badData);
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        DPFont font;
        ar >> id;
        font.Serialize(ar);
        SetDataTextFont(id, font);
    }
}

// ---- DPColumnRtfTextTree -----------------------------------------------------------

DPColumnRtfTextTree::DPColumnRtfTextTree(long id, const QString& name)
    : DPColumnRtfText(id, name)
{
}

DPColumnRtfTextTree::~DPColumnRtfTextTree()
{
    StopPagination();
}

QString DPColumnRtfTextTree::GetDataType() const
{
    return DPColumnRtfText::GetDataType() + FolionLoadString(15219);
}

void DPColumnRtfTextTree::SetDataLevel(int level)
{
    MarkRow();
    m_nLevelProcess = level;
}

void DPColumnRtfTextTree::SetData(const QString& rtf, int level)
{
    DPColumnRtf::SetData(rtf);
    m_nLevelProcess = level;
}

void DPColumnRtfTextTree::SetData(const DByteBuffer& buffer, int level)
{
    DPColumnRtf::SetData(buffer);
    m_nLevelProcess = level;
}

void DPColumnRtfTextTree::SetData(ScribaDocument& document, int level, int copy)
{
    DPColumnRtf::SetData(document, copy);
    m_nLevelProcess = level;
}

void DPColumnRtfTextTree::SetDataFixed(long id, int level)
{
    DPColumnRtf::SetDataFixed(id);
    m_nLevelProcess = level;
}

void DPColumnRtfTextTree::SetDataText(long id, const QString& text, int level)
{
    DPColumnRtfText::SetDataText(id, text);
    m_nLevelProcess = level;
}

int DPColumnRtfTextTree::GetIndentPixels() const
{
    const DPSection* section = GetSection();
    return DPMetricToPixel(m_nIndent, section ? section->GetPPIx() : 600);
}

void DPColumnRtfTextTree::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    // A negative level would widen the cell past its column.
    const int indent = GetIndentPixels() * std::max(0, m_nLevelPaginate);
    DPColumnRtfText::GetRowInfo(page, info, index, std::max(0, cellWidth - indent));
}

void DPColumnRtfTextTree::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    QRect area = cell;
    area.setLeft(
        std::min(cell.right(), cell.left() + GetIndentPixels() * std::max(0, m_nLevelPaginate)));
    DPColumnRtfText::DrawRow(page, first, last, area);
}

void DPColumnRtfTextTree::ProcessWrite(DArchive& ar)
{
    DPColumnRtfText::ProcessWrite(ar);
    WriteLevel(ar, m_nLevelProcess);
    m_nLevelProcess = 0;
}

void DPColumnRtfTextTree::ProcessRead(DArchive& ar)
{
    DPColumnRtfText::ProcessRead(ar);
    m_nLevelPaginate = ReadLevel(ar);
}

void DPColumnRtfTextTree::OnPaginateInit()
{
    DPColumnRtfText::OnPaginateInit();
    m_nLevelPaginate = 0;
}
