#pragma once

// The references of a module's current element (an article, a category, a
// phase) to elements kept in the reference databases: phases of safety plans
// (kind 5), articles of specifications (kind 4) or nodes of maintenance plans
// (kind 7). A derived class per module sets the references table and its owner
// column and feeds the view the current element. The user adds references by
// pasting or dropping elements copied in those archives, arranges them in a
// tree, deletes them, copies one back, expands one into references to all its
// sub-elements, and opens the referenced element by a double click.
//
// Pasted and dropped data is outside input: it is taken only when the database
// it names is the current database or a configured reference database, matched
// by identity (the data never opens a database), and its counts are checked
// against what the data holds. Editing commands check the archive's read-only
// state in their handlers.
//
// Opening an element asks the program's main window, with the registered
// message "BrontelRiferimentiOpen" (lParam a DRiferimentiOpen_t*), to show that
// archive of that reference database; the window answers with the archive
// object (m_lResult) or 0.

#include <archivi/archivi_export.h>

#include <QEvent>
#include <QHash>
#include <QMimeData>
#include <QString>
#include <QTreeWidget>
#include <QUuid>

class DArchivi;
class DDockingPane;
class TabexDatabase;

struct DRiferimentiOpen_t
{
    DArchivi* pArchivio;
    unsigned char nBancaDati;
    long lIdArchivio;
};

class ARCHIVI_EXPORT DRiferimentiView : public QTreeWidget
{
    Q_OBJECT

public:
    enum : unsigned {
        idDelete = 49104,
        idCopy = 57634,
        idPaste = 57637,
        idUp = 49107,
        idDown = 49106,
        idLeft = 49105,
        idRight = 49100,
        idModify = 32771,
    };
    static QEvent::Type s_msgOpen();
    // The clipboard format of a kind (maintenance: of a node type 0 to 5).
    static QString GetFormat(int kind, int nodeType = 0);
    static int GetSicurezzaOrder(int type);
    static bool IsSicurezzaFaseAttivita(int type);
    // The open reference database (or current database) that is the same
    // database as the given one, and its index; null when none is.
    static TabexDatabase* GetBancaDatiDatabase(const TabexDatabase& database, unsigned char& index);

    explicit DRiferimentiView(QWidget* parent = nullptr);
    ~DRiferimentiView() override;

    // What the derived class sets.
    int m_nArchiveKind = 5;
    DArchivi* m_pArchivio = nullptr;
    QString m_strTableName;
    QString m_strOwnerColumn;
    bool m_bTreeMode = true;

    virtual void Show(long owner);
    virtual void SetTitle(const QString& text, DDockingPane* pane);
    void LockLoad(bool lock);
    long GetOwner() const { return m_lOwner; }
    bool IsOpen() const { return m_bOpen; }

    // Commands (update with update != nullptr); true when handled.
    bool OnCommand(unsigned id, bool* enabled = nullptr);
    // Adds the references of the data before the target (at the end without);
    // true when the data was of the view's kind from a reference database.
    bool CopyData(const QMimeData* data, QTreeWidgetItem* target, int nodeType = 0);
    void ModificaItem(QTreeWidgetItem* item, bool recurse);
    void OpenItem(QTreeWidgetItem* item);
    QTreeWidgetItem* ItemOf(long id) const { return m_items.value(id); }
    long IdOf(QTreeWidgetItem* item) const;
    int ImageOf(QTreeWidgetItem* item) const;

protected:
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

    void Load();
    QTreeWidgetItem* LoadItem(long id, bool withRow);
    QTreeWidgetItem* InsertItem(
        const QVariantList* element, long id, const QUuid& code, long parent, long previous);
    void ChangeImage(QTreeWidgetItem* item);
    void MoveItem(int direction);

private:
    struct Row
    {
        long id = 0;
        long parent = 0;
        long order = 0;
        QUuid code;
        unsigned char bank = 0;
    };
    QList<Row> Rows(const QString& condition, const QVariantList& parameters) const;
    bool HasChildren(long id) const;
    void AddRow(const QUuid& code, unsigned char bank, long parent, long before);
    void Reparent(long id, long parent, long after);
    bool CanEdit() const;
    int AcceptedNodeType(const QMimeData* data) const;
    bool CanDropOn(QTreeWidgetItem* item, int nodeType) const;
    TabexDatabase* Database() const;
    TabexDatabase* BankOf(unsigned char bank) const;

    QHash<long, QTreeWidgetItem*> m_items;
    long m_lOwner = 0;
    bool m_bLoadLocked = true;
    bool m_bOpen = false;
};
