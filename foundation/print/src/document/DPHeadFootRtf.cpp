#include "columns/DPRtfRecord.h"

#include <folion/DAvedeer.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/DPLanguageText.h>
#include <folion/DPPage.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QPainter>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace {

void ApplyFont(ScribaDocument& document, const DPFont& font)
{
    QTextCharFormat format;
    format.setFontFamilies({font.GetName()});
    format.setFontPointSize(font.GetSize() > 0 ? font.GetSize() / 10.0 : 10.0);
    format.setFontWeight((font.GetStyle() & DPFont::styleBold) ? QFont::Bold : QFont::Normal);
    format.setFontItalic((font.GetStyle() & DPFont::styleItalic) != 0);
    format.setFontUnderline((font.GetStyle() & DPFont::styleUnderline) != 0);
    format.setFontStrikeOut((font.GetStyle() & DPFont::styleStrikeOut) != 0);
    QTextCursor cursor(&document.GetTextDocument());
    cursor.select(QTextCursor::Document);
    cursor.mergeCharFormat(format);
}

QString PlainText(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text;
}

} // namespace

// ---- DPHeadFootRtf -------------------------------------------------------------------

DPHeadFootRtf::DPHeadFootRtf(long id, const QString& name)
    : DPHeadFoot(id, name)
    , m_display(std::make_unique<ScribaDocument>())
{
}

DPHeadFootRtf::~DPHeadFootRtf()
{
    StopPagination();
}

QString DPHeadFootRtf::GetDataType() const
{
    return QStringLiteral("Rich Text Format (RTF)");
}

void DPHeadFootRtf::SetText(const QString& rtf)
{
    ScribaDocument document;
    document.Load(rtf, -1);
    SetText(document);
}

void DPHeadFootRtf::SetText(const DByteBuffer& buffer)
{
    ScribaDocument document;
    document.Load(buffer);
    SetText(document);
}

void DPHeadFootRtf::SetText(ScribaDocument& document)
{
    m_display->Move(document);
    SetRtf(*m_display, nullptr);
}

int DPHeadFootRtf::GetRtf(ScribaDocument& document, const QStringList* languages) const
{
    const QStringList& wanted = languages ? *languages : DPLanguageText::Standard();
    const Rtf_t* standard = nullptr;
    for (const Rtf_t& entry : m_texts) {
        if (DPLanguageText::Matches(entry.languages, wanted)) {
            document.Copy(entry.document.get());
            return 1;
        }
        if (!standard && DPLanguageText::Matches(entry.languages, DPLanguageText::Standard()))
            standard = &entry;
    }
    if (standard)
        document.Copy(standard->document.get());
    else
        document.Empty();
    return 0;
}

void DPHeadFootRtf::SetRtf(const ScribaDocument& document, const QStringList* languages)
{
    const QStringList& wanted = languages ? *languages : DPLanguageText::Standard();
    auto copy = std::make_shared<ScribaDocument>();
    copy->Copy(&document);
    for (Rtf_t& entry : m_texts) {
        if (DPLanguageText::Matches(entry.languages, wanted)) {
            entry.document = copy;
            return;
        }
    }
    m_texts.push_back(Rtf_t {wanted, copy});
}

void DPHeadFootRtf::PropertyExchange(DPPropertyExchange& exchange)
{
    DPHeadFoot::PropertyExchange(exchange);
    DAvedeer* printer = exchange.GetPrinter();
    const QStringList* languages = printer ? &printer->GetLanguage() : nullptr;
    ScribaDocument document;
    GetRtf(document, languages);
    DPPropertyItem* item
        = exchange.EX_Rtf(exchange.EX_CategoryMisc(), FolionLoadString(15006), document);
    if (exchange.IsGridSave() && item && item->IsChanged()) {
        SetRtf(document, languages);
        SetProperty(3);
    }
}

void DPHeadFootRtf::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(2) << qint32(m_nSave);
        if (!m_nSave)
            return;
        ar << quint8(100) << qint32(m_texts.size());
        for (const Rtf_t& entry : m_texts) {
            ar << qint32(entry.languages.size());
            for (const QString& name : entry.languages)
                ar << name;
            DPWriteRtfRecord(ar, *entry.document);
        }
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    qint32 stored = 0;
    ar >> stored;
    if (!stored)
        return;
    if (record < 2) {
        ScribaDocument document;
        DPReadRtfRecord(ar, document);
        if (m_nSave)
            SetRtf(document, nullptr);
        return;
    }
    // The standard text stays first; the stored ones replace or follow it.
    ScribaDocument standard;
    GetRtf(standard, nullptr);
    if (m_nSave) {
        m_texts.clear();
        SetRtf(standard, nullptr);
    }
    quint8 textVersion = 0;
    qint32 count = 0;
    ar >> textVersion >> count;
    if (count < 0)
        throw DArchiveException(DArchiveException::badData);
    for (qint32 i = 0; i < count; ++i) {
        qint32 names = 0;
        ar >> names;
        if (names < 0 || names > 1000)
            throw DArchiveException(DArchiveException::badData);
        QStringList languages;
        for (qint32 n = 0; n < names; ++n) {
            QString name;
            ar >> name;
            languages << name;
        }
        ScribaDocument document;
        DPReadRtfRecord(ar, document);
        if (m_nSave)
            SetRtf(document, languages.isEmpty() ? nullptr : &languages);
    }
}

QString DPHeadFootRtf::GetText(int pageNumber, int totalPages) const
{
    ScribaDocument page;
    page.Copy(m_display.get());
    SetParameter(page, pageNumber, totalPages);
    return PlainText(page);
}

bool DPHeadFootRtf::UsesTotalPages() const
{
    // Asked before the pagination takes the languages' text: any of them counts.
    for (const Rtf_t& entry : m_texts) {
        bool total = false;
        DPExpandFields(PlainText(*entry.document), 1, -1, nullptr, &total);
        if (total)
            return true;
    }
    return false;
}

void DPHeadFootRtf::WriteRtf(ScribaWriteRtfArchive& ar)
{
    ScribaDocument document;
    document.Copy(m_display.get());
    if (document.IsEmpty())
        return;
    const DAvedeer* printer = GetPrinter();
    SetParameter(document, 0, printer ? printer->GetTotalPage() : -1);
    PreparePage(document, printer ? printer->GetFont(GetFont()) : GetFont());
    // A table cell takes no whole document: its plain text.
    if (DPRtfCell::IsCell(ar)) {
        QString text;
        document.WriteText(text);
        while (text.endsWith(QLatin1String("\r\n")))
            text.chop(2);
        DPWriteRtfParagraph(ar, GetStyle(), printer ? printer->GetFont(GetFont()) : GetFont(),
            text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
        return;
    }
    ar.WriteDocument(document);
}

bool DPHeadFootRtf::IsIndexRef() const
{
    for (const Rtf_t& entry : m_texts) {
        bool index = false;
        DPExpandFieldsIndex(PlainText(*entry.document), 1, -1, {}, &index);
        if (index)
            return true;
    }
    return false;
}

void DPHeadFootRtf::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    NewDisplay();
    GetRtf(*m_display, languages);
}

void DPHeadFootRtf::SetParameter(ScribaDocument& document, int pageNumber, int totalPages) const
{
    const DAvedeer* printer = GetPrinter();
    const std::function<QString(int)> indexText
        = [printer](int level) { return printer ? printer->GetPageIndexText(level) : QString(); };
    QTextDocument& text = document.GetTextDocument();
    static const QRegularExpression field(QStringLiteral("\\{[^{}]*\\}"));
    QTextCursor cursor(&text);
    while (true) {
        cursor = text.find(field, cursor);
        if (cursor.isNull())
            break;
        const QString written = cursor.selectedText();
        const QString value = DPExpandFieldsIndex(written, pageNumber, totalPages, indexText);
        if (value == written)
            continue;
        // The value keeps the format of the field's opening brace.
        QTextCursor first(&text);
        first.setPosition(cursor.selectionStart() + 1);
        cursor.insertText(value, first.charFormat());
    }
}

void DPHeadFootRtf::PreparePage(ScribaDocument&, const DPFont&) const
{
}

int DPHeadFootRtf::Layout(ScribaDocument& document, const DPFont& font, int ppi, int width,
    int pageNumber, int totalPages) const
{
    document.Copy(m_display.get());
    if (document.IsEmpty())
        return 0;
    SetParameter(document, pageNumber, totalPages);
    PreparePage(document, font);
    return document.WordWrap(&DPMeasureDevice(ppi), std::max(1, width));
}

int DPHeadFootRtf::CalcolateHeight(
    DPPage&, const DPFont& font, int ppi, int width, int pageNumber, int totalPages)
{
    ScribaDocument document;
    const int count = Layout(document, font, ppi, width, pageNumber, totalPages);
    double height = 0;
    for (int i = 0; i < count; ++i)
        height += document.GetLine(i).height;
    return static_cast<int>(std::ceil(height));
}

void DPHeadFootRtf::Draw(
    DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber, int totalPages)
{
    ScribaDocument document;
    const int count = Layout(document, font, ppi, area.width(), pageNumber, totalPages);
    if (count == 0 || !page.GetDC())
        return;
    // The lines that start inside the rectangle.
    double top = 0;
    int last = 0;
    while (last < count && top < area.height()) {
        top += document.GetLine(last).height;
        ++last;
    }
    if (last <= 0)
        return;
    // The block of lines moves down within the rectangle by the vertical bits
    // of the style.
    QRect placed = area;
    const int free = area.height() - static_cast<int>(std::ceil(top));
    if (free > 0 && (GetStyle() & DPPage::alignVMask))
        placed.setTop(area.top() + ((GetStyle() & DPPage::alignVCenter) ? free / 2 : free));
    document.Draw(*page.GetDC(), placed, 0, last - 1);
}

// ---- DPHeadFootDataRtf ---------------------------------------------------------------

DPHeadFootDataRtf::DPHeadFootDataRtf(long id, const QString& name)
    : DPHeadFootRtf(id, name)
{
    SetFont(DPFont(DPFont::sizeHead));
}

DPHeadFootDataRtf::~DPHeadFootDataRtf()
{
    StopPagination();
}

QString DPHeadFootDataRtf::GetDataType() const
{
    return FolionLoadString(15074);
}

void DPHeadFootDataRtf::SetData(const QString& rtf)
{
    MarkRow();
    ResetData();
    m_docProcess.Load(rtf, -1);
}

void DPHeadFootDataRtf::SetData(const DByteBuffer& buffer)
{
    MarkRow();
    ResetData();
    m_docProcess.Load(buffer);
}

void DPHeadFootDataRtf::SetData(ScribaDocument& document, int copy)
{
    MarkRow();
    ResetData();
    if (copy)
        m_docProcess.Copy(&document);
    else
        m_docProcess.Move(document);
}

void DPHeadFootDataRtf::ResetData()
{
    m_docProcess.Empty();
    m_nFixedProcess = 0;
    m_paramsProcess.clear();
}

void DPHeadFootDataRtf::SetDataFixed(long id)
{
    MarkRow();
    m_docProcess.Empty();
    m_paramsProcess.clear();
    m_nFixedProcess = static_cast<qint32>(id);
}

void DPHeadFootDataRtf::SetDataFixedParam(long id, const QString& text)
{
    MarkRow();
    m_paramsProcess.append(DataFixedTextParam::Of(id, text));
}

void DPHeadFootDataRtf::SetDataFixedParam(long id, const ScribaDocument& document)
{
    MarkRow();
    m_paramsProcess.append(DataFixedTextParam::Of(id, document));
}

void DPHeadFootDataRtf::PropertyExchange(DPPropertyExchange& exchange)
{
    DPHeadFoot::PropertyExchange(exchange);
    DAvedeer* printer = exchange.GetPrinter();
    const QStringList* languages = printer ? &printer->GetLanguage() : nullptr;
    const bool save = exchange.IsGridSave();
    bool changed = false;
    DPFont font = GetFont();
    int apply = m_nApplyFont;
    DPPropertyItem* fontItem
        = exchange.EX_RtfFont(exchange.EX_CategoryFont(), FolionLoadString(15006), font, apply);
    if (save && fontItem && fontItem->IsChanged()) {
        SetFont(font);
        changed = true;
    }
    if (save && apply != m_nApplyFont) {
        m_nApplyFont = apply;
        changed = true;
    }
    exchange.EX_FixedText(exchange.EX_CategoryFont(), *this, languages);
    unsigned style = GetStyle();
    DPPropertyItem* misc = exchange.EX_CategoryMisc();
    exchange.EX_VerticalAlign(misc, FolionLoadString(15070), style);
    exchange.EX_HorizontalAlign(misc, FolionLoadString(15071), style, true);
    if (save && style != GetStyle()) {
        SetStyle(style);
        changed = true;
    }
    if (changed)
        SetProperty(3);
}

void DPHeadFootDataRtf::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    m_languages = languages ? *languages : QStringList();
    NewDisplay();
}

void DPHeadFootDataRtf::ProcessWrite(DArchive& ar)
{
    ar << m_nFixedProcess;
    if (m_nFixedProcess != 0)
        ar << m_paramsProcess;
    else
        DPWriteRtfRecord(ar, m_docProcess);
    ResetData();
}

void DPHeadFootDataRtf::ProcessRead(DArchive& ar)
{
    qint32 fixed = 0;
    ar >> fixed;
    if (fixed != 0) {
        QList<DataFixedTextParam> parameters;
        ar >> parameters;
        GetFixedText(fixed, GetDisplay(), parameters, &m_languages);
    } else {
        DPReadRtfRecord(ar, GetDisplay());
    }
}

void DPHeadFootDataRtf::OnProcessInit()
{
    ResetData();
}

void DPHeadFootDataRtf::PreparePage(ScribaDocument& document, const DPFont& font) const
{
    if (const DAvedeer* printer = GetPrinter())
        printer->StyleFormat(document, GetFont(), m_nApplyFont);
    else if (m_nApplyFont)
        ApplyFont(document, font);
}

void DPHeadFootDataRtf::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(5) << qint32(m_nApplyFont);
        if (m_nApplyFont) {
            DPFont font = GetFont();
            font.Serialize(ar);
        }
        OnSerializeProperty(ar);
        ar << qint32(GetStyle());
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    if (record >= 3) {
        qint32 apply = 0;
        ar >> apply;
        m_nApplyFont = apply;
        if (apply) {
            DPFont font;
            font.Serialize(ar);
            SetFont(font);
        } else {
            SetFont(DPFont(DPFont::sizeDefault));
        }
    }
    if (record >= 2)
        OnSerializeProperty(ar);
    if (record >= 4) {
        qint32 style = 0;
        ar >> style;
        SetStyle(static_cast<unsigned>(style));
    }
    // Older layouts printed the standard style on every rich datum.
    if (record <= 4 && m_nApplyFont == 0) {
        m_nApplyFont = 1;
        SetFont(DPFont(DPFont::sizeDefault));
    }
}

void DPHeadFootDataRtf::LoadFromXML(const DXMLNodePtr& node)
{
    DPHeadFoot::LoadFromXML(node);
    DPFixedText::LoadFromXML(node);
}

void DPHeadFootDataRtf::SaveToXML(const DXMLNodePtr& node)
{
    DPHeadFoot::SaveToXML(node);
    DPFixedText::SaveToXML(node);
}
