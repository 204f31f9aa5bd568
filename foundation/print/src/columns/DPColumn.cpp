#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DParserToken.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaDocument.h>

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

DPColumn::DPColumn(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPColumn::~DPColumn()
{
    StopPagination();
}

void DPColumn::WriteLevel(DArchive& ar, qint32 level)
{
    ar << std::clamp<qint32>(level, 0, maxLevel);
}

qint32 DPColumn::ReadLevel(DArchive& ar)
{
    qint32 level = 0;
    ar >> level;
    // The indent grows with the level: one no module gives would overflow it.
    if (level < 0 || level > maxLevel)
        throw DArchiveException(DArchiveException::badData);
    return level;
}

void DPColumn::SetId(long id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

QString DPColumn::GetName() const
{
    return m_strName;
}

QString DPColumn::GetType() const
{
    return FolionLoadString(15003);
}

DPObject* DPColumn::GetParentObject() const
{
    return m_pRow;
}

DPSection* DPColumn::GetSection() const
{
    return m_pRow ? m_pRow->GetSection() : nullptr;
}

Folion* DPColumn::GetPrint() const
{
    return m_pRow ? m_pRow->GetPrint() : nullptr;
}

DAvedeer* DPColumn::GetPrinter() const
{
    Folion* print = GetPrint();
    return print ? print->GetPrinter() : nullptr;
}

QRect DPColumn::GetPixelMargin() const
{
    const DPSection* section = GetSection();
    const int ppi = section ? section->GetPPIx() : 600;
    return QRect(
        QPoint(DPMetricToPixel(m_margins.left(), ppi), DPMetricToPixel(m_margins.top(), ppi)),
        QPoint(DPMetricToPixel(m_margins.right(), ppi), DPMetricToPixel(m_margins.bottom(), ppi)));
}

QFont DPColumn::GetQFont(const DPFont& font) const
{
    const DPSection* section = GetSection();
    const int ppi = section ? section->GetPPIy() : 600;
    if (m_nCachePPI == ppi && m_cacheFont == font)
        return m_cacheQFont;
    const DAvedeer* printer = GetPrinter();
    const DPFont resolved = printer ? printer->GetFont(font) : font;
    m_cacheQFont = resolved.ToQFont(ppi);
    m_cacheFont = font;
    m_nCachePPI = ppi;
    return m_cacheQFont;
}

void DPColumn::SelectFont(DPPage& page, const DPFont& font, int colorIndex) const
{
    page.SelectFont(GetQFont(font));
    const DAvedeer* printer = GetPrinter();
    const QColor color = (printer ? printer->GetFont(font) : font).GetQColor();
    page.SetTextColor(colorIndex != 0 ? DNumberColor(colorIndex, color) : color);
}

int DPColumn::LeftShare() const
{
    return m_pRow ? m_pRow->GetColumnLeftShare(m_pRow->ColumnIndex(this)) : 0;
}

int DPColumn::RightShare() const
{
    return m_pRow ? m_pRow->GetColumnRightShare(m_pRow->ColumnIndex(this)) : 0;
}

int DPColumn::GetDrawWidth(int cellWidth) const
{
    const QRect margin = GetPixelMargin();
    return std::max(0, cellWidth - margin.left() - margin.right() - LeftShare() - RightShare());
}

QRect DPColumn::GetPosition(const QRect& cell) const
{
    const QRect margin = GetPixelMargin();
    return QRect(QPoint(cell.left() + LeftShare() + margin.left(), cell.top()),
        QPoint(cell.right() - RightShare() - margin.right(), cell.bottom()));
}

void DPColumn::DrawBackground(DPPage& page, const QRect& rect) const
{
    page.FillBackground(rect, m_nBackColor);
}

namespace {

QString JoinIndexText(const QString& text, const QString& text2)
{
    if (text2.isEmpty())
        return text;
    return text.isEmpty() ? text2 : text + QStringLiteral(" - ") + text2;
}

QString FirstParagraph(const ScribaDocument& document)
{
    const QTextDocument& text = document.GetTextDocument();
    return text.isEmpty() ? QString() : text.begin().text();
}

} // namespace

int DPColumn::IndexAdd(const QString& index, const QString& text, int level)
{
    DAvedeer* printer = GetPrinter();
    return printer ? printer->IndexAdd(index, text, level) : -1;
}

int DPColumn::IndexAdd(const QString& index, const QString& text, const QString& text2, int level)
{
    return IndexAdd(index, JoinIndexText(text, text2), level);
}

int DPColumn::IndexAdd(
    const QString& index, const QString& text, const ScribaDocument& document, int level)
{
    return IndexAdd(index, JoinIndexText(text, FirstParagraph(document)), level);
}

int DPColumn::IndexAdd(const QString& index, const ScribaDocument& document, int level)
{
    return IndexAdd(index, FirstParagraph(document), level);
}

int DPColumn::BookmarkAdd(int kind, long key)
{
    DAvedeer* printer = GetPrinter();
    return printer ? printer->BookmarkAdd(kind, key) : -1;
}

void DPColumn::GetRowInfo(DPPage&, DPRowInfo& info, int, int)
{
    const QRect margin = GetPixelMargin();
    info.SetHeadRow(margin.top());
    info.SetFootRow(margin.bottom());
}

void DPColumn::DrawRow(DPPage&, int, int, const QRect&)
{
}

int DPColumn::CellWidth() const
{
    return m_pRow ? m_pRow->GetColumnPixelWidth(m_pRow->ColumnIndex(this)) : 0;
}

void DPColumn::GetHeadInfo(DPPage&, unsigned char, DPHeadFootInfo&)
{
}

void DPColumn::DrawHead(DPPage&, const QRect&, unsigned char, const DPHeadFootInfo&)
{
}

void DPColumn::GetFootInfo(DPPage&, unsigned char, DPHeadFootInfo&)
{
}

void DPColumn::DrawFoot(DPPage&, const QRect&, unsigned char, const DPHeadFootInfo&)
{
}

void DPColumn::PaginateCalcolate(DParserResult& result)
{
    result.m_nKind = DParserResult::kindMissing;
}

void DPColumn::WriteExcel(DPExcelWriteArchive&)
{
}

void DPColumn::ApplyPaginate()
{
}

void DPColumn::WriteRtf(ScribaWriteRtfArchive&)
{
}

void DPColumn::ProcessWrite(DArchive&)
{
}

void DPColumn::ProcessRead(DArchive&)
{
}

void DPColumn::OnProcessInit()
{
}

void DPColumn::OnPaginateInit()
{
}

bool DPColumn::HasData() const
{
    return false;
}

QString DPColumn::GetPaginateText() const
{
    return QString();
}

void DPColumn::MarkRow()
{
    if (DAvedeer* printer = GetPrinter()) {
        if (printer->IsInProcess()) {
            printer->RowUse(m_pRow, 1);
            printer->RowSetData();
        }
    }
}

void DPColumn::LoadFromXML(const DXMLNodePtr& node)
{
    QString name;
    if (DXMLGetAttrib(node, "name", name))
        m_strName = name;
    long width = 0;
    if (DXMLGetValue(node, "Width", width))
        m_size = DPSize(static_cast<int>(width));
    long align = 0;
    if (DXMLGetValue(node, "Align", align) && align >= 0
        && (static_cast<unsigned long>(align) & ~0x3Ful) == 0)
        m_nAlign = static_cast<unsigned>(align);
    QRect margins;
    if (DXMLGetValue(node, "Margin", margins))
        m_margins = QRect(QPoint(margins.left(), margins.top()),
            QPoint(margins.right() + 1, margins.bottom() + 1));
    DPBorder border;
    if (border.XMLLoad(node, "LeftBorder"))
        m_leftBorder = border;
    if (border.XMLLoad(node, "RightBorder"))
        m_rightBorder = border;
    long back = 0;
    if (DXMLGetValue(node, "BackColor", back))
        m_nBackColor = static_cast<unsigned>(back);
    m_font.XMLLoad(node, "Font");
}

void DPColumn::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    if (m_size.IsValue())
        DXMLSetValue(node, "Width", long(m_size.GetValue()));
    DXMLSetValue(node, "Align", long(m_nAlign));
    DXMLSetValue(node, "Margin",
        QRect(QPoint(m_margins.left(), m_margins.top()),
            QPoint(m_margins.right() - 1, m_margins.bottom() - 1)));
    m_leftBorder.XMLWrite(node, "LeftBorder");
    m_rightBorder.XMLWrite(node, "RightBorder");
    DXMLSetValue(node, "BackColor", long(static_cast<qint32>(m_nBackColor)));
    m_font.XMLWrite(node, "Font");
}

void DPColumn::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(2);
        m_size.Serialize(ar);
        ar << qint32(m_margins.left()) << qint32(m_margins.top()) << qint32(m_margins.right())
           << qint32(m_margins.bottom()) << quint32(m_nAlign);
        m_leftBorder.Serialize(ar);
        m_rightBorder.Serialize(ar);
        ar << quint32(m_nBackColor);
        m_font.Serialize(ar);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    m_size.Serialize(ar);
    qint32 l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_margins = QRect(QPoint(l, t), QPoint(r, b));
    if (version == 100) {
        // The oldest streams kept only the vertical placement, in one byte.
        quint8 vertical = 0;
        ar >> vertical;
        if (vertical == 0)
            m_nAlign = 0;
        else if (vertical == 1)
            m_nAlign = DPPage::alignBottom;
        else if (vertical == 2)
            m_nAlign = DPPage::alignVCenter;
    } else {
        quint32 align = 0;
        ar >> align;
        m_nAlign = align;
    }
    m_leftBorder.Serialize(ar);
    m_rightBorder.Serialize(ar);
    if (record < 2) {
        m_nBackColor = 0xFFFFFFFFu;
    } else {
        quint32 back = 0;
        ar >> back;
        m_nBackColor = back;
    }
    m_font.Serialize(ar);
}

void DPColumn::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    exchange.EX_Appearance(this, HasAutomaticAlign());
}
