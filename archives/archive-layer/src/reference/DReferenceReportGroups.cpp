#include <archivi/DReferenceReportGroups.h>

#include "ReferenceInternal.h"

#include <archivi/DCapitoliStandardTable.h>
#include <archivi/DPagamenti.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>

#include <memory>

using archivi_reference::Report;
using archivi_reference::strAltro;

// ---- Options and key -----------------------------------------------------------------

void DReferenceReportGroup::OptionData::Serialize(DArchive& archive)
{
    if (archive.IsStoring()) {
        archive << qint32(100) << quint8(m_bNewPage) << quint8(m_bInHead) << quint8(m_bBreve);
        return;
    }
    qint32 version = 0;
    quint8 newPage = 0, inHead = 0, breve = 0;
    archive >> version >> newPage >> inHead >> breve;
    m_bNewPage = newPage ? 1 : 0;
    m_bInHead = inHead ? 1 : 0;
    m_bBreve = breve ? 1 : 0;
}

void DReferenceReportGroup::Key::ReMap(TabexTableMaps& maps)
{
    long id = m_lId;
    if (m_lId && maps.Get(m_strTable, m_lId, id))
        m_lId = id;
}

// ---- The shared group ----------------------------------------------------------------

DReferenceReportGroup::DReferenceReportGroup(const QString& table)
    : m_strTable(table)
{
}

DReferenceReportGroup::~DReferenceReportGroup() = default;

int DReferenceReportGroup::GetKey(TabexReportPosition* position, KeyBase* key)
{
    auto* row = dynamic_cast<KeyRecordset*>(key);
    if (!row || !position)
        return 0;
    row->m_lId = position->id;
    return 1;
}

TabexReportPosition* DReferenceReportGroup::GetNode(KeyBase* key, TabexReportPosition* parent)
{
    const auto* row = dynamic_cast<KeyRecordset*>(key);
    const long id = row ? row->m_lId : 0;
    const long order = id ? RowOrder(id) : -1;
    if (order >= 0)
        return GetNodeLevelLongOrder(id, parent, order, false);
    return GetNodeLevelNull(parent);
}

QString DReferenceReportGroup::GetCode(TabexReportPosition* position)
{
    if (!position || !position->id)
        return ArchiviLoadString(strAltro);
    QString code;
    try {
        ReadRow(position->id, &code, nullptr, nullptr);
    } catch (const DException&) {
        return QString();
    }
    return code;
}

void DReferenceReportGroup::GetText(
    TabexReportPosition* position, QString* text, DByteBuffer* rtf, int, QStringList*)
{
    if (!position || !position->id) {
        const QString other = ArchiviLoadString(strAltro);
        if (text)
            *text = other;
        if (rtf) {
            const QByteArray bytes = other.toUtf8();
            rtf->SetData(bytes.constData(), unsigned(bytes.size()));
        }
        return;
    }
    QString plain;
    DByteBuffer description;
    try {
        if (!ReadRow(position->id, nullptr, &plain, rtf ? &description : nullptr))
            return;
    } catch (const DException&) {
        return;
    }
    if (text)
        *text = plain;
    if (rtf)
        *rtf = description;
}

bool DReferenceReportGroup::IsPrintNewPage(TabexReportPosition*, int)
{
    return m_pOption && m_pOption->IsNewPage();
}

void DReferenceReportGroup::SetCanPrintOption(bool can)
{
    if (!m_pOption)
        return;
    m_pOption->m_bCanPrintSummary = can;
    m_pOption->m_bCanPrintTotal = can;
    m_pOption->m_bCanNewPage = can ? 1 : 0;
    m_pOption->m_bCanInHead = can ? 1 : 0;
}

void DReferenceReportGroup::SetCanPrintOptionSummary(bool can)
{
    if (!m_pOption)
        return;
    m_pOption->m_bCanPrintSummary = can;
    m_pOption->m_bCanPrintTotal = can;
}

void DReferenceReportGroup::KeyIESerialize(
    TabexRecordsetReportKey& keys, DArchive& archive, TabexTableMaps::CTableMap* ids)
{
    quint8 version = 100;
    DSerializeVersion(archive, version, 100, 100);
    if (archive.IsStoring()) {
        const auto* key = dynamic_cast<KeyRecordset*>(keys.Get(this));
        const long id = key ? key->m_lId : 0;
        QString code;
        if (id && !ReadRow(id, &code, nullptr, nullptr))
            code.clear();
        // A row that is gone travels as no reference.
        archive << qint32(id && !code.isEmpty() ? id : 0);
        if (id && !code.isEmpty())
            archive << code;
        return;
    }
    auto* key = dynamic_cast<KeyRecordset*>(keys.Create(this));
    qint32 id = 0;
    archive >> id;
    if (key)
        key->m_lId = 0;
    if (!id)
        return;
    QString code;
    archive >> code;
    if (!key)
        return;
    if (ids && ids->contains(id))
        key->m_lId = ids->value(id);
    else
        key->m_lId = FindCode(code);
}

// ---- VAT rates -----------------------------------------------------------------------

DIVAReportGroup::DIVAReportGroup()
    : DReferenceReportGroup(QStringLiteral("Iva"))
{
}

DIVAReportGroup::~DIVAReportGroup() = default;

void DIVAReportGroup::Data(TabexDatabase* database)
{
    m_IVA.Load(database);
}

bool DIVAReportGroup::ReadRow(long id, QString* code, QString* text, DByteBuffer* description)
{
    DIVA::IVA rate;
    if (!m_IVA.Lookup(id, rate))
        return false;
    if (code)
        *code = rate.strCodice;
    if (text)
        *text = rate.strDescrizione;
    if (description)
        m_IVA.GetDescrizione(id, *description);
    return true;
}

long DIVAReportGroup::RowOrder(long id)
{
    const QList<DIVA::IVA>& rates = m_IVA.GetRates();
    for (int i = 0; i < rates.size(); ++i)
        if (rates[i].Id == id)
            return i;
    return -1;
}

// ---- Payment terms -------------------------------------------------------------------

DPagamentiReportGroup::DPagamentiReportGroup()
    : DReferenceReportGroup(QStringLiteral("Pagamenti"))
{
}

DPagamentiReportGroup::~DPagamentiReportGroup()
{
    DataClose();
}

void DPagamentiReportGroup::DataOpen(TabexDatabase* database)
{
    DataClose();
    auto table = std::make_unique<DPagamentiTable>(database);
    table->Open();
    m_pTable = table.release();
    m_bOwned = true;
    SetRecordset(m_pTable);
}

void DPagamentiReportGroup::Data(DPagamentiTable* table)
{
    DataClose();
    m_pTable = table;
    SetRecordset(table);
}

void DPagamentiReportGroup::DataClose()
{
    if (m_bOwned)
        delete m_pTable;
    m_pTable = nullptr;
    m_bOwned = false;
    SetRecordset(nullptr);
}

bool DPagamentiReportGroup::ReadRow(long id, QString* code, QString* text, DByteBuffer* description)
{
    DPagamentiTable::Item* item = m_pTable ? m_pTable->Get(id) : nullptr;
    if (!item)
        return false;
    if (code)
        *code = item->m_strNome;
    if (text || description) {
        m_pTable->MoveItem(item);
        if (text)
            *text = m_pTable->m_DescrizioneView.GetValue();
        if (description) {
            m_pTable->GetDescr();
            *description = m_pTable->m_Descrizione.GetValue();
        }
    }
    return true;
}

long DPagamentiReportGroup::FindCode(const QString& code)
{
    if (!m_pTable)
        return 0;
    for (DPagamentiTable::Item* item = m_pTable->GetFirst(); item; item = item->GetNext())
        if (item->m_strNome == code)
            return item->GetId();
    return 0;
}

long DPagamentiReportGroup::RowOrder(long id)
{
    if (!m_pTable)
        return -1;
    long order = 0;
    for (DPagamentiTable::Item* item = m_pTable->GetFirst(); item; item = item->GetNext(), ++order)
        if (item->GetId() == id)
            return order;
    return -1;
}

// ---- Standard chapters ---------------------------------------------------------------

DCapitoliStandardReportGroup::DCapitoliStandardReportGroup()
    : DReferenceReportGroup(QStringLiteral("CapitoliStandard"))
{
}

DCapitoliStandardReportGroup::~DCapitoliStandardReportGroup()
{
    DataClose();
}

void DCapitoliStandardReportGroup::DataOpen(TabexDatabase* database)
{
    DataClose();
    auto table = std::make_unique<DCapitoliStandardTable>(database);
    table->Open(1);
    m_pTable = table.release();
    m_bOwned = true;
    SetRecordset(m_pTable);
}

void DCapitoliStandardReportGroup::Data(DCapitoliStandardTable* table)
{
    DataClose();
    m_pTable = table;
    SetRecordset(table);
}

void DCapitoliStandardReportGroup::DataClose()
{
    if (m_bOwned)
        delete m_pTable;
    m_pTable = nullptr;
    m_bOwned = false;
    SetRecordset(nullptr);
}

bool DCapitoliStandardReportGroup::ReadRow(
    long id, QString* code, QString* text, DByteBuffer* description)
{
    DCapitoliStandardTable::Item* item = m_pTable ? m_pTable->Get(id) : nullptr;
    if (!item)
        return false;
    if (code)
        *code = item->m_strCodice;
    if (text || description) {
        m_pTable->MoveItem(item);
        if (text)
            *text = m_pTable->m_ViewText.GetValue();
        if (description) {
            m_pTable->GetText();
            *description = m_pTable->m_Text.GetValue();
        }
    }
    return true;
}

long DCapitoliStandardReportGroup::FindCode(const QString& code)
{
    if (!m_pTable)
        return 0;
    DCapitoliStandardTable::Item* item = m_pTable->Get(m_pTable->FindCodice(code));
    return item ? item->GetId() : 0;
}

long DCapitoliStandardReportGroup::RowOrder(long id)
{
    if (!m_pTable)
        return -1;
    // Depth first: the tree's own order.
    QList<DCapitoliStandardTable::Item*> pending;
    for (auto* item = m_pTable->GetLast(); item; item = item->GetPrev())
        pending << item;
    long order = 0;
    while (!pending.isEmpty()) {
        auto* item = pending.takeLast();
        if (item->GetId() == id)
            return order;
        ++order;
        for (auto* child = item->GetLastChild(); child; child = child->GetPrev())
            pending << child;
    }
    return -1;
}
