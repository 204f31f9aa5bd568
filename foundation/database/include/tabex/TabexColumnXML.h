#pragma once

// The typed columns in XML: each kind reads and writes its value with the
// foundation's reader and writer for its value type, so a column in an exchange
// file has the same text form as any other value of that type.
//
// Getters read the node's own text, the child element `name` or the attribute
// `name`; when the value is found they set it into the column and return 1,
// otherwise they return 0 and leave the column as it was. Text readers cut the
// text to the column's maximum size, keeping line breaks.
//
// Setters reload the column from its field first; a null column is written only
// when `writeNull` is non-zero, and then as its null value (0, an empty text, an
// empty date).

#include <tabex/TabexColumn.h>
#include <tabex/tabex_export.h>

#include <kernix/DXMLDocument.h>

#define TABEX_COLUMN_XML(K)                                                                        \
    TABEX_EXPORT int DXMLGetValue(const DXMLNodePtr& node, K& column);                             \
    TABEX_EXPORT int DXMLGetValue(const DXMLNodePtr& node, const char* name, K& column);           \
    TABEX_EXPORT int DXMLGetAttrib(const DXMLNodePtr& node, const char* name, K& column);          \
    TABEX_EXPORT void DXMLSetValue(                                                                \
        const DXMLNodePtr& node, const char* name, K& column, int writeNull);                      \
    TABEX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, K& column, int writeNull);             \
    TABEX_EXPORT void DXMLSetAttrib(                                                               \
        const DXMLNodePtr& node, const char* name, K& column, int writeNull);

TABEX_COLUMN_XML(TabexByteColumn)
TABEX_COLUMN_XML(TabexBoolColumn)
TABEX_COLUMN_XML(TabexLongColumn)
TABEX_COLUMN_XML(TabexShortColumn)
TABEX_COLUMN_XML(TabexDoubleColumn)
TABEX_COLUMN_XML(TabexTextColumn)
TABEX_COLUMN_XML(TabexLongBinaryColumn)
TABEX_COLUMN_XML(TabexDateColumn)
TABEX_COLUMN_XML(TabexOleDateTimeColumn)
TABEX_COLUMN_XML(TabexGUIDColumn)

#undef TABEX_COLUMN_XML
