#include "controls/DEditMenu.h"

#include "library/KernixStrings.h"

#include <QLineEdit>
#include <QMenu>

#include <kernix/DNumberSelect.h>

QMenu* DEditMenuCreate(const DEditMenuState& state, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setTitle(KernixLoadString(KernixString::MenuEdit));
    auto add = [menu](unsigned stringId, unsigned command, bool enabled) {
        QAction* action = menu->addAction(KernixLoadString(stringId));
        action->setData(command);
        action->setEnabled(enabled);
        return action;
    };
    add(KernixString::MenuUndo, DEditMenuCommand::Undo, true);
    menu->addSeparator();
    add(KernixString::MenuCut, DEditMenuCommand::Cut, state.hasSelection);
    add(KernixString::MenuCopy, DEditMenuCommand::Copy, state.hasSelection);
    add(KernixString::MenuPaste, DEditMenuCommand::Paste, state.canPaste);
    add(KernixString::MenuClear, DEditMenuCommand::Clear, state.hasSelection);
    menu->addSeparator();
    add(KernixString::MenuSelectAll, DEditMenuCommand::SelectAll, !state.isEmpty);
    menu->addSeparator();
    add(KernixString::MenuFormat, DEditMenuCommand::Format, state.canFormat);
    if (state.hasCalendar)
        add(KernixString::MenuCalendar, DEditMenuCommand::Calendar, true);
    return menu;
}

void DEditMenuRun(QLineEdit* edit, unsigned id)
{
    switch (id) {
    case DEditMenuCommand::Clear:
        edit->del();
        break;
    case DEditMenuCommand::Copy:
        edit->copy();
        break;
    case DEditMenuCommand::Cut:
        edit->cut();
        break;
    case DEditMenuCommand::Paste:
        edit->paste();
        break;
    case DEditMenuCommand::SelectAll:
        edit->selectAll();
        break;
    case DEditMenuCommand::Undo:
        edit->undo();
        break;
    default:
        break;
    }
}

bool DEditMenuSelectNumberFormat(QWidget* parent, QString& format)
{
    return DNumberSelect(parent, format) != 0;
}
