#include <folion/DAvedeer.h>
#include <folion/DPBookmarkData.h>
#include <folion/DPColumn.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <cmath>
#include <limits>

// ---- DPColumnDouble --------------------------------------------------------------

DPColumnDouble::DPColumnDouble(long id, const QString& name)
    : DPColumn(id, name)
{
    m_nAlign = DPPage::alignRight;
}

QString DPColumnDouble::GetDataType() const
{
    return FolionLoadString(15009);
}

void DPColumnDouble::SetData(double value, const QString& format)
{
    MarkRow();
    m_dProcess = value;
    m_strFormatProcess = format;
    m_nFlagsProcess |= flagValue;
}

QString DPColumnDouble::FormatValue(double value, const QString& format) const
{
    QString text;
    if (!DNumber(value, format, text))
        return QString();
    return text;
}

void DPColumnDouble::Layout(
    DPPage& page, const QString& text, int width, DPPage::TextLines& lines) const
{
    if (m_nFitMode == fitLines) {
        page.CalcolateText(text, width, lines);
        return;
    }
    QString shown = text;
    if (m_nFitMode == fitHash && page.TextWidth(text) > width) {
        const double hash = page.TextWidth(QStringLiteral("#"));
        const int count = hash > 0 ? std::max(1, static_cast<int>(width / hash)) : 1;
        shown = QString(count, QLatin1Char('#'));
    }
    // One line, also when wider than the cell.
    page.CalcolateText(shown, std::numeric_limits<int>::max() / 2, lines);
}

bool DPColumnDouble::HasData() const
{
    if (!(m_nFlagsPaginate & flagValue))
        return false;
    return !(DNumberIsZero(m_dPaginate) && (m_nFlagsPaginate & flagZeroNoPrint));
}

QString DPColumnDouble::GetPaginateText() const
{
    if (!HasData())
        return QString();
    const double x = (m_nFlagsPaginate & flagAbsolute) ? std::fabs(m_dPaginate) : m_dPaginate;
    return FormatValue(x, m_strFormatPaginate);
}

void DPColumnDouble::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    m_lines.Clear();
    if (!HasData())
        return;
    page.SelectFont(GetQFont(m_font));
    Layout(page, GetPaginateText(), GetDrawWidth(cellWidth), m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
}

void DPColumnDouble::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    page.SelectFont(GetQFont(m_font));
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnDouble::ProcessWrite(DArchive& ar)
{
    ar << m_nFlagsProcess;
    if (m_nFlagsProcess & flagValue)
        ar << m_dProcess << m_strFormatProcess;
    m_nFlagsProcess = 0;
    m_dProcess = 0;
}

void DPColumnDouble::ProcessRead(DArchive& ar)
{
    ar >> m_nFlagsPaginate;
    m_dPaginate = 0;
    if (m_nFlagsPaginate & flagValue)
        ar >> m_dPaginate >> m_strFormatPaginate;
}

void DPColumnDouble::OnProcessInit()
{
    DPColumn::OnProcessInit();
    m_dProcess = 0;
    m_nFlagsProcess = 0;
}

void DPColumnDouble::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    m_dPaginate = 0;
    m_nFlagsPaginate = 0;
    m_lines.Clear();
}

// ---- DPColumnTotal ---------------------------------------------------------------

DPColumnTotal::DPColumnTotal(long id, const QString& name)
    : DPColumnDouble(id, name)
{
}

QString DPColumnTotal::GetDataType() const
{
    return FolionLoadString(15009) + FolionLoadString(15224);
}

void DPColumnTotal::SetFlags(quint32 flags)
{
    MarkRow();
    m_nFlagsProcess = flags | (m_nFlagsProcess & flagTotalFormat);
}

void DPColumnTotal::SetData(double value, const QString& format, unsigned flags)
{
    SetFlags(flags | flagValue);
    m_dProcess = value;
    m_strFormatProcess = format;
}

void DPColumnTotal::SetDataFlags(unsigned flags)
{
    SetFlags(flags);
}

void DPColumnTotal::SetDataValue(double value, const QString& format)
{
    SetFlags(flagValue);
    m_dProcess = value;
    m_strFormatProcess = format;
}

void DPColumnTotal::SetDataParziale(bool reset)
{
    SetFlags(reset ? 1298 : 1026);
}

void DPColumnTotal::SetDataSommano(bool reset)
{
    SetFlags(reset ? 1302 : 1286);
}

void DPColumnTotal::SetDataTotale()
{
    SetFlags(342);
}

void DPColumnTotal::SetDataTotaleZeroNoPrint()
{
    SetFlags(4438);
}

void DPColumnTotal::SetDataTotaleDataPrint()
{
    SetFlags(8534);
}

void DPColumnTotal::SetDataTotale(double value, bool set, bool printZero)
{
    quint32 flags = 8257 | flagLineBelow | flagResetTotal | flagResetSub;
    if (set)
        flags |= flagSetTotal;
    if (!printZero)
        flags |= flagZeroNoPrint;
    SetFlags(flags);
    m_dProcess = value;
}

void DPColumnTotal::SetDataTotalFormat(const QString& format, bool nextPhase)
{
    m_strTotalFormat = format;
    DAvedeer* printer = GetPrinter();
    if (!nextPhase && printer && printer->IsInProcess()) {
        MarkRow();
        m_strTotalFormatProcess = format;
        m_nFlagsProcess |= flagTotalFormat;
    }
}

void DPColumnTotal::SetDataUseCarry(bool use)
{
    MarkRow();
    m_bUseCarryProcess = use;
    m_bUseCarryChanged = true;
}

double DPColumnTotal::RoundFor(
    double value, quint32 flags, const QString& format, const QString& totalFormat)
{
    const QString& used = (flags & (flagPrintTotal | flagPrintSub)) ? totalFormat : format;
    if (!DNumberCheck(used.isEmpty() ? DNumberGeneral() : used))
        return value;
    return DNumberRound(value, used);
}

void DPColumnTotal::ProcessWrite(DArchive& ar)
{
    if (m_bUseCarryChanged) {
        m_nFlagsProcess |= flagUseCarry;
        m_bUseCarryChanged = false;
    }
    quint32 flags = m_nFlagsProcess;
    double v = m_dProcess;
    const QString format = m_strFormatProcess;
    DPColumnDouble::ProcessWrite(ar);
    if (flags & flagTotalFormat)
        ar << m_strTotalFormatProcess;
    if (flags & flagUseCarry)
        ar << quint8(m_bUseCarryProcess ? 1 : 0);
    if (flags & flagPrintTotal) {
        if (!(flags & flagSetTotal))
            v = m_dTotalProcess;
        flags |= flagValue;
    }
    if (flags & flagPrintSub) {
        if (!(flags & flagSetSub))
            v = m_dSubProcess;
        flags |= flagValue;
    }
    if (flags & flagValue) {
        const double r = RoundFor(v, flags, format, m_strTotalFormatProcess);
        if (flags & flagAddTotal) {
            m_dTotalProcess += r;
            m_nHasTotalProcess = 1;
        }
        if (flags & flagSetTotal) {
            m_dTotalProcess = r;
            m_nHasTotalProcess = 1;
        }
        if (flags & flagAddSub)
            m_dSubProcess += r;
        if (flags & flagSetSub)
            m_dSubProcess = r;
    }
    if (flags & flagResetTotal) {
        m_dTotalProcess = 0;
        m_nHasTotalProcess = 0;
    }
    if (flags & flagResetSub)
        m_dSubProcess = 0;
}

void DPColumnTotal::ProcessRead(DArchive& ar)
{
    DPColumnDouble::ProcessRead(ar);
    quint32& flags = m_nFlagsPaginate;
    if (flags & flagTotalFormat)
        ar >> m_strTotalFormatPaginate;
    if (flags & flagUseCarry) {
        quint8 use = 1;
        ar >> use;
        m_bUseCarryPaginate = use != 0;
    }
    double& value = m_dPaginate;
    if (flags & (flagPrintTotal | flagPrintSub)) {
        if ((flags & flagPrintSub) && !(flags & flagSetSub))
            value = m_dSubPaginate;
        if (flags & flagPrintTotal) {
            if (flags & flagDataPrint) {
                if (m_bDataSinceReset) {
                    flags |= flagLineAbove;
                    if (!((flags & flagSetTotal) && (flags & flagValue)))
                        value = m_dTotalPaginate;
                } else {
                    flags &= ~quint32(flagLineAbove);
                    if (!(flags & flagSetTotal) && !(flags & flagValue)) {
                        value = 0;
                        flags |= flagZeroNoPrint;
                    }
                }
            } else if (!(flags & flagSetTotal)) {
                value = m_dTotalPaginate;
            }
        }
        m_strFormatPaginate = m_strTotalFormatPaginate;
        flags |= flagValue;
    }
    const QString& format = m_strFormatPaginate;
    if (DNumberCheck(format.isEmpty() ? DNumberGeneral() : format))
        value = DNumberRound(value, format);
    m_bApplied = false;
}

void DPColumnTotal::ApplyPaginate()
{
    // Applied once per instance and pass, when the row is placed: also when a page
    // break splits the row, and also when the cell prints nothing, so that its
    // resets are never lost.
    if (m_bApplied)
        return;
    m_bApplied = true;
    const quint32 flags = m_nFlagsPaginate;
    if (flags & flagValue) {
        if (!DNumberIsZero(m_dPaginate) || !(flags & flagZeroNoPrint))
            m_bDataSinceReset = true;
        if (flags & flagAddTotal)
            m_dTotalPaginate += m_dPaginate;
        if (flags & flagAddSub)
            m_dSubPaginate += m_dPaginate;
        if (flags & flagSetTotal)
            m_dTotalPaginate = m_dPaginate;
        if (flags & flagSetSub)
            m_dSubPaginate = m_dPaginate;
    }
    if (flags & flagResetTotal) {
        m_dTotalPaginate = 0;
        m_bDataSinceReset = false;
    }
    if (flags & flagResetSub)
        m_dSubPaginate = 0;
}

bool DPColumnTotal::HasData() const
{
    return DPColumnDouble::HasData();
}

void DPColumnTotal::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    m_lines.Clear();
    if (!HasData())
        return;
    const bool total = (m_nFlagsPaginate & (flagPrintTotal | flagPrintSub)) != 0;
    page.SelectFont(GetQFont(total ? m_font : m_font));
    Layout(page, GetPaginateText(), GetDrawWidth(cellWidth), m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
    const QRect margin = GetPixelMargin();
    const int ppi = page.GetPPI();
    if (m_nFlagsPaginate & flagLineAbove)
        info.SetHeadRow(m_lineAbove.GetExtent(ppi) + margin.top());
    if (m_nFlagsPaginate & flagLineBelow)
        info.SetFootRow(m_lineBelow.GetExtent(ppi) + margin.bottom());
}

void DPColumnTotal::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    const QRect area = GetPosition(cell);
    const int ppi = page.GetPPI();
    if (first == 0 && (m_nFlagsPaginate & flagLineAbove))
        page.HBorder(
            m_lineAbove, area.left(), area.right() + 1, cell.top() - m_lineAbove.GetExtent(ppi));
    DPColumnDouble::DrawRow(page, first, last, cell);
    if (last >= m_lines.lines.size() && (m_nFlagsPaginate & flagLineBelow)) {
        const int y = cell.top() + (last - first) * m_lines.lineHeight;
        page.HBorder(m_lineBelow, area.left(), area.right() + 1, y);
    }
}

int DPColumnTotal::GetCarryHeight(DPPage& page, int cellWidth, bool)
{
    if (!m_bUseCarryPaginate)
        return 0;
    page.SelectFont(GetQFont(m_font));
    QString text;
    if (!DNumber(m_dTotalPaginate, m_strTotalFormatPaginate, text))
        text.clear();
    page.CalcolateText(
        text.isEmpty() ? QStringLiteral("0") : text, GetDrawWidth(cellWidth), m_carryLines);
    return static_cast<int>(m_carryLines.lines.size()) * m_carryLines.lineHeight;
}

bool DPColumnTotal::HasCarryValue() const
{
    return m_bUseCarryPaginate && !DNumberIsZero(m_dTotalPaginate);
}

void DPColumnTotal::DrawCarry(DPPage& page, const QRect& band, bool)
{
    if (!HasCarryValue())
        return;
    page.SelectFont(GetQFont(m_font));
    QString text;
    if (!DNumber(m_dTotalPaginate, m_strTotalFormatPaginate, text))
        return;
    const QRect area = GetPosition(band);
    DPPage::TextLines lines;
    page.CalcolateText(text, area.width(), lines);
    const int height = static_cast<int>(lines.lines.size()) * lines.lineHeight;
    page.DrawTextA(QRect(area.left(), area.bottom() + 1 - height, area.width(), height), m_nAlign,
        lines, 0, static_cast<int>(lines.lines.size()));
}

void DPColumnTotal::OnProcessInit()
{
    DPColumnDouble::OnProcessInit();
    m_dTotalProcess = 0;
    m_nHasTotalProcess = 0;
    m_dSubProcess = 0;
    m_strTotalFormatProcess = m_strTotalFormat;
    m_bUseCarryProcess = true;
    m_bUseCarryChanged = false;
}

void DPColumnTotal::OnPaginateInit()
{
    DPColumnDouble::OnPaginateInit();
    m_dTotalPaginate = 0;
    m_dSubPaginate = 0;
    m_bDataSinceReset = false;
    m_strTotalFormatPaginate = m_strTotalFormat;
    m_bUseCarryPaginate = true;
    m_bApplied = true;
}

// ---- DPColumnPageNumber ----------------------------------------------------------

DPColumnPageNumber::DPColumnPageNumber(long id, const QString& name)
    : DPColumn(id, name)
    , m_strFormat(FolionLoadString(15004))
{
    m_nAlign = DPPage::alignRight;
}

QString DPColumnPageNumber::GetDataType() const
{
    return FolionLoadString(15005);
}

void DPColumnPageNumber::SetData(int kind, long key)
{
    MarkRow();
    m_nKindProcess = kind;
    m_nKeyProcess = static_cast<qint32>(key);
}

QString DPColumnPageNumber::GetPaginateText() const
{
    if (m_nKindPaginate < 0)
        return QString();
    DAvedeer* printer = GetPrinter();
    if (!printer)
        return QString();
    DPBookmarkData& data = printer->GetBookmarkData();
    if (data.FindBookmark(m_nKindPaginate, m_nKeyPaginate) < 0)
        return QString();
    QString text;
    if (!DNumber(double(data.GetBookmarkPage(m_nKindPaginate, m_nKeyPaginate)), m_strFormat, text))
        return QString();
    return text;
}

void DPColumnPageNumber::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    m_lines.Clear();
    const QString text = GetPaginateText();
    if (text.isEmpty())
        return;
    page.SelectFont(GetQFont(m_font));
    page.CalcolateText(text, GetDrawWidth(cellWidth), m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
}

void DPColumnPageNumber::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    page.SelectFont(GetQFont(m_font));
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnPageNumber::ProcessWrite(DArchive& ar)
{
    ar << m_nKindProcess << m_nKeyProcess;
    m_nKindProcess = -1;
    m_nKeyProcess = 0;
}

void DPColumnPageNumber::ProcessRead(DArchive& ar)
{
    ar >> m_nKindPaginate >> m_nKeyPaginate;
}

void DPColumnPageNumber::OnProcessInit()
{
    DPColumn::OnProcessInit();
    m_nKindProcess = -1;
    m_nKeyProcess = 0;
}

void DPColumnPageNumber::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    m_nKindPaginate = -1;
    m_nKeyPaginate = 0;
}

// ---- DPColumnDateTime ----------------------------------------------------------

DPColumnDateTime::DPColumnDateTime(long id, const QString& name)
    : DPColumn(id, name)
{
}

QString DPColumnDateTime::GetDataType() const
{
    return FolionLoadString(15008);
}

void DPColumnDateTime::SetData(const CDate& value, const QString& format)
{
    MarkRow();
    m_valueProcess = value;
    m_strFormatProcess = format;
}

void DPColumnDateTime::ResetData()
{
    m_valueProcess = CDate();
}

bool DPColumnDateTime::HasData() const
{
    return m_valuePaginate.GetStatus() == CDate::valid;
}

QString DPColumnDateTime::GetPaginateText() const
{
    if (!HasData())
        return QString();
    QString text;
    if (!DDate(m_valuePaginate, m_strFormatPaginate.isEmpty() ? DDateShort(0) : m_strFormatPaginate,
            text))
        return QString();
    return text;
}

void DPColumnDateTime::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    m_lines.Clear();
    if (!HasData())
        return;
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    page.SelectFont(GetQFont(m_font));
    page.CalcolateText(GetPaginateText(), GetDrawWidth(cellWidth), m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
}

void DPColumnDateTime::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    page.SelectFont(GetQFont(m_font));
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnDateTime::ProcessWrite(DArchive& ar)
{
    ar << m_valueProcess.m_dt << qint32(m_valueProcess.GetStatus());
    if (m_valueProcess.GetStatus() == CDate::valid)
        ar << m_strFormatProcess;
    m_valueProcess = CDate();
    m_strFormatProcess.clear();
}

void DPColumnDateTime::ProcessRead(DArchive& ar)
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

void DPColumnDateTime::OnProcessInit()
{
    DPColumn::OnProcessInit();
    m_valueProcess = CDate();
}

void DPColumnDateTime::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    m_valuePaginate = CDate();
    m_lines.Clear();
}
