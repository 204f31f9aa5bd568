#pragma once

// The archive library as a whole: its language resources, the numbers of its
// strings, and the rule for names that users type for catalogue nodes.
//
// A catalogue name becomes part of a catalogue path ("Scuola\Progetti\Stima.cmp")
// and of the document folder of the node on disk, so a name that holds a folder
// separator, is "." or "..", or ends with a dot or a blank is refused wherever a
// name reaches the catalogue: it could otherwise split into several path parts or
// climb out of the document folders.

#include <archivi/archivi_export.h>

#include <QString>

class DResourceLanguage;

// The library's strings in the interface language (Italian where a language
// lacks one).
ARCHIVI_EXPORT DResourceLanguage& ArchiviResourceLanguage();
// A string of the library's table.
ARCHIVI_EXPORT QString ArchiviLoadString(unsigned id);
// The library's build date as text ("ARCHIVI" and the date).
extern "C" ARCHIVI_EXPORT const char* ArchiviVersion();

// Whether a name typed for a catalogue node may be stored: not empty, neither "."
// nor "..", no "\" or "/" and no control character, not ending with a dot or a
// blank.
ARCHIVI_EXPORT bool DArchiviIsValidName(const QString& name);
// The same, showing string 15600 when the name is refused.
ARCHIVI_EXPORT bool DArchiviCheckName(const QString& name);

// Numbers of the library's strings.
namespace ArchiviString {
enum : unsigned {
    InformazioniSu = 15000,
    Nome = 15005,
    EliminareBancaDati = 15006,
    ConfermaEliminazione = 15007,
    PermessoEliminare = 15008,
    DescrizioneLavoro = 15009,
    DescrizioneArchivio = 15010,
    ArchivioGiaAperto = 15003,
    ErroreComponenti = 15011,
    PermessoAprire = 15197,
    NonLavoro = 15198,
    NessunaProcedura = 15199,
    NessunaProceduraTrova = 15200,
    PermessoEseguire = 15209,
    ComandoRichiesto = 15210,
    VerificaConnessione = 15140,
    AccessoServerNonRiuscito = 15141,
    StatoHttpPrimo = 15142, // 15142 to 15163, the statuses of the table
    CodiceErrore = 15164,
    ErroreConnessioneServer = 15165,
    ConnessioneNonRiuscita = 15167,
    Cartella = 15186,
    CartellaAiuto = 15187,
    CartellaVersione = 15188,
    Esporta = 15189,
    Importa = 15190,
    SelezionaArchivi = 15191,
    SelezionaArchivio = 15192,
    Autorizzazione = 15211,
    Consenti = 15212,
    Nega = 15213,
    EsportazioneRevisioni = 15228,
    ImportazioneRevisioni = 15229,
    ControlloDatabase = 15230,
    Lavoro = 15250,
    TipologiaLavoro = 15256,
    TipologiaRiferimento = 15257,
    TipologiaArchivio = 15258,
    Tutti = 15262,
    NelLavoro = 15263,
    Tipo = 15264,
    Creazione = 15265,
    SoloArchivi = 15266,
    ConnessioneStabilita = 15267,
    Aggiornamento = 15268,
    AggiornamentiDisponibili = 15269,
    NotificaAggiornamento = 15270,
    Spesario = 15275,
    Cancellato = 15259,
    PrezzarioStandard = 15260,
    Cestino = 15261,
    Archivi = 15277,
    CancellatoFile = 15278,
    ArchivioNome = 15279,
    CestinoPercorso = 15280,
    Eliminazione = 15281,
    RipristinoImpossibile = 15282,
    Corrente = 15514,
    Personalizzato = 15515,
    ProxyServerVuoto = 15516,
    NomeNonValido = 15600,
    DatabaseEsiste = 15601,
    ApertoDaUtenti = 15602,
    AprireComunque = 15603,
    GiorniFuoriIntervallo = 15630,
    PasswordTroppoLunga = 15631,
    NomeEsistente = 15641,
    ImportazioneNonRiuscita = 15642,
    OrigineNonAmmessa = 15643,
    CartellaNonSpostata = 15644,
    TrovaArchivi = 15645,
    TrovaEtichetta = 15646,
    TipoArchivioEtichetta = 15647,
    Trova = 15648,
    Chiudi = 15649,
    RispostaNonFirmata = 15650,
    SoloHttps = 15651,
    GestorePacchetti = 15652,
    Protezione = 15653,
    UtentiGruppi = 15654,
    Aggiungi = 15655,
    Rimuovi = 15656,
    Autorizzazioni = 15657,
    Eredita = 15658,
    Proprietario = 15659,
    Cambia = 15660,
    SelezioneUtente = 15661,
    Annulla = 15662,
    ConsentiSelezionati = 15663,
    NegaSelezionati = 15664,
    PermessiNonApplicati = 15665,
};
}
