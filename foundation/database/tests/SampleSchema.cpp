#include "SampleSchema.h"

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>

namespace sample {

std::function<void()> afterStepHook;
int beforeStepRuns = 0;
int afterStepRuns = 0;
int lastCheckResult = -1;

namespace {

using F = TabexFieldDef;

constexpr unsigned N = F::flagNullable;

const F kVociV1[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"Codice", F::typeText, 25, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Prezzo", F::typeDouble, 0, N, nullptr, nullptr, 0, 0},
    {"Attiva", F::typeBool, 0, 0, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const F kVociV2[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"Codice", F::typeText, 40, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Prezzo", F::typeDouble, 0, N, nullptr, nullptr, 0, 0},
    {"Attiva", F::typeBool, 0, 0, nullptr, nullptr, 0, 0},
    {"Quantita", F::typeDouble, 0, 0, nullptr, nullptr, 0, 0},
    {"Livello", F::typeByte, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const F kVociV3[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"Codice", F::typeText, 5, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", F::typeMemo, 0, N, nullptr, nullptr, 0, 0},
    {"Prezzo", F::typeDouble, 0, N, nullptr, nullptr, 0, 0},
    {"Attiva", F::typeBool, 0, 0, nullptr, nullptr, 0, 0},
    {"Quantita", F::typeDouble, 0, 0, nullptr, nullptr, 0, 0},
    {"Livello", F::typeByte, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const TabexIndexDef kVociIndexesV1[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "Codice", 0, 1, 0, 0, {{"IdArchivio", 0}, {"Codice", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

const TabexIndexDef kVociIndexesV2[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "Codice", 0, 1, 0, 0, {{"IdArchivio", 0}, {"Codice", 0}}},
    {0, "Prezzo", 0, 0, 0, 0, {{"Prezzo", 1}}},
    {-1, "SoloFile", 0, 0, 0, 0, {{"Quantita", 0}}},
    {9, "Coperto", 0, 0, 0, 0, {{"[IdArchivio] ASC, [Prezzo] DESC", 0}, {"[Codice]", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

const F kCapitoli[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
    {"IdParent", F::typeLong, 0, N, "Capitoli", "Id", 1, 0},
    {"InsOrder", F::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Nome", F::typeText, 50, N, nullptr, nullptr, 0, 0},
    {"Creato", F::typeDate, 0, N, nullptr, nullptr, 0, 0},
    {"Chiave", F::typeGUID, 0, N, nullptr, nullptr, 0, 0},
    {"Dati", F::typeLongBinary, 0, N, nullptr, nullptr, 0, 0},
    {"Tipo", F::typeShort, 0, N, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};

const TabexIndexDef kCapitoliIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "Albero", 0, 0, 0, 0, {{"IdArchivio", 0}, {"IdParent", 0}, {"InsOrder", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

bool beforeStep(TabexDatabase*, long storedVersion)
{
    ++beforeStepRuns;
    return storedVersion == 1;
}

bool afterStep(TabexDatabase* database, long)
{
    ++afterStepRuns;
    if (afterStepHook)
        afterStepHook();
    database->Execute(QStringLiteral("UPDATE [Voci] SET [Quantita]=? WHERE [Quantita]=0"), {1.0});
    return true;
}

bool refusingStep(TabexDatabase*, long)
{
    ++afterStepRuns;
    return false;
}

void fill(TabexArchiveDef& def, const F* voci, const TabexIndexDef* vociIndexes)
{
    def.m_aTable.push_back({"Voci", voci, vociIndexes});
    def.m_aTable.push_back({"Capitoli", kCapitoli, kCapitoliIndexes});
    def.m_aArchiveDef.push_back(TabexRecycledArchiveDef("Voci"));
}

void fillV2(TabexArchiveDef& def, bool (*after)(TabexDatabase*, long))
{
    fill(def, kVociV2, kVociIndexesV2);
    def.m_aExecute.push_back({2, nullptr, beforeStep, 1});
    def.m_aExecute.push_back(
        {2, "UPDATE [Capitoli] SET [Nome]='100% fatto' WHERE [Nome] IS NULL", nullptr, 0});
    def.m_aExecute.push_back({2, nullptr, after, 0});
    def.m_aProcedure.push_back({2, "VociConta",
        "(archivio INTEGER) RETURNS INTEGER LANGUAGE sql AS $$ SELECT COUNT(*)::INTEGER FROM "
        "[Voci] WHERE [IdArchivio] = archivio $$"});
    def.m_aTrigger.push_back({2, "VociDescrizione",
        "BEFORE INSERT ON [Voci] FOR EACH ROW AS BEGIN IF NEW.[Descrizione] IS NULL THEN "
        "NEW.[Descrizione] := 'nuova'; END IF; RETURN NEW; END"});
}

TabexArchiveDef* current = nullptr;

} // namespace

TabexArchiveDef& SchemaV1()
{
    static TabexArchiveDef def("Campione", 1);
    if (def.m_aTable.empty())
        fill(def, kVociV1, kVociIndexesV1);
    return def;
}

TabexArchiveDef& SchemaV2()
{
    static TabexArchiveDef def("Campione", 2);
    if (def.m_aTable.empty())
        fillV2(def, afterStep);
    return def;
}

TabexArchiveDef& SchemaV2Refused()
{
    static TabexArchiveDef def("Campione", 2);
    if (def.m_aTable.empty())
        fillV2(def, refusingStep);
    return def;
}

TabexArchiveDef& SchemaV3()
{
    static TabexArchiveDef def("Campione", 3);
    if (def.m_aTable.empty())
        fill(def, kVociV3, kVociIndexesV2);
    return def;
}

void ResetCounters()
{
    beforeStepRuns = 0;
    afterStepRuns = 0;
    afterStepHook = nullptr;
}

void SetCurrent(TabexArchiveDef* definition)
{
    current = definition;
}

int CheckProcedure(TabexDatabase* database)
{
    lastCheckResult = current ? database->CheckSchema(*current, nullptr) : 0;
    return lastCheckResult == 0;
}

int CheckV2(TabexDatabase& database)
{
    ResetCounters();
    SetCurrent(&SchemaV2());
    const int result = TabexDatabaseCheck(&database, CheckProcedure);
    SetCurrent(nullptr);
    return result;
}

} // namespace sample
