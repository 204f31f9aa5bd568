#pragma once

// The workbook archive of the Excel export: print objects place their values into
// worksheet cells named as a spreadsheet names them ("A1", "B3:D3"), through the
// spreadsheet bridge (DPSpreadsheetBridge). A print row is a band of one or more
// worksheet rows (BeginRow ... EndRow): a text of several lines takes a row per
// line, and the other cells of the band stand at its top, bottom or middle by
// their vertical alignment. Heads and feet place their cells directly into ranges
// that may span rows and columns.

#include <folion/folion_export.h>

#include <kernix/DDate.h>

#include <QList>
#include <QString>
#include <QVariant>

class DAvedeer;
class DPSpreadsheetBridge;
class ScribaDocument;

class FOLION_EXPORT DPExcelWriteArchive
{
public:
    // One cell collected in a band: its value (a text, a list of texts one per
    // line, a number or a date), its columns, the rows it takes and its print
    // alignment flags.
    struct BufferData_t
    {
        QVariant value;
        int columnStart = 0;
        int columnEnd = 0;
        int lines = 1;
        unsigned alignment = 0;
    };

    // The bridge of the process unless another is given.
    explicit DPExcelWriteArchive(DAvedeer* printer, DPSpreadsheetBridge* bridge = nullptr);
    ~DPExcelWriteArchive();
    DPExcelWriteArchive(const DPExcelWriteArchive&) = delete;
    DPExcelWriteArchive& operator=(const DPExcelWriteArchive&) = delete;

    // Starts a new workbook for the file: nonzero when the bridge is bound, the
    // workbook and its sheet are made, and the file is not empty.
    int Open(const QString& file);
    // Saves the workbook into the file: 1 when it was saved (and says so), 0 when
    // it was not ("Salvataggio del file [...] non riuscito"); nothing without a file.
    int Close();

    // The range's rows (row to rowEnd, or row alone when rowEnd is negative),
    // after the band in progress ends.
    void SetRow(int row, int rowEnd);
    // The single row after the current range.
    void AddRow();
    // A band of one row begins; EndRow writes its collected cells.
    void BeginRow();
    void EndRow();
    // The current cell's columns (0 is A): column to columnEnd, or column alone.
    void SetColumn(int column, int columnEnd);
    int GetRowStart() const { return m_nRowStart; }
    int GetRowEnd() const { return m_nRowEnd; }
    bool IsBand() const { return m_bBand; }

    // Values at the current columns: collected in a band, else written at once.
    void Text(const QString& text, unsigned alignment);
    void Text(const ScribaDocument& document);
    void Number(double value, unsigned alignment);
    void DateTime(const CDate& date, unsigned alignment);

    // A cell's name: the column's letters (A to Z, then AA to ZZ up to 701) and
    // the row.
    static QString GetRange(int column, int row);
    // The bridge's horizontal code of the print alignment flags: 2 centred, 3
    // right, 5 justified, else 0.
    static int HorizontalCode(unsigned alignment);

protected:
    // One value into a range; a range of more than one cell is written merged.
    void SetCellData(const QVariant& value, int rowStart, int columnStart, int rowEnd,
        int columnEnd, unsigned alignment);

private:
    void Collect(const QVariant& value, int lines, unsigned alignment);

    DAvedeer* m_pPrinter = nullptr;
    DPSpreadsheetBridge* m_pBridge = nullptr;
    int m_nColumnStart = 0;
    int m_nColumnEnd = 0;
    int m_nRowStart = 0;
    int m_nRowEnd = 0;
    bool m_bBand = false;
    QList<BufferData_t> m_cells;
    QString m_strFile;
};
