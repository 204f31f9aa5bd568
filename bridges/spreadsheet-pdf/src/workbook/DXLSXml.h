#pragma once

// The few libxml2 helpers of the package reader and writer. Parts of a package are
// outside input: they are parsed without network access, and a part that declares a
// document type (the door to entity expansion and outside files) is refused.

#include <QByteArray>
#include <QString>

#include <libxml/tree.h>

namespace DXLSXml {

// The part's document, or null when it does not parse or declares a document type.
xmlDocPtr Parse(const QByteArray& bytes);
// The document as UTF-8 text with its declaration.
QByteArray Serialize(xmlDocPtr doc);

bool Is(xmlNodePtr node, const char* localName);
// The first element child with the local name; null when none.
xmlNodePtr Child(xmlNodePtr node, const char* localName);
// The next element sibling with the local name.
xmlNodePtr Next(xmlNodePtr node, const char* localName);
// An attribute without namespace; empty when missing.
QString Attr(xmlNodePtr node, const char* name);
bool HasAttr(xmlNodePtr node, const char* name);
// An attribute in any namespace (r:id and its kin).
QString NsAttr(xmlNodePtr node, const char* localName);
void SetAttr(xmlNodePtr node, const char* name, const QString& value);
void RemoveAttr(xmlNodePtr node, const char* name);
QString Text(xmlNodePtr node);
// A new element in the namespace of `model` (the part's main namespace).
xmlNodePtr NewElement(xmlNodePtr model, const char* localName);
xmlNodePtr AddText(xmlNodePtr parent, const char* localName, const QString& text);

// A target of a relationship resolved against the part it belongs to; empty when
// it leaves the package.
QString ResolveTarget(const QString& sourcePart, const QString& target);
// The relationships part of a part: "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels".
QString RelsPartOf(const QString& part);

} // namespace DXLSXml
