#pragma once

// The tree table "Nodi" (id, archive, parent, insertion order, name) that the
// recordset tests and the import fuzz target fill with explicit ids.

#include <tabex/TabexSchema.h>

namespace nodi {

using F = TabexFieldDef;

inline const F kFields[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"IdParent", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Nome", F::typeText, 50, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

inline const TabexIndexDef kIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

} // namespace nodi
