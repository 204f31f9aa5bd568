#include <folion/DAvedeer.h>
#include <folion/DPBookmarkData.h>
#include <folion/DPColumn.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPHeadFootList.h>
#include <folion/DPRtfWriteArchive.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include "columns/DPRtfRecord.h"

#include <kernix/DArchive.h>
#include <kernix/DDate.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DParserToken.h>

#include <scriba/ScribaWriteRtfArchive.h>

#include <QPainter>

#include <cmath>
#include <limits>

// ---- DPColumnDouble --------------------------------------------------------------

DPColumnDouble::DPColumnDouble(long id, const QString& name)
    : DPColumn(id, name)
{
    m_nAlign = DPPage::alignRight;
}

DPColumnDouble::~DPColumnDouble()
{
    StopPagination();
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

void DPColumnDouble::SetData(double value, const QString& format, int dotLines)
{
    SetData(value, format);
    m_nDotLinesProcess = dotLines < 1 ? m_nDefaultDotLines : dotLines;
}

void DPColumnDouble::SetDataLevel(int level)
{
    MarkRow();
    m_nLevelProcess = level;
}

void DPColumnDouble::SetDataFont(long id)
{
    MarkRow();
    m_nDataFontProcess = id;
}

void DPColumnDouble::SetFont(long id, const DPFont& font)
{
    for (DataFont_t& entry : m_dataFonts) {
        if (entry.id == id) {
            entry.font = font;
            return;
        }
    }
}

void DPColumnDouble::DefineDataFont(long id, const QString& name)
{
    m_dataFonts.append(DataFont_t {id, DPFont(), name});
}

void DPColumnDouble::DefineDataFontLevel(long first, const QString& nameFormat)
{
    const QString format = nameFormat.isEmpty() ? FolionLoadString(15013) : nameFormat;
    for (int level = 1; level <= 9; ++level)
        DefineDataFont(first + level - 1, format.arg(level));
    m_nFirstLevelFont = first;
}

const DPFont& DPColumnDouble::GetDataFont(long id, int level) const
{
    if (id == 0 && m_nFirstLevelFont > 0 && level >= 1 && level <= 9)
        id = m_nFirstLevelFont + level - 1;
    if (id != 0)
        for (const DataFont_t& entry : m_dataFonts)
            if (entry.id == id)
                return entry.font;
    return m_font;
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
    if (m_nDotLinesPaginate > 0)
        return true;
    if (!(m_nFlagsPaginate & flagValue))
        return false;
    return !(DNumberIsZero(m_dPaginate) && (m_nFlagsPaginate & flagZeroNoPrint));
}

QString DPColumnDouble::GetPaginateText() const
{
    if (!HasData())
        return QString();
    // Outputs without a page (text, exports) get ten dots for a dotted cell.
    if (m_nDotLinesPaginate > 0)
        return QString(10, QLatin1Char('.'));
    const double x = (m_nFlagsPaginate & flagAbsolute) ? std::fabs(m_dPaginate) : m_dPaginate;
    return FormatValue(x, m_strFormatPaginate);
}

void DPColumnDouble::WriteRtf(ScribaWriteRtfArchive& ar)
{
    const QString text = GetPaginateText();
    if (text.isEmpty())
        return;
    const DPFont& font = GetDataFont(m_nDataFontPaginate, m_nLevelPaginate);
    const DAvedeer* printer = GetPrinter();
    DPWriteRtfParagraph(ar, m_nAlign, printer ? printer->GetFont(font) : font, text);
}

void DPColumnDouble::WriteExcel(DPExcelWriteArchive& ar)
{
    if (!HasData())
        return;
    if (m_nDotLinesPaginate > 0)
        ar.Text(QString(10, QLatin1Char('.')), m_nAlign);
    else
        ar.Number(m_dPaginate, m_nAlign);
}

void DPColumnDouble::GetRowInfo(DPPage& page, DPRowInfo& info, int index, int cellWidth)
{
    DPColumn::GetRowInfo(page, info, index, cellWidth);
    m_lines.Clear();
    m_bFill = false;
    if (!HasData())
        return;
    page.SelectFont(GetQFont(GetDataFont(m_nDataFontPaginate, m_nLevelPaginate)));
    int width = GetDrawWidth(cellWidth);
    if (m_nLevelPaginate > 0)
        width -= m_nLevelPaginate * IndentPixels(page);
    if (m_nDotLinesPaginate > 0) {
        // Dots across the width, one line for all the dotted lines.
        const double dot = page.TextWidth(QStringLiteral("."));
        const int count = dot > 0 ? std::max(0, static_cast<int>(width / dot)) : 0;
        page.CalcolateText(
            QString(count, QLatin1Char('.')), std::numeric_limits<int>::max() / 2, m_lines);
        m_lines.lineHeight *= m_nDotLinesPaginate;
        info.AddLine(index, m_lines.lineHeight);
        return;
    }
    const double x = (m_nFlagsPaginate & flagAbsolute) ? std::fabs(m_dPaginate) : m_dPaginate;
    QString text;
    DNumberDraw draw(nullptr, width);
    if (!DNumber(x, m_strFormatPaginate, text, &draw))
        return;
    m_bFill = draw.m_bFill != 0;
    m_nColorPaginate = draw.m_nColor;
    Layout(page, text, width, m_lines);
    for (int i = 0; i < m_lines.lines.size(); ++i)
        info.AddLine(index, m_lines.lineHeight);
}

DPFont DPColumnDouble::PaginateFont() const
{
    return GetDataFont(m_nDataFontPaginate, m_nLevelPaginate);
}

DPFont DPColumnTotal::PaginateFont() const
{
    if (m_bTotalFont && (m_nFlagsPaginate & (flagPrintTotal | flagPrintSub)))
        return m_totalFont;
    return DPColumnDouble::PaginateFont();
}

void DPColumnDouble::PaginateCalcolate(DParserResult& result)
{
    if (m_nFlagsPaginate & flagValue)
        result.SetNumber(m_dPaginate);
    else
        result.m_nKind = DParserResult::kindMissing;
}

int DPColumnDouble::IndentPixels(const DPPage& page) const
{
    return DPMetricToPixel(m_nIndent, page.GetPPI());
}

void DPColumnDouble::DrawRow(DPPage& page, int first, int last, const QRect& cell)
{
    if (m_lines.lines.isEmpty())
        return;
    SelectFont(page, PaginateFont(), m_nColorPaginate);
    QRect area = GetPosition(cell);
    if (m_nLevelPaginate > 0) {
        const int shift = m_nLevelPaginate * IndentPixels(page);
        if (m_bFill || DPPage::HorizontalAlign(m_nAlign) == DPPage::alignRight)
            area.setRight(area.right() - shift);
        else
            area.setLeft(area.left() + shift);
    }
    if (m_nDotLinesPaginate > 0) {
        const int step = m_lines.lineHeight / m_nDotLinesPaginate;
        DPPage::TextLines one = m_lines;
        one.lineHeight = step;
        for (int i = 0; i < m_nDotLinesPaginate; ++i)
            page.DrawTextA(QRect(area.left(), area.top() + i * step, area.width(), step),
                DPPage::alignLeft, one, 0, 1);
        return;
    }
    page.DrawTextA(area, m_nAlign, m_lines, first, last);
}

void DPColumnDouble::ProcessWrite(DArchive& ar)
{
    quint32 flags = m_nFlagsProcess & ~(flagLevel | flagDataFont | flagDotLines);
    if (m_nLevelProcess > 0)
        flags |= flagLevel;
    if (m_nDataFontProcess > 0)
        flags |= flagDataFont;
    if (m_nDotLinesProcess > 0)
        flags |= flagDotLines;
    ar << flags;
    if (flags & flagValue)
        ar << m_dProcess << m_strFormatProcess;
    if (flags & flagLevel)
        ar << qint32(m_nLevelProcess);
    if (flags & flagDataFont)
        ar << qint32(m_nDataFontProcess);
    if (flags & flagDotLines)
        ar << qint32(m_nDotLinesProcess);
    m_nFlagsProcess = 0;
    m_dProcess = 0;
    m_strFormatProcess.clear();
    m_nLevelProcess = 0;
    m_nDataFontProcess = 0;
    m_nDotLinesProcess = 0;
}

namespace {

constexpr qint32 maxStreamCount = 255;

} // namespace

void DPColumnDouble::ProcessRead(DArchive& ar)
{
    ar >> m_nFlagsPaginate;
    m_dPaginate = 0;
    m_strFormatPaginate.clear();
    if (m_nFlagsPaginate & flagValue)
        ar >> m_dPaginate >> m_strFormatPaginate;
    qint32 level = 0, font = 0, dots = 0;
    if (m_nFlagsPaginate & flagLevel)
        ar >> level;
    if (m_nFlagsPaginate & flagDataFont)
        ar >> font;
    if (m_nFlagsPaginate & flagDotLines)
        ar >> dots;
    // The stream comes from a file: a count that no module gives (and that would
    // draw for ever or overflow the measures) is damage.
    if (level < 0 || level > maxStreamCount || font < 0 || dots < 0 || dots > maxStreamCount)
        throw DArchiveException(DArchiveException::badData);
    m_nLevelPaginate = level;
    m_nDataFontPaginate = font;
    m_nDotLinesPaginate = dots;
}

void DPColumnDouble::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumn::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(3);
        m_font.Serialize(ar);
        ar << qint32(m_nFitMode) << qint32(m_nIndent) << qint32(m_dataFonts.size());
        for (DataFont_t& entry : m_dataFonts) {
            ar << qint32(entry.id);
            entry.font.Serialize(ar);
        }
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    m_font.Serialize(ar);
    qint32 fit = 0;
    if (record >= 2)
        ar >> fit;
    m_nFitMode = (fit >= fitOverwrite && fit <= fitHash) ? fit : fitOverwrite;
    if (record < 3)
        return;
    qint32 indent = 284, count = 0;
    ar >> indent >> count;
    m_nIndent = indent;
    if (count < 0)
        throw DArchiveException(DArchiveException::badData);
    for (qint32 i = 0; i < count; ++i) {
        qint32 id = 0;
        DPFont font;
        ar >> id;
        font.Serialize(ar);
        for (DataFont_t& entry : m_dataFonts)
            if (entry.id == id)
                entry.font = font;
    }
}

void DPColumnDouble::OnProcessInit()
{
    DPColumn::OnProcessInit();
    m_dProcess = 0;
    m_nFlagsProcess = 0;
    m_strFormatProcess.clear();
    m_nLevelProcess = 0;
    m_nDataFontProcess = 0;
    m_nDotLinesProcess = 0;
}

void DPColumnDouble::OnPaginateInit()
{
    DPColumn::OnPaginateInit();
    m_dPaginate = 0;
    m_nFlagsPaginate = 0;
    m_strFormatPaginate.clear();
    m_nLevelPaginate = 0;
    m_nDataFontPaginate = 0;
    m_nDotLinesPaginate = 0;
    m_lines.Clear();
}

// ---- DPColumnTotal ---------------------------------------------------------------

DPColumnTotal::DPColumnTotal(long id, const QString& name)
    : DPColumnDouble(id, name)
{
}

DPColumnTotal::~DPColumnTotal()
{
    StopPagination();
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
    page.SelectFont(GetQFont(total && m_bTotalFont ? m_totalFont : m_font));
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

int DPColumnTotal::CarryHeight(DPPage& page)
{
    const int cellWidth = CellWidth();
    page.SelectFont(GetQFont(GetCarryFont()));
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

void DPColumnTotal::GetHeadInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    if (!(kind & DPHeadFootList::kindPage) || !m_bUseCarryPaginate)
        return;
    info.SetCarry(0, CarryHeight(page), 0);
    if (HasCarryValue())
        info.SetPrintCarry();
}

void DPColumnTotal::GetFootInfo(DPPage& page, unsigned char kind, DPHeadFootInfo& info)
{
    GetHeadInfo(page, kind, info);
}

void DPColumnTotal::DrawHead(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    if ((kind & DPHeadFootList::kindPage) && info.IsPrintCarry())
        DrawCarry(page, rect);
}

void DPColumnTotal::DrawFoot(
    DPPage& page, const QRect& rect, unsigned char kind, const DPHeadFootInfo& info)
{
    DrawHead(page, rect, kind, info);
}

void DPColumnTotal::DrawCarry(DPPage& page, const QRect& band)
{
    if (!HasCarryValue())
        return;
    SelectFont(page, GetCarryFont());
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

DPColumnPageNumber::~DPColumnPageNumber()
{
    StopPagination();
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
    SelectFont(page, m_font);
    QPainter* painter = page.GetDC();
    if (m_nLink && painter) {
        painter->save();
        painter->setPen(QColor(0, 0, 255));
    }
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
    if (m_nLink && painter)
        painter->restore();
}

void DPColumnPageNumber::WriteRtf(ScribaWriteRtfArchive& ar)
{
    const QString text = GetPaginateText();
    if (text.isEmpty())
        return;
    DAvedeer* printer = GetPrinter();
    const DPFont font = printer ? printer->GetFont(m_font) : m_font;
    DPRtfCell::BeginParagraph(ar);
    ar.Control(m_strFormat.contains(QLatin1Char('*')) ? "qr" : "ql");
    const QString name = DPBookmarkData::BookmarkName(m_nKindPaginate, m_nKeyPaginate);
    if (m_nLink)
        ar.BeginFieldHyperlinkBookmark(name);
    ar.BeginFieldRifBookmarkPage(name);
    ar.BeginGroup();
    font.WriteRtf(ar, m_nLink ? QColor(0, 0, 255) : font.GetQColor());
    ar.Word(text);
    ar.EndGroup();
    ar.EndField();
    if (m_nLink)
        ar.EndField();
    DPRtfCell::EndParagraph(ar);
}

void DPColumnPageNumber::WriteExcel(DPExcelWriteArchive& ar)
{
    const QString text = GetPaginateText();
    if (!text.isEmpty())
        ar.Text(text, m_nAlign);
}

void DPColumnPageNumber::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumn::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(1);
        m_font.Serialize(ar);
        ar << m_strFormat;
        return;
    }
    quint8 record = 0;
    if (version > 102)
        ar >> record;
    m_font.Serialize(ar);
    ar >> m_strFormat;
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

DPColumnDateTime::~DPColumnDateTime()
{
    StopPagination();
}

void DPColumnDateTime::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumn::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(1);
        m_font.Serialize(ar);
        return;
    }
    quint8 record = 0;
    ar >> record;
    m_font.Serialize(ar);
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

void DPColumnDateTime::WriteExcel(DPExcelWriteArchive& ar)
{
    if (HasData())
        ar.DateTime(m_valuePaginate, m_nAlign);
}

void DPColumnDateTime::WriteRtf(ScribaWriteRtfArchive& ar)
{
    const QString text = GetPaginateText();
    if (text.isEmpty())
        return;
    const DAvedeer* printer = GetPrinter();
    DPWriteRtfParagraph(ar, m_nAlign, printer ? printer->GetFont(m_font) : m_font, text);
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
    SelectFont(page, m_font);
    page.DrawTextA(GetPosition(cell), m_nAlign, m_lines, first, last);
}

void DPColumnDateTime::ProcessWrite(DArchive& ar)
{
    DPWriteDateRecord(ar, m_valueProcess, m_strFormatProcess);
    m_valueProcess = CDate();
    m_strFormatProcess.clear();
}

void DPColumnDateTime::ProcessRead(DArchive& ar)
{
    DPReadDateRecord(ar, m_valuePaginate, m_strFormatPaginate);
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
