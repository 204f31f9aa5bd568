#pragma once

// The two maps of the print preview: the element map ("Mappa dell'elaborato"),
// a tree of the index entries of every numbering but the document map's, and
// the document map ("Mappa del documento"), a tree of the headings the document
// declared for navigation. Both grow while the printer paginates (the preview
// hands them the entries up to the last one the pagination reached), follow the
// page shown, and ask the preview for an entry's page when the user picks it.
//
// Nesting: an item's parent is the nearest item before it of a smaller level.
// In the element map every numbering nests below the entry that was open when
// its first entry came; a new entry of a numbering closes what was opened
// since that numbering's previous entry. A heading that has nothing of its own
// before the next heading (same page and position) is drawn grey.

#include <folion/folion_export.h>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DPBookmarkData;
#include <QTreeWidget>
class QTreeWidgetItem;

class FOLION_EXPORT DPPreviewMaps : public QObject
{
    Q_OBJECT

public:
    explicit DPPreviewMaps(QObject* parent = nullptr);
    ~DPPreviewMaps() override;

    // The trees (made here; whoever shows them may own them).
    QTreeWidget* GetElementMap() const { return m_pElement; }
    QTreeWidget* GetDocumentMap() const { return m_pDocument; }

    // A pagination pass begins: both trees empty.
    void Reset();
    // Adds the entries from the next one not yet added up to `last` (inclusive,
    // clamped to the entries there are).
    void Fill(const DPBookmarkData& data, int last);
    // The pass ended: an element map without items gets "Nessun indice
    // disponibile".
    void End();
    // Each requested map selects the entry that starts on the page, else the
    // last entry before it; none when there is none.
    void Sync(const DPBookmarkData& data, unsigned page, bool element, bool document);
    // The entry a tree item stands for (-1 for the placeholder).
    static int ItemEntry(const QTreeWidgetItem* item);
    // The item of an entry, or null.
    static QTreeWidgetItem* FindItem(QTreeWidget* tree, int entry);
    // The physical page (from 1) on which an entry starts; 0 when not known yet.
    static unsigned EntryPage(const DPBookmarkData& data, int entry);
    static bool IsDocumentMapKey(const QString& key);
    static bool IsGrey(const QTreeWidgetItem* item);

Q_SIGNALS:
    // The user picked an entry: the preview goes to its page, bringing only the
    // other map to it.
    void pageRequested(unsigned page, int syncElementMap, int syncDocumentMap);
    // "Proprietà" of an element-map entry's context menu.
    void contentRequested(int entry);
    // "Stato lente di ingrandimento" of the same menu.
    void magnifierRequested();

private:
    struct IndexStack_t
    {
        int level = -1;
        QString numbering;
        bool root = true;
        QTreeWidgetItem* item = nullptr;
    };
    QTreeWidgetItem* Insert(
        QTreeWidget* tree, QTreeWidgetItem* last, int level, const QString& text, int entry);
    void OnPicked(QTreeWidget* tree, QTreeWidgetItem* item);
    void ShowMenu(const QPoint& point);

    QPointer<QTreeWidget> m_pElement;
    QPointer<QTreeWidget> m_pDocument;
    QList<IndexStack_t> m_stack;
    QTreeWidgetItem* m_pLastElement = nullptr;
    QTreeWidgetItem* m_pLastDocument = nullptr;
    int m_nNext = 0;
    bool m_bSync = true;
    const DPBookmarkData* m_pData = nullptr;
};
