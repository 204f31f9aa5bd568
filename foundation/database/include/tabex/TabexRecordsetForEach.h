#pragma once

// The walk over a recordset's rows in tree order: each row before its children,
// children before the next sibling. It walks the nodes in memory (no database
// access unless asked to move the recordset), can start at any row, can visit
// each parent a second time after its children, and can drive a progress that
// cancels. A table without rows in memory is walked in its read order.
//
//     for (TabexRecordsetForEach walk(table, false); walk.next();)
//         total += amountOf(walk.id());

#include <tabex/tabex_export.h>

#include <tabex/TabexBookmark.h>

#include <QList>
#include <QString>

class DProgress;
class TabexRecordset;

class TABEX_EXPORT TabexRecordsetForEach
{
public:
    TabexRecordsetForEach(TabexRecordset& recordset, bool twoVisits);
    TabexRecordsetForEach(TabexRecordset* recordset, bool twoVisits);
    TabexRecordsetForEach(
        TabexRecordset& recordset, const TabexBookmark& start, bool includeStart, bool twoVisits);
    TabexRecordsetForEach(
        TabexRecordset* recordset, const TabexBookmark& start, bool includeStart, bool twoVisits);
    TabexRecordsetForEach(
        TabexRecordset& recordset, long startId, bool includeStart, bool twoVisits);
    TabexRecordsetForEach(
        TabexRecordset* recordset, long startId, bool includeStart, bool twoVisits);
    virtual ~TabexRecordsetForEach();

    TabexRecordsetForEach(const TabexRecordsetForEach&) = delete;
    TabexRecordsetForEach& operator=(const TabexRecordsetForEach&) = delete;

    void start(TabexRecordset& recordset, bool twoVisits);
    void start(TabexRecordset* recordset, bool twoVisits) { start(*recordset, twoVisits); }
    void start(
        TabexRecordset& recordset, const TabexBookmark& start, bool includeStart, bool twoVisits);
    void start(
        TabexRecordset* recordset, const TabexBookmark& from, bool includeStart, bool twoVisits)
    {
        start(*recordset, from, includeStart, twoVisits);
    }
    void start(TabexRecordset& recordset, long startId, bool includeStart, bool twoVisits);
    void start(TabexRecordset* recordset, long startId, bool includeStart, bool twoVisits)
    {
        start(*recordset, startId, includeStart, twoVisits);
    }

    // The next visit; false at the end and after a cancel.
    bool next();
    bool next(TabexBookmark& bookmark);
    bool next(long& id);
    bool operator++() { return next(); }
    bool operator++(int) { return next(); }

    long id() const;
    operator long() const { return id(); }
    TabexBookmark bookmark() const { return m_current; }
    operator TabexBookmark() const { return m_current; }
    // False only on the second visit of a row with children (two-visit mode).
    bool IsBegin() const;
    // False only on the first visit of a row with children (two-visit mode).
    bool IsEnd() const;
    bool HasChild() const;
    // Makes the current row the recordset's current row (columns loaded).
    void MoveRecordset();

    TabexRecordset* GetRecordset() const { return m_pRecordset; }
    DProgress* GetProgress() const { return m_pProgress; }
    bool IsCanceled() const { return m_bCanceled; }
    void SetProgress(DProgress* progress, const QString& status = QString());
    void ShowProgress(const QString& status = QString());
    void HideProgress();
    void EnableProgressCancel(int enable);
    bool CheckProgressCancel();

protected:
    void InitProgress(const QString& status);

private:
    struct StackItem
    {
        TabexBookmark bookmark;
        bool entering = true;
    };

    bool InMemory() const;

    TabexRecordset* m_pRecordset = nullptr;
    QList<StackItem> m_stack; // most recent last
    bool m_bStartOnly = false;
    TabexBookmark m_current;
    bool m_bEntering = true;
    bool m_bCanceled = false;
    DProgress* m_pProgress = nullptr;
    bool m_bProgressOwned = false;
    bool m_bTwoVisits = false;
};
