// Menus built, trimmed, merged and shown.

#include <kernix/DMenu.h>

#include "library/KernixStrings.h"

#include <QApplication>
#include <QCursor>
#include <QMap>

namespace {

QMap<unsigned, DMenu::MenuFactory>& registry()
{
    static QMap<unsigned, DMenu::MenuFactory> menus;
    return menus;
}

constexpr unsigned MenuDrop = 1005;
constexpr unsigned CommandMove = 15015;
constexpr unsigned CommandCopy = 15016;

// The drop menu is one of the library's own.
[[maybe_unused]] const bool s_dropRegistered = [] {
    DMenu::RegisterMenu(MenuDrop, [](QWidget* parent) {
        auto* top = new QMenu(parent);
        auto* drop = new QMenu(QStringLiteral("Drop"), top);
        drop->addAction(KernixLoadString(KernixString::MenuMove))->setData(CommandMove);
        drop->addAction(KernixLoadString(KernixString::MenuCopyHere))->setData(CommandCopy);
        top->addMenu(drop);
        return top;
    });
    return true;
}();

QMenu* submenuAt(QMenu* menu, int position)
{
    if (position < 0)
        return menu;
    const auto actions = menu->actions();
    if (position >= actions.size())
        return nullptr;
    return actions.at(position)->menu();
}

// A copy of one item for another menu.
QAction* copyItem(const QAction* item, QMenu* target)
{
    if (item->isSeparator()) {
        auto* separator = new QAction(target);
        separator->setSeparator(true);
        return separator;
    }
    QString text = item->text();
    text.truncate(199);
    auto* copy = new QAction(item->icon(), text, target);
    copy->setData(item->data());
    copy->setEnabled(item->isEnabled());
    copy->setCheckable(item->isCheckable());
    copy->setChecked(item->isChecked());
    copy->setShortcut(item->shortcut());
    if (item->menu())
        copy->setMenu(DMenu::CopyMenu(item->menu(), target));
    return copy;
}

void insertAt(QMenu* menu, int position, QAction* action)
{
    const auto actions = menu->actions();
    if (position < actions.size())
        menu->insertAction(actions.at(position), action);
    else
        menu->addAction(action);
}

void removeAt(QMenu* menu, int position)
{
    const auto actions = menu->actions();
    if (position < 0 || position >= actions.size())
        return;
    QAction* action = actions.at(position);
    menu->removeAction(action);
    if (action->parent() == menu)
        delete action;
}

bool isSeparatorAt(QMenu* menu, int position)
{
    const auto actions = menu->actions();
    return position >= 0 && position < actions.size() && actions.at(position)->isSeparator();
}

} // namespace

DMenuCommandEvent::DMenuCommandEvent(unsigned id, DRibbonControl* control)
    : QEvent(EventType())
    , m_nId(id)
    , m_pControl(control)
{
}

DMenuCommandEvent::~DMenuCommandEvent() = default;

QEvent::Type DMenuCommandEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

DMenu::DMenu(QWidget* parent)
    : QMenu(parent)
{
}

DMenu::~DMenu() = default;

unsigned DMenu::GetId(const QAction* action)
{
    if (!action || action->isSeparator() || action->menu())
        return 0;
    return action->data().toUInt();
}

bool DMenu::FindItem(unsigned id, ItemPosition_t& path)
{
    return FindItem(this, id, path);
}

bool DMenu::FindItem(QMenu* menu, unsigned id, ItemPosition_t& path)
{
    if (!menu)
        return false;
    const auto actions = menu->actions();
    for (int position = 0; position < actions.size(); ++position) {
        QAction* action = actions.at(position);
        if (action->menu()) {
            ItemPosition_t inner;
            if (FindItem(action->menu(), id, inner)) {
                inner.prepend(Item_t {menu, position});
                path = inner + path;
                return true;
            }
            continue;
        }
        if (!action->isSeparator() && GetId(action) == id) {
            path.prepend(Item_t {menu, position});
            return true;
        }
    }
    return false;
}

bool DMenu::HasItem(unsigned id)
{
    ItemPosition_t path;
    return FindItem(id, path);
}

void DMenu::DeleteItem(unsigned id)
{
    ItemPosition_t path;
    if (FindItem(id, path))
        DeleteItem(path);
}

void DMenu::DeleteItem(ItemPosition_t& path)
{
    while (!path.isEmpty()) {
        const Item_t place = path.takeLast();
        QMenu* menu = place.m_pMenu;
        const int p = place.m_nPosition;
        removeAt(menu, p);
        const int count = int(menu->actions().size());
        // A separator left at either end, or doubled, goes too.
        if (count != 0 && (p == 0 || isSeparatorAt(menu, p - 1))
            && (p >= count || isSeparatorAt(menu, p)))
            removeAt(menu, p >= count ? p - 1 : p);
        if (!menu->actions().isEmpty())
            break;
    }
    path.clear();
}

bool DMenu::AddMenu(unsigned resourceId, int sourceSubmenu, int targetSubmenu, int position)
{
    QMenu* loaded = LoadMenu(resourceId);
    if (!loaded)
        return false;
    const bool added = AddMenu(*loaded, sourceSubmenu, targetSubmenu, position);
    delete loaded;
    return added;
}

bool DMenu::AddMenu(QMenu& source, int sourceSubmenu, int targetSubmenu, int position)
{
    QMenu* target = submenuAt(this, targetSubmenu);
    QMenu* from = submenuAt(&source, sourceSubmenu);
    if (!target || !from)
        return false;
    int at = position;
    if (at < 0)
        at = target->actions().isEmpty() ? 0 : int(target->actions().size()) - 1;
    const auto items = from->actions();
    for (const QAction* item : items)
        insertAt(target, at++, copyItem(item, target));
    return true;
}

QMenu* DMenu::CopyMenu(const QMenu* menu, QWidget* parent)
{
    auto* copy = new QMenu(parent);
    copy->setTitle(menu->title());
    const auto items = menu->actions();
    for (const QAction* item : items)
        copy->addAction(copyItem(item, copy));
    return copy;
}

bool DMenu::ReplaceMenu(unsigned id, unsigned resourceId, int submenu, int expand)
{
    QMenu* loaded = LoadMenu(resourceId);
    if (!loaded)
        return false;
    ItemPosition_t path;
    bool result = false;
    if (FindItem(id, path)) {
        const Item_t place = path.last();
        removeAt(place.m_pMenu, place.m_nPosition);
        if (expand) {
            if (QMenu* source = submenuAt(loaded, submenu)) {
                int at = place.m_nPosition;
                const auto items = source->actions();
                for (const QAction* item : items)
                    insertAt(place.m_pMenu, at++, copyItem(item, place.m_pMenu));
                result = true;
            }
        } else {
            const auto actions = loaded->actions();
            if (submenu >= 0 && submenu < actions.size() && actions.at(submenu)->menu()) {
                QAction* item = actions.at(submenu);
                auto* popup = new QAction(item->text(), place.m_pMenu);
                popup->setMenu(CopyMenu(item->menu(), place.m_pMenu));
                insertAt(place.m_pMenu, place.m_nPosition, popup);
                result = true;
            }
        }
    }
    delete loaded;
    return result;
}

bool DMenu::SetMenuText(unsigned id, const QString& text)
{
    ItemPosition_t path;
    if (!FindItem(id, path))
        return false;
    const Item_t place = path.last();
    place.m_pMenu->actions().at(place.m_nPosition)->setText(text);
    return true;
}

unsigned DMenu::WaitTrackMenu(const QPoint& point, QWidget* owner, int submenu)
{
    QMenu* menu = submenuAt(this, submenu);
    if (!menu)
        return 0;
    Q_UNUSED(owner);
    QAction* chosen = menu->exec(point);
    return GetId(chosen);
}

unsigned DMenu::WaitTrackMenu(QWidget* owner, int submenu)
{
    return WaitTrackMenu(QCursor::pos(), owner, submenu);
}

bool DMenu::TrackMenu(const QPoint& point, QWidget* owner, int submenu)
{
    const unsigned id = WaitTrackMenu(point, owner, submenu);
    if (id && owner)
        QCoreApplication::postEvent(owner, new DMenuCommandEvent(id));
    return true;
}

bool DMenu::TrackMenu(QWidget* owner, int submenu)
{
    return TrackMenu(QCursor::pos(), owner, submenu);
}

void DMenu::RegisterMenu(unsigned resourceId, MenuFactory factory)
{
    registry().insert(resourceId, std::move(factory));
}

QMenu* DMenu::LoadMenu(unsigned resourceId, QWidget* parent)
{
    const auto it = registry().constFind(resourceId);
    if (it == registry().constEnd())
        return nullptr;
    return it.value()(parent);
}

Qt::DropAction DAskDropEffect(Qt::DropActions allowed)
{
    if (!(allowed & Qt::CopyAction))
        return (allowed & Qt::MoveAction) ? Qt::MoveAction : Qt::IgnoreAction;
    if (!(allowed & Qt::MoveAction))
        return Qt::CopyAction;
    DMenu menu;
    if (!menu.AddMenu(MenuDrop, -1, -1, 0))
        return Qt::IgnoreAction;
    switch (menu.WaitTrackMenu(nullptr, 0)) {
    case CommandMove:
        return Qt::MoveAction;
    case CommandCopy:
        return Qt::CopyAction;
    default:
        return Qt::IgnoreAction;
    }
}
