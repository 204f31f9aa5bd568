// XML documents over the parser and the stylesheet processor.
//
// The parser keeps no XML declaration node: whether a document carries one is a
// flag of its data, set by DXMLCreateEncodingHeader or by a parsed declaration,
// and the serialiser writes it itself, so that the saved text is always the
// declaration, CR LF, each top-level node and CR LF.
//
// Every outside input is parsed with the same options: no entity expansion, no
// DTD loading, no network. Both libraries hold a few process-wide settings
// (error printing, the entity and stylesheet loaders); they are set once, on the
// first use, to the safe forms and never changed back.

#include "xml/DXMLPrivate.h"

#include "library/KernixStrings.h"

#include <kernix/DByteBuffer.h>
#include <kernix/DCodePage.h>
#include <kernix/DState.h>
#include <kernix/DXMLValue.h>
#include <kernix/Kernix.h>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/schemasInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>
#include <libxslt/documents.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <mutex>

namespace {

const int kSafeOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
const int kUnsafeOptions
    = XML_PARSE_NOENT | XML_PARSE_DTDLOAD | XML_PARSE_DTDATTR | XML_PARSE_DTDVALID | XML_PARSE_HUGE;

xsltDocLoaderFunc s_stylesheetLoader = nullptr;

void QuietGenericError(void*, const char*, ...)
{
}

// Documents that stylesheets load (imports, includes, document()) are parsed
// with the safe options too, whatever the stylesheet processor asks for.
xmlDocPtr SafeStylesheetLoader(
    const xmlChar* uri, xmlDictPtr dict, int options, void* context, xsltLoadType type)
{
    options = (options & ~kUnsafeOptions) | kSafeOptions;
    return s_stylesheetLoader(uri, dict, options, context, type);
}

void InitializeOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // No entity, schema or stylesheet is ever fetched from the network.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
        s_stylesheetLoader = xsltDocDefaultLoader;
        xsltSetLoaderFunc(SafeStylesheetLoader);
        xsltSetGenericErrorFunc(nullptr, QuietGenericError);
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        xsltSetDefaultSecurityPrefs(prefs);
    });
}

// Collects the first error that the parser, the path evaluator or the validator
// reports, instead of printing it, while it lives.
class ErrorCatcher
{
public:
    ErrorCatcher()
        : m_previous(xmlStructuredError)
        , m_previousContext(xmlStructuredErrorContext)
        , m_previousGeneric(xmlGenericError)
        , m_previousGenericContext(xmlGenericErrorContext)
    {
        InitializeOnce();
        xmlSetStructuredErrorFunc(this, &ErrorCatcher::Catch);
        xmlSetGenericErrorFunc(nullptr, QuietGenericError);
    }
    ~ErrorCatcher()
    {
        xmlSetStructuredErrorFunc(m_previousContext, m_previous);
        xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGeneric);
    }
    ErrorCatcher(const ErrorCatcher&) = delete;
    ErrorCatcher& operator=(const ErrorCatcher&) = delete;

    static void Catch(void* self, xmlErrorPtr error)
    {
        auto* catcher = static_cast<ErrorCatcher*>(self);
        if (catcher->m_first.isEmpty() && error && error->message)
            catcher->m_first = QString::fromUtf8(error->message).trimmed();
    }

    const QString& First() const { return m_first; }

private:
    xmlStructuredErrorFunc m_previous;
    void* m_previousContext;
    xmlGenericErrorFunc m_previousGeneric;
    void* m_previousGenericContext;
    QString m_first;
};

bool StartsWithDeclaration(const QByteArray& bytes)
{
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QByteArray start;
    if (view.startsWith("\xFF\xFE") || view.startsWith("\xFE\xFF")) {
        // UTF-16: the declaration's ASCII letters with a zero beside each.
        const int low = view.startsWith("\xFF\xFE") ? 2 : 3;
        for (qsizetype i = low; i < view.size() && start.size() < 6; i += 2)
            start.append(view[i]);
    } else {
        start = view.first(qMin<qsizetype>(view.size(), 6)).toByteArray();
    }
    return start.size() == 6 && start.startsWith("<?xml")
        && (start[5] == ' ' || start[5] == '\t' || start[5] == '\r' || start[5] == '\n');
}

// Parses bytes into a document; null when they are not a well-formed document.
xmlDocPtr ParseBytes(
    const QByteArray& bytes, const QByteArray& url, const char* encoding, int extraOptions = 0)
{
    if (bytes.size() > INT_MAX)
        return nullptr;
    ErrorCatcher quiet;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    if (!context)
        return nullptr;
    xmlDocPtr doc = xmlCtxtReadMemory(context, bytes.constData(), int(bytes.size()),
        url.isEmpty() ? nullptr : url.constData(), encoding, kSafeOptions | extraOptions);
    if (doc && (!context->wellFormed || !xmlDocGetRootElement(doc))) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    xmlFreeParserCtxt(context);
    return doc;
}

std::shared_ptr<DXMLDocumentData> WrapParsed(xmlDocPtr doc, bool declaration)
{
    auto data = std::make_shared<DXMLDocumentData>(doc);
    data->declaration = declaration;
    return data;
}

bool ReadFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return file.error() == QFile::NoError;
}

// The document's text: the declaration when it has one, then every top-level node
// followed by CR LF. Characters that the encoding cannot hold become character
// references.
QByteArray Serialize(const DXMLDocumentData& data, const char* encoding)
{
    QByteArray out;
    if (data.declaration)
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomMemory);
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, encoding, XML_SAVE_NO_DECL | XML_SAVE_AS_XML);
    if (!save) {
        xmlBufferFree(buffer);
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomMemory);
    }
    for (xmlNodePtr child = data.doc->children; child; child = child->next) {
        xmlSaveTree(save, child);
        xmlSaveFlush(save);
        out.append(
            reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
        xmlBufferEmpty(buffer);
        out += "\r\n";
    }
    xmlSaveClose(save);
    xmlBufferFree(buffer);
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomWrite, path);
}

// A compiled stylesheet and what its file says of the output.
struct Stylesheet
{
    ~Stylesheet()
    {
        if (style)
            xsltFreeStylesheet(style);
    }
    xsltStylesheetPtr style = nullptr;
    QString method;
};

// Loads the stylesheet file: DXMLException 1020 when it is not an XML document,
// DXMLDomException when it is not a stylesheet.
std::unique_ptr<Stylesheet> LoadStylesheet(const QString& path)
{
    QByteArray bytes;
    xmlDocPtr doc = nullptr;
    if (ReadFile(path, bytes))
        doc = ParseBytes(bytes, QFile::encodeName(path), nullptr, XML_PARSE_NOBLANKS);
    if (!doc)
        DXMLThrowException(KernixFormatString(
            KernixString::XmlOpenStylesheet, QFile::encodeName(path).constData()));

    auto sheet = std::make_unique<Stylesheet>();
    // The output method is the "method" attribute of a child of the first top-level
    // node; a file that opens with a declaration has that as its first node, and
    // then no method is found.
    if (!StartsWithDeclaration(bytes) && doc->children) {
        for (xmlNodePtr child = doc->children->children; child && sheet->method.isEmpty();
             child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            for (xmlAttrPtr attribute = child->properties; attribute; attribute = attribute->next) {
                if (!attribute->ns && xmlStrEqual(attribute->name, BAD_CAST "method")) {
                    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attribute));
                    sheet->method = DXMLUnescape(DXMLPrivate::FromXml(value));
                    xmlFree(value);
                    break;
                }
            }
        }
    }

    ErrorCatcher quiet;
    sheet->style = xsltParseStylesheetDoc(doc);
    if (!sheet->style) {
        xmlFreeDoc(doc);
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomTransform, path);
    }
    return sheet;
}

// Transforms the document; the result belongs to the caller.
xmlDocPtr Transform(const Stylesheet& sheet, xmlDocPtr doc, const QString& path)
{
    ErrorCatcher quiet;
    xsltTransformContextPtr context = xsltNewTransformContext(sheet.style, doc);
    if (!context)
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomTransform, path);
    xsltSecurityPrefsPtr prefs = xsltGetDefaultSecurityPrefs();
    xsltSetCtxtSecurityPrefs(prefs, context);
    xsltSetCtxtParseOptions(context, kSafeOptions);
    xsltSetTransformErrorFunc(context, nullptr, QuietGenericError);
    xmlDocPtr result
        = xsltApplyStylesheetUser(sheet.style, doc, nullptr, nullptr, nullptr, context);
    const bool failed = !result || context->state != XSLT_STATE_OK;
    xsltFreeTransformContext(context);
    if (failed) {
        if (result)
            xmlFreeDoc(result);
        DXMLPrivate::ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomTransform, path);
    }
    return result;
}

QString s_schemaFolder;

} // namespace

// ---------------------------------------------------------------------------
// Document data and handles

DXMLDocumentData::DXMLDocumentData(xmlDocPtr document)
    : doc(document)
{
    // The serialiser writes attribute texts as they are only for a document that
    // names its encoding; the saved form is always UTF-8.
    if (!doc->encoding)
        doc->encoding = xmlStrdup(BAD_CAST "UTF-8");
}

DXMLDocumentData::~DXMLDocumentData()
{
    for (xmlNodePtr node : detached)
        xmlFreeNode(node);
    xmlFreeDoc(doc);
}

DXMLSchema::~DXMLSchema()
{
    if (schema)
        xmlSchemaFree(schema);
    if (doc)
        xmlFreeDoc(doc);
}

DXMLNodePtr::DXMLNodePtr() = default;
DXMLNodePtr::DXMLNodePtr(const DXMLNodePtr&) = default;
DXMLNodePtr::DXMLNodePtr(DXMLNodePtr&& other) noexcept
    : m_document(std::move(other.m_document))
    , m_pNode(std::exchange(other.m_pNode, nullptr))
{
}
DXMLNodePtr& DXMLNodePtr::operator=(const DXMLNodePtr&) = default;
DXMLNodePtr& DXMLNodePtr::operator=(DXMLNodePtr&& other) noexcept
{
    m_document = std::move(other.m_document);
    m_pNode = std::exchange(other.m_pNode, nullptr);
    return *this;
}
DXMLNodePtr::~DXMLNodePtr() = default;

DXMLNodePtr::DXMLNodePtr(std::shared_ptr<DXMLDocumentData> document, void* node)
    : m_document(std::move(document))
    , m_pNode(node)
{
}

void DXMLNodePtr::Release()
{
    m_pNode = nullptr;
    m_document.reset();
}

DXMLNodePtr::NodeType DXMLNodePtr::GetNodeType() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node)
        return typeNone;
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return typeElement;
    case XML_ATTRIBUTE_NODE:
        return typeAttribute;
    case XML_TEXT_NODE:
        return typeText;
    case XML_CDATA_SECTION_NODE:
        return typeCData;
    case XML_ENTITY_REF_NODE:
        return typeEntityReference;
    case XML_PI_NODE:
        return typeProcessingInstruction;
    case XML_COMMENT_NODE:
        return typeComment;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return typeDocument;
    case XML_DTD_NODE:
        return typeDocumentType;
    default:
        return typeOther;
    }
}

QString DXMLNodePtr::GetNodeName() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node
        || (node->type != XML_ELEMENT_NODE && node->type != XML_ATTRIBUTE_NODE
            && node->type != XML_PI_NODE))
        return QString();
    const QString name = DXMLPrivate::FromXml(node->name);
    if (node->type != XML_PI_NODE && node->ns && node->ns->prefix)
        return DXMLPrivate::FromXml(node->ns->prefix) + u':' + name;
    return name;
}

QString DXMLNodePtr::GetNodeText() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node)
        return QString();
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return DXMLPrivate::FromXml(node->content);
    case XML_ATTRIBUTE_NODE: {
        xmlChar* value = xmlNodeGetContent(node);
        QString text = DXMLPrivate::FromXml(value);
        xmlFree(value);
        return text;
    }
    default:
        return QString();
    }
}

DXMLNodePtr DXMLNodePtr::GetParentNode() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    // As in the DOM, an attribute has no parent node.
    if (!node || node->type == XML_ATTRIBUTE_NODE)
        return DXMLNodePtr();
    return DXMLAccess::MakeNode(m_document, node->parent);
}

DXMLNodePtr DXMLNodePtr::GetFirstChild() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node || node->type == XML_ENTITY_REF_NODE)
        return DXMLNodePtr();
    return DXMLAccess::MakeNode(m_document, node->children);
}

DXMLNodePtr DXMLNodePtr::GetNextSibling() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node || node->type == XML_ATTRIBUTE_NODE)
        return DXMLNodePtr();
    return DXMLAccess::MakeNode(m_document, node->next);
}

DXMLDocumentPtr DXMLNodePtr::GetOwnerDocument() const
{
    const auto* node = static_cast<xmlNodePtr>(m_pNode);
    if (!node || DXMLPrivate::IsDocument(const_cast<xmlNodePtr>(node)))
        return DXMLDocumentPtr();
    return DXMLAccess::MakeDocument(m_document);
}

DXMLDocumentPtr::DXMLDocumentPtr() = default;
DXMLDocumentPtr::~DXMLDocumentPtr() = default;

DXMLDocumentPtr::DXMLDocumentPtr(std::shared_ptr<DXMLDocumentData> document)
    : DXMLNodePtr(document, document ? document->doc : nullptr)
{
}

DXMLVariables::DXMLVariables() = default;
DXMLVariables::DXMLVariables(std::initializer_list<std::pair<QString, QVariant>> values)
    : m_values(values)
{
}
DXMLVariables::~DXMLVariables() = default;

DXMLVariables& DXMLVariables::Set(const QString& name, const QVariant& value)
{
    for (auto& pair : m_values) {
        if (pair.first == name) {
            pair.second = value;
            return *this;
        }
    }
    m_values.append({name, value});
    return *this;
}

// ---------------------------------------------------------------------------
// Tree helpers

namespace DXMLPrivate {

void ThrowDom(unsigned long code, unsigned id, const QString& argument)
{
    throw DXMLDomException(code, KernixFormatString(id, argument.toUtf8().constData()));
}

bool IsDocument(xmlNodePtr node)
{
    return node && (node->type == XML_DOCUMENT_NODE || node->type == XML_HTML_DOCUMENT_NODE);
}

void AppendChild(xmlNodePtr parent, xmlNodePtr child)
{
    child->parent = parent;
    child->doc = parent->doc;
    child->next = nullptr;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

xmlNodePtr NewElement(xmlDocPtr doc, const char* name)
{
    if (!name || xmlValidateQName(BAD_CAST name, 0) != 0)
        ThrowDom(DXMLDomException::codeInvalidArg, KernixString::XmlDomName,
            QString::fromUtf8(name ? name : ""));
    xmlNodePtr element = xmlNewDocNode(doc, nullptr, BAD_CAST name, nullptr);
    if (!element)
        DXMLThrowException(KernixFormatString(KernixString::XmlCreateNode, name));
    return element;
}

std::vector<xmlNodePtr> Select(xmlNodePtr node, const char* path, const DXMLVariables* variables)
{
    std::vector<xmlNodePtr> nodes;
    ErrorCatcher quiet;
    xmlXPathCompExprPtr compiled = path ? xmlXPathCompile(BAD_CAST path) : nullptr;
    if (!compiled)
        ThrowDom(DXMLDomException::codeInvalidArg, KernixString::XmlDomPath,
            QString::fromUtf8(path ? path : ""));
    xmlDocPtr doc = IsDocument(node) ? reinterpret_cast<xmlDocPtr>(node) : node->doc;
    xmlXPathContextPtr context = xmlXPathNewContext(doc);
    if (!context) {
        xmlXPathFreeCompExpr(compiled);
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomMemory);
    }
    context->node = node;
    if (variables) {
        for (const auto& [name, value] : variables->GetValues()) {
            xmlXPathObjectPtr object;
            switch (value.typeId()) {
            case QMetaType::Bool:
                object = xmlXPathNewBoolean(value.toBool());
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::ULong:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Double:
            case QMetaType::Float:
                object = xmlXPathNewFloat(value.toDouble());
                break;
            default:
                object = xmlXPathNewString(ToXml(value.toString().toUtf8()));
                break;
            }
            xmlXPathRegisterVariable(context, ToXml(name.toUtf8()), object);
        }
    }
    xmlXPathObjectPtr result = xmlXPathCompiledEval(compiled, context);
    xmlXPathFreeCompExpr(compiled);
    xmlXPathFreeContext(context);
    if (!result || result->type != XPATH_NODESET) {
        xmlXPathFreeObject(result);
        ThrowDom(
            DXMLDomException::codeInvalidArg, KernixString::XmlDomPath, QString::fromUtf8(path));
    }
    if (xmlNodeSetPtr set = result->nodesetval) {
        xmlXPathNodeSetSort(set);
        nodes.reserve(size_t(set->nodeNr));
        for (int i = 0; i < set->nodeNr; ++i) {
            // Namespace nodes are copies owned by the result, not nodes of the tree.
            if (set->nodeTab[i] && set->nodeTab[i]->type != XML_NAMESPACE_DECL)
                nodes.push_back(set->nodeTab[i]);
        }
    }
    xmlXPathFreeObject(result);
    return nodes;
}

} // namespace DXMLPrivate

using namespace DXMLPrivate;

// ---------------------------------------------------------------------------
// Creating and opening

DXMLDocumentPtr DXMLCreate()
{
    InitializeOnce();
    xmlDocPtr doc = xmlNewDoc(BAD_CAST "1.0");
    if (!doc)
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomMemory);
    return DXMLAccess::MakeDocument(std::make_shared<DXMLDocumentData>(doc));
}

void DXMLCreateEncodingHeader(const DXMLDocumentPtr& document)
{
    if (document.IsEmpty())
        ThrowDom(DXMLDomException::codePointer, KernixString::XmlDomEmpty);
    DXMLAccess::Data(document)->declaration = true;
}

DXMLNodePtr DXMLCreate(const DXMLDocumentPtr& document, const char* name)
{
    if (document.IsEmpty())
        return DXMLNodePtr();
    xmlDocPtr doc = DXMLAccess::Data(document)->doc;
    // A document holds one root element; a second one would not be XML.
    if (xmlDocGetRootElement(doc))
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomSecondRoot,
            QString::fromUtf8(name ? name : ""));
    xmlNodePtr element = NewElement(doc, name);
    AppendChild(reinterpret_cast<xmlNodePtr>(doc), element);
    return DXMLAccess::MakeNode(DXMLAccess::Data(document), element);
}

DXMLNodePtr DXMLCreate(const DXMLNodePtr& node, const char* name)
{
    xmlNodePtr parent = DXMLAccess::Node(node);
    if (!parent || IsDocument(parent))
        return DXMLNodePtr();
    if (parent->type != XML_ELEMENT_NODE)
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomNodeType);
    xmlNodePtr element = NewElement(parent->doc, name);
    AppendChild(parent, element);
    return DXMLAccess::MakeNode(DXMLAccess::Data(node), element);
}

DXMLDocumentPtr DXMLOpen(const QString& path)
{
    InitializeOnce();
    QByteArray bytes;
    xmlDocPtr doc = nullptr;
    if (ReadFile(path, bytes))
        doc = ParseBytes(bytes, QFile::encodeName(path), nullptr);
    if (!doc)
        DXMLThrowException(
            KernixFormatString(KernixString::XmlOpenFile, QFile::encodeName(path).constData()));
    return DXMLAccess::MakeDocument(WrapParsed(doc, StartsWithDeclaration(bytes)));
}

DXMLDocumentPtr DXMLOpenText(const QString& text)
{
    if (text.isEmpty())
        return DXMLDocumentPtr();
    InitializeOnce();
    // The text is Unicode already: its declaration's encoding does not apply.
    const QByteArray bytes = text.toUtf8();
    xmlDocPtr doc = ParseBytes(bytes, QByteArray(), "UTF-8");
    if (!doc)
        DXMLThrowException(KernixLoadString(KernixString::XmlOpenText));
    return DXMLAccess::MakeDocument(WrapParsed(doc, StartsWithDeclaration(bytes)));
}

namespace {

int AppendBytes(void* context, const char* data, int length)
{
    static_cast<QByteArray*>(context)->append(data, length);
    return length;
}

DXMLDocumentPtr OpenAnsiBytes(const char* data, qsizetype size)
{
    const qsizetype length = qstrnlen(data, size_t(size));
    return DXMLOpenText(DFromAnsi(QByteArrayView(data, length)));
}

} // namespace

DXMLDocumentPtr DXMLOpen(DState& state)
{
    if (state.IsEmpty())
        return DXMLDocumentPtr();
    const QByteArray& bytes = state.data();
    return OpenAnsiBytes(bytes.constData(), bytes.size());
}

DXMLDocumentPtr DXMLOpen(const DByteBuffer& buffer)
{
    if (buffer.GetSize() == 0)
        return DXMLDocumentPtr();
    return OpenAnsiBytes(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// ---------------------------------------------------------------------------
// Saving

void DXMLSave(const DXMLDocumentPtr& document, const QString& path, const QString& stylesheet)
{
    if (document.IsEmpty() || path.isEmpty())
        return;
    const DXMLDocumentData& data = *DXMLAccess::Data(document);
    if (stylesheet.isEmpty()) {
        WriteFile(path, Serialize(data, "UTF-8"));
        return;
    }

    const std::unique_ptr<Stylesheet> sheet = LoadStylesheet(stylesheet);
    xmlDocPtr result = Transform(*sheet, data.doc, stylesheet);
    QByteArray bytes;
    if (sheet->method.compare(u"xml", Qt::CaseInsensitive) == 0) {
        xmlChar* text = nullptr;
        int length = 0;
        const int rc = xsltSaveResultToString(&text, &length, result, sheet->style);
        if (rc == 0 && text)
            bytes = QByteArray(reinterpret_cast<const char*>(text), length);
        xmlFree(text);
    } else {
        // Any other output is written as text in code page 1252. An HTML page
        // names its character set in its content type, which the writer takes
        // from the stylesheet's output encoding: for the time of the writing the
        // stylesheet names code page 1252, so that the page says what it holds.
        // Characters that the code page lacks become character references.
        xmlCharEncodingHandlerPtr encoder = xmlFindCharEncodingHandler("windows-1252");
        xmlOutputBufferPtr output = xmlOutputBufferCreateIO(AppendBytes, nullptr, &bytes, encoder);
        if (output) {
            xmlChar* declared = sheet->style->encoding;
            sheet->style->encoding = xmlStrdup(BAD_CAST "windows-1252");
            xsltSaveResultTo(output, result, sheet->style);
            xmlFree(sheet->style->encoding);
            sheet->style->encoding = declared;
            xmlOutputBufferClose(output);
        }
        // Without the encoder the bytes are the result's own UTF-8.
        if (!encoder)
            bytes = DToAnsi(QString::fromUtf8(bytes));
    }
    xmlFreeDoc(result);
    WriteFile(path, bytes);
}

void DXMLSave(const DXMLDocumentPtr& document, QString& text)
{
    if (document.IsEmpty())
        return;
    text = QString::fromUtf8(Serialize(*DXMLAccess::Data(document), "UTF-8"));
}

void DXMLSave(const DXMLDocumentPtr& document, DByteBuffer& buffer)
{
    if (document.IsEmpty())
        return;
    QByteArray bytes = Serialize(*DXMLAccess::Data(document), "windows-1252");
    bytes.append('\0');
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
}

void DXMLSave(const DXMLDocumentPtr& document, DState& state)
{
    if (document.IsEmpty())
        return;
    QByteArray bytes = Serialize(*DXMLAccess::Data(document), "windows-1252");
    state.OpenToStore();
    bytes.append('\0');
    state.SetData(bytes.constData(), unsigned(bytes.size()));
}

// ---------------------------------------------------------------------------
// Validation and conversion

void DXMLValidate(
    const DXMLDocumentPtr& document, const QString& schemaPath, const QString& namespaceURI)
{
    if (document.IsEmpty())
        return;
    DXMLDocumentData& data = *DXMLAccess::Data(document);
    if (!schemaPath.isEmpty()) {
        QByteArray bytes;
        if (!ReadFile(schemaPath, bytes))
            ThrowDom(DXMLDomException::codeNotFound, KernixString::XmlDomSchema, schemaPath);
        xmlDocPtr schemaDoc = ParseBytes(bytes, QFile::encodeName(schemaPath), nullptr);
        if (!schemaDoc)
            ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomSchema, schemaPath);
        auto schema = std::make_shared<DXMLSchema>();
        {
            ErrorCatcher quiet;
            xmlSchemaParserCtxtPtr parser = xmlSchemaNewDocParserCtxt(schemaDoc);
            if (parser) {
                schema->schema = xmlSchemaParse(parser);
                xmlSchemaFreeParserCtxt(parser);
            }
        }
        // The compiled schema may point into its document: they go together.
        schema->doc = schemaDoc;
        if (!schema->schema)
            ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomSchema, schemaPath);
        if (FromXml(schema->schema->targetNamespace) != namespaceURI)
            ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomNamespace, namespaceURI);
        data.schema = std::move(schema);
    }
    // A document with no schema of its own is not checked: the locations that
    // its text names are outside input and are not followed.
    if (!data.schema)
        return;

    QString reason;
    int rc = -1;
    {
        ErrorCatcher catcher;
        xmlSchemaValidCtxtPtr validator = xmlSchemaNewValidCtxt(data.schema->schema);
        if (validator) {
            xmlSchemaSetValidStructuredErrors(validator, &ErrorCatcher::Catch, &catcher);
            rc = xmlSchemaValidateDoc(validator, data.doc);
            xmlSchemaFreeValidCtxt(validator);
        }
        reason = catcher.First();
    }
    if (rc > 0)
        DXMLThrowException(reason);
    if (rc < 0)
        ThrowDom(DXMLDomException::codeFail, KernixString::XmlDomValidate, reason);
}

QString DXMLGetProductSchemaPath()
{
    const QString folder = s_schemaFolder.isEmpty()
        ? QDir(DGetRunFolder()).filePath(QStringLiteral("Schema"))
        : s_schemaFolder;
    return QDir(folder).filePath(QStringLiteral("Quarvel.xsd"));
}

void DXMLSetSchemaFolder(const QString& folder)
{
    s_schemaFolder = folder;
}

void DXMLValidateQuarvel(const DXMLDocumentPtr& document)
{
    DXMLValidate(document, DXMLGetProductSchemaPath(), QString());
}

void DXMLConvert(DXMLDocumentPtr& document, const QString& stylesheet)
{
    if (stylesheet.isEmpty() || document.IsEmpty())
        return;
    const std::unique_ptr<Stylesheet> sheet = LoadStylesheet(stylesheet);
    xmlDocPtr result = Transform(*sheet, DXMLAccess::Data(document)->doc, stylesheet);
    auto data = std::make_shared<DXMLDocumentData>(result);
    const bool xmlOutput
        = !sheet->style->method || xmlStrEqual(sheet->style->method, BAD_CAST "xml");
    data->declaration = xmlOutput && sheet->style->omitXmlDeclaration != 1;
    document = DXMLAccess::MakeDocument(std::move(data));
}

// ---------------------------------------------------------------------------
// Navigation

long DXMLCount(const DXMLNodePtr& node, const char* path)
{
    if (node.IsEmpty())
        return 0;
    return long(Select(DXMLAccess::Node(node), path, nullptr).size());
}

long DXMLCount(const DXMLNodePtr& node, const char* path, const DXMLVariables& variables)
{
    if (node.IsEmpty())
        return 0;
    return long(Select(DXMLAccess::Node(node), path, &variables).size());
}

DXMLNodePtr DXMLSelectSingle(const DXMLNodePtr& node, const char* path)
{
    return DXMLSelectSingle(node, path, DXMLVariables());
}

DXMLNodePtr DXMLSelectSingle(
    const DXMLNodePtr& node, const char* path, const DXMLVariables& variables)
{
    if (node.IsEmpty())
        return DXMLNodePtr();
    const std::vector<xmlNodePtr> nodes = Select(DXMLAccess::Node(node), path, &variables);
    return nodes.empty() ? DXMLNodePtr() : DXMLAccess::MakeNode(DXMLAccess::Data(node), nodes[0]);
}

QList<DXMLNodePtr> DXMLSelect(
    const DXMLNodePtr& node, const char* path, const DXMLVariables& variables)
{
    QList<DXMLNodePtr> list;
    if (node.IsEmpty())
        return list;
    for (xmlNodePtr selected : Select(DXMLAccess::Node(node), path, &variables))
        list.append(DXMLAccess::MakeNode(DXMLAccess::Data(node), selected));
    return list;
}

namespace {

void Detach(DXMLDocumentData& data, xmlNodePtr node)
{
    data.detached.reserve(data.detached.size() + 1);
    xmlUnlinkNode(node);
    data.detached.push_back(node);
}

} // namespace

void DXMLRemove(const DXMLNodePtr& node)
{
    xmlNodePtr target = DXMLAccess::Node(node);
    if (!target)
        ThrowDom(DXMLDomException::codePointer, KernixString::XmlDomEmpty);
    // Attributes are not children of their element, as in the DOM.
    if (!target->parent || target->type == XML_ATTRIBUTE_NODE || IsDocument(target))
        return;
    Detach(*DXMLAccess::Data(node), target);
}

void DXMLRemove(const DXMLNodePtr& node, const char* path)
{
    xmlNodePtr parent = DXMLAccess::Node(node);
    if (!parent)
        return;
    const std::vector<xmlNodePtr> nodes = Select(parent, path, nullptr);
    for (xmlNodePtr child : nodes) {
        if (child->parent != parent || child->type == XML_ATTRIBUTE_NODE)
            ThrowDom(DXMLDomException::codeInvalidArg, KernixString::XmlDomNotChild);
        Detach(*DXMLAccess::Data(node), child);
    }
}
