#pragma once

// The archives open in this process, and on a shared database the archives open
// in every process: each open there (not as reference) is a row of "ArchiviAperti"
// with the archive id, the time and the login, deleted again on close. Before an
// archive is opened for work, an archive already open in this process is refused
// ("Archivio già aperto."), and on a shared database the users that have it open
// elsewhere are listed so that the user can give up.
//
// The management of open archives is the configuration setting
// "GestisciArchiviAperti" of section "Database" (on unless set to 0).

#include <archivi/archivi_export.h>

#include <QList>
#include <QStringList>

class DArchivi;
class TabexDatabase;

class ARCHIVI_EXPORT DArchiviAperti
{
public:
    struct Item_t
    {
        DArchivi* pArchivio;
        int bAsReference;
        long lIdAperti; // the row of ArchiviAperti, 0 when none
    };

    static void AddArchivio(DArchivi* archive, int asReference);
    static void RemoveArchivio(DArchivi* archive);
    static int IsArchivioUseDatabase(TabexDatabase* database);
    static int VerifyArchivio(TabexDatabase* database, long id, long type, int asReference);
    // The logins that have the archive open according to ArchiviAperti.
    static QStringList GetUsers(TabexDatabase* database, long id);
    static int IsGestisciAperti();

    static QList<Item_t>& s_listArchivi();
};

// The archive open in this process on a database with the same connection, with
// that id and type (255: any), or null; the second form passes over archives
// opened as reference.
ARCHIVI_EXPORT DArchivi* DArchiviGet(TabexDatabase& database, long id, int type);
ARCHIVI_EXPORT DArchivi* DArchiviGetNoRif(TabexDatabase& database, long id, int type);
