#include <tabex/TabexRecordsetBuffered.h>

#include <tabex/TabexException.h>

TabexRecordsetBuffered::TabexRecordsetBuffered(TabexDatabase* database)
    : TabexRecordset(database)
{
}

TabexRecordsetBuffered::~TabexRecordsetBuffered() = default;

void TabexRecordsetBuffered::Open()
{
    m_current = TabexBookmark();
    m_bStarted = false;
    TabexRecordset::Open();
    m_bStarted = true;
    MoveFirst();
}

long TabexRecordsetBuffered::GetFieldIndex(const QString& name) const
{
    for (long i = 0; i < CountField(); ++i) {
        TabexFieldInfo info;
        GetFieldInfo(i, info, infoName);
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int TabexRecordsetBuffered::IsEOF() const
{
    // While the rows are being read the base positions rule.
    return m_bStarted ? m_current.IsNull() : TabexRecordset::IsEOF();
}

int TabexRecordsetBuffered::IsBOF() const
{
    return m_bStarted ? m_current.IsNull() : TabexRecordset::IsBOF();
}

void TabexRecordsetBuffered::MoveNode(const TabexBookmark& bookmark)
{
    m_current = bookmark;
    if (bookmark.IsNull())
        MoveRow(CountRows());
    else
        TabexRecordset::MoveBookmark(bookmark);
}

void TabexRecordsetBuffered::MoveBookmark(const TabexBookmark& bookmark)
{
    if (!m_bStarted) {
        TabexRecordset::MoveBookmark(bookmark);
        return;
    }
    if (bookmark.IsNull())
        TabexThrowException(9);
    MoveNode(bookmark);
}

void TabexRecordsetBuffered::MoveFirst()
{
    if (!m_bStarted)
        return TabexRecordset::MoveFirst();
    MoveNode(GetFirst());
}

void TabexRecordsetBuffered::MoveLast()
{
    if (!m_bStarted)
        return TabexRecordset::MoveLast();
    TabexBookmark b = GetLast();
    while (!b.IsNull() && !GetLastChildren(b).IsNull())
        b = GetLastChildren(b);
    MoveNode(b);
}

void TabexRecordsetBuffered::MoveNext()
{
    if (!m_bStarted)
        return TabexRecordset::MoveNext();
    if (m_current.IsNull())
        TabexThrowException(19);
    TabexBookmark next = GetFirstChildren(m_current);
    for (TabexBookmark b = m_current; next.IsNull() && !b.IsNull(); b = GetParent(b))
        next = GetNext(b);
    MoveNode(next);
}

void TabexRecordsetBuffered::MovePrevious()
{
    if (!m_bStarted)
        return TabexRecordset::MovePrevious();
    if (m_current.IsNull())
        TabexThrowException(19);
    TabexBookmark previous = GetPrev(m_current);
    if (previous.IsNull()) {
        MoveNode(GetParent(m_current));
        return;
    }
    while (!GetLastChildren(previous).IsNull())
        previous = GetLastChildren(previous);
    MoveNode(previous);
}

void TabexRecordsetBuffered::MoveRelative(long)
{
    TabexThrowException(18);
}

int TabexRecordsetBuffered::FindFirst(const QString&, const QVariantList&)
{
    TabexThrowException(18);
}

int TabexRecordsetBuffered::FindLast(const QString&, const QVariantList&)
{
    TabexThrowException(18);
}

int TabexRecordsetBuffered::FindNext(const QString&, const QVariantList&)
{
    TabexThrowException(18);
}

int TabexRecordsetBuffered::FindPrevious(const QString&, const QVariantList&)
{
    TabexThrowException(18);
}

void TabexRecordsetBuffered::SetFilterV(const QString&, const QVariantList&)
{
    TabexThrowException(18);
}

void TabexRecordsetBuffered::SetOrder(const QString&)
{
    TabexThrowException(18);
}
