#pragma once

// What the files of the filter framework share: their string numbers and the
// registration of their menus.

class QString;
class DByteBuffer;
class DException;
class ScribaChange;
class TabexRecordset;

namespace archivi_filters {

enum : unsigned {
    strAppliedNotice = 8024,
    strFiltro = 8026,
    strSelectAll = 9013,
    strShowHideTitle = 9022,
    strDescrizione = 15307,
    strColore = 15373,
    strProprietaDi = 15376,
    strInserimentoDi = 15377,
    strVisibile = 15378,
    strBloccato = 15379,
    strStampa = 15380,
    strEvidenziatoreName = 15381,
    strSiNo = 15388,
    strSi = 15389,
    strNo = 15390,
    strTipo = 15391,
    strTipi = 15392,
    strGiorno = 15393,
    strDa = 15394,
    strAnno = 15395,
    strA = 15396,
    strAnnoRange = 15397,
    strTipGiorno = 15398,
    strTipPeriodo = 15399,
    strMinore = 15400,
    strTra = 15401,
    strMaggiore = 15402,
    strE = 15403,
    strTipAnno = 15404,
    strNonConsentita = 15405,
    strAltroCestino = 15406,
    strElimino = 15407,
    strNonAppartenenti = 15408,
    strRimosso = 15409,
    strProprieta = 15410,
    strIntervallo = 15413,
    strValore = 15414,
    strDaValue = 15415,
    strTesto = 15416,
    strMaiuscole = 15417,
    strTipMaiuscole = 15418,
    strElementi = 15419,
    strPiuElementi = 15420,
    strMulti = 15421,
    strNessuno = 15422,
    strCopyFailed = 15423,
    strEvidenziatori = 25003,
};

// The menus of the pane (9020), of database tree filters (32118 and its twin
// 32114), of radio filters (32119) and of the highlighter filter (8023).
void RegisterMenus();

// Shows a failure with its own message (nothing for a silent one).
void Report(const DException& e);

// The length a description column takes (all ones: no limit).
unsigned DescriptionLimit(TabexRecordset& rs, const QString& column);
// The plain description of a rich text: standard language, first line, cut.
QString PlainDescription(const DByteBuffer& rich, unsigned limit);
// Changes row `id`'s rich text (and its description, when the column is set)
// as the answered change says, in one edit of the row.
void ChangeRichRow(TabexRecordset& rs, long id, const QString& rtfColumn,
    const QString& descriptionColumn, ScribaChange& change);

} // namespace archivi_filters
