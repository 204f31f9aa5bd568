#pragma once

// The process-wide store of command icons. Each library registers the icons of
// its commands when it starts; tool bars, menus and ribbons of every library take
// a command's icon from here by the command's number.

#include <kernix/kernix_export.h>

#include <QIcon>

class KERNIX_EXPORT DImageManager
{
public:
    static void SetIcon(unsigned command, const QIcon& icon);
    static QIcon GetIcon(unsigned command);
    static bool HasIcon(unsigned command);
};
