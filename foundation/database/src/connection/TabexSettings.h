#pragma once

// The two stores of the connection settings, section "Database": the user's own
// settings and the program-wide configuration file that only a configuring user
// may change. One place, so that every entry is read the same way.

#include <QByteArray>
#include <QString>

int TabexUserGetInt(const QString& entry, int defaultValue);
void TabexUserWriteInt(const QString& entry, int value);
QString TabexUserGetString(const QString& entry);
void TabexUserDelete(const QString& entry);

int TabexConfigGetInt(const QString& entry, int defaultValue);
QString TabexConfigGetString(const QString& entry);
void TabexConfigWriteInt(const QString& entry, int value);
