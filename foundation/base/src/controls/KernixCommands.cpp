#include "controls/KernixCommands.h"

#include <kernix/DCommandBars.h>
#include <kernix/DImageManager.h>

#include "library/KernixStrings.h"

#include <QAction>
#include <QToolBar>

namespace {

// Every shared editing command that has an icon of the library.
constexpr unsigned kCommandsWithIcons[] = {
    49101,
    49103,
    49102,
    49104,
    49110,
    49121,
    49123,
    57642,
    49117,
    49105,
    49107,
    49106,
    49100,
    49114,
    49113,
    49116,
    49115,
    49131,
    49108,
    49130,
    49135,
    49134,
    49138,
    49139,
    49118,
    49120,
    49129,
    49122,
};

QIcon commandIcon(unsigned id)
{
    return QIcon(QStringLiteral(":/kernix/icons/%1.svg").arg(id));
}

} // namespace

void KernixRegisterCommandImages()
{
    for (unsigned id : kCommandsWithIcons)
        DImageManager::SetIcon(id, commandIcon(id));
}

QAction* DCreateCommandAction(unsigned id, const QString& text, QObject* parent)
{
    const qsizetype lineFeed = text.indexOf(u'\n');
    const QString tooltip = lineFeed >= 0 ? text.left(lineFeed) : text;
    const QString name = lineFeed >= 0 ? text.mid(lineFeed + 1) : text;

    auto* action = new QAction(name, parent);
    action->setToolTip(tooltip);
    action->setStatusTip(tooltip);
    action->setData(id);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    if (DImageManager::HasIcon(id))
        action->setIcon(DImageManager::GetIcon(id));
    return action;
}

QAction* DCreateEditCommandAction(unsigned id, QObject* parent)
{
    return DCreateCommandAction(id, KernixLoadString(id), parent);
}

int DEditItemLoadToolbar(QToolBar* bar)
{
    if (!bar)
        return 0;
    static constexpr unsigned kLayout[] = {
        DEditCommand::Insert,
        DEditCommand::InsertAfter,
        DEditCommand::InsertChild,
        DEditCommand::Delete,
        DEditCommand::Search,
        0,
        DEditCommand::LevelDown,
        DEditCommand::MoveUp,
        DEditCommand::MoveDown,
        DEditCommand::LevelUp,
    };
    bar->setWindowTitle(KernixLoadString(KernixString::Elementi));
    bar->setIconSize(QSize(16, 16));
    for (unsigned id : kLayout) {
        if (id == 0)
            bar->addSeparator();
        else
            bar->addAction(DCreateEditCommandAction(id, bar));
    }
    return 1;
}
