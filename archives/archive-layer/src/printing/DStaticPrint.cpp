// The standard print keys and their captions. The keys are what templates and
// print models write between braces, so they stay as they are in every
// interface language; the captions are the library's Italian texts.

#include <archivi/DArchiviStatic.h>

#include <scriba/ScribaDocument.h>

DStaticPrint::~DStaticPrint() = default;

#define STATIC_TEXT(function, text)                                                                \
    QString DStaticPrint::function()                                                               \
    {                                                                                              \
        return QStringLiteral(text);                                                               \
    }
STATIC_TEXT(keyCodiceArticolo, "Codice Articolo")
STATIC_TEXT(keyNumeroArticolo, "Numero Articolo")
STATIC_TEXT(keyCodiceCategoria, "Codice Categoria")
STATIC_TEXT(keyUnitaMisura, "Unita Misura")
STATIC_TEXT(keyCategoria, "Categoria")
STATIC_TEXT(keyArticolo, "Articolo")
STATIC_TEXT(keyQuantita, "Quantita")
STATIC_TEXT(keyPrezzo, "Prezzo")
STATIC_TEXT(keyImporto, "Importo")
STATIC_TEXT(keyPartiUguali, "Parti Uguali")
STATIC_TEXT(keyLunghezza, "Lunghezza")
STATIC_TEXT(keyLarghezza, "Larghezza")
STATIC_TEXT(keyAltezza, "Altezza")
STATIC_TEXT(keyValore, "Valore")
STATIC_TEXT(keyNumeroLibretto, "Numero libretto")
STATIC_TEXT(keyNumeroMisura, "Numero misura")
STATIC_TEXT(keyNumeroRegistrazione, "Numero registrazione")
STATIC_TEXT(keyCategoriaCodice, "Codice Categoria")
STATIC_TEXT(keyCategoriaDescrizione, "Descrizione Categoria")
STATIC_TEXT(keyPrezzarioRif, "Prezzario Rif.")
STATIC_TEXT(keyCodiceStdArticolo, "Codice Standard Articolo")
STATIC_TEXT(desCodiceArticolo, "Codice dell'articolo")
STATIC_TEXT(desNumeroArticolo, "Numero dell'articolo")
STATIC_TEXT(desCodiceCategoria, "Codice della categoria")
STATIC_TEXT(desUnitaMisura, "Unità di misura")
STATIC_TEXT(desCategoria, "Descrizione della categoria")
STATIC_TEXT(desArticolo, "Descrizione dell'articolo")
STATIC_TEXT(desQuantita, "Quantità")
STATIC_TEXT(desPrezzo, "Prezzo")
STATIC_TEXT(desImporto, "Importo")
STATIC_TEXT(desPartiUguali, "Parti Uguali")
STATIC_TEXT(desLunghezza, "Lunghezza")
STATIC_TEXT(desLarghezza, "Larghezza")
STATIC_TEXT(desAltezza, "Altezza")
STATIC_TEXT(desNumeroLibretto, "Numero del libretto")
STATIC_TEXT(desNumeroMisura, "Numero della misura nel libretto")
STATIC_TEXT(desNumeroRegistrazione, "Numero della registrazione")
STATIC_TEXT(desCategoriaCodice, "Codice della categoria")
STATIC_TEXT(desCategoriaDescrizione, "Descrizione della categoria")
STATIC_TEXT(desPrezzarioRif, "Prezzario di riferimento")
STATIC_TEXT(desCodiceStdArticolo, "Codice standard dell'articolo")
#undef STATIC_TEXT

void DStaticPrint::keyAdd(QString& text, const QString& key)
{
    text += u'{' + key + u'}';
}

QString DStaticPrint::keyAdd(const QString& before, const QString& key, const QString& after)
{
    return before + u'{' + key + u'}' + after;
}

void DStaticPrint::keyAdd(ScribaDocument& document, const QString& key)
{
    ScribaListParagraph& list = document.GetListParagraph();
    int last = list.GetCount() - 1;
    ScribaParagraph* paragraph = last >= 0 ? list.GetParagraph(last) : nullptr;
    if (!paragraph || paragraph->IsRow())
        paragraph = list.GetParagraph(list.AddParagraph());
    if (paragraph)
        paragraph->AddText(u'{' + key + u'}');
}
