#include <archivi/DArchiviRevisioni.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>

#include <scriba/Scriba.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QSqlQuery>

namespace {

// The plain view of a rich text, cut to the view column's length.
QString viewOf(const DByteBuffer& rich, long length)
{
    return ScribaRtfToText(rich, unsigned(qMax(0L, length)), 1);
}

} // namespace

DArchiviRevisioniTable::DArchiviRevisioniTable(TabexDatabase* database)
    : TabexRecordset(database)
{
    AddColumn(&m_Id, QStringLiteral("Id"));
    AddColumn(&m_IdArchivio, QStringLiteral("IdArchivio"));
    AddColumn(&m_Data, QStringLiteral("Data"));
    AddColumn(&m_Numero, QStringLiteral("Numero"));
    AddColumn(&m_Descrizione, QStringLiteral("Descrizione"));
    m_Descrizione.SetLoadOnUse();
    AddColumn(&m_DescrizioneView, QStringLiteral("DescrizioneView"));
    AddColumn(&m_IdSoggettiAutore, QStringLiteral("IdSoggettiAutore"));
    AddColumn(&m_BackupFileName, QStringLiteral("BackupFileName"));
    AddColumn(&m_IdElaborato, QStringLiteral("IdElaborato"));
    m_IdSoggettiAutore.SetDefaultNull();
    m_IdElaborato.SetDefaultNull();
    SetOpenTable(QStringLiteral("ArchiviRevisione"), 0);
}

DArchiviRevisioniTable::~DArchiviRevisioniTable() = default;

int DArchiviRevisioniTable::Open(long idArchivio)
{
    try {
        if (IsStateOpen())
            Close();
        if (idArchivio) {
            SetOpenFilter(QStringLiteral("[IdArchivio]=?"), {qlonglong(idArchivio)});
            m_IdArchivio.SetDefaultValue(idArchivio);
        } else {
            EmptyOpenFilter();
        }
        SetOpenOrder(QStringLiteral("[Numero]"));
        TabexRecordset::Open();
        return 1;
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return 0;
    }
}

void DArchiviRevisioniTable::GetDescrizione()
{
    if (!m_Descrizione.IsLoad())
        m_Descrizione.Load(1);
}

void DArchiviRevisioniTable::SetDescrizione()
{
    if (m_Descrizione.GetValue().GetSize() == 0) {
        m_Descrizione.SetNull();
        m_DescrizioneView.SetNull();
    } else {
        m_Descrizione.SetDirty();
        m_DescrizioneView.SetDirty();
    }
}

int DArchiviRevisioniTable::Export(DArchive& archive, long, DProgress* progress)
{
    if (!archive.IsStoring())
        throw DArchiveException(DArchiveException::wrongMode);
    if (progress) {
        progress->SetTitle(ArchiviLoadString(ArchiviString::EsportazioneRevisioni));
        progress->SetRange(0, 100);
    }
    for (MoveFirst(); !IsEOF(); MoveNext()) {
        GetDescrizione();
        archive << quint32(1) << qint32(m_IdArchivio.GetValue());
        archive << m_Numero;
        archive << m_Descrizione;
        archive << m_Data;
        archive << qint32(m_IdSoggettiAutore.GetValue());
        archive << m_BackupFileName;
        archive << qint32(m_IdElaborato.GetValue());
        if (progress) {
            progress->SetPos(int(GetPercentPosition()));
            if (progress->CheckCancel())
                return 0;
        }
    }
    archive << quint32(0);
    DProgress::SafeSetPos(progress, 100);
    return 1;
}

int DArchiviRevisioniTable::Import(DArchive& archive, QHash<long, long>* archives,
    QHash<long, long>* authors, QHash<long, long>* deliverables, DProgress* progress)
{
    if (!archive.IsLoading())
        throw DArchiveException(DArchiveException::wrongMode);
    if (progress) {
        progress->SetTitle(ArchiviLoadString(ArchiviString::ImportazioneRevisioni));
        // The position in the stream, as a percentage of its length.
        progress->SetRange(0, 100);
    }
    auto mapped = [](QHash<long, long>* map, long value) {
        return map->contains(value) ? map->value(value) : value;
    };
    quint32 more = 0;
    archive >> more;
    while (more) {
        AddNew();
        qint32 value = 0;
        archive >> value;
        if (archives)
            m_IdArchivio = mapped(archives, value);
        archive >> m_Numero;
        archive >> m_Descrizione;
        if (m_Descrizione.IsNull() || m_Descrizione.GetValue().GetSize() == 0) {
            m_Descrizione.SetNull();
            m_DescrizioneView.SetNull();
        } else {
            m_DescrizioneView
                = viewOf(m_Descrizione.GetValue(), m_DescrizioneView.GetMaxTextSize());
            SetDescrizione();
        }
        archive >> m_Data;
        archive >> value;
        if (authors)
            m_IdSoggettiAutore = mapped(authors, value);
        archive >> m_BackupFileName;
        archive >> value;
        if (deliverables)
            m_IdElaborato = mapped(deliverables, value);
        Update();
        if (progress) {
            progress->SetPos(archive);
            if (progress->CheckCancel())
                return 0;
        }
        archive >> more;
    }
    if (progress)
        progress->SetPos(progress->GetRangeUpper());
    return 1;
}

long DArchiviGetLastRevisione(
    TabexDatabase* database, long idArchivio, long& numero, QDateTime& data)
{
    numero = 0;
    data = QDateTime();
    {
        QSqlQuery q = database->Query(
            QStringLiteral("SELECT [Id], [Data], [Numero] FROM [ArchiviRevisione] WHERE "
                           "[IdArchivio]=? ORDER BY [Numero] DESC"),
            {qlonglong(idArchivio)});
        if (q.next()) {
            numero = long(q.value(2).toLongLong());
            data = q.value(1).toDateTime();
            return long(q.value(0).toLongLong());
        }
    }
    long author = 0;
    try {
        QVariantList values {QVariant(), QVariant()};
        database->Lookup(values, {QStringLiteral("Creation"), QStringLiteral("Owner")},
            QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(idArchivio)});
        if (!values[0].isNull())
            data = values[0].toDateTime();
        const QString owner = values[1].toString();
        // The owner is a login of the server; a single-user file has none.
        if (!owner.isEmpty() && database->IsSQLServer())
            database->Lookup(author, QStringLiteral("Id"), QStringLiteral("Rarozavavo"),
                QStringLiteral("[Utente]=?"), {owner});
    } catch (const DException&) {
        // The revision is made without a date or an author.
    }
    DArchiviRevisioniTable table(database);
    if (!table.Open(idArchivio))
        TabexThrowException(-1);
    table.AddNew();
    table.m_IdArchivio = idArchivio;
    table.m_Numero = 0;
    if (data.isValid())
        table.m_Data = data;
    if (author)
        table.m_IdSoggettiAutore = author;
    table.Update();
    return table.GetIdValue();
}
