#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPropertyExchange.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

DPColumn::DPColumn(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPColumn::~DPColumn() = default;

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

int DPColumn::Property(QWidget* parent)
{
    return DPObjectProperty::RunSheet(
        *this, GetPrinter(), parent, FolionLoadString(15095) + GetName());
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

int DPColumn::GetDrawWidth(int cellWidth) const
{
    const QRect margin = GetPixelMargin();
    return std::max(0, cellWidth - margin.left() - margin.right());
}

QRect DPColumn::GetPosition(const QRect& cell) const
{
    const QRect margin = GetPixelMargin();
    return QRect(QPoint(cell.left() + margin.left(), cell.top()),
        QPoint(cell.right() - margin.right(), cell.bottom()));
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

int DPColumn::GetCarryHeight(DPPage&, int, bool)
{
    return 0;
}

bool DPColumn::HasCarryValue() const
{
    return false;
}

void DPColumn::DrawCarry(DPPage&, const QRect&, bool)
{
}

void DPColumn::ApplyPaginate()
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
    if (DXMLGetValue(node, "Align", align) && align >= 0 && align <= 3)
        m_nAlign = static_cast<unsigned>(align);
    QRect margins;
    if (DXMLGetValue(node, "Margin", margins))
        m_margins = QRect(QPoint(margins.left(), margins.top()),
            QPoint(margins.right() + 1, margins.bottom() + 1));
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
    m_font.XMLWrite(node, "Font");
}

void DPColumn::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(1);
        m_size.Serialize(ar);
        ar << quint32(m_nAlign) << qint32(m_margins.left()) << qint32(m_margins.top())
           << qint32(m_margins.right()) << qint32(m_margins.bottom());
        m_font.Serialize(ar);
    } else {
        quint8 record = 0;
        if (version > 102)
            ar >> record;
        m_size.Serialize(ar);
        quint32 align = 0;
        qint32 l = 0, t = 0, r = 0, b = 0;
        ar >> align >> l >> t >> r >> b;
        m_nAlign = align & DPPage::alignMask;
        m_margins = QRect(QPoint(l, t), QPoint(r, b));
        m_font.Serialize(ar);
    }
}

void DPColumn::PropertyExchange(DPPropertyExchange& exchange)
{
    DPObject::PropertyExchange(exchange);
    DPPropertyItem* appearance = exchange.EX_CategoryAppearance();
    int align = static_cast<int>(m_nAlign & DPPage::alignMask);
    exchange.EX_DropListComboBox(
        appearance, FolionLoadString(15329), FolionLoadString(15317), align);
    int left = m_margins.left(), top = m_margins.top();
    int right = m_margins.right(), bottom = m_margins.bottom();
    exchange.EX_Twips(appearance, FolionLoadString(15319), left, -1, 0, 620);
    exchange.EX_Twips(appearance, FolionLoadString(15320), top, -1, 0, 620);
    exchange.EX_Twips(appearance, FolionLoadString(15321), right, -1, 0, 620);
    exchange.EX_Twips(appearance, FolionLoadString(15322), bottom, -1, 0, 620);
    if (exchange.IsGridSave()) {
        m_nAlign = (m_nAlign & ~DPPage::alignMask) | static_cast<unsigned>(qBound(0, align, 3));
        m_margins = QRect(QPoint(left, top), QPoint(right, bottom));
    }
}
