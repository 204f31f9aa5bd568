#include <kernix/DImageManager.h>

#include <QHash>

namespace {
QHash<unsigned, QIcon>& icons()
{
    static QHash<unsigned, QIcon> map;
    return map;
}
} // namespace

void DImageManager::SetIcon(unsigned command, const QIcon& icon)
{
    icons().insert(command, icon);
}

QIcon DImageManager::GetIcon(unsigned command)
{
    return icons().value(command);
}

bool DImageManager::HasIcon(unsigned command)
{
    return icons().contains(command);
}
