// The print rows of a report, built in one pass over the list itself: entries
// are inserted ahead of the pass and are processed when the pass reaches them,
// with the place of each element's summary row remembered, so the summary rows
// of a parent's children land in place without a search.

#include <tabex/TabexRecordsetReport.h>

#include <tabex/TabexRecordset.h>

#include "library/TabexProgressSlot.h"

#include <kernix/DProgress.h>

#include <QHash>

using Item = TabexRecordsetReportSummary::StackItem;
using R = TabexRecordsetReport;

TabexRecordsetReportSummary::TabexRecordsetReportSummary(TabexRecordsetReport& report)
    : TabexRecordsetReportSummary(&report)
{
}

TabexRecordsetReportSummary::TabexRecordsetReportSummary(TabexRecordsetReport* report)
    : m_pReport(report)
{
    start(report);
}

TabexRecordsetReportSummary::~TabexRecordsetReportSummary()
{
    HideProgress();
}

void TabexRecordsetReportSummary::start(TabexRecordsetReport* report)
{
    m_pReport = report;
    m_current = StackItem();
    m_bFirst = true;
    m_nPos = -1;
    m_items.clear();
    POSITION* root = report ? report->GetRoot() : nullptr;
    if (!root)
        return;
    m_items.append(
        {root, report->IsLeaf(root) ? R::typePrintDetail : R::typePrintHead, false, true});
    // Positions shift as entries are inserted ahead; each remembered summary row
    // is found again by its element, which is unique among summary rows.
    QHash<POSITION*, bool> hasSummaryRow;
    const auto findRow = [&](POSITION* n, int type, qsizetype from) {
        for (qsizetype i = from; i < m_items.size(); ++i)
            if (m_items[i].node == n && m_items[i].type == type)
                return i;
        return qsizetype(-1);
    };
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Item item = m_items[i];
        POSITION* n = item.node;
        switch (item.type) {
        case R::typePrintHead: {
            qsizetype s;
            if (report->IsPrintable(n) || report->IsGroupNull(n) || !hasSummaryRow.value(n)) {
                m_items.insert(i + 1, {n, R::typePrintSummary, true, true});
                m_items.insert(i + 2, {n, R::typePrintTotal, true, true});
                s = i + 1;
            } else {
                s = findRow(n, R::typePrintSummaryRow, i + 1);
            }
            bool details = false;
            for (POSITION* k = n->child; k && !details; k = k->next)
                details = !report->IsLeaf(k) || report->HasDetails(k);
            qsizetype lastChild = i;
            qsizetype lastRow = s;
            qsizetype t = s;
            while (t < m_items.size() && m_items[t].type != R::typePrintTotal
                && m_items[t].type != R::typePrintDetail)
                ++t;
            for (POSITION* k = n->child; k; k = k->next) {
                if (details) {
                    m_items.insert(++lastChild,
                        {k, report->IsLeaf(k) ? R::typePrintDetail : R::typePrintHead, false,
                            true});
                    ++s;
                    ++lastRow;
                    m_items.insert(++lastRow, {k, R::typePrintSummaryRow, true, true});
                    hasSummaryRow.insert(k, true);
                } else {
                    m_items.insert(t++, {k, R::typePrintDetail, true, true});
                }
            }
            if (!details)
                m_items[s].printable = false;
            break;
        }
        case R::typePrintSummary: {
            if (!item.printable || report->IsGroupOptionSummary(n))
                break;
            qsizetype t = i + 1;
            m_items[i].printable = false;
            while (t < m_items.size() && m_items[t].type != R::typePrintTotal) {
                m_items[t].printable = false;
                ++t;
            }
            qsizetype back = i - 1;
            while (back >= 0) {
                const Item& b = m_items[back];
                if (b.node == n
                    || (b.printable
                        && (b.type == R::typePrintSummary || b.type == R::typePrintTotal)))
                    break;
                --back;
            }
            if (back >= 0 && m_items[back].node == n) {
                for (qsizetype k = i; k > back; --k)
                    m_items[k].inSummary = true;
            } else if (t < m_items.size() && m_items[t].type == R::typePrintTotal) {
                m_items[t].inSummary = false;
            }
            break;
        }
        case R::typePrintTotal: {
            TabexRecordsetReportGroup* g = report->GetGroup(n);
            TabexRecordsetReportGroup::Option* o = g ? g->GetOption() : nullptr;
            if (!o || o->IsPrintSummary() || report->IsGroupOptionSummaryTotal(n)
                || report->IsGroupOptionSummary(n))
                break;
            for (qsizetype back = i - 1; back >= 0; --back) {
                const Item& b = m_items[back];
                if (b.node == n || b.type == R::typePrintSummary) {
                    if (b.node == n && !b.printable)
                        m_items[i].printable = false;
                    break;
                }
            }
            break;
        }
        case R::typePrintDetail: {
            qsizetype at = i;
            for (POSITION* k = n->child; k; k = k->next)
                m_items.insert(++at, {k, R::typePrintDetail, item.inSummary, item.printable});
            break;
        }
        default:
            break;
        }
    }
    if (m_pProgress)
        InitProgress(m_pProgress->GetStatus());
}

bool TabexRecordsetReportSummary::next()
{
    if (m_bFirst) {
        m_bFirst = false;
        m_nPos = 0;
    }
    ++m_nPos;
    if (m_nPos >= m_items.size()) {
        m_nPos = m_items.size();
        m_current = StackItem();
        m_current.node = nullptr;
        return false;
    }
    m_current = m_items[m_nPos];
    if (m_pProgress)
        m_pProgress->StepIt();
    return true;
}

bool TabexRecordsetReportSummary::next(POSITION*& position)
{
    const bool more = next();
    position = m_current.node;
    return more;
}

TabexRecordset* TabexRecordsetReportSummary::MoveToRecordset()
{
    POSITION* p = m_current.node;
    if (!p || !p->recordset)
        return nullptr;
    TabexRecordset* rs = p->recordset;
    if (p->id != 0)
        rs->Move(p->id);
    return rs;
}

bool TabexRecordsetReportSummary::IsPrintable() const
{
    return m_current.node && m_current.printable
        && m_pReport->CanPrint(m_current.node, m_current.type)
        && m_pReport->IsPrintable(m_current.node);
}

bool TabexRecordsetReportSummary::CanPropagateValues() const
{
    return m_current.type == R::typePrintTotal || m_current.type == R::typePrintDetail;
}

bool TabexRecordsetReportSummary::CanPrintParziale() const
{
    return m_pReport->IsGroupOptionSummary(m_pReport->GetRoot()) || m_current.inSummary;
}

bool TabexRecordsetReportSummary::IsGroupOptionSummary() const
{
    return m_pReport->IsGroupOptionSummary(m_current.node);
}

bool TabexRecordsetReportSummary::IsGroupOptionSummaryTotal() const
{
    return m_pReport->IsGroupOptionSummaryTotal(m_current.node) || !m_current.inSummary;
}

bool TabexRecordsetReportSummary::IsNextSummaryTotal(long groupId) const
{
    for (qsizetype i = qMax<qsizetype>(m_nPos, 0); i < m_items.size(); ++i) {
        const Item& e = m_items[i];
        if (e.type != R::typePrintTotal)
            continue;
        if (groupId != 0 && m_pReport->GetGroupId(e.node) == groupId)
            return e.printable;
        if (e.printable)
            return true;
    }
    return false;
}

bool TabexRecordsetReportSummary::IsPrevSummaryTotalOrDetails() const
{
    for (qsizetype i = qMin(m_nPos, m_items.size()) - 1; i >= 0; --i) {
        const Item& e = m_items[i];
        if (!e.printable)
            continue;
        return e.type == R::typePrintTotal
            || (e.type == R::typePrintDetail && m_pReport->HasDetails(e.node));
    }
    return false;
}

void TabexRecordsetReportSummary::InitProgress(const QString& text)
{
    if (!m_pProgress)
        return;
    if (!text.isEmpty())
        m_pProgress->SetStatus(text);
    m_pProgress->SetRange(0, int(m_items.size()));
    m_pProgress->SetPos(0);
    m_pProgress->SetStep(1);
}

void TabexRecordsetReportSummary::SetProgress(DProgress* progress, const QString& text)
{
    if (!progress) {
        ShowProgress(text);
        return;
    }
    tabex_progress::Borrow(m_pProgress, m_bOwnProgress, progress);
    InitProgress(text);
}

void TabexRecordsetReportSummary::ShowProgress(const QString& text)
{
    tabex_progress::Own(m_pProgress, m_bOwnProgress);
    InitProgress(text);
}

void TabexRecordsetReportSummary::HideProgress()
{
    tabex_progress::Release(m_pProgress, m_bOwnProgress);
}

void TabexRecordsetReportSummary::EnableProgressCancel(int enable)
{
    if (m_pProgress)
        m_pProgress->EnableCancel(enable);
}
