#pragma once

// The navigation section of an archive window: the control that lists the
// sections of the open archive and switches between them. Three kinds: a tree
// (sections under their parents), a shortcut bar (one button a section) and a
// task panel (the top-level sections as groups, each listing its frames and the
// commands of the selected frame). The style is a user setting.

#include <archivi/archivi_export.h>

#include <archivi/DDockingPaneFrameManager.h>

#include <QListWidget>
#include <QTreeWidget>

enum dockingPaneSectionType : int {
    dockingPaneSectionDefault = -1,
    dockingPaneSectionTree = 0,
    dockingPaneSectionShortcutBar = 2,
    dockingPaneSectionTaskPanel = 1,
};

class ARCHIVI_EXPORT DDockingPaneSectionFactory
{
public:
    static void SetStyle(int style);
    static int GetStyle();
    static DDockingPaneSection* CreateSection(QWidget* parent, unsigned id, int type);
    // Setting "SectionDragDrop" of section "Settings", read once.
    static bool IsSectionDragDrop();
    static void SetSectionDragDrop(bool on);
};

class ARCHIVI_EXPORT DDockingPaneSectionTree : public QTreeWidget, public DDockingPaneSection
{
    Q_OBJECT

public:
    explicit DDockingPaneSectionTree(QWidget* parent = nullptr);
    ~DDockingPaneSectionTree() override;

    void OnSinkUpdate(DSinkServer* server, long hint) override;
    void Populate(DDockingPaneFrameManager* manager) override;
    void SelectSection(long id) override;
    void SelectSectionIndex(int index) override;
    int GetCountSection() override;
    void CreateControls(DRibbonControls* controls, int& index, unsigned& id) override;
    QWidget* GetSectionWnd() override { return this; }

private:
    void Insert(QTreeWidgetItem* parent, long parentId);
    void OnSelection();

    DDockingPaneFrameManager* m_pManager = nullptr;
    bool m_bFilling = false;
};

class ARCHIVI_EXPORT DDockingPaneSectionShortcutBar : public QListWidget, public DDockingPaneSection
{
    Q_OBJECT

public:
    explicit DDockingPaneSectionShortcutBar(QWidget* parent = nullptr);
    ~DDockingPaneSectionShortcutBar() override;

    void Populate(DDockingPaneFrameManager* manager) override;
    void SelectSection(long id) override;
    void SelectSectionIndex(int index) override;
    int GetCountSection() override;
    void CreateControls(DRibbonControls* controls, int& index, unsigned& id) override;
    QWidget* GetSectionWnd() override { return this; }

private:
    DDockingPaneFrameManager* m_pManager = nullptr;
    bool m_bFilling = false;
};

// Groups are the top-level items; a group lists the frames of its sections, a
// line, and the commands of its selected frame's menu.
class ARCHIVI_EXPORT DDockingPaneSectionTaskPanel : public QTreeWidget, public DDockingPaneSection
{
    Q_OBJECT

public:
    explicit DDockingPaneSectionTaskPanel(QWidget* parent = nullptr);
    ~DDockingPaneSectionTaskPanel() override;

    void OnSinkUpdate(DSinkServer* server, long hint) override;
    void Populate(DDockingPaneFrameManager* manager) override;
    void SelectSection(long id) override;
    void SelectSectionIndex(int index) override;
    int GetCountSection() override;
    void CreateControls(DRibbonControls* controls, int& index, unsigned& id) override;
    QWidget* GetSectionWnd() override { return this; }

private:
    void FillGroup(QTreeWidgetItem* group, DDockingPaneFrameManagerInfo* entry);
    void OnClicked(QTreeWidgetItem* item);

    DDockingPaneFrameManager* m_pManager = nullptr;
    bool m_bBusy = false;
};
