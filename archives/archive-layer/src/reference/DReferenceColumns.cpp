#include <archivi/DReferenceColumns.h>

#include "ReferenceInternal.h"

#include <archivi/DCapitoliStandardTable.h>
#include <archivi/DPagamenti.h>

#include <kernix/DException.h>

#include <QList>

#include <memory>

using archivi_reference::Report;

LattixDbReferenceColumn3::LattixDbReferenceColumn3(const QString& field, int dataSet)
    : LattixDbReferenceColumn(field, dataSet)
{
}

LattixDbReferenceColumn3::~LattixDbReferenceColumn3() = default;

QString LattixDbReferenceColumn3::GetText(long id) const
{
    if (id == -1)
        return LattixDbReferenceColumn::GetText(id);
    if (!id || FindItemData(id) < 0)
        return m_strNull;
    return LattixDbReferenceColumn::GetText(id);
}

void LattixDbReferenceColumn3::SetNullStyleAsNonAppartenenti()
{
    m_strNull = ArchiviLoadString(archivi_reference::strNonAppartenente);
    m_nullColor = QColor(255, 0, 0);
}

// ---- Standard chapters ---------------------------------------------------------------

DCapitoliStandardDbColumn::DCapitoliStandardDbColumn(const QString& field, int dataSet)
    : LattixDbReferenceColumn3(field, dataSet)
{
    SinkAddServer(&DCapitoliStandardTable::s_Sink);
}

DCapitoliStandardDbColumn::~DCapitoliStandardDbColumn()
{
    SinkRemoveServer(&DCapitoliStandardTable::s_Sink);
}

namespace {

// Depth first, so that a filtered type keeps the levels of the whole tree.
void loadChapters(
    LattixDbReferenceColumn& column, DCapitoliStandardTable* table, unsigned char type)
{
    column.Reset();
    if (!table)
        return;
    try {
        QList<DCapitoliStandardTable::Item*> pending;
        for (auto* item = table->GetLast(); item; item = item->GetPrev())
            pending << item;
        while (!pending.isEmpty()) {
            auto* item = pending.takeLast();
            if (type && item->m_nTipo != type)
                continue;
            table->MoveItem(item);
            column.Add(item->GetId(), item->m_strCodice, table->m_ViewText.GetValue(),
                static_cast<unsigned char>(item->GetLevel()));
            for (auto* child = item->GetLastChild(); child; child = child->GetPrev())
                pending << child;
        }
    } catch (const DException& e) {
        Report(e);
    }
}

void loadChapters(LattixDbReferenceColumn& column, TabexDatabase* database, unsigned char type)
{
    if (!database || !database->IsOpen()) {
        column.Reset();
        return;
    }
    try {
        DCapitoliStandardTable table(database);
        table.Open(1);
        loadChapters(column, &table, type);
        table.Close();
    } catch (const DException& e) {
        Report(e);
    }
}

} // namespace

void DCapitoliStandardDbColumn::LoadCapitoli(DCapitoliStandardTable* table)
{
    loadChapters(*this, table, m_nType);
}

void DCapitoliStandardDbColumn::LoadCapitoli(TabexDatabase* database)
{
    loadChapters(*this, database, m_nType);
}

void DCapitoliStandardDbColumn::OnLoad(TabexDatabase* database, long hint)
{
    if (hint)
        LoadCapitoli(reinterpret_cast<DCapitoliStandardTable*>(hint));
    else
        LoadCapitoli(database);
}

DCapitoliStandardDBColumn::DCapitoliStandardDBColumn(const QString& field, int dataSet)
    : LattixDBReferenceColumn(field, dataSet)
{
    SinkAddServer(&DCapitoliStandardTable::s_Sink);
}

DCapitoliStandardDBColumn::~DCapitoliStandardDBColumn()
{
    SinkRemoveServer(&DCapitoliStandardTable::s_Sink);
}

void DCapitoliStandardDBColumn::LoadCapitoli(DCapitoliStandardTable* table)
{
    loadChapters(*this, table, m_nType);
}

void DCapitoliStandardDBColumn::LoadCapitoli(TabexDatabase* database)
{
    loadChapters(*this, database, m_nType);
}

void DCapitoliStandardDBColumn::OnLoad(TabexDatabase* database, long hint)
{
    if (hint)
        LoadCapitoli(reinterpret_cast<DCapitoliStandardTable*>(hint));
    else
        LoadCapitoli(database);
}

// ---- Payment terms -------------------------------------------------------------------

DPagamentiDBColumn::DPagamentiDBColumn(const QString& field, int dataSet)
    : LattixDBReferenceColumn(field, dataSet)
{
    SinkAddServer(&DPagamenti::s_Sink);
}

DPagamentiDBColumn::~DPagamentiDBColumn()
{
    SinkRemoveServer(&DPagamenti::s_Sink);
}

void DPagamentiDBColumn::LoadPagamenti(DPagamentiTable* table)
{
    Reset();
    if (!table)
        return;
    try {
        for (auto* item = table->GetFirst(); item; item = item->GetNext()) {
            table->MoveItem(item);
            Add(item->GetId(), item->m_strNome, table->m_DescrizioneView.GetValue(), 0);
        }
    } catch (const DException& e) {
        Report(e);
    }
}

void DPagamentiDBColumn::LoadPagamenti(TabexDatabase* database)
{
    if (!database || !database->IsOpen()) {
        Reset();
        return;
    }
    try {
        DPagamentiTable table(database);
        table.Open();
        LoadPagamenti(&table);
        table.Close();
    } catch (const DException& e) {
        Report(e);
    }
}

void DPagamentiDBColumn::OnLoad(TabexDatabase* database, long)
{
    LoadPagamenti(database);
}
