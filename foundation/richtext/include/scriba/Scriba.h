#pragma once

// The rich-text library as a whole: its start, the plain text of stored rich
// texts, the key form of names, and the analysis that prepares a description
// for showing or printing.
//
// Marker pairs that the editors insert and the analysis reads, each on one line:
//   "{lingua: L}" ... "{fine lingua}"   text in language L
//   "{breve}" ... "{fine breve}"        the short description
//   "{riassunto}" ... "{fine riassunto}", "{legge}" ... "{fine legge}",
//   "{tag}" ... "{fine tag}"            summary, law reference, tag
// Marker texts are compared in their key form, so "{Fine Lingua}" also closes.

#include <scriba/scriba_export.h>

#include <QString>
#include <QStringList>

class DByteBuffer;
class ScribaDocument;

// Once at start, before any editor exists. Loading the library already installs
// its RTF reader in the foundation (for the popup notices); this call is kept for
// the programs that make it and does the same.
SCRIBA_EXPORT void ScribaInit();

// The plain text of a stored rich text (compressed or not; plain text that is
// not RTF is taken as it is): paragraphs end with "\r\n", cut to the limit
// (0xFFFFFFFF: none) and to the first line when whole is 0.
SCRIBA_EXPORT QString ScribaRtfToText(const DByteBuffer& buffer, unsigned limit, int whole);
SCRIBA_EXPORT QString ScribaRtfToText(const char* rtf, unsigned length, unsigned limit, int whole);

// The rich text as an HTML file; false when it cannot be read or the file
// cannot be written.
SCRIBA_EXPORT bool ScribaRtfToHTML(const DByteBuffer& buffer, const QString& path);

// True when the buffer holds RTF (in the stored form or plain).
SCRIBA_EXPORT bool ScribaGetCheckRtf(const DByteBuffer& buffer);

// The key form of a name (length -1: all of it): lower case, without blanks.
// Equal names give equal forms; "fine legge" gives "finelegge".
SCRIBA_EXPORT QString KeyTextTransform(const QString& text, int length = -1);

// Prepares a document for showing or printing, in place:
// - with selectLanguages non-zero, the language sections whose language (key
//   form) is in the list keep their text, the others are removed; text outside
//   any section always stays;
// - with breve non-zero and a short description present, only the short
//   description parts stay;
// - with removeMarkers non-zero, the marker keys themselves go (the texts between
//   them stay), so that the print process meets no marker; with 0 they stay for
//   it to resolve.
// Returns 1 when the document changed.
SCRIBA_EXPORT int RtfAnalizeText(ScribaDocument& document, const QStringList& languages,
    int selectLanguages = 1, int breve = 0, int removeMarkers = 1);
// The short form only: RtfAnalizeText without choosing languages.
SCRIBA_EXPORT int RtfAnalizeTextBreve(ScribaDocument& document, int breve, int removeMarkers);

// The languages of the text's sections, each once in the order of its first
// section, as written after "lingua:"; then one last entry, empty, that stands
// for the common text outside every section. Returns the number of languages
// (the entries but the last).
SCRIBA_EXPORT int RtfCountLingue(const ScribaDocument& document, QStringList& languages);

// Default length of short descriptions: user setting "NumCharBreve" of section
// "Scriba", 80 characters when never set.
SCRIBA_EXPORT int NumCharBreveGetState();
SCRIBA_EXPORT void NumCharBreveSetState(int length);
