#include <archivi/DArchiviAperti.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetBase.h>

#include <QDateTime>
#include <QSqlQuery>

namespace {

void report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

bool onServer(TabexDatabase* database, int asReference)
{
    return !asReference && database && database->IsSQLServer()
        && DArchiviAperti::IsGestisciAperti();
}

} // namespace

QList<DArchiviAperti::Item_t>& DArchiviAperti::s_listArchivi()
{
    static QList<Item_t> list;
    return list;
}

int DArchiviAperti::IsGestisciAperti()
{
    return DConfigRegistry().GetProfileIntA(QString::fromLatin1(TabexDatabase::s_lpszSection),
               QString::fromLatin1(TabexDatabase::s_lpszGestisciApertiEntry), 1)
        ? 1
        : 0;
}

void DArchiviAperti::AddArchivio(DArchivi* archive, int asReference)
{
    Item_t item {archive, asReference, 0};
    TabexDatabase* database = archive->GetDatabase();
    if (onServer(database, asReference)) {
        TabexRecordsetBase row;
        row.Open(database, QStringLiteral("ArchiviAperti"), TabexRecordsetBase::optionTable);
        row.AddNew();
        row.SetFieldValue(QStringLiteral("IdArchivio"), qlonglong(archive->GetId()));
        row.SetFieldValue(QStringLiteral("Data"), QDateTime::currentDateTime());
        row.SetFieldValue(QStringLiteral("Nome"), database->GetUser());
        row.Update();
        item.lIdAperti = long(row.GetFieldValue(QStringLiteral("Id")).toLongLong());
        row.Close();
    }
    s_listArchivi().append(item);
}

void DArchiviAperti::RemoveArchivio(DArchivi* archive)
{
    QList<Item_t>& list = s_listArchivi();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].pArchivio != archive)
            continue;
        const Item_t item = list.takeAt(i);
        if (item.lIdAperti && archive->GetDatabase()) {
            try {
                archive->GetDatabase()->Delete(QStringLiteral("ArchiviAperti"),
                    QStringLiteral("[Id]=?"), {qlonglong(item.lIdAperti)});
            } catch (const DException& e) {
                report(e);
            }
        }
        return;
    }
}

int DArchiviAperti::IsArchivioUseDatabase(TabexDatabase* database)
{
    for (const Item_t& item : std::as_const(s_listArchivi()))
        if (item.pArchivio->GetDatabase() == database)
            return 1;
    return 0;
}

QStringList DArchiviAperti::GetUsers(TabexDatabase* database, long id)
{
    QStringList users;
    QSqlQuery q = database->Query(
        QStringLiteral("SELECT [Nome] FROM [ArchiviAperti] WHERE [IdArchivio]=? ORDER BY [Data]"),
        {qlonglong(id)});
    while (q.next())
        users << q.value(0).toString();
    return users;
}

int DArchiviAperti::VerifyArchivio(TabexDatabase* database, long id, long type, int asReference)
{
    try {
        if (!asReference && database) {
            for (const Item_t& item : std::as_const(s_listArchivi())) {
                DArchivi* open = item.pArchivio;
                if (item.bAsReference || open->GetId() != id || !open->GetDatabase()
                    || !open->GetDatabase()->IsSame(*database))
                    continue;
                if (type != DArchiviCreate::typeCartella && open->GetType() != type)
                    continue;
                DResourceLanguage::MessageBoxA(
                    ArchiviLoadString(ArchiviString::ArchivioGiaAperto), DMB::OK);
                return 0;
            }
        }
        DArchiviCreate* create = DArchiviCreate::Find(int(type));
        if (onServer(database, asReference) && create && create->IsMultiArchive()) {
            const QStringList users = GetUsers(database, id);
            if (!users.isEmpty()) {
                const QString text = ArchiviLoadString(ArchiviString::ApertoDaUtenti)
                    + QStringLiteral("\n\n") + users.join(u'\n') + QStringLiteral("\n\n")
                    + ArchiviLoadString(ArchiviString::AprireComunque);
                if (DResourceLanguage::MessageBoxA(text, DMB::OKCANCEL | DMB::ICONQUESTION)
                    != DID::OK)
                    return 0;
            }
        }
    } catch (const DException& e) {
        report(e);
    }
    return 1;
}

DArchivi* DArchiviGet(TabexDatabase& database, long id, int type)
{
    for (const DArchiviAperti::Item_t& item : std::as_const(DArchiviAperti::s_listArchivi())) {
        DArchivi* open = item.pArchivio;
        if (open->GetId() == id && open->GetDatabase() && open->GetDatabase()->IsSame(database)
            && (type == DArchiviCreate::typeCartella || open->GetType() == type))
            return open;
    }
    return nullptr;
}

DArchivi* DArchiviGetNoRif(TabexDatabase& database, long id, int type)
{
    for (const DArchiviAperti::Item_t& item : std::as_const(DArchiviAperti::s_listArchivi())) {
        DArchivi* open = item.pArchivio;
        if (!item.bAsReference && open->GetId() == id && open->GetDatabase()
            && open->GetDatabase()->IsSame(database)
            && (type == DArchiviCreate::typeCartella || open->GetType() == type))
            return open;
    }
    return nullptr;
}
