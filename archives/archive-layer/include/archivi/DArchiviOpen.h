#pragma once

// Opening, creating and choosing archives, and the questions about catalogue
// rows that need no open archive. Every open and creation picks the catalogue row
// (by dialog, id, path or name), finds its archive type, refuses a type that is
// not registered or not supported by the database, lets the type create the
// module's archive object and opens it through the common open road. The caller
// owns a returned DArchivi and deletes it (which closes it); every failure
// returns null or 0 and leaves no open archive and, for a creation, no new
// catalogue row behind.
//
// A null database means the current one, made when needed.

#include <archivi/archivi_export.h>

#include <QList>
#include <QString>

class DArchivi;
class DArchiviTable;
class TabexDatabase;

// ---- opening ----
ARCHIVI_EXPORT DArchivi* DArchiviOpen(TabexDatabase* database);
ARCHIVI_EXPORT DArchivi* DArchiviOpen(TabexDatabase* database, long id, int asReference);
ARCHIVI_EXPORT DArchivi* DArchiviOpen(
    TabexDatabase* database, const QString& path, int asReference);
ARCHIVI_EXPORT DArchivi* DArchiviOpenUnique(
    TabexDatabase* database, int asReference, const QString& model, int type);
ARCHIVI_EXPORT DArchivi* DArchiviOpenUnique(
    TabexDatabase* database, const QString& name, int asReference, const QString& initFile);

// Lets the user find an archive with the find dialog and opens it for work.
ARCHIVI_EXPORT DArchivi* DArchiviTrova(TabexDatabase* database);

// ---- creating ----
ARCHIVI_EXPORT DArchivi* DArchiviNew(TabexDatabase* database, long parent, int asReference);
ARCHIVI_EXPORT long DArchiviCreateNew(TabexDatabase* database, const QList<int>& types);
ARCHIVI_EXPORT long DArchiviCreateInWork(TabexDatabase* database, long parent, int type,
    const QString& model, int noNew, const QString& name);
ARCHIVI_EXPORT long DArchiviCreateFolder(DArchiviTable* table, long parent, const QString& name);
ARCHIVI_EXPORT int DArchiviGetFileOriented();

// ---- choosing ----
ARCHIVI_EXPORT long DArchiviSelect(TabexDatabase* database, int create, const QList<int>& types);
ARCHIVI_EXPORT long DArchiviSelectWithDatabase(
    TabexDatabase* database, int create, const QList<int>& types);
ARCHIVI_EXPORT long DArchiviSelectInWork(
    TabexDatabase* database, long parent, int create, const QList<int>& types);
ARCHIVI_EXPORT long DArchiviSelectAllType(TabexDatabase* database);
// The chooser in select-or-create mode in a job or folder; a new archive of the
// one allowed type takes the given name without the new-archive sheet.
ARCHIVI_EXPORT long DArchiviSelectCreateInWork(
    TabexDatabase* database, long parent, int type, const QString& name);

// ---- questions on one row ----
ARCHIVI_EXPORT long DArchiviGetLavoro(TabexDatabase* database, long id);
ARCHIVI_EXPORT long DArchiviGetLavoro(DArchiviTable* table, long id);
ARCHIVI_EXPORT QString DArchiviName(TabexDatabase* database, long id, int withExtension);
ARCHIVI_EXPORT QString DArchiviPathName(TabexDatabase* database, long id, int withExtension);
ARCHIVI_EXPORT long DArchiviId(TabexDatabase* database, const QString& path);
ARCHIVI_EXPORT long DArchiviUniqueId(
    TabexDatabase* database, const QString& model, unsigned char type, int create);
ARCHIVI_EXPORT double DArchiviGetImporto(TabexDatabase& database, long id);
ARCHIVI_EXPORT void DArchiviSetImporto(TabexDatabase& database, long id, double amount);
ARCHIVI_EXPORT void DArchiviSetImportoDiff(TabexDatabase& database, long id, double difference);
ARCHIVI_EXPORT QString DArchiviGetNota(TabexDatabase& database, long id);
ARCHIVI_EXPORT void DArchiviSetNota(TabexDatabase& database, long id, const QString& note);
ARCHIVI_EXPORT int DArchiviSetModello(TabexDatabase* database, long id, const QString& model);

// ---- helpers ----
// Joins a catalogue path; a null name or extension is left out.
ARCHIVI_EXPORT QString DArchiviMakePath(
    const QString& folder, const QString& name = QString(), const QString& extension = QString());
ARCHIVI_EXPORT long DArchiviGetNewIdByTable(TabexDatabase* database, const QString& table);
