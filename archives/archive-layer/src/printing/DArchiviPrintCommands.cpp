#include <archivi/DArchiviPrintCommands.h>

DArchiviPrintCommand_t::DArchiviPrintCommand_t(const QString& text, unsigned char kind)
    : strText(text)
    , nKind(kind)
{
}

DArchiviPrintCommands_t::DArchiviPrintCommands_t() = default;

DArchiviPrintCommands_t::~DArchiviPrintCommands_t() = default;

int DArchiviPrintCommands_t::Add(DArchiviPrintCommand_t& entry)
{
    if (m_nLevel > 0 || !m_aNames.isEmpty()) {
        // The entry's own depth adds to the level: the names stand between the
        // tabs and the key, so that the text still reads as a key.
        QString text(std::max(0, m_nLevel) + Depth(entry.strText), u'\t');
        for (const QString& name : std::as_const(m_aNames))
            text += name + u'.';
        entry.strText = text + Untabbed(entry.strText);
    }
    append(entry);
    return int(size() - 1);
}

int DArchiviPrintCommands_t::Add(int tabs, const QString& text, unsigned char kind)
{
    DArchiviPrintCommand_t entry(QString(std::max(0, tabs), u'\t') + text, kind);
    return Add(entry);
}

int DArchiviPrintCommands_t::Depth(const QString& text)
{
    int depth = 0;
    while (depth < text.size() && text[depth] == u'\t')
        ++depth;
    return depth;
}

QString DArchiviPrintCommands_t::Untabbed(const QString& text)
{
    return text.mid(Depth(text));
}

void DArchiviPrintCommandsDocument(DArchiviPrintCommands_t& commands)
{
    using K = DArchiviPrintCommand_t;
    static const struct
    {
        int depth;
        const char* text;
        unsigned char kind;
    } entries[] = {
        {0, "Pagina", K::kindGroup},
        {1, "Stampa.Nuova Pagina", K::kindPrint},
        {1, "Stampa.Numero Pagina", K::kindValue},
        {1, "Stampa.Numero Totale Pagine", K::kindValue},
        {1, "Stampa.Inizia Numero Pagina()", K::kindInstruction},
        {0, "Indice", K::kindGroup},
        {1, "Stampa.Numera()", K::kindValue},
        {1, "Stampa.Lettera()", K::kindValue},
        {1, "Stampa.Inizia.Numera()", K::kindInstruction},
        {1, "Stampa.Inizia.Lettera()", K::kindInstruction},
        {1, "Stampa.Indice", K::kindPrint},
        {1, "Stampa.Riferimento Indice", K::kindValue},
        {1, "Stampa.Conta Indice", K::kindValue},
        {0, "Stampa.Luogo", K::kindValue},
        {0, "Stampa.Data", K::kindValue},
        {0, "Stampa.Data Documento", K::kindValue},
        {0, "Stampa.Codice Lavoro", K::kindValue},
        {0, "Stampa.Nome Lavoro", K::kindValue},
        {0, "Stampa.Lavoro", K::kindValue},
        {0, "Stampa.Filiale", K::kindValue},
        {0, "Stampa.Filiale.Codice", K::kindValue},
        {0, "Stampa.Filiale.Nome", K::kindValue},
        {0, "Stampa.Tipologia Lavoro", K::kindValue},
        {0, "Stampa.Archivio", K::kindValue},
        {0, "Istruzioni", K::kindGroup},
        {1, "Stampa.Dichiara()", K::kindInstruction},
        {1, "Stampa.Assegna(;)", K::kindInstruction},
        {1, "Stampa.Valore()", K::kindValue},
        {1, "Stampa.Se()", K::kindInstruction},
        {1, "Stampa.Altrimenti", K::kindInstruction},
        {1, "Stampa.Fine Se", K::kindInstruction},
        {1, "Stampa.Ripeti()", K::kindInstruction},
        {1, "Stampa.Fine Ripeti", K::kindInstruction},
        {1, "Stampa.In Lettere()", K::kindValue},
        {1, "Stampa.In Lettere.Italiano()", K::kindValue},
        {1, "Stampa.In Lettere.Tedesco()", K::kindValue},
        {1, "Stampa.In Lettere.Inglese()", K::kindValue},
        {1, "Stampa.In Lettere.Francese()", K::kindValue},
        {0, "Revisioni", K::kindGroup},
        {1, "Documento", K::kindGroup},
        {2, "Stampa.Revisioni.Stampa", K::kindPrint},
        {2, "Stampa.Revisioni.Testo", K::kindValue},
        {2, "Stampa.Revisioni.Numero", K::kindValue},
        {2, "Stampa.Revisioni.Data", K::kindValue},
        {1, "Archivio", K::kindGroup},
        {2, "Stampa.Revisioni.Archivio.Stampa", K::kindPrint},
        {2, "Stampa.Revisioni.Archivio.Testo", K::kindValue},
        {2, "Stampa.Revisioni.Archivio.Numero", K::kindValue},
        {2, "Stampa.Revisioni.Archivio.Data", K::kindValue},
    };
    for (const auto& entry : entries)
        commands.Add(entry.depth, QString::fromUtf8(entry.text), entry.kind);
}
