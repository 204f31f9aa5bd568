#include <lattix/LattixCopyWizard.h>

#include <lattix/LattixDbList.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DException.h>
#include <kernix/DProgress.h>

#include "core/LattixStrings.h"

// Items of the tree of choices are the source's record nodes, carried as the
// opaque pointers of the dialog; they stay valid while the source is open and
// unchanged, which holds from LoadData to the end of Copy.

LattixCopyWizard::LattixCopyWizard(QWidget* parent)
    : DCopyWizard(parent)
{
}

LattixCopyWizard::~LattixCopyWizard() = default;

TabexBookmark LattixCopyWizard::BookmarkOf(void* item)
{
    return TabexRecordset::NodeToBookmark(static_cast<TabexRecordset::Node*>(item));
}

void* LattixCopyWizard::ItemOf(const TabexBookmark& bookmark)
{
    return TabexRecordset::BookmarkToNode(bookmark);
}

int LattixCopyWizard::LoadData()
{
    m_topRows.clear();
    GetTopItems().clear();
    if (!m_pRecordset || !m_pRecordset->IsData())
        return 0;
    // Level by level: a selected row is taken and its subtree not searched; an
    // unselected row with a selected descendant has its children searched.
    std::vector<TabexBookmark> queue;
    if (!m_pRecordset->GetFirst().IsNull())
        queue.push_back(m_pRecordset->GetFirst());
    for (size_t i = 0; i < queue.size(); ++i)
        for (TabexBookmark b = queue[i]; !b.IsNull(); b = m_pRecordset->GetNext(b)) {
            if (m_pRecordset->IsSelected(b)) {
                m_topRows.push_back(b);
                GetTopItems().push_back(ItemOf(b));
            } else if (m_pRecordset->HaveSelected(b)) {
                const TabexBookmark child = m_pRecordset->GetFirstChildren(b);
                if (!child.IsNull())
                    queue.push_back(child);
            }
        }
    return int(m_topRows.size());
}

void LattixCopyWizard::OnLoadImage(QList<QIcon>& images)
{
    if (m_pGrid)
        m_pGrid->OnRowDataCopyWizardLoadImage(m_lContext, m_pRecordset, images);
}

void* LattixCopyWizard::OnGetFirstChildren(void* item)
{
    return m_pRecordset ? ItemOf(m_pRecordset->GetFirstChildren(BookmarkOf(item))) : nullptr;
}

void* LattixCopyWizard::OnGetNextSibling(void* item)
{
    return m_pRecordset ? ItemOf(m_pRecordset->GetNext(BookmarkOf(item))) : nullptr;
}

int LattixCopyWizard::OnIsSelected(void* item)
{
    return m_pRecordset && item ? m_pRecordset->IsSelected(BookmarkOf(item)) : 0;
}

void LattixCopyWizard::OnAddTreeItem(void* item, QString& text, int& image)
{
    if (m_pGrid)
        m_pGrid->OnRowDataCopyWizardAddItem(
            m_lContext, m_pRecordset, BookmarkOf(item), text, image);
}

void LattixCopyWizard::OnViewItem(void* item, ScribaView* view)
{
    if (m_pGrid)
        m_pGrid->OnRowDataCopyWizardViewItem(m_lContext, m_pRecordset, BookmarkOf(item), view);
}

long LattixCopyWizard::OnCopy(const TabexBookmark& bookmark, long afterId, long parentId, int top)
{
    int flags = 0;
    const LattixDbGridBase::CopySource_t source(m_pGrid, m_pRecordset);
    return m_pGrid->OnRowDataCopy(m_lContext, bookmark, afterId, parentId, !top, flags);
}

int LattixCopyWizard::Copy(long afterId, long parentId, DProgress* progress, QList<long>* copied)
{
    TabexRecordset* target = m_pGrid ? m_pGrid->GetRecordset() : nullptr;
    TabexDatabase* database = target ? target->GetDatabase() : nullptr;
    if (!database || !target->IsOpen() || !m_pRecordset || !m_pRecordset->IsOpen())
        return 0;
    if (m_pGrid->IsReadOnly() || !target->CanUpdate())
        return 0;
    int result = 0;
    bool owns = false;
    QString error;
    QList<long> ids;
    {
        // Inside a paste the transaction is the paste's: it is kept or undone there.
        TabexTransaction transaction(database, 0, 1);
        owns = transaction.IsTrans();
        try {
            result = RunCopy(
                afterId, parentId, progress,
                [this](void* item, long after, long parent, int top) {
                    return OnCopy(BookmarkOf(item), after, parent, top);
                },
                &ids);
            if (result > 0)
                transaction.CommitTrans();
        } catch (const DException& e) {
            result = 0;
            error = e.GetErrorMessage();
            if (error.isEmpty())
                error = LattixLoadString(LattixString::CopyFailed);
        }
    }
    if (result < 0 && !(progress && progress->IsCancelled()))
        error = LattixLoadString(LattixString::CopyFailed);
    if (!error.isEmpty())
        m_pGrid->EditError(error);
    if (result > 0 && copied)
        *copied = ids;
    if (!owns)
        return result;
    if (result <= 0) {
        // What the undone writes left in memory is read again.
        try {
            target->Requery();
        } catch (const DException&) {
        }
    }
    m_pGrid->RefreshRows();
    if (result > 0)
        if (DSinkServer* server = m_pGrid->GetSinkServer())
            for (long id : ids)
                server->SinkAdviseItemAdd(id, target, m_pGrid);
    return result;
}
