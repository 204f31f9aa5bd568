#pragma once

// Archives exchanged as files: the export wizard writes chosen archives of a
// catalogue to files in a folder (one file per archive, written by its module,
// with the archives they refer to and, when asked, the folder tree as folders);
// the import wizard brings archive files (from a folder, from the server's
// download folder) or the rows of another database file into a folder of the
// catalogue. The work itself is in DArchiviExporter and DArchiviImporter, which
// the wizards drive.
//
// Files are outside input: a file name never leaves its destination folder
// (catalogue names are cleaned, "." and ".." and trailing dots and blanks are
// mapped), a file is taken only by the extension of a registered archive type,
// each import of a file runs in one transaction that is undone when the module
// fails, and a same-named archive is renamed, skipped or the run stopped through
// the replace confirmation.
//
// The download page asks the maker's server (HTTPS, the host a setting) for the
// archives offered for the registered types and downloads the chosen ones into
// the user's data folder: a file keeps only its base name and must carry its
// type's extension, and an old file is replaced only by a complete download.

#include <archivi/archivi_export.h>

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class DArchiviCopyMap;
class DProgress;
class QCheckBox;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TabexDatabase;

// ---- export ----

class ARCHIVI_EXPORT DArchiviExporter
{
public:
    explicit DArchiviExporter(TabexDatabase* database);
    ~DArchiviExporter();

    // A catalogue name as one file or folder name of the destination.
    static QString SafeName(const QString& name);

    // Marks a row; with the linked archives on, Prepare follows their links.
    void Mark(long id);
    void Prepare();
    // The marked rows in tree order, as catalogue paths.
    QStringList Listed();
    // Writes the files; the number written. Stops when the progress is cancelled.
    int Run(DProgress* progress = nullptr);

    TabexDatabase* m_pDatabase;
    QString m_strDest;
    int m_nMode = 0; // 0 archives, 1 jobs
    bool m_bLinked = true;
    bool m_bStructure = true;
    QSet<long> m_marked;
    QStringList m_aWritten; // the files written
    QStringList m_aFailed; // catalogue paths of the archives that failed

private:
    struct Impl;
    Impl* d;
};

// Runs the export wizard over the database (null: the current one).
ARCHIVI_EXPORT void DArchiviExportWizard(TabexDatabase* database);

// ---- import ----

class ARCHIVI_EXPORT DArchiviImporter
{
public:
    // Answers to a name taken in the target folder.
    enum Decision { ask = 0, yesAll = 1, yes = 2, no = 3, cancel = 4 };

    // Into the folder (0: the top level) of the destination; bank: the rows are
    // flagged as data banks.
    DArchiviImporter(TabexDatabase* destination, long folder, int bank = 0);
    ~DArchiviImporter();

    // The registered type of an archive file by its extension; -1 when none.
    static int TypeOfFile(const QString& file);
    // The order of the summary: each type after the types before it in the
    // sequence 0, 6, 1, 2, 3, 4, 5, 250; others at the top.
    static QList<int> Order(const QList<int>& types);
    // The archive files below a folder (breadth first, by registered
    // extensions only, links not followed, at most `limit` files).
    static QStringList FindFiles(const QString& folder, int limit = 10000);

    // Imports the files; the number imported. A failed module or Annulla stops
    // the run; what was imported before stays. Without the contacts register
    // (type 8) of the destination nothing is imported and the user is told.
    int ImportFiles(const QStringList& files, DProgress* progress = nullptr);
    // Copies rows of another database (with their linked archives) into the
    // folder; the number copied. A failing copy stops the run.
    int ImportRows(TabexDatabase* origin, const QList<long>& ids, DProgress* progress = nullptr);

    TabexDatabase* m_pDatabase;
    long m_lFolder;
    int m_bBank;
    bool m_bStructure = true;
    QString m_strSource; // the folder the files were found in
    int m_nDecision = ask;
    bool m_bStopped = false;
    QList<long> m_aImported; // the new rows
    // The question of a taken name (name, type): a Decision. By default the
    // replace confirmation.
    std::function<int(const QString&, int)> m_fnAsk;

private:
    long TargetFolder(const QString& relative);
    long ImportFile(const QString& file);
    struct Impl;
    Impl* d;
};

ARCHIVI_EXPORT void DArchiviImportWizard(TabexDatabase* database);

// ---- the download page ----

class ARCHIVI_EXPORT DArchiviImportWizardDlgWeb : public QDialog
{
    Q_OBJECT
public:
    struct ArchivioInfo_t
    {
        int bSelected = 0;
        int nProgram = 0;
        int nType = 0;
        QString strName;
        int nVers1 = 0;
        int nVers2 = 0;
        QDate datePub;
        QDate dateRev;
        QString strUrl;
        qint64 lSize = 0;
        QString strNote;
    };

    explicit DArchiviImportWizardDlgWeb(QWidget* parent = nullptr);
    ~DArchiviImportWizardDlgWeb() override;

    // The first line of a list, as the server writes it.
    static const char* s_lpszSignature;
    // Reads one reply into the list; false when its first lines do not match.
    static bool ParseReply(const QByteArray& reply, QList<ArchivioInfo_t>& list);
    static QString StatusText(int status);
    // The server's host (setting "Program"/"ArchiviHost", else the update
    // server's host) and the download folder (the user's data folder).
    static QString GetHost();
    static void SetDownloadFolderForTests(const QString& folder);
    static int GetDownloadFolder(QString& folder, int create);

    // Asks the server for the list of every registered type and fills the tree.
    void LoadList(QNetworkAccessManager& session);
    void FillTree();
    void SetChecked(QTreeWidgetItem* item, bool checked);
    // Downloads the selected entries; true when every entry was handled.
    bool Download(QNetworkAccessManager& session);
    int GetDownloadedFiles(QStringList& files) const;

    QList<ArchivioInfo_t> m_aList;
    int m_nSelected = 0;
    double m_dTotal = 0;
    QTreeWidget* m_pTree;
    QPlainTextEdit* m_pDescription;
    QLabel* m_pCount;
    QLabel* m_pTotal;

private:
    void ShowDescription();
    bool m_bChecking = false;
};
