// Row filters over the filter items of the columns, and row data links.

#include <lattix/LattixCore.h>

#include <kernix/DDockingPaneManagerLayout.h>
#include <kernix/DStringBuffer.h>

#include <QEvent>

#include <QAction>
#include <QWidget>

namespace {
constexpr unsigned FilterResetCommand = 49133;
constexpr unsigned FilterLoadAttrib = 0x040F;
} // namespace

void LattixCore::RowSetFilter(int filter)
{
    bool any = filter != 0;
    for (const LattixColumn* column : m_columns)
        any = any || (column->GetState() & LattixColumn::stateFiltered) != 0;
    const bool changed = (m_bRowFilter != 0) != any;
    m_bRowFilter = any ? 1 : 0;
    if (!any)
        m_strRowFilterTooltip.clear();
    // The filter area changes its text and width, so the line is laid out again.
    if (changed && HasWindow()) {
        StatusFilterCalcolate();
        StatusPlaceBars();
        InvalidateAll();
    }
}

void LattixCore::RowSetFilter(int filter, const QString& tooltip)
{
    RowSetFilter(filter);
    m_strRowFilterTooltip = tooltip;
}

int LattixCore::RowFilterUpdate()
{
    RowFilterApply();
    // Rows come back through OnDataRowLoadFilter; a grid of records from a
    // recordset loads them again in its own override.
    if (!m_bDataRowUsed)
        return 0;
    DataRowLoad(m_nRowAttrib & FilterLoadAttrib, RecordIsUsed() ? 1 : 0);
    return 1;
}

void LattixCore::RowFilterApply()
{
    DStringBuffer tooltip;
    bool anyFilter = false;
    bool applied = false;
    for (LattixColumn* column : m_columns) {
        DFilterItemBase* item = column->GetFilterItem();
        if (!item)
            continue;
        anyFilter = true;
        if (item->IsApplied()) {
            column->ModifyState(LattixColumn::stateFiltered, 0);
            item->GetTooltip(tooltip);
            applied = true;
        } else {
            column->ModifyState(0, LattixColumn::stateFiltered);
        }
    }
    if (anyFilter)
        RowSetFilter(applied ? 1 : 0, tooltip.ToString());
}

int LattixCore::RowCanFilterUpdate()
{
    return m_pRowFilterView ? 1 : 0;
}

int LattixCore::RowFilterReset()
{
    for (LattixColumn* column : m_columns)
        if (DFilterItemBase* item = column->GetFilterItem())
            item->OnFilterReset();
    if (!m_pRowFilterView)
        return 0;
    QList<QAction*> actions = m_pRowFilterView->actions();
    actions += m_pRowFilterView->findChildren<QAction*>();
    for (QAction* action : actions) {
        if (action->data().toUInt() == FilterResetCommand && action->isEnabled()) {
            action->trigger();
            return 1;
        }
    }
    return 0;
}

int LattixCore::RowCanFilterReset()
{
    return m_bRowFilter && m_pRowFilterView ? 1 : 0;
}

int LattixCore::RowIsFiltered()
{
    for (LattixColumn* column : m_columns)
        if (DFilterItemBase* item = column->GetFilterItem(); item && item->IsApplied())
            return 1;
    return 0;
}

int LattixCore::RowCanDataLink(LattixRowDataLink&)
{
    return 0;
}

int LattixCore::RowDataLink(LattixRowDataLink&)
{
    return 0;
}

int LattixCore::DoRowDataLink(LattixRowDataLink& link, int perform)
{
    if (!RowCanDataLink(link))
        return 0;
    if (!perform)
        return 1;
    return RowDataLink(link);
}

int LattixCore::EventOnRowDataLink(unsigned apply, LattixRowDataLink* link)
{
    if (!m_bDragSource || !link || m_nRowSelected == 0)
        return 0;
    return DoRowDataLink(*link, apply != 0);
}

const char* const LattixRowDataLink::s_lpszRowDataLink = "LattixRowDataLink";

int LattixRowDataLink::RowDataLinkEvent()
{
    static const int type = QEvent::registerEventType();
    return type;
}
