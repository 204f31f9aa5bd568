#pragma once

// The catalogue definition "Archivi", version 38: the catalogue and the tables
// every module shares (typologies, revisions, components, permissions,
// highlighters, payments, VAT rates, standard chapters and categories, open
// archives, saved formats, archive information), with thirteen recycle-bin
// definitions checked before it. The check procedure that the library installs
// in the database layer brings every opened database up to this definition, then
// lets every registered archive type check its own tables and marks the types
// whose check passed as supported by the database.

#include <archivi/archivi_export.h>

class TabexArchiveDef;
class TabexDatabase;

ARCHIVI_EXPORT TabexArchiveDef& DArchiviSchema();
ARCHIVI_EXPORT int DArchiviCheckProcedure(TabexDatabase* database);
// The version-20 step: older databases grouped revisions under
// "ArchiviAggiornamento"; the revisions of each archive are renumbered from 0,
// group after group.
ARCHIVI_EXPORT bool DArchiviUpgradeRevisioni(TabexDatabase* database, long storedVersion);
// The fixed order in which the check visits the archive types.
ARCHIVI_EXPORT const int* DArchiviCheckOrder(int* count);
