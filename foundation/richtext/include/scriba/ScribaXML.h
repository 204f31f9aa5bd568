#pragma once

// Rich texts in XML elements, for the exchange files and the column helpers of
// the database layer. The forms with a name work on the child element of that
// name (the readers take the first one, the writers create a new one).
//
// The element's form:
//   <E>{\rtf1 ...}</E>                       binary 0: the RTF as text
//   <E Binario="true">789c...</E>            binary 1: the stored (compressed)
//                                            form as foundation byte-buffer text
// A writer given the plain text too puts it in the attribute "Testo", for readers
// that take no rich text. The readers also take an element whose text is plain
// text (it becomes a rich text of that text), and an empty element with only
// "Testo". An element without text nor "Testo", or one that is missing, is not
// read (0, outputs untouched).
//
// The language forms hold a text that may have language sections ("{lingua: L}"
// ... "{fine lingua}", Scriba.h) one language per child element:
//   <E Lingua="Standard"><Lingua Nome="Standard">...</Lingua>
//                        <Lingua Nome="inglese">...</Lingua></E>
// Each "Lingua" child has the element form above; the text outside any section
// goes under the language the writer is given (the element's "Lingua"), each
// section under its own language. Reading puts the text of the element's
// language first and then each other language as a section of its own, so a text
// read back has the same sections, the sections after the common text.
//
// Options of the readers: compress (nonzero: the buffer gets the stored,
// compressed form, DByteBuffer::Compress; 0: plain RTF); in the forms with a
// plain text, maxLength cuts it (0xFFFFFFFF or less than 0: no cut) and whole 0
// keeps its first line only. The plain text of a text with languages is its
// common text, without the sections.

#include <scriba/scriba_export.h>

#include <QString>

class DByteBuffer;
class DXMLNodePtr;

SCRIBA_EXPORT int DXMLGetRTFValue(const DXMLNodePtr& node, DByteBuffer& rich, int compress);
SCRIBA_EXPORT int DXMLGetRTFValue(
    const DXMLNodePtr& node, const char* name, DByteBuffer& rich, int compress);
SCRIBA_EXPORT int DXMLGetRTFValue(const DXMLNodePtr& node, DByteBuffer& rich, QString& text,
    long maxLength, int compress, int whole);
SCRIBA_EXPORT int DXMLGetRTFValue(const DXMLNodePtr& node, const char* name, DByteBuffer& rich,
    QString& text, long maxLength, int compress, int whole);

SCRIBA_EXPORT void DXMLSetRTFValue(const DXMLNodePtr& node, const DByteBuffer& rich, int binary);
SCRIBA_EXPORT void DXMLSetRTFValue(
    const DXMLNodePtr& node, const char* name, const DByteBuffer& rich, int binary);
SCRIBA_EXPORT void DXMLSetRTFValue(
    const DXMLNodePtr& node, const DByteBuffer& rich, const QString& text, int binary);
SCRIBA_EXPORT void DXMLSetRTFValue(const DXMLNodePtr& node, const char* name,
    const DByteBuffer& rich, const QString& text, int binary);

SCRIBA_EXPORT int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, DByteBuffer& rich, int compress);
SCRIBA_EXPORT int DXMLGetRTFLanguageValue(
    const DXMLNodePtr& node, const char* name, DByteBuffer& rich, int compress);
SCRIBA_EXPORT int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, DByteBuffer& rich, QString& text,
    long maxLength, int compress, int whole);
SCRIBA_EXPORT int DXMLGetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    DByteBuffer& rich, QString& text, long maxLength, int compress, int whole);

SCRIBA_EXPORT void DXMLSetRTFLanguageValue(
    const DXMLNodePtr& node, const DByteBuffer& rich, int binary, const QString& language);
SCRIBA_EXPORT void DXMLSetRTFLanguageValue(const DXMLNodePtr& node, const char* name,
    const DByteBuffer& rich, int binary, const QString& language);
