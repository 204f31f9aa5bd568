#pragma once

// Helpers that several source files of the library share and nothing outside it
// uses.

#include <kernix/DException.h>

class TabexDatabase;

namespace archivi_internal {

// Shows a failure with its own message (nothing for a silent one).
void Report(const DException& e);

// Removes an archive that could not be made: the rows its type (when known) and
// the shared tables hold for it, then its catalogue row. Failures are reported.
void RemoveRow(TabexDatabase* database, long id, int type = -1);

} // namespace archivi_internal

class DArchiviTable;
class QString;

namespace archivi_internal {

// The document folder of a node (with jobFolder, of its nearest folder or job),
// as a path on disk; empty without a root path. Nothing is created.
QString ElaboratiFolder(DArchiviTable* table, long id, int jobFolder);
// The recycled documents folder of a node; empty without a root path. Nothing is
// created.
QString RecycledFolder(DArchiviTable* table, long id);
// Whether a stored document path is relative and stays inside the folder; the
// file's path on disk in `absolute`.
bool InsideFolder(const QString& folder, const QString& stored, QString* absolute = nullptr);

} // namespace archivi_internal

namespace archivi_internal {

// Moves a folder to a path that is free or an empty folder, making the parent
// folders; false when it could not be moved. A missing source is nothing to move
// and succeeds.
bool MoveFolder(const QString& from, const QString& to);

} // namespace archivi_internal

namespace archivi_internal {

// The name made unique under the parent for the type: the name, then the name
// followed by (1), (2), ...
QString UniqueName(TabexDatabase* database, long parent, int type, QString name);

} // namespace archivi_internal
