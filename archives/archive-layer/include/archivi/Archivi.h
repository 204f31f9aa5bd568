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
    ArchivioGiaAperto = 15003,
    ErroreComponenti = 15011,
    PermessoAprire = 15197,
    NonLavoro = 15198,
    NessunaProcedura = 15199,
    NessunaProceduraTrova = 15200,
    PermessoEseguire = 15209,
    ComandoRichiesto = 15210,
    ControlloDatabase = 15230,
    Cancellato = 15259,
    PrezzarioStandard = 15260,
    Cestino = 15261,
    Archivi = 15277,
    CancellatoFile = 15278,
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
};
}
