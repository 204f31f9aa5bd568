#pragma once

// The rich-text groups of a program's ribbon: font, paragraph, the insert
// groups (tables, pictures, links, text), the tools (spelling, the complete
// font and paragraph dialog) and the contextual tab of tables. Their controls
// work on the active editor: the rich-text editor that had the keyboard focus
// last and still exists; without one, or with a read-only one, they are off.

#include <scriba/scriba_export.h>

class DRibbonBar;
class DRibbonGroup;
class DRibbonTab;
class ScribaCore;

// The editor the ribbon's controls work on, or null.
SCRIBA_EXPORT ScribaCore* ScribaActiveEditor();

// Each adds one group to the tab and returns it.
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupFont(DRibbonTab* tab);
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupParagraph(DRibbonTab* tab);
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupInsertTables(DRibbonTab* tab);
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupInsertIllustrations(DRibbonTab* tab);
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupInsertLinks(DRibbonTab* tab);
SCRIBA_EXPORT DRibbonGroup* ScribaCreateGroupInsertText(DRibbonTab* tab);
// The spelling check (49213) and the complete font and paragraph dialog
// (49245), added to a group of the program.
SCRIBA_EXPORT void ScribaAddToolsControls(DRibbonGroup* group);
// The tab of tables (rows, columns, cells), added hidden with the number given;
// the program shows it while the active editor has a table selected.
SCRIBA_EXPORT DRibbonTab* ScribaCreateTabTable(DRibbonBar* ribbon, unsigned id);
