#pragma once

// The recycle bin of archives: DRecycledArcDialog is the modeless window
// "Cestino" that lists the deleted catalogue rows of one database, deletes
// selected rows or all of them for good, and lets rows be dragged out of it
// (format "BrontelRecycledArchivi": the database identity, then (id, type)
// pairs ended by (0, 0)) to be restored by the drop target that takes them.
// DRecycledArc is the small wrapper that owns one window for the modules.
//
// The catalogue side (marking, restoring, deleting with the archives' data) is
// DArchiviTable's; this window only asks, checks the delete right of each row
// and runs it in one transaction.

#include <archivi/archivi_export.h>

#include <QDialog>
#include <QMap>
#include <QPointer>

class DArchiviTable;
class QMimeData;
class QPushButton;
class QTreeWidget;
class TabexDatabase;

class ARCHIVI_EXPORT DRecycledArcDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DRecycledArcDialog(QWidget* parent = nullptr);
    ~DRecycledArcDialog() override;

    void SetTable(DArchiviTable* table) { m_pTable = table; }
    DArchiviTable* GetTable() const { return m_pTable; }
    TabexDatabase* GetDatabase() const;

    void RefreshList();
    // Deletes the selected rows for good, after asking; "Elimina".
    void OnDelete();
    // Empties the recycle bin, after asking; "Svuota".
    void OnSvuota();
    // The drag data of the selected rows, in list order.
    QMimeData* MakeDragData();
    // Starts the drag of the selected rows; the list is reloaded after a drop.
    void BeginDrag();

    static QString GetClipboardFormat();

    QTreeWidget* m_pList;
    QPushButton* m_pSvuota;
    QMap<long, long> m_mapType;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DArchiviTable* m_pTable = nullptr;
};

class ARCHIVI_EXPORT DRecycledArc
{
public:
    DRecycledArc();
    ~DRecycledArc();
    DRecycledArc(const DRecycledArc&) = delete;
    DRecycledArc& operator=(const DRecycledArc&) = delete;

    void SetTable(DArchiviTable* table);
    // Toggles the window: closes it when shown, else shows it with the parent.
    int Show(QWidget* parent);
    int IsShow() const;
    void RefreshList();
    DRecycledArcDialog* GetDialog() const { return m_pDialog; }
    static QString GetClipboardFormat() { return DRecycledArcDialog::GetClipboardFormat(); }

private:
    DArchiviTable* m_pTable = nullptr;
    QPointer<DRecycledArcDialog> m_pDialog;
};
