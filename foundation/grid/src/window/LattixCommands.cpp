// The grid's commands on rows, columns and the grid as a whole, with the menus
// that offer them. Every command is asked first whether it is enabled; a command
// that is run while disabled does nothing, so a command reaching the grid by a
// key or a button is checked the same way as one chosen from a menu.

#include <lattix/LattixCore.h>
#include <lattix/LattixDataObject.h>

#include <kernix/DMenu.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>

#include "core/LattixStrings.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QWidget>

#include <algorithm>
#include <memory>

// ---- Menus
// ---------------------------------------------------------------------------------------

void LattixCore::LoadMenu(QMenu& menu, unsigned id)
{
    // One item a line: "<id>\t<caption>", "-" a separator, ">\t<caption>" opens a
    // submenu and "<" closes it.
    LoadMenuText(menu, LattixResourceLanguage().LoadStringA(id, QStringLiteral("MENU")));
}

void LattixCore::LoadMenuText(QMenu& menu, const QString& text)
{
    std::vector<QMenu*> stack {&menu};
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line == QLatin1String("-")) {
            stack.back()->addSeparator();
        } else if (line == QLatin1String("<")) {
            if (stack.size() > 1)
                stack.pop_back();
        } else if (line.startsWith(QLatin1Char('>'))) {
            stack.push_back(stack.back()->addMenu(line.mid(1).trimmed()));
        } else {
            const qsizetype tab = line.indexOf(QLatin1Char('\t'));
            bool ok = false;
            const unsigned command = line.left(tab).toUInt(&ok);
            if (!ok || tab < 0)
                continue;
            QAction* action = stack.back()->addAction(line.mid(tab + 1));
            action->setData(command);
        }
    }
}

namespace {

// Gives each command item the state its command reports; items of commands
// nobody handles are disabled.
void ApplyStates(QMenu& menu, const std::function<int(unsigned, LattixCmdState&)>& probe)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            ApplyStates(*sub, probe);
            continue;
        }
        if (action->isSeparator() || !action->data().isValid())
            continue;
        LattixCmdState state;
        const bool handled = probe(action->data().toUInt(), state) != 0;
        action->setEnabled(handled && state.enabled);
        if (handled && state.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

unsigned ExecMenu(QMenu& menu, QWidget* window, QPoint point)
{
    QAction* chosen = menu.exec(window ? window->mapToGlobal(point) : point);
    return chosen && chosen->data().isValid() ? chosen->data().toUInt() : 0;
}

} // namespace

namespace {

// Takes the items of those commands out of the menu, wherever they stand.
void RemoveItems(QMenu& menu, std::initializer_list<unsigned> ids)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu())
            RemoveItems(*sub, ids);
        else if (action->data().isValid()
            && std::find(ids.begin(), ids.end(), action->data().toUInt()) != ids.end())
            menu.removeAction(action);
    }
}

// Puts the items of a module's menu in the place of the item of that command.
void ReplaceItem(QMenu& menu, unsigned id, const QMenu& items)
{
    for (QAction* action : menu.actions()) {
        if (!action->data().isValid() || action->data().toUInt() != id)
            continue;
        for (QAction* item : items.actions()) {
            QAction* copy
                = item->isSeparator() ? new QAction(&menu) : new QAction(item->text(), &menu);
            copy->setSeparator(item->isSeparator());
            copy->setData(item->data());
            menu.insertAction(action, copy);
        }
        menu.removeAction(action);
        return;
    }
}

} // namespace

bool LattixCore::LoadMenu(QMenu& menu, const DResourceHandle* module, unsigned id)
{
    if (!id)
        return false;
    if (module) {
        const QByteArray text = module->LoadResource(QStringLiteral("MENU"), id);
        if (!text.isEmpty()) {
            LoadMenuText(menu, QString::fromUtf8(text));
            return true;
        }
    }
    // A menu that a library registered under its number.
    const std::unique_ptr<QMenu> loaded(DMenu::LoadMenu(id));
    if (!loaded)
        return false;
    for (QAction* item : loaded->actions()) {
        if (item->isSeparator()) {
            menu.addSeparator();
        } else if (!item->menu()) {
            menu.addAction(item->text())->setData(item->data());
        }
    }
    return true;
}

// ---- Head buttons
// ----------------------------------------------------------------------------------

void LattixCore::HeadSetButtonMenu(const DResourceHandle* module, unsigned menu)
{
    m_hHeadButtonModule = module;
    m_nHeadButtonMenu = menu;
}

int LattixCore::HeadHasButton()
{
    return OrderIsUsed() || m_nHeadButtonMenu != 0;
}

void LattixCore::OnHeadButtonPress()
{
    if (!HeadHasButton())
        return;
    QMenu menu(m_pWnd);
    LoadMenu(menu, 32116);
    QMenu module;
    if (m_nHeadButtonMenu && LoadMenu(module, m_hHeadButtonModule, m_nHeadButtonMenu))
        ReplaceItem(menu, 15074, module);
    else
        RemoveItems(menu, {15074});
    if (!m_bOrderCanInsert)
        RemoveItems(menu, {cmdOrderInsertAsc, cmdOrderInsertDesc});
    if (!OrderIsUsed())
        RemoveItems(menu, {cmdOrderView, cmdOrderReset, cmdOrderSaveInsert});
    ApplyStates(
        menu, [&](unsigned id, LattixCmdState& state) { return OnHeadCanCommand(id, state); });
    LoseFocusEdit();
    const QRect head = HeadGetPosition();
    const unsigned id = ExecMenu(menu, m_pWnd, head.bottomLeft());
    SetFocusEdit();
    if (id)
        HeadCommand(id);
}

void LattixCore::OnColLoadButtonHeadMenu(int col, QMenu& menu)
{
    LoadMenu(menu, 32115);
    // The filter of a column is set in the filter pane, not here.
    RemoveItems(menu, {49141, 49142});
    const LattixColumn* column = m_columns[col];
    QMenu module;
    if (column->m_nButtonHeadMenu
        && LoadMenu(module, column->m_hButtonHeadModule, column->m_nButtonHeadMenu))
        ReplaceItem(menu, 15073, module);
    else
        RemoveItems(menu, {15073});
    if (!column->IsSortable())
        RemoveItems(menu, {cmdColSortAsc, cmdColSortDesc});
    if (LattixDataColumn* data = column->GetData())
        data->TrackMenuLoad(menu, ColGetId(col));
}

void LattixCore::OnColButtonHeadPress(int col)
{
    if (ColIsNull(col) || !ColHasButtonHead(col))
        return;
    QMenu menu(m_pWnd);
    OnColLoadButtonHeadMenu(col, menu);
    bool items = false;
    for (const QAction* action : menu.actions())
        items = items || !action->isSeparator();
    if (!items)
        return;
    ApplyStates(
        menu, [&](unsigned id, LattixCmdState& state) { return OnColCanCommand(id, col, state); });
    LoseFocusEdit();
    const unsigned id
        = ExecMenu(menu, m_pWnd, ColGetPosition(col, colPositionButton, 0).bottomLeft());
    SetFocusEdit();
    if (id)
        ColCommand(id, col);
}

// ---- Rows
// ----------------------------------------------------------------------------------------

void LattixCore::OnRowTrackMenuLoad(QMenu& menu, int)
{
    LoadMenu(menu, 4012);
    // Items of features the grid does not have go.
    auto remove = [&](std::initializer_list<unsigned> ids) {
        std::function<void(QMenu&)> walk = [&](QMenu& m) {
            for (QAction* action : m.actions()) {
                if (QMenu* sub = action->menu())
                    walk(*sub);
                else if (action->data().isValid()
                    && std::find(ids.begin(), ids.end(), action->data().toUInt()) != ids.end())
                    m.removeAction(action);
            }
        };
        walk(menu);
    };
    const bool insert = RowHasAttrib(rowInsert);
    if (!m_bDataRowUsed || !insert)
        remove({cmdAddRowAfter});
    if (!m_bDataRowUsed || !TreeIsUsed() || !insert)
        remove({cmdAddRowSub});
    if (!insert)
        remove({cmdAddRow});
    if (!m_bDataRowUsed || !TreeIsUsed() || !RowHasDefaultAttrib(rowMove))
        remove({cmdLevelDown, cmdLevelUp});
    if (!m_bDataRowUsed || !RowHasDefaultAttrib(rowMove))
        remove({cmdMoveUp, cmdMoveDown});
    if (!RowHasDefaultAttrib(rowCut))
        remove({cmdCut});
    if (!TreeIsUsed())
        remove({cmdExpandRow, cmdCollapseRow});
}

void LattixCore::RowTrackMenu(QPoint point, int row)
{
    QMenu menu(m_pWnd);
    OnRowTrackMenuLoad(menu, row);
    ApplyStates(
        menu, [&](unsigned id, LattixCmdState& state) { return OnRowCanCommand(id, row, state); });
    LoseFocusEdit();
    const unsigned id = ExecMenu(menu, m_pWnd, point);
    SetFocusEdit();
    if (id)
        RowCommand(id, row);
}

int LattixCore::OnRowCanCommand(unsigned id, int row, LattixCmdState& state)
{
    const bool valid = !RowIsNull(row);
    const bool copy = RowHasAttrib(rowCopy);
    switch (id) {
    case cmdAddRow:
        state.enabled = RowCanAdd(row, 4);
        return 1;
    case cmdAddRowAfter:
        state.enabled = RowCanAddAfter(row, 4);
        return 1;
    case cmdAddRowSub:
        state.enabled = RowCanAddSub(row);
        return 1;
    case cmdMoveUp:
        state.enabled = RowCanUp(row);
        return 1;
    case cmdMoveDown:
        state.enabled = RowCanDown(row);
        return 1;
    case cmdLevelDown:
        state.enabled = RowCanLeft(row);
        return 1;
    case cmdLevelUp:
        state.enabled = RowCanRight(row);
        return 1;
    case cmdDeleteRow:
        state.enabled = RowHasAttrib(rowRemove)
            && (!valid ? m_nRowSelected > 0
                       : (RowIsSelected(row) && m_nRowSelected >= 2) || RowCanRemove(row));
        return 1;
    case cmdSaveRow:
    case cmdUndoRow:
        state.enabled = valid && row == m_nRowFocus && RowGetState(row, stateModified);
        return 1;
    case cmdCopyHeadings:
    case cmdCopy:
        state.enabled = copy && (valid || m_nRowSelected > 0);
        return 1;
    case cmdCut:
        state.enabled = copy && RowHasAttrib(rowCut) && RowCanCommand(cmdDeleteRow, row);
        return 1;
    case cmdPaste: {
        // Enabled when the grid takes something the clipboard holds at the row.
        if (valid && copy && !m_bReadOnly) {
            LattixDataObject object(this, row, NoIndex, nullptr, 0, Qt::CopyAction, Qt::CopyAction);
            state.enabled = RowAskHasData(object) != 0;
        }
        return 1;
    }
    case cmdSelectAll:
        state.enabled = RowHasAttrib(rowSelect);
        return 1;
    case cmdDeselectAll:
        state.enabled = m_nRowSelected > 0;
        return 1;
    case cmdExpandAll:
        state.enabled = RowCanExpandAll();
        return 1;
    case cmdExpandRow:
        state.enabled = RowCanExpand(row);
        return 1;
    case cmdCollapseAll:
        state.enabled = RowCanCollapseAll();
        return 1;
    case cmdCollapseRow:
        state.enabled = RowCanCollapse(row);
        return 1;
    case cmdFirstRow:
    case cmdLastRow:
        state.enabled = true;
        return 1;
    case cmdNewRow:
        state.enabled = RowHasAttrib(rowAppend) && row != m_nRowLast;
        return 1;
    case cmdOrderReset:
        state.enabled = m_bDataRowUsed && OrderIsUsed() && OrderIsSet();
        return 1;
    case cmdOrderSaveInsert:
        // Saving the shown order needs a recordset with an insertion order.
        state.enabled = false;
        return 1;
    case cmdOrderView:
        state.enabled = m_bDataRowUsed && OrderIsUsed();
        return 1;
    case cmdFilterReset:
        state.enabled = RowCanFilterReset() != 0;
        return 1;
    default:
        return 0;
    }
}

int LattixCore::RowCanCommand(unsigned id, int row)
{
    LattixCmdState state;
    return OnRowCanCommand(id, row, state) && state.enabled;
}

int LattixCore::RowCommand(unsigned id, int row)
{
    return OnRowCommand(id, row);
}

int LattixCore::RowCmdMsg(unsigned id, int code, LattixCmdState* state, int row)
{
    int notification = code;
    if (code != cmdMsgUpdate) {
        const unsigned message = static_cast<unsigned>(code) >> 16;
        if (message != 0 && message != 0x111)
            return 0;
        notification = static_cast<short>(code & 0xFFFF);
    }
    if (RowIsNull(row))
        row = RowGetPosition();
    LattixCmdState probe;
    switch (notification) {
    case cmdMsgUpdate:
        if (!OnRowCanCommand(id, row, probe))
            return 0;
        if (state)
            *state = probe;
        return 1;
    case cmdMsgCommand:
        if (!OnRowCanCommand(id, row, probe))
            return 0;
        if (probe.enabled)
            RowCommand(id, row);
        return 1;
    default:
        return 0;
    }
}

int LattixCore::OnRowCommand(unsigned id, int row)
{
    const int col = ColIsNull(ColGetPosition()) ? ColFirst() : ColGetPosition();
    LattixCmdState state;
    if (!OnRowCanCommand(id, row, state))
        return 0;
    if (!state.enabled)
        return 0;
    switch (id) {
    case cmdFilterReset:
        return RowFilterReset();
    case cmdFirstRow:
        MoveFocus(m_nRowFirst, col, 1, 1, 0);
        return 1;
    case cmdLastRow:
        MoveFocus(m_nRowLast, col, 1, 1, 0);
        return 1;
    case cmdNewRow:
        MoveFocus(m_nRowLast, col, 1, 1, 0);
        return 1;
    case cmdDeleteRow:
        return RowDeleteCommand() > 0;
    case cmdUndoRow:
        RowRestoreFocus();
        return 1;
    case cmdSaveRow:
        return MoveFocus(NoIndex, NoIndex, 1, 1, 0) && MoveFocus(row, col, 1, 1, 0);
    case cmdAddRow:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        RowAdd(row, 1, m_bDataRowUsed ? 4 : 0);
        MoveFocus(row, col, 1, 1, 0);
        return 1;
    case cmdAddRowAfter: {
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        int added = NoIndex;
        const int done = RowAddAfter(row, 1, 4, &added);
        if (done)
            MoveFocus(added, col, 1, 1, 0);
        return done;
    }
    case cmdAddRowSub:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0) || !RowAddSub(row))
            return 0;
        MoveFocus(row + 1, col, 1, 1, 0);
        return 1;
    case cmdMoveUp:
        return RowUp(row);
    case cmdMoveDown:
        return RowDown(row);
    case cmdLevelDown:
        return RowLeft(row);
    case cmdLevelUp:
        return RowRight(row);
    case cmdCopy:
    case cmdCopyHeadings:
        if (!RowIsNull(row) && !RowIsSelected(row))
            return RowDataSave(row, row, id == cmdCopyHeadings);
        return RowDataSave(NoIndex, NoIndex, id == cmdCopyHeadings);
    case cmdCut: {
        const int copied = !RowIsNull(row) && !RowIsSelected(row)
            ? RowDataSave(row, row, 0)
            : RowDataSave(NoIndex, NoIndex, 0);
        return copied && RowDeleteCommand() > 0;
    }
    case cmdPaste: {
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        LattixDataObject object(this, row, NoIndex, nullptr, 0, Qt::CopyAction, Qt::CopyAction);
        const int pasted = RowAskHasData(object) ? RowDataLoad(object) : 0;
        if (!RowIsNull(row))
            MoveFocus(row, col, 1, 1, 0);
        return pasted != 0;
    }
    case cmdSelectAll:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        RowSelect(selectAll, NoIndex, NoIndex, 1);
        return 1;
    case cmdDeselectAll:
        RowSelect(deselectAll, NoIndex, NoIndex, 1);
        return 1;
    case cmdExpandAll:
        RowExpandAll(1);
        return 1;
    case cmdCollapseAll:
        RowCollapseAll(1);
        return 1;
    case cmdExpandRow:
        return RowExpand(row, 1);
    case cmdCollapseRow: {
        const int done = RowCollapse(row, 1);
        if (done)
            MoveFocus(row, col, 1, 1, 0);
        return done;
    }
    case cmdOrderReset:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        OrderReset();
        Sort();
        return 1;
    case cmdOrderView:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        OrderView();
        return 1;
    default:
        return 0;
    }
}

// ---- Columns
// -------------------------------------------------------------------------------------

void LattixCore::OnColTrackMenuLoad(QMenu& menu, int col)
{
    LoadMenu(menu, 4078);
    if (!ColIsNull(col))
        if (LattixDataColumn* data = m_columns[col]->GetData())
            data->TrackMenuLoad(menu, col);
    // The hidden columns, one item each, under "Visualizza".
    QList<QAction*> shows;
    for (QAction* action : menu.actions())
        if (action->data().toUInt() == cmdColShow)
            shows << action;
    std::vector<int> hidden;
    for (int c = 0; c < ColCount(); ++c)
        if (m_columns[c]->m_nWidth < 0)
            hidden.push_back(c);
    if (hidden.empty() || shows.isEmpty())
        return;
    auto* list = new QMenu(shows.front()->text(), &menu);
    for (int c : hidden)
        list->addAction(m_columns[c]->GetTitleName())->setData(cmdColShowFirst + c);
    QAction* popup = list->menuAction();
    popup->setData(QVariant());
    menu.insertAction(shows.front(), popup);
    menu.removeAction(shows.front());
}

void LattixCore::ColTrackMenu(QPoint point, int col)
{
    QMenu menu(m_pWnd);
    OnColTrackMenuLoad(menu, col);
    ApplyStates(
        menu, [&](unsigned id, LattixCmdState& state) { return OnColCanCommand(id, col, state); });
    LoseFocusEdit();
    const unsigned id = ExecMenu(menu, m_pWnd, point);
    SetFocusEdit();
    if (id)
        ColCommand(id, col);
}

int LattixCore::OnColCanCommand(unsigned id, int col, LattixCmdState& state)
{
    const bool valid = !ColIsNull(col);
    if (valid)
        if (LattixDataColumn* data = m_columns[col]->GetData())
            if (data->CanCommand(id, col, state))
                return 1;
    int hiddenFixed = 0;
    for (int c = 0; c < m_nColFixed && c < ColCount(); ++c)
        hiddenFixed += m_columns[c]->m_nWidth < 0;
    switch (id) {
    case cmdColStandardSize:
        state.enabled = valid && m_columns[col]->m_nWidth != m_columns[col]->m_nDefaultWidth;
        return 1;
    case cmdColSortAsc:
    case cmdColSortDesc:
        state.enabled = valid && m_bDataRowUsed && ColIsSortable(col) && m_pOrderState;
        if (state.enabled) {
            const int colId = m_columns[col]->m_nId;
            state.checked = id == cmdColSortAsc ? ColIsOrderAsc(colId) : ColIsOrderDesc(colId);
        }
        return 1;
    case cmdColHide:
        state.enabled = valid && m_nColHidden < ColLast() - m_nColFixed;
        return 1;
    case cmdCopy:
        state.enabled = valid && ColHasAttrib(colCopy);
        return 1;
    case cmdPaste:
        state.enabled = valid && ColHasAttrib(colCopy) && ColHasData(col, nullptr);
        return 1;
    case cmdColRename:
    case cmdColViewData:
        state.enabled = valid;
        if (id == cmdColViewData && valid)
            state.checked = !(m_columns[col]->m_nState & LattixColumn::stateNoRowData);
        return 1;
    case cmdColShow:
        state.enabled = m_nColHidden + hiddenFixed >= 1;
        return 1;
    default:
        if (id >= cmdColShowFirst && id < cmdColShowFirst + static_cast<unsigned>(ColCount())) {
            state.enabled = m_columns[id - cmdColShowFirst]->m_nWidth < 0;
            return 1;
        }
        return 0;
    }
}

int LattixCore::ColCanCommand(unsigned id, int col)
{
    LattixCmdState state;
    return OnColCanCommand(id, col, state) && state.enabled;
}

int LattixCore::ColCommand(unsigned id, int col)
{
    return OnColCommand(id, col);
}

int LattixCore::OnColCommand(unsigned id, int col)
{
    if (!ColIsNull(col))
        if (LattixDataColumn* data = m_columns[col]->GetData())
            if (data->Command(id, col))
                return 1;
    if (!ColCanCommand(id, col))
        return 0;
    const int row = RowGetPosition();
    const int focusCol = ColGetPosition();
    switch (id) {
    case cmdColStandardSize:
        ColSetSize(col, m_columns[col]->m_nDefaultWidth);
        return 1;
    case cmdColSortAsc:
    case cmdColSortDesc:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        // The column becomes the first key; the keys set before follow it.
        if (id == cmdColSortAsc)
            ColSetOrderAsc(m_columns[col]->m_nId);
        else
            ColSetOrderDesc(m_columns[col]->m_nId);
        Sort();
        return 1;
    case cmdColHide:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        ColHide(col);
        if (!RowIsNull(row)) {
            int target = focusCol;
            if (focusCol == col) {
                target = ColNext(col);
                if (ColIsNull(target))
                    target = ColLast();
            }
            MoveFocus(row, target, 1, 1, 0);
        }
        return 1;
    case cmdColRename:
        m_columns[col]->AskTitle();
        return 1;
    case cmdCopy:
        return ColDataSave(col);
    case cmdPaste: {
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        const int done = ColDataLoad(col, nullptr);
        if (!RowIsNull(row))
            MoveFocus(row, focusCol, 1, 1, 0);
        ColRedraw(col, 0);
        return done;
    }
    case cmdColViewData:
        m_columns[col]->m_nState ^= LattixColumn::stateNoRowData;
        StateChange();
        OnViewRowData(RowGetPosition());
        return 1;
    default:
        if (id >= cmdColShowFirst && id < cmdColShowFirst + static_cast<unsigned>(ColCount())) {
            const int shown = static_cast<int>(id - cmdColShowFirst);
            if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
                return 0;
            ColShow(shown);
            if (!RowIsNull(row))
                MoveFocus(row, shown, 1, 1, 0);
            return 1;
        }
        return 0;
    }
}

// ---- The grid head
// -------------------------------------------------------------------------------

void LattixCore::OnHeadTrackMenuLoad(QMenu& menu)
{
    LoadMenu(menu, 5005);
}

void LattixCore::HeadTrackMenu(QPoint point)
{
    QMenu menu(m_pWnd);
    OnHeadTrackMenuLoad(menu);
    ApplyStates(
        menu, [&](unsigned id, LattixCmdState& state) { return OnHeadCanCommand(id, state); });
    LoseFocusEdit();
    const unsigned id = ExecMenu(menu, m_pWnd, point);
    SetFocusEdit();
    if (id)
        HeadCommand(id);
}

int LattixCore::OnHeadCanCommand(unsigned id, LattixCmdState& state)
{
    switch (id) {
    case cmdOrderInsertAsc:
    case cmdOrderInsertDesc:
        state.enabled = m_bDataRowUsed && OrderIsUsed() && m_bOrderCanInsert;
        state.checked
            = state.enabled && (id == cmdOrderInsertAsc ? OrderIsInsertAsc() : OrderIsInsertDesc());
        return 1;
    case cmdSelectAll:
    case cmdDeselectAll:
    case cmdExpandAll:
    case cmdCollapseAll:
    case cmdOrderReset:
    case cmdOrderSaveInsert:
    case cmdOrderView:
        return OnRowCanCommand(id, RowGetPosition(), state);
    case cmdProperty:
        state.enabled = true;
        return 1;
    default:
        return 0;
    }
}

int LattixCore::HeadCanCommand(unsigned id)
{
    LattixCmdState state;
    return OnHeadCanCommand(id, state) && state.enabled;
}

int LattixCore::HeadCommand(unsigned id)
{
    return OnHeadCommand(id);
}

int LattixCore::OnHeadCommand(unsigned id)
{
    if (!HeadCanCommand(id))
        return 0;
    switch (id) {
    case cmdOrderInsertAsc:
    case cmdOrderInsertDesc:
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        OrderSetInsert(id == cmdOrderInsertAsc ? 1 : -1);
        Sort();
        return 1;
    case cmdProperty: {
        // The dialog may change sizes, order and permissions: the focus leaves
        // the cells (saving the row) and comes back to the same cell after.
        const int row = RowGetPosition();
        const int col = ColGetPosition();
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
            return 0;
        Property();
        if (!RowIsNull(row) && !ColIsNull(col))
            MoveFocus(row, col, 1, 1, 0);
        return 1;
    }
    default:
        return RowCommand(id, RowGetPosition());
    }
}
