#pragma once

// The "Cestino" window of a table's recycle bin: the deleted rows of the open
// archive (name, original position, time of deletion), dragged out to restore
// them, deleted for good with "Elimina" or all at once with "Svuota".

#include <tabex/tabex_export.h>

#include <QDialog>

class QPushButton;
class QTreeWidget;
class TabexRecycled;

class TABEX_EXPORT TabexRecycledDialog : public QDialog
{
    Q_OBJECT

public:
    TabexRecycledDialog(TabexRecycled* recycled, QWidget* parent);
    ~TabexRecycledDialog() override;

    void SetTitle(const QString& title);
    void ReloadRecordset();
    void Clear();
    void ModifyItem(long id);
    void DeleteItem(long id);
    // Deletes every entry (no question, no transaction; stops at an error).
    void Empty();
    // Deletes the selected entries after the question, in one transaction.
    void DeleteSelected();
    QList<long> SelectedIds() const;
    QTreeWidget* GetList() const { return m_pList; }
    QPushButton* GetEmptyButton() const { return m_pEmpty; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StartDrag();
    void FillItem(class QTreeWidgetItem* item);
    class QTreeWidgetItem* FindItem(long id) const;

    TabexRecycled* m_pRecycled;
    QTreeWidget* m_pList;
    QPushButton* m_pEmpty;
    QPoint m_dragStart;
};
