// Own data or the job's. The choice is the bit DatiDaLavoro of the archive's
// row in "PraediaArchivio". A switch that deletes or copies rows runs in one
// transaction: when anything fails the transaction is rolled back, the data id
// goes back to what it was and the trees are opened again on it, so the
// archive shows exactly the data it had.

#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

namespace {

int storedMark(TabexDatabase* db, long id)
{
    QVariant value;
    db->Lookup(value, QStringLiteral("[DatiDaLavoro]"), QStringLiteral("PraediaArchivio"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
    return value.isNull() ? 0 : (value.toInt() ? 1 : 0);
}

bool isJob(DArchivi* archive)
{
    return archive->GetMainType() == DArchiviCreate::typeLavoro
        || archive->GetType() == DArchiviCreate::typeLavoro;
}

bool isMulti(DArchivi* archive)
{
    DArchiviCreate* type = archive->GetTypeCreate();
    return type && type->IsMultiArchive();
}

void writeMark(TabexDatabase* db, long id, int mark)
{
    long count = 0;
    db->Lookup(count, QStringLiteral("COUNT(*)"), QStringLiteral("PraediaArchivio"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
    if (count)
        db->Execute(
            QStringLiteral("UPDATE [PraediaArchivio] SET [DatiDaLavoro]=? WHERE [IdArchivio]=?"),
            {bool(mark), qlonglong(id)});
    else
        db->Execute(
            QStringLiteral(
                "INSERT INTO [PraediaArchivio] ([IdArchivio], [DatiDaLavoro]) VALUES (?, ?)"),
            {qlonglong(id), bool(mark)});
}

} // namespace

int DPraedia::IsDatiDaLavoro(TabexDatabase* db, long idArchivio)
{
    QVariantList row;
    db->Lookup(row, {QStringLiteral("Type"), QStringLiteral("IsUnico")}, QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(idArchivio)});
    if (row.size() < 2 || row[0].isNull())
        return 0;
    if (row[0].toInt() == DArchiviCreate::typeLavoro || row[1].toInt())
        return 0;
    return storedMark(db, idArchivio);
}

int DPraedia::IsDatiDaLavoro(int fromDatabase)
{
    if (!m_pArchive)
        return 0;
    if (!fromDatabase)
        return m_lDataId != m_pArchive->GetId() ? 1 : 0;
    if (!isMulti(m_pArchive) || isJob(m_pArchive))
        return 0;
    return storedMark(m_pArchive->GetDatabase(), m_pArchive->GetId());
}

int DPraedia::SetDatiDaLavoro(int useJob, int ask, int deleteOwn, int copyFromJob)
{
    if (!m_pArchive)
        return 0;
    useJob = useJob ? 1 : 0;
    if (IsDatiDaLavoro(0) == useJob)
        return 1;
    if (!isMulti(m_pArchive) || isJob(m_pArchive))
        return 0;
    TabexDatabase* db = m_pArchive->GetDatabase();
    const long own = m_pArchive->GetId();
    const long job = DArchiviGetLavoro(db, own);
    const long newId = useJob ? job : own;
    if (!job) {
        if (ask)
            DResourceLanguage::MessageBoxA(PraediaLoadString(PraediaString::NoLavoro), DMB::OK);
        return 0;
    }
    if (ask) {
        const unsigned text = useJob ? PraediaString::UsaLavoro : PraediaString::UsaArchivio;
        if (DResourceLanguage::MessageBoxA(PraediaLoadString(text), DMB::OKCANCEL) != DID::OK)
            return 0;
        deleteOwn = copyFromJob = 0;
    }
    const long oldId = m_lDataId;
    CloseTables();
    OperationData closing;
    closing.nKind = 2;
    closing.nOperation = 2;
    OperationSink(closing);
    bool deleted = false;
    long copiedFrom = 0;
    try {
        TabexTransaction transaction(db, 0, 1);
        if (deleteOwn || copyFromJob) {
            for (const char* table : {"Praedia", "PraediaUsed", "PraediaOpera"})
                db->Delete(
                    QString::fromLatin1(table), QStringLiteral("[IdArchivio]=?"), {qlonglong(own)});
            deleted = true;
        }
        if (copyFromJob) {
            DArchiviCopyMap map;
            DPraediaCopy copier;
            DProgress progress;
            progress.SetTitle(PraediaLoadString(PraediaString::CopiaDaLavoro));
            progress.SetRange(1, 200);
            progress.EnableCancel(0);
            copiedFrom = oldId == own ? job : oldId;
            if (!copier.Copy(db, own, db, copiedFrom, map, progress))
                throw DGenericException(PraediaLoadString(PraediaString::PassaggioFallito));
        }
        writeMark(db, own, useJob);
        transaction.CommitTrans();
    } catch (const DException& e) {
        m_lDataId = oldId;
        OpenTables(nullptr);
        OperationData reopened;
        reopened.nKind = 2;
        reopened.nOperation = 3;
        OperationSink(reopened);
        if (ask || !e.GetErrorMessage().isEmpty())
            DResourceLanguage::MessageBoxA(
                PraediaLoadString(PraediaString::PassaggioFallito) + u'\n' + e.GetErrorMessage(),
                DMB::OK);
        return 0;
    }
    if (deleted) {
        OperationData data;
        data.nKind = 2;
        data.nOperation = 0;
        OperationSink(data);
    }
    if (copyFromJob) {
        OperationData data;
        data.nKind = 2;
        data.nOperation = 1;
        data.idArchivio = own;
        data.idLavoro = copiedFrom;
        OperationSink(data);
    }
    m_lDataId = newId;
    OpenTables(nullptr);
    OperationData reopened;
    reopened.nKind = 2;
    reopened.nOperation = 3;
    OperationSink(reopened);
    Load();
    return 1;
}

int DPraedia::OnUpdateOperation(int command)
{
    if (!m_pArchive || m_pArchive->IsReadOnly())
        return 0;
    if (command == 1)
        return IsDatiDaLavoro(0) ? 0 : 1;
    if (command == 2)
        return isMulti(m_pArchive) && !isJob(m_pArchive) ? 1 : 0;
    return 0;
}

void DPraedia::OnOperation(int command, long value)
{
    if (command != 2 || !OnUpdateOperation(2))
        return;
    int target = 0;
    if (value == 0)
        target = IsDatiDaLavoro(0) ? 0 : 1;
    else
        target = value == 2 ? 1 : 0;
    if (target == IsDatiDaLavoro(0))
        return;
    SetDatiDaLavoro(target, 1, 0, 0);
}
