#include <folion/DPHeadFoot.h>
#include <folion/DPPage.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <folion/DAvedeer.h>

#include <kernix/DArchive.h>
#include <kernix/DNumber.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

DPHeadFoot::DPHeadFoot(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

DPHeadFoot::~DPHeadFoot() = default;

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
    return FolionLoadString(15310);
}

DPObject* DPHeadFoot::GetParentObject() const
{
    if (m_pRow)
        return m_pRow;
    return m_pPrint;
}

void DPHeadFoot::SetText(const QString& text)
{
    m_strText = text;
    m_texts.Set(text, nullptr, 1);
}

void DPHeadFoot::OnPaginateInit(const QStringList* languages)
{
    QString text;
    m_texts.Get(text, languages);
    m_strText = text;
}

int DPHeadFoot::FTGet(int index, QString& text, const QStringList* languages)
{
    return index == 0 ? m_texts.Get(text, languages) : 0;
}

void DPHeadFoot::FTSet(int index, const QString& text, const QStringList* languages)
{
    if (index == 0)
        m_texts.Set(text, languages, 1);
}

QString DPHeadFoot::GetText(int pageNumber, int totalPages) const
{
    return DPExpandFields(m_strText, pageNumber, totalPages);
}

bool DPHeadFoot::UsesTotalPages() const
{
    bool total = false;
    DPExpandFields(m_strText, 1, -1, nullptr, &total);
    return total;
}

int DPHeadFoot::CalcolateHeight(
    DPPage& page, const DPFont& font, int ppi, int width, int pageNumber, int totalPages)
{
    DPPage::TextLines lines;
    page.SelectFont(font.ToQFont(ppi));
    page.CalcolateText(GetText(pageNumber, totalPages), width, lines);
    return static_cast<int>(lines.lines.size()) * lines.lineHeight;
}

void DPHeadFoot::Draw(
    DPPage& page, const DPFont& font, int ppi, const QRect& area, int pageNumber, int totalPages)
{
    DPPage::TextLines lines;
    page.SelectFont(font.ToQFont(ppi));
    page.CalcolateText(GetText(pageNumber, totalPages), area.width(), lines);
    page.DrawTextA(area, m_nStyle, lines, 0, static_cast<int>(lines.lines.size()));
}

void DPHeadFoot::LoadFromXML(const DXMLNodePtr& node)
{
    QString text;
    if (DXMLGetAttrib(node, "name", text))
        m_strName = text;
    if (DXMLGetAttrib(node, "text", text))
        SetText(text);
    long style = 0;
    if (DXMLGetValue(node, "Style", style) && style >= 0)
        m_nStyle = static_cast<unsigned>(style);
    m_font.XMLLoad(node, "Font");
}

void DPHeadFoot::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    DXMLSetAttrib(node, "text", m_strText);
    DXMLSetValue(node, "Style", long(m_nStyle));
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

void DPHeadFoot::MarkRow()
{
    DAvedeer* printer = m_pPrint ? m_pPrint->GetPrinter() : nullptr;
    if (!printer && m_pRow && m_pRow->GetPrint())
        printer = m_pRow->GetPrint()->GetPrinter();
    if (printer && printer->IsInProcess() && m_pRow) {
        printer->RowUse(m_pRow, 1);
        printer->RowSetData();
    }
}

// ---- data heads and feet ------------------------------------------------------------

DPHeadFootDataText::DPHeadFootDataText(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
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

DPHeadFootDataDouble::DPHeadFootDataDouble(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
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

DPHeadFootDataDateTime::DPHeadFootDataDateTime(long id, const QString& name)
    : DPHeadFoot(id, name)
{
    SetFont(DPFont(DPFont::sizeDefault));
    SetStyle(32);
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
    ar << m_valueProcess.m_dt << qint32(m_valueProcess.GetStatus());
    if (m_valueProcess.GetStatus() == CDate::valid)
        ar << m_strFormatProcess;
}

void DPHeadFootDataDateTime::ProcessRead(DArchive& ar)
{
    double dt = 0;
    qint32 status = CDate::null;
    ar >> dt >> status;
    m_valuePaginate = CDate(dt,
        status == CDate::valid         ? CDate::valid
            : status == CDate::invalid ? CDate::invalid
                                       : CDate::null);
    m_strFormatPaginate.clear();
    if (status == CDate::valid)
        ar >> m_strFormatPaginate;
}

void DPHeadFootDataDateTime::OnProcessInit()
{
    ResetData();
    m_valuePaginate = CDate();
    m_strFormatPaginate.clear();
}

void DPHeadFoot::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(2);
        ar << qint32(0) << qint32(0) << qint32(0) << qint32(0);
        m_size.Serialize(ar);
        DPBorder empty;
        empty.Serialize(ar);
        empty.Serialize(ar);
        empty.Serialize(ar);
        m_border.Serialize(ar);
        ar << qint32(-1) << quint32(0xFFFFFFFFu);
        ar << quint8(2);
        m_texts.Save(ar);
        m_font.Serialize(ar);
        ar << qint32(m_nStyle) << qint32(0);
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    qint32 margin = 0;
    for (int i = 0; i < 4; ++i)
        ar >> margin;
    DPSize size;
    size.Serialize(ar);
    m_size = size;
    DPBorder border;
    for (int i = 0; i < 3; ++i)
        border.Serialize(ar);
    m_border.Serialize(ar);
    if (version != 100) {
        qint32 height = 0;
        ar >> height;
    }
    if (record >= 2) {
        quint32 background = 0;
        ar >> background;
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
    m_font.Serialize(ar);
    qint32 style = 0;
    ar >> style;
    m_nStyle = static_cast<unsigned>(style);
    if (version > 101) {
        qint32 orientation = 0;
        ar >> orientation;
    }
}
