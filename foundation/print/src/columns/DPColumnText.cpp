#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>

#include <scriba/ScribaWriteRtfArchive.h>

// ---- DPCarry ---------------------------------------------------------------------

DPCarry::DPCarry()
    : m_strHead(FolionLoadString(15001))
    , m_strFoot(FolionLoadString(15002))
{
    m_headTexts.Set(m_strHead, nullptr);
    m_footTexts.Set(m_strFoot, nullptr);
}

void DPCarry::SetUse(int use)
{
    m_nUse = use;
}

void DPCarry::SetTexts(const QString& head, const QString& foot, const QStringList* languages)
{
    m_headTexts.Set(head, languages, 1);
    m_footTexts.Set(foot, languages, 1);
    m_strHead = head;
    m_strFoot = foot;
}

void DPCarry::OnPaginateInit(const QStringList* languages)
{
    m_headTexts.Get(m_strHead, languages);
    m_footTexts.Get(m_strFoot, languages);
}

int DPCarry::FTGet(int index, QString& text, const QStringList* languages) const
{
    if (index == 0)
        return m_headTexts.Get(text, languages);
    if (index == 1)
        return m_footTexts.Get(text, languages);
    return 0;
}

void DPCarry::FTSet(int index, const QString& text, const QStringList* languages)
{
    if (index == 0)
        m_headTexts.Set(text, languages, 1);
    else if (index == 1)
        m_footTexts.Set(text, languages, 1);
}

namespace {

int CarryLabelHeight(DPColumn* column, DPPage& page, const DPFont& font, const QString& text)
{
    page.SelectFont(column->GetQFont(font));
    DPPage::TextLines lines;
    const DPRow* row = column->GetRow();
    const int width = row ? row->GetColumnPixelWidth(row->ColumnIndex(column)) : 0;
    page.CalcolateText(text, column->GetDrawWidth(width), lines);
    return static_cast<int>(lines.lines.size()) * lines.lineHeight;
}

} // namespace

void DPCarry::GetHeadInfo(DPColumn* column, DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    if (m_nUse && (kind & DPHeadFootList::kindPage))
        info.SetCarry(0, CarryLabelHeight(column, page, m_font, m_strHead), 0);
}

void DPCarry::GetFootInfo(DPColumn* column, DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    if (m_nUse && (kind & DPHeadFootList::kindPage))
        info.SetCarry(0, CarryLabelHeight(column, page, m_font, m_strFoot), 0);
}

void DPCarry::DrawHead(
    DPColumn* column, DPPage& page, const QRect& rect, unsigned char, const DPHeadFootInfo& info)
{
    if (info.IsPrintCarry())
        Draw(column, page, rect, true);
}

void DPCarry::DrawFoot(
    DPColumn* column, DPPage& page, const QRect& rect, unsigned char, const DPHeadFootInfo& info)
{
    if (info.IsPrintCarry())
        Draw(column, page, rect, false);
}

void DPCarry::Draw(DPColumn* column, DPPage& page, const QRect& band, bool head)
{
    if (!m_nUse)
        return;
    column->SelectFont(page, m_font);
    const QRect area = column->GetPosition(band);
    DPPage::TextLines lines;
    page.CalcolateText(head ? m_strHead : m_strFoot, area.width(), lines);
    const int height = static_cast<int>(lines.lines.size()) * lines.lineHeight;
    page.DrawTextA(QRect(area.left(), area.bottom() + 1 - height, area.width(), height),
        DPPage::alignRight, lines, 0, static_cast<int>(lines.lines.size()));
}

void DPCarry::Serialize(DArchive& ar)
{
    if (ar.IsStoring()) {
        ar << quint8(100) << qint32(m_nUse);
        m_font.Serialize(ar);
        m_headTexts.Save(ar);
        m_footTexts.Save(ar);
    } else {
        quint8 version = 0;
        qint32 use = 0;
        ar >> version >> use;
        m_nUse = use;
        m_font.Serialize(ar);
        if (version < 100) {
            // Older records hold the two labels as plain standard texts.
            QString head, foot;
            ar >> head >> foot;
            m_headTexts.Set(head, nullptr, 1);
            m_footTexts.Set(foot, nullptr, 1);
        } else {
            m_headTexts.Load(ar);
            m_footTexts.Load(ar);
        }
    }
}

// ---- DPColumnText ----------------------------------------------------------------

DPColumnText::DPColumnText(long id, const QString& name)
    : DPColumn(id, name)
{
}

DPColumnText::~DPColumnText()
{
    StopPagination();
}

QString DPColumnText::GetDataType() const
{
    return FolionLoadString(15006);
}

void DPColumnText::SetData(const QString& text)
{
    MarkRow();
    m_strProcess = text;
}

void DPColumnText::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    if (!m_strPaginate.isEmpty()) {
        page.SelectFont(GetQFont(m_font));
        page.CalcolateText(m_strPaginate, GetDrawWidth(cellWidth), m_lines);
        for (int i = 0; i < m_lines.lines.size(); ++i)
            info.AddLine(index, m_lines.lineHeight);
    } else {
        m_lines.Clear();
    }
    DPColumn::GetRowInfo(page, info, index, cellWidth);
}

void DPColumnText::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    SelectFont(page, m_font);
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnText::GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    m_carry.GetHeadInfo(this, page, kind, info);
}

void DPColumnText::DrawHead(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    m_carry.DrawHead(this, page, rect, kind, info);
}

void DPColumnText::GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    m_carry.GetFootInfo(this, page, kind, info);
}

void DPColumnText::DrawFoot(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    m_carry.DrawFoot(this, page, rect, kind, info);
}

void DPColumnText::WriteExcel(DPExcelWriteArchive& ar)
{
    if (!m_strPaginate.isEmpty())
        ar.Text(m_strPaginate, m_nAlign);
}

void DPColumnText::ProcessWrite(DArchive& ar)
{
    ar << m_strProcess;
    m_strProcess.clear();
}

void DPColumnText::ProcessRead(DArchive& ar)
{
    ar >> m_strPaginate;
}

void DPColumnText::OnProcessInit()
{
    DPColumn::OnProcessInit();
    m_strProcess.clear();
}

void DPColumnText::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    DAvedeer* printer = GetPrinter();
    m_carry.OnPaginateInit(printer ? &printer->GetLanguage() : nullptr);
    m_strPaginate.clear();
    m_lines.Clear();
}

void DPColumnText::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumn::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(2);
    } else if (version > 102) {
        quint8 record = 0;
        ar >> record;
    }
    m_font.Serialize(ar);
    m_carry.Serialize(ar);
}

int DPColumnText::FTGet(int index, QString& text, const QStringList* languages)
{
    return m_carry.FTGet(index, text, languages);
}

void DPColumnText::FTSet(int index, const QString& text, const QStringList* languages)
{
    m_carry.FTSet(index, text, languages);
}

// ---- DPColumnTextTree ------------------------------------------------------------

DPColumnTextTree::DPColumnTextTree(long id, const QString& name)
    : DPColumnText(id, name)
{
}

DPColumnTextTree::~DPColumnTextTree()
{
    StopPagination();
}

QString DPColumnTextTree::GetDataType() const
{
    return FolionLoadString(15006) + FolionLoadString(15219);
}

void DPColumnTextTree::SetData(const QString& text, unsigned level)
{
    DPColumnText::SetData(text);
    m_nLevelProcess = static_cast<qint32>(level);
}

void DPColumnTextTree::SetDataLevel(int level)
{
    MarkRow();
    m_nLevelProcess = level;
}

int DPColumnTextTree::GetIndentPixels() const
{
    const DPSection* section = GetSection();
    return DPMetricToPixel(m_nIndent, section ? section->GetPPIx() : 600);
}

void DPColumnTextTree::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    if (!m_strPaginate.isEmpty()) {
        page.SelectFont(GetQFont(m_font));
        const int width = GetDrawWidth(cellWidth) - GetIndentPixels() * m_nLevelPaginate;
        page.CalcolateText(m_strPaginate, width, m_lines);
        for (int i = 0; i < m_lines.lines.size(); ++i)
            info.AddLine(index, m_lines.lineHeight);
    } else {
        m_lines.Clear();
    }
    DPColumn::GetRowInfo(page, info, index, cellWidth);
}

void DPColumnTextTree::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    SelectFont(page, m_font);
    QRect area = GetPosition(cell);
    area.setLeft(area.left() + GetIndentPixels() * m_nLevelPaginate);
    page.DrawTextA(area, DPPage::alignLeft, m_lines, first, last);
}

void DPColumnTextTree::ProcessWrite(DArchive& ar)
{
    DPColumnText::ProcessWrite(ar);
    WriteLevel(ar, m_nLevelProcess);
    m_nLevelProcess = 0;
}

void DPColumnTextTree::ProcessRead(DArchive& ar)
{
    DPColumnText::ProcessRead(ar);
    m_nLevelPaginate = ReadLevel(ar);
}

// ---- DPColumnTextBar -------------------------------------------------------------

DPColumnTextBar::DPColumnTextBar(long id, const QString& name)
    : DPColumnText(id, name)
{
    m_font = DPFont(160, QStringLiteral("Code 128"));
}

DPColumnTextBar::~DPColumnTextBar()
{
    StopPagination();
}

void DPColumnTextBar::SetData(const QString& text)
{
    DPColumnText::SetData(FunctionCode128(text));
}

namespace {

// Negative exactly when the n characters from i lie inside the text and are digits.
int TestNum(const QString& text, int i, int n, int length)
{
    if (i + n > length)
        return 0;
    for (int k = i + n - 1; k >= i; --k)
        if (text[k] < QLatin1Char('0') || text[k] > QLatin1Char('9'))
            return k + 1;
    return -1;
}

QChar SymbolChar(int value)
{
    return QChar(value <= 94 ? value + 32 : value + 105);
}

} // namespace

QString DPColumnTextBar::FunctionCode128(const QString& text)
{
    if (text.isEmpty())
        return QString();
    for (QChar c : text) {
        const ushort u = c.unicode();
        if (!((u >= 32 && u <= 126) || u == 203))
            return QString();
    }
    const int length = static_cast<int>(text.size());
    QString result;
    bool setC = false;
    int i = 0;
    while (i < length) {
        if (!setC) {
            const int n = (i == 0 || i + 4 == length) ? 4 : 6;
            if (TestNum(text, i, n, length) < 0) {
                result += QChar(i == 0 ? 210 : 204);
                setC = true;
            } else if (i == 0) {
                result += QChar(209);
            }
        }
        if (setC) {
            if (TestNum(text, i, 2, length) < 0) {
                const int pair = (text[i].unicode() - '0') * 10 + (text[i + 1].unicode() - '0');
                result += SymbolChar(pair);
                i += 2;
                continue;
            }
            result += QChar(205);
            setC = false;
        }
        result += text[i];
        ++i;
    }
    int sum = 0;
    for (int k = 0; k < result.size(); ++k) {
        const int c = result[k].unicode();
        const int value = c < 127 ? c - 32 : c - 105;
        sum = k == 0 ? value : (sum + k * value) % 103;
    }
    sum %= 103;
    result += SymbolChar(sum);
    result += QChar(211);
    return result;
}

void DPColumnText::WriteRtf(ScribaWriteRtfArchive& ar)
{
    if (m_strPaginate.isEmpty())
        return;
    const DAvedeer* printer = GetPrinter();
    DPWriteRtfParagraph(ar, 0, printer ? printer->GetFont(m_font) : m_font, m_strPaginate);
}
