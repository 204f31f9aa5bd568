#include <folion/DAvedeer.h>
#include <folion/DPColumn.h>
#include <folion/DPHeadFoot.h>
#include <folion/DPSection.h>
#include <folion/Folion.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <QDate>
#include <QFileDialog>
#include <QLocale>

#include "document/DPRecordList.h"

// ---- library ---------------------------------------------------------------------

extern "C" const char* FolionVersion()
{
    static const QByteArray text = [] {
        const QDate date = QLocale::c().toDate(
            QString::fromLatin1(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
        return QStringLiteral("Folion del %1/%2/%3")
            .arg(date.day())
            .arg(date.month())
            .arg(date.year())
            .toLatin1();
    }();
    return text.constData();
}

DResourceLanguage& FolionResource()
{
    static const DResourceHandle handle(QStringLiteral(":/folion"));
    static DResourceLanguage resources(handle, QStringLiteral("Folion"));
    return resources;
}

QString FolionLoadString(unsigned id)
{
    return FolionResource().LoadStringA(id);
}

// ---- Folion ----------------------------------------------------------------------

Folion::Folion() = default;

Folion::Folion(long id, const QString& name)
    : m_nId(id)
    , m_strName(name)
{
}

Folion::~Folion()
{
    // A document that goes before its printer leaves the printer's list, so that
    // ending printing never reaches it.
    if (m_pPrinter)
        m_pPrinter->PrintRemove(this);
}

void Folion::SetId(long id, const QString& name)
{
    m_nId = id;
    m_strName = name;
}

QString Folion::GetName() const
{
    return m_strName;
}

QString Folion::GetType() const
{
    return FolionLoadString(15307);
}

void Folion::Define()
{
    RemoveAll();
}

void Folion::OnProcessInit()
{
}

void Folion::OnProcess()
{
}

void Folion::SectionAdd(DPSection& section, long id, const QString& name)
{
    section.SetId(id, name);
    SectionAdd(&section);
}

void Folion::SectionAdd(DPSection* section)
{
    section->SetPrint(this);
    m_sections.append(section);
}

DPSection* Folion::SectionFind(long id) const
{
    for (DPSection* section : m_sections)
        if (section->GetId() == id)
            return section;
    return nullptr;
}

void Folion::HeadFootAdd(DPHeadFoot& element, long id, const QString& name, const DPSize& size)
{
    element.SetId(id, name);
    HeadFootAdd(&element, size);
}

void Folion::HeadFootAdd(DPHeadFoot& element, long id, const DPSize& size)
{
    HeadFootAdd(element, id, QString(), size);
}

void Folion::HeadFootAdd(DPHeadFoot* element, const DPSize& size)
{
    element->SetSize(size);
    element->SetPrint(this);
    element->SetContainer(nullptr);
    element->SetCommon(&m_common);
    m_common.Add(element);
}

void Folion::HeadFootUse(DPHeadFoot* hf)
{
    DPHeadFootContainer* container = hf ? hf->GetContainer() : nullptr;
    if (!container || !m_pPrinter)
        return;
    if (m_pPrinter->GetProcessRow() == container->GetRow())
        return;
    DPSection* section = m_pPrinter->GetProcessSection();
    if (!section)
        return;
    for (int r = 0; r < section->RowCount(); ++r) {
        if (section->RowGet(r) == container->GetRow()) {
            RowUse(section->RowGet(r), 1);
            return;
        }
    }
}

DPHeadFoot* Folion::HeadFootFind(long id) const
{
    return m_common.Find(id);
}

void Folion::RemoveAll()
{
    for (DPSection* section : m_sections)
        section->RemoveAll();
    m_sections.clear();
    for (DPHeadFoot* element : m_common.Elements())
        element->SetCommon(nullptr);
    m_common.RemoveAll();
}

DPRow* Folion::GetRow(DPRow* row, const DPSize& size) const
{
    if (size.IsValue())
        return nullptr;
    if (row && row->GetPrint() != this)
        return nullptr;
    if (size.GetRow() == 0)
        return row;
    if (size.GetSection() != 0 || row) {
        DPSection* section
            = size.GetSection() != 0 ? SectionFind(size.GetSection()) : row->GetSection();
        return section ? section->RowFind(size.GetRow()) : nullptr;
    }
    return nullptr;
}

int Folion::CheckWidthLoop(const DPSize& size, DPRow* row, DPColumn* column) const
{
    if (size.IsValue())
        return 0;
    QList<const DPColumn*> list;
    if (column)
        list.append(column);
    // Resolves one reference and walks its range; 1 or 0 ends the check, -1 goes on.
    auto walk = [&](const DPSize& reference) -> int {
        DPRow* target = GetRow(row, reference);
        int from = 0, to = 0;
        if (!target
            || !target->ColumnRange(
                reference.GetFirstColumn(), reference.GetLastColumn(), from, to))
            return 1;
        for (int i = from; i <= to; ++i) {
            const DPColumn* c = target->ColumnGet(i);
            // The column that is to carry the reference: whatever width it has now,
            // reaching it again closes a cycle.
            if (column && c == column)
                return 1;
            const DPSize& own = c->GetSize();
            if (own.IsValue()) {
                if (own.GetValue() < 0)
                    return 0;
                continue;
            }
            if (list.contains(c))
                return 1;
            list.append(c);
        }
        return -1;
    };
    int answer = walk(size);
    if (answer >= 0)
        return answer;
    for (int i = column ? 1 : 0; i < list.size(); ++i) {
        answer = walk(list[i]->GetSize());
        if (answer >= 0)
            return answer;
    }
    return 0;
}

int Folion::IsProperty(int mask) const
{
    if (DPObject::IsProperty(mask))
        return 1;
    for (DPSection* section : m_sections)
        if (section->IsProperty(mask))
            return 1;
    for (DPHeadFoot* element : m_common.Elements())
        if (element->IsProperty(mask))
            return 1;
    return 0;
}

void Folion::LoadFromXML(DResourceLanguage* resources, unsigned id)
{
    if (!resources)
        return;
    LoadFromXMLText(resources->LoadStringA(id, QStringLiteral("FOLION")));
}

void Folion::LoadFromXMLText(const QString& text)
{
    if (text.isEmpty())
        return;
    try {
        const DXMLDocumentPtr document = DXMLOpenText(text);
        const DXMLNodePtr print = DXMLSelectSingle(document, "Print");
        if (print.IsEmpty())
            return;
        long id = 0;
        DXMLGetAttrib(print, "id", id);
        if (id != m_nId)
            return;
        LoadFromXML(print);
    } catch (const DException&) {
        // A model that does not parse leaves the document as the code defined it.
    }
}

void Folion::LoadFromXML(const DXMLNodePtr& node)
{
    QString name;
    if (DXMLGetAttrib(node, "name", name))
        m_strName = name;
    for (const DXMLNodePtr& child : DXMLSelect(node, "HeadFoot")) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        if (id == 0)
            continue;
        if (DPHeadFoot* element = HeadFootFind(id))
            element->LoadFromXML(child);
    }
    for (const DXMLNodePtr& child : DXMLSelect(node, "Section")) {
        long id = 0;
        DXMLGetAttrib(child, "id", id);
        if (id == 0)
            continue;
        if (DPSection* section = SectionFind(id))
            section->LoadFromXML(child);
    }
}

void Folion::SaveToXML(const DXMLNodePtr& node)
{
    DXMLSetAttrib(node, "name", m_strName);
    for (DPHeadFoot* element : m_common.Elements()) {
        const DXMLNodePtr child = DXMLCreate(node, "HeadFoot");
        DXMLSetAttrib(child, "id", element->GetId());
        element->SaveToXML(child);
    }
    for (DPSection* section : m_sections) {
        const DXMLNodePtr child = DXMLCreate(node, "Section");
        DXMLSetAttrib(child, "id", section->GetId());
        section->SaveToXML(child);
    }
}

QString Folion::SaveToXMLText()
{
    const DXMLDocumentPtr document = DXMLCreate();
    DXMLCreateEncodingHeader(document);
    const DXMLNodePtr root = DXMLCreate(document, "Print");
    DXMLSetAttrib(root, "id", m_nId);
    SaveToXML(root);
    QString text;
    DXMLSave(document, text);
    return text;
}

QString Folion::GetXMLFileName() const
{
    QString name = m_strName;
    name.remove(QLatin1Char(' '));
    return QStringLiteral("Print") + name + QStringLiteral(".xml");
}

void Folion::SaveToXMLFile(const QString& path)
{
    const DXMLDocumentPtr document = DXMLCreate();
    DXMLCreateEncodingHeader(document);
    const DXMLNodePtr root = DXMLCreate(document, "Print");
    DXMLSetAttrib(root, "id", m_nId);
    SaveToXML(root);
    DXMLSave(document, path, QString());
}

bool Folion::SaveToXML(QWidget* parent)
{
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("Output XML"),
        GetXMLFileName(), QStringLiteral("File XML (*.xml);;Tutti i file (*)"));
    if (path.isEmpty())
        return false;
    try {
        SaveToXMLFile(path);
    } catch (const DException& e) {
        DResourceLanguage::MessageBoxA(e.GetErrorMessage(), DMB::OK | DMB::ICONERROR);
        return false;
    }
    return true;
}

void Folion::SerializeProperty(DArchive& ar, unsigned version)
{
    if (ar.IsStoring()) {
        ar << quint8(1);
        qint32 count = 0;
        for (DPSection* section : m_sections)
            if (section->IsProperty(propertyCustom))
                ++count;
        ar << count;
        for (DPSection* section : m_sections) {
            if (!section->IsProperty(propertyCustom))
                continue;
            ar << qint32(section->GetId());
            const long position = ar.BeginSession();
            section->SerializeProperty(ar, version);
            ar.EndSession(position);
        }
        m_common.SerializeProperty(ar, version);
    } else {
        if (version > 102) {
            quint8 record = 0;
            ar >> record;
        }
        qint32 count = 0;
        ar >> count;
        DPReadRecords(ar, version, count, [this](qint32 id) { return SectionFind(id); });
        m_common.SerializeProperty(ar, version);
    }
}

// ---- producing calls --------------------------------------------------------------

void Folion::SectionUse(DPSection* section, long value)
{
    m_pPrinter->SectionUse(section, value);
}

void Folion::OnPaginateInit()
{
}

DPObject* Folion::GetChildObject(int index) const
{
    return SectionGet(index);
}

void Folion::SaveProperty()
{
}

void Folion::LoadProperty()
{
}

void Folion::OnPaginateSection(long, long)
{
}

void Folion::OnRtfInit()
{
    const QStringList* languages = m_pPrinter ? &m_pPrinter->GetLanguage() : nullptr;
    for (DPSection* section : std::as_const(m_sections))
        section->OnRtfInit();
    for (DPHeadFoot* element : m_common.Elements())
        element->OnPaginateInit(languages);
}

void Folion::OnRtfSection(DPRtfWriteArchive&, long, long)
{
}

void Folion::OnExcelInit()
{
    const QStringList* languages = m_pPrinter ? &m_pPrinter->GetLanguage() : nullptr;
    for (DPSection* section : std::as_const(m_sections))
        section->OnExcelInit();
    for (DPHeadFoot* element : m_common.Elements())
        element->OnPaginateInit(languages);
}

void Folion::OnExcelSection(DPExcelWriteArchive&, long, long)
{
}

int Folion::IndexAdd(const QString& name, const QString& text, int level)
{
    return m_pPrinter->IndexAdd(name, text, level);
}

int Folion::DocumentMapAdd(const QString& text, int level)
{
    return m_pPrinter->DocumentMapAdd(text, level);
}

DPFont Folion::GetFont(const DPFont& font) const
{
    return m_pPrinter ? m_pPrinter->GetFont(font) : font;
}

void Folion::RowUse(DPRow* row, int use)
{
    m_pPrinter->RowUse(row, use);
}

void Folion::RowPrint()
{
    m_pPrinter->RowPrint();
}

void Folion::RowLock()
{
    m_pPrinter->RowLock();
}

void Folion::RowSetData()
{
    m_pPrinter->RowSetData();
}

void Folion::PagePrint()
{
    m_pPrinter->PagePrint();
}

void Folion::PageBlankPrint()
{
    m_pPrinter->PageBlankPrint();
}

void Folion::RowBlankPrint()
{
    m_pPrinter->RowBlankPrint();
}

void Folion::RowColumn(DPColumn* column)
{
    m_pPrinter->RowColumn(column);
}

void Folion::RowCommonHead()
{
    m_pPrinter->RowCommonHead();
}

void Folion::RowCommonFoot()
{
    m_pPrinter->RowCommonFoot();
}

void Folion::HeadAvede()
{
    m_pPrinter->HeadAvede();
}

void Folion::HeadUserPrint()
{
    m_pPrinter->HeadUserPrint();
}

void Folion::PageSetNumber(int number)
{
    m_pPrinter->PageSetNumber(number);
}

void Folion::UseTotalPages()
{
    m_pPrinter->UseTotalPages();
}

void Folion::ProcessCancel()
{
    m_pPrinter->ProcessCancel();
}
