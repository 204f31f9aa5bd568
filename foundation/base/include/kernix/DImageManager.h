#pragma once

// The process-wide store of command icons. Each library registers the icons of
// its commands when it starts; tool bars, menus and ribbons of every library take
// a command's icon from here by the command's number.
//
// An icon registered without a size serves every size. Icons may also be
// registered for one size, commonly 16 (small) and 32 pixels (large, which make
// a ribbon button large), one by one or as a strip of equal pictures side by
// side, one per command.

#include <kernix/kernix_export.h>

#include <QIcon>
#include <QList>
#include <QSize>

class QImage;

class KERNIX_EXPORT DImageManager
{
public:
    static void SetIcon(unsigned command, const QIcon& icon);
    static QIcon GetIcon(unsigned command);
    static bool HasIcon(unsigned command);

    static void SetIcon(unsigned command, const QIcon& icon, int size);
    // Cuts the strip into pictures of `size`, the first for the first command;
    // in a strip without transparency magenta is transparent. Commands beyond
    // the strip's pictures get none. Returns how many were registered.
    static int SetIcons(const QImage& strip, const QList<unsigned>& commands, const QSize& size);
    // The icon registered for that size, else the one for every size.
    static QIcon GetIcon(unsigned command, int size);
    // Whether an icon was registered for exactly that size.
    static bool HasIcon(unsigned command, int size);
};
