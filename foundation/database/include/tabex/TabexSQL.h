#pragma once

// The few pieces of SQL text whose form depends on the back end or needs
// escaping: literals for null, booleans, dates, texts and GUIDs, a conditional
// expression, a simple SELECT, and the joining of filter conditions. They touch
// no database; the back end is the given database's.
//
// Values typed by a user still go into statements as bound parameters; these
// literals are for code's own constants and for texts that must be stored as
// SQL (saved filters). A text literal is always escaped by the dialect.

#include <tabex/tabex_export.h>

#include <QDateTime>
#include <QString>
#include <QUuid>

class TabexDatabase;

// "Null".
TABEX_EXPORT QString TabexSQLNull();
// "1" for a non-zero value, "0" otherwise.
TABEX_EXPORT QString TabexSQL(int value);
// A date literal of the database's back end: with the time of day when
// `withTime`, else at 23:59:59 when `endOfDay`, else at midnight (`withTime`
// wins). An invalid date gives the literal Null.
TABEX_EXPORT QString TabexSQL(
    TabexDatabase* database, const QDateTime& date, int withTime, int endOfDay);
// The text with every apostrophe doubled, without apostrophes around it.
TABEX_EXPORT QString TabexSQL(const QString& text);
// The text between apostrophes, escaped: the one form to put a text into SQL.
TABEX_EXPORT QString TabexSQLText(const QString& text);
// The GUID in registry form with braces (38 characters), without apostrophes.
TABEX_EXPORT QString TabexSQL(const QUuid& guid);
// The back end's conditional expression.
TABEX_EXPORT QString TabexSQLIIF(TabexDatabase* database, const QString& condition,
    const QString& whenTrue, const QString& whenFalse);
// "SELECT columns FROM table", and " WHERE condition" when a condition is given.
TABEX_EXPORT QString TabexSQLSelect(
    const QString& columns, const QString& table, const QString& condition = QString());
// Appends a condition to a filter: " AND " before it when the filter already has
// text; an empty condition changes nothing.
TABEX_EXPORT void TabexFilterAdd(QString& filter, const QString& condition);
