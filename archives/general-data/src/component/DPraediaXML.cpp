// The general data in the XML exchange of archives: a "Praedia" element with
// one "Praedium" per item, nested as the tree; tables carry their columns, rows
// and cells. The tree is walked depth-first in tree order on both sides. On
// import, cells are matched to their columns by comparing the "NomeColonna"
// texts in code, so a column name never becomes part of a query.

#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchiviDialogs.h>

#include <kernix/DProgress.h>
#include <kernix/DXMLDocument.h>
#include <kernix/DXMLValue.h>

#include <scriba/ScribaXML.h>

#include <tabex/TabexColumnXML.h>

#include <deque>

namespace {

const char* const kindNames[] = {"Rtf", "Testo", "Numero", "Data", "Tabella", "CasellaControllo"};

QString kindName(int kind)
{
    return kind >= 0 && kind <= 5 ? QString::fromLatin1(kindNames[kind]) : QString();
}

// Column kinds are matched without regard to case; other text is rich text.
int columnKind(const QString& name)
{
    for (int k = 0; k <= 5; ++k)
        if (name.compare(QLatin1String(kindNames[k]), Qt::CaseInsensitive) == 0)
            return k;
    return 0;
}

QList<DXMLNodePtr> childElements(const DXMLNodePtr& node, const QString& name)
{
    QList<DXMLNodePtr> list;
    for (DXMLNodePtr c = node ? node.GetFirstChild() : DXMLNodePtr(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == DXMLNodePtr::typeElement && c.GetNodeName() == name)
            list << c;
    return list;
}

DXMLNodePtr firstChild(const DXMLNodePtr& node, const QString& name)
{
    for (DXMLNodePtr c = node ? node.GetFirstChild() : DXMLNodePtr(); c; c = c.GetNextSibling())
        if (c.GetNodeType() == DXMLNodePtr::typeElement && c.GetNodeName() == name)
            return c;
    return DXMLNodePtr();
}

QString childText(const DXMLNodePtr& node, const char* name)
{
    QString text;
    DXMLGetValue(node, name, text);
    return text;
}

DByteBuffer plainOf(const DByteBuffer& stored)
{
    DByteBuffer plain = stored;
    plain.Decompress();
    return plain;
}

} // namespace

int DPraedia::ExportXML(const DXMLNodePtr& parent, DProgress* progress, int binary)
{
    DDatiTable* table = m_pTable.get();
    DDatiTable::Item_t* first = table ? table->GetFirst() : nullptr;
    if (!parent || !first)
        return 1;
    DXMLNodePtr root = DXMLCreate(parent, "Praedia");
    struct Work
    {
        DXMLNodePtr node;
        DDatiTable::Item_t* item;
    };
    std::deque<Work> queue;
    for (auto* i = first; i; i = i->GetNext())
        queue.push_back({root, i});
    if (progress) {
        progress->SetTitle(QStringLiteral("Esportazione Dati Generali"));
        progress->SetStep(1);
        progress->SetRange(1, int(table->GetCount()));
    }
    while (!queue.empty()) {
        const Work work = queue.front();
        queue.pop_front();
        table->MoveItem(work.item);
        if (progress) {
            progress->StepIt();
            if (progress->CheckCancel())
                return 0;
        }
        DXMLNodePtr node = DXMLCreate(work.node, "Praedium");
        DXMLSetValue(node, "Nome", table->m_Name.GetValue());
        const DByteBuffer notes = plainOf(table->GetDescription());
        if (notes.GetSize())
            DXMLSetRTFValue(node, "Prescrizione", notes, binary);
        CreateNodesFromType(work.item, node, 0, binary);
        auto at = queue.begin();
        for (auto* c = work.item->GetFirstChild(); c; c = c->GetNext())
            if (c->m_nValueType != DDatiTable::typeRow)
                at = std::next(queue.insert(at, Work {node, c}));
    }
    return 1;
}

void DPraedia::CreateNodesFromType(
    DDatiTable::Item_t* item, const DXMLNodePtr& node, int flat, int binary)
{
    if (!node)
        return;
    DDatiTable* table = m_pTable.get();
    const int kind = item->m_nValueType;
    if (kind > 5)
        return;
    DXMLSetValue(node, "Tipo", kindName(kind));
    switch (kind) {
    case DDatiTable::typeRtf: {
        DDatiTable::DataEditRtf value;
        table->ReadValue(value);
        DXMLSetRTFValue(node, "Rtf", value.rtf, flat ? 1 : binary);
        break;
    }
    case DDatiTable::typeText: {
        QString text;
        table->ReadValue(text);
        DXMLSetValue(node, "Testo", text);
        break;
    }
    case DDatiTable::typeNum: {
        DDatiTable::DataEditNum value;
        table->ReadValue(value);
        if (flat) {
            DXMLSetValue(node, "Numero", value.dValue);
        } else {
            DXMLNodePtr number = DXMLCreate(node, "Numero");
            DXMLSetValue(number, "Numero", value.dValue);
            DXMLSetValue(number, "Formato", value.strFormat);
        }
        break;
    }
    case DDatiTable::typeDate: {
        DDatiTable::DataEditDate value;
        table->ReadValue(value);
        if (flat) {
            DXMLSetValue(node, "Data", value.date);
        } else {
            DXMLNodePtr date = DXMLCreate(node, "Data");
            if (value.date.isValid())
                DXMLSetValue(date, "Data", value.date);
            DXMLSetValue(date, "Formato", value.strFormat);
        }
        break;
    }
    case DDatiTable::typeTable:
        CreateNodesForTabellaType(item, node, 1);
        break;
    case DDatiTable::typeCheck: {
        DDatiTable::DataEditCheck value;
        table->ReadValue(value);
        DXMLSetValue(node, "CasellaControllo", long(value.nCheck));
        break;
    }
    default:
        break;
    }
}

void DPraedia::CreateNodesForTabellaType(
    DDatiTable::Item_t* item, const DXMLNodePtr& node, int binary)
{
    DDatiTable* table = m_pTable.get();
    DXMLNodePtr tabella = DXMLCreate(node, "Tabella");
    table->MoveItem(item);
    DDatiTable::DataEditTable value;
    if (table->ReadValue(value)) {
        try {
            const DDatiTable::ColumnList_t list = DDatiTable::ReadColumns(value.columns);
            for (const DDatiTable::Column_t& column : list.columns) {
                DXMLNodePtr c = DXMLCreate(tabella, "Colonna");
                DXMLSetAttrib(c, "Nome", column.Name);
                DXMLSetAttrib(c, "Tipo", kindName(column.Type));
                if (!column.Format.isEmpty())
                    DXMLSetAttrib(c, "Formato", column.Format);
            }
        } catch (const DException&) {
        }
    }
    for (auto* row = item->GetFirstChild(); row; row = row->GetNext()) {
        if (row->m_nValueType != DDatiTable::typeRow)
            continue;
        auto* cell = row->GetLastChild();
        if (!cell)
            continue;
        DXMLNodePtr riga = DXMLCreate(tabella, "Riga");
        for (; cell; cell = cell->GetPrev()) {
            table->MoveItem(cell);
            DXMLNodePtr cella = DXMLCreate(riga, "Cella");
            DXMLSetValue(cella, "NomeColonna", table->m_Name.GetValue());
            CreateNodesFromType(cell, cella, 1, binary);
        }
    }
}

int DPraedia::ImportXML(
    const DXMLNodePtr& parent, DArchiviCopyMap&, DProgress* progress, int binary)
{
    // The reader takes the notes in either form the writer may have used, so
    // the binary choice of the export needs no telling here.
    (void)binary;
    DDatiTable* table = m_pTable.get();
    if (!parent || !table)
        return 1;
    DXMLNodePtr root = firstChild(parent, QStringLiteral("Praedia"));
    if (!root)
        return 1;
    struct Work
    {
        DXMLNodePtr node;
        long parentId;
    };
    std::deque<Work> queue;
    const QList<DXMLNodePtr> tops = childElements(root, QStringLiteral("Praedium"));
    for (const DXMLNodePtr& n : tops)
        queue.push_back({n, 0});
    if (progress) {
        progress->SetTitle(QStringLiteral("Importazione Dati Generali"));
        progress->SetStep(1);
        progress->SetRange(1, int(tops.size()));
    }
    while (!queue.empty()) {
        const Work work = queue.front();
        queue.pop_front();
        if (progress) {
            progress->StepIt();
            if (progress->CheckCancel())
                return 0;
        }
        DDatiTable::Item_t* after = work.parentId
            ? (table->Get(work.parentId) ? table->Get(work.parentId)->GetLastChild() : nullptr)
            : table->GetLast();
        table->AddNew(after ? after->GetId() : 0);
        if (!after)
            table->SetIdParentValue(work.parentId);
        DXMLGetValue(work.node, "Nome", table->m_Name);
        DXMLGetRTFValue(work.node, "Prescrizione", table->m_Description, 1);
        table->SetDescription();
        const QString kind = childText(work.node, "Tipo");
        table->m_ValueType = quint8(DDatiTable::typeTable);
        const DXMLNodePtr value = firstChild(work.node, kind);
        long id = 0;
        if (kind != QLatin1String("Tabella")) {
            ImportNode(kind, value, 0);
            table->Update();
            id = table->GetIdValue();
        } else {
            table->Update();
            id = table->GetIdValue();
            ImportTable(value, id);
        }
        auto at = queue.begin();
        for (const DXMLNodePtr& child : childElements(work.node, QStringLiteral("Praedium")))
            at = std::next(queue.insert(at, Work {child, id}));
    }
    Load();
    return 1;
}

void DPraedia::ImportNode(const QString& kind, const DXMLNodePtr& node, int flat)
{
    DDatiTable* table = m_pTable.get();
    if (kind == QLatin1String("Testo")) {
        table->m_ValueType = quint8(DDatiTable::typeText);
        QString text;
        DXMLGetValue(node, text);
        table->WriteValue(text);
    } else if (kind == QLatin1String("Data")) {
        table->m_ValueType = quint8(DDatiTable::typeDate);
        DDatiTable::DataEditDate value;
        if (flat) {
            DXMLGetValue(node, value.date);
        } else {
            DXMLGetValue(node, "Data", value.date);
            DXMLGetValue(node, "Formato", value.strFormat);
        }
        table->WriteValue(value);
    } else if (kind == QLatin1String("Numero")) {
        table->m_ValueType = quint8(DDatiTable::typeNum);
        DDatiTable::DataEditNum value;
        if (flat) {
            DXMLGetValue(node, value.dValue);
        } else {
            DXMLGetValue(node, "Numero", value.dValue);
            DXMLGetValue(node, "Formato", value.strFormat);
        }
        table->WriteValue(value);
    } else if (kind == QLatin1String("Rtf")) {
        table->m_ValueType = quint8(DDatiTable::typeRtf);
        DDatiTable::DataEditRtf value;
        if (node)
            DXMLGetRTFValue(node, value.rtf, 0, value.strText, -1, 1);
        table->WriteValue(value);
    } else if (kind == QLatin1String("CasellaControllo")) {
        table->m_ValueType = quint8(DDatiTable::typeCheck);
        DDatiTable::DataEditCheck value;
        int check = 0;
        DXMLGetValue(node, check);
        value.nCheck = check;
        table->WriteValue(value);
    }
}

void DPraedia::ImportTable(const DXMLNodePtr& node, long tableId)
{
    DDatiTable* table = m_pTable.get();
    DDatiTable::ColumnList_t list;
    for (const DXMLNodePtr& c : childElements(node, QStringLiteral("Colonna"))) {
        DDatiTable::Column_t column;
        DXMLGetAttrib(c, "Nome", column.Name);
        QString kind;
        DXMLGetAttrib(c, "Tipo", kind);
        column.Type = columnKind(kind);
        DXMLGetAttrib(c, "Formato", column.Format);
        column.Id = list.nNextId++;
        list.columns << column;
    }
    table->Move(tableId);
    table->Edit();
    DDatiTable::DataEditTable value;
    DDatiTable::WriteColumns(value.columns, list);
    table->WriteValue(value);
    table->Update();
    long rowAfter = 0;
    int number = 0;
    for (const DXMLNodePtr& riga : childElements(node, QStringLiteral("Riga"))) {
        table->AddNew(rowAfter);
        if (!rowAfter)
            table->SetIdParentValue(tableId);
        table->m_Name = QString::number(++number);
        table->m_ValueType = quint8(DDatiTable::typeRow);
        table->Update();
        const long rowId = table->GetIdValue();
        rowAfter = rowId;
        const QList<DXMLNodePtr> cells = childElements(riga, QStringLiteral("Cella"));
        long cellAfter = 0;
        for (const DDatiTable::Column_t& column : list.columns) {
            DXMLNodePtr match;
            for (const DXMLNodePtr& cell : cells)
                if (childText(cell, "NomeColonna") == column.Name) {
                    match = cell;
                    break;
                }
            if (!match)
                continue;
            table->AddNew(cellAfter);
            if (!cellAfter)
                table->SetIdParentValue(rowId);
            table->m_Name = column.Name;
            table->m_ValueType = quint8(column.Type);
            const QString kind = childText(match, "Tipo");
            ImportNode(kind, firstChild(match, kind), 1);
            table->Update();
            cellAfter = table->GetIdValue();
        }
    }
}
