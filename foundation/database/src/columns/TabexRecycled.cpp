#include <tabex/TabexRecycled.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include "library/TabexFlagScope.h"
#include "windows/TabexRecycledDialog.h"

#include <kernix/DArchive.h>
#include <kernix/DDate.h>

#include <QBuffer>

namespace {

using F = TabexFieldDef;
constexpr unsigned N = F::flagNullable;

} // namespace

const TabexFieldDef TabexRecycledRecordset::s_fieldDef[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchive", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Name", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Position", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Deleted", F::typeDate, 0, N, nullptr, nullptr, 0, 0},
    {"Value", F::typeLongBinary, 0, N, nullptr, nullptr, 0, 0},
    {"Restore", F::typeLongBinary, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const TabexIndexDef TabexRecycledRecordset::s_indexDef[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "IdArchive", 0, 0, 0, 0, {{"IdArchive", 0}}},
    {0, "Deleted", 0, 0, 0, 0, {{"Deleted", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

TabexRecycledRecordset::TabexRecycledRecordset(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_Id, QStringLiteral("Id"));
    AddColumn(&m_IdArchive, QStringLiteral("IdArchive"));
    AddColumn(&m_Name, QStringLiteral("Name"));
    AddColumn(&m_Position, QStringLiteral("Position"));
    AddColumn(&m_Deleted, QStringLiteral("Deleted"));
    AddColumn(&m_Value, QStringLiteral("Value"));
    AddColumn(&m_Restore, QStringLiteral("Restore"));
    m_Deleted.SetUseHour(1);
    m_Value.SetLoadOnUse();
    m_Restore.SetLoadOnUse();
    SetIdName(QStringLiteral("Id"));
    SetArchiveName(QStringLiteral("IdArchive"));
}

TabexRecycledRecordset::~TabexRecycledRecordset() = default;

void TabexRecycledRecordset::SetName(const QString& table)
{
    SetOpenTable(table, 1);
}

void TabexRecycledRecordset::Open(long archiveId)
{
    if (IsStateOpen())
        Close();
    SetArchiveDefault(archiveId);
    SetOpenOrder(QStringLiteral("[Deleted]"));
}

void TabexRecycledRecordset::ForceOpen()
{
    {
        TabexFlagScope<bool> reopening(m_bReopening);
        if (IsStateOpen())
            TabexRecordset::Requery();
        else
            TabexRecordset::Open();
    }
    LoadList();
}

void TabexRecycledRecordset::Requery()
{
    {
        TabexFlagScope<bool> reopening(m_bReopening);
        TabexRecordset::Requery();
    }
    LoadList();
}

void TabexRecycledRecordset::LoadList()
{
    m_map.clear();
    m_order.clear();
    if (!IsStateOpen())
        return;
    for (TabexBookmark b = GetFirst(); !b.IsNull(); b = GetNext(b)) {
        m_map.insert(GetId(b), b);
        m_order << GetId(b);
    }
}

QList<long> TabexRecycledRecordset::GetIds() const
{
    return m_order;
}

int TabexRecycledRecordset::MoveTo(long id)
{
    ForceOpen();
    const TabexBookmark b = m_map.value(id);
    if (b.IsNull())
        return 0;
    MoveBookmark(b);
    return 1;
}

int TabexRecycledRecordset::Exist(long id)
{
    ForceOpen();
    return m_map.contains(id);
}

void TabexRecycledRecordset::Delete(long id)
{
    if (MoveTo(id))
        Delete();
}

void TabexRecycledRecordset::AddNew()
{
    ForceOpen();
    TabexRecordset::AddNew();
    m_Deleted.SetUseHour(1);
    m_Deleted = DDateTimeNow();
}

void TabexRecycledRecordset::Update()
{
    const bool adding = IsUpdateAdd();
    TabexRecordset::Update();
    if (adding) {
        const long id = GetIdValue();
        m_map.insert(id, TabexRecordset::GetBookmark(id));
        m_order << id;
    }
}

void TabexRecycledRecordset::Delete()
{
    const long id = GetIdValue();
    m_map.remove(id);
    m_order.removeAll(id);
    TabexRecordset::Delete();
}

// ---- TabexRecycled ----

TabexRecycled::TabexRecycled(TabexDatabase* database)
    : TabexRecycledRecordset(database)
{
}

TabexRecycled::~TabexRecycled()
{
    delete m_pDialog;
}

void TabexRecycled::SetName(const QString& table)
{
    TabexRecycledRecordset::SetName(table);
    m_strFormat = QStringLiteral("application/x-quarvel-recycled.") + table;
}

void TabexRecycled::Requery()
{
    TabexRecycledRecordset::Requery();
    if (IsShow())
        m_pDialog->ReloadRecordset();
}

void TabexRecycled::Close()
{
    TabexRecycledRecordset::Close();
    if (m_pDialog && !m_bReopening)
        m_pDialog->Clear();
}

void TabexRecycled::Update()
{
    TabexRecycledRecordset::Update();
    if (IsShow())
        m_pDialog->ModifyItem(GetIdValue());
}

void TabexRecycled::Delete()
{
    if (IsShow())
        m_pDialog->DeleteItem(GetIdValue());
    TabexRecycledRecordset::Delete();
}

int TabexRecycled::Show(QWidget* parent, const QString& title)
{
    if (IsShow()) {
        m_pDialog->close();
        delete m_pDialog;
        m_pDialog = nullptr;
        return 1;
    }
    delete m_pDialog;
    m_pDialog = new TabexRecycledDialog(this, parent);
    m_pDialog->SetTitle(title);
    m_pDialog->show();
    m_pDialog->ReloadRecordset();
    return 1;
}

int TabexRecycled::IsShow() const
{
    return m_pDialog && m_pDialog->isVisible();
}

QByteArray TabexRecycled::DragData(const QList<long>& ids)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << *GetDatabase();
        ar << qint32(GetArchiveDefault());
        for (long id : ids)
            ar << qint32(id);
        ar << qint32(0);
        ar.Flush();
    }
    return buffer.data();
}
