#include <archivi/DArchiviLavoro.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviImages.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <quarvel_build_stamp.h>

#include <QDateTime>
#include <QSet>

#include <memory>

// ---- the folder type ----

DArchiviCreateCartella::DArchiviCreateCartella() = default;
DArchiviCreateCartella::~DArchiviCreateCartella() = default;

DArchiviCreateCartella& DArchiviCreateCartella::Get()
{
    static DArchiviCreateCartella instance;
    return instance;
}

namespace {
// Registered while the library loads, before any module library adds its types.
const DArchiviCreateCartella& registeredAtLoad = DArchiviCreateCartella::Get();
} // namespace

QString DArchiviCreateCartella::GetName()
{
    return ArchiviLoadString(ArchiviString::Cartella);
}

QString DArchiviCreateCartella::GetPrint()
{
    return ArchiviLoadString(ArchiviString::Cartella);
}

QString DArchiviCreateCartella::GetHelpName()
{
    return ArchiviLoadString(ArchiviString::CartellaAiuto);
}

void DArchiviCreateCartella::GetVersion(QString& version)
{
    version = ArchiviLoadString(ArchiviString::CartellaVersione)
        + DCreateTextVersion(QUARVEL_BUILD_STAMP, "19.6", nullptr);
}

void DArchiviCreateCartella::GetModuleVersion(int& major, int& minor, int& build)
{
    major = 0;
    minor = 19;
    build = 60;
}

void DArchiviCreateCartella::ImageSmall(QPixmap& image)
{
    image = DArchiviBitmap(32046).value(0);
}

void DArchiviCreateCartella::Image(QPixmap& image)
{
    image = DArchiviBitmap(32044).value(0);
}

DArchivi* DArchiviCreateCartella::Create()
{
    return new DArchiviLavoro;
}

void DArchiviCreateCartella::Populate(DDockingPaneSection*)
{
}

// ---- the folder archive ----

DArchiviLavoro::DArchiviLavoro() = default;

DArchiviLavoro::~DArchiviLavoro()
{
    Close();
    CloseArchives();
}

DArchiviCreate* DArchiviLavoro::GetTypeCreateObject()
{
    return &DArchiviCreateCartella::Get();
}

DArchiviCreate* DArchiviLavoro::GetTypeCreate()
{
    return GetTypeCreateObject();
}

void DArchiviLavoro::CloseArchives()
{
    const QList<DArchivi*> archives = m_archives.values();
    m_archives.clear();
    for (DArchivi* archive : archives)
        delete archive;
}

void DArchiviLavoro::OnCloseArchive()
{
    CloseArchives();
}

int DArchiviLavoro::Open(TabexDatabase* database)
{
    if (!database)
        database = DArchiviGetCurDatabase(1);
    if (!database || !database->IsOpen())
        return 0;
    try {
        return SetOpen(database, 0, 0, DArchiviCreate::typeCartella, QString(), 1);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return 0;
    }
}

long DArchiviLavoro::OnDockingPaneNotify(unsigned, long)
{
    return 0;
}

void DArchiviLavoro::ViewArchivi()
{
    m_strViewMessage = ArchiviLoadString(ArchiviString::SelezionaArchivi);
}

void DArchiviLavoro::ViewSingleArchive()
{
    m_strViewMessage = ArchiviLoadString(ArchiviString::SelezionaArchivio);
}

int DArchiviLavoro::Export(DArchive& archive, DProgress* progress)
{
    TabexDatabase* database = GetDatabase();
    if (!database)
        return 0;
    DArchiviTable table(database);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);

    // The direct children of the folder in catalogue order.
    QList<long> entries;
    DArchiviTable::Item* folderItem = GetId() ? table.Get(GetId()) : nullptr;
    if (!GetId() || folderItem)
        for (DArchiviTable::Item* child
             = folderItem ? folderItem->GetFirstChild() : table.GetFirst();
             child; child = child->GetNext())
            entries << child->GetId();

    // The archives an entry refers to go before it, wherever they lie.
    QSet<long> treated;
    qsizetype k = 0;
    while (k < entries.size()) {
        const long id = entries.at(k);
        if (treated.contains(id)) {
            ++k;
            continue;
        }
        treated.insert(id);
        QList<long> links;
        if (DArchiviTable::Item* item = table.Get(id))
            if (DArchiviCreate* type = DArchiviCreate::Find(int(item->m_lType)))
                type->Link(database, id, links);
        bool inserted = false;
        for (const long link : std::as_const(links)) {
            if (link == id || !table.Get(link))
                continue;
            const qsizetype at = entries.indexOf(link);
            if (at >= 0 && at < k)
                continue;
            if (at > k)
                entries.removeAt(at);
            entries.insert(k, link);
            inserted = true;
        }
        if (!inserted)
            ++k;
    }

    for (const long id : std::as_const(entries)) {
        DArchiviTable::Item* item = table.Get(id);
        if (!item || item->IsUnico())
            continue;
        archive << quint32(1) << qint32(id) << item->m_strName << qint32(item->m_lType)
                << qint32(item->IsLavoro() ? 1 : 0);
        const long session = archive.BeginSession();
        std::unique_ptr<DArchivi> opened(DArchiviOpen(database, id, 1));
        if (opened) {
            if (progress) {
                progress->Push();
                progress->SetTitle(ArchiviLoadString(ArchiviString::Esporta) + item->m_strName);
            }
            try {
                opened->Export(archive, progress);
            } catch (const DException& e) {
                archivi_internal::Report(e);
            }
            opened->Close();
            if (progress)
                progress->Pop();
        }
        archive.EndSession(session);
    }
    archive << quint32(0);
    return 1;
}

int DArchiviLavoro::Import(DArchive& archive, TabexTableMaps*, DProgress* progress)
{
    m_importFailures.clear();
    TabexDatabase* database = GetDatabase();
    if (!database)
        return 0;
    quint32 more = 0;
    archive >> more;
    while (more) {
        qint32 sourceId = 0, type = 0, job = 0;
        QString name;
        archive >> sourceId >> name >> type >> job;
        const long length = archive.ReadSession();
        const long start = archive.SavePosition();

        bool imported = false;
        DArchiviCreate* create = DArchiviCreate::Find(type);
        if (create && create->IsSupported(database) && DArchiviIsValidName(name)) {
            long id = 0;
            try {
                DArchiviTable table(database);
                table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
                table.AddNewLast(GetId());
                table.m_IdParent = GetId();
                table.m_Type = type;
                table.m_Name = name;
                table.m_Creation = QDateTime::currentDateTime();
                table.m_Lavoro = job ? 1 : 0;
                table.Update();
                id = table.GetIdValue();
            } catch (const DException& e) {
                archivi_internal::Report(e);
            }
            std::unique_ptr<DArchivi> opened(id ? DArchiviOpen(database, id, 1) : nullptr);
            if (opened) {
                if (progress) {
                    progress->Push();
                    progress->SetTitle(ArchiviLoadString(ArchiviString::Importa) + name);
                }
                try {
                    imported = opened->Import(archive, nullptr, nullptr) != 0;
                } catch (const DException& e) {
                    archivi_internal::Report(e);
                    imported = false;
                }
                opened->Close();
                if (progress)
                    progress->Pop();
            }
            // An archive that did not come in leaves no row behind.
            if (id && !imported)
                archivi_internal::RemoveRow(database, id, type);
        }
        if (!imported)
            m_importFailures << (create ? name + u'.' + create->GetExtension() : name);
        // Whatever the archive read, the next entry starts after this one's block.
        archive.RestorePosition(start + length);
        archive >> more;
    }
    if (m_importFailures.isEmpty())
        return 1;
    DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::ImportazioneNonRiuscita)
            + m_importFailures.join(QStringLiteral("\r\n")),
        DMB::OK | DMB::ICONWARNING);
    return 0;
}
