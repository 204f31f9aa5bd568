#pragma once

// The common face of every element of a print layout (document, printer, section,
// row, column, head and foot): identity for the user, the link to the parent, the
// hooks of the XML print model, the fixed texts it carries and the flag byte that
// says whether the user customised it, whether it changed, whether the last print
// used it and whether it is selected for a tool.

#include <folion/folion_export.h>

#include <QString>
#include <QStringList>

class DPFont;
class DPPropertyExchange;
class QWidget;
class ScribaDocument;
class DXMLNodePtr;

class FOLION_EXPORT DPObject
{
public:
    // Bits of the flag byte.
    enum : unsigned char {
        propertyCustom = 1,
        propertyChanged = 2,
        propertyUsed = 4,
        propertySelected = 8,
    };

    DPObject();
    DPObject(const DPObject&) = default;
    DPObject& operator=(const DPObject&) = default;
    virtual ~DPObject();

    virtual DPObject* GetParentObject() const;
    virtual QString GetName() const;
    virtual QString GetType() const;
    virtual QString GetDataType() const;

    // The object's own modal property dialog: 1 when the user confirmed and the
    // object took the values (bits 1 and 2 set), 0 otherwise and when the object
    // has none.
    virtual int Property(QWidget* parent);
    // Fills the property grid from the object or writes it back (the exchange
    // knows which); overrides call this first, then add their own items in the
    // same order in both directions.
    virtual void PropertyExchange(DPPropertyExchange& exchange);

    virtual void LoadFromXML(const DXMLNodePtr& node);
    virtual void SaveToXML(const DXMLNodePtr& node);

    // Fixed texts: 0 rich text, 1 one-line plain text, 2 plain text of several lines.
    virtual int FTCount();
    virtual int FTType(int index);
    virtual int FTGet(int index, QString& text, const QStringList* languages);
    virtual void FTSet(int index, const QString& text, const QStringList* languages);
    // The rich-text fixed texts (kind 0) as documents: 1 when the text is that of
    // exactly the languages asked; the base has none.
    virtual int FTGetDocument(int index, ScribaDocument& document, const QStringList* languages);
    virtual void FTSetDocument(
        int index, const ScribaDocument& document, const QStringList* languages);

    // 1 when any bit of the mask is set; containers also ask their children.
    virtual int IsProperty(int mask) const;
    virtual void SetUsed();
    virtual void ToolsSetDefaultFont();
    virtual void ToolsSetFont(DPFont& column, DPFont& headFoot, int flags);

    void SetProperty(int mask) { m_nProperty |= static_cast<unsigned char>(mask); }
    void ResetProperty(int mask) { m_nProperty &= static_cast<unsigned char>(~mask); }
    void SetSelected(int selected);
    unsigned char GetPropertyByte() const { return m_nProperty; }

protected:
    // Stops, and waits for, every pagination that reads this object: the
    // destructor of each layout class calls it first, so that no part of a
    // document goes while a thread still lays its pages out. A class of a module
    // that derives from a layout class, or a document whose destructor undoes
    // what its pagination hooks read, calls it first in its own destructor.
    void StopPagination() const;

private:
    unsigned char m_nProperty = 0;
};
