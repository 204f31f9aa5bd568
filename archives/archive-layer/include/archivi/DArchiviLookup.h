#pragma once

// Questions about archive types by number or by print key, answered by walking
// the registry of archive types in registration order, and the display names of
// the program groups of the new-archive chooser.

#include <archivi/archivi_export.h>

#include <QString>

class DArchivi;
class DAvedeer;
class FolionOption;

ARCHIVI_EXPORT QString DArchiviExtension(int type);
ARCHIVI_EXPORT QString DArchiviType(int type);
ARCHIVI_EXPORT QString DArchiviProgramName(int number);
ARCHIVI_EXPORT int DArchiviPrintExist(const QString& key);
ARCHIVI_EXPORT void DArchiviPrintOption(
    DArchivi* archive, const QString& key, FolionOption* option);
ARCHIVI_EXPORT void DArchiviPrintAdd(DAvedeer& printer);
