#pragma once

// The work data of an archive (name of the work, object of the works, address,
// town, province, region) and the archives it refers to (estimate or works
// accounting, specifications, safety plan, maintenance plan). Each archive has
// at most one record in each table; every operation works on the first record
// of the open set.
//
// Exchange section (32-bit integers): version 100, present (1 when a record
// follows), then the six texts (or the four references) in table order as the
// database layer writes its columns. Import accepts any version and overwrites
// an existing record instead of adding a second.

#include <praedia/praedia_export.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexRecordset.h>

class DArchive;
class DProgress;

class PRAEDIA_EXPORT DDatiOperaTable : public TabexRecordset
{
public:
    explicit DDatiOperaTable(TabexDatabase* database = nullptr);
    ~DDatiOperaTable() override;

    void Open(long archiveId);
    using TabexRecordset::Open;
    int FindArchivio(long archiveId);
    int Copy(DDatiOperaTable* source, long unused, DProgress* progress);
    int Export(DArchive& ar, long unused, DProgress* progress);
    int Import(DArchive& ar, long unused, DProgress* progress);
    using TabexRecordset::Copy;
    using TabexRecordset::Import;

    TabexLongColumn m_IdArchivio;
    TabexTextColumn m_Nome;
    TabexTextColumn m_OggettoLavori;
    TabexTextColumn m_Indirizzo;
    TabexTextColumn m_Comune;
    TabexTextColumn m_Provincia;
    TabexTextColumn m_Regione;

private:
    QList<TabexTextColumn*> Texts();
};

class PRAEDIA_EXPORT DDatiArchiviRifTable : public TabexRecordset
{
public:
    explicit DDatiArchiviRifTable(TabexDatabase* database = nullptr);
    ~DDatiArchiviRifTable() override;

    void Open(long archiveId);
    using TabexRecordset::Open;
    int FindArchivio(long archiveId);
    int Copy(DDatiArchiviRifTable* source, long unused, DProgress* progress);
    int Export(DArchive& ar, long unused, DProgress* progress);
    int Import(DArchive& ar, long unused, DProgress* progress);
    using TabexRecordset::Copy;
    using TabexRecordset::Import;

    TabexLongColumn m_IdArchivio;
    TabexLongColumn m_ComputoRef;
    TabexLongColumn m_CapitolatoRef;
    TabexLongColumn m_SicurezzaRef;
    TabexLongColumn m_ManutenzioneRef;

private:
    QList<TabexLongColumn*> Refs();
};
