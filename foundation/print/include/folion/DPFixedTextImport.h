#pragma once

// The two tools of the fixed-text grid: the languages dialog, where the user
// lists the language lists the grid shows as columns, and the import of the
// translations from a workbook (read through the spreadsheet bridge): one row
// per text, the "Standard" text in one column, each language list in a column
// of its own, optionally the print document's name in a module column.
//
// A workbook is outside input: a sheet of more rows than a grid can hold, or
// a cell text longer than a workbook cell may be, refuses the import with a
// message and imports nothing.

#include <folion/DPFixedTextGrid.h>
#include <folion/folion_export.h>

#include <lattix/LattixRecord.h>

#include <QDialog>
#include <QStringList>

#include <vector>

class DPSpreadsheetBridge;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// The letter name of a worksheet column counted from 0 (A ... Z, AA ...).
FOLION_EXPORT QString DPColumnLetters(int column);

class FOLION_EXPORT DPFixedTextGridColumnsDlg : public QDialog
{
    Q_OBJECT

public:
    struct Column_t
    {
        int id = 0;
        QStringList languages;
    };
    explicit DPFixedTextGridColumnsDlg(QWidget* parent = nullptr);
    ~DPFixedTextGridColumnsDlg() override;

    QList<Column_t> m_columns;
    // One entry a line, the names of a list separated by ";".
    QPlainTextEdit* GetList() const { return m_pList; }
    int exec() override;
    void accept() override;
    // The entries as lists: names trimmed, empty names dropped, an entry equal
    // to an earlier one (same names in the same order, ignoring case) left out.
    static QList<Column_t> Parse(const QStringList& entries);

private:
    void OnInitDialog();
    QPlainTextEdit* m_pList;
};

class FOLION_EXPORT DPFixedTextImport
{
public:
    struct LanguageItem_t
    {
        QStringList languages;
        QString caption;
        int column = 0;
        int columnId = 0;
    };
    // The most rows a sheet may hold, and the longest cell text.
    static constexpr int maxRows = 65536;
    static constexpr int maxCellText = 32767;

    DPFixedTextImport();
    ~DPFixedTextImport();

    int m_bModuleColumnAllowed = 0;
    int m_nModuleColumn = 0;
    int m_nStandardColumn = 1;
    int m_nHeadingRows = 0;
    int m_nRowCount = 0;
    int m_nSheet = 0;
    std::vector<LanguageItem_t> m_items;
    // The bridge the workbook is read through (the process's unless set).
    void SetBridge(DPSpreadsheetBridge* bridge) { m_pBridge = bridge; }

    // Opens the workbook and asks the user for the sheet and the columns (the
    // dialog is given to `ask`, which runs it; its default shows it). 1 when
    // confirmed; 0 when the workbook cannot be opened or is refused (said), or
    // the user cancelled.
    int Open(const QString& path, QWidget* parent);
    // A cell of the chosen sheet, row and column from 1; empty for a text
    // longer than a cell may hold.
    QString GetText(int row, int column);
    // Applies one sheet row to a list of the grid: the texts whose standard
    // text equals the row's (ignoring case) take each mapped language cell
    // that holds a text. 1 when something was written.
    int ImportRow(int row, DPFixedTextGrid::PrintFixedText& texts);
    // Imports the rows after the heading rows into the grid's lists (by the
    // module column when the grid is per document), marks it modified and
    // reloads it.
    void ImportInto(DPFixedTextGrid& grid);

    static std::function<int(class DPFixedTextImportDlg&)>& Ask();

private:
    DPSpreadsheetBridge& Bridge();
    DPSpreadsheetBridge* m_pBridge = nullptr;
    bool m_bRefused = false;
};

class FOLION_EXPORT DPFixedTextImportGrid
    : public LattixRecord<DPFixedTextImport::LanguageItem_t, Lattix>
{
public:
    explicit DPFixedTextImportGrid(QWidget* parent = nullptr);
    ~DPFixedTextImportGrid() override;
    QStringList m_names;
    void DataExchange(LattixData& data) override;
};

class FOLION_EXPORT DPFixedTextImportDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DPFixedTextImportDlg(QWidget* parent = nullptr);
    ~DPFixedTextImportDlg() override;

    QStringList m_sheets;
    std::vector<DPFixedTextImport::LanguageItem_t> m_items;
    int m_nSheet = 0;
    int m_nModuleColumn = 0;
    int m_nStandardColumn = 1;
    int m_nHeadingRows = 1;
    int m_bModuleColumnAllowed = 0;

    void OnInitDialog();
    void accept() override;
    QComboBox* GetSheetList() const { return m_pSheet; }
    QComboBox* GetModuleList() const { return m_pModule; }
    QComboBox* GetStandardList() const { return m_pStandard; }
    QLineEdit* GetHeadingRows() const { return m_pHeading; }
    DPFixedTextImportGrid* GetGrid() const { return m_pGrid; }

private:
    QComboBox* m_pSheet;
    QLineEdit* m_pHeading;
    QComboBox* m_pModule;
    QComboBox* m_pStandard;
    DPFixedTextImportGrid* m_pGrid;
};
