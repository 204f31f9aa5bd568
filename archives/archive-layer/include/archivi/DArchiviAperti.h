#pragma once

// The archives open in this process, and on a shared database the archives open
// in every process: each open there (not as reference) is a row of "ArchiviAperti"
// with the archive id, the time and the login, deleted again on close. Before an
// archive is opened for work, an archive already open in this process is refused
// ("Archivio già aperto."), and on a shared database the users that have it open
// elsewhere are listed in DArchiviApertiDlg so that the user can go on, give up or
// clear the stale records.
//
// The table half is the configuration setting "GestisciArchiviAperti" of section
// "Database" (on unless set to 0), read afresh at every call. A failing registry
// never blocks an opening: errors while checking are reported and the opening
// goes on.

#include <archivi/archivi_export.h>

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

class DArchivi;
class QTreeWidget;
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

    static int IsActivated();
    static int IsGestisciAperti() { return IsActivated(); }

    static void AddArchivio(DArchivi* archive, int asReference);
    // Forgets an opening; the row it wrote is deleted even when the setting was
    // switched off meanwhile, so that no record of this process stays behind.
    static void RemoveArchivio(DArchivi* archive);
    static int IsArchivioUseDatabase(TabexDatabase* database);
    static int VerifyArchivio(TabexDatabase* database, long id, long type, int asReference);
    static DArchivi* GetArchivio(TabexDatabase& database, long id, int type);
    static DArchivi* GetArchivioNoRif(TabexDatabase& database, long id, int type);
    // The rows of one login (the name is a bound value), of the database's own
    // login, or all rows; only while active and on a shared database.
    static void RemoveUser(TabexDatabase* database, const QString& user);
    static void RemoveUser(TabexDatabase* database);
    static void RemoveDatabase(TabexDatabase* database);
    // The logins that have the archive open according to ArchiviAperti.
    static QStringList GetUsers(TabexDatabase* database, long id);

    static QList<Item_t>& s_listArchivi();
};

// The archive open in this process on a database with the same connection, with
// that id and type (255: any), or null; the second form passes over archives
// opened as reference.
ARCHIVI_EXPORT DArchivi* DArchiviGet(TabexDatabase& database, long id, int type);
ARCHIVI_EXPORT DArchivi* DArchiviGetNoRif(TabexDatabase& database, long id, int type);

// The warning "Archivio già aperto": who opened the archive and when; OK goes on,
// "Annulla" gives up, "Elimina log  e Chudi" clears every record of the archive
// and goes on.
class ARCHIVI_EXPORT DArchiviApertiDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DArchiviApertiDlg(QWidget* parent = nullptr);
    ~DArchiviApertiDlg() override;

    TabexDatabase* m_pDatabase = nullptr;
    long m_lIdArchivio = 0;

    int DoModal();
    // Loads the grid; done by DoModal, callable by who shows it otherwise.
    void Load();
    // "Elimina log  e Chudi": false (the dialog stays) when the rows could not
    // be deleted.
    bool OnEliminaLog();

    QTreeWidget* m_pGrid = nullptr;
};
