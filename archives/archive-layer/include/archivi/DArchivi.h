#pragma once

// One open archive of any kind: the base of every module's archive object. An
// archive is a row of the catalogue "Archivi" of one database; opening binds the
// object to that row after checking that it may be opened (not already open,
// the user's open permission, a job row really being a job), loads its
// permissions, components, last section and number formats, records it among the
// open archives, and hands over to the module (OnOpenArchive, OnOpen). Closing
// stores the last section and changed formats, lets the module prepare, closes
// the frames, lets the module release its data, and unbinds: out of the open
// archives, the database released, the chain of sub-archives undone.
//
// An archive can also be opened as a sub-archive of an open root archive (a
// component such as the general data of an estimate): it shares the root's
// catalogue row, database, components and formats. Chains are flat: the main
// archive of a sub-archive is always a root.
//
// The as-reference flag, last argument of every open: 1 opens an archive only to
// be read or used by another operation (not checked against the open archives,
// not recorded as open for other users, no open permission needed); 0 opens it
// for the user to work in.
//
// The services every open archive offers besides opening and closing are here
// too: components and their change notice, number formats, the print engine and
// print keys, the purge of its recycle tables, its XML description, the stream of
// its catalogue data inside an export, and its catalogue values.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviPermission.h>
#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DSinkServer.h>
#include <kernix/DXMLDocument.h>

#include <QList>
#include <QString>

#include <memory>

class DArchive;
class DArchiviCreate;
class DArchiviFormat;
class DArchiviImportExport;
class DArchiviPrintProcess;
class DAvedeer;
class DByteBuffer;
class DExist;
class DProgress;
class TabexDatabase;
class TabexTableMaps;
struct DArchiviPrintCommands_t;

class ARCHIVI_EXPORT DArchivi : public DDockingPaneFrameManager, public DSinkServer
{
public:
    // The notice of the component sink: the archive and the component (0: all).
    struct ComponentChange_t
    {
        DArchivi* pArchivio;
        int nComponent;
    };
    enum : unsigned { archiviDataVersion = 102 };

    DArchivi();
    ~DArchivi() override;

    // ---- frame manager ----
    void PopulateSection(DDockingPaneSection* section) override;
    bool IsPermission(int what, int item) override;
    void OnShowFrame(long id) override;

    // ---- open and close ----
    virtual int OnPrintEvaluatePraedia(DArchiviPrintProcess* process, QString& text, int flag);
    virtual void OnPrintCommandPraedia(DArchiviPrintCommands_t& commands);
    virtual int Open(TabexDatabase* database, const QString& path, int asReference);
    virtual int Open(TabexDatabase* database, long id, int asReference);
    virtual int OpenAs(int type, TabexDatabase* database, long id, int asReference);
    virtual int SelectItemOnSection(const QString& item, long id);
    virtual int OpenUnique(TabexDatabase* database, int asReference, const QString& model);
    virtual int OpenUnique(
        TabexDatabase* database, const QString& name, int asReference, const QString& initFile);
    virtual int OnOpenArchive();
    virtual void OnPreCloseArchive();
    virtual void OnCloseArchive();
    virtual void OnCreateArchive();
    virtual void OnOpen(int asReference);
    virtual void OnNew();
    virtual int GetType() = 0;
    virtual DArchiviCreate* GetTypeCreate();
    virtual void InitFrameManager(QObject* document, DRibbonBar* ribbon,
        DDockingPaneSection* section, DDockingPaneManager* paneManager);
    using DDockingPaneFrameManager::InitFrameManager;
    virtual long OnCommandHelp();
    virtual void ImportExportGetListType(DArchiviImportExport& list);
    virtual int Import(DArchive& archive, TabexTableMaps* maps, DProgress* progress) = 0;
    // Imports a file (a model); 1 here (nothing done).
    virtual int Import(
        const QString& file, DArchiviImportExport* list, int dialog, QWidget* parent);
    virtual int Export(DArchive& archive, DProgress* progress);
    virtual int Export(
        const QString& file, DArchiviImportExport* list, int dialog, QWidget* parent);
    virtual void ImportArchiviData(DArchive& archive);
    virtual void ExportArchiviData(DArchive& archive);
    virtual int ExportModel(const QString& file);
    virtual void DatiImportCommand(int command);
    // The state of the data-import commands in a command bar; nothing here.
    virtual void DatiImportCommandUpdate(QObject* controls, int first, int last)
    {
        (void)controls;
        (void)first;
        (void)last;
    }
    virtual int AllineaFile(const QString& file);
    virtual void RiferimentiShowElement(long id);
    virtual void RecycledDelete();
    virtual void OnUpdate();
    virtual void OnSelectComponent(int component);
    virtual int OnSaveComponent(int component, int active);

    // The common open road that every open ends in.
    int SetOpen(TabexDatabase* database, long id, long idLavoro, long type, const QString& path,
        int asReference);
    // Opens this object as a sub-archive of `main`.
    int Open(DArchivi* main, long type, DDockingPaneFrameManager* super);
    void Close();
    int IsOpen() const { return m_pDatabase != nullptr; }

    // ---- accessors ----
    TabexDatabase* GetDatabase() const { return m_pDatabase; }
    long GetId() const { return m_lId; }
    long GetIdLavoro() const { return m_lIdLavoro; }
    QString GetPath() const { return m_strPath; }
    long GetLastSection() const { return m_lLastSection; }
    void SetLastSection(long id) { m_lLastSection = id; }
    int GetMainType() const { return m_nMainType; }
    bool IsOpenAs() { return GetType() != m_nMainType; }
    void SetReadOnly(bool readOnly) { m_bReadOnly = readOnly; }
    bool IsBancaDati() const { return m_bBancaDati; }
    bool IsOpenInBancaDati() const { return m_bOpenInBancaDati; }
    // Marks the archive as open inside a data bank.
    void SetOpenInBancaDati(bool on = true) { m_bOpenInBancaDati = on; }
    DArchivi* GetMainArchive() const { return m_pMainArchive; }
    DArchivi* GetRootArchive() { return m_pMainArchive ? m_pMainArchive : this; }
    int CountChildArchive() const { return int(m_aChildArchive.size()); }
    // Throws std::out_of_range for an index outside the list.
    DArchivi* GetChildArchive(int index) const;
    DArchivi* GetArchive(int type);
    QString GetTypeName();
    bool IsReadOnly();
    bool IsReadOnly(int item);
    void LoadPermission();
    bool CheckPermissionModify(int item, const QString& message);
    DArchiviPermissionItems& GetPermissionItems() { return m_permissions; }

    // ---- components ----
    void LoadComponents();
    void SaveComponents();
    bool IsComponent(int component);
    DArchiviComponents* GetComponents();
    void ChangeComponent(int component);
    void SinkComponentChanged(int component);
    void AddComponentSink(DSinkClient* client);
    void RemoveComponentSink(DSinkClient* client);
    int IsComponentSink(DSinkServer* server);
    void ImportComponent(DArchive& archive, int hasBlock, int wanted, int replace);
    void ExportComponent(DArchive& archive);
    void UpdateSection();

    // ---- number formats ----
    DArchiviFormat& Format();
    void FormatLoad();
    void FormatSave();
    int FormatImport(DArchive& archive, DProgress* progress);
    int FormatExport(DArchive& archive, DProgress* progress);
    static void FormatCopy(
        TabexDatabase* from, long fromId, TabexDatabase* to, long toId, int type);
    int FormatShow(QWidget* parent);

    // ---- printing ----
    DAvedeer* GetPrinter(int create);
    void Print(const QString& key, DArchiviPrintProcess* process);

    // ---- XML ----
    void XMLSetArchiveValue(const DXMLNodePtr& node);
    static int XMLGetArchiveName(const DXMLNodePtr& node, QString& name);
    static int XMLGetArchivePercorso(const DXMLNodePtr& node, QString& path);
    static int XMLGetArchiveID(const DXMLNodePtr& node, long& id, int type);
    static DXMLNodePtr XMLCreateArchive(DXMLDocumentPtr& document);
    static DXMLNodePtr XMLSelectArchive(const DXMLDocumentPtr& document);

    // ---- catalogue values ----
    void GetData(DByteBuffer& buffer);
    void SetData(const DByteBuffer& buffer);
    QString GetNota();
    void SetNota(const QString& note);
    double GetImporto();
    void SetImporto(double amount);
    void SetImportoDiff(double difference);

protected:
    void GetSupportedFormat(DExist& formats, int all);
    void ArchiveChainAdd(DArchivi* main);
    void ArchiveChainRemove();
    // The sink server part answers bulk notices with hints 6, 7 and 8.
    void OnSinkAdviseUpdateBegin() override;
    void OnSinkAdviseUpdate() override;
    void OnSinkAdviseUpdateEnd() override;

private:
    void FormatTypes(DExist& types);

    TabexDatabase* m_pDatabase = nullptr;
    QString m_strPath;
    long m_lId = 0;
    long m_lIdLavoro = 0;
    int m_nMainType = 255;
    std::unique_ptr<DAvedeer> m_pPrinter;
    long m_lLastSection = 0;
    bool m_bReadOnly = false;
    bool m_bBancaDati = false;
    bool m_bOpenInBancaDati = false;
    DArchivi* m_pMainArchive = nullptr;
    QList<DArchivi*> m_aChildArchive;
    DArchiviPermissionItems m_permissions;
    DArchiviComponents m_components;
    DSinkServer m_componentSink;
    std::unique_ptr<DArchiviFormat> m_pFormat;
};
