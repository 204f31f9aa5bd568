#pragma once

// A small schema as a module would declare it, in three versions: a list table
// "Voci" with its recycle table, a tree table "Capitoli", and an upgrade from
// version 1 to 2 that widens a column, adds a column and an index, runs a step
// before and a step after the tables, and makes a procedure and a trigger
// (PostgreSQL). Version 3 narrows a column so much that long values cannot
// convert.

#include <tabex/TabexSchema.h>

#include <functional>

namespace sample {

TabexArchiveDef& SchemaV1();
TabexArchiveDef& SchemaV2();
TabexArchiveDef& SchemaV3();
// Version 2 whose "after" step refuses.
TabexArchiveDef& SchemaV2Refused();

// Called by version 2's "after" step before it does its work (the crash test
// stops the process there).
extern std::function<void()> afterStepHook;
// How many times each step ran since the last reset.
extern int beforeStepRuns;
extern int afterStepRuns;
void ResetCounters();

// The definitions a check procedure walks; the procedure returns nonzero when
// every CheckSchema returned 0.
void SetCurrent(TabexArchiveDef* definition);
int CheckProcedure(TabexDatabase* database);
extern int lastCheckResult;

// A database of the current version for tests that only use the tables: the
// counters reset, version 2 checked in; the check's result (1 when it went well).
int CheckV2(TabexDatabase& database);

} // namespace sample
