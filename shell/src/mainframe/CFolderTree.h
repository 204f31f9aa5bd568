#pragma once

// The tree of the folders pane: one item per catalogue entry (text the name,
// data the catalogue id, image by kind: 0 closed folder, 1 open folder, 3-19 an
// archive of type 0-16, 20 a job). It passes its clicks, label edits, drags,
// drops and context menu to the main window, which does the work.

#include <QStyledItemDelegate>
#include <QTreeWidget>

class CMainFrame;

class CFolderTree : public QTreeWidget
{
    Q_OBJECT

public:
    enum : int { roleImage = Qt::UserRole + 1, roleId = Qt::UserRole };
    static constexpr int s_nControlId = 11223;

    explicit CFolderTree(CMainFrame* frame);
    ~CFolderTree() override;

    static long IdOf(const QTreeWidgetItem* item);
    static int ImageOf(const QTreeWidgetItem* item);
    // Sets the item's image (index of the tree's image list).
    void SetImage(QTreeWidgetItem* item, int image);
    // Restarts the editing of an item's label once the current event is done.
    void RestartEdit(QTreeWidgetItem* item);

    CMainFrame* GetFrame() const { return m_pFrame; }

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The effect of a drop at the point: copy or none.
    Qt::DropAction DropEffect(const QPoint& point, const QMimeData* data, QTreeWidgetItem** target);

    CMainFrame* m_pFrame;
    QList<QIcon> m_images;
    QTreeWidgetItem* m_pDropHighlight = nullptr;
};

// Hands the end of a label's editing to the main window, which may refuse it.
class CFolderTreeDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CFolderTreeDelegate(CFolderTree* tree);
    void setModelData(
        QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    CFolderTree* m_pTree;
};
