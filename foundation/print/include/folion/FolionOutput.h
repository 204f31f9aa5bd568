#pragma once

// Outputs of a paginated document and their page iterators. The printer walks
// the pages chosen in its dialog (DAvedeer::PrintPages), each as soon as it is
// final, and hands them to an iterator, which sends them to a printer, writes
// them into a view file, a PDF file, one SVG file per page, or (for tests and
// tools) text. The data outputs (rich text, web page, workbook) replay the
// recorded print instead (DAvedeer::PrintRtf, PrintHtml, PrintExcel).

#include <folion/DPDFFileDialog.h>
#include <folion/DPPage.h>
#include <folion/folion_export.h>

#include <QImage>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class DAvedeer;
class QFile;
class QPrinter;

// A destination of a paginated document, listed by name in the printer dialog.
// Execute sends the printer's pages (or, for an output that writes the data,
// its documents) there and returns nonzero on success.
class FOLION_EXPORT FolionOutput
{
public:
    FolionOutput() = default;
    explicit FolionOutput(const QString& name)
        : m_strName(name)
    {
    }
    // A copy is listed by no printer.
    FolionOutput(const FolionOutput& other);
    FolionOutput& operator=(const FolionOutput& other);
    // An output that goes before the printers listing it leaves their lists.
    virtual ~FolionOutput();

    virtual int Execute(DAvedeer* printer, const QString& title, int flags);
    // Nonzero when the output writes the documents' data rather than their pages.
    virtual int IsOnlyData() const;
    virtual QString GetFile() const;
    virtual void SetFile(const QString& file);

    const QString& GetName() const { return m_strName; }
    // Nonzero: the printer dialog listing the output deletes it with itself.
    int m_nOwner = 0;

    // A file name made from the document name with invalid path characters removed.
    static QString MakeFileName(const QString& name);

private:
    friend class DAvedeer;
    QString m_strName;
    // The printers whose list holds the output.
    QList<DAvedeer*> m_listedBy;
};

// The outputs that remember a file between runs.
class FOLION_EXPORT FolionOutputFile : public FolionOutput
{
public:
    using FolionOutput::FolionOutput;
    QString GetFile() const override { return m_strFile; }
    void SetFile(const QString& file) override { m_strFile = file; }

protected:
    // Runs an iterator over the pages: it starts from the output's file, and the
    // file it ends with (possibly chosen in a file dialog) is remembered on success.
    int Run(DAvedeer* printer, class FolionPagesIterator& iterator);

private:
    QString m_strFile;
};

// To the printer chosen in the printer dialog (or the file it prints to).
class FOLION_EXPORT FolionOutputPrinter : public FolionOutputFile
{
public:
    FolionOutputPrinter();
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

class FOLION_EXPORT FolionOutputViewFolion : public FolionOutputFile
{
public:
    FolionOutputViewFolion();
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

// One SVG drawing per page.
class FOLION_EXPORT FolionOutputMetafile : public FolionOutputFile
{
public:
    FolionOutputMetafile();
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

// One SVG drawing per page, with the page's picture played as it was stored.
class FOLION_EXPORT FolionOutputEnhMetafile : public FolionOutputFile
{
public:
    FolionOutputEnhMetafile();
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

// The data outputs: Execute runs the printer's rich-text export (DAvedeer::
// PrintRtf, from the output's file) or workbook export (DAvedeer::PrintExcel).
class FOLION_EXPORT FolionOutputRTF : public FolionOutputFile
{
public:
    FolionOutputRTF();
    int IsOnlyData() const override { return 1; }
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

// A PDF file of the pages, with the paper of the printer dialog; with flags
// nonzero and a file set, no file dialog is shown. The file is written beside the
// chosen one, which it replaces only when the whole document was written.
class FOLION_EXPORT FolionOutputPDF : public FolionOutputFile
{
public:
    FolionOutputPDF();
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

class FOLION_EXPORT FolionOutputExcel : public FolionOutput
{
public:
    FolionOutputExcel();
    int IsOnlyData() const override { return 1; }
    int Execute(DAvedeer* printer, const QString& title, int flags) override;
};

// Takes the pages one by one: StartDoc once; PrintPage for each page; then EndDoc
// when everything went through, or AbortDoc after an error or a cancel (never
// when StartDoc failed). Results are nonzero to go on; a failure may also be
// thrown as a DException, which the walk reports with its own message.
class FOLION_EXPORT FolionPagesIterator
{
public:
    FolionPagesIterator() = default;
    FolionPagesIterator(const FolionPagesIterator&) = default;
    FolionPagesIterator& operator=(const FolionPagesIterator&) = default;
    virtual ~FolionPagesIterator();
    virtual int StartDoc() = 0;
    virtual int PrintPage(DPMemPage& page) = 0;
    virtual int EndDoc() = 0;
    virtual int AbortDoc() = 0;
    // The spooler's abort test: 0 (stop) when the printer of the dialog-driven
    // print running on this thread reports a cancel, else 1.
    static int AbortProc();

    // The file the iterator writes. A file iterator asks for it in a save dialog
    // when it is empty or m_bAsk is set, proposing it (or the document's name).
    QString m_strFile;
    bool m_bAsk = false;
    // Set by the walk.
    DAvedeer* m_pPrinter = nullptr;

protected:
    // Proposes a name (the file, else the document name cleaned, with the
    // extension appended when missing) and asks for the path in a save dialog;
    // false when the user cancels. The chosen path becomes the file and its
    // folder is created.
    bool AskFile(const QString& extension, unsigned filter, unsigned title);
};

// To a printer (or a PDF through QPrinter's PDF format). Each page takes the
// orientation of its section.
class FOLION_EXPORT DAvedeerPagesIterator : public FolionPagesIterator
{
public:
    explicit DAvedeerPagesIterator(QPrinter* printer, const QString& title = QString());
    ~DAvedeerPagesIterator() override;
    int StartDoc() override;
    int PrintPage(DPMemPage& page) override;
    int EndDoc() override;
    int AbortDoc() override;
    // The job goes into a file asked for at the start (".prn").
    void SetToFile(int toFile) { m_bToFile = toFile != 0; }

private:
    void ReleaseFile();
    QPrinter* m_pDevice;
    bool m_bToFile = false;
    QString m_strTitle;
    std::unique_ptr<class QPainter> m_painter;
    bool m_bFirst = true;
};

// A view file (.vfl): the signature, the format number, one record per page with
// the picture and the section's sheet, and an empty record as the end marker.
// An existing file is never replaced unless overwriting was allowed. The file is
// written beside its name and takes it only when it is complete: a failure or a
// cancel leaves an earlier file as it was (and a new name free again).
class FOLION_EXPORT DViewFolionPagesIterator : public FolionPagesIterator
{
public:
    // With no path the user is asked for one; a path given is written (replaced
    // only when overwriting was allowed).
    explicit DViewFolionPagesIterator(const QString& path = QString(), bool overwrite = false);
    ~DViewFolionPagesIterator() override;
    int StartDoc() override;
    int PrintPage(DPMemPage& page) override;
    int EndDoc() override;
    int AbortDoc() override;

    static const char* Signature();

    // Reads a view file back; false when it is not one.
    static bool Read(const QString& path, QList<DPMemPage>& pages);

private:
    void Fail();
    bool m_bOverwrite;
    // The name was free and is held by an empty file of this output's own.
    bool m_bClaimed = false;
    std::unique_ptr<class DPWholeFile> m_file;
    std::unique_ptr<class DArchive> m_archive;
};

// One SVG file per page, named after the chosen file with the page number
// appended to its title: Rapporto.svg gives Rapporto1.svg, Rapporto2.svg...
// With no path the user is asked for one. Pages already written stay after a
// failure; an existing page file is replaced only when overwriting was allowed,
// and only by a page written whole.
class FOLION_EXPORT DMetafilePagesIterator : public FolionPagesIterator
{
public:
    explicit DMetafilePagesIterator(const QString& path = QString(), bool overwrite = false);
    int StartDoc() override;
    int PrintPage(DPMemPage& page) override;
    int EndDoc() override;
    int AbortDoc() override;
    const QStringList& GetFiles() const { return m_written; }
    static QString PageFileName(const QString& file, int page);

protected:
    // Asks for the file with this kind's extension, filter and title.
    virtual bool Ask() { return AskFile(QStringLiteral("svg"), 15027, 15028); }

private:
    bool m_bOverwrite;
    QStringList m_written;
};

class FOLION_EXPORT DEnhMetafilePagesIterator : public DMetafilePagesIterator
{
public:
    using DMetafilePagesIterator::DMetafilePagesIterator;

protected:
    bool Ask() override { return AskFile(QStringLiteral("svg"), 15030, 15031); }
};

// A PDF file of the pages through the library's PDF engine: the file and its
// options are asked for in the PDF save dialog, or, silent with a file given,
// the file is written to a name of its own ("report(1).pdf" beside an existing
// "report.pdf") with the options' first values. Each page is drawn at its
// section's size. A protected document is encrypted with its passwords and
// permissions. A document that cannot be written or encrypted whole, or a
// cancel, leaves no file; a failure says "Errore nell'output in PDF".
class FOLION_EXPORT DPDFPagesIterator : public FolionPagesIterator
{
public:
    DPDFPagesIterator(const QString& title, int silent);
    ~DPDFPagesIterator() override;
    int StartDoc() override;
    int PrintPage(DPMemPage& page) override;
    int EndDoc() override;
    int AbortDoc() override;
    const DPDFFileDialog::Options_t& GetOptions() const { return m_options; }

    // The name proposed: the file, else the document's name; ".pdf" added when
    // it does not end so.
    static QString ProposeFile(const QString& file, const QString& document);
    // A page of that many pixels at that resolution in points: to twips,
    // rounded to the nearest, then divided by 20.
    static QSize PagePoints(const QSize& pixels, int ppi);
    // 0 without protection, else 1, plus 2, 4 and 8 for printing, changing and
    // copying not allowed.
    static int ProtectionFlags(const DPDFFileDialog::Options_t& options);
    // The engine's information record of the options and the title; empty when a
    // password does not fit its field.
    static QByteArray InfoRecord(const DPDFFileDialog::Options_t& options, const QString& title);

private:
    QString m_strTitle;
    int m_nSilent = 0;
    long m_nEngine = 0;
    DPDFFileDialog::Options_t m_options;
};

// The texts of the pages as lines: each text drawn on a page, ordered by its
// baseline and then from left to right; texts on one baseline are separated by a
// tab, pages by a line "--- <n> ---".
class FOLION_EXPORT DTextFolionPagesIterator : public FolionPagesIterator
{
public:
    // Each text preceded by its left position in pixels and "@".
    void SetPositions(bool positions) { m_bPositions = positions; }
    int StartDoc() override;
    int PrintPage(DPMemPage& page) override;
    int EndDoc() override;
    int AbortDoc() override;
    const QString& GetText() const { return m_strText; }

private:
    QString m_strText;
    bool m_bPositions = false;
};

// A stored page drawn into an image at a resolution, on white.
FOLION_EXPORT QImage FolionRenderPage(const DPMemPage& page, int ppi);
