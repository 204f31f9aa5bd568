// The window side of the reference columns: filling their drop-down list and
// tree boxes, applying a pick to the focus row, and the column head items that
// sort a reference column by its codes or by its texts.

#include <lattix/LattixCore.h>
#include <lattix/LattixDataReferenceColumn.h>
#include <lattix/LattixDbColumn.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixPopup.h>

#include <QAction>
#include <QMenu>

namespace {

// The tree box's lines: each entry's label after as many tabs as its level,
// a level never more than one below the entry before it.
template <typename Items, typename Label>
void FillTree(LattixPopupTreeBox* tree, const Items& items, int selected, Label label)
{
    QStringList lines;
    lines.reserve(items.size());
    int deepest = -1;
    for (const auto& item : items) {
        const int level = std::min(int(item.level), deepest + 1);
        deepest = level;
        lines << QString(level, QLatin1Char('\t')) + label(item);
    }
    tree->Load(lines, selected);
}

// The popup an edit event names: a tree box for events 4 and 5, else a list box.
QWidget* BoxOf(unsigned code, long lparam)
{
    if (code == LattixEditEventTreeFill || code == LattixEditEventTreeChoose)
        return reinterpret_cast<LattixPopupTreeBox*>(lparam);
    return reinterpret_cast<LattixPopupListBox*>(lparam);
}

void SetEditText(QWidget* box, const QString& text)
{
    if (auto* tree = dynamic_cast<LattixPopupTreeBox*>(box))
        tree->SetEditText(text);
    else if (auto* list = dynamic_cast<LattixPopupListBox*>(box))
        list->SetEditText(text);
}

// The order a head command sets; 0 for other commands.
int OrderOf(unsigned id)
{
    switch (id) {
    case LattixDataReferenceColumn::cmdOrderCodeAsc:
        return 1;
    case LattixDataReferenceColumn::cmdOrderCodeDesc:
        return -1;
    case LattixDataReferenceColumn::cmdOrderTextAsc:
        return 2;
    case LattixDataReferenceColumn::cmdOrderTextDesc:
        return -2;
    default:
        return 0;
    }
}

constexpr unsigned kOrderMenu = 32117;

} // namespace

// ---- The data column ---------------------------------------------------------------

long LattixDataReferenceColumn::Pick(LattixCore* grid, unsigned index, QWidget* box)
{
    if (index >= unsigned(m_items.size()))
        return 0;
    const long id = m_items.at(int(index)).id;
    void* record = FocusRecord(grid);
    if (record) {
        if (id)
            SetValue(record, id);
        else
            SetNull(record);
    }
    const QString code = GetCodice(id);
    SetEditText(box, code);
    m_pick = Pick_t {record, id, code};
    return 1;
}

long LattixDataReferenceColumn::OnEditEvent(
    LattixCore* grid, unsigned code, unsigned wparam, long lparam)
{
    QWidget* box = BoxOf(code, lparam);
    switch (code) {
    case LattixEditEventListFill: {
        auto* list = static_cast<LattixPopupListBox*>(box);
        for (const ItemData_t& item : m_items)
            list->addItem(item.GetText());
        return 1;
    }
    case LattixEditEventTreeFill: {
        void* record = FocusRecord(grid);
        const int selected = record ? FindItemData(Slot(record)->id) : -1;
        FillTree(static_cast<LattixPopupTreeBox*>(box), m_items, selected,
            [](const ItemData_t& item) { return item.GetText(); });
        return 1;
    }
    case LattixEditEventTreeChoose:
    case LattixEditEventListChoose:
        return Pick(grid, wparam, box);
    default:
        return 0;
    }
}

void LattixDataReferenceColumn::TrackMenuLoad(QMenu& menu, int)
{
    if ((m_nContent & 3) != 3)
        return;
    QAction* ascending = nullptr;
    for (QAction* action : menu.actions()) {
        const QVariant id = action->data();
        if (!id.isValid())
            continue;
        if (id.toUInt() == LattixCore::cmdColSortDesc)
            menu.removeAction(action);
        else if (id.toUInt() == LattixCore::cmdColSortAsc)
            ascending = action;
    }
    if (!ascending)
        return;
    QMenu items;
    LattixCore::LoadMenu(items, kOrderMenu);
    for (QAction* action : items.actions()) {
        QAction* copy = new QAction(action->text(), &menu);
        copy->setData(action->data());
        menu.insertAction(ascending, copy);
    }
    menu.removeAction(ascending);
}

int LattixDataReferenceColumn::CanCommand(unsigned id, int column, LattixCmdState& state)
{
    const int order = OrderOf(id);
    LattixCore* grid = GetGrid();
    if (!order || (m_nContent & 3) != 3 || !grid)
        return 0;
    state.enabled = grid->DataRowIsUsed() && grid->ColIsSortable(column);
    state.checked = grid->ColGetOrder(grid->ColGetId(column)) == order;
    return 1;
}

int LattixDataReferenceColumn::Command(unsigned id, int column)
{
    const int order = OrderOf(id);
    LattixCore* grid = GetGrid();
    if (!order || (m_nContent & 3) != 3 || !grid)
        return 0;
    if (!grid->DataRowIsUsed() || !grid->ColIsSortable(column))
        return 1;
    const int row = grid->RowGetPosition();
    const int col = grid->ColGetPosition();
    if (!grid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        return 0;
    grid->ColSetOrder(grid->ColGetId(column), order);
    grid->Sort();
    if (!grid->RowIsNull(row))
        grid->MoveFocus(row, col, 1, 1, 0);
    return 1;
}

// ---- The bound column --------------------------------------------------------------

long LattixDbReferenceColumn::OnEditEvent(
    LattixCore* grid, unsigned code, unsigned wparam, long lparam)
{
    QWidget* box = BoxOf(code, lparam);
    switch (code) {
    case LattixEditEventListFill: {
        auto* list = static_cast<LattixPopupListBox*>(box);
        for (const ItemData_t& item : m_items)
            list->addItem(DisplayText(item));
        return 1;
    }
    case LattixEditEventTreeFill: {
        void* record = grid ? grid->GetEditRecord() : nullptr;
        const int selected = record && !IsNull(record) ? FindItemData(GetValue(record)) : -1;
        FillTree(static_cast<LattixPopupTreeBox*>(box), m_items, selected,
            [](const ItemData_t& item) { return DisplayText(item); });
        return 1;
    }
    case LattixEditEventTreeChoose:
    case LattixEditEventListChoose: {
        // A line of the list is applied like an item of the tree: copying its
        // whole text into the editor would look "code - text" up as a code.
        if (wparam >= unsigned(m_items.size()))
            return 0;
        const ItemData_t& item = m_items.at(int(wparam));
        if (void* record = grid ? grid->GetEditRecord() : nullptr)
            item.id ? SetValue(record, item.id) : SetNull(record);
        SetEditText(box, item.codice);
        return 1;
    }
    default:
        return 0;
    }
}
