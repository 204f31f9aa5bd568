#include "controls/DEditMenu.h"

#include "library/KernixStrings.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <kernix/DEdit.h>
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

QMenu* DEditMenuCreateFor(
    QLineEdit* edit, bool canFormat, bool hasCalendar, const std::function<void(unsigned)>& run)
{
    DEditMenuState state;
    state.hasSelection = edit->hasSelectedText();
    state.canPaste
        = QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasText();
    state.isEmpty = edit->text().isEmpty();
    state.canFormat = canFormat;
    state.hasCalendar = hasCalendar;
    QMenu* menu = DEditMenuCreate(state, edit);
    QObject::connect(
        menu, &QMenu::triggered, edit, [run](QAction* action) { run(action->data().toUInt()); });
    return menu;
}

void DEditMenuExec(QLineEdit* edit, QMenu* menu, const QPoint& pos)
{
    EDITEnd();
    menu->exec(pos);
    delete menu;
    edit->setFocus(Qt::OtherFocusReason);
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
