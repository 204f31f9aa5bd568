#pragma once

// Commands on tool bars and menus. A command is a QAction whose data is the
// command's number; its texts come from a string table entry of the form
// "tooltip\nshort name" and its icon from DImageManager.

#include <kernix/kernix_export.h>

#include <QString>

class QAction;
class QObject;
class QToolBar;

// Numbers of the editing commands that the module views share.
namespace DEditCommand {
enum : unsigned {
    LevelUp = 49100,
    Insert = 49101,
    InsertChild = 49102,
    InsertAfter = 49103,
    Delete = 49104,
    LevelDown = 49105,
    MoveDown = 49106,
    MoveUp = 49107,
    Save = 49108,
    Search = 49110,
    ExpandItem = 49114,
    ExpandAll = 49113,
    CollapseItem = 49116,
    CollapseAll = 49115,
    DeselectAll = 49117,
    Wizard = 49118,
    Rename = 49119,
    InputCode = 49120,
    Replace = 49121,
    NumberFormat = 49122,
    Select = 49123,
    ModifyStruct = 49129,
    Refresh = 49130,
    RecycleBin = 49131,
    EditFilter = 49132,
    CancelFilter = 49133,
    Recode = 49134,
    Recalc = 49135,
    Previous = 49138,
    Next = 49139,
    SelectAll = 57642,
};
}

// An action for the command: its text is the short name (the whole text when it
// has no line feed), its tooltip the part before the line feed.
KERNIX_EXPORT QAction* DCreateCommandAction(unsigned id, const QString& text, QObject* parent);

// The command's action from the foundation's own string table.
KERNIX_EXPORT QAction* DCreateEditCommandAction(unsigned id, QObject* parent);

// Fills a tool bar with the item commands (insert, insert after, insert below,
// delete, search, then the level and move commands) and titles it "Elementi".
// Returns 1 when the bar was filled.
KERNIX_EXPORT int DEditItemLoadToolbar(QToolBar* bar);
