#pragma once

// The folder archive type, the only type the archive library registers itself
// (type 255, extension "crt"): a folder or job of the catalogue, or the catalogue
// root, opened as an archive of its own. Its export writes every archive below
// the folder through that archive's own export, each with the archives it refers
// to placed before it; its import makes the catalogue rows again and lets each
// archive read its block.
//
// Folder exchange stream: for each entry 1, the source id, the name, the type,
// the job flag and a session holding what the archive's export wrote (empty when
// it could not be opened); then 0. An import always goes on at the end of each
// entry's session, whatever the archive read of it, so one archive that fails or
// reads too little or too much never puts the following entries out of step;
// the archives that could not be imported are listed to the user at the end.
//
// The folder type is never marked as supported by a database: no function that
// handles folders asks it.

#include <archivi/archivi_export.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>

#include <QHash>
#include <QStringList>

class ARCHIVI_EXPORT DArchiviCreateCartella : public DArchiviCreate
{
public:
    DArchiviCreateCartella();
    ~DArchiviCreateCartella() override;

    // The instance the library registers.
    static DArchiviCreateCartella& Get();

    int GetType() override { return typeCartella; }
    QString GetName() override;
    QString GetPrint() override;
    QString GetHelpName() override;
    QString GetExtension() override { return QStringLiteral("crt"); }
    QString GetExtensionIO() override { return QStringLiteral("crt"); }
    void GetVersion(QString& version) override;
    void GetModuleVersion(int& major, int& minor, int& build) override;
    int GetProgram() override { return 0; }
    int IsMultiArchive() override { return 0; }
    TabexArchiveDef* GetDatabaseSchema() override { return nullptr; }
    int DatabaseCheck(TabexDatabase*, DProgress&) override { return 0; }
    void ImageSmall(QPixmap& image) override;
    void Image(QPixmap& image) override;
    DArchivi* Create() override;
    int Copy(TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&,
        DProgress&) override
    {
        return 1;
    }
    void Delete(TabexDatabase*, long) override { }
    void Link(TabexDatabase*, long, QList<long>&) override { }
    void PrintAdd(DAvedeer&) override { }
    void PrintProcess(DArchiviPrintProcess&) override { }
    void PrintOption(DArchivi*, const QString&, FolionOption*) override { }
    void PrintCommand(DArchivi*, DArchiviPrintCommands_t&, const QString&) override { }
    void GetSupportedFormat(DExist&, DArchiviComponents*) override { }
    void GetRecycledList(DRecycledList&) override { }
    void Populate(DDockingPaneSection* section);
};

class ARCHIVI_EXPORT DArchiviLavoro : public DArchivi
{
public:
    enum : unsigned { hashSize = 17, blockSize = 10 };

    DArchiviLavoro();
    ~DArchiviLavoro() override;

    static DArchiviCreate* GetTypeCreateObject();

    void OnCloseArchive() override;
    int GetType() override { return DArchiviCreate::typeCartella; }
    DArchiviCreate* GetTypeCreate() override;
    int OnOpenArchive() override { return 1; }
    int Import(DArchive& archive, TabexTableMaps* maps, DProgress* progress) override;
    int Export(DArchive& archive, DProgress* progress) override;
    using DArchivi::Export;
    using DArchivi::Import;
    // A file import or export of a folder does nothing.
    virtual int Import(const QString&) { return 1; }
    virtual int Export(const QString&) { return 1; }
    // The folder archive on the catalogue root.
    virtual int Open(TabexDatabase* database);
    using DArchivi::Open;
    virtual long OnDockingPaneNotify(unsigned code, long data);

    // The text the module window shows while no element is selected.
    void ViewArchivi();
    void ViewSingleArchive();
    QString GetViewMessage() const { return m_strViewMessage; }

    // Archives opened under the folder; the folder owns them.
    QHash<long, DArchivi*>& GetArchives() { return m_archives; }
    // The names of the entries the last import could not bring in.
    const QStringList& GetImportFailures() const { return m_importFailures; }

private:
    void CloseArchives();

    QHash<long, DArchivi*> m_archives;
    QString m_strViewMessage;
    QStringList m_importFailures;
};
