#pragma once

// The spreadsheet, PDF-form and thumbnail bridge: plain functions, bound by their
// undecorated names, that give native code of the suite three services: writing and
// reading workbooks, reading and filling PDF forms, and a thumbnail of any file.
//
// Texts cross as zero-terminated 8-bit texts in code page 1252 (a null pointer is an
// empty text unless a function says otherwise); texts handed back are written into
// caller-owned QByteArray objects, in code page 1252 too. Every function returns an
// int: 1 or the engine's result for success, 0 for nothing done. No function shows a
// message of its own.
//
// Workbooks. One workbook is current per process; XLSCreateNew, XLSOpen and
// XLSOpenReadOnly replace it (the one before is dropped unsaved), nothing else
// changes it. Every other spreadsheet function works on the current workbook and
// returns 0 (leaving its outputs untouched) when there is none; XLSSetStyle and
// XLSSetStyle2 return 1 even then. New workbooks are written as .xlsx; .xlsx files
// are opened, read, filled and saved under any name with everything they hold that
// the bridge did not change kept as it was; .xls files are read, and saved as .xlsx.
// A workbook that cannot be written gives 0, never success. Worksheets are counted
// from 0 (nPosWorksheet). Cells are addressed by row and column, counted from 0 when
// bBase0 is true and from 1 when it is false, or by a reference such as "B3" or
// "B3:D7" (a "Sheet!" prefix and "$" signs are allowed and ignored); a range form
// with bMerge true merges the range into one cell and writes its first cell, without
// bMerge it writes every cell of the range. A range of more than a million cells is
// refused (0).
//
// Formatting arguments: -1 leaves a property as it is. Colours passed as one int are
// 0x00BBGGRR (red in the low byte); colour components are 0 to 255, and a style
// definition whose colour has a component outside that range sets no colour. Column
// widths are in characters. The engine's codes are those of QuarNetCodes below.
//
// Reading. XLSGetDisplayText gives the cell as shown: the number under its number
// format with Italian separators ("5.600,00"), dates as "dd/mm/yyyy", texts as they
// are, booleans "VERO"/"FALSO", errors as their text ("#DIV/0!"). XLSGetValueText
// gives the value: numbers without grouping and with the decimal comma, dates as
// "dd/mm/yyyy" (with " hh:mm:ss" when there is a time), the rest as shown.
// XLSGetValue2Text gives the value as stored: dates as their serial number, numbers
// as XLSGetValueText. XLSGetFormula gives the formula with its leading "=", or the
// value as XLSGetValue2Text for a cell without a formula. XLSGetValueDouble and
// XLSGetValueDouble2 give the number, the number format ("General" when the cell has
// none) and the formula, and return 1 when the cell holds a number (a date or a
// boolean included), 0 otherwise. The used range counts the cells that hold a value
// or a formula; XLSGetUsedRangeRC gives its corners counted from 1 (all 0 for an
// empty sheet).
//
// PDF forms. The field-data file is the record that the callers load and save: a
// version (1), a bit set of sections (1 properties, 2 text, 4 fields), then the
// sections; integers are 32 bits little-endian, strings a length then that many
// bytes of code page 1252 text. ReadPDFFormFields writes the fields section alone
// (sections 4): per field its kind (QuarNetFieldKind), full name, value and allowed
// values. CreatePDFFromTemplate fills the template's fields from the fields section of
// the data file, matched by full name, and writes the result. Check boxes and radio
// buttons hold "1" when on and "0" when off. A PDF that cannot be written gives 0.
//
// Thumbnails. GetFileBitmap hands back a new QImage that the caller owns and deletes:
// a page of a PDF, the picture of an image file, else the icon of the file's type.

#include <quarnet/quarnet_export.h>

#include <QByteArray>

class QImage;
class QVariant;

namespace QuarNetCodes {

// Horizontal alignment (hAlign).
enum HAlign { hGeneral = 0, hLeft = 1, hCenter = 2, hRight = 3 };
// Vertical alignment (vAlign).
enum VAlign { vTop = 0, vCenter = 1, vBottom = 2, vJustify = 3 };
// Border line styles; the four sides, in every array, are left, top, right, bottom.
enum BorderStyle {
    borderNone = 0,
    borderThin = 1,
    borderMedium = 2,
    borderDashed = 3,
    borderDotted = 4,
    borderThick = 5,
    borderDouble = 6,
    borderHair = 7,
};
// What XLSClearText clears (nHow).
enum ClearHow { clearContents = 0, clearFormats = 1, clearAll = 2 };
// File versions of XLSSaveAs: only the .xlsx workbook is written.
enum FileVersion { versionXlsx = 0 };
// Chart types of XLSCreateNewChart (charts are made in new workbooks only). The data
// range's first row names the series and its first column holds the categories
// (the other way round with bIsSeriesInRows).
enum ChartType {
    chartColumn = 0,
    chartBar = 1,
    chartLine = 2,
    chartPie = 3,
    chartArea = 4,
    chartScatter = 5,
    chartDoughnut = 6,
    chartRadar = 7,
};
// Kinds of form fields in the field-data file.
enum FieldKind {
    fieldComboBox = 101,
    fieldPushButton = 102,
    fieldCheckBox = 103,
    fieldRadioButton = 104,
    fieldListBox = 105,
    fieldSignature = 106,
    fieldText = 107,
    fieldOther = 108,
};
// The default colour of a heading cell's fill (XLSSetTextAsHead): light grey. A
// heading is bold, centred, filled and framed by thin lines.
constexpr int kHeadFillColor = 0xD9D9D9;

} // namespace QuarNetCodes

extern "C" {

// Workbook life cycle.
QUARNET_EXPORT int XLSCreateNew();
// Adds NumSheets worksheets ("Foglio1", "Foglio2", ...) to a new workbook that has
// none yet; 1, or 0 when NumSheets is not 1 to 255 or the workbook was opened.
QUARNET_EXPORT int XLSCreateNewWorkbook(int NumSheets);
// The result is 1 when the file was read; 0 leaves a new, empty workbook current.
QUARNET_EXPORT int XLSOpen(const char* strFileName);
// As XLSOpen; the workbook then refuses to be saved.
QUARNET_EXPORT int XLSOpenReadOnly(const char* strFileName);
QUARNET_EXPORT int XLSSave(const char* strFileName);
QUARNET_EXPORT int XLSSaveAs(const char* strFileName, int nVersion);

// Worksheets and used range.
QUARNET_EXPORT int XLSWorksheetCount();
QUARNET_EXPORT int XLSGetWorksheetName(int nPos, QByteArray* strName);
// 0 for a name that is empty, longer than 31 characters, holds one of []:*?/\ or
// is the name of another worksheet.
QUARNET_EXPORT int XLSSetWorksheetName(int nPos, const char* strName);
QUARNET_EXPORT int XLSGetUsedRangeNumRows(int nPosWorksheet);
QUARNET_EXPORT int XLSGetUsedRangeNumCols(int nPosWorksheet);
QUARNET_EXPORT int XLSGetUsedRangeRC(
    int nPosWorksheet, int* nFirstRow, int* nFirstCol, int* nLastRow, int* nLastCol);

// Cell writers.
QUARNET_EXPORT int XLSSetTextAsHead(
    int nPosWorksheet, int nRow, int nCol, const char* strText, int nWidth, bool bBase0);
QUARNET_EXPORT int XLSSetTextAsHead2(
    int nPosWorksheet, const char* strRange, const char* strText, int nWidth, bool bMerge);
QUARNET_EXPORT int XLSSetText(int nPosWorksheet, int nRow, int nCol, const char* strText,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bBase0);
QUARNET_EXPORT int XLSSetText2(int nPosWorksheet, const char* strRange, const char* strText,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bMerge);
// The value of the variant: empty or null clears the cell, numbers and booleans stay
// numbers and booleans, dates become dates shown as "dd/mm/yyyy", the rest text.
QUARNET_EXPORT int XLSSetValue2(int nPosWorksheet, int nRow, int nCol, const QVariant* obj,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bBase0);
QUARNET_EXPORT int XLSSetValue22(int nPosWorksheet, const char* strRange, const QVariant* obj,
    int nWidth, int hAlign, int vAlign, int bBold, int bItalic, int nInteriorColor, bool bMerge);
// The formula with or without its leading "=", in the workbook's own (English)
// function names and separators.
QUARNET_EXPORT int XLSSetFormula(
    int nPosWorksheet, int nRow, int nCol, const char* strFormula, bool bBase0);
QUARNET_EXPORT int XLSSetFormula2(
    int nPosWorksheet, const char* strRange, const char* strFormula, bool bMerge);
// strFormat is a number format such as "#,##0.00"; empty keeps the cell's own.
QUARNET_EXPORT int XLSSetDouble(int nPosWorksheet, int nRow, int nCol, double dVal,
    const char* strFormat, int nWidth, int hAlign, int vAlign, int bBold, int bItalic,
    int nInteriorColor, bool bBase0);
QUARNET_EXPORT int XLSSetDouble2(int nPosWorksheet, const char* strRange, double dVal,
    const char* strFormat, int nWidth, int hAlign, int vAlign, int bBold, int bItalic,
    int nInteriorColor, bool bMerge);
QUARNET_EXPORT int XLSSetStyle(int nPosWorksheet, int nRow, int nCol, int hAlign, int vAlign,
    int bBold, int bItalic, int nInteriorColor, bool bBase0);
QUARNET_EXPORT int XLSSetStyle2(int nPosWorksheet, const char* strRange, int hAlign, int vAlign,
    int bBold, int bItalic, int nInteriorColor);
// Gives the cell the style of XLSAddStyleDef's index (its width to the column).
QUARNET_EXPORT int XLSUseStyle(int nPosWorksheet, int nRow, int nCol, int nIdxStyle, bool bBase0);
QUARNET_EXPORT int XLSUseStyle2(int nPosWorksheet, const char* strRange, int nIdxStyle);
// Exactly four entries of each array: left, top, right, bottom. A range gets them on
// its outer edges.
QUARNET_EXPORT int XLSSetBorders(int nPosWorksheet, int nRow, int nCol, const int* nBorderLineStyle,
    const int* nBorderLineColorR, const int* nBorderLineColorG, const int* nBorderLineColorB,
    bool bBase0);
QUARNET_EXPORT int XLSSetBorders2(int nPosWorksheet, const char* strRange,
    const int* nBorderLineStyle, const int* nBorderLineColorR, const int* nBorderLineColorG,
    const int* nBorderLineColorB);
QUARNET_EXPORT int XLSClearText(int nPosWorksheet, int nRow, int nCol, int nHow, bool bBase0);

// Other sheet operations. Copied formulas keep their text; inserted rows move the
// cells, merged areas and this sheet's references in formulas below them (other
// anchors, such as pictures and named ranges, stay where they are).
QUARNET_EXPORT int XLSCopyRange(
    int nPosWorksheet, const char* strRangeFrom, const char* strRangeTo);
QUARNET_EXPORT int XLSAppendRowsAfter(
    int nPosWorksheet, int nRow, int nCount, bool bCopyFormatFromPrev, bool bBase0);
QUARNET_EXPORT int XLSCreateNewChart(int nPosWorksheet, const char* strDataRange,
    const char* strChartName, const char* strTitle, const char* strPrimaryCategoryAxisTitle,
    const char* strPrimaryValueAxisTitle, bool bIsSeriesInRows, bool bHasLegend, int nChartType);
QUARNET_EXPORT int XLSCreateNewAutofilter(int nPosWorksheet, const char* strDataRange);

// Cell readers.
QUARNET_EXPORT int XLSGetDisplayText(
    int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0);
QUARNET_EXPORT int XLSGetValueText(
    int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0);
QUARNET_EXPORT int XLSGetValue2Text(
    int nPosWorksheet, int nRow, int nCol, QByteArray* strText, bool bBase0);
QUARNET_EXPORT int XLSGetFormula(
    int nPosWorksheet, int nRow, int nCol, QByteArray* strFormula, bool bBase0);
// Clears its outputs first (dVal 0.0, texts empty), also without a workbook.
QUARNET_EXPORT int XLSGetValueDouble(int nPosWorksheet, int nRow, int nCol, double* dVal,
    QByteArray* strFormat, QByteArray* strFormula, bool bBase0);
QUARNET_EXPORT int XLSGetValueDouble2(int nPosWorksheet, const char* strRange, double* dVal,
    QByteArray* strFormat, QByteArray* strFormula);

// Style table of the current workbook; indexes count from 1 and are valid until the
// next XLSCreateNew or XLSOpen.
QUARNET_EXPORT int XLSClearStylesDef();
QUARNET_EXPORT int XLSAddStyleDef(const char* strFontName, int nFontSize, int nWidth, int hAlign,
    int vAlign, int bBold, int bItalic, int bUnderline, int nFontColorR, int nFontColorG,
    int nFontColorB, int nCellColorR, int nCellColorG, int nCellColorB, int nBorderLineStyle,
    int nBorderColorR, int nBorderColorG, int nBorderColorB);

// PDF forms.
QUARNET_EXPORT int ReadPDFFormFields(const char* strFileName, const char* strFileData);
// The document's XFA form description (its packets joined, in code page 1252); empty
// when it has none. 1 when the document was read.
QUARNET_EXPORT int ReadPDFXFA(const char* strFileName, QByteArray* strXFA);
QUARNET_EXPORT int CreatePDFFromTemplate(
    const char* strFileNameToCreate, const char* strFileNameTemplate, const char* strFileNameData);

// Thumbnails: 1 and a new image in *hBmp, or 0 leaving *hBmp untouched.
QUARNET_EXPORT int GetFileBitmap(const char* szFileName, int nWidth, int nHeight, QImage** hBmp);

} // extern "C"
