#include "connection/TabexSettings.h"

#include <tabex/TabexDatabase.h>

#include <QSettings>

namespace {

QString key(const QString& entry)
{
    return QString::fromLatin1(TabexDatabase::s_lpszSection) + u'/' + entry;
}

} // namespace

int TabexUserGetInt(const QString& entry, int defaultValue)
{
    return QSettings().value(key(entry), defaultValue).toInt();
}

void TabexUserWriteInt(const QString& entry, int value)
{
    QSettings().setValue(key(entry), value);
}

QString TabexUserGetString(const QString& entry)
{
    return QSettings().value(key(entry)).toString();
}

void TabexUserDelete(const QString& entry)
{
    QSettings().remove(key(entry));
}

int TabexConfigGetInt(const QString& entry, int defaultValue)
{
    return QSettings().value(QStringLiteral("Config/") + key(entry), defaultValue).toInt();
}

QString TabexConfigGetString(const QString& entry)
{
    return QSettings().value(QStringLiteral("Config/") + key(entry)).toString();
}

void TabexConfigWriteInt(const QString& entry, int value)
{
    QSettings().setValue(QStringLiteral("Config/") + key(entry), value);
}
