#pragma once

// The property pane of the print preview: the properties of the elements
// selected in the preview, in a property grid. With one element selected a
// column of tabs offers the element and each of its ancestors; with several the
// grid shows what they have in common. Edits are written into the layout only on
// "Salva", or after the user agrees ("Applico le modifiche e rimpagino?") when
// moving to another element or tab, and then the preview paginates again.

#include <folion/folion_export.h>

#include <QList>
#include <QWidget>

class DPObject;
class DPPreview;
class DPPropertyGrid;
class QLabel;
class QTabBar;
class QToolButton;

class FOLION_EXPORT DPPreviewProperty : public QWidget
{
    Q_OBJECT

public:
    explicit DPPreviewProperty(DPPreview* preview, QWidget* parent = nullptr);
    ~DPPreviewProperty() override;

    // Both return 0 when the user cancelled the question about pending edits.
    int Select(DPObject* object);
    int AddSelection(DPObject* object);
    const QList<DPObject*>& GetSelection() const { return m_selection; }
    // Drops the selected elements that are no longer part of the printer's
    // documents.
    void PruneSelection();
    void LoadTabs();
    // noAsk: apply without the question. 0 only when the user cancelled.
    int ApplyChanges(int noAsk);
    bool IsDirty() const { return m_bDirty; }
    // "Livello superiore": the selection becomes the parents of the elements.
    void LevelUp();
    bool CanLevelUp() const;
    int GetCurrentTab() const { return m_nCurrentTab; }
    QTabBar* GetTabs() const { return m_pTabs; }
    DPPropertyGrid* GetGrid() const { return m_pGrid; }
    // The element tab i shows for one selected element.
    DPObject* ChainAt(int index) const;
    // The links under the grid: 4 "Formattazione tabella", 5 "Imposta pagina",
    // 3 "Cambia carattere", 2 "Cambia carattere ai testi fissi", 1 "Strumenti".
    // A tool that changed something has the preview paginate again; the
    // tool's answer is returned.
    int RunVerb(int verb);
    QLabel* GetVerbs() const { return m_pVerbs; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ShowTab();
    void Layout();
    void UpdateButtons();

    DPPreview* m_pPreview;
    DPPropertyGrid* m_pGrid;
    QTabBar* m_pTabs;
    QToolButton* m_pSave;
    QToolButton* m_pUp;
    QLabel* m_pVerbs;
    QList<DPObject*> m_selection;
    int m_nCurrentTab = -1;
    bool m_bDirty = false;
    bool m_bLoading = false;
};
