// The open road of every archive and its close. Opening checks, in order: the
// type, the open archives, the open permission, a job row being a job; then it
// binds the object, loads permissions, components, last section and formats,
// records the archive as open and lets the module open. Closing runs the reverse
// in a fixed order and always unbinds, whatever the database answers on the way.

#include <archivi/DArchivi.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviFormat.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <folion/DAvedeer.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <archivi/DArchiviOptions.h>

#include <QDateTime>
#include <QFileInfo>
#include <QSqlQuery>

#include <stdexcept>

namespace {

void report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

TabexDatabase* databaseOrCurrent(TabexDatabase* database)
{
    return database ? database : DArchiviGetCurDatabase(1);
}

} // namespace

DArchivi::DArchivi() = default;

DArchivi::~DArchivi()
{
    Close();
}

void DArchivi::PopulateSection(DDockingPaneSection* section)
{
    if (!GetFrameManagerInfo() || !section)
        return;
    section->Populate(this);
    // The section hears of the archive's changes to list its sections again.
    if (m_pMainArchive) {
        m_pMainArchive->RemoveComponentSink(section);
        m_pMainArchive->AddComponentSink(section);
    } else {
        SinkRemoveClient(section);
        SinkAddClient(section);
    }
}

void DArchivi::OnShowFrame(long id)
{
    SetLastSection(id);
}

int DArchivi::OnPrintEvaluatePraedia(DArchiviPrintProcess*, QString&, int)
{
    return 0;
}

void DArchivi::OnPrintCommandPraedia(DArchiviPrintCommands_t&)
{
}

int DArchivi::SelectItemOnSection(const QString&, long)
{
    return 0;
}

int DArchivi::OnOpenArchive()
{
    return 1;
}

void DArchivi::OnPreCloseArchive()
{
}
void DArchivi::OnCloseArchive()
{
}
void DArchivi::OnCreateArchive()
{
}
void DArchivi::OnOpen(int)
{
}
void DArchivi::OnNew()
{
}

DArchiviCreate* DArchivi::GetTypeCreate()
{
    return DArchiviCreate::Find(GetType());
}

void DArchivi::InitFrameManager(QObject* document, DRibbonBar* ribbon, DDockingPaneSection* section,
    DDockingPaneManager* paneManager)
{
    DArchiviCreate* type = GetTypeCreate();
    DDockingPaneFrameManager::InitFrameManager(
        document, ribbon, section, paneManager, type ? type->GetFrameManagerInfo() : nullptr);
    if (type)
        SetLayoutName(type->GetName());
}

long DArchivi::OnCommandHelp()
{
    return 0;
}

void DArchivi::ImportExportGetListType(DArchiviImportExport&)
{
}

int DArchivi::Import(const QString&, DArchiviImportExport*, int, QWidget*)
{
    return 1;
}

int DArchivi::Export(DArchive&, DProgress*)
{
    return 1;
}

int DArchivi::Export(const QString&, DArchiviImportExport*, int, QWidget*)
{
    return 1;
}

int DArchivi::ExportModel(const QString& file)
{
    return Export(file, nullptr, 0, nullptr);
}

void DArchivi::DatiImportCommand(int)
{
}

int DArchivi::AllineaFile(const QString&)
{
    return 1;
}

void DArchivi::RiferimentiShowElement(long)
{
}
void DArchivi::OnUpdate()
{
}

void DArchivi::OnSelectComponent(int)
{
    // The component wizards are pane wizards of the module frames; they are
    // started from here once the frames exist.
}

int DArchivi::OnSaveComponent(int, int)
{
    return 1;
}

void DArchivi::OnSinkAdviseUpdateBegin()
{
    SinkAdvise(6);
}

void DArchivi::OnSinkAdviseUpdate()
{
    SinkAdvise(7);
}

void DArchivi::OnSinkAdviseUpdateEnd()
{
    SinkAdvise(8);
}

// ---- the open road ----

int DArchivi::SetOpen(TabexDatabase* database, long id, long idLavoro, long type,
    const QString& path, int asReference)
{
    if (GetType() != type)
        return 0;
    if (!DArchiviAperti::VerifyArchivio(database, id, type, asReference))
        return 0;
    if (m_nMainType == DArchiviCreate::typeCartella)
        m_nMainType = int(type);
    if (!asReference && id && !DArchiviPermission(database, m_nMainType, 5, id, 0)) {
        DArchiviCreate* create = DArchiviCreate::Find(int(type));
        DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::PermessoAprire)
                + (create ? create->GetName() : QString()) + QStringLiteral("'!"),
            DMB::OK);
        return 0;
    }
    if (type == DArchiviCreate::typeLavoro) {
        long lavoro = 0;
        try {
            QVariant value;
            database->Lookup(value, QStringLiteral("Lavoro"), QStringLiteral("Archivi"),
                QStringLiteral("[Id]=?"), {qlonglong(id)});
            lavoro = value.isNull() ? 0 : (value.toBool() ? 1 : 0);
        } catch (const DException&) {
            lavoro = 0;
        }
        if (!lavoro) {
            DResourceLanguage::MessageBoxA(
                path + ArchiviLoadString(ArchiviString::NonLavoro), DMB::OK);
            return 0;
        }
    }
    m_lId = id;
    m_lIdLavoro = idLavoro;
    m_pDatabase = database;
    m_strPath = path;
    if (id) {
        LoadPermission();
        LoadComponents();
    }
    m_lLastSection = 0;
    if (id && type == m_nMainType) {
        try {
            QSqlQuery q = database->Query(
                QStringLiteral("SELECT [LastView], [BancaDati] FROM [Archivi] WHERE [Id]=?"),
                {qlonglong(id)});
            if (q.next()) {
                m_lLastSection = long(q.value(0).toLongLong());
                m_bBancaDati = q.value(1).toBool();
            }
        } catch (const DException&) {
        }
    }
    if (!m_pMainArchive) {
        if (!m_pFormat)
            m_pFormat = std::make_unique<DArchiviFormat>();
        try {
            FormatLoad();
        } catch (const DException&) {
        }
    }
    try {
        DArchiviAperti::AddArchivio(this, asReference);
    } catch (const DException& e) {
        report(e);
        Close();
        return 0;
    }
    if (!OnOpenArchive())
        return 0;
    OnOpen(asReference);
    return 1;
}

int DArchivi::Open(TabexDatabase* database, const QString& path, int asReference)
{
    database = databaseOrCurrent(database);
    if (!database || !database->IsOpen())
        return 0;
    try {
        QString folder, name;
        int type = -1;
        DArchiviSplitPath(path, &folder, &name, &type);
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        DArchiviTable::Item* parent = nullptr;
        for (const QString& part : folder.split(u'\\', Qt::SkipEmptyParts)) {
            parent = table.Find(part, parent, DArchiviCreate::typeLavoro);
            if (!parent)
                return 0;
        }
        DArchiviTable::Item* item = table.Find(name, parent, type);
        if (!item)
            return 0;
        const long id = item->GetId();
        m_nMainType = int(item->m_lType);
        return SetOpen(database, id, DArchiviGetLavoro(&table, id), item->m_lType,
            table.GetPath(item, 1), asReference);
    } catch (const DException& e) {
        report(e);
        return 0;
    }
}

int DArchivi::Open(TabexDatabase* database, long id, int asReference)
{
    database = databaseOrCurrent(database);
    if (!database || !database->IsOpen())
        return 0;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
        DArchiviTable::Item* item = table.Get(id);
        if (!item)
            return 0;
        m_nMainType = int(item->m_lType);
        return SetOpen(database, id, DArchiviGetLavoro(&table, id), GetType(),
            table.GetPath(item, 1), asReference);
    } catch (const DException& e) {
        report(e);
        return 0;
    }
}

int DArchivi::OpenAs(int type, TabexDatabase* database, long id, int asReference)
{
    database = databaseOrCurrent(database);
    if (!database || !database->IsOpen())
        return 0;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        DArchiviTable::Item* item = table.Get(id);
        if (!item)
            return 0;
        m_nMainType = int(item->m_lType);
        return SetOpen(
            database, id, DArchiviGetLavoro(&table, id), type, table.GetPath(item, 1), asReference);
    } catch (const DException& e) {
        report(e);
        return 0;
    }
}

int DArchivi::Open(DArchivi* main, long type, DDockingPaneFrameManager* super)
{
    if (!main || type == main->GetType() || !main->GetDatabase())
        return 0;
    ArchiveChainAdd(main);
    SetSuperFrameManager(super);
    m_nMainType = main->GetType();
    int result = 0;
    try {
        result = SetOpen(
            main->GetDatabase(), main->GetId(), main->GetIdLavoro(), type, main->GetPath(), 1);
    } catch (const DException& e) {
        report(e);
        result = 0;
    }
    if (!result) {
        ArchiveChainRemove();
        SetSuperFrameManager(nullptr);
    }
    return result;
}

int DArchivi::OpenUnique(TabexDatabase* database, int asReference, const QString& model)
{
    DArchiviCreate* type = GetTypeCreate();
    if (!type)
        return 0;
    QString folder = DArchiviGetModelsPath(1);
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString file = folder + model + u'.' + type->GetExtensionIO();
    return OpenUnique(database, u'~' + model + u'.' + type->GetExtension(), asReference, file);
}

int DArchivi::OpenUnique(
    TabexDatabase* database, const QString& name, int asReference, const QString& initFile)
{
    database = databaseOrCurrent(database);
    if (!database || !database->IsOpen())
        return 0;
    try {
        DArchiviTable table(database);
        // Every row at the root: a plain row with the unique name makes the open fail.
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        QString bare;
        int type = -1;
        DArchiviSplitPath(name, nullptr, &bare, &type);
        if (type != GetType())
            return 0;
        DArchiviTable::Item* item = table.Find(bare, nullptr, type);
        if (!item) {
            DArchiviTable::Item* last = table.GetLast();
            table.AddNewAfter(last ? last->GetId() : 0);
            table.m_IdParent = 0;
            table.m_Name = bare;
            table.m_Type = type;
            table.m_Creation = QDateTime::currentDateTime();
            table.m_IsUnico = 1;
            table.Update();
            const long id = table.GetIdValue();
            item = table.Get(id);
            m_nMainType = type;
            const int result = SetOpen(database, id, 0, type, table.GetPath(item, 1), asReference);
            if (result) {
                if (!initFile.isEmpty() && QFileInfo::exists(initFile)) {
                    try {
                        Import(initFile, nullptr, 0, nullptr);
                    } catch (const DException&) {
                    }
                }
            } else {
                try {
                    table.Delete(id);
                } catch (const DException& e) {
                    report(e);
                }
            }
            return result;
        }
        if (!item->IsUnico())
            return 0;
        m_nMainType = type;
        return SetOpen(database, item->GetId(), DArchiviGetLavoro(&table, item->GetId()), type,
            table.GetPath(item, 1), asReference);
    } catch (const DException& e) {
        report(e);
        return 0;
    }
}

void DArchivi::Close()
{
    if (!m_pDatabase)
        return;
    if (m_pPrinter && m_pPrinter->PrintCount()) {
        m_pPrinter->EndAvedeing();
        m_pPrinter.reset();
    }
    try {
        if (m_lId && !m_pDatabase->IsReadOnly()) {
            if (GetType() == m_nMainType && IsPermission(1, 0))
                m_pDatabase->Execute(
                    QStringLiteral("UPDATE [Archivi] SET [LastView]=? WHERE [Id]=?"),
                    {qlonglong(m_lLastSection), qlonglong(m_lId)});
            if (m_pFormat && m_pFormat->IsModified() && IsPermission(1, 0))
                FormatSave();
        }
    } catch (const DException& e) {
        report(e);
    }
    try {
        OnPreCloseArchive();
        DDockingPaneFrameManager::Close();
        OnCloseArchive();
    } catch (const DException& e) {
        report(e);
    }
    DArchiviAperti::RemoveArchivio(this);
    m_lId = 0;
    m_strPath.clear();
    m_nMainType = DArchiviCreate::typeCartella;
    TabexDatabase* database = m_pDatabase;
    m_pDatabase = nullptr;
    DArchiviRemoveDatabase(database);
    ArchiveChainRemove();
    m_pFormat.reset();
}

// ---- the chain of sub-archives ----

void DArchivi::ArchiveChainAdd(DArchivi* main)
{
    DArchivi* root = main;
    while (root->m_pMainArchive)
        root = root->m_pMainArchive;
    m_pMainArchive = root;
    root->m_aChildArchive.append(this);
}

void DArchivi::ArchiveChainRemove()
{
    qsizetype i = 0;
    while (i < m_aChildArchive.size()) {
        const qsizetype count = m_aChildArchive.size();
        DArchivi* child = m_aChildArchive[i];
        child->Close();
        if (m_aChildArchive.size() == count) {
            // A child that stays (already closed) leaves the chain here.
            if (m_aChildArchive.value(i) == child) {
                child->m_pMainArchive = nullptr;
                m_aChildArchive.removeAt(i);
            } else {
                ++i;
            }
        }
    }
    if (m_pMainArchive) {
        m_pMainArchive->m_aChildArchive.removeOne(this);
        m_pMainArchive = nullptr;
    }
}

DArchivi* DArchivi::GetChildArchive(int index) const
{
    if (index < 0 || index >= m_aChildArchive.size())
        throw std::out_of_range("DArchivi::GetChildArchive");
    return m_aChildArchive[index];
}

DArchivi* DArchivi::GetArchive(int type)
{
    if (GetType() == type)
        return this;
    for (DArchivi* child : std::as_const(m_aChildArchive))
        if (DArchivi* found = child->GetArchive(type))
            return found;
    return nullptr;
}

QString DArchivi::GetTypeName()
{
    DArchiviCreate* type = GetTypeCreate();
    return type ? type->GetName() : QString();
}

// ---- read-only state and permissions ----

bool DArchivi::IsReadOnly()
{
    return !m_pDatabase || m_pDatabase->IsReadOnly() || !IsPermission(1, 0) || m_bReadOnly;
}

bool DArchivi::IsReadOnly(int item)
{
    return IsReadOnly() || !IsPermission(1, item);
}

void DArchivi::LoadPermission()
{
    m_permissions.clear();
    m_permissions.Populate(m_nMainType, 1, 0);
    m_permissions.LoadArchive(m_pDatabase, m_lId, m_nMainType);
}

bool DArchivi::IsPermission(int what, int item)
{
    if (!DArchiviPermissionInForce(m_pDatabase))
        return item == 0 || what == 4 || GetRootArchive()->IsComponent(item);
    if (item == 0 || what == 4)
        return m_permissions.IsPermission(what, item, m_nMainType);
    const bool component = GetRootArchive()->IsComponent(item);
    if (what == 5)
        return component && m_permissions.IsPermission(what, item, m_nMainType);
    return component && !IsReadOnly() && m_permissions.IsPermission(what, item, m_nMainType);
}

bool DArchivi::CheckPermissionModify(int item, const QString& message)
{
    if (IsPermission(5, item) && IsPermission(1, item))
        return true;
    DArchiviPermissionShowMessage(message);
    return false;
}
