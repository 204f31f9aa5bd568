#include "DXLSXml.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <QStringList>

#include <climits>

namespace DXLSXml {

namespace {

void Quiet(void*, xmlErrorPtr)
{
}

bool DeclaresDocumentType(const QByteArray& bytes)
{
    static const char kUtf16[] = "<\0!\0D\0O\0C\0T\0Y\0P\0E";
    return bytes.contains("<!DOCTYPE") || bytes.contains(QByteArrayView(kUtf16, sizeof(kUtf16) - 1))
        || bytes.contains(QByteArrayView(kUtf16 + 1, sizeof(kUtf16) - 2));
}

} // namespace

xmlDocPtr Parse(const QByteArray& bytes)
{
    if (bytes.isEmpty() || bytes.size() > INT_MAX || DeclaresDocumentType(bytes))
        return nullptr;
    const xmlStructuredErrorFunc previous = xmlStructuredError;
    void* previousContext = xmlStructuredErrorContext;
    xmlSetStructuredErrorFunc(nullptr, Quiet);
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), int(bytes.size()), "part.xml", nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    xmlSetStructuredErrorFunc(previousContext, previous);
    if (doc && (doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

QByteArray Serialize(xmlDocPtr doc)
{
    QByteArray out;
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        return out;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_AS_XML);
    if (save) {
        xmlSaveDoc(save, doc);
        xmlSaveClose(save);
        out = QByteArray(
            reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    }
    xmlBufferFree(buffer);
    return out;
}

bool Is(xmlNodePtr node, const char* localName)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST localName);
}

xmlNodePtr Child(xmlNodePtr node, const char* localName)
{
    if (!node)
        return nullptr;
    for (xmlNodePtr child = node->children; child; child = child->next)
        if (Is(child, localName))
            return child;
    return nullptr;
}

xmlNodePtr Next(xmlNodePtr node, const char* localName)
{
    for (xmlNodePtr next = node ? node->next : nullptr; next; next = next->next)
        if (Is(next, localName))
            return next;
    return nullptr;
}

QString Attr(xmlNodePtr node, const char* name)
{
    xmlChar* value = xmlGetNoNsProp(node, BAD_CAST name);
    if (!value)
        return QString();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool HasAttr(xmlNodePtr node, const char* name)
{
    return xmlHasNsProp(node, BAD_CAST name, nullptr) != nullptr;
}

QString NsAttr(xmlNodePtr node, const char* localName)
{
    for (xmlAttrPtr attribute = node ? node->properties : nullptr; attribute;
         attribute = attribute->next) {
        if (attribute->ns && xmlStrEqual(attribute->name, BAD_CAST localName)) {
            xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
            const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
            xmlFree(value);
            return text;
        }
    }
    return QString();
}

void SetAttr(xmlNodePtr node, const char* name, const QString& value)
{
    xmlSetProp(node, BAD_CAST name, BAD_CAST value.toUtf8().constData());
}

void RemoveAttr(xmlNodePtr node, const char* name)
{
    if (xmlAttrPtr attribute = xmlHasNsProp(node, BAD_CAST name, nullptr))
        xmlRemoveProp(attribute);
}

QString Text(xmlNodePtr node)
{
    if (!node)
        return QString();
    xmlChar* value = xmlNodeGetContent(node);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

xmlNodePtr NewElement(xmlNodePtr model, const char* localName)
{
    xmlNodePtr node = xmlNewNode(model ? model->ns : nullptr, BAD_CAST localName);
    return node;
}

xmlNodePtr AddText(xmlNodePtr parent, const char* localName, const QString& text)
{
    xmlNodePtr node = NewElement(parent, localName);
    xmlAddChild(parent, node);
    xmlNodeAddContent(node, BAD_CAST text.toUtf8().constData());
    return node;
}

QString ResolveTarget(const QString& sourcePart, const QString& target)
{
    QString path;
    if (target.startsWith(QLatin1Char('/')))
        path = target.mid(1);
    else
        path = sourcePart.left(sourcePart.lastIndexOf(QLatin1Char('/')) + 1) + target;
    QStringList out;
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (out.isEmpty())
                return QString();
            out.removeLast();
            continue;
        }
        out.append(segment);
    }
    return out.join(QLatin1Char('/'));
}

QString RelsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1)
        + QStringLiteral(".rels");
}

} // namespace DXLSXml
