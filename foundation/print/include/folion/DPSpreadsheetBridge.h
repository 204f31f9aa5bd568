#pragma once

// The spreadsheet functions of the bridge library (libquarnet), which the print
// library does not link: the first time a spreadsheet operation needs them, the
// library is loaded by its full path from the folder of the program's own
// libraries (the folder that holds the print library), never by a bare name that
// the system would look for elsewhere, and ten of its functions are bound by
// name. Loading is tried once: when the library is missing, or lacks one of the
// ten, every later check fails at once and every call does nothing and gives 0.
// The library is freed when the binding goes (the process's own at its end).

#include <folion/folion_export.h>

#include <QString>
#include <QVariant>

#include <memory>

class FOLION_EXPORT DPSpreadsheetBridge
{
public:
    // A binding of the library in a folder; the exports of the print library use
    // the process's own (Process).
    explicit DPSpreadsheetBridge(const QString& folder);
    ~DPSpreadsheetBridge();
    DPSpreadsheetBridge(const DPSpreadsheetBridge&) = delete;
    DPSpreadsheetBridge& operator=(const DPSpreadsheetBridge&) = delete;

    // The binding over the folder of the program's libraries.
    static DPSpreadsheetBridge& Process();
    // The folder that holds the print library.
    static QString LibraryFolder();

    // True when the library is loaded and the ten functions are bound; the first
    // call loads it, later calls only look.
    bool Bind();
    bool IsTried() const { return m_bTried; }
    bool IsLoaded() const { return m_pModule != nullptr; }
    // The file that was loaded, or that would be.
    QString GetPath() const { return m_strPath; }

    // The ten functions (texts in and out of the bridge in its code page); each
    // gives 0 without doing anything while the binding is not complete.
    int XLSCreateNew();
    int XLSCreateNewWorkbook(int sheets);
    int XLSSave(const QString& path);
    int XLSSetValue22(int sheet, const QString& range, const QVariant& value, int width, int hAlign,
        int vAlign, int bold, int italic, int color, bool merge);
    int XLSSetText2(int sheet, const QString& range, const QString& text, int width, int hAlign,
        int vAlign, int bold, int italic, int color, bool merge);
    int XLSOpen(const QString& path);
    int XLSWorksheetCount();
    int XLSGetWorksheetName(int index, QString& name);
    int XLSGetUsedRangeNumRows(int sheet);
    int XLSGetValue2Text(int sheet, int row, int column, QString& text, bool base0);

private:
    struct Functions;
    QString m_strFolder;
    QString m_strPath;
    bool m_bTried = false;
    void* m_pModule = nullptr;
    std::unique_ptr<Functions> m_functions;
};

// The process's binding: true when the bridge is loaded and bound.
FOLION_EXPORT bool BindSpreadsheetBridge();
