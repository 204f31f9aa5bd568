#pragma once

// Values of every simple type that the suite stores in XML, written to and read
// from element texts and attributes in one fixed text form per type. These forms
// are the storage format of the exchange files, print models, clipboard texts and
// saved states, so every reader and writer goes through these functions.
//
// Getters return 1 when a value was read and 0 otherwise (empty handle, missing
// path target or attribute, element without a text child, malformed text) and
// then leave the output unchanged, except where said. A text that cannot be
// converted to a number, boolean or date, or a number outside the range of its
// type, raises DXMLDomException. Setters on an element append a new text node
// (they never replace one); setters with a name create a new child element each
// time; attribute setters replace an attribute of the same name. Setters on an
// empty handle or on a document write nothing.
//
// Text forms:
//   text         escaped once more over the document's own escaping: & -> &amp;,
//                (attributes) " -> &quot;, < -> &lt;, > -> &gt;; the characters
//                0x20-0x7F, CR, LF and tab as they are; every other character of
//                code page 1252 as &#<its byte in decimal>; (è -> &#232;).
//                Characters that the code page does not hold are kept as they are.
//                Reading undoes &amp; &quot; &lt; &gt; (any letter case) and
//                &#1; to &#255;; other references stay as they are.
//   integers     decimal, a minus sign for negative values, no grouping
//   bool         "true" or "false"; read back also True/False in any case,
//                Vero/Falso, and numbers (non-zero is true)
//   double       printf "%.15G" in the C locale (0.5, 1234.75, 1E+15, 1E-05)
//   QUuid        {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, upper-case figures
//   QRect        left;top;right;bottom with right = x + width and
//                bottom = y + height (the exclusive edges)
//   QSize        width;height
//   colour       "Default" for 0xFFFFFFFF, otherwise r;g;b of the three low bytes;
//                read back clamping each number to 0..255
//   QDateTime    2008-05-12 (no time of day), 10:30:00 (a time on 30 December
//                1899), 2008-05-12T10:30:00 (otherwise); empty for a null or
//                invalid date or one outside the years 100 to 9999. Read back
//                trimmed: empty is a null date (success); also accepted are
//                M/D/YYYY dates and times without seconds. The day and clock
//                time are taken as they stand and read back zone-less (DDate.h).
//   DByteBuffer  two lower-case hexadecimal figures per byte, not escaped
//   identifier   the prefix followed by the number (art42), or the number alone
//   hash         (read only) the 32-bit DJB2 hash of the text, signed
//   QVariant     the value's text as it stands, not escaped; read back as the
//                document's raw text
//
// Lists (rectangles, sizes, colours) are read with blanks allowed around numbers
// and separators, and with a minus sign before a number.

#include <kernix/DXMLDocument.h>

#include <QDateTime>
#include <QRect>
#include <QSize>
#include <QUuid>

class DByteBuffer;

#define KERNIX_XML_GETTERS(T)                                                                      \
    KERNIX_EXPORT int DXMLGetValue(const DXMLNodePtr& node, T& value);                             \
    KERNIX_EXPORT int DXMLGetValue(const DXMLNodePtr& node, const char* path, T& value);           \
    KERNIX_EXPORT int DXMLGetAttrib(const DXMLNodePtr& node, const char* name, T& value);

#define KERNIX_XML_SETTERS(T)                                                                      \
    KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, T value);                             \
    KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, const char* name, T value);           \
    KERNIX_EXPORT void DXMLSetAttrib(const DXMLNodePtr& node, const char* name, T value);

KERNIX_XML_GETTERS(QVariant)
KERNIX_XML_GETTERS(QString)
KERNIX_XML_GETTERS(double)
KERNIX_XML_GETTERS(long)
KERNIX_XML_GETTERS(unsigned long)
KERNIX_XML_GETTERS(int)
KERNIX_XML_GETTERS(short)
KERNIX_XML_GETTERS(unsigned char)
KERNIX_XML_GETTERS(bool)
KERNIX_XML_GETTERS(QUuid)
KERNIX_XML_GETTERS(QRect)
KERNIX_XML_GETTERS(QSize)
KERNIX_XML_GETTERS(QDateTime)
KERNIX_XML_GETTERS(DByteBuffer)

KERNIX_XML_SETTERS(const QVariant&)
KERNIX_XML_SETTERS(const char*)
KERNIX_XML_SETTERS(const QString&)
KERNIX_XML_SETTERS(double)
KERNIX_XML_SETTERS(long)
KERNIX_XML_SETTERS(unsigned long)
KERNIX_XML_SETTERS(int)
KERNIX_XML_SETTERS(short)
KERNIX_XML_SETTERS(unsigned char)
KERNIX_XML_SETTERS(bool)
KERNIX_XML_SETTERS(const QUuid&)
KERNIX_XML_SETTERS(const QDateTime&)
KERNIX_XML_SETTERS(const DByteBuffer&)

#undef KERNIX_XML_GETTERS
#undef KERNIX_XML_SETTERS

// Rectangles and sizes have no attribute setters.
KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, const QRect& value);
KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, const char* name, const QRect& value);
KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, const QSize& value);
KERNIX_EXPORT void DXMLSetValue(const DXMLNodePtr& node, const char* name, const QSize& value);

// Colours (0x00BBGGRR, 0xFFFFFFFF for the default colour).
KERNIX_EXPORT int DXMLGetColorValue(const DXMLNodePtr& node, unsigned long& color);
KERNIX_EXPORT int DXMLGetColorValue(
    const DXMLNodePtr& node, const char* path, unsigned long& color);
KERNIX_EXPORT int DXMLGetColorAttrib(
    const DXMLNodePtr& node, const char* name, unsigned long& color);
KERNIX_EXPORT void DXMLSetColorValue(const DXMLNodePtr& node, unsigned long color);
KERNIX_EXPORT void DXMLSetColorValue(
    const DXMLNodePtr& node, const char* name, unsigned long color);

// Record identifiers written with a prefix (null for none). Reading sets the
// identifier to 0 first; the text must be the prefix (any letter case) followed by
// decimal figures only; the prefix alone reads as 0 with success.
KERNIX_EXPORT int DXMLGetIDValue(const DXMLNodePtr& node, long& id, const char* prefix);
KERNIX_EXPORT int DXMLGetIDValue(
    const DXMLNodePtr& node, const char* path, long& id, const char* prefix);
KERNIX_EXPORT int DXMLGetIDAttrib(
    const DXMLNodePtr& node, const char* name, long& id, const char* prefix);
KERNIX_EXPORT void DXMLSetIDValue(const DXMLNodePtr& node, long id, const char* prefix);
KERNIX_EXPORT void DXMLSetIDValue(
    const DXMLNodePtr& node, const char* name, long id, const char* prefix);
KERNIX_EXPORT void DXMLSetIDAttrib(
    const DXMLNodePtr& node, const char* name, long id, const char* prefix);

// The key under which importers map identifiers that are not of the prefix and
// number form: the DJB2 hash of the code page 1252 bytes of the text, as a signed
// 32-bit number. The hash is set to 0 first; an empty text fails.
KERNIX_EXPORT int DXMLGetIDValueHash(const DXMLNodePtr& node, long& hash);
KERNIX_EXPORT int DXMLGetIDValueHash(const DXMLNodePtr& node, const char* path, long& hash);

// A new child element whose text is formatted printf-style (UTF-8 %s arguments,
// C locale numbers) and then set as a text value.
KERNIX_EXPORT void DXMLSetValueFormat(const DXMLNodePtr& node, const char* name, const char* format,
    ...) __attribute__((format(printf, 3, 4)));

// 1 when the variant holds no value (invalid or null).
KERNIX_EXPORT int DXMLIsNullValue(const QVariant& value);

// The program-level escaping of texts, and its reverse.
KERNIX_EXPORT QString DXMLEscape(const QString& text, bool attribute);
KERNIX_EXPORT QString DXMLUnescape(const QString& text);
