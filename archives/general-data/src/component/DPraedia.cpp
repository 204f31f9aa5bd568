// The general-data component: opening and closing with its archive, the list of
// open components, the frames it serves, its print commands and the tree
// helpers of the alignment.

#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviPrintProcess.h>
#include <archivi/DDockingPaneFrameManager.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>

#include <tabex/TabexDatabase.h>

#include <QList>

namespace {

QList<DPraedia*>& openComponents()
{
    static QList<DPraedia*> list;
    return list;
}

using P = DDockingPaneFramePaneInfo;
const P altroPanes[] = {{1, 0, nullptr, 3, 0, 0, 0, 0, 0, 0, 9024, 0, nullptr, nullptr},
    {2, 100, "DDatiNameView", 0, 0, 150, 150, 2, 0, 1, 9079, 0, nullptr, nullptr},
    {2, 102, "DDatiDataView", 0, 0, 150, 300, 3, 0, 1, 9083, 0, nullptr, nullptr},
    {2, 101, "DDatiTreeView", 0, 0, 150, 150, 0, 0, 1, 0, 1, nullptr, nullptr},
    {2, 103, "DDatiUsedView", 0, 0, 150, 150, 3, 0, 0, 9061, 0, nullptr, nullptr},
    {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const P operaPanes[] = {{1, 0, nullptr, 2, 0, 0, 0, 0, 0, 0, 9084, 0, nullptr, nullptr},
    {4, 59648, "DDatiOperaView", 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr},
    {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const P rifPanes[] = {{1, 0, nullptr, 2, 0, 0, 0, 0, 0, 0, 7006, 0, nullptr, nullptr},
    {4, 59648, "DDatiArchiviRifView", 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr},
    {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr}};
const DDockingPaneFrameInfoComponentMenu noMenu[] = {{0, 0}};

} // namespace

// ---- saved state ----

void DPraediaData::LoadData(DArchive& ar)
{
    qint32 version = 0;
    ar >> version;
    if (version >= 100)
        ar.LoadState(m_State);
    m_bModified = 0;
}

void DPraediaData::SaveData(DArchive& ar)
{
    ar << qint32(100);
    ar.SaveState(m_State);
    m_bModified = 0;
}

void DPraediaData::InitData()
{
    m_State.Reset();
    m_bModified = 0;
}

// ---- component ----

DPraedia::DPraedia() = default;

DPraedia::~DPraedia()
{
    Close();
}

const DDockingPaneFrameInfo& DPraedia::AltroFrame()
{
    static const DDockingPaneFrameInfo frame {&PraediaResourceLanguage(), altroPanes, noMenu};
    return frame;
}

const DDockingPaneFrameInfo& DPraedia::OperaFrame()
{
    static const DDockingPaneFrameInfo frame {&PraediaResourceLanguage(), operaPanes, noMenu};
    return frame;
}

const DDockingPaneFrameInfo& DPraedia::ArchiviRifFrame()
{
    static const DDockingPaneFrameInfo frame {&PraediaResourceLanguage(), rifPanes, noMenu};
    return frame;
}

bool DPraedia::IsAltroFrameVisible() const
{
    return m_pArchive && m_pArchive->GetFrame(&AltroFrame());
}

bool DPraedia::IsOperaFrameVisible() const
{
    return m_pArchive && m_pArchive->GetFrame(&OperaFrame());
}

bool DPraedia::IsArchiviRifFrameVisible() const
{
    return m_pArchive && m_pArchive->GetFrame(&ArchiviRifFrame());
}

int DPraedia::HasOpera() const
{
    return m_pArchive && m_pArchive->GetFrameID(&OperaFrame()) >= 0 ? 1 : 0;
}

int DPraedia::Open(DArchivi* archive, DProgress* progress)
{
    archive->SetFrameData(&AltroFrame(), this);
    archive->SetFrameData(&OperaFrame(), this);
    archive->SetFrameData(&ArchiviRifFrame(), this);
    m_pArchive = archive;
    m_lDataId = archive->GetId();
    if (IsDatiDaLavoro(1)) {
        const long job = DArchiviGetLavoro(archive->GetDatabase(), archive->GetId());
        if (job)
            m_lDataId = job;
    }
    // An archive opened as another type carries no general data of its own.
    if (archive->IsOpenAs())
        return 1;
    if (!OpenTables(progress))
        return 0;
    openComponents().append(this);
    m_bListed = true;
    return 1;
}

int DPraedia::OpenTables(DProgress* progress)
{
    TabexDatabase* db = m_pArchive->GetDatabase();
    m_pTable = std::make_unique<DDatiTable>(db);
    m_pTable->SetWaitOpen();
    if (!m_pTable->Open(m_lDataId, progress))
        return 0;
    if (m_lDataId != m_pArchive->GetId()) {
        m_pArchiveTable = std::make_unique<DDatiTable>(db);
        if (!m_pArchiveTable->Open(m_pArchive->GetId(), progress)) {
            m_pArchiveTable->Close();
            m_pArchiveTable.reset();
            return 0;
        }
    }
    return 1;
}

void DPraedia::CloseTables()
{
    if (m_pTable) {
        m_pTable->Close();
        m_pTable.reset();
    }
    if (m_pArchiveTable) {
        m_pArchiveTable->Close();
        m_pArchiveTable.reset();
    }
}

void DPraedia::Close()
{
    if (!m_pArchive)
        return;
    if (m_bListed)
        openComponents().removeOne(this);
    m_bListed = false;
    m_pArchive = nullptr;
    CloseTables();
}

void DPraedia::Load()
{
}

void DPraedia::OnUpdate()
{
    if (m_pTable && m_pTable->IsStateOpen())
        m_pTable->Requery();
    if (m_pArchiveTable && m_pArchiveTable->IsStateOpen())
        m_pArchiveTable->Requery();
    Load();
}

DPraedia* DPraedia::GetInstance(DArchivi* archive)
{
    for (DPraedia* p : std::as_const(openComponents()))
        if (p->m_pArchive == archive)
            return p;
    return nullptr;
}

DPraedia* DPraedia::GetInstance(TabexDatabase* database, long idArchivio)
{
    for (DPraedia* p : std::as_const(openComponents()))
        if (p->m_pArchive && p->m_pArchive->GetId() == idArchivio && database
            && p->m_pArchive->GetDatabase() && p->m_pArchive->GetDatabase()->IsSame(*database))
            return p;
    return nullptr;
}

void DPraedia::OperationSink(OperationData& data)
{
    m_Sink.SinkAdvise(long(reinterpret_cast<quintptr>(&data)), nullptr);
}

void DPraedia::OperationSink(int kind)
{
    OperationData data;
    data.nKind = kind;
    OperationSink(data);
}

void DPraedia::OnPrintCommandPraedia(DArchiviPrintCommands_t& commands)
{
    using C = DArchiviPrintCommand_t;
    if (HasOpera()) {
        commands << C(QStringLiteral("Opera"), C::kindGroup);
        for (const char* field :
            {"Nome", "Oggetto Lavori", "Indirizzo", "Comune", "Provincia", "Regione"})
            commands << C(QStringLiteral("\tDati Generali.Opera.") + QLatin1String(field),
                C::kindValue);
    }
    commands << C(QStringLiteral("Altro"), C::kindGroup)
             << C(QStringLiteral("\tDati Generali.Contenuto()"), C::kindValue)
             << C(QStringLiteral("\tDati Generali.Ripeti()"), C::kindInstruction)
             << C(QStringLiteral("\tDati Generali.Fine Ripeti"), C::kindInstruction);
}

// ---- tree helpers ----

void DPraedia::DeleteAllTableSons(DDatiTable* table, DDatiTable::Item_t* item)
{
    QList<long> rows;
    for (auto* c = item ? item->GetFirstChild() : nullptr; c; c = c->GetNext())
        if (c->m_nValueType == DDatiTable::typeRow)
            rows << c->GetId();
    for (long id : std::as_const(rows))
        table->Delete(id, 0);
}

long DPraedia::CopyElement(DDatiTable* src, DDatiTable::Item_t* item, DDatiTable* dst,
    long parentId, long afterId, unsigned char flags)
{
    src->MoveItem(item);
    dst->AddNew(0);
    dst->m_Name = src->m_Name;
    dst->m_Value = src->GetValue();
    dst->m_ValueType = src->m_ValueType;
    if (flags & 2)
        dst->m_Description = src->GetDescription();
    dst->SetValue();
    dst->SetDescription();
    dst->Update();
    const long id = dst->GetIdValue();
    dst->ReParent(id, afterId, parentId);
    long after = 0;
    for (auto* c = item->GetFirstChild(); c; c = c->GetNext())
        after = CopyElement(src, c, dst, id, after, flags);
    return id;
}

void DPraedia::CopyAllRowElements(DDatiTable* src, DDatiTable::Item_t* item, DDatiTable* dst,
    DDatiTable::Item_t* target, unsigned char flags)
{
    long after = 0;
    for (auto* c = item ? item->GetFirstChild() : nullptr; c; c = c->GetNext())
        if (c->m_nValueType == DDatiTable::typeRow)
            after = CopyElement(src, c, dst, target ? target->GetId() : 0, after, flags);
}
