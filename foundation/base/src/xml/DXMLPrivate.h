#pragma once

// What the XML handles hold, and the few operations on the tree that both the
// document functions and the value functions need. Only the sources of this
// folder see the parser's types.

#include <kernix/DXMLDocument.h>

#include <libxml/tree.h>
#include <libxml/xmlschemas.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// One document of the parser, owned by every handle to it or to one of its nodes.
struct DXMLDocumentData
{
    explicit DXMLDocumentData(xmlDocPtr document);
    ~DXMLDocumentData();

    DXMLDocumentData(const DXMLDocumentData&) = delete;
    DXMLDocumentData& operator=(const DXMLDocumentData&) = delete;

    xmlDocPtr doc;
    // Saved with the declaration version 1.0, encoding UTF-8.
    bool declaration = false;
    // Nodes taken out of the tree; handles may still refer to them.
    std::vector<xmlNodePtr> detached;
    // The schema that validation without a schema path checks against.
    std::shared_ptr<struct DXMLSchema> schema;
};

struct DXMLSchema
{
    ~DXMLSchema();
    xmlSchemaPtr schema = nullptr;
    xmlDocPtr doc = nullptr;
};

struct DXMLAccess
{
    static xmlNodePtr Node(const DXMLNodePtr& node)
    {
        return static_cast<xmlNodePtr>(node.m_pNode);
    }
    static const std::shared_ptr<DXMLDocumentData>& Data(const DXMLNodePtr& node)
    {
        return node.m_document;
    }
    static DXMLNodePtr MakeNode(const std::shared_ptr<DXMLDocumentData>& data, xmlNodePtr node)
    {
        return node ? DXMLNodePtr(data, node) : DXMLNodePtr();
    }
    static DXMLDocumentPtr MakeDocument(std::shared_ptr<DXMLDocumentData> data)
    {
        return DXMLDocumentPtr(std::move(data));
    }
};

namespace DXMLPrivate {

inline QString FromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

inline const xmlChar* ToXml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// Raises DXMLDomException with the code and the text of the string id, formatted
// with the argument.
[[noreturn]] void ThrowDom(unsigned long code, unsigned id, const QString& argument = QString());

bool IsDocument(xmlNodePtr node);

// Appends a child at the end without merging it into a text node before it, so
// that two values set on one element stay two text nodes.
void AppendChild(xmlNodePtr parent, xmlNodePtr child);

// A new element in the document, checked for a valid name.
xmlNodePtr NewElement(xmlDocPtr doc, const char* name);

// The nodes that the path selects from the node, in document order.
std::vector<xmlNodePtr> Select(xmlNodePtr node, const char* path, const DXMLVariables* variables);

} // namespace DXMLPrivate
