#pragma once

// Copy wizards over a tree recordset held in memory.
//
// DCopyRecordsetWizard<T> offers the selected items of a source
// TabexTreeRecordset<T> (the selected items without selected ancestors at the
// top, each with its selected descendants) and copies the chosen ones into a
// target tree recordset, subtree by subtree, through OnCopy, which a module
// wizard answers for one record. LattixDbTreeCopyWizard<T> copies into the
// recordset of a LattixDbTree<T> grid through the grid's copy of one record,
// and shows the copies in the grid.
//
// One object serves one copy: SetRecordset, then DoModal when the user is to
// choose (or not), then Copy. The copy is one transaction on the target's
// database, kept only when every chosen item was copied; on an error, a cancel
// or a copy that made nothing the writes are undone, the target is read
// again, and an error is reported through OnCopyError.

#include <lattix/DCopyWizard.h>
#include <lattix/LattixDbList.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexListRecordset.h>

#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

template <typename T> class DCopyRecordsetWizard : public DCopyWizard
{
public:
    using Recordset_t = TabexTreeRecordset<T>;
    using Item_t = typename Recordset_t::Item_t;

    explicit DCopyRecordsetWizard(QWidget* parent = nullptr)
        : DCopyWizard(parent)
    {
    }

    void SetContext(long context) { m_lContext = context; }
    long GetContext() const { return m_lContext; }
    Recordset_t* GetRecordset() const { return m_pRecordset; }

    // Stores the source and collects the top items, level by level: a selected
    // item is taken and its subtree not searched further; an unselected item
    // with a selected descendant has its children searched.
    void SetRecordset(Recordset_t* source)
    {
        GetTopItems().clear();
        m_pRecordset = source;
        if (!source)
            return;
        Item_t* first = source->GetFirst();
        if (!first)
            return;
        std::vector<Item_t*> queue {first};
        for (size_t i = 0; i < queue.size(); ++i)
            for (Item_t* item = queue[i]; item; item = item->GetNext()) {
                if (item->IsSelected())
                    GetTopItems().push_back(item);
                else if (item->HaveSelected())
                    if (Item_t* child = item->GetFirstChild())
                        queue.push_back(child);
            }
    }

    void OnLoadImage(QList<QIcon>&) override { }
    void* OnGetFirstChildren(void* item) override
    {
        return item ? static_cast<Item_t*>(item)->GetFirstChild() : nullptr;
    }
    void* OnGetNextSibling(void* item) override
    {
        return item ? static_cast<Item_t*>(item)->GetNext() : nullptr;
    }
    int OnIsSelected(void* item) override
    {
        return item ? static_cast<Item_t*>(item)->IsSelected() : 0;
    }
    void OnAddTreeItem(void*, QString&, int&) override { }
    void OnViewItem(void*, ScribaView*) override { }
    int OnHilightItem(void*) override { return 0; }

    // Copies the chosen items into `target` after the record `afterId` under
    // `parentId` (0: none). The number of top copies; 0 when nothing was
    // chosen or an error undid the copy; minus the top copies made before a
    // cancel or a copy that made nothing, which are undone as well.
    virtual int Copy(Recordset_t* target, long afterId, long parentId, DProgress* progress)
    {
        TabexDatabase* database = target ? target->GetDatabase() : nullptr;
        if (!database || !target->IsOpen() || !target->CanUpdate())
            return 0;
        int result = 0;
        bool owns = false;
        QString error;
        m_copied.clear();
        {
            TabexTransaction transaction(database, 0, 1);
            owns = transaction.IsTrans();
            try {
                result = RunCopy(
                    afterId, parentId, progress,
                    [this](void* item, long after, long parent, int top) {
                        return OnCopy(static_cast<Item_t*>(item), after, parent, top);
                    },
                    &m_copied);
                if (result > 0)
                    transaction.CommitTrans();
            } catch (const DException& e) {
                result = 0;
                error = e.GetErrorMessage();
            }
        }
        if (result < 0 && !(progress && progress->IsCancelled()))
            error = DCopyWizard::CopyFailedText();
        if (result <= 0) {
            m_copied.clear();
            if (owns) {
                try {
                    target->Requery();
                } catch (const DException&) {
                }
            }
        }
        if (!error.isEmpty())
            OnCopyError(error);
        OnCopyEnd(result, owns);
        return result;
    }

    // Creates the copy of the source item in the target, after the record
    // `afterId` under `parentId` (0: none); the new record's id, 0 for none
    // (which stops the copy). Nothing here.
    virtual long OnCopy(Item_t*, long, long, int) { return 0; }
    // Tells the user why nothing was copied; a message box here.
    virtual void OnCopyError(const QString& message)
    {
        DResourceLanguage::MessageBoxA(message, DMB::OK | DMB::ICONEXCLAMATION);
    }
    // The end of a copy with its answer; `owned` when the copy had its own
    // transaction (not inside a caller's).
    virtual void OnCopyEnd(int, bool) { }
    // The ids of the top copies of the last copy that was kept.
    const QList<long>& GetCopied() const { return m_copied; }

protected:
    long m_lContext = 0;
    Recordset_t* m_pRecordset = nullptr;
    QList<long> m_copied;
};

template <typename T> class LattixDbTreeCopyWizard : public DCopyRecordsetWizard<T>
{
public:
    using Base = DCopyRecordsetWizard<T>;
    using Item_t = typename Base::Item_t;

    LattixDbTreeCopyWizard()
        : Base(nullptr)
    {
    }

    void SetGrid(LattixDbTree<T>* grid) { m_pGrid = grid; }
    LattixDbTree<T>* GetGrid() const { return m_pGrid; }
    void SetInsertRow(int row) { m_nInsertRow = row; }
    int GetInsertRow() const { return m_nInsertRow; }

    // Into the grid's recordset, under the grid's rules for writing.
    int Copy(long afterId, long parentId, DProgress* progress)
    {
        if (!m_pGrid || m_pGrid->IsReadOnly())
            return 0;
        return Base::Copy(m_pGrid->GetTreeRecordset(), afterId, parentId, progress);
    }
    using Base::Copy;

    // Texts, images and descriptions come from the grid's copy-wizard hooks.
    void OnLoadImage(QList<QIcon>& images) override
    {
        if (m_pGrid)
            m_pGrid->OnRowDataCopyWizardLoadImage(this->m_lContext, this->m_pRecordset, images);
    }
    void OnAddTreeItem(void* item, QString& text, int& image) override
    {
        if (m_pGrid && item)
            m_pGrid->OnRowDataCopyWizardAddItem(this->m_lContext, this->m_pRecordset,
                static_cast<Item_t*>(item)->bookmark, text, image);
    }
    void OnViewItem(void* item, ScribaView* view) override
    {
        if (m_pGrid && item)
            m_pGrid->OnRowDataCopyWizardViewItem(
                this->m_lContext, this->m_pRecordset, static_cast<Item_t*>(item)->bookmark, view);
    }
    // The grid copies the record's bound fields.
    long OnCopy(Item_t* item, long afterId, long parentId, int top) override
    {
        if (!m_pGrid || !item)
            return 0;
        int flags = 0;
        const LattixDbGridBase::CopySource_t source(m_pGrid, this->m_pRecordset);
        return m_pGrid->OnRowDataCopy(
            this->m_lContext, item->bookmark, afterId, parentId, !top, flags);
    }
    void OnCopyError(const QString& message) override
    {
        if (m_pGrid)
            m_pGrid->EditError(message);
    }
    // The copies show at once, collapsed; the grid's views hear of the top ones.
    void OnCopyEnd(int result, bool owned) override
    {
        if (!m_pGrid || !owned)
            return;
        m_pGrid->RefreshRows();
        if (result > 0)
            if (DSinkServer* server = m_pGrid->GetSinkServer())
                for (long id : this->GetCopied())
                    server->SinkAdviseItemAdd(id, m_pGrid->GetRecordset(), m_pGrid);
    }

private:
    int m_nInsertRow = 0;
    LattixDbTree<T>* m_pGrid = nullptr;
};
