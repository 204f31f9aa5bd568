#include <tabex/TabexSQL.h>

#include <tabex/TabexDatabase.h>

#include "dialect/TabexDialect.h"

#include <kernix/DDate.h>
#include <kernix/DGUID.h>

QString TabexSQLNull()
{
    return QStringLiteral("Null");
}

QString TabexSQL(int value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

QString TabexSQL(TabexDatabase* database, const QDateTime& date, int withTime, int endOfDay)
{
    // The day and clock time as they stand: a date is zone-less.
    QDateTime d = DDateTimePlain(date);
    if (!database || !d.isValid())
        return TabexSQLNull();
    if (!withTime)
        d.setTime(endOfDay ? QTime(23, 59, 59) : QTime(0, 0));
    else
        d.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
    return database->Dialect().DateLiteral(d, withTime || endOfDay);
}

QString TabexSQL(const QString& text)
{
    return QString(text).replace(u'\'', QStringLiteral("''"));
}

QString TabexSQLText(const QString& text)
{
    return TabexDialect::TextLiteral(text);
}

QString TabexSQL(const QUuid& guid)
{
    return DGUIDToText(guid);
}

QString TabexSQLIIF(TabexDatabase* database, const QString& condition, const QString& whenTrue,
    const QString& whenFalse)
{
    return database->Dialect().ConditionalText(condition, whenTrue, whenFalse);
}

QString TabexSQLSelect(const QString& columns, const QString& table, const QString& condition)
{
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    return sql;
}

void TabexFilterAdd(QString& filter, const QString& condition)
{
    if (condition.isEmpty())
        return;
    if (!filter.isEmpty())
        filter += QStringLiteral(" AND ");
    filter += condition;
}
