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
