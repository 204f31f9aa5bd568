#pragma once

// A property exchange: one pass that either stores values into an XML section
// tree or loads them from it, so that one function describes both directions.
// Sections are elements, values are attributes; a value missing when loading
// takes its default.

#include <lattix/lattix_export.h>

#include <kernix/DXMLDocument.h>

#include <QString>

#include <vector>

class LATTIX_EXPORT LattixPropExchange
{
public:
    // A storing exchange builds a new document with the root element; a loading
    // one reads the given document (an empty handle: every value its default).
    LattixPropExchange(bool loading, const DXMLDocumentPtr& document, const char* root);
    ~LattixPropExchange();

    bool IsLoading() const { return m_bLoading; }
    const DXMLDocumentPtr& GetDocument() const { return m_document; }

    // Opens the child section of that name (created when storing), until the
    // matching CloseSection.
    void OpenSection(const char* name);
    void CloseSection();
    // The sections of that name under the open one: when storing, count new ones;
    // when loading, those present. Each is entered with EnterItem and left with
    // CloseSection.
    int BeginItems(const char* name, int count);
    void EnterItem(int index);

    void Exchange(const char* key, int& value, int defaultValue);
    void Exchange(const char* key, unsigned& value, unsigned defaultValue);
    void Exchange(const char* key, bool& value, bool defaultValue);
    void Exchange(const char* key, QString& value, const QString& defaultValue);

private:
    DXMLNodePtr Current() const { return m_path.back(); }

    bool m_bLoading;
    DXMLDocumentPtr m_document;
    std::vector<DXMLNodePtr> m_path;
    std::vector<DXMLNodePtr> m_items;
};
