#pragma once

// The suite's menu object over QMenu: context menus are taken from the menu
// "resources" that libraries register by number, trimmed or extended at run time
// (items found by command number anywhere in the tree, deleted together with the
// separators and submenus they leave useless, whole menus merged in or replacing
// an item) and shown either waiting for the user's choice or posting it to a
// window as a DMenuCommandEvent. An item's command number is its action's data;
// a separator has none (0); a submenu item leads to its action's menu.

#include <kernix/kernix_export.h>

#include <QEvent>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

class DRibbonControl;

// A command chosen in a menu, posted to the owner window, or run from a control
// of a command bar, sent to the bar's owner with the control (for its tag and
// state; valid while the event is being sent).
class KERNIX_EXPORT DMenuCommandEvent : public QEvent
{
public:
    explicit DMenuCommandEvent(unsigned id, DRibbonControl* control = nullptr);
    ~DMenuCommandEvent() override;
    static QEvent::Type EventType();
    unsigned GetId() const { return m_nId; }
    DRibbonControl* GetControl() const { return m_pControl; }

private:
    unsigned m_nId;
    DRibbonControl* m_pControl;
};

class KERNIX_EXPORT DMenu : public QMenu
{
    Q_OBJECT

public:
    // The place of one item: its menu and its position there.
    struct Item_t
    {
        QMenu* m_pMenu = nullptr;
        int m_nPosition = 0;
    };
    // The path to an item: the place in the top menu first, the item itself last.
    using ItemPosition_t = QList<Item_t>;

    explicit DMenu(QWidget* parent = nullptr);
    ~DMenu() override;

    // The command number of an action (0 for separators and submenu items).
    static unsigned GetId(const QAction* action);

    bool FindItem(unsigned id, ItemPosition_t& path);
    static bool FindItem(QMenu* menu, unsigned id, ItemPosition_t& path);
    bool HasItem(unsigned id);
    void DeleteItem(unsigned id);
    void DeleteItem(ItemPosition_t& path);

    // Copies the items of a menu (or of its submenu at sourceSubmenu when >= 0)
    // into this one (or its submenu at targetSubmenu when >= 0) at the position
    // (before the last item when negative).
    bool AddMenu(unsigned resourceId, int sourceSubmenu, int targetSubmenu, int position);
    bool AddMenu(QMenu& source, int sourceSubmenu, int targetSubmenu, int position);
    // Replaces the item with the menu resource: its items (expand) or one
    // submenu item made from the item at the submenu position.
    bool ReplaceMenu(unsigned id, unsigned resourceId, int submenu, int expand);
    bool SetMenuText(unsigned id, const QString& text);

    // Shows the submenu at the position (this menu itself when negative) at the
    // point and returns the chosen command number, 0 when none.
    unsigned WaitTrackMenu(const QPoint& point, QWidget* owner, int submenu);
    unsigned WaitTrackMenu(QWidget* owner, int submenu);
    // The same, posting the chosen command to the owner; always true.
    bool TrackMenu(const QPoint& point, QWidget* owner, int submenu);
    bool TrackMenu(QWidget* owner, int submenu);

    // A deep copy of a menu; item texts are cut to 199 characters.
    static QMenu* CopyMenu(const QMenu* menu, QWidget* parent = nullptr);

    // The menu resources: a number and the function that builds that menu.
    using MenuFactory = std::function<QMenu*(QWidget* parent)>;
    static void RegisterMenu(unsigned resourceId, MenuFactory factory);
    static QMenu* LoadMenu(unsigned resourceId, QWidget* parent = nullptr);
};

// The drop action to use for the allowed ones: move or copy when only one is
// allowed; when both are, the user chooses in the "Drop" menu (none when it is
// dismissed).
KERNIX_EXPORT Qt::DropAction DAskDropEffect(Qt::DropActions allowed);
