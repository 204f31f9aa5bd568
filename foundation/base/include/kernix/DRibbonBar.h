#pragma once

// The ribbon of a frame window as data: tabs by number, each with its groups of
// controls (DRibbonControl.h), contextual tabs that the active view shows and
// hides, the command of each number as a QAction, and the update pass that
// asks the owner for the state of every control in sight. A DRibbonBarWidget
// shows it.
//
// The ribbon's top row has room for what a main window puts there: a system
// button with its menu, a quick-access row and right-aligned controls beside
// the tabs.
//
// Commands: the controls send theirs with themselves (for their tag), the
// QAction of a command (GetCommand, for shortcuts and other bars) sends it
// without a control; both go to the owner as a DMenuCommandEvent. After a
// command the controls in sight are updated again.

#include <kernix/DRibbonControl.h>
#include <kernix/kernix_export.h>

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class DRibbonTab;
class QAction;

// Colours of contextual tabs.
enum DRibbonTabContextColor : int {
    DRibbonTabContextColorNone = 0,
    DRibbonTabContextColorBlue = 1,
    DRibbonTabContextColorYellow = 2,
    DRibbonTabContextColorGreen = 3,
    DRibbonTabContextColorRed = 4,
    DRibbonTabContextColorPurple = 5,
    DRibbonTabContextColorCyan = 6,
    DRibbonTabContextColorOrange = 7,
};

// A group of controls on a tab, with its caption under them.
class KERNIX_EXPORT DRibbonGroup : public DRibbonControls
{
    Q_OBJECT

public:
    DRibbonGroup(DRibbonTab* tab, unsigned id, const QString& caption);
    ~DRibbonGroup() override;

    unsigned GetID() const { return m_nId; }
    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption);
    DRibbonTab* GetParentTab() const { return m_pTab; }

    // Grouped controls stand as small buttons side by side, rows of them split
    // where a control begins a group.
    bool IsControlsGrouping() const { return m_bGrouping; }
    void SetControlsGrouping(bool grouping);
    bool IsControlsCentering() const { return m_bCentering; }
    void SetControlsCentering(bool centering);

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);

protected:
    void NotifyChanged() override;

private:
    DRibbonTab* m_pTab;
    unsigned m_nId;
    QString m_strCaption;
    bool m_bGrouping = false;
    bool m_bCentering = false;
    bool m_bVisible = true;
};

class KERNIX_EXPORT DRibbonTab : public QObject
{
    Q_OBJECT

public:
    DRibbonTab(DRibbonBar* bar, unsigned id, const QString& caption);
    ~DRibbonTab() override;

    unsigned GetID() const { return m_nId; }
    QString GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption);
    DRibbonBar* GetRibbonBar() const { return m_pBar; }

    // A group captioned with the string of its number in the current resources.
    DRibbonGroup* AddGroup(unsigned id);
    DRibbonGroup* AddGroup(const QString& caption, unsigned id = 0);
    DRibbonGroup* InsertGroup(int index, const QString& caption, unsigned id = 0);
    void RemoveGroup(DRibbonGroup* group);
    void RemoveAllGroups();
    int GetGroupCount() const { return int(m_groups.size()); }
    DRibbonGroup* GetGroup(int index) const;
    DRibbonGroup* FindGroup(unsigned id) const;

    bool IsVisible() const { return m_bVisible; }
    void SetVisible(bool visible);
    bool IsSelected() const;
    void Select();

    // A contextual tab stands under a coloured heading with the context's caption.
    void SetContextTab(int color, const QString& caption);
    int GetContextColor() const { return m_nContextColor; }
    QString GetContextCaption() const { return m_strContextCaption; }
    bool IsContextTab() const { return m_nContextColor != DRibbonTabContextColorNone; }

    // The object the tab was shown for (a module frame); forgotten when it goes.
    QObject* GetData() const { return m_pData; }
    void SetData(QObject* data) { m_pData = data; }

private:
    friend class DRibbonGroup;
    DRibbonBar* m_pBar;
    unsigned m_nId;
    QString m_strCaption;
    QList<DRibbonGroup*> m_groups;
    bool m_bVisible = true;
    int m_nContextColor = DRibbonTabContextColorNone;
    QString m_strContextCaption;
    QPointer<QObject> m_pData;
};

class KERNIX_EXPORT DRibbonBar : public QObject
{
    Q_OBJECT

public:
    // The number of the tab row's update request, in which the owner may show
    // and hide tabs.
    static constexpr unsigned s_nIdTabControl = 9604;

    explicit DRibbonBar(QObject* parent = nullptr);
    ~DRibbonBar() override;

    // The window that makes controls on request, receives the commands and
    // answers the update requests.
    QObject* GetOwner() const { return m_pOwner; }
    void SetOwner(QObject* owner);

    // A tab captioned with the string of its number in the current resources.
    DRibbonTab* AddTab(unsigned id);
    DRibbonTab* AddTab(const QString& caption, unsigned id = 0);
    DRibbonTab* InsertTab(int index, const QString& caption, unsigned id = 0);
    void RemoveTab(int index);
    void RemoveTab(DRibbonTab* tab);
    void RemoveAllTabs();
    int GetTabCount() const { return int(m_tabs.size()); }
    DRibbonTab* GetTab(int index) const;
    int IndexOf(const DRibbonTab* tab) const;
    DRibbonTab* FindTab(unsigned id) const;

    // The selected tab; a hidden or removed tab gives its place to the first
    // visible one.
    DRibbonTab* GetSelectedTab() const { return m_pSelected; }
    void SetCurrentTab(DRibbonTab* tab);

    // Whether the groups of the selected tab show (not when the ribbon is
    // folded to its tab row).
    bool IsGroupsVisible() const { return m_bGroupsVisible; }
    void SetGroupsVisible(bool visible);

    // Changes between a lock and its unlock are shown at once when the last
    // lock goes.
    void LockRedraw();
    void UnlockRedraw();
    bool IsRedrawLocked() const { return m_nLock > 0; }

    // The parts of the top row.
    DRibbonControl* GetSystemButton() const { return m_pSystemRow->GetAt(0); }
    // Adopts the control (commonly a pop-up with the application menu); null
    // removes the button.
    void SetSystemButton(DRibbonControl* control);
    DRibbonControls* GetQuickAccessControls() const { return m_pQuickAccess; }
    DRibbonControls* GetTabRowControls() const { return m_pTabRow; }

    // The command's action: made on first use with the caption and tooltip of
    // the command's string in the current resources and its icon; triggering it
    // sends the command. Its enabled and checked state follow the update pass.
    QAction* GetCommand(unsigned id);
    QAction* FindCommand(unsigned id) const;

    // Sends the command to the owner; true when the owner took it.
    bool Execute(unsigned id, DRibbonControl* control = nullptr);

    // The update pass: the tab row's request first, then each control in
    // sight (the top row and the selected tab's groups).
    void UpdateCommands();
    // The controls of one bar (a pop-up about to show).
    void UpdateCommands(DRibbonControls* controls);
    void UpdateControl(DRibbonControl* control);

    // Something that changes the layout happened (kept while redraw is locked).
    void NotifyLayoutChanged();

Q_SIGNALS:
    void layoutChanged();
    void selectedTabChanged(DRibbonTab* tab);

private:
    friend class DRibbonTab;
    void EnsureSelection();
    void ScheduleUpdate();

    QPointer<QObject> m_pOwner;
    QList<DRibbonTab*> m_tabs;
    DRibbonTab* m_pSelected = nullptr;
    bool m_bGroupsVisible = true;
    int m_nLock = 0;
    bool m_bDirty = false;
    bool m_bUpdateScheduled = false;
    DRibbonControls* m_pSystemRow;
    DRibbonControls* m_pQuickAccess;
    DRibbonControls* m_pTabRow;
    QHash<unsigned, QAction*> m_commands;
};
