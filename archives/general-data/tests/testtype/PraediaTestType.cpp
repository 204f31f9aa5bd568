// Test archive types of the general-data tests, registered by static objects
// when the library is loaded: a module archive (type 1, "cmp") that embeds the
// general data and merges its schema, and a job (type 250, "lvr") that stands in
// for the office module's job. Both open their general-data component with the
// archive and close it with the archive.

#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDialogs.h>

#include <kernix/DArchive.h>
#include <kernix/DExist.h>
#include <kernix/DProgress.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexSchema.h>

namespace {

struct ModuleDef : TabexArchiveDef
{
    ModuleDef()
        : TabexArchiveDef("ProvaPraedia", 1)
    {
        m_aArchiveDef.push_back(PraediaGetDatabaseSchema());
    }
};

TabexArchiveDef& schema()
{
    static ModuleDef def;
    return def;
}

DDockingPaneFrameManagerInfo frameTable[]
    = {{-1, 0, &ArchiviResourceLanguage(), 0, nullptr, 0, 1}, {-2, 0, nullptr, 0, nullptr, 0, 0}};

template <int Type> class DArchiviProva : public DArchivi
{
public:
    ~DArchiviProva() override { Close(); }
    int GetType() override { return Type; }
    int OnOpenArchive() override
    {
        DArchivi::InitFrameManager(nullptr, nullptr, nullptr, nullptr);
        return m_praedia.Open(this, nullptr);
    }
    void OnCloseArchive() override { m_praedia.Close(); }
    int Export(DArchive& archive, DProgress* progress) override
    {
        DPraedia::IEData_t ie(nullptr);
        ie.m_dwPresent = DPraedia::dataPraedia;
        return m_praedia.Export(archive, ie, progress);
    }
    int Import(DArchive& archive, TabexTableMaps* maps, DProgress* progress) override
    {
        DPraedia::IEData_t ie(maps);
        ie.m_dwWanted = DPraedia::dataPraedia;
        return m_praedia.Import(archive, ie, progress);
    }
    using DArchivi::Export;
    using DArchivi::Import;

private:
    DPraedia m_praedia;
};

template <int Type> class DArchiviCreateProva : public DArchiviCreate
{
public:
    DArchiviCreateProva(const char* name, const char* extension)
        : m_strName(QString::fromUtf8(name))
        , m_strExtension(QString::fromLatin1(extension))
    {
    }
    TabexArchiveDef* GetDatabaseSchema() override { return &schema(); }
    int DatabaseCheck(TabexDatabase* database, DProgress& progress) override
    {
        return database->CheckSchema(schema(), &progress);
    }
    void Delete(TabexDatabase* database, long id) override
    {
        database->ArchiveDelete(schema(), id, nullptr);
    }
    void ImageSmall(QPixmap&) override { }
    void Image(QPixmap&) override { }
    int Copy(TabexDatabase* from, long fromId, TabexDatabase* to, long toId, DByteBuffer&,
        DArchiviCopyMap& map, DProgress& progress) override
    {
        DPraediaCopy copier;
        return copier.Copy(to, toId, from, fromId, map, progress);
    }
    void PrintAdd(DAvedeer&) override { }
    void GetVersion(QString& version) override { version = QStringLiteral("1.0"); }
    void GetModuleVersion(int& a, int& b, int& c) override { a = 1, b = c = 0; }
    void PrintProcess(DArchiviPrintProcess&) override { }
    DArchivi* Create() override { return new DArchiviProva<Type>; }
    QString GetName() override { return m_strName; }
    DDockingPaneFrameManagerInfo* GetFrameManagerInfo() override { return frameTable; }
    QString GetExtensionIO() override { return m_strExtension; }
    QString GetExtension() override { return m_strExtension; }
    QString GetPrint() override { return m_strExtension; }
    QString GetHelpName() override { return m_strName; }
    QString GetXMLName() override { return m_strName; }
    int GetProgram() override { return 0; }
    int GetType() override { return Type; }
    int IsMultiArchive() override { return Type == DArchiviCreate::typeLavoro ? 0 : 1; }
    void GetSupportedComponents(DArchiviComponents&) override { }
    void GetSupportedFormat(DExist& formats, DArchiviComponents*) override { formats.Set(0); }
    void GetRecycledList(DRecycledList& list) override { DPraediaGetRecycledList(list); }

private:
    QString m_strName;
    QString m_strExtension;
};

DArchiviCreateProva<1> computo("Computo di prova", "cmp");
DArchiviCreateProva<250> lavoro("Lavoro di prova", "lvr");

} // namespace
