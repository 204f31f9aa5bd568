#pragma once

// Outputs of a paginated document: the output walks the stored pages (with page
// ranges, odd or even pages, copies and collation) and hands each to a page
// iterator, which sends it to a printer, writes it into a view file or writes one
// SVG file per page.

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

class FOLION_EXPORT FolionPagesIterator
{
public:
    virtual ~FolionPagesIterator();
    // Begins the output of that many pages; throws DGenericException on failure.
    virtual void Start(DAvedeer& printer, int pages) = 0;
    virtual void Page(const DPMemPage& page) = 0;
    virtual void End() = 0;
    // Ends after a failure or a cancel: nothing half written stays.
    virtual void Abort() = 0;
};

class FOLION_EXPORT FolionOutput
{
public:
    enum Pages { pagesAll = 0, pagesOdd = 1, pagesEven = 2 };

    // Pages from-to (1-based, inclusive); none means all.
    void AddRange(int from, int to) { m_ranges.append({from, to}); }
    void SetPages(Pages pages) { m_nPages = pages; }
    void SetCopies(int copies, bool collate)
    {
        m_nCopies = copies;
        m_bCollate = collate;
    }
    // The page numbers in output order.
    QList<int> GetPageOrder(int totalPages) const;
    // Waits for the pagination and walks the pages; an exception aborts the
    // iterator and is rethrown.
    void Run(DAvedeer& printer, FolionPagesIterator& iterator);

    // A file name made from the document name with invalid path characters removed.
    static QString MakeFileName(const QString& name);

private:
    QList<QPair<int, int>> m_ranges;
    Pages m_nPages = pagesAll;
    int m_nCopies = 1;
    bool m_bCollate = true;
};

// To a printer (or a PDF through QPrinter's PDF format).
class FOLION_EXPORT DPrinterFolionPagesIterator : public FolionPagesIterator
{
public:
    explicit DPrinterFolionPagesIterator(QPrinter* printer);
    ~DPrinterFolionPagesIterator() override;
    void Start(DAvedeer& printer, int pages) override;
    void Page(const DPMemPage& page) override;
    void End() override;
    void Abort() override;

private:
    QPrinter* m_pPrinter;
    std::unique_ptr<class QPainter> m_painter;
    bool m_bFirst = true;
};

// A view file (.vfl): the signature, the format number, one record per page with
// the picture and the section's sheet, and an empty record as the end marker.
// An existing file is never replaced unless overwriting was allowed.
class FOLION_EXPORT DViewFolionPagesIterator : public FolionPagesIterator
{
public:
    explicit DViewFolionPagesIterator(const QString& path, bool overwrite = false);
    ~DViewFolionPagesIterator() override;
    void Start(DAvedeer& printer, int pages) override;
    void Page(const DPMemPage& page) override;
    void End() override;
    void Abort() override;

    static const char* Signature();

    // Reads a view file back; false when it is not one.
    static bool Read(const QString& path, QList<DPMemPage>& pages);

private:
    void Fail();
    QString m_strPath;
    bool m_bOverwrite;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<class DArchive> m_archive;
};

// One SVG file per page: "<base>_<n>.svg". Existing files are never replaced
// unless overwriting was allowed; the check is made for every page before
// anything is written.
class FOLION_EXPORT DMetafileFolionPagesIterator : public FolionPagesIterator
{
public:
    explicit DMetafileFolionPagesIterator(const QString& basePath, bool overwrite = false);
    void Start(DAvedeer& printer, int pages) override;
    void Page(const DPMemPage& page) override;
    void End() override;
    void Abort() override;
    const QStringList& GetFiles() const { return m_written; }

private:
    QString FileName(int page) const;
    QString m_strBase;
    bool m_bOverwrite;
    QList<int> m_pages;
    QStringList m_written;
};

// The texts of the pages as lines: each text drawn on a page, ordered by its
// baseline and then from left to right; texts on one baseline are separated by a
// tab, pages by a line "--- <n> ---".
class FOLION_EXPORT DTextFolionPagesIterator : public FolionPagesIterator
{
public:
    // Each text preceded by its left position in pixels and "@".
    void SetPositions(bool positions) { m_bPositions = positions; }
    void Start(DAvedeer& printer, int pages) override;
    void Page(const DPMemPage& page) override;
    void End() override;
    void Abort() override;
    const QString& GetText() const { return m_strText; }

private:
    QString m_strText;
    bool m_bPositions = false;
};

// A stored page drawn into an image at a resolution, on white.
FOLION_EXPORT QImage FolionRenderPage(const DPMemPage& page, int ppi);
