#pragma once

// The general-data library: its schema (a sub-schema that every module merges
// into its own, never checked alone), its resources and version text, and the
// recycle table it adds to a module's list.
//
// Tables: "Praedia" (the data tree), "PraediaUsed" (usage lines of items),
// "PraediaArchivio" (whether an archive uses its job's data), "PraediaOpera"
// (work data), "PraediaArchiviRif" (referenced archives) and the recycle table
// "RecycledPraedia" in the sub-schema "rRecycledPraedia". Each table has an
// archive column, so deleting an archive empties all six.

#include <praedia/praedia_export.h>

#include <archivi/DArchiviCreate.h>

#include <QString>

class DResourceLanguage;
class TabexArchiveDef;

// The schema "Praedia", version 8; a static object that lives as long as the
// library, never null.
PRAEDIA_EXPORT TabexArchiveDef* PraediaGetDatabaseSchema();
// Adds the recycle table of the general data to a module's list.
PRAEDIA_EXPORT void DPraediaGetRecycledList(DRecycledList& list);

PRAEDIA_EXPORT DResourceLanguage& PraediaResourceLanguage();
PRAEDIA_EXPORT QString PraediaLoadString(unsigned id);
// The version text of the library, built once.
PRAEDIA_EXPORT QString DPraediaVersion();

// Characters that an item or column name may not hold ("." also separates the
// segments of key paths).
inline constexpr const char* PraediaNoName = "{}[].();";
// Longest item and column name.
inline constexpr int PraediaMaxName = 250;

// Checks a name typed for an item or a column: 0 when it may be used, else the
// string id of the refusal (15019 empty key, 15020 too long, 15021 forbidden
// characters). Names are compared through KeyTextTransform.
PRAEDIA_EXPORT unsigned PraediaCheckName(const QString& name);

namespace PraediaString {
enum : unsigned {
    TipoRtf = 9000,
    ChangeType = 15004,
    NoItems = 15005,
    VersioneSconosciuta = 15009,
    NoLavoro = 15012,
    UsaLavoro = 15013,
    UsaArchivio = 15014,
    CopiaDaLavoro = 15015,
    Archivio = 15016,
    Lavoro = 15017,
    RimuoviRighe = 15018,
    NomeVuoto = 15019,
    NomeLungo = 15020,
    NomeNonValido = 15021,
    NomeEsistente = 15022,
    EsportaOpera = 15023,
    ImportaOpera = 15024,
    ElaborazioneStampa = 15025,
    Eliminazione = 15026,
    Si = 15027,
    No = 15028,
    Usato = 15040,
    Prescrizioni = 15041,
    ValoreDanneggiato = 15042,
    PassaggioFallito = 15043,
    CelleNonScritte = 15044,
    TabellaSolaLettura = 15045,
    InserimentoColonna = 15050,
    EtichettaNome = 15051,
    EtichettaTipo = 15052,
    EtichettaFormato = 15053,
    PulsanteFormato = 15054,
    Annulla = 15055,
    TipoColonna = 15056, // five names, in the order of the type list
    TipoContenuto = 15061,
    DatoGenerale = 15062,
    FormatoBreve = 15063,
};
}
