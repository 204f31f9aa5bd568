#pragma once

// The record copy wizard: chosen rows of a tree recordset (its selection marks)
// are copied with their sub-records into another recordset, possibly of another
// archive or database, with new ids. Before the copy it can show the rows as a
// tree with check boxes and a preview of each row's rich text (the grid
// library's copy-wizard dialog); the copy itself works with or without it.
//
// One object serves one copy: LoadData with the source, DoModal when the user
// is to choose, then Copy. The copy is one transaction on the destination's
// database: a row that cannot be copied (OnCopy answers 0 or throws), or a
// cancel, undoes the whole copy; the result is then not positive and, except
// for a cancel, the user is told which row could not be copied. So no
// sub-record is ever hung at the top in place of a parent that failed.

#include <archivi/archivi_export.h>

#include <lattix/DCopyWizard.h>

#include <tabex/TabexBookmark.h>

#include <vector>

class DProgress;
class TabexRecordset;

class ARCHIVI_EXPORT TabexCopyWizard : public DCopyWizard
{
    Q_OBJECT
public:
    explicit TabexCopyWizard(QWidget* parent = nullptr);
    ~TabexCopyWizard() override;

    // The images of the tree, in groups of `perRecord` with the offsets of the
    // collapsed, expanded and leaf images.
    void LoadImageA(
        const QList<QPixmap>& images, int perRecord, int collapsed, int expanded, int leaf);

    // Stores the source and collects its selected rows whose ancestors are not
    // selected; their count.
    int LoadData(TabexRecordset* source);
    TabexRecordset* GetSource() const { return m_pSource; }
    const std::vector<TabexBookmark>& GetTopRecords() const { return m_topRecords; }

    // Copies after the row `afterId` under `parentId` (0: the top level); the
    // number of top records copied; 0 when there was nothing to copy or an
    // error undid the copy; minus the top records copied before a cancel or a
    // failed row, which are undone too.
    virtual int Copy(TabexRecordset* destination, long afterId, long parentId, DProgress* progress);
    // Copies one record: every field but the archive, id, insertion-order and
    // parent columns, into the fields of the same names; the new id, 0 when
    // none.
    virtual long OnCopy(const TabexBookmark& source, TabexRecordset* destination, long afterId,
        long parentId, int top);
    virtual QString OnTextItem(TabexRecordset* source, const TabexBookmark& bookmark);
    virtual void OnRtfItem(TabexRecordset* source, const TabexBookmark& bookmark, ScribaView* view);

    long GetIdFirstItemCopyed() const { return m_lFirstCopied; }
    // The text of the row that could not be copied in the last copy; empty
    // when none failed.
    QString GetFailedItem() const { return m_strFailed; }

    // The hooks of the dialog, answered from the source.
    void OnLoadImage(QList<QIcon>& images) override;
    void* OnGetFirstChildren(void* item) override;
    void* OnGetNextSibling(void* item) override;
    int OnIsSelected(void* item) override;
    void OnAddTreeItem(void* item, QString& text, int& image) override;
    void OnViewItem(void* item, ScribaView* view) override;

    static TabexBookmark BookmarkOf(void* item);
    static void* ItemOf(const TabexBookmark& bookmark);

private:
    TabexRecordset* m_pSource = nullptr;
    std::vector<TabexBookmark> m_topRecords;
    QList<QPixmap> m_images;
    int m_nPerRecord = 3;
    int m_nCollapsed = 0;
    int m_nLeaf = 2;
    long m_lFirstCopied = 0;
    QString m_strFailed;
};
