#pragma once

// The context menu that the number and date edit controls share ("Modifica"):
// the usual edit commands, the format change and the calendar.

#include <QString>

#include <functional>

class QLineEdit;
class QMenu;
class QPoint;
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
// The menu for a line edit, its states read from the edit and the clipboard;
// each chosen command goes to run.
QMenu* DEditMenuCreateFor(
    QLineEdit* edit, bool canFormat, bool hasCalendar, const std::function<void(unsigned)>& run);
// Shows the menu at pos with the edit ended, deletes it, and gives the focus
// back to the edit.
void DEditMenuExec(QLineEdit* edit, QMenu* menu, const QPoint& pos);
// Runs an edit command on the line edit.
void DEditMenuRun(QLineEdit* edit, unsigned id);
// Lets the user choose a number format; true when one was confirmed.
bool DEditMenuSelectNumberFormat(QWidget* parent, QString& format);
