// The two single-record tables of the general data, with their copy and their
// section of the exchange stream. The two classes share their algorithms
// through the templates below.

#include <praedia/DDatiOperaTable.h>
#include <praedia/Praedia.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>

#include <QIODevice>

namespace {

template <typename Table> void openFor(Table& table, long archiveId)
{
    if (table.IsStateOpen())
        table.Close();
    table.SetArchiveDefault(archiveId);
    table.m_IdArchivio.SetDefaultValue(archiveId);
    table.TabexRecordset::Open();
}

template <typename Table> int findArchivio(Table& table, long archiveId)
{
    return table.FindFirst(QStringLiteral("[IdArchivio]=?"), {qlonglong(archiveId)});
}

template <typename Table, typename Columns>
int copyFrom(Table& table, Table* source, DProgress* progress, Columns columns)
{
    const int base = progress ? progress->OffsetPos(0) : 0;
    if (!source->IsEOF() || !source->IsBOF())
        source->MoveFirst();
    if (!source->IsEOF()) {
        table.AddNew();
        const auto to = columns(table);
        const auto from = columns(*source);
        for (qsizetype i = 0; i < to.size(); ++i)
            *to[i] = *from[i];
        table.Update();
        if (progress) {
            progress->SetPos(base + int(source->GetPercentPosition()));
            if (progress->CheckCancel())
                return 0;
        }
    }
    if (progress)
        progress->SetPos(base + 100);
    return 1;
}

template <typename Table, typename Columns>
int exportTo(Table& table, DArchive& ar, DProgress* progress, Columns columns)
{
    if (!table.IsBOF())
        table.MoveFirst();
    if (progress) {
        progress->SetTitle(PraediaLoadString(PraediaString::EsportaOpera));
        progress->SetRange(0, 100);
    }
    ar << qint32(100);
    if (!table.IsEOF()) {
        ar << qint32(1);
        for (auto* column : columns(table))
            ar << *column;
        if (progress) {
            progress->SetPos(int(table.GetPercentPosition()));
            if (progress->CheckCancel())
                return 0;
        }
    } else {
        ar << qint32(0);
    }
    if (progress)
        progress->SetPos(100);
    return 1;
}

template <typename Table, typename Columns>
int importFrom(Table& table, DArchive& ar, DProgress* progress, Columns columns)
{
    const qint64 length = ar.GetFile() ? ar.GetFile()->size() : 0;
    if (progress) {
        progress->SetTitle(PraediaLoadString(PraediaString::ImportaOpera));
        progress->SetRange(0, int(qMin<qint64>(length, 0x7FFFFFFF)));
    }
    qint32 version = 0;
    qint32 present = 0;
    ar >> version >> present;
    if (present) {
        if (!table.IsEOF() || !table.IsBOF())
            table.MoveFirst();
        if (!table.IsEOF())
            table.Edit();
        else
            table.AddNew();
        for (auto* column : columns(table))
            ar >> *column;
        table.Update();
        if (progress) {
            progress->SetPos(int(ar.GetFile() ? ar.GetFile()->pos() : 0));
            if (progress->CheckCancel())
                return 0;
        }
    }
    if (progress)
        progress->SetPos(int(qMin<qint64>(length, 0x7FFFFFFF)));
    return 1;
}

auto operaColumns = [](DDatiOperaTable& t) {
    return QList<TabexTextColumn*> {
        &t.m_Nome, &t.m_OggettoLavori, &t.m_Indirizzo, &t.m_Comune, &t.m_Provincia, &t.m_Regione};
};
auto rifColumns = [](DDatiArchiviRifTable& t) {
    return QList<TabexLongColumn*> {
        &t.m_ComputoRef, &t.m_CapitolatoRef, &t.m_SicurezzaRef, &t.m_ManutenzioneRef};
};

} // namespace

// ---- work data ----

DDatiOperaTable::DDatiOperaTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    for (auto [column, name] : {std::pair {&m_Nome, "Nome"}, {&m_OggettoLavori, "OggettoLavori"},
             {&m_Indirizzo, "Indirizzo"}, {&m_Comune, "Comune"}, {&m_Provincia, "Provincia"},
             {&m_Regione, "Regione"}})
        AddColumn(column, QString::fromLatin1(name));
    SetOpenTable(QStringLiteral("PraediaOpera"), 0);
    SetArchiveName(QStringLiteral("IdArchivio"));
}

DDatiOperaTable::~DDatiOperaTable() = default;

QList<TabexTextColumn*> DDatiOperaTable::Texts()
{
    return operaColumns(*this);
}

void DDatiOperaTable::Open(long archiveId)
{
    openFor(*this, archiveId);
}

int DDatiOperaTable::FindArchivio(long archiveId)
{
    return findArchivio(*this, archiveId);
}

int DDatiOperaTable::Copy(DDatiOperaTable* source, long, DProgress* progress)
{
    return copyFrom(*this, source, progress, operaColumns);
}

int DDatiOperaTable::Export(DArchive& ar, long, DProgress* progress)
{
    return exportTo(*this, ar, progress, operaColumns);
}

int DDatiOperaTable::Import(DArchive& ar, long, DProgress* progress)
{
    return importFrom(*this, ar, progress, operaColumns);
}

// ---- referenced archives ----

DDatiArchiviRifTable::DDatiArchiviRifTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    for (auto [column, name] :
        {std::pair {&m_ComputoRef, "ComputoRef"}, {&m_CapitolatoRef, "CapitolatoRef"},
            {&m_SicurezzaRef, "SicurezzaRef"}, {&m_ManutenzioneRef, "ManutenzioneRef"}}) {
        AddColumn(column, QString::fromLatin1(name));
        column->SetDefaultValue(-1);
    }
    SetOpenTable(QStringLiteral("PraediaArchiviRif"), 0);
    SetArchiveName(QStringLiteral("IdArchivio"));
}

DDatiArchiviRifTable::~DDatiArchiviRifTable() = default;

QList<TabexLongColumn*> DDatiArchiviRifTable::Refs()
{
    return rifColumns(*this);
}

void DDatiArchiviRifTable::Open(long archiveId)
{
    openFor(*this, archiveId);
}

int DDatiArchiviRifTable::FindArchivio(long archiveId)
{
    return findArchivio(*this, archiveId);
}

int DDatiArchiviRifTable::Copy(DDatiArchiviRifTable* source, long, DProgress* progress)
{
    return copyFrom(*this, source, progress, rifColumns);
}

int DDatiArchiviRifTable::Export(DArchive& ar, long, DProgress* progress)
{
    return exportTo(*this, ar, progress, rifColumns);
}

int DDatiArchiviRifTable::Import(DArchive& ar, long, DProgress* progress)
{
    return importFrom(*this, ar, progress, rifColumns);
}
