#pragma once

// XML documents of the suite: archive exchange files, print models, permission
// exports, clipboard data, saved states. Documents and their nodes are held
// through reference-counted handles; an empty handle stands for no document or
// no node, and every function given one does nothing (or returns an empty
// handle, 0 or false) unless said otherwise. A document handle is also a node
// handle. Nodes stay valid as long as a handle refers to them, also after
// their removal from the tree.
//
// Element names and paths are UTF-8 texts of the program. Paths are XPath 1.0
// expressions evaluated from the node given; values that come from data are
// never pasted into a path but bound as variables (DXMLVariables) and written
// there as $name.
//
// Outside files and texts are parsed without entity expansion, without loading
// DTDs and without network access; stylesheets run with file writing and
// network access forbidden.
//
// The saved file form of a document made by DXMLCreate(), DXMLCreateEncodingHeader
// and then its root element is
//     <?xml version="1.0" encoding="UTF-8"?> CR LF
//     the root element without indentation or added line breaks, empty elements
//     self-closing, attributes in creation order within double quotes; CR LF
// in UTF-8. The in-memory text (DXMLSave to a text, byte buffer or state) is the
// same, except that the byte buffer and state hold it in code page 1252 with the
// characters outside that code page written as character references.

#include <kernix/DXMLException.h>
#include <kernix/kernix_export.h>

#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class DByteBuffer;
class DState;
class DXMLDocumentPtr;
struct DXMLDocumentData;

class KERNIX_EXPORT DXMLNodePtr
{
public:
    // Node types, in the DOM's numbering.
    enum NodeType {
        typeNone = 0,
        typeElement = 1,
        typeAttribute = 2,
        typeText = 3,
        typeCData = 4,
        typeEntityReference = 5,
        typeProcessingInstruction = 7,
        typeComment = 8,
        typeDocument = 9,
        typeDocumentType = 10,
        typeOther = 12,
    };

    DXMLNodePtr();
    DXMLNodePtr(const DXMLNodePtr&);
    DXMLNodePtr(DXMLNodePtr&&) noexcept;
    DXMLNodePtr& operator=(const DXMLNodePtr&);
    DXMLNodePtr& operator=(DXMLNodePtr&&) noexcept;
    virtual ~DXMLNodePtr();

    bool IsEmpty() const { return m_pNode == nullptr; }
    explicit operator bool() const { return m_pNode != nullptr; }
    // Lets go of the node (the document goes when its last handle does).
    void Release();

    // The same node of the same document.
    bool operator==(const DXMLNodePtr& other) const { return m_pNode == other.m_pNode; }

    NodeType GetNodeType() const;
    // The qualified name of an element, attribute or processing instruction; empty
    // for other nodes.
    QString GetNodeName() const;
    // The text of a text, CDATA, comment or attribute node, exactly as the document
    // holds it (no program-level unescaping, see DXMLValue.h).
    QString GetNodeText() const;

    DXMLNodePtr GetParentNode() const;
    DXMLNodePtr GetFirstChild() const;
    DXMLNodePtr GetNextSibling() const;
    // The document that the node belongs to; empty for a document itself.
    DXMLDocumentPtr GetOwnerDocument() const;

protected:
    DXMLNodePtr(std::shared_ptr<DXMLDocumentData> document, void* node);

    std::shared_ptr<DXMLDocumentData> m_document;
    void* m_pNode = nullptr;

    friend struct DXMLAccess;
};

class KERNIX_EXPORT DXMLDocumentPtr : public DXMLNodePtr
{
public:
    DXMLDocumentPtr();
    ~DXMLDocumentPtr() override;

private:
    explicit DXMLDocumentPtr(std::shared_ptr<DXMLDocumentData> document);

    friend struct DXMLAccess;
};

// Values bound to the variables of a path: strings, numbers (anything that
// converts to a double) and booleans. Texts written by the string setters of
// DXMLValue.h are held in their escaped form: compare them with
// DXMLEscape(text, attribute).
class KERNIX_EXPORT DXMLVariables
{
public:
    DXMLVariables();
    DXMLVariables(std::initializer_list<std::pair<QString, QVariant>> values);
    ~DXMLVariables();

    DXMLVariables& Set(const QString& name, const QVariant& value);
    const QList<std::pair<QString, QVariant>>& GetValues() const { return m_values; }

private:
    QList<std::pair<QString, QVariant>> m_values;
};

// Creating and opening. The openers raise DXMLException (1017, 1018) for a file or
// text that does not parse; the document is never half loaded.
KERNIX_EXPORT DXMLDocumentPtr DXMLCreate();
// Marks the document to be saved with the declaration version 1.0, encoding UTF-8.
// An empty handle raises DXMLDomException.
KERNIX_EXPORT void DXMLCreateEncodingHeader(const DXMLDocumentPtr& document);
// The document's root element (appended as its last child).
KERNIX_EXPORT DXMLNodePtr DXMLCreate(const DXMLDocumentPtr& document, const char* name);
// A new last child element; empty when the node is a document (use the overload
// above for the root).
KERNIX_EXPORT DXMLNodePtr DXMLCreate(const DXMLNodePtr& node, const char* name);
KERNIX_EXPORT DXMLDocumentPtr DXMLOpen(const QString& path);
// An empty text gives an empty handle.
KERNIX_EXPORT DXMLDocumentPtr DXMLOpenText(const QString& text);
// The state's or buffer's bytes read as a code page 1252 text up to the first zero;
// an empty state or buffer gives an empty handle.
KERNIX_EXPORT DXMLDocumentPtr DXMLOpen(DState& state);
KERNIX_EXPORT DXMLDocumentPtr DXMLOpen(const DByteBuffer& buffer);

// Saving. Without a stylesheet the document is written in the saved file form.
// With one, the document is transformed: when the stylesheet's output method is
// "xml" (any letter case) the result is written as the stylesheet's output
// describes it; for any other method, or none, the result text is written in code
// page 1252, and the character set that an HTML page's content type or a
// declaration in the text names is that code page (characters it lacks become
// character references). A stylesheet that does not load raises DXMLException (1020) and
// writes nothing. The stylesheet path is required so that a path can never be
// mistaken for the text overload below.
KERNIX_EXPORT void DXMLSave(
    const DXMLDocumentPtr& document, const QString& path, const QString& stylesheet);
// The in-memory text; an empty handle leaves the target unchanged.
KERNIX_EXPORT void DXMLSave(const DXMLDocumentPtr& document, QString& text);
// The text with its terminating zero (size = length + 1).
KERNIX_EXPORT void DXMLSave(const DXMLDocumentPtr& document, DByteBuffer& buffer);
// The state emptied, then the text and one zero byte.
KERNIX_EXPORT void DXMLSave(const DXMLDocumentPtr& document, DState& state);

// Validation. With a schema path, the schema (whose target namespace must be the
// namespace given, empty for none) becomes the document's schema; a schema that
// cannot be loaded raises DXMLDomException. Without one, the document is checked
// against the schema given to it before, if any. A document that the schema
// refuses raises DXMLException with "XML: " and the reason of the first error.
KERNIX_EXPORT void DXMLValidate(const DXMLDocumentPtr& document, const QString& schemaPath,
    const QString& namespaceURI = QString());
// Against the product schema "Quarvel.xsd" in the folder "Schema" beside the
// program (or in the folder set with DXMLSetSchemaFolder).
KERNIX_EXPORT void DXMLValidateQuarvel(const DXMLDocumentPtr& document);
KERNIX_EXPORT QString DXMLGetProductSchemaPath();
// Another folder for the product schema (tests, installations that keep it
// elsewhere); an empty folder goes back to the one beside the program.
KERNIX_EXPORT void DXMLSetSchemaFolder(const QString& folder);

// Replaces the caller's handle by the document that the stylesheet makes of it;
// the handle is changed only after a successful transformation.
KERNIX_EXPORT void DXMLConvert(DXMLDocumentPtr& document, const QString& stylesheet);

// Navigation. A path that is not a valid node-set expression raises
// DXMLDomException.
KERNIX_EXPORT long DXMLCount(const DXMLNodePtr& node, const char* path);
KERNIX_EXPORT long DXMLCount(
    const DXMLNodePtr& node, const char* path, const DXMLVariables& variables);
KERNIX_EXPORT DXMLNodePtr DXMLSelectSingle(const DXMLNodePtr& node, const char* path);
KERNIX_EXPORT DXMLNodePtr DXMLSelectSingle(
    const DXMLNodePtr& node, const char* path, const DXMLVariables& variables);
// Every node that the path selects, in document order.
KERNIX_EXPORT QList<DXMLNodePtr> DXMLSelect(
    const DXMLNodePtr& node, const char* path, const DXMLVariables& variables = {});
// Removes the node from its parent (nothing when it has none); an empty handle
// raises DXMLDomException.
KERNIX_EXPORT void DXMLRemove(const DXMLNodePtr& node);
// Removes the selected nodes, in document order, from the node's children; a
// selected node that is not a child raises DXMLDomException at its turn, after the
// removals before it.
KERNIX_EXPORT void DXMLRemove(const DXMLNodePtr& node, const char* path);
