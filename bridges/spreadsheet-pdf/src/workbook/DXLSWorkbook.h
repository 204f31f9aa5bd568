#pragma once

// The spreadsheet engine behind the bridge: one workbook held in memory as cells,
// formats, merged areas and column widths, read from .xlsx (our own reader) or .xls
// (libfreexl), and written either as a new .xlsx (libxlsxwriter) or, for a workbook
// opened from an .xlsx, as that package with only what changed rewritten.

#include "DXLSCellRef.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

// A format laid over a cell: only the properties that are set change the cell.
// Colours are 0xRRGGBB.
struct DXLSFormat
{
    std::optional<QString> fontName;
    std::optional<double> fontSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<int> fontColor;
    std::optional<int> fillColor;
    std::optional<int> hAlign;
    std::optional<int> vAlign;
    std::optional<QString> numberFormat;
    std::array<std::optional<int>, 4> borderStyle; // left, top, right, bottom
    std::array<std::optional<int>, 4> borderColor;

    bool IsEmpty() const;
    // Takes every property that `over` sets.
    void Merge(const DXLSFormat& over);
    // A text that is the same for the same format (for sharing written formats).
    QString Key() const;
};

struct DXLSCell
{
    enum Kind { kindEmpty, kindNumber, kindText, kindBoolean, kindError };

    Kind kind = kindEmpty;
    double number = 0.0;
    QString text; // the text of a text or an error
    QString formula; // without its "="
    // The format the cell had in the opened package (its style index), -1 for none.
    int baseStyle = -1;
    DXLSFormat format;
    // The cell's element in the opened package while the cell is as it was read.
    _xmlNode* original = nullptr;

    bool HasContent() const { return kind != kindEmpty || !formula.isEmpty(); }
};

struct DXLSChart
{
    DXLSRange data;
    QString name;
    QString title;
    QString categoryTitle;
    QString valueTitle;
    bool seriesInRows = false;
    bool hasLegend = true;
    int type = 0;
};

// Holds an XML document and frees it.
struct DXLSXmlDoc
{
    explicit DXLSXmlDoc(_xmlDoc* d = nullptr)
        : doc(d)
    {
    }
    ~DXLSXmlDoc();
    DXLSXmlDoc(const DXLSXmlDoc&) = delete;
    DXLSXmlDoc& operator=(const DXLSXmlDoc&) = delete;
    _xmlDoc* doc;
};

struct DXLSSheet
{
    QString name;
    std::map<qint64, DXLSCell> cells; // by row * kXLSMaxCols + col: row by row
    QList<DXLSRange> merges;
    std::map<int, double> widths; // set through the bridge
    std::optional<DXLSRange> autoFilter;
    QList<DXLSChart> charts;

    // Opened from a package: its part, its document and its row elements by row.
    QString part;
    std::shared_ptr<DXLSXmlDoc> doc;
    std::map<int, _xmlNode*> rows;
    bool changed = false;

    static qint64 Key(int row, int col) { return qint64(row) * kXLSMaxCols + col; }
    static int RowOf(qint64 key) { return int(key / kXLSMaxCols); }
    static int ColOf(qint64 key) { return int(key % kXLSMaxCols); }
    const DXLSCell* Find(int row, int col) const;
    DXLSCell& At(int row, int col);
};

// A style of the bridge's style table.
struct DXLSStyleDef
{
    DXLSFormat format;
    int width = -1;
};

class DXLSWorkbook
{
public:
    enum Origin { originNew, originXlsx, originXls };

    // Everything a workbook read from a package keeps to be written back.
    struct Package
    {
        QByteArray bytes;
        QStringList names;
        QString workbookPart;
        QString workbookRels;
        QString stylesPart;
        QList<QString> sheetRelIds;
        QStringList sharedStrings;
        QHash<int, QString> numberFormats; // by format id
        QList<int> styleFormats; // the number format id of each style index
        bool date1904 = false;
    };

    static constexpr qint64 kMaxCells = 5000000;
    static constexpr qint64 kMaxFileBytes = qint64(256) << 20;

    DXLSWorkbook();
    ~DXLSWorkbook();

    int CreateNewXLSFile();
    int CreateNewWorkbook(int sheets);
    int OpenXLSFile(const QString& path, bool readOnly);
    // Reads an .xlsx package from bytes (the opener's path for packages).
    bool ReadPackage(const QByteArray& bytes);
    int SaveXLSFile(const QString& path, int version);

    int WorksheetCount() const { return int(m_sheets.size()); }
    DXLSSheet* Sheet(int pos);
    QString WorksheetName(int pos) const;
    int SetWorksheetName(int pos, const QString& name);
    // The used range, from 0; false for an empty sheet.
    bool UsedRange(int pos, DXLSRange& range) const;

    // Writers on a range (merge: one merged cell). Each returns 1 or 0.
    enum ValueKind { valueText, valueNumber, valueBoolean, valueDate, valueClear };
    int SetValue(int pos, const DXLSRange& range, bool merge, ValueKind kind, double number,
        const QString& text, const DXLSFormat& format, int width);
    int SetFormula(int pos, const DXLSRange& range, bool merge, const QString& formula);
    int SetFormat(int pos, const DXLSRange& range, const DXLSFormat& format);
    int UseStyle(int pos, const DXLSRange& range, int index);
    int SetBorders(int pos, const DXLSRange& range, const int* styles, const int* colors);
    int Clear(int pos, const DXLSRange& range, int how);
    int CopyRange(int pos, const DXLSRange& from, const DXLSRange& to);
    int AppendRowsAfter(int pos, int row, int count, bool copyFormat);
    int CreateNewChart(int pos, const DXLSChart& chart);
    int CreateNewAutofilter(int pos, const DXLSRange& range);

    // Readers.
    const DXLSCell* Cell(int pos, int row, int col) const;
    QString NumberFormatOf(const DXLSCell& cell) const;
    QString DisplayText(const DXLSCell& cell) const;
    QString ValueText(const DXLSCell& cell, bool serialDates) const;

    // The style table.
    void ResetDefStyles() { m_styles.clear(); }
    int AddDefStyle(const DXLSStyleDef& style);

    Origin GetOrigin() const { return m_origin; }
    const Package& GetPackage() const { return m_package; }
    std::vector<DXLSSheet>& Sheets() { return m_sheets; }

private:
    bool ReadXls(const QString& path);
    void Touch(DXLSSheet& sheet, DXLSCell& cell);

    Origin m_origin = originNew;
    bool m_readOnly = false;
    std::vector<DXLSSheet> m_sheets;
    QList<DXLSStyleDef> m_styles;
    Package m_package;
};

// Writers of the two kinds of package (DXLSXWriter.cpp, DXLSXTemplate.cpp); each
// gives the package's bytes, empty on failure.
bool DXLSWriteNew(DXLSWorkbook& workbook, const QString& path);
QByteArray DXLSWriteTemplate(DXLSWorkbook& workbook);
// The package reader (DXLSXReader.cpp).
bool DXLSReadPackage(
    const QByteArray& bytes, DXLSWorkbook::Package& package, std::vector<DXLSSheet>& sheets);
