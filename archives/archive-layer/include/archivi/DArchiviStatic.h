#pragma once

// Constant tables of the archive library that other libraries read: texts of
// the library's string table (filter items, kinds of standard-category
// attributes), the pane layouts of the twenty standard-category views, the
// column sizes of the standard prints, and the classification of works of the
// Italian Ministerial Decree 143/2013 on professional fees (Tavola Z-1:
// categories, functional destinations, works with their grade of complexity, and
// the classification tree whose record numbers the database stores).

#include <archivi/archivi_export.h>

#include <archivi/DDockingPaneFrameManager.h>

#include <folion/DPSize.h>

#include <QString>

class QComboBox;
class ScribaDocument;

// "(vuoto)" and "(non applicato)".
class ARCHIVI_EXPORT DFilterItemTexts
{
public:
    static QString s_lpszNull();
    static QString s_lpszEmpty();
};

// The name of a kind of standard-category attribute; "???" above 4.
ARCHIVI_EXPORT QString DCategorieStandardAttributiTypeName(int kind);

// The frame descriptions of the standard-category views: kind 0 to 19 give
// Frame1 to Frame20, any other kind none.
class ARCHIVI_EXPORT DCategorieStandardView
{
public:
    static const DDockingPaneFrameInfo* GetFrameInfo(int kind);
    // The component the panes of every frame require ("Categorie standard").
    static constexpr int s_nComponent = 57;
};

// The standard print keys of the modules' columns with their captions, the
// helpers that write a key in braces, and the column widths of the standard
// prints, in twips.
class ARCHIVI_EXPORT DStaticPrint
{
public:
    virtual ~DStaticPrint();

    static QString keyCodiceArticolo();
    static QString keyNumeroArticolo();
    static QString keyCodiceCategoria();
    static QString keyUnitaMisura();
    static QString keyCategoria();
    static QString keyArticolo();
    static QString keyQuantita();
    static QString keyPrezzo();
    static QString keyImporto();
    static QString keyPartiUguali();
    static QString keyLunghezza();
    static QString keyLarghezza();
    static QString keyAltezza();
    static QString keyValore();
    static QString keyNumeroLibretto();
    static QString keyNumeroMisura();
    static QString keyNumeroRegistrazione();
    static QString keyCategoriaCodice();
    static QString keyCategoriaDescrizione();
    static QString keyPrezzarioRif();
    static QString keyCodiceStdArticolo();
    static QString desCodiceArticolo();
    static QString desNumeroArticolo();
    static QString desCodiceCategoria();
    static QString desUnitaMisura();
    static QString desCategoria();
    static QString desArticolo();
    static QString desQuantita();
    static QString desPrezzo();
    static QString desImporto();
    static QString desPartiUguali();
    static QString desLunghezza();
    static QString desLarghezza();
    static QString desAltezza();
    static QString desNumeroLibretto();
    static QString desNumeroMisura();
    static QString desNumeroRegistrazione();
    static QString desCategoriaCodice();
    static QString desCategoriaDescrizione();
    static QString desPrezzarioRif();
    static QString desCodiceStdArticolo();

    // Appends the key in braces to the text.
    static void keyAdd(QString& text, const QString& key);
    // Before, the key in braces, after (a null text counts as empty).
    static QString keyAdd(const QString& before, const QString& key, const QString& after);
    // The key in braces at the end of the document's last paragraph (one is
    // added when the document has none).
    static void keyAdd(ScribaDocument& document, const QString& key);

    static const DPSize& sizeCodice();
    static const DPSize& sizeNumero();
    static const DPSize& sizeUnitaMisura();
    static const DPSize& sizePrezzo();
    static const DPSize& sizeQuantita();
    static const DPSize& sizeIncremento();
    static const DPSize& sizeImporto();
};

struct DM14313Categoria_t
{
    const char* lpszText;
};
struct DM14313DestFunz_t
{
    const char* lpszText;
    int nCategoria; // 1 to 8
};
struct DM14313Opera_t
{
    const char* lpszCode;
    const char* lpszText;
    double dGrado;
    int nDestinazione;
};
struct DM14313Tree_t
{
    int nOpera; // -1: not a work
    QString strCode;
    QString strText;
    int nLevel; // 0 category, 1 destination, 2 work
};

// The decree's tables and the classification tree built from them at load.
class ARCHIVI_EXPORT DCategorieDM14313
{
public:
    enum : int { categorie = 8, destinazioni = 35, opere = 61, treeRecords = 106 };

    static const DM14313Categoria_t* TipoCategoria();
    static const DM14313DestFunz_t* TipoDestFunz();
    static const DM14313Opera_t* TipoOpera();
    static const QList<DM14313Tree_t>& Tree();

    static QString GetOperaCode(int opera);
    static QString GetOperaText(int opera);
    static double GetOperaGrado(int opera);
    static int GetAssocedDestinazioneFunzionale(int opera);
    static int GetAssocedCategoria(int destinazione);
    static QString GetDestinazioneFunzionaleText(int destinazione);
    // The first work whose code matches ignoring case; -1 when none.
    static int GetTipoOperaByCode(const QString& code);
    // The first tree record carrying the work; 0 when none.
    static int GetIdFromOpera(int opera);
    static int GetOperaFromId(int id);
    static int IsIdOpera(int id);
    static int GetIdParent(int id);
    static QString GetTextId(int id);
    static QString GetCodeId(int id);
    // "code - text", or the text alone.
    static QString GetCodeTextId(int id);
    // Records from 1 to the end, indented by four blanks a level, item data the
    // record number.
    static void LoadTree(QComboBox* combo);
};
