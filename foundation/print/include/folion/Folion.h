#pragma once

// The print document that every module's reports derive from. A module defines
// its sections, rows, columns and common heads and feet in code (Define) and may
// apply the document level of an XML print model from its resources; it hands the
// document to a printer object (DAvedeer), whose preparation calls OnProcess, in
// which the module writes rows with the producing calls forwarded here.
//
// The lists of sections and of common heads and feet hold pointers to objects
// that the module owns (usually members of its document class); emptying the
// lists never deletes them.

#include <folion/DPHeadFootCommon.h>
#include <folion/DPObject.h>
#include <folion/DPSize.h>
#include <folion/folion_export.h>

#include <QList>
#include <QString>

class DAvedeer;
class DArchive;
class DPExcelWriteArchive;
class DPRtfWriteArchive;
class DPColumn;
class DPHeadFoot;
class DPRow;
class DPSection;
class DResourceLanguage;
class DXMLNodePtr;
class QWidget;

// "Folion del d/m/yyyy", built once.
extern "C" FOLION_EXPORT const char* FolionVersion();

// The library's strings in the interface language.
FOLION_EXPORT QString FolionLoadString(unsigned id);
FOLION_EXPORT DResourceLanguage& FolionResource();

class FOLION_EXPORT Folion : public DPObject
{
public:
    Folion();
    Folion(long id, const QString& name);
    ~Folion() override;

    void SetId(long id, const QString& name);
    long GetId() const { return m_nId; }
    QString GetName() const override;
    QString GetType() const override;
    void SetPrinter(DAvedeer* printer) { m_pPrinter = printer; }
    DAvedeer* GetPrinter() const { return m_pPrinter; }

    // Defining the layout: called by the printer when printing is prepared. The
    // default empties the lists.
    virtual void Define();
    // Processing: the module's producing calls.
    virtual void OnProcessInit();
    virtual void OnProcess();

    // Sections.
    void SectionAdd(DPSection& section, long id, const QString& name = QString());
    void SectionAdd(DPSection* section);
    DPSection* SectionFind(long id) const;
    int SectionCount() const { return static_cast<int>(m_sections.size()); }
    DPSection* SectionGet(int index) const { return m_sections.value(index); }

    // Common heads and feet: registered here with their id, name and size, then
    // shown by the head or foot lines of the rows that take them (the common
    // form of DPHeadFootContainer::HeadAdd and FootAdd); an element that no row
    // takes stands at the top or foot of every page.
    void HeadFootAdd(DPHeadFoot& element, long id, const QString& name, const DPSize& size);
    void HeadFootAdd(DPHeadFoot& element, long id, const DPSize& size);
    void HeadFootAdd(DPHeadFoot* element, const DPSize& size);
    DPHeadFoot* HeadFootFind(long id) const;
    int HeadFootCount() const { return m_common.Count(); }
    DPHeadFoot* HeadFootGet(int index) const { return m_common.Elements().value(index); }
    DPHeadFootCommon& GetHeadFootCommon() { return m_common; }
    const DPHeadFootCommon& GetHeadFootCommon() const { return m_common; }
    // 1 when the set is this document's own.
    int IsSameHeadFootCommon(const DPHeadFootCommon* common) const { return common == &m_common; }
    // After a module changed data in one row: every row that shows a common
    // element whose data changed in one of them hands the data over too.
    void HeadFootChangeAlign() { m_common.ProcessHeadFootChangeAlign(); }
    // A data head or foot takes new data while the document is filled: the row of
    // the section being filled whose lines hold it comes into use (nothing for a
    // common element, or when that row is in use already).
    void HeadFootUse(DPHeadFoot* hf);

    void RemoveAll();

    // Width references between columns.
    DPRow* GetRow(DPRow* row, const DPSize& size) const;
    // 1 when the reference points nowhere or forms a cycle, else 0.
    int CheckWidthLoop(const DPSize& size, DPRow* row, DPColumn* column) const;

    int IsProperty(int mask) const override;

    // The document level of an XML print model: the "FOLION" resource of a module.
    void LoadFromXML(DResourceLanguage* resources, unsigned id);
    void LoadFromXMLText(const QString& text);
    void LoadFromXML(const DXMLNodePtr& node) override;
    void SaveToXML(const DXMLNodePtr& node) override;
    // The whole model as a text ("Print" root with its sections).
    QString SaveToXMLText();
    // "Output XML": "Print" and the name without blanks, with the extension "xml".
    QString GetXMLFileName() const;
    // Writes the model to the file; failures raise the XML exception.
    void SaveToXMLFile(const QString& path);
    // Asks for the file (the dialog asks before replacing one) and writes it; a
    // failure is shown with its own message. False when nothing was written.
    bool SaveToXML(QWidget* parent);

    // The document's record in the saved state: record version 1 (from stream
    // version 103), the count of customised sections, per section its id and a
    // session with its record, then the record of the common heads and feet
    // (record version 1, the count of customised elements, per element its id and
    // a session with its record).
    void SerializeProperty(DArchive& ar, unsigned version);

    // The sections as children of the document, for tools that walk a layout.
    int CountChildObject() const { return SectionCount(); }
    DPObject* GetChildObject(int index) const;
    // Hooks for documents that keep more than the printer's saved state: called
    // after the printer saved, or loaded, its state.
    virtual void SaveProperty();
    virtual void LoadProperty();
    // Called on the pagination thread when the document comes into use in a pass;
    // its sections, rows and elements are prepared by the printer already.
    virtual void OnPaginateInit();
    // Called on the pagination thread when a section comes into use, with the
    // value its SectionUse gave.
    virtual void OnPaginateSection(long section, long value);
    // The exports that replay the print: the document comes into use (its
    // sections and common heads and feet start from scratch), and a section
    // comes into use with its value, where the document may write content of its
    // own at the section's start.
    virtual void OnRtfInit();
    virtual void OnRtfSection(DPRtfWriteArchive& ar, long section, long value);
    virtual void OnExcelInit();
    virtual void OnExcelSection(DPExcelWriteArchive& ar, long section, long value);

    // Producing calls, forwarded to the printer.
    void SectionUse(DPSection* section, long value = 0);
    void RowUse(DPRow* row, int use = 1);
    void RowPrint();
    void RowLock();
    void RowSetData();
    void PagePrint();
    void PageBlankPrint();
    void RowBlankPrint();
    void RowColumn(DPColumn* column);
    void RowCommonHead();
    void RowCommonFoot();
    void HeadAvede();
    void HeadUserPrint();
    void PageSetNumber(int number);
    int IndexAdd(const QString& name, const QString& text, int level);
    int DocumentMapAdd(const QString& text, int level);
    // The font with the printer's styles resolved.
    DPFont GetFont(const DPFont& font) const;
    void UseTotalPages();
    void ProcessCancel();

private:
    long m_nId = 0;
    QString m_strName;
    DAvedeer* m_pPrinter = nullptr;
    QList<DPSection*> m_sections;
    DPHeadFootCommon m_common;
};
