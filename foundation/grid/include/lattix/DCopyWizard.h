#pragma once

// The copy wizard: before rows of a tree are copied into another place, the
// user sees them as a tree with check boxes, each row's description in a
// read-only rich-text pane, and buttons to walk through them; unticking a row
// leaves it and its whole subtree out of the copy.
//
// DCopyWizard knows nothing of recordsets: the rows are opaque item pointers
// that a derived class offers through the On... hooks (children, siblings,
// selection, text and image, description, highlighting). The derived class
// fills the top items before the dialog runs and copies what was chosen; the
// work list of the copy and its loop are shared here, so every copy wizard
// places its copies the same way (top copies one after the other, each copy's
// children under it in their order).
//
// Copies write several records and are all or nothing: a copy runs in one
// transaction of the derived class, and a cancel, a copy that makes nothing or
// an error leaves nothing written (the derived class rolls back and tells the
// user); the answer is then not positive.

#include <lattix/lattix_export.h>

#include <scriba/ScribaView.h>

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class DProgress;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The description pane of the wizards: a read-only rich-text view without tool
// bar, living in the dialog; a click only activates it.
class LATTIX_EXPORT DCopyWizardEditorView : public ScribaView
{
    Q_OBJECT
public:
    explicit DCopyWizardEditorView(QWidget* parent = nullptr);
    ~DCopyWizardEditorView() override;
};

class LATTIX_EXPORT DCopyWizard : public QDialog
{
    Q_OBJECT
public:
    // The dialog and its controls (object names "tree", "view", "previous",
    // "next", "finish" and "cancel" name the controls in the same order).
    enum : int {
        IDD = 1116,
        IDC_TREE = 1110,
        IDC_PREVIOUS = 1108,
        IDC_NEXT = 1109,
        IDC_VIEW = 101,
        IDOK = 1,
        IDCANCEL = 2,
    };

    // One node of the tree of choices.
    struct Item_t
    {
        void* item = nullptr;
        QTreeWidgetItem* treeItem = nullptr;
        unsigned char selected = 0;
        Item_t* parent = nullptr;
        Item_t* next = nullptr;
        Item_t* first = nullptr;
    };

    // One entry of a copy's work list: the entry's item, the position of its
    // parent entry in the list (-1 for a top entry), and, once copied, the id
    // of its copy (0 while none) and of the last copy made under it.
    struct StackData_t
    {
        void* item = nullptr;
        int parent = -1;
        long copy = 0;
        long lastChild = 0;
    };

    explicit DCopyWizard(QWidget* parent = nullptr);
    ~DCopyWizard() override;

    // Runs the dialog: IDOK or IDCANCEL.
    virtual int DoModal();
    // Builds the content: the images, the tree of choices from the top items,
    // the tree view, the first row current. Called once, when the dialog is
    // first shown (by DoModal or by show).
    virtual int OnInitDialog();

    // ---- hooks (all empty here) ----
    virtual void OnLoadImage(QList<QIcon>& images);
    virtual void* OnGetFirstChildren(void* item);
    virtual void* OnGetNextSibling(void* item);
    // Whether a child is offered (part of the selection).
    virtual int OnIsSelected(void* item);
    // The item's label and image group.
    virtual void OnAddTreeItem(void* item, QString& text, int& image);
    virtual void OnViewItem(void* item, ScribaView* view);
    virtual int OnHilightItem(void* item);

    // The items offered at the top of the tree, in order.
    std::vector<void*>& GetTopItems() { return m_topItems; }

    // ---- the tree of choices ----
    Item_t* GetRoot() { return &m_root; }
    bool HasChoices() const { return m_root.first != nullptr; }
    Item_t* GetCurrent() const { return m_pCurrent; }
    // Walks every node, ticked or not, in pre-order; the root is never answered.
    Item_t* NextItems(Item_t* node) const;
    Item_t* PrevItems(Item_t* node) const;
    // Ticks or unticks a node as a click on its check box does: the node and
    // its subtree take the state, and a tick ticks every ancestor too.
    void SetChecked(Item_t* node, bool checked);
    // The node of a tree-view item; null for none.
    Item_t* NodeOf(QTreeWidgetItem* treeItem) const;

    // The image groups: images per group and the offsets of the closed-branch,
    // open-branch and leaf images inside a group.
    void SetImageScheme(int perGroup, int closed, int open, int leaf);

    QTreeWidget* GetTree() const { return m_pTree; }
    ScribaView* GetView() const { return m_pView; }
    QPushButton* GetPreviousButton() const { return m_pPrevious; }
    QPushButton* GetNextButton() const { return m_pNext; }
    // The message of a copy that was undone because a record could not be
    // copied.
    static QString CopyFailedText();

    // The work list of a copy in depth-first order, each entry followed by its
    // subtree: the ticked nodes when the tree of choices was built (the dialog
    // was shown), else the top items with their descendants that OnIsSelected
    // offers.
    std::vector<StackData_t> BuildWorkList();

protected:
    // The loop shared by the copies: each entry is copied by `copy(item, after
    // id, parent id, top)`, which answers the new record's id. Top entries (and
    // entries whose parent entry was not copied) go after the previous top copy
    // under `parentId`; children go under their parent entry's copy, after its
    // previous child. The progress advances from its current position to 100
    // percent more. Answers the number of top copies, or minus the top copies
    // made so far when the progress is cancelled or a copy answers 0 (the
    // caller then undoes the copies). `copied`, when given, receives the ids
    // of the top copies. Exceptions of `copy` go to the caller.
    int RunCopy(long afterId, long parentId, DProgress* progress,
        const std::function<long(void* item, long afterId, long parentId, int top)>& copy,
        QList<long>* copied = nullptr);

    void showEvent(QShowEvent* event) override;

private:
    void BuildChoices();
    Item_t* NewNode(Item_t* parent, void* item);
    void LoadItems(Item_t* node);
    void AddTreeItem(Item_t* node, QTreeWidgetItem* after);
    void SetButtons();
    void SetViewRtf();
    void SetBranchImage(QTreeWidgetItem* treeItem, bool expanded);
    void OnNext();
    void OnPrevious();
    void OnSelchangedTree();
    void OnItemChanged(QTreeWidgetItem* treeItem);
    void SelectNode(Item_t* node);

    std::vector<void*> m_topItems;
    std::deque<Item_t> m_nodes;
    Item_t m_root;
    Item_t* m_pCurrent = nullptr;
    QTreeWidget* m_pTree = nullptr;
    DCopyWizardEditorView* m_pView = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pFinish = nullptr;
    QPushButton* m_pCancel = nullptr;
    int m_nImagesPerGroup = 3;
    int m_nImageClosed = 0;
    int m_nImageOpen = 1;
    int m_nImageLeaf = 2;
    QList<QIcon> m_images;
    bool m_bInitialized = false;
    bool m_bChanging = false;
};
