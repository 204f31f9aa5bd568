// Constant tables of the library: filter texts, attribute kinds, the frames of
// the standard-category views, the column sizes of standard prints and the
// classification of works of Ministerial Decree 143/2013 (Tavola Z-1).

#include <archivi/DArchiviStatic.h>

#include <archivi/Archivi.h>

#include <QComboBox>

QString DFilterItemTexts::s_lpszNull()
{
    return ArchiviLoadString(15411);
}

QString DFilterItemTexts::s_lpszEmpty()
{
    return ArchiviLoadString(15412);
}

QString DCategorieStandardAttributiTypeName(int kind)
{
    if (kind < 0 || kind > 4)
        return ArchiviLoadString(8005);
    return ArchiviLoadString(unsigned(15315 + kind));
}

// ---- standard-category frames ----

namespace {

const int permissionCategorie[] = {DCategorieStandardView::s_nComponent, 0};
const DDockingPaneFrameInfoComponentMenu noMenu[] = {{0, 0}};

// The five pane records of frame N: the frame (layout version 3, resource 16056),
// the category view, the attribute view, the filter pane, the end.
struct FrameTable
{
    QByteArray categoryClass[20];
    QByteArray attributeClass[20];
    DDockingPaneFramePaneInfo panes[20][5];
    DDockingPaneFrameInfo frames[20];

    FrameTable()
    {
        for (int n = 0; n < 20; ++n) {
            categoryClass[n] = "DCategorieStandard" + QByteArray::number(n + 1) + "View";
            attributeClass[n] = "DCategorieStandardAttributi" + QByteArray::number(n + 1) + "View";
            panes[n][0] = {1, 0, nullptr, 3, 0, 0, 0, 0, 0, 0, 16056, 0, nullptr, nullptr};
            panes[n][1] = {2, 102, categoryClass[n].constData(), 0, 0, 150, 150, 2, 0, 1, 0, 1,
                permissionCategorie, nullptr};
            panes[n][2] = {2, 101, attributeClass[n].constData(), 0, 0, 150, 150, 3, 0, 1, 32793, 0,
                permissionCategorie, nullptr};
            panes[n][3] = {3, 998, "DFilterView", 0, 0, 150, 150, 0, 0, 1, 49507, 0,
                permissionCategorie, nullptr};
            panes[n][4] = {0, 0, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr};
            frames[n] = {&ArchiviResourceLanguage(), panes[n], noMenu};
        }
    }
};

const FrameTable& frameTable()
{
    static const FrameTable table;
    return table;
}

} // namespace

const DDockingPaneFrameInfo* DCategorieStandardView::GetFrameInfo(int kind)
{
    if (kind < 0 || kind > 19)
        return nullptr;
    return &frameTable().frames[kind];
}

// ---- standard print sizes ----

#define STATIC_SIZE(function, twips)                                                               \
    const DPSize& DStaticPrint::function()                                                         \
    {                                                                                              \
        static const DPSize size(twips);                                                           \
        return size;                                                                               \
    }
STATIC_SIZE(sizeCodice, 1136)
STATIC_SIZE(sizeNumero, 568)
STATIC_SIZE(sizeUnitaMisura, 681)
STATIC_SIZE(sizePrezzo, 1022)
STATIC_SIZE(sizeQuantita, 852)
STATIC_SIZE(sizeIncremento, 568)
STATIC_SIZE(sizeImporto, 1420)
#undef STATIC_SIZE

// ---- Ministerial Decree 143/2013, Tavola Z-1 ----

namespace {

const DM14313Categoria_t kCategorie[]
    = {{"EDILIZIA"}, {"STRUTTURE"}, {"IMPIANTI"}, {"INFRASTRUTTURE PER LA MOBILITA\u2019"},
        {"IDRAULICA"}, {"TECNOLOGIE DELLA INFORMAZIONE E DELLA COMUNICAZIONE"},
        {"PAESAGGIO, AMBIENTE, NATURALIZZA ZIONE, AGROALIMEN TARE, ZOOTECNICA, RURALITA\u2019, "
         "FORESTE"},
        {"TERRITORIO E URBANISTICA"}};

const DM14313DestFunz_t kDestinazioni[] = {
    {"Insediamenti Produttivi Agricoltura - Industria - Artigianato", 1},
    {"Industria Alberghiera, Turismo e Commercio e Servizi per la Mobilità", 1}, {"Residenza", 1},
    {"Sanità, Istruzione, Ricerca", 1}, {"Cultura, Vita Sociale, Sport, Culto", 1},
    {"Sedi amministrative, giudiziarie, delle forze dell'ordine", 1},
    {"Arredi, Forniture, Aree esterne pertinenziali allestite", 1},
    {"Edifici e manufatti esistenti", 1},
    {"Strutture, Opere infrastrutturali puntuali, non soggette ad azioni sismiche, ai sensi delle "
     "Norme Tecniche per le Costruzioni",
        2},
    {"Strutture, Opere infrastrutturali puntuali", 2}, {"Strutture speciali", 2},
    {"Impianti meccanici a fluido a servizio delle costruzioni", 3},
    {"Impianti elettrici e speciali a servizio delle costruzioni - Singole apparecchiature per "
     "laboratori e impianti pilota",
        3},
    {"Impianti industriali - Impianti pilota e impianti di depurazione con ridotte problematiche "
     "tecniche - Discariche inerti",
        3},
    {"Impianti industriali \u2013 Impianti pilota e impianti di depurazione complessi - Discariche "
     "con trattamenti e termovalorizzatori",
        3},
    {"Opere elettriche per reti di trasmissione e distribuzione energia e segnali \u2013 "
     "Laboratori con ridotte problematiche tecniche",
        3},
    {"Impianti per la produzione di energia\u2013 Laboratori complessi", 3}, {"Manutenzione", 4},
    {"Viabilità ordinaria", 4}, {"Viabilità speciale", 4}, {"Navigazione", 5},
    {"Opere di bonifica e derivazioni", 5}, {"Acquedotti e fognature", 5},
    {"Sistemi informativi", 6}, {"Sistemi e reti di telecomunicazione", 6},
    {"Sistemi elettronici ed automazione", 6},
    {"Interventi di sistemazione naturalistica o paesaggistica", 7},
    {"Interventi del verde e opere per attività ricreativa o sportiva", 7},
    {"Interventi recupero, riqualificazione ambientale", 7},
    {"Interventi di sfruttamento di cave e torbiere", 7},
    {"Interventi di miglioramento e qualificazione della filiera forestale", 7},
    {"Interventi di miglioramento fondiario agrario e rurale; interventi di pianificazione "
     "alimentare",
        7},
    {"Interventi per la valorizzazione delle filiere produttive agroalimentari e zootecniche; "
     "interventi di controllo \u2013 vigilanza alimentare",
        8},
    {"Interventi per la valorizzazione della filiera naturalistica e faunistica", 8},
    {"Pianificazione", 8}};

const DM14313Opera_t kOpere[] = {
    {"E.01",
        "Edifici rurali per l'attività agricola con corredi tecnici di tipo semplice (quali "
        "tettoie, depositi e ricoveri) - Edifici industriali o artigianali di importanza "
        "costruttiva corrente con corredi tecnici di base.",
        0.65, 0},
    {"E.02",
        "Edifici rurali per l'attività agricola con corredi tecnici di tipo complesso - Edifici "
        "industriali o artigianali con organizzazione e corredi tecnici di tipo complesso.",
        0.95, 0},
    {"E.03",
        "Ostelli, Pensioni, Case albergo - Ristoranti - Motel e stazioni di servizio - negozi - "
        "mercati coperti di tipo semplice",
        0.95, 1},
    {"E.04", "Alberghi, Villaggi turistici - Mercati e Centri commerciali complessi", 1.2, 1},
    {"E.05",
        "Edifici, pertinenze, autorimesse semplici, senza particolari esigenze tecniche. Edifici "
        "provvisori di modesta importanza",
        0.65, 2},
    {"E.06",
        "Edilizia residenziale privata e pubblica di tipo corrente con costi di costruzione nella "
        "media di mercato e con tipologie standardizzate.",
        0.95, 2},
    {"E.07",
        "Edifici residenziali di tipo pregiato con costi di costruzione eccedenti la media di "
        "mercato e con tipologie diversificate.",
        1.2, 2},
    {"E.08",
        "Sede Azienda Sanitaria, Distretto sanitario, Ambulatori di base. Asilo Nido, Scuola "
        "Materna, Scuola elementare, Scuole secondarie di primo grado fino a 24 classi, Scuole "
        "secondarie di secondo grado fino a 25 classi",
        0.95, 3},
    {"E.09",
        "Scuole secondarie di primo grado oltre 24 classi-Istituti scolastici superiori oltre 25 "
        "classi- Case di cura",
        1.15, 3},
    {"E.10",
        "Poliambulatori, Ospedali, Istituti di ricerca, Centri di riabilitazione, Poli scolastici, "
        "Università, Accademie, Istituti di ricerca universitaria",
        1.2, 3},
    {"E.11",
        "Padiglioni provvisori per esposizioni - Costruzioni relative ad opere cimiteriali di tipo "
        "normale (colombari, ossari, loculari, edicole funerarie con caratteristiche costruttive "
        "semplici), Case parcheggio, Case di riposo",
        0.95, 4},
    {"E.12",
        "Aree ed attrezzature per lo sport all'aperto, Campo sportivo e servizi annessi, di tipo "
        "semplice",
        1.15, 4},
    {"E.13",
        "Biblioteca, Cinema, Teatro, Pinacoteca, Centro Culturale, Sede congressuale, Auditorium, "
        "Museo, Galleria d'arte, Discoteca, Studio radiofonico o televisivo o di produzione "
        "cinematografica - Opere cimiteriali di tipo monumentale, Monumenti commemorativi, "
        "Palasport, Stadio, Chiese",
        1.2, 4},
    {"E.14", "Edifici provvisori di modesta importanza a servizio di caserme", 0.65, 5},
    {"E.15", "Caserme con corredi tecnici di importanza corrente", 0.95, 5},
    {"E.16",
        "Sedi ed Uffici di Società ed Enti, Sedi ed Uffici comunali, Sedi ed Uffici provinciali, "
        "Sedi ed Uffici regionali, Sedi ed Uffici ministeriali, Pretura, Tribunale, Palazzo di "
        "giustizia, Penitenziari, Caserme con corredi tecnici di importanza maggiore, Questura",
        1.2, 5},
    {"E.17",
        "Verde ed opere di arredo urbano improntate a grande semplicità, pertinenziali agli "
        "edifici ed alla viabilità, Campeggi e simili",
        0.65, 6},
    {"E.18",
        "Arredamenti con elementi acquisiti dal mercato, Giardini, Parchi gioco, Piazze e spazi "
        "pubblici all'aperto",
        0.95, 6},
    {"E.19",
        "Arredamenti con elementi singolari, Parchi urbani, Parchi ludici attrezzati, Giardini e "
        "piazze storiche, Opere di riqualificazione paesaggistica e ambientale di aree urbane.",
        1.2, 6},
    {"E.20",
        "Interventi di manutenzione straordinaria, ristrutturazione, riqualificazione, su edifici "
        "e manufatti esistenti",
        0.95, 7},
    {"E.21",
        "Interventi di manutenzione straordinaria, restauro, ristrutturazione, riqualificazione, "
        "su edifici e manufatti di interesse storico artistico non soggetti a tutela ai sensi del "
        "D.Lgs 42/2004, oppure di particolare importanza",
        1.2, 7},
    {"E.22",
        "Interventi di manutenzione, restauro, risanamento conservativo, riqualificazione, su "
        "edifici e manufatti di interesse storico artistico soggetti a tutela ai sensi del D.Lgs "
        "42/2004, oppure di particolare importanza",
        1.55, 7},
    {"S.01",
        "Strutture o parti di strutture in cemento armato, non soggette ad azioni sismiche - "
        "riparazione o intervento locale - Verifiche strutturali relative - Ponteggi, centinature "
        "e strutture provvisionali di durata inferiore a due anni",
        0.7, 8},
    {"S.02",
        "Strutture o parti di strutture in muratura, legno, metallo, non soggette ad azioni "
        "sismiche - riparazione o intervento locale - Verifiche strutturali relative",
        0.5, 8},
    {"S.03",
        "Strutture o parti di strutture in cemento armato - Verifiche strutturali relative - "
        "Ponteggi, centinature e strutture provvisionali di durata superiore a due anni.",
        0.95, 9},
    {"S.04",
        "Strutture o parti di strutture in muratura, legno, metallo - Verifiche strutturali "
        "relative - Consolidamento delle opere di fondazione di manufatti dissestati - Ponti, "
        "Paratie e tiranti, Consolidamento di pendii e di fronti rocciosi ed opere connesse, di "
        "tipo corrente - Verifiche strutturali relative.",
        0.9, 9},
    {"S.05",
        "Dighe, Conche, Elevatori, Opere di ritenuta e di difesa, rilevati, colmate. Gallerie, "
        "Opere sotterranee e subacquee, Fondazioni speciali.",
        1.05, 10},
    {"S.06",
        "Opere strutturali di notevole importanza costruttiva e richiedenti calcolazioni "
        "particolari - Verifiche strutturali relative - Strutture con metodologie normative che "
        "richiedono modellazione particolare: edifici alti con necessità di valutazioni di "
        "secondo ordine.",
        1.15, 10},
    {"IA.01",
        "Impianti per l'approvvigionamento, la preparazione e la distribuzione di acqua "
        "nell'interno di edifici o per scopi industriali - Impianti sanitari - Impianti di "
        "fognatura domestica od industriale ed opere relative al trattamento delle acque di "
        "rifiuto - Reti di distribuzione di combustibili liquidi o gassosi - Impianti per la "
        "distribuzione dell'aria compressa del vuoto e di gas medicali - Impianti e reti "
        "antincendio",
        0.75, 11},
    {"IA.02",
        "Impianti di riscaldamento - Impianto di raffrescamento, climatizzazione, trattamento "
        "dell'aria - Impianti meccanici di distribuzione fluidi - Impianto solare termico",
        0.85, 11},
    {"IA.03",
        "Impianti elettrici in genere, impianti di illuminazione, telefonici, di rivelazione "
        "incendi, fotovoltaici, a corredo di edifici e costruzioni di importanza corrente - "
        "singole apparecchiature per laboratori e impianti pilota di tipo semplice",
        1.15, 12},
    {"IA.04",
        "Impianti elettrici in genere, impianti di illuminazione, telefonici, di sicurezza, di "
        "rivelazione incendi, fotovoltaici, a corredo di edifici e costruzioni complessi - "
        "cablaggi strutturati - impianti in fibra ottica - singole apparecchiature per "
        "laboratori e impianti pilota di tipo complesso",
        1.3, 12},
    {"IB.04", "Depositi e discariche senza trattamento dei rifiuti.", 0.55, 13},
    {"IB.05",
        "Impianti per le industrie molitorie, cartarie, alimentari, delle fibre tessili naturali, "
        "del legno, del cuoio e simili.",
        0.7, 13},
    {"IB.06",
        "Impianti della industria chimica inorganica - Impianti della preparazione e "
        "distillazione dei combustibili - Impianti siderurgici - Officine meccaniche e laboratori "
        "- Cantieri navali - Fabbriche di cemento, calce, laterizi, vetrerie e ceramiche - "
        "Impianti per le industrie della fermentazione, chimico-alimentari o tintorie - Impianti "
        "termovalorizzatori e impianti di trattamento dei rifiuti - Impianti della fabbricazione "
        "e distillazione dei combustibili",
        0.7, 14},
    {"IB.07",
        "Impianti della industria chimica organica - Impianti della piccola industria chimica "
        "speciale - Impianti di metallurgia (esclusa la siderurgia) - Impianti per la "
        "preparazione ed il trattamento dei minerali per la sistemazione e coltivazione delle "
        "cave e miniere.",
        0.75, 14},
    {"IB.08",
        "Impianti di linee e reti per trasmissioni e distribuzione di energia elettrica, "
        "telegrafia, telefonia.",
        0.5, 15},
    {"IB.09",
        "Centrali idroelettriche ordinarie - Stazioni di trasformazioni e di conversione impianti "
        "di trazione elettrica",
        0.6, 15},
    {"IB.10",
        "Impianti termoelettrici-Impianti dell'elettrochimica - Impianti della "
        "elettrometallurgia - Laboratori con ridotta problematicità tecnica",
        0.75, 15},
    {"IB.11", "Campi fotovoltaici - Parchi eolici", 0.9, 16},
    {"IB.12",
        "Micro Centrali idroelettriche-Impianti termoelettrici-Impianti della elettrochimica - "
        "Impianti della elettrometallurgia - Laboratori complessi",
        1.0, 16},
    {"V.01", "Interventi di manutenzione su viabilità ordinaria", 0.4, 17},
    {"V.02",
        "Strade, linee tramviarie, ferrovie, strade ferrate, di tipo ordinario, escluse le opere "
        "d'arte da compensarsi a parte - Piste ciclabili",
        0.45, 18},
    {"V.03",
        "Strade, linee tramviarie, ferrovie, strade ferrate, con particolari difficoltà di "
        "studio, escluse le opere d'arte e le stazioni, da compensarsi a parte. - Impianti "
        "teleferici e funicolari - Piste aeroportuali e simili.",
        0.75, 19},
    {"D.01", "Opere di navigazione interna e portuali", 0.65, 20},
    {"D.02",
        "Bonifiche ed irrigazioni a deflusso naturale, sistemazione di corsi d'acqua e di bacini "
        "montani",
        0.45, 21},
    {"D.03",
        "Bonifiche ed irrigazioni con sollevamento meccanico di acqua (esclusi i macchinari) - "
        "Derivazioni d'acqua per forza motrice e produzione di energia elettrica.",
        0.55, 21},
    {"D.04",
        "Impianti per provvista, condotta, distribuzione d'acqua, improntate a grande semplicità - "
        "Fognature urbane improntate a grande semplicità - Condotte subacquee in genere, "
        "metanodotti e gasdotti, di tipo ordinario",
        0.65, 22},
    {"D.05",
        "Impianti per provvista, condotta, distribuzione d'acqua, fognature urbane, condotte "
        "subacquee, metanodotti e gasdotti, con problemi tecnici di tipo speciale.",
        0.8, 22},
    {"T.01",
        "Sistemi informativi, gestione elettronica del flusso documentale, dematerializzazione e "
        "gestione archivi, ingegnerizzazione dei processi, sistemi di gestione delle attività "
        "produttive, Data center, server farm.",
        0.95, 23},
    {"T.02",
        "Reti locali e geografiche, cablaggi strutturati, impianti in fibra ottica, Impianti di "
        "videosorveglianza, controllo accessi, identificazione targhe di veicoli ecc Sistemi "
        "wireless, reti wifi, ponti radio.",
        0.7, 24},
    {"T.03",
        "Elettronica Industriale Sistemi a controllo numerico, Sistemi di automazione, Robotica.",
        1.2, 25},
    {"P.01",
        "Opere relative alla sistemazione di ecosistemi naturali o naturalizzati, alle aree "
        "naturali protette ed alle aree a rilevanza faunistica. Opere relative al restauro "
        "paesaggistico di territori compromessi ed agli interventi su elementi strutturali del "
        "paesaggio. Opere di configurazione di assetto paesaggistico.",
        0.85, 26},
    {"P.02",
        "Opere a verde sia su piccola scala o grande scala dove la rilevanza dell'opera è "
        "prevalentemente quella vegetazionale.",
        0.85, 27},
    {"P.03",
        "Opere di riqualificazione e risanamento di ambiti naturali, rurali e forestali o urbani "
        "finalizzati al ripristino delle condizioni originarie, al riassetto delle componenti "
        "biotiche ed abiotiche.",
        0.85, 28},
    {"P.04", "Opere di utilizzazione di bacini estrattivi a parete o a fossa", 0.85, 29},
    {"P.05",
        "Opere di assetto ed utilizzazione forestale nonché dell'utilizzazione e valorizzazione "
        "dei prodotti forestali e dei sistemi di produzione ad essa connessa.",
        0.85, 30},
    {"P.06",
        "Opere di intervento per la realizzazione di infrastrutture e di miglioramento fondiario "
        "agrario e rurale; opere di intervento finalizzate alla pianificazione alimentare.",
        0.85, 31},
    {"U.01",
        "Opere di intervento per la valorizzazione delle filiere produttive agroalimentari e "
        "zootecniche; opere di controllo e vigilanza alimentare.",
        0.9, 32},
    {"U.02", "Opere di intervento per la valorizzazione della filiera naturalistica e faunistica.",
        0.95, 33},
    {"U.03", "Strumenti di pianificazione generale ed attuativa e di pianificazione di settore",
        1.0, 34}};

static_assert(std::size(kCategorie) == DCategorieDM14313::categorie);
static_assert(std::size(kDestinazioni) == DCategorieDM14313::destinazioni);
static_assert(std::size(kOpere) == DCategorieDM14313::opere);

// The classification tree: an empty root, each category followed by its
// destinations, each followed by its works, and an end record.
QList<DM14313Tree_t> buildTree()
{
    QList<DM14313Tree_t> tree;
    tree.append({-1, QString(), QString(), 0});
    for (int c = 0; c < DCategorieDM14313::categorie; ++c) {
        tree.append({-1, QString(), QString::fromUtf8(kCategorie[c].lpszText), 0});
        for (int d = 0; d < DCategorieDM14313::destinazioni; ++d) {
            if (kDestinazioni[d].nCategoria != c + 1)
                continue;
            tree.append({-1, QString(), QString::fromUtf8(kDestinazioni[d].lpszText), 1});
            for (int o = 0; o < DCategorieDM14313::opere; ++o)
                if (kOpere[o].nDestinazione == d)
                    tree.append({o, QString::fromLatin1(kOpere[o].lpszCode),
                        QString::fromUtf8(kOpere[o].lpszText), 2});
        }
    }
    tree.append({-1, QString(), QString(), 0});
    return tree;
}

} // namespace

const DM14313Categoria_t* DCategorieDM14313::TipoCategoria()
{
    return kCategorie;
}

const DM14313DestFunz_t* DCategorieDM14313::TipoDestFunz()
{
    return kDestinazioni;
}

const DM14313Opera_t* DCategorieDM14313::TipoOpera()
{
    return kOpere;
}

const QList<DM14313Tree_t>& DCategorieDM14313::Tree()
{
    static const QList<DM14313Tree_t> tree = buildTree();
    return tree;
}

namespace {
// The tree exists from the library's load on, like the other tables.
const QList<DM14313Tree_t>& builtAtLoad = DCategorieDM14313::Tree();
} // namespace

QString DCategorieDM14313::GetOperaCode(int opera)
{
    return opera >= 0 && opera < opere ? QString::fromLatin1(kOpere[opera].lpszCode) : QString();
}

QString DCategorieDM14313::GetOperaText(int opera)
{
    return opera >= 0 && opera < opere ? QString::fromUtf8(kOpere[opera].lpszText) : QString();
}

double DCategorieDM14313::GetOperaGrado(int opera)
{
    return opera >= 0 && opera < opere ? kOpere[opera].dGrado : 0.0;
}

int DCategorieDM14313::GetAssocedDestinazioneFunzionale(int opera)
{
    return opera >= 0 && opera < opere ? kOpere[opera].nDestinazione : -1;
}

int DCategorieDM14313::GetAssocedCategoria(int destinazione)
{
    return destinazione >= 0 && destinazione < destinazioni ? kDestinazioni[destinazione].nCategoria
                                                            : -1;
}

QString DCategorieDM14313::GetDestinazioneFunzionaleText(int destinazione)
{
    return destinazione >= 0 && destinazione < destinazioni
        ? QString::fromUtf8(kDestinazioni[destinazione].lpszText)
        : QString();
}

int DCategorieDM14313::GetTipoOperaByCode(const QString& code)
{
    for (int o = 0; o < opere; ++o)
        if (code.compare(QLatin1String(kOpere[o].lpszCode), Qt::CaseInsensitive) == 0)
            return o;
    return -1;
}

int DCategorieDM14313::GetIdFromOpera(int opera)
{
    const QList<DM14313Tree_t>& tree = Tree();
    for (int id = 0; id < tree.size(); ++id)
        if (tree[id].nOpera == opera && opera >= 0)
            return id;
    return 0;
}

int DCategorieDM14313::GetOperaFromId(int id)
{
    return id >= 0 && id < Tree().size() ? Tree()[id].nOpera : -1;
}

int DCategorieDM14313::IsIdOpera(int id)
{
    return id >= 1 && id < Tree().size() && Tree()[id].nOpera >= 0;
}

int DCategorieDM14313::GetIdParent(int id)
{
    const QList<DM14313Tree_t>& tree = Tree();
    if (id <= 0 || id >= tree.size())
        return 0;
    for (int p = id - 1; p > 0; --p)
        if (tree[p].nLevel < tree[id].nLevel)
            return p;
    return 0;
}

QString DCategorieDM14313::GetTextId(int id)
{
    return id >= 0 && id < Tree().size() ? Tree()[id].strText : QString();
}

QString DCategorieDM14313::GetCodeId(int id)
{
    return id >= 0 && id < Tree().size() ? Tree()[id].strCode : QString();
}

QString DCategorieDM14313::GetCodeTextId(int id)
{
    const QString code = GetCodeId(id);
    return code.isEmpty() ? GetTextId(id) : code + QStringLiteral(" - ") + GetTextId(id);
}

void DCategorieDM14313::LoadTree(QComboBox* combo)
{
    const QList<DM14313Tree_t>& tree = Tree();
    for (int id = 1; id < tree.size() - 1; ++id)
        combo->addItem(QString(4 * tree[id].nLevel, u' ') + GetCodeTextId(id), id);
}
