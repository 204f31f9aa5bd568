#pragma once

// The databases the archive library owns: every database object on which
// archives are opened, one of them current (the one the user works in). Others
// are opened on demand by connection string (reference data banks, a database
// picked in a chooser) and released when no open archive uses them any more.
//
// With no connection stored, the first start makes and opens the default SQLite
// file "Quarvel.qvl" in the user's data folder, with its catalogue, and stores it
// as the current database; the connection dialog is shown only when the settings
// say to ask. Creating a database never deletes or overwrites an existing one.
//
// Also here: the start and end of the database layer, the root path of a
// database's document folders, the splitter settings, the file-oriented setting
// and the proxy login dialog.

#include <archivi/archivi_export.h>

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;
class TabexDatabase;

ARCHIVI_EXPORT void DArchiviDatabaseInit();
ARCHIVI_EXPORT void DArchiviDatabaseUninit();
ARCHIVI_EXPORT TabexDatabase* DArchiviGetCurDatabase(int create);
ARCHIVI_EXPORT int DArchiviChangeDatabase();
ARCHIVI_EXPORT TabexDatabase* DArchiviGetDatabase(const QString& connection, int makeCurrent);
// A new empty database at the data source of the connection; null, with a
// message, when it exists already or cannot be made.
ARCHIVI_EXPORT TabexDatabase* DArchiviCreateDatabase(const QString& connection);
ARCHIVI_EXPORT void DArchiviRemoveDatabase(TabexDatabase* database);
ARCHIVI_EXPORT QString DArchiviGetDatabaseAsRootPath(TabexDatabase* database);
// The databases the library holds (the current one included).
ARCHIVI_EXPORT const QList<TabexDatabase*>& DArchiviGetDatabaseList();
// The connection text of the default database file in the user's data folder.
ARCHIVI_EXPORT QString DArchiviDefaultConnection();

ARCHIVI_EXPORT int SplitterGetDestroy();
ARCHIVI_EXPORT void SplitterSetDestroy(int destroy);
ARCHIVI_EXPORT int SplitterGetLock();
ARCHIVI_EXPORT void SplitterSetLock(int lock);
// Forgets the cached splitter values (tests, a changed configuration).
ARCHIVI_EXPORT void SplitterResetCache();
ARCHIVI_EXPORT void DArchiviSetFileOriented(int on);
ARCHIVI_EXPORT int DArchiviGetFileOriented();

// The login the update check asks for when a proxy wants one.
class ARCHIVI_EXPORT DArchiviLoginUserDlg : public QDialog
{
    Q_OBJECT
public:
    explicit DArchiviLoginUserDlg(QWidget* parent = nullptr);
    ~DArchiviLoginUserDlg() override;

    QString m_strUserName;
    QString m_strPassword;
    QString m_strMessage;

    int DoModal();

protected:
    void accept() override;

private:
    QLineEdit* m_pUser;
    QLineEdit* m_pPassword;
};
