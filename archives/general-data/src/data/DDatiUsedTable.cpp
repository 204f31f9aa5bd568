#include <praedia/DDatiUsedTable.h>

#include <tabex/TabexDatabase.h>

DDatiUsedTable::DDatiUsedTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_Id, QStringLiteral("Id"));
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    AddColumn(&m_IdPraedium, QStringLiteral("IdPraedium"));
    AddColumn(&m_Used, QStringLiteral("Used"));
    SetOpenTable(QStringLiteral("PraediaUsed"), 0);
    SetIdName(QStringLiteral("Id"));
}

DDatiUsedTable::~DDatiUsedTable() = default;

void DDatiUsedTable::Open(long archiveId, long itemId)
{
    const QString filter = GetOpenFilter();
    const QVariantList parameters = GetOpenParameters();
    if (IsStateOpen())
        Close();
    m_IdArchivio.SetDefaultValue(archiveId);
    m_IdPraedium.SetDefaultValue(itemId);
    if (archiveId)
        AddOpenFilter(m_IdArchivio.GetQueryName() + QStringLiteral("=?"), {qlonglong(archiveId)});
    if (itemId)
        AddOpenFilter(m_IdPraedium.GetQueryName() + QStringLiteral("=?"), {qlonglong(itemId)});
    try {
        TabexRecordset::Open();
    } catch (...) {
        SetOpenFilter(filter, parameters);
        throw;
    }
    SetOpenFilter(filter, parameters);
}

void DDatiUsedTable::Empty(TabexDatabase* database, long archiveId)
{
    database->Delete(
        QStringLiteral("PraediaUsed"), QStringLiteral("[IdArchivio]=?"), {qlonglong(archiveId)});
}
