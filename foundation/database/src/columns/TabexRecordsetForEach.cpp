#include <tabex/TabexRecordsetForEach.h>

#include <tabex/TabexRecordset.h>

#include "library/TabexProgressSlot.h"

#include <kernix/DProgress.h>

TabexRecordsetForEach::TabexRecordsetForEach(TabexRecordset& recordset, bool twoVisits)
{
    start(recordset, twoVisits);
}

TabexRecordsetForEach::TabexRecordsetForEach(TabexRecordset* recordset, bool twoVisits)
{
    start(*recordset, twoVisits);
}

TabexRecordsetForEach::TabexRecordsetForEach(
    TabexRecordset& recordset, const TabexBookmark& from, bool includeStart, bool twoVisits)
{
    start(recordset, from, includeStart, twoVisits);
}

TabexRecordsetForEach::TabexRecordsetForEach(
    TabexRecordset* recordset, const TabexBookmark& from, bool includeStart, bool twoVisits)
{
    start(*recordset, from, includeStart, twoVisits);
}

TabexRecordsetForEach::TabexRecordsetForEach(
    TabexRecordset& recordset, long startId, bool includeStart, bool twoVisits)
{
    start(recordset, startId, includeStart, twoVisits);
}

TabexRecordsetForEach::TabexRecordsetForEach(
    TabexRecordset* recordset, long startId, bool includeStart, bool twoVisits)
{
    start(*recordset, startId, includeStart, twoVisits);
}

TabexRecordsetForEach::~TabexRecordsetForEach()
{
    HideProgress();
}

bool TabexRecordsetForEach::InMemory() const
{
    return m_pRecordset && m_pRecordset->IsData();
}

void TabexRecordsetForEach::start(TabexRecordset& recordset, bool twoVisits)
{
    start(recordset, TabexBookmark(), false, twoVisits);
}

void TabexRecordsetForEach::start(
    TabexRecordset& recordset, long startId, bool includeStart, bool twoVisits)
{
    TabexBookmark from;
    if (startId && recordset.IsData())
        from = recordset.GetBookmark(startId);
    start(recordset, from, includeStart, twoVisits);
}

void TabexRecordsetForEach::start(
    TabexRecordset& recordset, const TabexBookmark& from, bool includeStart, bool twoVisits)
{
    m_pRecordset = &recordset;
    m_bStartOnly = includeStart;
    m_bTwoVisits = twoVisits;
    m_current = TabexBookmark();
    m_bCanceled = false;
    m_bEntering = true;
    m_stack.clear();
    if (InMemory()) {
        TabexBookmark first;
        if (from.IsNull())
            first = recordset.GetFirst();
        else if (includeStart)
            first = from;
        else if (recordset.IsTree())
            first = recordset.GetFirstChildren(from);
        else
            first = recordset.GetNext(from);
        if (!first.IsNull())
            m_stack << StackItem {first, true};
    } else {
        if (recordset.GetCount() > 0)
            recordset.MoveFirst();
        m_bStartOnly = true;
    }
    if (m_pProgress)
        InitProgress(m_pProgress->GetStatus());
}

bool TabexRecordsetForEach::next()
{
    if (!m_pRecordset)
        return false;
    if (!InMemory()) {
        if (!m_bStartOnly) {
            if (m_pRecordset->IsEOF() || m_bCanceled || CheckProgressCancel())
                return false;
            if (m_pProgress)
                m_pProgress->StepIt();
            m_pRecordset->MoveNext();
        }
        m_bStartOnly = false;
        m_current = m_pRecordset->GetBookmark();
        return !m_pRecordset->IsEOF();
    }
    if (m_stack.isEmpty()) {
        m_current = TabexBookmark();
        return false;
    }
    StackItem& top = m_stack.last();
    if (CheckProgressCancel())
        return false;
    m_current = top.bookmark;
    m_bEntering = top.entering;
    if (m_pProgress && m_bEntering)
        m_pProgress->StepIt();
    const bool tree = m_pRecordset->IsTree();
    TabexBookmark child;
    if (tree && m_bEntering)
        child = m_pRecordset->GetFirstChildren(m_current);
    if (m_bTwoVisits && m_bEntering && tree && !child.IsNull()) {
        top.entering = false;
    } else {
        if (m_bStartOnly && m_stack.size() == 1 && tree) {
            top.bookmark = TabexBookmark();
            m_bStartOnly = false;
        } else {
            top.bookmark = m_pRecordset->GetNext(top.bookmark);
        }
        if (top.bookmark.IsNull())
            m_stack.removeLast();
        else
            top.entering = true;
    }
    if (!child.IsNull())
        m_stack << StackItem {child, true};
    return true;
}

bool TabexRecordsetForEach::next(TabexBookmark& bookmark)
{
    const bool more = next();
    bookmark = m_current;
    return more;
}

bool TabexRecordsetForEach::next(long& id)
{
    const bool more = next();
    id = this->id();
    return more;
}

long TabexRecordsetForEach::id() const
{
    if (!m_pRecordset || m_current.IsNull())
        return 0;
    if (m_pRecordset->IsStateOpen() && m_pRecordset->GetIdIndex() >= 0)
        return m_pRecordset->GetId(m_current);
    return m_pRecordset->GetIdValue();
}

bool TabexRecordsetForEach::HasChild() const
{
    return m_pRecordset && !m_current.IsNull() && m_pRecordset->GetIdParentIndex() >= 0
        && !m_pRecordset->GetFirstChildren(m_current).IsNull();
}

bool TabexRecordsetForEach::IsBegin() const
{
    return !(m_bTwoVisits && !m_bEntering && HasChild());
}

bool TabexRecordsetForEach::IsEnd() const
{
    return !(m_bTwoVisits && m_bEntering && HasChild());
}

void TabexRecordsetForEach::MoveRecordset()
{
    if (InMemory() && !m_current.IsNull())
        m_pRecordset->MoveBookmark(m_current);
}

void TabexRecordsetForEach::SetProgress(DProgress* progress, const QString& status)
{
    tabex_progress::Borrow(m_pProgress, m_bProgressOwned, progress);
    if (m_pProgress)
        InitProgress(status);
}

void TabexRecordsetForEach::ShowProgress(const QString& status)
{
    tabex_progress::Own(m_pProgress, m_bProgressOwned);
    InitProgress(status);
}

void TabexRecordsetForEach::HideProgress()
{
    tabex_progress::Release(m_pProgress, m_bProgressOwned);
}

void TabexRecordsetForEach::EnableProgressCancel(int enable)
{
    if (m_pProgress)
        m_pProgress->EnableCancel(enable);
}

bool TabexRecordsetForEach::CheckProgressCancel()
{
    if (m_bCanceled)
        return true;
    if (m_pProgress && m_pProgress->CheckCancel())
        m_bCanceled = true;
    return m_bCanceled;
}

void TabexRecordsetForEach::InitProgress(const QString& status)
{
    if (!m_pProgress || !m_pRecordset)
        return;
    long count = 0;
    if (InMemory()) {
        if (!m_stack.isEmpty()) {
            const TabexBookmark top = m_stack.last().bookmark;
            if (!m_pRecordset->IsTree()) {
                for (TabexBookmark b = top; !b.IsNull(); b = m_pRecordset->GetNext(b))
                    ++count;
            } else if (m_bStartOnly) {
                count = m_pRecordset->CountAllChildren(top) + 1;
            } else {
                for (TabexBookmark b = top; !b.IsNull(); b = m_pRecordset->GetNext(b))
                    count += m_pRecordset->CountAllChildren(b) + 1;
            }
        }
    } else {
        count = m_pRecordset->GetCount();
    }
    if (!status.isEmpty())
        m_pProgress->SetStatus(status);
    m_pProgress->SetRange(0, int(count));
    m_pProgress->SetPos(0);
    m_pProgress->SetStep(1);
}
