#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPPage.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <folion/DAvedeer.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPRtfWriteArchive.h>

#include "columns/DPRtfRecord.h"

#include <kernix/DArchive.h>
#include <kernix/DNumber.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QPainter>

DPHeadFoot::DPHeadFoot(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPHeadFoot::~DPHeadFoot()
{
    StopPagination();
}

void DPHeadFoot::SetId(long id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

QString DPHeadFoot::GetName() const
{
    return m_strName;
}

QString DPHeadFoot::GetType() const
{
    // Where the element stands tells the user what it is: the row that holds it,
    // or the first row that shows a common element.
    const DPHeadFootContainer* container = m_pContainer;
    if (!container && m_pCommon)
        container = m_pCommon->GetContainer(this, 0);
    if (container)
        return FolionLoadString(container->GetHead().FindLine(this) >= 0 ? 15068 : 15069);
    if (m_pPrint)
        return FolionLoadString(m_bFoot ? 15069 : 15068);
    return FolionLoadString(15067);
}

int DPHeadFoot::IsCommon() const
{
    Folion* print = GetPrint();
    return m_pCommon && print && print->IsSameHeadFootCommon(m_pCommon);
}

Folion* DPHeadFoot::GetPrint() const
{
    if (m_pPrint)
        return m_pPrint;
    return m_pContainer ? m_pContainer->GetPrint() : nullptr;
}

DPObject* DPHeadFoot::GetParentObject() const
{
    if (m_pContainer)
        return m_pContainer->GetRow();
    return m_pPrint;
}

void DPHeadFoot::ProcessChange()
{
    if (m_pCommon)
        m_pCommon->ProcessHeadFootChange(this);
    else if (m_pContainer)
        m_pContainer->ProcessHeadFootChange(this);
}

void DPHeadFoot::PaginateChange()
{
    if (m_pCommon)
        m_pCommon->PaginateHeadFootChange(this);
    else if (m_pContainer)
        m_pContainer->PaginateHeadFootChange(this);
}

void DPHeadFoot::OnPaginateInit(const QStringList*)
{
}

// ---- DPHeadFootText -----------------------------------------------------------------

DPHeadFootText::DPHeadFootText(long id, const QString& name)
    : DPHeadFoot(id, name)
{
}

DPHeadFootText::~DPHeadFootText()
{
    StopPagination();
}

QString DPHeadFootText::GetDataType() const
{
    return FolionLoadString(15006);
}

void DPHeadFootText::SetText(const QString& text)
{
    m_strText = text;
    m_texts.Set(text, nullptr, 1);
}

void DPHeadFootText::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    QString text;
    m_texts.Get(text, languages);
    m_strText = text;
}

int DPHeadFootText::FTGet(int index, QString& text, const QStringList* languages)
{
    return index == 0 ? m_texts.Get(text, languages) : 0;
}

void DPHeadFootText::FTSet(int index, const QString& text, const QStringList* languages)
{
    if (index == 0)
        m_texts.Set(text, languages, 1);
}

QString DPHeadFootText::GetText(int pageNumber, int totalPages) const
{
    return DPExpandFields(m_strText, pageNumber, totalPages);
}

bool DPHeadFootText::UsesTotalPages() const
{
    bool total = false;
    DPExpandFields(m_strText, 1, -1, nullptr, &total);
    return total;
}

QString DPHeadFoot::GetText(int, int) const
{
    return QString();
}

bool DPHeadFoot::UsesTotalPages() const
{
    return false;
}

int DPHeadFoot::CalcolateHeight(
    DPPage& page, const DPFont& font, int ppi, int width, int pageNumber, int totalPages)
{
    DPPage::TextLines lines;
    page.SelectFont(font.ToQFont(ppi));
    page.CalcolateText(GetText(pageNumber, totalPages), width, lines);
    return static_cast<int>(lines.lines.size()) * lines.lineHeight;
}

QColor DPHeadFoot::GetTextColor(const DPFont& font) const
{
    return font.GetQColor();
}

int DPHeadFoot::GetDrawOrientation() const
{
    // Only a fixed height leaves room across for a turned text; upside down
    // needs none.
    if (m_nHeight < 0 && m_nOrientation != 1800)
        return 0;
    return m_nOrientation;
}

void DPHeadFoot::Draw(
    DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber, int totalPages)
{
    DPPage::TextLines lines;
    page.SelectFont(font.ToQFont(ppi));
    page.SetTextColor(GetTextColor(font));
    const int orientation = GetDrawOrientation();
    // A fixed height holds the lines that fit in it: the others would lie over
    // what follows the element.
    const unsigned style = m_nHeight >= 0 ? m_nStyle | DPPage::alignClip : m_nStyle;
    QPainter* painter = page.GetDC();
    if (orientation == 0 || !painter) {
        page.CalcolateText(GetText(pageNumber, totalPages), area.width(), lines);
        page.DrawTextA(area, style, lines, 0, static_cast<int>(lines.lines.size()));
        return;
    }
    // The text is laid out in a rectangle turned with it: its first line runs
    // along the left edge (900, reading upwards), the bottom (1800, upside
    // down) or the right edge (2700, reading downwards).
    painter->save();
    QRect turned(0, 0, area.height(), area.width());
    if (orientation == 900) {
        painter->translate(area.left(), area.bottom() + 1);
        painter->rotate(-90);
    } else if (orientation == 1800) {
        painter->translate(area.right() + 1, area.bottom() + 1);
        painter->rotate(180);
        turned = QRect(0, 0, area.width(), area.height());
    } else {
        painter->translate(area.right() + 1, area.top());
        painter->rotate(90);
    }
    page.CalcolateText(GetText(pageNumber, totalPages), turned.width(), lines);
    page.DrawTextA(turned, style, lines, 0, static_cast<int>(lines.lines.size()));
    painter->restore();
}

QRect DPHeadFoot::GetPixelMargin(int ppi) const
{
    return QRect(
        QPoint(DPMetricToPixel(m_margins.left(), ppi), DPMetricToPixel(m_margins.top(), ppi)),
        QPoint(DPMetricToPixel(m_margins.right(), ppi), DPMetricToPixel(m_margins.bottom(), ppi)));
}

void DPHeadFoot::DrawBackground(DPPage& page, const QRect& rect) const
{
    page.FillBackground(rect, m_nBackColor);
}

int DPHeadFoot::GetBlockHeight(DPPage& page, const DPFont& font, int ppi, int width, int pageNumber,
    int totalPages, bool ownLines)
{
    const QRect margin = GetPixelMargin(ppi);
    int height = 0;
    if (m_nHeight >= 0) {
        height = DPMetricToPixel(m_nHeight, ppi);
    } else {
        int inner = width - margin.left() - margin.right();
        if (ownLines)
            inner -= m_leftBorder.GetExtent(ppi) + m_rightBorder.GetExtent(ppi);
        height = inner > 0 ? CalcolateHeight(page, font, ppi, inner, pageNumber, totalPages) : 0;
        // An element with nothing to print takes no room, margins and lines
        // included.
        if (height <= 0)
            return 0;
        height += margin.top() + margin.bottom();
    }
    if (!ownLines)
        return height;
    return height + m_topBorder.GetExtent(ppi) + m_bottomBorder.GetExtent(ppi);
}

void DPHeadFoot::DrawBlock(DPPage& page, const DPFont& font, int ppi, const QRect& area,
    int pageNumber, int totalPages, bool ownLines)
{
    const int left = ownLines ? m_leftBorder.GetExtent(ppi) : 0;
    const int right = ownLines ? m_rightBorder.GetExtent(ppi) : 0;
    const int top = ownLines ? m_topBorder.GetExtent(ppi) : 0;
    const int bottom = ownLines ? m_bottomBorder.GetExtent(ppi) : 0;
    const QRect inside(QPoint(area.left() + left, area.top() + top),
        QPoint(area.right() - right, area.bottom() - bottom));
    DrawBackground(page, inside);
    const QRect margin = GetPixelMargin(ppi);
    const QRect content(QPoint(inside.left() + margin.left(), inside.top() + margin.top()),
        QPoint(inside.right() - margin.right(), inside.bottom() - margin.bottom()));
    if (content.width() > 0 && content.height() > 0)
        Draw(page, font, ppi, content, pageNumber, totalPages);
    if (!ownLines)
        return;
    page.HBorder(m_topBorder, area.left(), area.right() + 1, area.top());
    page.HBorder(m_bottomBorder, area.left(), area.right() + 1, area.bottom() + 1 - bottom);
    page.VBorder(m_leftBorder, area.top(), area.bottom() + 1, area.left());
    page.VBorder(m_rightBorder, area.top(), area.bottom() + 1, area.right() + 1 - right);
}

void DPHeadFoot::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    exchange.EX_Appearance(this);
    const int items = GetTextItems();
    if (items == textItemsNone)
        return;
    const bool save = exchange.IsGridSave();
    bool changed = false;
    DPFont font = m_font;
    DPPropertyItem* fontItem
        = exchange.EX_Font(exchange.EX_CategoryFont(), FolionLoadString(15006), font);
    if (save && fontItem && fontItem->IsChanged()) {
        m_font = font;
        changed = true;
    }
    DPPropertyItem* misc = exchange.EX_CategoryMisc();
    if (auto* plain = items == textItemsAll ? dynamic_cast<DPHeadFootText*>(this) : nullptr) {
        QString text = plain->m_strText;
        DPPropertyItem* textItem = exchange.EX_MultiLineText(misc, FolionLoadString(15006), text);
        if (save && textItem && textItem->IsChanged()) {
            // The text typed is the text of the printer's languages.
            DAvedeer* printer = exchange.GetPrinter();
            plain->m_strText = text;
            plain->m_texts.Set(text, printer ? &printer->GetLanguage() : nullptr, 1);
            changed = true;
        }
    }
    unsigned style = m_nStyle;
    exchange.EX_VerticalAlign(misc, FolionLoadString(15070), style);
    exchange.EX_HorizontalAlign(misc, FolionLoadString(15071), style, false);
    if (save && style != m_nStyle) {
        m_nStyle = style;
        changed = true;
    }
    if (items == textItemsAll) {
        int orientation = m_nOrientation;
        exchange.EX_Orientation(misc, FolionLoadString(15072), orientation);
        if (save && orientation != m_nOrientation) {
            SetOrientation(orientation);
            changed = true;
        }
    }
    if (changed)
        SetProperty(3);
}

void DPWriteRtfParagraph(
    ScribaWriteRtfArchive& ar, unsigned align, const DPFont& font, const QString& text)
{
    DPRtfCell::BeginParagraph(ar);
    switch (DPPage::HorizontalAlign(align)) {
    case DPPage::alignCenter:
        ar.Control("qc");
        break;
    case DPPage::alignRight:
        ar.Control("qr");
        break;
    case DPPage::alignJustify:
        ar.Control("qj");
        break;
    default:
        ar.Control("ql");
        break;
    }
    ar.BeginGroup();
    font.WriteRtf(ar);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            ar.Control("line");
        ar.Word(lines[i]);
    }
    ar.EndGroup();
    DPRtfCell::EndParagraph(ar);
}

void DPHeadFoot::WriteRtf(ScribaWriteRtfArchive& ar)
{
    const DAvedeer* printer = GetPrinter();
    const QString text = GetText(0, printer ? printer->GetTotalPage() : -1);
    if (text.isEmpty())
        return;
    DPWriteRtfParagraph(ar, m_nStyle, printer ? printer->GetFont(m_font) : m_font, text);
}

void DPHeadFootDataText::WriteRtf(ScribaWriteRtfArchive& ar)
{
    const QString text = GetText(0, -1);
    if (text.isEmpty())
        return;
    const DAvedeer* printer = GetPrinter();
    DPWriteRtfParagraph(ar, 0, printer ? printer->GetFont(GetFont()) : GetFont(), text);
}

void DPHeadFoot::LoadFromXML(const DXMLNodePtr& node)
{
    QString text;
    if (DXMLGetAttrib(node, "name", text))
        m_strName = text;
    long style = 0;
    if (DXMLGetValue(node, "Style", style) && style >= 0)
        m_nStyle = static_cast<unsigned>(style);
    QRect margins;
    if (DXMLGetValue(node, "Margin", margins))
        m_margins = QRect(QPoint(margins.left(), margins.top()),
            QPoint(margins.right() + 1, margins.bottom() + 1));
    long orientation = 0;
    if (DXMLGetValue(node, "Orientation", orientation))
        SetOrientation(static_cast<int>(orientation));
    long height = 0;
    if (DXMLGetValue(node, "Height", height))
        m_nHeight = height < 0 ? -1 : static_cast<int>(height);
    long back = 0;
    if (DXMLGetValue(node, "BackColor", back))
        m_nBackColor = static_cast<unsigned>(back);
    DPBorder border;
    if (border.XMLLoad(node, "LeftBorder"))
        m_leftBorder = border;
    if (border.XMLLoad(node, "RightBorder"))
        m_rightBorder = border;
    if (border.XMLLoad(node, "TopBorder"))
        m_topBorder = border;
    if (border.XMLLoad(node, "BottomBorder"))
        m_bottomBorder = border;
    m_font.XMLLoad(node, "Font");
}

void DPHeadFoot::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    DXMLSetValue(node, "Style", long(m_nStyle));
    // The rectangle form keeps right and bottom as edges, one past the values.
    DXMLSetValue(node, "Margin",
        QRect(QPoint(m_margins.left(), m_margins.top()),
            QPoint(m_margins.right() - 1, m_margins.bottom() - 1)));
    DXMLSetValue(node, "Orientation", long(m_nOrientation));
    DXMLSetValue(node, "Height", long(m_nHeight));
    DXMLSetValue(node, "BackColor", long(static_cast<qint32>(m_nBackColor)));
    m_leftBorder.XMLWrite(node, "LeftBorder");
    m_rightBorder.XMLWrite(node, "RightBorder");
    m_topBorder.XMLWrite(node, "TopBorder");
    m_bottomBorder.XMLWrite(node, "BottomBorder");
    m_font.XMLWrite(node, "Font");
}

void DPHeadFoot::ProcessWrite(DArchive&)
{
}

void DPHeadFoot::ProcessRead(DArchive&)
{
}

void DPHeadFoot::OnProcessInit()
{
}

DAvedeer* DPHeadFoot::GetPrinter() const
{
    DAvedeer* printer = m_pPrint ? m_pPrint->GetPrinter() : nullptr;
    if (!printer && m_pContainer)
        printer = m_pContainer->GetPrinter();
    return printer;
}

void DPHeadFoot::WriteExcel(DPExcelWriteArchive& ar)
{
    const DAvedeer* printer = GetPrinter();
    const QString text = GetText(0, printer ? printer->GetTotalPage() : -1);
    if (!text.isEmpty())
        ar.Text(text, m_nStyle);
}

void DPHeadFootText::LoadFromXML(const DXMLNodePtr& node)
{
    DPHeadFoot::LoadFromXML(node);
    QString text;
    if (DXMLGetAttrib(node, "text", text))
        SetText(text);
}

void DPHeadFootText::SaveToXML(const DXMLNodePtr& node)
{
    DPHeadFoot::SaveToXML(node);
    DXMLSetAttrib(node, "text", m_strText);
}

void DPHeadFoot::MarkRow()
{
    DAvedeer* printer = GetPrinter();
    Folion* print = GetPrint();
    if (!printer || !print || !printer->IsInProcess())
        return;
    print->HeadFootUse(this);
    ProcessChange();
    if (m_pContainer && printer->GetProcessRow() == m_pContainer->GetRow())
        printer->RowSetData();
}

// ---- data heads and feet ------------------------------------------------------------

DPHeadFootDataText::DPHeadFootDataText(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
}

DPHeadFootDataText::~DPHeadFootDataText()
{
    StopPagination();
}

void DPHeadFootDataText::SetData(const QString& text)
{
    MarkRow();
    m_strProcess = text;
}

QString DPHeadFootDataText::GetText(int, int) const
{
    return m_strPaginate;
}

void DPHeadFootDataText::ProcessWrite(DArchive& ar)
{
    ar << m_strProcess;
}

void DPHeadFootDataText::ProcessRead(DArchive& ar)
{
    ar >> m_strPaginate;
}

void DPHeadFootDataText::OnProcessInit()
{
    m_strProcess.clear();
    m_strPaginate.clear();
}

void DPHeadFootDataText::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    m_strPaginate.clear();
}

DPHeadFootDataDouble::DPHeadFootDataDouble(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
}

DPHeadFootDataDouble::~DPHeadFootDataDouble()
{
    StopPagination();
}

void DPHeadFootDataDouble::SetData(double value, const QString& format)
{
    MarkRow();
    m_dProcess = value;
    m_strFormatProcess = format;
    m_nHasProcess = 1;
}

void DPHeadFootDataDouble::ResetData()
{
    m_dProcess = 0;
    m_strFormatProcess.clear();
    m_nHasProcess = 0;
}

QString DPHeadFootDataDouble::GetText(int, int) const
{
    QString text;
    if (!m_nHasPaginate || !DNumber(m_dPaginate, m_strFormatPaginate, text))
        return QString();
    return text;
}

QColor DPHeadFootDataDouble::GetTextColor(const DPFont& font) const
{
    QString text;
    DNumberDraw draw;
    if (!m_nHasPaginate || !DNumber(m_dPaginate, m_strFormatPaginate, text, &draw))
        return font.GetQColor();
    return DNumberColor(draw.m_nColor, font.GetQColor());
}

void DPHeadFootDataDouble::ProcessWrite(DArchive& ar)
{
    ar << m_nHasProcess;
    if (m_nHasProcess)
        ar << m_dProcess << m_strFormatProcess;
}

void DPHeadFootDataDouble::ProcessRead(DArchive& ar)
{
    ar >> m_nHasPaginate;
    if (m_nHasPaginate)
        ar >> m_dPaginate >> m_strFormatPaginate;
}

void DPHeadFootDataDouble::OnProcessInit()
{
    ResetData();
    m_nHasPaginate = 0;
}

void DPHeadFootDataDouble::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    m_nHasPaginate = 0;
}

DPHeadFootDataDateTime::DPHeadFootDataDateTime(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
    SetStyle(32);
}

DPHeadFootDataDateTime::~DPHeadFootDataDateTime()
{
    StopPagination();
}

void DPHeadFootDataDateTime::SetData(const CDate& value, const QString& format)
{
    MarkRow();
    m_valueProcess = value;
    m_strFormatProcess = format;
}

void DPHeadFootDataDateTime::ResetData()
{
    m_valueProcess = CDate();
    m_strFormatProcess.clear();
}

QString DPHeadFootDataDateTime::GetText(int, int) const
{
    if (m_valuePaginate.GetStatus() != CDate::valid)
        return QString();
    QString text;
    if (!DDate(m_valuePaginate, m_strFormatPaginate.isEmpty() ? DDateShort(0) : m_strFormatPaginate,
            text))
        return QString();
    return text;
}

void DPHeadFootDataDateTime::ProcessWrite(DArchive& ar)
{
    // The value stays: the element shows the last date given until another comes.
    DPWriteDateRecord(ar, m_valueProcess, m_strFormatProcess);
}

void DPHeadFootDataDateTime::ProcessRead(DArchive& ar)
{
    DPReadDateRecord(ar, m_valuePaginate, m_strFormatPaginate);
}

void DPHeadFootDataDateTime::OnProcessInit()
{
    ResetData();
    m_valuePaginate = CDate();
    m_strFormatPaginate.clear();
}

void DPHeadFootDataDateTime::OnPaginateInit(const QStringList* languages)
{
    DPHeadFoot::OnPaginateInit(languages);
    m_valuePaginate = CDate();
    m_strFormatPaginate.clear();
}

void DPHeadFoot::SerializeBase(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(2);
        ar << qint32(m_margins.left()) << qint32(m_margins.top()) << qint32(m_margins.right())
           << qint32(m_margins.bottom());
        m_size.Serialize(ar);
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        m_topBorder.Serialize(ar);
        m_bottomBorder.Serialize(ar);
        ar << qint32(m_nHeight) << quint32(m_nBackColor);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    qint32 l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_margins = QRect(QPoint(l, t), QPoint(r, b));
    DPSize size;
    size.Serialize(ar);
    if (!m_nSizeToColumn)
        m_size = size;
    m_leftBorder.Serialize(ar);
    m_rightBorder.Serialize(ar);
    m_topBorder.Serialize(ar);
    m_bottomBorder.Serialize(ar);
    m_nHeight = -1;
    if (version != 100) {
        qint32 height = 0;
        ar >> height;
        m_nHeight = height < 0 ? -1 : height;
    }
    m_nBackColor = 0xFFFFFFFFu;
    if (record >= 2) {
        quint32 background = 0;
        ar >> background;
        m_nBackColor = background;
    }
}

void DPHeadFoot::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
}

void DPHeadFootText::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    DPFont font = GetFont();
    if (ar.IsStoring()) {
        ar << quint8(2);
        m_texts.Save(ar);
        font.Serialize(ar);
        ar << qint32(GetStyle()) << qint32(GetOrientation());
        return;
    }
    quint8 textRecord = 0;
    if (version > 102)
        ar >> textRecord;
    m_texts.RemoveAll();
    if (textRecord >= 2) {
        m_texts.Load(ar);
    } else {
        QString text;
        ar >> text;
        m_texts.Set(text, nullptr);
    }
    m_texts.Get(m_strText, nullptr);
    font.Serialize(ar);
    SetFont(font);
    qint32 style = 0;
    ar >> style;
    SetStyle(static_cast<unsigned>(style));
    SetOrientation(0);
    if (version > 101) {
        qint32 orientation = 0;
        ar >> orientation;
        SetOrientation(orientation);
    }
}

namespace {

// The record of the data kinds after the base: font, style and, from the given
// record version on, an orientation that is kept as written 0.
void SerializeDataRecord(DArchive& ar, unsigned version, quint8 written, DPFont& font,
    unsigned& style, quint8 styleFrom, quint8 orientationFrom)
{
    if (ar.IsStoring()) {
        ar << written;
        font.Serialize(ar);
        ar << qint32(style);
        if (orientationFrom <= written)
            ar << qint32(0);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    font.Serialize(ar);
    if (record >= styleFrom) {
        qint32 value = 0;
        ar >> value;
        style = static_cast<unsigned>(value);
    }
    if (record >= orientationFrom) {
        qint32 orientation = 0;
        ar >> orientation;
    }
}

// The record of a data kind over the element's own font and style.
void SerializeDataElement(DPHeadFoot& element, DArchive& ar, unsigned version, quint8 written,
    quint8 styleFrom, quint8 orientationFrom)
{
    DPFont font = element.GetFont();
    unsigned style = element.GetStyle();
    SerializeDataRecord(ar, version, written, font, style, styleFrom, orientationFrom);
    element.SetFont(font);
    element.SetStyle(style);
}

} // namespace

void DPHeadFootDataText::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    SerializeDataElement(*this, ar, version, 3, 2, 3);
}

void DPHeadFootDataDouble::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    SerializeDataElement(*this, ar, version, 1, 0, 255);
}

void DPHeadFootDataDateTime::SerializeProperty(DArchive& ar, unsigned version)
{
    SerializeBase(ar, version);
    SerializeDataElement(*this, ar, version, 1, 0, 255);
}
