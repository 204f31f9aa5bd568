#include "connection/TabexSettings.h"

#include <tabex/TabexDatabase.h>

#include <kernix/DRegistry.h>

namespace {

QString section()
{
    return QString::fromLatin1(TabexDatabase::s_lpszSection);
}

} // namespace

int TabexUserGetInt(const QString& entry, int defaultValue)
{
    return int(DRegistry().GetProfileIntA(section(), entry, defaultValue));
}

void TabexUserWriteInt(const QString& entry, int value)
{
    DRegistry().WriteProfileInt(section(), entry, value);
}

QString TabexUserGetString(const QString& entry)
{
    return DRegistry().GetProfileStringA(section(), entry);
}

void TabexUserDelete(const QString& entry)
{
    DRegistry().DeleteValue(section(), entry);
}

int TabexConfigGetInt(const QString& entry, int defaultValue)
{
    return int(DConfigRegistry().GetProfileIntA(section(), entry, defaultValue));
}

QString TabexConfigGetString(const QString& entry)
{
    return DConfigRegistry().GetProfileStringA(section(), entry);
}

void TabexConfigWriteInt(const QString& entry, int value)
{
    DConfigRegistry().WriteProfileInt(section(), entry, value);
}
