#pragma once

// GUIDs that identify records across databases and copies. They never throw: a
// failure gives the all-zero GUID or an empty text. In a serialization stream a GUID
// is its 16 bytes as they lie in memory: Data1, Data2 and Data3 little-endian, then
// the 8 bytes of Data4 (DArchive's operators).

#include <kernix/kernix_export.h>

#include <QString>
#include <QUuid>

// The braced registry form, 38 characters, upper-case: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
KERNIX_EXPORT QString DGUIDToText(const QUuid& guid);
// 1 for a text in the braced form (figures in either case); otherwise 0 and the
// all-zero GUID.
KERNIX_EXPORT int DGUIDFromText(const QString& text, QUuid& guid);
KERNIX_EXPORT int DGUIDFromText(const char* text, QUuid& guid);
KERNIX_EXPORT void DGUIDGenerate(QUuid& guid);
KERNIX_EXPORT void DGUIDSetNull(QUuid& guid);
KERNIX_EXPORT bool DGUIDIsNull(const QUuid& guid);
KERNIX_EXPORT bool DGUIDIsEqual(const QUuid& a, const QUuid& b);
