// Opening and creating archives through their types. Every function that adds a
// catalogue row removes it again when the archive cannot be made (its open or
// its model import fails), so a failure leaves the catalogue as it was.

#include <archivi/DArchiviOpen.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviSchema.h>
#include <archivi/DArchiviTable.h>
#include <archivi/DArchiviTrova.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QDateTime>
#include <QFileInfo>

#include <memory>

namespace {

void report(const DException& e)
{
    archivi_internal::Report(e);
}

TabexDatabase* openDatabase(TabexDatabase* database)
{
    if (!database)
        database = DArchiviGetCurDatabase(1);
    return database && database->IsOpen() ? database : nullptr;
}

bool noTypes(unsigned message = ArchiviString::NessunaProcedura)
{
    if (!DArchiviCreate::s_aArchiviCreate().isEmpty())
        return false;
    DResourceLanguage::MessageBoxA(ArchiviLoadString(message), DMB::OK);
    return true;
}

// The archive object of a registered type that the database supports.
std::unique_ptr<DArchivi> createOf(int type, TabexDatabase* database)
{
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (!create || !create->IsSupported(database))
        return nullptr;
    return std::unique_ptr<DArchivi>(create->Create());
}

QString pathOf(const QString& folder, const QString& name, int type)
{
    return DArchiviMakePath(
        folder, name, type == DArchiviCreate::typeLavoro ? QString() : DArchiviExtension(type));
}

bool alreadyOpen(TabexDatabase* database, long id, int type)
{
    if (!DArchiviGetNoRif(*database, id, type))
        return false;
    DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::ArchivioGiaAperto), DMB::OK);
    return true;
}

void deleteRow(TabexDatabase* database, long id, int type = -1)
{
    archivi_internal::RemoveRow(database, id, type);
}

QString uniqueName(TabexDatabase* database, long parent, int type, QString name)
{
    return archivi_internal::UniqueName(database, parent, type, std::move(name));
}

} // namespace

void archivi_internal::Report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

// The name made unique under the parent for the type: the name, then the name
// followed by (1), (2), ...
QString archivi_internal::UniqueName(TabexDatabase* database, long parent, int type, QString name)
{
    name.remove(u'\'');
    name.remove(u'"');
    QString candidate = name;
    for (int n = 1;; ++n) {
        long id = 0;
        try {
            database->Lookup(id, QStringLiteral("Id"), QStringLiteral("Archivi"),
                QStringLiteral("[Name]=? AND [Type]=? AND [IdParent]=?"),
                {candidate, type, qlonglong(parent)});
        } catch (const DException&) {
            id = 0;
        }
        if (!id)
            return candidate;
        candidate = name + QStringLiteral("(%1)").arg(n);
    }
}

void archivi_internal::RemoveRow(TabexDatabase* database, long id, int type)
{
    try {
        if (DArchiviCreate* create = type >= 0 ? DArchiviCreate::Find(type) : nullptr)
            create->Delete(database, id);
        database->ArchiveDelete(DArchiviSchema(), id, nullptr);
        database->Delete(QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
    } catch (const DException& e) {
        Report(e);
    }
}

// ---- opening ----

DArchivi* DArchiviOpen(TabexDatabase* database)
{
    database = openDatabase(database);
    if (!database || noTypes())
        return nullptr;
    COpenSaveArchivio chooser(COpenSaveArchivio::modeOpen, database);
    COpenSaveArchivio::s_nPresetType() = DArchiviCreate::typeCartella;
    if (chooser.DoModal() != QDialog::Accepted)
        return nullptr;
    if (alreadyOpen(chooser.m_pDatabase, chooser.m_lId, chooser.m_nType))
        return nullptr;
    std::unique_ptr<DArchivi> archive = createOf(chooser.m_nType, chooser.m_pDatabase);
    if (!archive)
        return nullptr;
    if (!archive->SetOpen(chooser.m_pDatabase, chooser.m_lId, chooser.m_lIdLavoro, chooser.m_nType,
            chooser.m_strPath + chooser.m_strName + u'.' + DArchiviExtension(chooser.m_nType), 0))
        return nullptr;
    return archive.release();
}

DArchivi* DArchiviOpen(TabexDatabase* database, long id, int asReference)
{
    database = openDatabase(database);
    if (!database || noTypes())
        return nullptr;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
        DArchiviTable::Item* item = table.Get(id);
        if (!item)
            return nullptr;
        const int type = int(item->m_lType);
        std::unique_ptr<DArchivi> archive = createOf(type, database);
        if (!archive)
            return nullptr;
        if (!archive->SetOpen(database, id, DArchiviGetLavoro(&table, id), type,
                table.GetPath(item, 1), asReference))
            return nullptr;
        return archive.release();
    } catch (const DException& e) {
        report(e);
        return nullptr;
    }
}

DArchivi* DArchiviOpen(TabexDatabase* database, const QString& path, int asReference)
{
    database = openDatabase(database);
    if (!database || noTypes())
        return nullptr;
    const int type = DArchiviGetType(path);
    if (type < 0)
        return nullptr;
    std::unique_ptr<DArchivi> archive = createOf(type, database);
    if (!archive || !archive->Open(database, path, asReference))
        return nullptr;
    return archive.release();
}

DArchivi* DArchiviOpenUnique(
    TabexDatabase* database, int asReference, const QString& model, int type)
{
    if (noTypes() || !DArchiviCreate::Find(type))
        return nullptr;
    database = openDatabase(database);
    if (!database)
        return nullptr;
    std::unique_ptr<DArchivi> archive = createOf(type, database);
    if (!archive || !archive->OpenUnique(database, asReference, model))
        return nullptr;
    return archive.release();
}

DArchivi* DArchiviOpenUnique(
    TabexDatabase* database, const QString& name, int asReference, const QString& initFile)
{
    database = openDatabase(database);
    if (!database || noTypes())
        return nullptr;
    const int type = DArchiviGetType(name);
    if (type < 0)
        return nullptr;
    std::unique_ptr<DArchivi> archive = createOf(type, database);
    if (!archive || !archive->OpenUnique(database, name, asReference, initFile))
        return nullptr;
    return archive.release();
}

DArchivi* DArchiviTrova(TabexDatabase* database)
{
    database = openDatabase(database);
    if (!database || noTypes(ArchiviString::NessunaProceduraTrova))
        return nullptr;
    DArchiviTrovaDlg dialog(nullptr, database);
    if (dialog.DoModal() != QDialog::Accepted)
        return nullptr;
    if (alreadyOpen(dialog.m_pDatabase, dialog.m_lId, dialog.m_nType))
        return nullptr;
    std::unique_ptr<DArchivi> archive = createOf(dialog.m_nType, dialog.m_pDatabase);
    if (!archive
        || !archive->SetOpen(dialog.m_pDatabase, dialog.m_lId, dialog.m_lIdLavoro, dialog.m_nType,
            pathOf(dialog.m_strPath, dialog.m_strName, dialog.m_nType), 0))
        return nullptr;
    return archive.release();
}

// ---- creating ----

DArchivi* DArchiviNew(TabexDatabase* database, long parent, int asReference)
{
    if (noTypes())
        return nullptr;
    database = openDatabase(database);
    if (!database)
        return nullptr;
    // The sheet's destination page makes the archive complete, from the model.
    CArchivioNewSheet sheet(database);
    sheet.SetStart(parent);
    try {
        if (sheet.DoModal() != QDialog::Accepted)
            return nullptr;
    } catch (const DException& e) {
        report(e);
        return nullptr;
    }
    std::unique_ptr<DArchivi> archive = createOf(sheet.m_nType, sheet.m_pDatabase);
    int result = 0;
    try {
        result = archive
            && archive->SetOpen(sheet.m_pDatabase, sheet.m_lId, sheet.m_lIdLavoro, sheet.m_nType,
                pathOf(sheet.m_strPath, sheet.m_strName, sheet.m_nType), asReference);
    } catch (const DException& e) {
        report(e);
        result = 0;
    }
    if (result) {
        archive->OnNew();
        return archive.release();
    }
    archive.reset();
    deleteRow(sheet.m_pDatabase, sheet.m_lId, sheet.m_nType);
    return nullptr;
}

long DArchiviCreateNew(TabexDatabase* database, const QList<int>& types)
{
    database = openDatabase(database);
    if (!database)
        return 0;
    CArchivioNewSheet sheet(database);
    sheet.SetTypes(types);
    if (sheet.DoModal() != QDialog::Accepted)
        return 0;
    std::unique_ptr<DArchivi> archive = createOf(sheet.m_nType, sheet.m_pDatabase);
    int result = 0;
    try {
        result = archive
            && archive->SetOpen(sheet.m_pDatabase, sheet.m_lId, sheet.m_lIdLavoro, sheet.m_nType,
                pathOf(sheet.m_strPath, sheet.m_strName, sheet.m_nType), 0);
    } catch (const DException& e) {
        report(e);
        result = 0;
    }
    if (result) {
        archive->OnNew();
        return sheet.m_lId;
    }
    archive.reset();
    deleteRow(sheet.m_pDatabase, sheet.m_lId, sheet.m_nType);
    return 0;
}

long DArchiviCreateInWork(TabexDatabase* database, long parent, int type, const QString& model,
    int noNew, const QString& name)
{
    if (!database || !database->IsOpen())
        return 0;
    if (type != DArchiviCreate::typeCartella) {
        DArchiviCreate* create = DArchiviCreate::Find(type);
        if (!create || !create->IsSupported(database))
            return 0;
    }
    long id = 0;
    long idLavoro = 0;
    QString path;
    QString modelFile = model;
    int chosenType = type;
    try {
        if (!name.isEmpty()) {
            const QString unique = uniqueName(database, parent, type, name);
            if (!DArchiviCheckName(unique))
                return 0;
            DArchiviTable table(database);
            table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            table.AddNewLast(parent);
            table.m_Name = unique;
            table.m_Type = type;
            table.m_Creation = QDateTime::currentDateTime();
            if (type == DArchiviCreate::typeLavoro)
                table.m_Lavoro = 1;
            table.Update();
            id = table.GetIdValue();
            if (database->IsSQLServer())
                database->Update(database->GetUser(), QStringLiteral("Owner"),
                    QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
            path = table.GetPath(table.Get(id), 1);
            idLavoro = DArchiviGetLavoro(&table, id);
        } else if (model.isEmpty()) {
            QList<int> types;
            if (type != DArchiviCreate::typeCartella)
                types << type;
            // The sheet made the archive from its model already.
            CArchivioNewSheet sheet(database, 0, parent);
            sheet.SetTypes(types);
            sheet.m_pDest->m_nChangeDatabase = COpenSaveArchivio::changeDisabled;
            if (sheet.DoModal() != QDialog::Accepted)
                return 0;
            id = sheet.m_lId;
            idLavoro = sheet.m_lIdLavoro;
            chosenType = sheet.m_nType;
            path = pathOf(sheet.m_strPath, sheet.m_strName, chosenType);
        } else {
            COpenSaveArchivio chooser(COpenSaveArchivio::modeNew, database);
            chooser.m_lStart = parent;
            chooser.m_bOnlyStart = 1;
            chooser.m_nChangeDatabase = COpenSaveArchivio::changeDisabled;
            COpenSaveArchivio::s_nPresetType() = type;
            if (type != DArchiviCreate::typeCartella)
                chooser.m_aTypes << type;
            if (chooser.DoModal() != QDialog::Accepted)
                return 0;
            id = chooser.m_lId;
            idLavoro = chooser.m_lIdLavoro;
            chosenType = chooser.m_nType;
            path = pathOf(chooser.m_strPath, chooser.m_strName, chosenType);
        }
    } catch (const DException& e) {
        report(e);
        if (id)
            deleteRow(database, id);
        return 0;
    }
    int result = 0;
    try {
        std::unique_ptr<DArchivi> archive = createOf(chosenType, database);
        if (archive && archive->SetOpen(database, id, idLavoro, chosenType, path, 1)) {
            result = 1;
            if (!modelFile.isEmpty()) {
                result = archive->Import(modelFile, nullptr, 0, nullptr);
                if (result)
                    DArchiviSetModello(database, id, modelFile);
            }
            if (result && !noNew)
                archive->OnNew();
        }
    } catch (const DException& e) {
        report(e);
        result = 0;
    }
    if (!result) {
        deleteRow(database, id, chosenType);
        return 0;
    }
    return id;
}

long DArchiviCreateFolder(DArchiviTable* table, long parent, const QString& name)
{
    TabexDatabase* database = table ? table->GetDatabase() : nullptr;
    if (!database || database->IsReadOnly())
        return 0;
    try {
        const QString base = name.isEmpty() ? QStringLiteral("Nuovo Lavoro") : name;
        if (!DArchiviIsValidName(base))
            return 0;
        QString candidate = base;
        if (table->Find(base, parent, DArchiviCreate::typeLavoro)) {
            for (int n = 1;; ++n) {
                candidate = QStringLiteral("%1 (%2)").arg(base).arg(n);
                if (!table->Find(candidate, parent, DArchiviCreate::typeCartella))
                    break;
            }
        }
        if (parent)
            table->AddNewLast(parent);
        else {
            DArchiviTable::Item* last = table->GetLast();
            table->AddNewAfter(last ? last->GetId() : 0);
            table->m_IdParent = 0;
        }
        table->m_Name = candidate;
        table->m_Type = DArchiviCreate::typeLavoro;
        table->m_Creation = QDateTime::currentDateTime();
        table->m_Lavoro = 0;
        table->Update();
        const long id = table->GetIdValue();
        if (database->IsSQLServer())
            database->Update(database->GetUser(), QStringLiteral("Owner"),
                QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
        return id;
    } catch (const DException&) {
        return 0;
    }
}

// ---- choosing ----

namespace {

long choose(TabexDatabase* database, int mode, const QList<int>& types, int preset, long start,
    int onlyStart, int change)
{
    if (!database || !database->IsOpen())
        return 0;
    COpenSaveArchivio chooser(mode, database);
    chooser.m_aTypes = types;
    chooser.m_lStart = start;
    chooser.m_bOnlyStart = onlyStart;
    chooser.m_nChangeDatabase = change;
    COpenSaveArchivio::s_nPresetType() = preset;
    return chooser.DoModal() == QDialog::Accepted ? chooser.m_lId : 0;
}

} // namespace

long DArchiviSelect(TabexDatabase* database, int create, const QList<int>& types)
{
    return choose(database,
        create ? COpenSaveArchivio::modeSelectCreate : COpenSaveArchivio::modeSelect, types,
        DArchiviCreate::typeCartella, 0, 0, COpenSaveArchivio::changeDisabled);
}

long DArchiviSelectWithDatabase(TabexDatabase* database, int create, const QList<int>& types)
{
    if (types.isEmpty())
        throw std::invalid_argument("DArchiviSelectWithDatabase");
    return choose(database,
        create ? COpenSaveArchivio::modeSelectCreate : COpenSaveArchivio::modeSelect, types,
        types.first(), 0, 0, COpenSaveArchivio::changeOwnDatabase);
}

long DArchiviSelectInWork(TabexDatabase* database, long parent, int create, const QList<int>& types)
{
    return choose(database,
        create ? COpenSaveArchivio::modeSelectCreate : COpenSaveArchivio::modeSelect, types,
        types.isEmpty() ? int(DArchiviCreate::typeCartella) : types.first(), parent, 1,
        COpenSaveArchivio::changeDisabled);
}

long DArchiviSelectAllType(TabexDatabase* database)
{
    database = openDatabase(database);
    if (!database || noTypes())
        return 0;
    return choose(database, COpenSaveArchivio::modeOpen, {}, DArchiviCreate::typeCartella, 0, 0,
        COpenSaveArchivio::changeDisabled);
}

long DArchiviSelectCreateInWork(TabexDatabase* database, long parent, int type, const QString& name)
{
    if (!database || !database->IsOpen())
        return 0;
    DArchiviSelectCreateInWorkDialog chooser(database, name);
    if (type != DArchiviCreate::typeCartella) {
        DArchiviCreate* create = DArchiviCreate::Find(type);
        if (!create || !create->IsSupported(database))
            return 0;
        chooser.m_aTypes << type;
    }
    chooser.m_lStart = parent;
    chooser.m_bOnlyStart = 1;
    chooser.m_nChangeDatabase = COpenSaveArchivio::changeDisabled;
    COpenSaveArchivio::s_nPresetType() = type;
    return chooser.DoModal() == QDialog::Accepted ? chooser.m_lId : 0;
}
