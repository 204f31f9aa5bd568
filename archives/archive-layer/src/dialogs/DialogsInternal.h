#pragma once

// What the archive dialogs share: their texts (the library's table, with the
// Italian text as the fallback of a number not in it), the permission question
// that refuses when it cannot be answered, and the images of catalogue rows.

#include <QIcon>
#include <QString>

class DArchiviTable;
class QMimeData;
class TabexDatabase;

namespace archivi_dialogs {

QString Txt(unsigned id, const char* italian);
// Whether the current user holds the permission (1 modify, 2 create, 3 delete,
// 5 open) there; a failing question refuses.
bool Permitted(TabexDatabase* database, long type, long code, long id);
// The image of a catalogue row: the type's, the job's or the folder's.
QIcon RowIcon(int type, bool lavoro);
QIcon DatabaseIcon();
// The database already open in the program (the given one, the current one or a
// reference data bank) with the identity read from outside data; null when none.
TabexDatabase* OpenDatabaseLike(const TabexDatabase& identity, TabexDatabase* preferred);
// The registered name of an archive type, or the text for a job or folder.
QString TypeName(int type, bool lavoro);
// The name made free under the parent for the type: the name, then "Copia di
// %s", then "Copia (%d) di %s" with 1, 2, ...
QString CopyName(DArchiviTable& table, long parent, int type, const QString& name);

} // namespace archivi_dialogs
