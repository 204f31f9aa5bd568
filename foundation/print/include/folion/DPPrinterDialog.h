#pragma once

// The printer dialog of a printer object: the printer and its page set-up, the
// output to send the pages to, the pages (all, the current one or a list such as
// "1-3, 7, 10-"), odd or even pages, copies and collation, and whether the result
// is also archived. An output that exports data instead of pages takes all pages
// once: the page choices are then disabled.
//
// The choices live apart from the widgets, so the printer reads them after the
// dialog, and the page-list cursor (PageRangeBegin, PageRangeNext) works without
// a window.

#include <folion/folion_export.h>

#include <QDialog>
#include <QPageLayout>
#include <QPrinter>
#include <QStringList>

#include <memory>

class FolionOutput;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

// The settings of a printer as one value: read from a printer, changed, and
// given back to it. Pages are laid out and printed with them.
struct FOLION_EXPORT DPDevMode
{
    QString deviceName;
    // Paper, orientation and margins.
    QPageLayout layout;
    // Dots per inch; 0 when the device does not tell.
    int resolution = 0;
    int copies = 1;
    bool collate = false;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    // The file the job goes to instead of the device; empty the device.
    QString outputFile;

    void FromPrinter(const QPrinter& printer);
    void ToPrinter(QPrinter& printer) const;
};

class FOLION_EXPORT DPPrinterDialog : public QDialog
{
    Q_OBJECT
public:
    enum Range { rangeAll = 0, rangeList = 1, rangeCurrent = 2 };
    enum Pages { pagesAll = 0, pagesOdd = 1, pagesEven = 2 };

    explicit DPPrinterDialog(QWidget* parent = nullptr);
    ~DPPrinterDialog() override;

    // Clears the choices: no current page, no preview, set-up mode, one copy, no
    // collation, all pages, the first output, no archiving.
    void Reset();
    void SetCurrentPage(int page) { m_nCurrentPage = page; }
    // With a preview the printer cannot change: its name and set-up are disabled.
    void SetPreview(int preview) { m_nPreview = preview; }
    // 1 the full print dialog, 0 the printer set-up only.
    void SetPrintMode(int mode) { m_nPrintMode = mode; }

    // Outputs by name; an only-data output exports instead of printing pages.
    void OutputAdd(const QString& name, int onlyData = 0);
    // Drops an output from the list; the chosen and the archive output follow it.
    void OutputRemove(int index);
    int OutputCount() const { return static_cast<int>(m_outputs.size()); }
    QString OutputGet(int index) const { return m_outputs.value(index).name; }
    void SetArchiveOffered(int offered) { m_nArchiveOffered = offered; }
    // The output that archives the result; -1 none.
    void SetArchiveOutput(int index) { m_nArchiveOutput = index; }
    int GetArchiveOutput() const { return m_nArchiveOutput; }
    int IsArchiveOffered() const { return m_nArchiveOffered; }

    int GetOutput() const { return m_nOutput; }
    void SetOutput(int index) { m_nOutput = index; }
    int GetCopies() const { return m_nCopies; }
    int GetCollate() const { return m_nCollate; }
    void SetCopies(int copies, int collate);
    Range GetRange() const { return m_nRange; }
    QString GetPageList() const { return m_strPageList; }
    void SetRange(Range range, const QString& pageList = QString());
    // The pages the document can have and the from/to pages proposed, kept as
    // given; 0 when not set (a reset clears them). They only propose: the page
    // list is not held to them, since the pages are counted only after it is
    // chosen.
    void SetMinMaxPage(int minPage, int maxPage);
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
    void SetFromToPage(int fromPage, int toPage);
    int GetFromPage() const { return m_nFromPage; }
    int GetToPage() const { return m_nToPage; }
    Pages GetPages() const { return m_nPages; }
    void SetPages(Pages pages) { m_nPages = pages; }
    // The printer output writes the printer's job into a file the user names.
    int GetPrintToFile() const { return m_nPrintToFile; }
    void SetPrintToFile(int toFile) { m_nPrintToFile = toFile; }
    int IsArchive() const { return m_nArchive; }
    void SetArchive(int archive) { m_nArchive = archive; }
    // Whether the odd/even choice lets a page through.
    bool CanPrintPage(int page) const;

    // The ranges of the choice, one per call: all pages once as 0 to the largest
    // integer; the current page once; a list entry by entry (ParseSelect). 0 at
    // the end or at an entry that is not well formed.
    int PageRangeBegin() const { return 0; }
    int PageRangeNext(int& cursor, int& first, int& last) const;
    // True when every entry of the list is well formed and there is at least one.
    static bool IsPageListValid(const QString& list);

    QPrinter& GetPrinter() { return m_printer; }
    // Whether the printer is ready to print on: made by CreatePrinterDC from the
    // chosen settings, dropped by DeletePrinterDC (the settings stay).
    int HasPrinterDC() const { return m_nPrinterDC; }
    int CreatePrinterDC();
    void DeletePrinterDC() { m_nPrinterDC = 0; }
    QString GetDeviceName() const { return m_printer.printerName(); }
    // Where the device's jobs go: the file when the printer writes to one,
    // else the device's own queue.
    QString GetPortName() const;

    int exec() override;
    void accept() override;

protected:
    // One entry of the page list from the cursor, which moves past it and the
    // comma after it: "n", "n-m" (swapped when m is smaller), "n-" to the
    // largest integer, "-m" from 1; numbers above 0, blanks allowed around every
    // number, dash and comma. False for an entry that is not well formed (an
    // empty one between two commas, 0, a letter, a second dash).
    bool ParseSelect(int& cursor, int& from, int& to) const;
    // The controls for an output that writes data only (all pages, one copy, no
    // odd/even choice, no collation: all disabled) or pages.
    void SetAllPage(bool onlyData);

private:
    struct Output
    {
        QString name;
        int onlyData = 0;
    };
    void Build();
    void OnOutputChanged();
    void OnSetup();

    QPrinter m_printer;
    QList<Output> m_outputs;
    int m_nCurrentPage = 0;
    int m_nPreview = 0;
    int m_nPrintMode = 0;
    int m_nArchiveOffered = 0;
    int m_nArchiveOutput = -1;
    int m_nOutput = 0;
    int m_nCopies = 1;
    int m_nCollate = 0;
    Range m_nRange = rangeAll;
    QString m_strPageList;
    Pages m_nPages = pagesAll;
    int m_nArchive = 0;
    int m_nPrintToFile = 0;
    int m_nMinPage = 0;
    int m_nMaxPage = 0;
    int m_nFromPage = 0;
    int m_nToPage = 0;
    int m_nPrinterDC = 0;

    QComboBox* m_pPrinterName = nullptr;
    QComboBox* m_pOutput = nullptr;
    QRadioButton* m_pAll = nullptr;
    QRadioButton* m_pCurrent = nullptr;
    QRadioButton* m_pList = nullptr;
    QLineEdit* m_pPageList = nullptr;
    QComboBox* m_pOddEven = nullptr;
    QSpinBox* m_pCopies = nullptr;
    QCheckBox* m_pCollate = nullptr;
    QCheckBox* m_pArchive = nullptr;
    QCheckBox* m_pPrintToFile = nullptr;
};
