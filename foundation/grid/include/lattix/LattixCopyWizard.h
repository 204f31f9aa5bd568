#pragma once

// The copy wizard of database grids: it offers the records marked selected in
// a source recordset (a list or a tree held in memory) and copies the chosen
// ones into a grid, subtree by subtree, through the grid's copy of one record
// (LattixDbGridBase::OnRowDataCopy). Texts, images and descriptions of the rows
// come from the grid's copy-wizard hooks, so module grids choose them.
//
// The rows offered are the selected records whose ancestors are not selected,
// each with its selected descendants; a record that is not selected is never
// offered. The whole copy is one transaction on the grid's database: it is
// kept only when every chosen record was copied.

#include <lattix/DCopyWizard.h>
#include <lattix/lattix_export.h>

#include <tabex/TabexBookmark.h>

#include <vector>

class LattixDbGridBase;
class TabexRecordset;

class LATTIX_EXPORT LattixCopyWizard : public DCopyWizard
{
    Q_OBJECT
public:
    explicit LattixCopyWizard(QWidget* parent = nullptr);
    ~LattixCopyWizard() override;

    // Set by the grid that runs the wizard, before LoadData.
    void SetGrid(LattixDbGridBase* grid) { m_pGrid = grid; }
    LattixDbGridBase* GetGrid() const { return m_pGrid; }
    void SetContext(long context) { m_lContext = context; }
    long GetContext() const { return m_lContext; }
    void SetInsertRow(int row) { m_nInsertRow = row; }
    int GetInsertRow() const { return m_nInsertRow; }
    void SetRecordset(TabexRecordset* source) { m_pRecordset = source; }
    TabexRecordset* GetRecordset() const { return m_pRecordset; }

    // Collects the selected top rows of the source, level by level; their count.
    int LoadData();
    const std::vector<TabexBookmark>& GetTopRows() const { return m_topRows; }

    // Copies the chosen rows after the record `afterId` under `parentId` (0:
    // none) of the grid's recordset, in one transaction, and shows them. The
    // number of top rows copied; 0 when nothing was chosen or an error undid
    // the copy (the user is told); minus the top rows copied before a cancel
    // or a copy that made nothing, which undoes them all as well. `copied`,
    // when given, receives the ids of the top copies of a kept copy.
    virtual int Copy(
        long afterId, long parentId, DProgress* progress, QList<long>* copied = nullptr);
    // Copies one record of the source after `afterId` under `parentId`; the
    // new record's id, 0 for none. The grid's OnRowDataCopy here.
    virtual long OnCopy(const TabexBookmark& bookmark, long afterId, long parentId, int top);

    // The hooks, answered from the source and the grid.
    void OnLoadImage(QList<QIcon>& images) override;
    void* OnGetFirstChildren(void* item) override;
    void* OnGetNextSibling(void* item) override;
    int OnIsSelected(void* item) override;
    void OnAddTreeItem(void* item, QString& text, int& image) override;
    void OnViewItem(void* item, ScribaView* view) override;

    // The bookmark behind an item of the tree of choices.
    static TabexBookmark BookmarkOf(void* item);
    static void* ItemOf(const TabexBookmark& bookmark);

private:
    LattixDbGridBase* m_pGrid = nullptr;
    long m_lContext = 0;
    int m_nInsertRow = 0;
    TabexRecordset* m_pRecordset = nullptr;
    std::vector<TabexBookmark> m_topRows;
};
