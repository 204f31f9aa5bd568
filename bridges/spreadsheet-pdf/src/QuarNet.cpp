// The exports: argument conversion, the one current workbook and result
// normalisation. The work is done by the spreadsheet engine (workbook/), the form
// layer (pdf/) and the thumbnail maker (thumbnail/).

#include <quarnet/QuarNet.h>

#include "pdf/DPDFForm.h"
#include "thumbnail/DFileThumbnail.h"
#include "workbook/DXLSNumberFormat.h"
#include "workbook/DXLSWorkbook.h"

#include <kernix/DCodePage.h>

#include <QDateTime>
#include <QImage>
#include <QVariant>
#include <QtDebug>

#include <memory>
#include <new>

namespace {

constexpr qint64 kMaxRangeCells = 1000000;

// The current workbook: replaced by create and open, released at process end.
std::unique_ptr<DXLSWorkbook>& Current()
{
    static std::unique_ptr<DXLSWorkbook> workbook;
    return workbook;
}

QString Text(const char* text)
{
    return text ? DFromAnsi(QByteArrayView(text)) : QString();
}

void CopyOut(QByteArray* out, const QString& text)
{
    if (!out)
        return;
    if (text.isEmpty())
        out->clear();
    else
        *out = DToAnsi(text);
}

// Runs one export: the default result when no workbook is current or anything
// fails inside.
template <typename Fn> int Run(int defaultResult, Fn fn)
{
    DXLSWorkbook* workbook = Current().get();
    if (!workbook)
        return defaultResult;
    try {
        return fn(*workbook);
    } catch (const std::exception& e) {
        qWarning("QuarNet: %s", e.what());
        return defaultResult;
    }
}

bool CellRange(int row, int col, bool base0, DXLSRange& range)
{
    if (!base0) {
        --row;
        --col;
    }
    if (row < 0 || col < 0 || row >= kXLSMaxRows || col >= kXLSMaxCols)
        return false;
    range = {row, col, row, col};
    return true;
}

bool TextRange(const char* text, DXLSRange& range)
{
    return DXLSParseRange(Text(text), range) && range.CellCount() <= kMaxRangeCells;
}

// 0x00BBGGRR from the callers to 0xRRGGBB.
std::optional<int> Colour(int bgr)
{
    if (bgr < 0)
        return std::nullopt;
    return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

std::optional<int> Components(int r, int g, int b)
{
    if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
        return std::nullopt;
    return (r << 16) | (g << 8) | b;
}

DXLSFormat Format(int hAlign, int vAlign, int bold, int italic, int interiorColor)
{
    DXLSFormat format;
    if (hAlign >= 0 && hAlign <= 3)
        format.hAlign = hAlign;
    if (vAlign >= 0 && vAlign <= 3)
        format.vAlign = vAlign;
    if (bold >= 0)
        format.bold = bold != 0;
    if (italic >= 0)
        format.italic = italic != 0;
    format.fillColor = Colour(interiorColor);
    return format;
}

DXLSFormat HeadFormat()
{
    DXLSFormat format;
    format.bold = true;
    format.hAlign = QuarNetCodes::hCenter;
    format.vAlign = QuarNetCodes::vCenter;
    format.fillColor = QuarNetCodes::kHeadFillColor;
    for (int side = 0; side < 4; ++side)
        format.borderStyle[side] = QuarNetCodes::borderThin;
    return format;
}

int SetVariant(DXLSWorkbook& w, int pos, const DXLSRange& range, bool merge, const QVariant* obj,
    const DXLSFormat& format, int width)
{
    const QVariant value = obj ? *obj : QVariant();
    if (!value.isValid() || value.isNull())
        return w.SetValue(pos, range, merge, DXLSWorkbook::valueClear, 0, QString(), format, width);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return w.SetValue(pos, range, merge, DXLSWorkbook::valueBoolean, value.toBool() ? 1 : 0,
            QString(), format, width);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return w.SetValue(pos, range, merge, DXLSWorkbook::valueNumber, value.toDouble(), QString(),
            format, width);
    case QMetaType::QDate:
        return w.SetValue(pos, range, merge, DXLSWorkbook::valueDate,
            DXLSDateToSerial(QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)), QString(), format,
            width);
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        return w.SetValue(pos, range, merge, DXLSWorkbook::valueDate,
            DXLSDateToSerial(QDateTime(date.date(), date.time(), Qt::UTC)), QString(), format,
            width);
    }
    default:
        return w.SetValue(
            pos, range, merge, DXLSWorkbook::valueText, 0, value.toString(), format, width);
    }
}

int ReadText(int pos, int row, int col, QByteArray* out, bool base0, int which)
{
    return Run(0, [&](DXLSWorkbook& w) {
        QString text;
        DXLSRange range;
        if (CellRange(row, col, base0, range)) {
            if (const DXLSCell* cell = w.Cell(pos, range.r1, range.c1)) {
                if (which == 0)
                    text = w.DisplayText(*cell);
                else
                    text = w.ValueText(*cell, which == 2);
            }
        }
        CopyOut(out, text);
        return 1;
    });
}

int ReadDouble(DXLSWorkbook& w, int pos, const DXLSRange& range, double* dVal,
    QByteArray* strFormat, QByteArray* strFormula)
{
    if (!w.Sheet(pos))
        return 0;
    const DXLSCell* cell = w.Cell(pos, range.r1, range.c1);
    const bool number
        = cell && (cell->kind == DXLSCell::kindNumber || cell->kind == DXLSCell::kindBoolean);
    if (dVal)
        *dVal = number ? cell->number : 0.0;
    CopyOut(strFormat, cell ? w.NumberFormatOf(*cell) : QStringLiteral("General"));
    CopyOut(strFormula,
        cell && !cell->formula.isEmpty() ? QLatin1Char('=') + cell->formula : QString());
    return number ? 1 : 0;
}

int Borders(DXLSWorkbook& w, int pos, const DXLSRange& range, const int* style, const int* r,
    const int* g, const int* b)
{
    if (!style || !r || !g || !b)
        return 0;
    int colors[4];
    for (int side = 0; side < 4; ++side)
        colors[side] = Components(r[side], g[side], b[side]).value_or(-1);
    return w.SetBorders(pos, range, style, colors);
}

} // namespace

extern "C" {

int XLSCreateNew()
{
    Current() = std::make_unique<DXLSWorkbook>();
    return Current()->CreateNewXLSFile();
}

int XLSCreateNewWorkbook(int NumSheets)
{
    return Run(0, [&](DXLSWorkbook& w) { return w.CreateNewWorkbook(NumSheets); });
}

int XLSOpen(const char* strFileName)
{
    const QString path = Text(strFileName);
    Current() = std::make_unique<DXLSWorkbook>();
    return Run(0, [&](DXLSWorkbook& w) { return w.OpenXLSFile(path, false); });
}

int XLSOpenReadOnly(const char* strFileName)
{
    const QString path = Text(strFileName);
    Current() = std::make_unique<DXLSWorkbook>();
    return Run(0, [&](DXLSWorkbook& w) { return w.OpenXLSFile(path, true); });
}

int XLSSave(const char* strFileName)
{
    return Run(0, [&](DXLSWorkbook& w) { return w.SaveXLSFile(Text(strFileName), 0); });
}

int XLSSaveAs(const char* strFileName, int nVersion)
{
    return Run(0, [&](DXLSWorkbook& w) { return w.SaveXLSFile(Text(strFileName), nVersion); });
}

int XLSWorksheetCount()
{
    return Run(0, [&](DXLSWorkbook& w) { return w.WorksheetCount(); });
}

int XLSGetWorksheetName(int nPos, QByteArray* strName)
{
    return Run(0, [&](DXLSWorkbook& w) {
        CopyOut(strName, w.WorksheetName(nPos));
        return 1;
    });
}

int XLSSetWorksheetName(int nPos, const char* strName)
{
    return Run(0, [&](DXLSWorkbook& w) { return w.SetWorksheetName(nPos, Text(strName)); });
}

int XLSGetUsedRangeNumRows(int nPosWorksheet)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        return w.UsedRange(nPosWorksheet, range) ? range.r2 - range.r1 + 1 : 0;
    });
}

int XLSGetUsedRangeNumCols(int nPosWorksheet)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        return w.UsedRange(nPosWorksheet, range) ? range.c2 - range.c1 + 1 : 0;
    });
}

int XLSGetUsedRangeRC(
    int nPosWorksheet, int* nFirstRow, int* nFirstCol, int* nLastRow, int* nLastCol)
{
    return Run(0, [&](DXLSWorkbook& w) {
        if (!w.Sheet(nPosWorksheet))
            return 0;
        DXLSRange range;
        const bool any = w.UsedRange(nPosWorksheet, range);
        if (nFirstRow)
            *nFirstRow = any ? range.r1 + 1 : 0;
        if (nFirstCol)
            *nFirstCol = any ? range.c1 + 1 : 0;
        if (nLastRow)
            *nLastRow = any ? range.r2 + 1 : 0;
        if (nLastCol)
            *nLastCol = any ? range.c2 + 1 : 0;
        return 1;
    });
}

int XLSSetTextAsHead(
    int nPosWorksheet, int nRow, int nCol, const char* strText, int nWidth, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return w.SetValue(nPosWorksheet, range, false, DXLSWorkbook::valueText, 0, Text(strText),
            HeadFormat(), nWidth);
    });
}

int XLSSetTextAsHead2(
    int nPosWorksheet, const char* strRange, const char* strText, int nWidth, bool bMerge)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return w.SetValue(nPosWorksheet, range, bMerge, DXLSWorkbook::valueText, 0, Text(strText),
            HeadFormat(), nWidth);
    });
}

int XLSSetText(int nPosWorksheet, int nRow, int nCol, const char* strText, int nWidth, int hAlign,
    int vAlign, int bBold, int bItalic, int nInteriorColor, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return w.SetValue(nPosWorksheet, range, false, DXLSWorkbook::valueText, 0, Text(strText),
            Format(hAlign, vAlign, bBold, bItalic, nInteriorColor), nWidth);
    });
}

int XLSSetText2(int nPosWorksheet, const char* strRange, const char* strText, int nWidth,
    int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bMerge)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return w.SetValue(nPosWorksheet, range, bMerge, DXLSWorkbook::valueText, 0, Text(strText),
            Format(hAlign, vAlign, bBold, bItalic, nInteriorColor), nWidth);
    });
}

int XLSSetValue2(int nPosWorksheet, int nRow, int nCol, const QVariant* obj, int nWidth, int hAlign,
    int vAlign, int bBold, int bItalic, int nInteriorColor, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return SetVariant(w, nPosWorksheet, range, false, obj,
            Format(hAlign, vAlign, bBold, bItalic, nInteriorColor), nWidth);
    });
}

int XLSSetValue22(int nPosWorksheet, const char* strRange, const QVariant* obj, int nWidth,
    int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bMerge)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return SetVariant(w, nPosWorksheet, range, bMerge, obj,
            Format(hAlign, vAlign, bBold, bItalic, nInteriorColor), nWidth);
    });
}

int XLSSetFormula(int nPosWorksheet, int nRow, int nCol, const char* strFormula, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return w.SetFormula(nPosWorksheet, range, false, Text(strFormula));
    });
}

int XLSSetFormula2(int nPosWorksheet, const char* strRange, const char* strFormula, bool bMerge)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return w.SetFormula(nPosWorksheet, range, bMerge, Text(strFormula));
    });
}

int XLSSetDouble(int nPosWorksheet, int nRow, int nCol, double dVal, const char* strFormat,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        DXLSFormat format = Format(hAlign, vAlign, bBold, bItalic, nInteriorColor);
        if (!Text(strFormat).isEmpty())
            format.numberFormat = Text(strFormat);
        return w.SetValue(nPosWorksheet, range, false, DXLSWorkbook::valueNumber, dVal, QString(),
            format, nWidth);
    });
}

int XLSSetDouble2(int nPosWorksheet, const char* strRange, double dVal, const char* strFormat,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bMerge)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        DXLSFormat format = Format(hAlign, vAlign, bBold, bItalic, nInteriorColor);
        if (!Text(strFormat).isEmpty())
            format.numberFormat = Text(strFormat);
        return w.SetValue(nPosWorksheet, range, bMerge, DXLSWorkbook::valueNumber, dVal, QString(),
            format, nWidth);
    });
}

int XLSSetStyle(int nPosWorksheet, int nRow, int nCol, int hAlign, int vAlign, int bBold,
    int bItalic, int nInteriorColor, bool bBase0)
{
    Run(1, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (CellRange(nRow, nCol, bBase0, range))
            w.SetFormat(
                nPosWorksheet, range, Format(hAlign, vAlign, bBold, bItalic, nInteriorColor));
        return 1;
    });
    return 1;
}

int XLSSetStyle2(int nPosWorksheet, const char* strRange, int hAlign, int vAlign, int bBold,
    int bItalic, int nInteriorColor)
{
    Run(1, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (TextRange(strRange, range))
            w.SetFormat(
                nPosWorksheet, range, Format(hAlign, vAlign, bBold, bItalic, nInteriorColor));
        return 1;
    });
    return 1;
}

int XLSUseStyle(int nPosWorksheet, int nRow, int nCol, int nIdxStyle, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return w.UseStyle(nPosWorksheet, range, nIdxStyle);
    });
}

int XLSUseStyle2(int nPosWorksheet, const char* strRange, int nIdxStyle)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return w.UseStyle(nPosWorksheet, range, nIdxStyle);
    });
}

int XLSSetBorders(int nPosWorksheet, int nRow, int nCol, const int* nBorderLineStyle,
    const int* nBorderLineColorR, const int* nBorderLineColorG, const int* nBorderLineColorB,
    bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return Borders(w, nPosWorksheet, range, nBorderLineStyle, nBorderLineColorR,
            nBorderLineColorG, nBorderLineColorB);
    });
}

int XLSSetBorders2(int nPosWorksheet, const char* strRange, const int* nBorderLineStyle,
    const int* nBorderLineColorR, const int* nBorderLineColorG, const int* nBorderLineColorB)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!TextRange(strRange, range))
            return 0;
        return Borders(w, nPosWorksheet, range, nBorderLineStyle, nBorderLineColorR,
            nBorderLineColorG, nBorderLineColorB);
    });
}

int XLSClearText(int nPosWorksheet, int nRow, int nCol, int nHow, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return w.Clear(nPosWorksheet, range, nHow);
    });
}

int XLSCopyRange(int nPosWorksheet, const char* strRangeFrom, const char* strRangeTo)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange from;
        DXLSRange to;
        if (!TextRange(strRangeFrom, from) || !DXLSParseRange(Text(strRangeTo), to))
            return 0;
        return w.CopyRange(nPosWorksheet, from, to);
    });
}

int XLSAppendRowsAfter(
    int nPosWorksheet, int nRow, int nCount, bool bCopyFormatFromPrev, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        return w.AppendRowsAfter(
            nPosWorksheet, bBase0 ? nRow : nRow - 1, nCount, bCopyFormatFromPrev);
    });
}

int XLSCreateNewChart(int nPosWorksheet, const char* strDataRange, const char* strChartName,
    const char* strTitle, const char* strPrimaryCategoryAxisTitle,
    const char* strPrimaryValueAxisTitle, bool bIsSeriesInRows, bool bHasLegend, int nChartType)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSChart chart;
        if (!TextRange(strDataRange, chart.data))
            return 0;
        chart.name = Text(strChartName);
        chart.title = Text(strTitle);
        chart.categoryTitle = Text(strPrimaryCategoryAxisTitle);
        chart.valueTitle = Text(strPrimaryValueAxisTitle);
        chart.seriesInRows = bIsSeriesInRows;
        chart.hasLegend = bHasLegend;
        chart.type = nChartType;
        return w.CreateNewChart(nPosWorksheet, chart);
    });
}

int XLSCreateNewAutofilter(int nPosWorksheet, const char* strDataRange)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!DXLSParseRange(Text(strDataRange), range))
            return 0;
        return w.CreateNewAutofilter(nPosWorksheet, range);
    });
}

int XLSGetDisplayText(int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0)
{
    return ReadText(nPosWorksheet, nRow, nCol, strText, bBase0, 0);
}

int XLSGetValueText(int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0)
{
    return ReadText(nPosWorksheet, nRow, nCol, strText, bBase0, 1);
}

int XLSGetValue2Text(int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0)
{
    return ReadText(nPosWorksheet, nRow, nCol, strText, bBase0, 2);
}

int XLSGetFormula(int nPosWorksheet, int nRow, int nCol, QByteArray* strFormula, bool bBase0)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!w.Sheet(nPosWorksheet) || !CellRange(nRow, nCol, bBase0, range))
            return 0;
        const DXLSCell* cell = w.Cell(nPosWorksheet, range.r1, range.c1);
        QString text;
        if (cell)
            text = cell->formula.isEmpty() ? w.ValueText(*cell, true)
                                           : QLatin1Char('=') + cell->formula;
        CopyOut(strFormula, text);
        return 1;
    });
}

int XLSGetValueDouble(int nPosWorksheet, int nRow, int nCol, double* dVal, QByteArray* strFormat,
    QByteArray* strFormula, bool bBase0)
{
    if (dVal)
        *dVal = 0.0;
    if (strFormat)
        strFormat->clear();
    if (strFormula)
        strFormula->clear();
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!CellRange(nRow, nCol, bBase0, range))
            return 0;
        return ReadDouble(w, nPosWorksheet, range, dVal, strFormat, strFormula);
    });
}

int XLSGetValueDouble2(int nPosWorksheet, const char* strRange, double* dVal, QByteArray* strFormat,
    QByteArray* strFormula)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSRange range;
        if (!DXLSParseRange(Text(strRange), range))
            return 0;
        return ReadDouble(w, nPosWorksheet, range, dVal, strFormat, strFormula);
    });
}

int XLSClearStylesDef()
{
    return Run(0, [&](DXLSWorkbook& w) {
        w.ResetDefStyles();
        return 1;
    });
}

int XLSAddStyleDef(const char* strFontName, int nFontSize, int nWidth, int hAlign, int vAlign,
    int bBold, int bItalic, int bUnderline, int nFontColorR, int nFontColorG, int nFontColorB,
    int nCellColorR, int nCellColorG, int nCellColorB, int nBorderLineStyle, int nBorderColorR,
    int nBorderColorG, int nBorderColorB)
{
    return Run(0, [&](DXLSWorkbook& w) {
        DXLSStyleDef style;
        DXLSFormat& f = style.format;
        f = Format(hAlign, vAlign, bBold, bItalic, -1);
        if (!Text(strFontName).isEmpty())
            f.fontName = Text(strFontName);
        if (nFontSize > 0)
            f.fontSize = nFontSize;
        if (bUnderline >= 0)
            f.underline = bUnderline != 0;
        f.fontColor = Components(nFontColorR, nFontColorG, nFontColorB);
        f.fillColor = Components(nCellColorR, nCellColorG, nCellColorB);
        if (nBorderLineStyle >= 0) {
            const auto color = Components(nBorderColorR, nBorderColorG, nBorderColorB);
            for (int side = 0; side < 4; ++side) {
                f.borderStyle[side] = qBound(0, nBorderLineStyle, 7);
                f.borderColor[side] = color;
            }
        }
        style.width = nWidth;
        return w.AddDefStyle(style);
    });
}

int ReadPDFFormFields(const char* strFileName, const char* strFileData)
{
    if (!strFileName || !strFileData)
        return 0;
    try {
        return DPDFForm::ExportFields(Text(strFileName), Text(strFileData)) ? 1 : 0;
    } catch (const std::exception& e) {
        qWarning("QuarNet: %s", e.what());
        return 0;
    }
}

int ReadPDFXFA(const char* strFileName, QByteArray* strXFA)
{
    if (strXFA)
        strXFA->clear();
    if (!strFileName)
        return 0;
    try {
        QString xfa;
        if (!DPDFForm::ReadXFA(Text(strFileName), xfa))
            return 0;
        CopyOut(strXFA, xfa);
        return 1;
    } catch (const std::exception& e) {
        qWarning("QuarNet: %s", e.what());
        return 0;
    }
}

int CreatePDFFromTemplate(
    const char* strFileNameToCreate, const char* strFileNameTemplate, const char* strFileNameData)
{
    if (!strFileNameToCreate || !strFileNameTemplate)
        return 0;
    try {
        return DPDFForm::FillTemplate(
                   Text(strFileNameTemplate), Text(strFileNameToCreate), Text(strFileNameData))
            ? 1
            : 0;
    } catch (const std::exception& e) {
        qWarning("QuarNet: %s", e.what());
        return 0;
    }
}

int GetFileBitmap(const char* szFileName, int nWidth, int nHeight, QImage** hBmp)
{
    if (!hBmp || nWidth <= 0 || nHeight <= 0 || nWidth > 8192 || nHeight > 8192)
        return 0;
    try {
        const QString path = Text(szFileName);
        const int w = nWidth < 256 ? nWidth : 256;
        const int h = nHeight < 256 ? nHeight : 256;
        const QImage thumbnail = DFileThumbnail::Make(path, w, h);
        if (thumbnail.isNull())
            return 0;
        if (nWidth == w && nHeight == h) {
            *hBmp = new QImage(thumbnail);
            return 1;
        }
        auto image = std::make_unique<QImage>(DFileThumbnail::Fit(thumbnail, nWidth, nHeight));
        if (image->isNull())
            return 0;
        *hBmp = image.release();
        return 1;
    } catch (const std::exception& e) {
        qWarning("QuarNet: %s", e.what());
        return 0;
    }
}

} // extern "C"
