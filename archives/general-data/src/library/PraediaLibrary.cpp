// The library's statics: resources, version text and the schema. Every one is a
// function-local static, so the order in which libraries load never matters.

#include <praedia/Praedia.h>

#include <scriba/Scriba.h>

#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DTextUtil.h>

#include <tabex/TabexSchema.h>

namespace {

const DResourceHandle& praediaResources()
{
    static const DResourceHandle resources(QStringLiteral(":/praedia"));
    return resources;
}

using F = TabexFieldDef;
constexpr unsigned N = F::flagNullable;

const F praediaFields[] = {{"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdParent", F::typeLong, 0, N, "Praedia", "Id", 1, 0},
    {"IdArchivio", F::typeLong, 0, N | F::flagArchive, "Archivi", "Id", 1, 1},
    {"Order", F::typeLong, 0, N, nullptr, nullptr, 0, 0},
    {"Name", F::typeText, 250, N, nullptr, nullptr, 0, 0},
    {"Description", F::typeLongBinary, 0, N, nullptr, nullptr, 0, 0},
    {"Value", F::typeLongBinary, 0, N, nullptr, nullptr, 0, 0},
    {"ValueType", F::typeByte, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0}};
const TabexIndexDef praediaIndexes[]
    = {{0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}}, {-1, "IdParent", 0, 0, 0, 0, {{"IdParent", 0}}},
        {-1, "IdArchivio", 0, 0, 0, 0, {{"IdArchivio", 0}}},
        {-1, "OpenIndex", 0, 0, 0, 0, {{"IdArchivio", 0}, {"IdParent", 0}, {"Order", 0}}},
        {9, "SQLOpenIndex", 0, 0, 0, 0,
            {{"[IdArchivio] ASC, [IdParent]ASC, [Order] ASC", 0}, {"[Id],[Name],[ValueType]", 0}}},
        {0, nullptr, 0, 0, 0, 0, {}}};

const F usedFields[] = {{"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, N | F::flagArchive, "Archivi", "Id", 1, 1},
    {"IdPraedium", F::typeLong, 0, N, "Praedia", "Id", 1, 0},
    {"Used", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0}};
const TabexIndexDef usedIndexes[] = {{0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {-1, "IdArchivio", 0, 0, 0, 0, {{"IdArchivio", 0}}},
    {-1, "IdPraedium", 0, 0, 0, 0, {{"IdPraedium", 0}}},
    {-1, "OpenIndex", 0, 0, 0, 0, {{"IdArchivio", 0}, {"IdPraedium", 0}}},
    {9, "SQLOpenIndex", 0, 0, 0, 0, {{"[IdArchivio] ASC,[IdPraedium] ASC", 0}, {"[Id]", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}}};

const F archivioFields[] = {{"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"DatiDaLavoro", F::typeBool, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0}};

const F operaFields[] = {{"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"Nome", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"OggettoLavori", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Indirizzo", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Comune", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Provincia", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Data", F::typeDate, 0, N, nullptr, nullptr, 0, 0},
    {"Regione", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0}};

const F rifFields[] = {{"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"ComputoRef", F::typeLong, 0, N, nullptr, nullptr, 0, 0},
    {"CapitolatoRef", F::typeLong, 0, N, nullptr, nullptr, 0, 0},
    {"SicurezzaRef", F::typeLong, 0, N, nullptr, nullptr, 0, 0},
    {"ManutenzioneRef", F::typeLong, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0}};

const TabexIndexDef archiveKey[]
    = {{0, "PrimaryKey", 1, 1, 0, 0, {{"IdArchivio", 0}}}, {0, nullptr, 0, 0, 0, 0, {}}};

struct PraediaDef : TabexArchiveDef
{
    PraediaDef()
        : TabexArchiveDef("Praedia", 8)
    {
        m_aArchiveDef.push_back(TabexRecycledArchiveDef("Praedia"));
        m_aTable
            = {{"Praedia", praediaFields, praediaIndexes}, {"PraediaUsed", usedFields, usedIndexes},
                {"PraediaArchivio", archivioFields, archiveKey},
                {"PraediaOpera", operaFields, archiveKey},
                {"PraediaArchiviRif", rifFields, archiveKey}};
    }
};

} // namespace

TabexArchiveDef* PraediaGetDatabaseSchema()
{
    static PraediaDef schema;
    return &schema;
}

void DPraediaGetRecycledList(DRecycledList& list)
{
    list << qMakePair(QStringLiteral("RecycledPraedia"), QStringLiteral("IdArchive"));
}

DResourceLanguage& PraediaResourceLanguage()
{
    static DResourceLanguage language(praediaResources(), QStringLiteral("praedia"));
    return language;
}

QString PraediaLoadString(unsigned id)
{
    return PraediaResourceLanguage().LoadStringA(id);
}

QString DPraediaVersion()
{
    static const QString version
        = DCreateTextVersion("Mon Mar 11 12:27:04 2019", "Dati generali", nullptr);
    return version;
}

unsigned PraediaCheckName(const QString& name)
{
    if (KeyTextTransform(name, -1).isEmpty())
        return PraediaString::NomeVuoto;
    if (name.size() > PraediaMaxName)
        return PraediaString::NomeLungo;
    for (const char* c = PraediaNoName; *c; ++c)
        if (name.contains(QLatin1Char(*c)))
            return PraediaString::NomeNonValido;
    return 0;
}
