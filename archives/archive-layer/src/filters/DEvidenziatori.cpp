// Highlighters: the table, the in-memory set and their exchange with an archive
// (export, import and copy). The filter and the dialogs are in
// DEvidenziatoriFilter.cpp.
//
// The id map of an import and the copy map of a copy reach the per-row hooks of
// the recordset through its hook value, as a pointer.

#include <archivi/DEvidenziatori.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviDialogs.h>

#include "FilterInternal.h"

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexTableMaps.h>

using namespace archivi_filters;

namespace {

const QString kTable = QStringLiteral("Evidenziatori");

struct Reference
{
    const char* table;
    const char* key;
    unsigned text;
};

// The module tables whose rows refer to a highlighter. A table that a database
// does not have (its module is not installed) is passed over by the check.
const Reference kReferences[] = {
    {"Elenco", "Id", 15382},
    {"Misure", "Id", 15383},
    {"ManutUT", "IdUT", 15384},
    {"SicurezzaFasi", "Id", 15385},
    {"SicurezzaGruppiOperativi", "Id", 15386},
    {"SicurezzaCantieri", "Id", 15387},
};

} // namespace

// ---- the table ----

DEvidenziatoriTable::DEvidenziatoriTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_Id, QStringLiteral("Id"));
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    AddColumn(&m_InsOrder, QStringLiteral("InsOrder"));
    AddColumn(&m_ListType, QStringLiteral("ListType"));
    AddColumn(&m_Nome, QStringLiteral("Nome"));
    AddColumn(&m_Color, QStringLiteral("Color"));
    AddColumn(&m_Visible, QStringLiteral("Visible"));
    AddColumn(&m_Lock, QStringLiteral("Lock"));
    AddColumn(&m_Print, QStringLiteral("Print"));
    m_Visible.SetDefaultValue(1);
    m_Lock.SetDefaultValue(0);
    m_Print.SetDefaultValue(1);
    m_Color.SetDefaultValue(-1);
    SetOpenTable(kTable, 0);
    SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
    for (const Reference& r : kReferences)
        AddDelete(QStringLiteral("[IdEvidenziatore]"),
            QStringLiteral("[%1]").arg(QLatin1String(r.table)),
            QStringLiteral("[%1]").arg(QLatin1String(r.key)));
}

DEvidenziatoriTable::~DEvidenziatoriTable()
{
    try {
        if (IsStateOpen())
            Close();
    } catch (const DException&) {
    }
}

void DEvidenziatoriTable::Open(long archive, unsigned char listType)
{
    if (IsStateOpen())
        Close();
    SetOpenFilter(QStringLiteral("[ListType]=?"), {int(listType)});
    m_ListType.SetDefaultValue(listType);
    SetArchiveDefault(archive);
    TabexRecordset::Open();
}

void DEvidenziatoriTable::GetEvidenziatore(DEvidenziatori::Evidenziatore& record)
{
    record.Id = m_Id.GetValue();
    record.lColor = m_Color.IsNull() ? -1 : m_Color.GetValue();
    record.strName = m_Nome.GetValue();
    record.bVisible = m_Visible.GetValue() ? 1 : 0;
    record.bLock = m_Lock.GetValue() ? 1 : 0;
    record.bPrint = m_Print.GetValue() ? 1 : 0;
}

void DEvidenziatoriTable::SetEvidenziatore(const DEvidenziatori::Evidenziatore& record)
{
    m_Color = record.lColor;
    m_Nome = record.strName;
    m_Visible = record.bVisible ? 1 : 0;
    m_Lock = record.bLock ? 1 : 0;
    m_Print = record.bPrint ? 1 : 0;
}

QString DEvidenziatoriTable::GetMessageName(TabexRecordset*, long id, long)
{
    QString name;
    try {
        Move(id);
        name = m_Nome.GetValue();
    } catch (const DException&) {
    }
    return TabexFormat(ArchiviLoadString(strEvidenziatoreName), {name});
}

QString DEvidenziatoriTable::GetMessageDetail(TabexDatabase*, long, AddDelete_t& reference)
{
    QString table = reference.strTable;
    table.remove(u'[').remove(u']');
    for (const Reference& r : kReferences)
        if (table.compare(QLatin1String(r.table), Qt::CaseInsensitive) == 0)
            return ArchiviLoadString(r.text);
    return QString();
}

void DEvidenziatoriTable::OnExport(DArchive& ar, long)
{
    ar << qint32(m_Id.GetValue());
    ar << m_Nome << m_Color << m_Visible << m_Lock << m_Print;
}

void DEvidenziatoriTable::OnImport(unsigned, DArchive& ar, long hook)
{
    qint32 old = 0;
    ar >> old;
    ar >> m_Nome >> m_Color >> m_Visible >> m_Lock >> m_Print;
    Update();
    if (auto* map = reinterpret_cast<QHash<long, long>*>(hook))
        map->insert(old, GetIdValue());
}

void DEvidenziatoriTable::OnCopy(TabexRecordset* source, long hook)
{
    // The copy gives the new row its place after the rows already there; the
    // source's order would clash with them.
    auto* from = static_cast<DEvidenziatoriTable*>(source);
    m_ListType = from->m_ListType.GetValue();
    m_Nome = from->m_Nome.GetValue();
    m_Color = from->m_Color.GetValue();
    m_Visible = from->m_Visible.GetValue();
    m_Lock = from->m_Lock.GetValue();
    m_Print = from->m_Print.GetValue();
    Update();
    if (auto* maps = reinterpret_cast<TabexTableMaps*>(hook))
        maps->Set(kTable, from->m_Id.GetValue(), GetIdValue());
}

// ---- the in-memory set ----

DEvidenziatori::DEvidenziatori() = default;

DEvidenziatori::~DEvidenziatori() = default;

void DEvidenziatori::RemoveAll()
{
    m_aRecords.clear();
    m_mapIds.clear();
    m_pDatabase = nullptr;
    m_lArchive = 0;
    m_nListType = 0;
}

void DEvidenziatori::Load(TabexDatabase* database, long archive, unsigned char listType)
{
    RemoveAll();
    m_pDatabase = database;
    m_lArchive = archive;
    m_nListType = listType;
    if (!database)
        return;
    try {
        DEvidenziatoriTable table(database);
        table.Open(archive, listType);
        for (TabexBookmark b = table.GetFirst(); !b.IsNull(); b = table.GetNext(b)) {
            table.MoveBookmark(b);
            Evidenziatore record;
            table.GetEvidenziatore(record);
            m_mapIds.insert(record.Id, int(m_aRecords.size()));
            m_aRecords << record;
        }
    } catch (const DException&) {
        // The highlighters read so far stay.
    }
}

int DEvidenziatori::Add(Evidenziatore& record)
{
    if (!m_pDatabase)
        return -1;
    try {
        DEvidenziatoriTable table(m_pDatabase);
        table.Open(m_lArchive, m_nListType);
        table.AddNewLast(0);
        table.SetEvidenziatore(record);
        table.Update();
        Evidenziatore stored;
        table.GetEvidenziatore(stored);
        record = stored;
        m_mapIds.insert(stored.Id, int(m_aRecords.size()));
        m_aRecords << stored;
        return int(m_aRecords.size()) - 1;
    } catch (const DException&) {
        return -1;
    }
}

int DEvidenziatori::Find(const QString& name) const
{
    for (int i = 0; i < m_aRecords.size(); ++i)
        if (m_aRecords[i].strName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int DEvidenziatori::Lookup(long id, Evidenziatore& record) const
{
    const auto it = m_mapIds.constFind(id);
    if (it == m_mapIds.constEnd())
        return 0;
    record = m_aRecords.at(*it);
    return 1;
}

int DEvidenziatori::IsVisible(long id) const
{
    const auto it = m_mapIds.constFind(id);
    return it == m_mapIds.constEnd() ? 1 : m_aRecords.at(*it).bVisible;
}

int DEvidenziatori::IsLock(long id) const
{
    const auto it = m_mapIds.constFind(id);
    return it == m_mapIds.constEnd() ? 1 : m_aRecords.at(*it).bLock;
}

int DEvidenziatori::IsPrint(long id) const
{
    const auto it = m_mapIds.constFind(id);
    return it == m_mapIds.constEnd() ? 1 : m_aRecords.at(*it).bPrint;
}

int DEvidenziatori::IsHidden() const
{
    for (const Evidenziatore& e : m_aRecords)
        if (!e.bVisible)
            return 1;
    return 0;
}

int DEvidenziatori::IsHidden(TabexDatabase* database, long archive, unsigned char listType)
{
    if (!database)
        return 0;
    try {
        long id = 0;
        database->Lookup(id, QStringLiteral("[Id]"), kTable,
            QStringLiteral("[IdArchivio]=? AND [ListType]=? AND [Visible]=?"),
            {qlonglong(archive), int(listType), false});
        return id != 0 ? 1 : 0;
    } catch (const DException&) {
        return 0;
    }
}

int DEvidenziatori::Export(
    DArchive& ar, TabexDatabase* database, long archive, unsigned char listType)
{
    try {
        DEvidenziatoriTable table(database);
        table.Open(archive, listType);
        ar << qint32(DEvidenziatoriTable::exportVersion);
        return table.Export(ar, 0) ? 1 : 0;
    } catch (const DException&) {
        return 0;
    }
}

int DEvidenziatori::Import(DArchive& ar, TabexDatabase* database, long archive,
    unsigned char listType, QHash<long, long>* map)
{
    try {
        DEvidenziatoriTable table(database);
        table.Open(archive, listType);
        qint32 version = 0;
        ar >> version;
        // A section of a later program is not guessed at.
        if (version != DEvidenziatoriTable::exportVersion)
            return 0;
        QHash<long, long> read;
        if (!table.Import(unsigned(version), ar, reinterpret_cast<long>(&read)))
            return 0;
        if (map)
            map->insert(read);
        return 1;
    } catch (const DException&) {
        return 0;
    }
}

int DEvidenziatori::Copy(TabexDatabase* targetDatabase, long targetArchive,
    TabexDatabase* sourceDatabase, long sourceArchive, unsigned char listType, DArchiviCopyMap* map)
{
    DEvidenziatoriTable source(sourceDatabase);
    source.Open(sourceArchive, listType);
    DEvidenziatoriTable target(targetDatabase);
    target.Open(targetArchive, listType);
    TabexTableMaps* maps = map;
    if (!target.Copy(&source, reinterpret_cast<long>(maps), nullptr))
        return 0;
    target.Close();
    source.Close();
    return 1;
}

QColor DEvidenziatori::ToColor(long color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

long DEvidenziatori::FromColor(const QColor& color)
{
    return long(color.red()) | (long(color.green()) << 8) | (long(color.blue()) << 16);
}
