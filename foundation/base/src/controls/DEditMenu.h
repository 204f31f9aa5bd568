#pragma once

// The context menu that the number and date edit controls share ("Modifica"):
// the usual edit commands, the format change and the calendar.

#include <QString>

class QLineEdit;
class QMenu;
class QWidget;

namespace DEditMenuCommand {
enum : unsigned {
    Clear = 57632,
    Copy = 57634,
    Cut = 57635,
    Paste = 57637,
    SelectAll = 57642,
    Undo = 57643,
    Format = 15017,
    Calendar = 15018,
};
}

struct DEditMenuState
{
    bool hasSelection = false;
    bool canPaste = false;
    bool isEmpty = true;
    bool canFormat = false;
    bool hasCalendar = false;
};

// The menu with every command's number as its action's data.
QMenu* DEditMenuCreate(const DEditMenuState& state, QWidget* parent);
// Runs an edit command on the line edit.
void DEditMenuRun(QLineEdit* edit, unsigned id);
// Lets the user choose a number format; true when one was confirmed.
bool DEditMenuSelectNumberFormat(QWidget* parent, QString& format);
