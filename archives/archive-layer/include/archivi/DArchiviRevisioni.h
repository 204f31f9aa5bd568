#pragma once

// The numbered revisions of an archive (table "ArchiviRevisione"): number, date,
// author (a subject of the registry of persons), a rich-text description with its
// plain view, a deliverable of the job and a backup file name. The office module
// lists and exchanges them, the document prints read them; every archive gets
// its revision 0 the first time its current revision is asked for.
//
// Exchange form inside archive exports, per revision: 1, the archive id, the
// number (long-column form), the description (long-binary form), the date
// (date-time form), the author id, the backup file name (text form) and the
// deliverable id; then 0.

#include <archivi/archivi_export.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

#include <QDateTime>
#include <QHash>

class DArchive;
class DProgress;

class ARCHIVI_EXPORT DArchiviRevisioniTable : public TabexRecordset
{
public:
    explicit DArchiviRevisioniTable(TabexDatabase* database = nullptr);
    ~DArchiviRevisioniTable() override;

    // The revisions of an archive (0: of all) by number; new rows take the id.
    // Reports a failure and answers 0.
    virtual int Open(long idArchivio);
    using TabexRecordset::Open;
    // Loads the description of the current row when it is not loaded yet.
    void GetDescrizione();
    // After the caller changed the description: an empty one makes both
    // description columns null, otherwise both are written with the row.
    void SetDescrizione();

    virtual int Export(DArchive& archive, long hook, DProgress* progress);
    // Ids found in a map are replaced by their mapped value; without an archive
    // map the rows belong to the archive given to Open, without an author or a
    // deliverable map those columns stay null.
    virtual int Import(DArchive& archive, QHash<long, long>* archives, QHash<long, long>* authors,
        QHash<long, long>* deliverables, DProgress* progress);
    using TabexRecordset::Export;
    using TabexRecordset::Import;

    TabexLongColumn m_Id;
    TabexLongColumn m_IdArchivio;
    TabexOleDateTimeColumn m_Data;
    TabexLongColumn m_Numero;
    TabexLongBinaryColumn m_Descrizione;
    TabexTextColumn m_DescrizioneView;
    TabexLongColumn m_IdSoggettiAutore;
    TabexTextColumn m_BackupFileName;
    TabexLongColumn m_IdElaborato;
};

// The current revision of an archive: its id, number and date. An archive
// without revisions gets revision 0, dated with the archive's creation and, on
// a shared database, authored by the subject whose login is the archive's owner.
ARCHIVI_EXPORT long DArchiviGetLastRevisione(
    TabexDatabase* database, long idArchivio, long& numero, QDateTime& data);
