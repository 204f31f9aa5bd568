#pragma once

// The folders that archives keep beside their database, under its root path R
// (DArchiviGetDatabaseAsRootPath):
//   R/Elaborati                     documents of all archives
//   R/Elaborati/<catalogue path>    documents of a folder or job (file-safe names)
//   R/Backup/                       backups of revisions
//   R/Recycled/Elaborati/           documents of archives in the recycle bin
//   R/Recycled/Elaborati/<id> - <name>   those of one recycled node
// The folder functions create what they name (the folder of one recycled node
// excepted, which the recycle bin makes by moving documents into it) and answer
// an empty text when the database has no root path or the folder cannot be made.
//
// Stored file paths of documents are relative to the document folder of their
// archive or job when they lie inside it, absolute otherwise. A relative path
// written on another system may use "\" between its parts; both separators are
// read.

#include <archivi/archivi_export.h>

#include <archivi/DArchiviTable.h>

#include <QString>

class TabexDatabase;

// The document folder of a row, or of the job that contains it, opening the
// catalogue over the live rows itself.
ARCHIVI_EXPORT QString DArchiviGetElaboratiPath(TabexDatabase* database, long id, int jobFolder);
ARCHIVI_EXPORT QString DArchiviGetBackupPath(TabexDatabase* database);
ARCHIVI_EXPORT QString DArchiviGetRecycledElaboratiPath(TabexDatabase* database);
// The recycled folder of a row: the recycled documents folder and "<id> - <name>"
// when the row is in the catalogue, else the recycled documents folder alone.
ARCHIVI_EXPORT QString DArchiviGetRecycledElaboratiPath(DArchiviTable* table, long id);
ARCHIVI_EXPORT QString DArchiviGetRecycledElaboratiPath(TabexDatabase* database, long id);

// The folder joined with a relative path; an absolute path (a drive, a network
// path, a path from the file system root) is returned unchanged.
ARCHIVI_EXPORT QString DArchiviGetFileAbsolutePath(const QString& folder, const QString& path);
ARCHIVI_EXPORT QString DArchiviGetFileAbsolutePath(
    TabexDatabase* database, long id, const QString& path, int jobFolder);
// The rest of the path after the folder when the path lies in it (compared
// ignoring case); otherwise the path unchanged.
ARCHIVI_EXPORT QString DArchiviGetFileRelativePath(const QString& folder, const QString& path);
ARCHIVI_EXPORT QString DArchiviGetFileRelativePath(
    TabexDatabase* database, long id, const QString& path, int jobFolder);
