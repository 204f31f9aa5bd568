// The general-data block of the exchange streams, the saved-state block, and
// the copy of the general data between archives.

#include <praedia/DDatiOperaTable.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QIODevice>

namespace {

const QString mapPraedia = QStringLiteral("Praedia");
const QString mapMark = QStringLiteral("~DatiDaLavoro");
const QString mapArchive = QStringLiteral("~DatiDaLavoroArchive");
const QString mapParent = QStringLiteral("~DatiDaLavoroParent");

long hookOf(TabexTableMaps& maps)
{
    return long(reinterpret_cast<quintptr>(&maps));
}

void progressFromFile(DProgress* progress, DArchive& ar)
{
    if (progress && ar.GetFile())
        progress->SetPos(ar);
}

} // namespace

DPraedia::IEData_t::IEData_t(TabexTableMaps* master)
    : TabexTableMaps(master, 0)
{
    GetMap(mapPraedia, 1, 2999);
}

DPraedia::IEData_t::~IEData_t() = default;

int DPraedia::ExportTree(DDatiTable* table, DArchive& ar, IEData_t& ie, DProgress* progress)
{
    return table->Export(ar, 0, hookOf(ie), progress, 0);
}

int DPraedia::Export(DArchive& ar, IEData_t& ie, DProgress* progress, int check)
{
    ar << qint32(formatExport);
    if (!m_pTable)
        ie.m_dwPresent &= ~dataPraedia;
    ar << ie.m_dwPresent;
    ie.m_pOwner = this;
    if (!(ie.m_dwPresent & dataPraedia))
        return 1;
    const long outer = ar.BeginSession();
    const qint32 mark = IsDatiDaLavoro(0);
    ar << mark;
    if (mark == 1 && m_pArchiveTable) {
        const long own = ar.BeginSession();
        ExportTree(m_pArchiveTable.get(), ar, ie, progress);
        ar.EndSession(own);
    }
    const long tree = ar.BeginSession();
    int result = ExportTree(m_pTable.get(), ar, ie, progress);
    ar.EndSession(tree);
    if (result) {
        DDatiOperaTable opera(m_pArchive->GetDatabase());
        opera.Open(m_lDataId);
        result = opera.Export(ar, 0, progress);
        opera.Close();
    }
    ar.EndSession(outer);
    if (check >= 0 && progress)
        progress->SetCheck(check);
    return result;
}

int DPraedia::ExportLT(DArchive& ar, IEData_t& ie, DProgress* progress, int check)
{
    ar << qint32(formatExportLT);
    if (!m_pTable)
        ie.m_dwPresent &= ~dataPraedia;
    ar << ie.m_dwPresent;
    ie.m_pOwner = this;
    if (!(ie.m_dwPresent & dataPraedia))
        return 1;
    const long outer = ar.BeginSession();
    const qint32 mark = IsDatiDaLavoro(0);
    ar << mark;
    int result = 1;
    if (mark == 1) {
        result = ExportTree(
            m_pArchiveTable ? m_pArchiveTable.get() : m_pTable.get(), ar, ie, progress);
    } else {
        result = ExportTree(m_pTable.get(), ar, ie, progress);
        if (result) {
            DDatiOperaTable opera(m_pArchive->GetDatabase());
            opera.Open(m_lDataId);
            result = opera.Export(ar, 0, progress);
            opera.Close();
        }
    }
    ar.EndSession(outer);
    if (check >= 0 && progress)
        progress->SetCheck(check);
    return result;
}

int DPraedia::ImportTree(qint32 format, DArchive& ar, IEData_t& ie, DProgress* progress)
{
    DDatiTable* target = m_pArchiveTable ? m_pArchiveTable.get() : m_pTable.get();
    return target->TabexRecordset::Import(unsigned(format), ar, hookOf(ie), progress, 0, 0);
}

int DPraedia::Import(DArchive& ar, IEData_t& ie, DProgress* progress)
{
    qint32 format = 0;
    ar >> format;
    if (format < formatFirst || format > formatExport) {
        DResourceLanguage::MessageBoxA(
            PraediaLoadString(PraediaString::VersioneSconosciuta), DMB::OK);
        TabexThrowException(-1);
    }
    ar >> ie.m_dwPresent;
    ie.m_dwWanted &= ie.m_dwPresent;
    ie.m_pOwner = this;
    progressFromFile(progress, ar);
    if (!(ie.m_dwPresent & dataPraedia))
        return 1;
    const long length = ar.ReadSession();
    if (!(ie.m_dwWanted & dataPraedia) || !m_pTable) {
        ar.SkipSession(length);
        return 1;
    }
    qint32 mark = 0;
    if (format > 100)
        ar >> mark;
    bool jobInExchange = false;
    if (mark == 1) {
        const long job = DArchiviGetLavoro(m_pArchive->GetDatabase(), m_pArchive->GetId());
        jobInExchange = job && ie.IsSet(QStringLiteral("Archivi"), job);
    }
    SetDatiDaLavoro(mark, 0, 0, 0);
    int result = 1;
    bool imported = false;
    if (mark == 1 && format >= 103) {
        if (format == 105)
            ar.ReadSession();
        result = ImportTree(format, ar, ie, progress);
        imported = true;
    }
    if (mark == 0 || format >= 104) {
        bool skip = false;
        if (format == 105) {
            const long tree = ar.ReadSession();
            if (jobInExchange) {
                ar.SkipSession(tree);
                skip = true;
            }
        }
        if (!skip) {
            result = ImportTree(format, ar, ie, progress);
            imported = true;
        }
    }
    // The work data follow the tree in use: with mark 0 from format 102, with
    // mark 1 only from 104 (103 with mark 1 carries the archive's own tree only).
    const bool opera = (mark == 0 && format >= 102) || (mark == 1 && format >= 104);
    if (opera && (result || !imported)) {
        DDatiTable* target = m_pArchiveTable ? m_pArchiveTable.get() : m_pTable.get();
        DDatiOperaTable table(m_pArchive->GetDatabase());
        table.Open(target->GetArchiveDefault());
        result = table.Import(ar, 0, progress);
        table.Close();
    }
    Load();
    return result;
}

void DPraedia::ExportData(DArchive& ar, IEData_t&, DProgress* progress)
{
    const int start = progress ? progress->OffsetPos(0) : 0;
    ar << qint32(100);
    ar.SaveState(m_State);
    if (progress)
        progress->SetPos(start + 100);
}

void DPraedia::ImportData(DArchive& ar, IEData_t&, DProgress* progress)
{
    qint32 version = 0;
    ar >> version;
    if (version >= 100)
        ar.LoadState(m_State);
    m_bModified = 1;
    progressFromFile(progress, ar);
}

// ---- copies ----

DPraediaCopy::DPraediaCopy() = default;
DPraediaCopy::~DPraediaCopy() = default;

DPraediaCopy& DPraediaCopy::operator=(const DPraediaCopy& other)
{
    if (this != &other) {
        m_State.SetData(other.m_State.data().constData(), unsigned(other.m_State.data().size()));
        m_bModified = other.m_bModified;
        m_pMap = other.m_pMap;
    }
    return *this;
}

long DPraediaCopy::GetArchiveDatiDaLavoro(
    TabexDatabase* dstDb, long dstId, TabexDatabase* srcDb, long srcId, DArchiviCopyMap& map)
{
    long decided = 0;
    if (map.Get(mapArchive, srcId, decided))
        return decided;
    QVariant stored;
    srcDb->Lookup(stored, QStringLiteral("[DatiDaLavoro]"), QStringLiteral("PraediaArchivio"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(srcId)});
    int mark = stored.isNull() ? 0 : (stored.toInt() ? 1 : 0);
    long result = srcId;
    if (mark) {
        const long srcJob = DArchiviGetLavoro(srcDb, srcId);
        const long dstJob = DArchiviGetLavoro(dstDb, dstId);
        long copiedJob = 0;
        const bool stays = dstDb->IsSame(*srcDb) && srcJob
            && (srcJob == dstJob || map.Get(mapArchive, srcJob, copiedJob));
        if (stays) {
            map.Set(mapParent, srcId, srcJob);
        } else {
            mark = 0;
            result = srcJob ? srcJob : srcId;
        }
    }
    if (mark) {
        long count = 0;
        dstDb->Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("PraediaArchivio"),
            QStringLiteral("[IdArchivio]=?"), {qlonglong(dstId)});
        if (count)
            dstDb->Execute(
                QStringLiteral(
                    "UPDATE [PraediaArchivio] SET [DatiDaLavoro]=? WHERE [IdArchivio]=?"),
                {true, qlonglong(dstId)});
        else
            dstDb->Execute(QStringLiteral("INSERT INTO [PraediaArchivio] ([IdArchivio], "
                                          "[DatiDaLavoro]) VALUES (?, ?)"),
                {qlonglong(dstId), true});
    }
    map.Set(mapMark, dstId, mark);
    map.Set(mapArchive, srcId, result);
    return result;
}

int DPraediaCopy::IsDatiDaLavoro(long dstId, DArchiviCopyMap& map)
{
    long mark = 0;
    return map.Get(mapMark, dstId, mark) && mark ? 1 : 0;
}

long DPraediaCopy::GetLavoroDatiDaLavoro(long srcId, DArchiviCopyMap& map)
{
    long job = 0;
    return map.Get(mapParent, srcId, job) ? job : 0;
}

int DPraediaCopy::Copy(TabexDatabase* dstDb, long dstId, TabexDatabase* srcDb, long srcId,
    DArchiviCopyMap& map, DProgress& progress)
{
    m_pMap = &map;
    const long sourceData = GetArchiveDatiDaLavoro(dstDb, dstId, srcDb, srcId, map);
    DDatiTable source(srcDb);
    DDatiTable target(dstDb);
    if (!source.Open(sourceData, &progress) || !target.Open(dstId, nullptr))
        return 0;
    map.SetInitHashTable(mapPraedia, 2999);
    if (!target.TabexRecordset::Copy(&source, hookOf(map), &progress))
        return 0;
    source.Close();
    target.Close();
    DDatiOperaTable operaFrom(srcDb);
    DDatiOperaTable operaTo(dstDb);
    operaFrom.Open(sourceData);
    operaTo.Open(dstId);
    return operaTo.Copy(&operaFrom, 0, &progress);
}
