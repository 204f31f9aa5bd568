// The catalogue definition "Archivi" and the check procedure that the database
// layer runs on every database it opens.
//
// Indexes marked -1 are made on SQLite files only; those with a positive mark on
// PostgreSQL only, from a ready key text and a list of included columns. Long
// texts and binary blocks are left out of the included columns: a server index
// entry has a size limit, and a catalogue row with a large information block or
// note would otherwise fail to be saved.

#include <archivi/DArchiviSchema.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviPermission.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QSqlQuery>

namespace {

using F = TabexFieldDef;
constexpr unsigned N = F::flagNullable;
constexpr unsigned I = F::flagIdentity;
constexpr unsigned O = F::flagArchive | F::flagNullable;

#define ID                                                                                         \
    {                                                                                              \
        "Id", F::typeLong, 0, I, nullptr, nullptr, 0, 0                                            \
    }
#define OWNER                                                                                      \
    {                                                                                              \
        "IdArchivio", F::typeLong, 0, O, "Archivi", "Id", 1, 1                                     \
    }
#define END                                                                                        \
    {                                                                                              \
        nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0                                         \
    }
#define COL(name, type, size)                                                                      \
    {                                                                                              \
        name, F::type, size, N, nullptr, nullptr, 0, 0                                             \
    }
#define REF(name, table, field)                                                                    \
    {                                                                                              \
        name, F::typeLong, 0, N, table, field, 1, 0                                                \
    }

const F fArchiviTipologie[] = {ID, COL("IdOrder", typeLong, 0),
    REF("IdParent", "ArchiviTipologie", "Id"), COL("Codice", typeText, 25),
    COL("Descrizione", typeLongBinary, 0), COL("DescrizioneView", typeText, 250), END};
const F fArchivi[] = {ID, REF("IdParent", "Archivi", "Id"), COL("Type", typeLong, 0),
    COL("Name", typeText, 255), COL("Creation", typeDate, 0), COL("Information", typeLongBinary, 0),
    COL("Importo", typeDouble, 0), COL("Delete", typeByte, 0), COL("DeleteDate", typeDate, 0),
    COL("DeletePath", typeMemo, 0), COL("Note", typeMemo, 0), COL("IsUnico", typeByte, 0),
    COL("BancaDati", typeBool, 0), COL("HideStruct", typeBool, 0), COL("LastView", typeLong, 0),
    REF("IdTipologia", "ArchiviTipologie", "Id"), COL("Lavoro", typeBool, 0),
    COL("Owner", typeText, 128), COL("Modello", typeMemo, 0), COL("IncludiInGantt", typeBool, 0),
    COL("RevitInfo", typeLongBinary, 0), END};
const F fArchiviTipologieLavoro[] = {ID, COL("IdOrder", typeLong, 0),
    REF("IdParent", "ArchiviTipologieLavoro", "Id"), COL("Codice", typeText, 25),
    COL("DescrizioneView", typeText, 255), COL("Descrizione", typeLongBinary, 0), END};
const F fArchiviRevisione[] = {ID, OWNER, COL("Numero", typeLong, 0), COL("Data", typeDate, 0),
    REF("IdSoggettiAutore", "Rarozavavo", "Id"), COL("Descrizione", typeLongBinary, 0),
    COL("DescrizioneView", typeText, 250), COL("BackupFileName", typeText, 255),
    REF("IdElaborato", "LavoroElaborati", "Id"), END};
const F fEventiCategoria[] = {ID, COL("InsOrder", typeLong, 0), COL("Nome", typeText, 80), END};
const F fDatabaseInfo[] = {ID, COL("DataPath", typeMemo, 0), END};
const F fDatabasePermission[] = {ID, COL("UserName", typeText, 128), COL("IsUser", typeBool, 0),
    COL("Archive", typeByte, 0), COL("Permission", typeByte, 0), COL("Component", typeLong, 0),
    COL("Access", typeByte, 0), OWNER, END};
const F fArchiviComponent[] = {ID, OWNER, COL("Component", typeByte, 0), END};
const F fEvidenziatori[] = {ID, OWNER, COL("InsOrder", typeLong, 0), COL("ListType", typeByte, 0),
    COL("Nome", typeText, 80), COL("Color", typeLong, 0), COL("Visible", typeBool, 0),
    COL("Lock", typeBool, 0), COL("Print", typeBool, 0), END};
const F fPagamenti[] = {ID, COL("InsOrder", typeLong, 0), COL("Nome", typeText, 25),
    COL("Descrizione", typeLongBinary, 0), COL("DescrizioneView", typeText, 250), END};
const F fIva[] = {ID, COL("InsOrder", typeLong, 0), COL("Codice", typeText, 25),
    COL("Descrizione", typeLongBinary, 0), COL("DescrizioneView", typeText, 250),
    COL("Aliquota", typeDouble, 0), END};
const F fCapitoliStandard[]
    = {ID, COL("InsOrder", typeLong, 0), REF("IdParent", "CapitoliStandard", "Id"),
        COL("Tipo", typeByte, 0), COL("Codice", typeText, 25), COL("ViewText", typeText, 255),
        COL("Text", typeLongBinary, 0), END};
const F fCategorieStandardNomi[]
    = {{"IdNome", F::typeLong, 0, I, nullptr, nullptr, 0, 0}, COL("Suddivisione", typeByte, 0),
        COL("NomeBreve", typeText, 25), COL("Nome", typeText, 255), END};
const F fCategorieStandard[]
    = {ID, COL("InsOrder", typeLong, 0), REF("IdParent", "CategorieStandard", "Id"),
        COL("Suddivisione", typeByte, 0), COL("Codice", typeText, 255),
        COL("ViewText", typeText, 255), COL("Text", typeLongBinary, 0), END};
const F fCategorieStandardPertinenti[]
    = {ID, OWNER, REF("IdCategoriaStandard", "CategorieStandard", "Id"),
        COL("Suddivisione", typeByte, 0), COL("Importo", typeDouble, 0), END};
const F fCategorieStandardAttributi[] = {ID, COL("InsOrder", typeLong, 0),
    COL("Suddivisione", typeByte, 0), COL("Codice", typeText, 255), COL("ViewText", typeText, 255),
    COL("Text", typeLongBinary, 0), COL("TipoDato", typeByte, 0),
    COL("ExtraDato", typeLongBinary, 0), COL("UMisura", typeMemo, 0),
    COL("FormatoCalcolo", typeMemo, 0), COL("FormulaCalcolo", typeMemo, 0),
    COL("VisCatStd", typeByte, 0), END};
const F fCategorieStandardAttributiValore[]
    = {ID, OWNER, REF("IdCategoriaStandard", "CategorieStandard", "Id"),
        REF("IdCategorieStandardAttributo", "CategorieStandardAttributi", "Id"),
        COL("ValoreIntero", typeLong, 0), COL("ValoreTesto", typeMemo, 0),
        COL("ValoreDouble", typeDouble, 0), COL("ValoreDate", typeDate, 0), END};
const F fArchiviAperti[] = {ID, OWNER, COL("Data", typeDate, 0), COL("Nome", typeText, 255), END};
const F fArchiviFormati[] = {OWNER, COL("Tipo", typeLong, 0), COL("Formato", typeMemo, 0), END};
const F fArchiviInformation[]
    = {{"IdArchivio", F::typeLong, 0, F::flagArchive, "Archivi", "Id", 1, 1},
        COL("TypeArchivio", typeByte, 0), COL("DatiArchivio", typeLongBinary, 0), END};

#undef ID
#undef OWNER
#undef END
#undef COL
#undef REF

using X = TabexIndexDef;
#define PK(column)                                                                                 \
    {                                                                                              \
        0, "PrimaryKey", 1, 1, 0, 0,                                                               \
        {                                                                                          \
            {                                                                                      \
                column, 0                                                                          \
            }                                                                                      \
        }                                                                                          \
    }
#define IX(name, ...)                                                                              \
    {                                                                                              \
        -1, name, 0, 0, 0, 0,                                                                      \
        {                                                                                          \
            __VA_ARGS__                                                                            \
        }                                                                                          \
    }
#define UX(name, ...)                                                                              \
    {                                                                                              \
        -1, name, 0, 1, 0, 0,                                                                      \
        {                                                                                          \
            __VA_ARGS__                                                                            \
        }                                                                                          \
    }
#define SX(name, key, include)                                                                     \
    {                                                                                              \
        9, name, 0, 0, 0, 0,                                                                       \
        {                                                                                          \
            {key, 0},                                                                              \
            {                                                                                      \
                include, 0                                                                         \
            }                                                                                      \
        }                                                                                          \
    }
#define SU(name, key, include)                                                                     \
    {                                                                                              \
        9, name, 0, 1, 0, 0,                                                                       \
        {                                                                                          \
            {key, 0},                                                                              \
            {                                                                                      \
                include, 0                                                                         \
            }                                                                                      \
        }                                                                                          \
    }
#define C(name)                                                                                    \
    {                                                                                              \
        name, 0                                                                                    \
    }
#define XEND                                                                                       \
    {                                                                                              \
        0, nullptr, 0, 0, 0, 0,                                                                    \
        {                                                                                          \
        }                                                                                          \
    }

const X xArchiviTipologie[]
    = {PK("Id"), IX("IdParent", C("IdParent")), IX("OpenIndex", C("IdParent"), C("IdOrder")),
        SX("SQLOpenIndex", "[IdParent] ASC,[IdOrder] ASC", "[Id],[Codice]"), XEND};
const X xArchivi[] = {PK("Id"), IX("IdParent", C("IdParent")),
    UX("IsUnico", C("Name"), C("Type"), C("IsUnico"), C("IdParent"), C("DeleteDate")),
    SU("SQLIsUnico", "[Name] ASC,[Type] ASC,[IsUnico] ASC,[IdParent] ASC,[DeleteDate] ASC", "[Id]"),
    IX("IdTipologia", C("IdTipologia")),
    IX("OpenIndex", C("IdParent"), C("Name"), C("Type"), C("Delete")),
    IX("BancaDati", C("BancaDati")),
    SX("SQLOpenIndex2", "[IdParent] ASC,[Name] ASC,[Type] ASC,[Delete] ASC,[IsUnico] ASC",
        "[Id],[Creation],[Importo],[DeleteDate],[BancaDati],[HideStruct],[LastView],"
        "[IdTipologia],[Lavoro],[IncludiInGantt]"),
    XEND};
const X xArchiviTipologieLavoro[]
    = {PK("Id"), IX("IdParent", C("IdParent")), IX("OpenIndex", C("IdParent"), C("IdOrder")),
        SX("SQLOpenIndex", "[IdParent] ASC,[IdOrder] ASC", "[Id]"), XEND};
const X xArchiviRevisione[] = {PK("Id"), IX("IdArchivio", C("IdArchivio")),
    IX("IdSoggettiAutore", C("IdSoggettiAutore")), UX("IdUnique", C("IdArchivio"), C("Numero")),
    SX("SQLOpenIndex", "[IdSoggettiAutore] ASC", "[Id],[Numero],[Data],[IdElaborato]"),
    SU("SQLOpenIndexU", "[IdArchivio],[Numero]", nullptr), XEND};
const X xEventiCategoria[]
    = {PK("Id"), IX("InsOrder", C("InsOrder")), IX("OpenIndex", C("Nome"), C("InsOrder")),
        SX("SQLOpenIndex", "[Nome] ASC,[InsOrder] ASC", "[Id]"), XEND};
const X xDatabaseInfo[] = {PK("Id"), XEND};
const X xDatabasePermission[] = {PK("Id"),
    UX("UserUnique", C("UserName"), C("IsUser"), C("Archive"), C("Permission"), C("Component"),
        C("IdArchivio")),
    XEND};
const X xArchiviComponent[] = {PK("Id"), UX("Component", C("IdArchivio"), C("Component")),
    SU("SQLOpenIndexU", "[IdArchivio],[Component]", "[Id]"), XEND};
const X xEvidenziatori[] = {PK("Id"), IX("IdArchivio", C("IdArchivio")),
    IX("OpenIndex", C("IdArchivio"), C("ListType"), C("InsOrder")),
    SX("SQLOpenIndex", "[IdArchivio] ASC,[ListType] ASC,[InsOrder] ASC",
        "[Id],[Nome],[Color],[Visible],[Lock],[Print]"),
    XEND};
const X xPagamenti[] = {PK("Id"), IX("InsOrder", C("InsOrder")),
    SX("SQLOpenIndex", "[InsOrder] ASC", "[Id],[Nome]"), XEND};
const X xIva[] = {PK("Id"), IX("InsOrder", C("InsOrder")),
    SX("SQLOpenIndex", "[InsOrder] ASC", "[Id],[Codice],[Aliquota]"), XEND};
const X xCapitoliStandard[]
    = {PK("Id"), IX("IdParent", C("IdParent")), IX("OpenIndex", C("IdParent"), C("InsOrder")),
        SX("SQLOpenIndex", "[IdParent] ASC,[InsOrder] ASC", "[Id],[Tipo],[Codice]"), XEND};
const X xCategorieStandardNomi[] = {PK("IdNome"), UX("IdxSuddivisione", C("Suddivisione")), XEND};
const X xCategorieStandard[] = {PK("Id"), IX("IdParent", C("IdParent")),
    IX("OpenIndex", C("Suddivisione"), C("IdParent"), C("InsOrder")),
    SX("SQLOpenIndex", "[Suddivisione] ASC, [IdParent] ASC,[InsOrder] ASC", "[Id],[Codice]"), XEND};
const X xCategorieStandardPertinenti[] = {PK("Id"), IX("OpenIndex", C("IdArchivio")),
    UX("IdUnique", C("IdArchivio"), C("IdCategoriaStandard")),
    SX("SQLOpenIndex", "[Suddivisione] ASC, [IdArchivio] ASC", "[Id],[IdCategoriaStandard]"),
    SU("IdUnique", "[IdArchivio], [IdCategoriaStandard]", "[Id]"), XEND};
const X xCategorieStandardAttributi[]
    = {PK("Id"), IX("OpenIndex", C("Suddivisione"), C("InsOrder")),
        SX("SQLOpenIndex", "[Suddivisione] ASC, [InsOrder] ASC", "[Id],[Codice]"), XEND};
const X xCategorieStandardAttributiValore[] = {PK("Id"), IX("OpenIndex", C("IdArchivio")),
    UX("IdUnique", C("IdArchivio"), C("IdCategoriaStandard"), C("IdCategorieStandardAttributo")),
    SX("SQLOpenIndex", "[IdArchivio] ASC",
        "[Id],[IdCategoriaStandard],[IdCategorieStandardAttributo]"),
    SU("IdUnique", "[IdArchivio], [IdCategoriaStandard], [IdCategorieStandardAttributo]", "[Id]"),
    XEND};
const X xArchiviAperti[] = {PK("Id"), XEND};
const X xArchiviFormati[] = {UX("PrimaryKey", C("IdArchivio"), C("Tipo")), XEND};
const X xArchiviInformation[]
    = {PK("IdArchivio"), UX("Open", C("IdArchivio"), C("TypeArchivio")), XEND};

#undef PK
#undef IX
#undef UX
#undef SX
#undef SU
#undef C
#undef XEND

// Refuses a second root-level standard chapter of the same kind.
const char triggerTipoRootUnico[]
    = "AFTER INSERT OR UPDATE OF [Tipo], [IdParent] ON [CapitoliStandard] FOR EACH ROW AS "
      "BEGIN "
      "IF COALESCE(NEW.[IdParent], 0) = 0 AND EXISTS (SELECT 1 FROM [CapitoliStandard] c "
      "WHERE c.[Tipo] = NEW.[Tipo] AND COALESCE(c.[IdParent], 0) = 0 AND c.[Id] <> NEW.[Id]) THEN "
      "RAISE EXCEPTION 'Non è possibile inserire al livello principale'; "
      "END IF; "
      "RETURN NEW; "
      "END;";

struct ArchiviDef : TabexArchiveDef
{
    ArchiviDef()
        : TabexArchiveDef("Archivi", 38)
    {
        m_aTable = {{"ArchiviTipologie", fArchiviTipologie, xArchiviTipologie},
            {"Archivi", fArchivi, xArchivi},
            {"ArchiviTipologieLavoro", fArchiviTipologieLavoro, xArchiviTipologieLavoro},
            {"ArchiviRevisione", fArchiviRevisione, xArchiviRevisione},
            {"EventiCategoria", fEventiCategoria, xEventiCategoria},
            {"DatabaseInfo", fDatabaseInfo, xDatabaseInfo},
            {"DatabasePermission", fDatabasePermission, xDatabasePermission},
            {"ArchiviComponent", fArchiviComponent, xArchiviComponent},
            {"Evidenziatori", fEvidenziatori, xEvidenziatori},
            {"Pagamenti", fPagamenti, xPagamenti}, {"Iva", fIva, xIva},
            {"CapitoliStandard", fCapitoliStandard, xCapitoliStandard},
            {"CategorieStandardNomi", fCategorieStandardNomi, xCategorieStandardNomi},
            {"CategorieStandard", fCategorieStandard, xCategorieStandard},
            {"CategorieStandardPertinenti", fCategorieStandardPertinenti,
                xCategorieStandardPertinenti},
            {"CategorieStandardAttributi", fCategorieStandardAttributi,
                xCategorieStandardAttributi},
            {"CategorieStandardAttributiValore", fCategorieStandardAttributiValore,
                xCategorieStandardAttributiValore},
            {"ArchiviAperti", fArchiviAperti, xArchiviAperti},
            {"ArchiviFormati", fArchiviFormati, xArchiviFormati},
            {"ArchiviInformation", fArchiviInformation, xArchiviInformation}};
        for (const char* source :
            {"ArchiviTipLav", "ArchiviTipologi", "CapitoliStd", "CategorieStd", "CategorieStd2",
                "CategorieStd3", "CategorieStd4", "CategorieStd5", "CategorieStd6", "CategorieStd7",
                "CategorieStd8", "CategorieStd9", "CategorieStd10"})
            m_aArchiveDef.push_back(TabexRecycledArchiveDef(source));
        m_aExecute = {
            {18,
                "INSERT INTO [ArchiviComponent] ([IdArchivio], [Component]) SELECT [Id] AS "
                "[IdArchivio], 0 AS [Component] FROM [Archivi] WHERE NOT [Id] IN (SELECT "
                "[IdArchivio] FROM [ArchiviComponent] WHERE [Component]=0)",
                nullptr, 0},
            {20, nullptr, &DArchiviUpgradeRevisioni, 1},
            {35, "UPDATE [CategorieStandard] SET [Suddivisione]=0 WHERE [Suddivisione] IS NULL",
                nullptr, 0},
            {35,
                "UPDATE [CategorieStandardPertinenti] SET [Suddivisione]=0 WHERE [Suddivisione] "
                "IS NULL",
                nullptr, 0},
            {35,
                "UPDATE [CategorieStandardAttributi] SET [Suddivisione]=0 WHERE [Suddivisione] "
                "IS NULL",
                nullptr, 0}};
        m_aTrigger = {{24, "CapitoliStandard_trg_TipoRootUnico", triggerTipoRootUnico}};
        Link();
    }
};

const int checkOrder[] = {8, 0, 16, 1, 2, 3, 4, 5, 7, 12, 11, 9, 10, 13, 14, 15, 250};

} // namespace

TabexArchiveDef& DArchiviSchema()
{
    static ArchiviDef definition;
    return definition;
}

namespace {
// The definition exists before any database is opened.
const TabexArchiveDef& builtAtLoad = DArchiviSchema();
} // namespace

const int* DArchiviCheckOrder(int* count)
{
    if (count)
        *count = int(std::size(checkOrder));
    return checkOrder;
}

int DArchiviCheckProcedure(TabexDatabase* database)
{
    if (!database || !database->IsOpen())
        return 1;
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    DProgress progress(nullptr, 1);
    progress.SetTitle(ArchiviLoadString(ArchiviString::ControlloDatabase));
    progress.EnableCancel(0);
    progress.AddCheck(ArchiviLoadString(ArchiviString::Archivi));
    QList<int> lines;
    int line = 1;
    for (const int type : checkOrder) {
        if (DArchiviCreate* create = DArchiviCreate::Find(type)) {
            progress.AddCheck(create->GetName());
            database->RemoveProperty(create->GetSupportedDatabaseProperty());
            lines << line++;
        } else {
            lines << -1;
        }
    }
    DArchiviPermissionResetInForce(database);

    if (database->CheckSchema(DArchiviSchema(), &progress) != 0)
        return 0;
    progress.SetCheck(0);
    const int canChange = database->CanChangeSchema();
    const int count = int(std::size(checkOrder));
    for (int i = 0; i < count; ++i) {
        if (DArchiviCreate* create = DArchiviCreate::Find(checkOrder[i])) {
            if (create->DatabaseCheck(database, progress) == 0)
                database->SetProperty(create->GetSupportedDatabaseProperty(), QStringLiteral("1"));
            if (lines[i] > 0)
                progress.SetCheck(lines[i]);
        }
        if (!canChange)
            progress.SetPos(int((qint64(i) * 100 + count / 2) / count));
    }
    return 1;
}

bool DArchiviUpgradeRevisioni(TabexDatabase* database, long storedVersion)
{
    if (storedVersion == 0)
        return true;
    // A database that never grouped its revisions has nothing to fold.
    if (!database->ExecuteMayFail(QStringLiteral("SELECT COUNT(*) FROM [ArchiviAggiornamento]")))
        return true;
    try {
        struct Group
        {
            long archive, id, minimum, maximum;
        };
        QList<Group> groups;
        {
            QSqlQuery q = database->Query(QStringLiteral(
                "SELECT [ArchiviAggiornamento].[IdArchivio], [ArchiviAggiornamento].[Id], "
                "[Minimo], [Massimo] FROM [ArchiviAggiornamento] INNER JOIN  (SELECT "
                "MIN([Numero]) AS [Minimo], MAX([Numero]) AS [Massimo], [IdAggiornamento] FROM "
                "[ArchiviRevisione] GROUP BY [IdAggiornamento]) AS [MinMaxRev] ON "
                "[ArchiviAggiornamento].[Id] = [MinMaxRev].[IdAggiornamento] ORDER BY "
                "[ArchiviAggiornamento].[IdArchivio], [ArchiviAggiornamento].[Numero]"));
            while (q.next())
                groups << Group {long(q.value(0).toLongLong()), long(q.value(1).toLongLong()),
                    long(q.value(2).toLongLong()), long(q.value(3).toLongLong())};
        }
        long offset = 0;
        long previous = 0;
        for (const Group& g : groups) {
            if (g.archive != previous)
                offset = 0;
            offset -= g.minimum;
            database->Execute(
                QStringLiteral("UPDATE [ArchiviRevisione] SET [Numero] = [Numero] + ? "
                               "WHERE [IdAggiornamento]=?"),
                {qlonglong(offset), qlonglong(g.id)});
            offset += g.maximum + 1;
            previous = g.archive;
        }
        database->ExecuteMayFail(QStringLiteral("DROP TABLE [ArchiviAggiornamento]"));
        database->ExecuteMayFail(
            QStringLiteral("ALTER TABLE [ArchiviRevisione] DROP COLUMN [IdAggiornamento]"));
        return true;
    } catch (const TabexException& e) {
        e.ReportError();
        return false;
    }
}
