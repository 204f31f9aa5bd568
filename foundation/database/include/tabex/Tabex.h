#pragma once

// The database library as a whole: its version, its start and end, and the two
// check passes that bring an opened database's schema up to date through the
// check procedure the application registers.

#include <tabex/tabex_export.h>

#include <QString>

class TabexDatabase;
class DException;

using TabexCheckProcedure = int (*)(TabexDatabase* database);

// "TABEX ADO" and the date of the build; built once.
extern "C" TABEX_EXPORT const char* TabexVersion();

// Deletes the old report of recordsets left open and, given a database that is
// not open, loads its connection settings and opens it (failures are reported
// and swallowed).
TABEX_EXPORT void TabexInitialize(TabexDatabase* database);
// Writes the report of recordsets left open and closes the database.
TABEX_EXPORT void TabexUninitialize(TabexDatabase* database);

TABEX_EXPORT void TabexSetCheckProcedure(TabexCheckProcedure procedure);
TABEX_EXPORT TabexCheckProcedure TabexGetCheckProcedure();
// Set by the administration programs: lets schema checks change PostgreSQL
// databases.
TABEX_EXPORT void TabexSetForceCheckProcedure(int force);
TABEX_EXPORT int TabexGetForceCheckProcedure();

// A check pass (mode 0) and an index rebuild pass (mode 1); nonzero = the
// database may be used. Without a procedure they return 1 and do nothing.
TABEX_EXPORT int TabexDatabaseCheck(TabexDatabase* database, TabexCheckProcedure procedure);
TABEX_EXPORT int TabexDatabaseCheck(TabexDatabase* database);
TABEX_EXPORT int TabexDatabaseRebuildIndex(TabexDatabase* database, TabexCheckProcedure procedure);
TABEX_EXPORT int TabexDatabaseRebuildIndex(TabexDatabase* database);

// State of the current schema pass.
TABEX_EXPORT int TabexSchemaIsInConversion();
TABEX_EXPORT void TabexSchemaSetInConversion();
TABEX_EXPORT int TabexSchemaPassBegin(int mode);
TABEX_EXPORT int TabexSchemaPassEnd(TabexDatabase* database, int result);
TABEX_EXPORT int TabexSchemaPassMode();
TABEX_EXPORT void TabexSchemaSetPassMode(int mode);

// Answers the schema check's questions; the default asks with message boxes. A
// program without a user (the tests, a tool run from a script) sets one that
// answers by itself. Returns true for Yes/OK.
using TabexAskProcedure = bool (*)(unsigned stringId, const QString& text);
TABEX_EXPORT void TabexSetAskProcedure(TabexAskProcedure procedure);
TABEX_EXPORT bool TabexAsk(unsigned stringId, const QString& text);
// Shows a message of the schema check (too new, not allowed, read-only).
TABEX_EXPORT void TabexMessage(unsigned stringId, const QString& text);

// The registry of recordsets open from an SQL text, reported at the end.
TABEX_EXPORT void TabexRegisterOpenRecordset(const void* recordset, const QString& source);
TABEX_EXPORT void TabexUnregisterOpenRecordset(const void* recordset);
TABEX_EXPORT QString TabexOpenReportPath();
