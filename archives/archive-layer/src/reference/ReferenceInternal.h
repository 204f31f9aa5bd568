#pragma once

// What the shared reference tables have in common: the banner of their export
// files, the selection of the rows an archive uses, files written whole or not
// at all, and copies between databases through a temporary file.

#include <kernix/DException.h>

#include <QString>

#include <functional>

class DArchive;
class DByteBuffer;
class QWidget;
class TabexDatabase;
class TabexRecordset;

namespace archivi_reference {

// String ids of the reference tables.
enum : unsigned {
    strCategoriaFilter = 15072,
    strCategoriaBanner = 15073,
    strCategoriaVersion = 15074,
    strCategoria = 15075,
    strCapitoloName = 15285,
    strArticolo = 15286,
    strAnalisi = 15287,
    strRapportinoMat = 15288,
    strRapportinoAtt = 15289,
    strRapportinoMan = 15290,
    strDellArchivio = 15291,
    strManodopera = 15292,
    strMateriali = 15293,
    strNoli = 15294,
    strTrasporti = 15295,
    strSpeseGenerali = 15296,
    strUtili = 15297,
    strOneri = 15298,
    strInserireRoot = 15299,
    strEliminareRoot = 15300,
    strCapitoliBanner = 15301,
    strCapitoliVersion = 15302,
    strCapitoliFilter = 15304,
    strIvaFilter = 15424,
    strIvaBanner = 15425,
    strIvaVersion = 15426,
    strCodice = 15427,
    strDescrizione = 15428,
    strIvaName = 15429,
    strMisura = 15430,
    strNotaAccredito = 15431,
    strPrefattura = 15432,
    strCertificato = 15433,
    strSal = 15434,
    strPagamentoFilter = 15435,
    strPagamentoBanner = 15436,
    strPagamentoVersion = 15437,
    strPagamento = 15438,
    strPagamentoDescrizione = 15439,
    strPagamentoName = 15440,
    strRarozavavo = 15441,
    strPrestazioni = 8217,
    strAltroCapitolo = 8219,
    strBudgetDef = 8035,
    strBudgetWbs = 8036,
    strNonAppartenenti = 15408,
    strEventiCategoria = 15900,
    strIva = 15901,
    strPagamenti = 15902,
    strCategorieCommand = 15903,
    strAltro = 15904,
    strNonAppartenente = 15910,
};

// "<title> File Export - " and the maker's notice.
QString Banner(const char* title);
// Reads the banner of a file and compares it without regard to case.
bool ReadBanner(DArchive& archive, const QString& expected);

// Selects in an open recordset the rows whose ids the queries give in their
// first column: the text holds queries separated by ";", and each
// "%idarchivio%" in them (in any letter case) becomes a bound parameter with
// the archive id.
void SelectByQueries(
    TabexDatabase* database, TabexRecordset& table, const QString& queries, long archiveId);

// Writes a file whole: the writer works on a temporary file next to it, which
// replaces the file only when the writer answered 1. A failure keeps the old
// file; errors are reported, the result is 0.
int WriteFile(const QString& path, const std::function<int(DArchive&)>& write);
// Reads a file; errors are reported and give 0, otherwise the reader's result.
int ReadFile(const QString& path, const std::function<int(DArchive&)>& read);

// Copies through a temporary file of the system's temporary folder: 1 only
// when both the export and the import answered 1. Errors are reported.
int CopyThroughFile(const QString& prefix, const std::function<int(DArchive&)>& write,
    const std::function<int(DArchive&)>& read);

// The file dialogs of the export and import commands: the file chosen, empty
// after Annulla. Tests set their own chooser.
using FileChooser = std::function<QString(
    QWidget* parent, bool save, const QString& filter, const QString& extension)>;
void SetFileChooser(FileChooser chooser);
QString ChooseFile(QWidget* parent, bool save, unsigned filterString, const QString& extension);

// The plain text of a rich-text description, within the column's length.
QString DescriptionView(const DByteBuffer& description, unsigned length);

// The text " dell'archivio "<path>"" of an archive id, empty for 0.
QString ArchiveSuffix(TabexDatabase* database, long archiveId, int fullPath);

// A name without its square brackets.
QString Unbracket(const QString& name);

// Reports a failure with its own message.
void Report(const DException& e);
// Shows a message box of the library.
void Message(unsigned stringId);

} // namespace archivi_reference
