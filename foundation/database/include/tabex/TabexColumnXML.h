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

// Rich texts: a long binary column holding the rich text (in the form the
// rich-text library stores it), optionally with a text column holding its plain
// text. The int and text arguments are the rich-text library's (its XML helpers,
// ScribaXML.h): the readers' int says whether the buffer takes the compressed
// stored form, the second int of the two-column forms whether the plain text is
// kept whole; the writers' int whether the rich text is written in its binary
// form, the text the language the common text goes under. The plain text is cut
// to the text column's maximum size. The readers return 1 and set both columns
// when the element holds a rich text, 0 leaving the columns as they were.
TABEX_EXPORT int DXMLGetRTFValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, int compress);
TABEX_EXPORT int DXMLGetRTFValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int compress);
TABEX_EXPORT int DXMLGetRTFValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column,
    TabexTextColumn& text, int compress, int whole);
TABEX_EXPORT int DXMLGetRTFValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, TabexTextColumn& text, int compress, int whole);
TABEX_EXPORT int DXMLGetRTFLanguageValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, int compress);
TABEX_EXPORT int DXMLGetRTFLanguageValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int compress);
TABEX_EXPORT int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, TabexLongBinaryColumn& column,
    TabexTextColumn& text, int compress, int whole);
TABEX_EXPORT int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, TabexTextColumn& text, int compress, int whole);

TABEX_EXPORT void DXMLSetRTFValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, int binary);
TABEX_EXPORT void DXMLSetRTFValue(
    const DXMLNodePtr& node, const char* name, TabexLongBinaryColumn& column, int binary);
TABEX_EXPORT void DXMLSetRTFValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, TabexTextColumn& text, int binary);
TABEX_EXPORT void DXMLSetRTFValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, TabexTextColumn& text, int binary);
TABEX_EXPORT void DXMLSetRTFLanguageValue(
    const DXMLNodePtr& node, TabexLongBinaryColumn& column, int binary, const QString& language);
TABEX_EXPORT void DXMLSetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    TabexLongBinaryColumn& column, int binary, const QString& language);
