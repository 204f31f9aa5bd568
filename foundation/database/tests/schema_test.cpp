#include "SampleSchema.h"
#include "TabexTestDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QThread>

namespace {

class SchemaTest : public TabexBackendTest
{
protected:
    void SetUp() override
    {
        TabexBackendTest::SetUp();
        sample::ResetCounters();
    }

    int Check(TabexArchiveDef& def)
    {
        sample::SetCurrent(&def);
        sample::lastCheckResult = -1;
        const int ok = TabexDatabaseCheck(&m_db, sample::CheckProcedure);
        sample::SetCurrent(nullptr);
        EXPECT_EQ(ok != 0, sample::lastCheckResult == 0);
        return sample::lastCheckResult;
    }

    void FillV1()
    {
        for (int i = 1; i <= 3; ++i)
            m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], [Prezzo], "
                                        "[Attiva]) VALUES (?, ?, ?, ?)"),
                {i % 2 + 1, QStringLiteral("V%1").arg(i), 10.5 * i, true});
        m_db.Execute(QStringLiteral(
            "INSERT INTO [Capitoli] ([IdArchivio], [InsOrder], [Nome]) VALUES (1, 1, NULL)"));
        m_db.Execute(QStringLiteral("INSERT INTO [RecycledVoci] ([IdArchive], [Name]) "
                                    "VALUES (2, 'cestinata')"));
    }

    QString Shape()
    {
        QStringList parts;
        for (const char* table : {"Program", "Voci", "Capitoli", "RecycledVoci"}) {
            for (const TabexColumnInfo& c : Columns(QString::fromUtf8(table)))
                parts << QStringLiteral("%1.%2 %3/%4/%5/%6")
                             .arg(QString::fromUtf8(table), c.name, c.declared)
                             .arg(c.size)
                             .arg(c.nullable)
                             .arg(c.identity);
            for (const TabexIndexInfo& i : Indexes(QString::fromUtf8(table))) {
                QStringList cols;
                for (const auto& c : i.columns)
                    cols << c.first + (c.second ? QStringLiteral(" DESC") : QString());
                parts << QStringLiteral("%1 index %2 %3%4 (%5)")
                             .arg(QString::fromUtf8(table), i.name)
                             .arg(i.primary)
                             .arg(i.unique)
                             .arg(cols.join(u','));
            }
        }
        return parts.join(u'\n');
    }
};

TEST_P(SchemaTest, NewDatabaseGetsTheWholeSchemaWithoutQuestions)
{
    EXPECT_EQ(Check(sample::SchemaV1()), 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(sample::beforeStepRuns + sample::afterStepRuns, 0);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("rRecycledVoci")), 1);

    // Table "Program" as the version table is defined.
    const QList<TabexColumnInfo> program = Columns(QStringLiteral("Program"));
    ASSERT_EQ(program.size(), 2);
    EXPECT_EQ(program[0].name, QStringLiteral("Name"));
    EXPECT_EQ(program[0].size, 25);
    EXPECT_FALSE(program[0].nullable);
    EXPECT_EQ(program[1].name, QStringLiteral("Version"));
    EXPECT_EQ(program[1].type, TabexFieldDef::typeLong);
    EXPECT_TRUE(program[1].nullable);
    bool primary = false;
    for (const TabexIndexInfo& i : Indexes(QStringLiteral("Program")))
        primary = primary
            || (i.primary && i.columns.size() == 1 && i.columns[0].first == QLatin1String("Name"));
    EXPECT_TRUE(primary);

    const QList<TabexColumnInfo> voci = Columns(QStringLiteral("Voci"));
    ASSERT_EQ(voci.size(), 6);
    EXPECT_TRUE(voci[0].identity);
    EXPECT_EQ(voci[2].type, TabexFieldDef::typeText);
    EXPECT_EQ(voci[2].size, 25);
    EXPECT_EQ(voci[5].type, TabexFieldDef::typeBool);
    const QList<TabexColumnInfo> capitoli = Columns(QStringLiteral("Capitoli"));
    ASSERT_EQ(capitoli.size(), 9);
    const int types[] = {3, 3, 3, 3, 202, 7, 72, 205, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(capitoli[i].type, types[i]) << capitoli[i].name.toStdString();

    // The identity fills itself; the unique index refuses a double code.
    FillV1();
    long id = 0;
    m_db.Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Voci"));
    EXPECT_EQ(id, 3);
    EXPECT_THROW(m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], "
                                             "[Attiva]) VALUES (2, 'V1', ?)"),
                     {false}),
        TabexException);
}

TEST_P(SchemaTest, CheckingAgainChangesNothing)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    const QString before = Shape();
    asked.clear();
    EXPECT_EQ(Check(sample::SchemaV1()), 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
    // A forced pass goes through tables and indexes and still ends the same.
    sample::SetCurrent(&sample::SchemaV1());
    EXPECT_EQ(TabexDatabaseRebuildIndex(&m_db, sample::CheckProcedure), 1);
    sample::SetCurrent(nullptr);
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
}

TEST_P(SchemaTest, UpgradeFromTheOlderVersion)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    asked.clear();
    EXPECT_EQ(Check(sample::SchemaV2()), 0);
    EXPECT_EQ(
        asked, (QList<unsigned> {TabexString::ConversionAsk, TabexString::ConversionConfirm}));
    EXPECT_EQ(sample::beforeStepRuns, 1);
    EXPECT_EQ(sample::afterStepRuns, 1);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 2);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("rRecycledVoci")), 1);
    // The first conversion on the server rebuilt its indexes and recorded it.
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("SQLindex")), IsPostgres() ? 1 : 0);

    const QList<TabexColumnInfo> voci = Columns(QStringLiteral("Voci"));
    ASSERT_NE(FindColumn(voci, QStringLiteral("Codice")), nullptr);
    EXPECT_EQ(FindColumn(voci, QStringLiteral("Codice"))->size, 40);
    ASSERT_NE(FindColumn(voci, QStringLiteral("Quantita")), nullptr);
    EXPECT_FALSE(FindColumn(voci, QStringLiteral("Quantita"))->nullable);
    ASSERT_NE(FindColumn(voci, QStringLiteral("Livello")), nullptr);
    EXPECT_EQ(FindColumn(voci, QStringLiteral("Livello"))->type, TabexFieldDef::typeByte);
    // Data kept, the new column filled by the step, the SQL step run.
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[Quantita]=1")), 3);
    QString code;
    m_db.Lookup(code, QStringLiteral("Codice"), QStringLiteral("Voci"), QStringLiteral("[Id]=2"));
    EXPECT_EQ(code, QStringLiteral("V2"));
    QString nome;
    m_db.Lookup(nome, QStringLiteral("Nome"), QStringLiteral("Capitoli"));
    EXPECT_EQ(nome, QStringLiteral("100% fatto"));
    // Widened column takes a longer code; the new indexes exist.
    m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], [Attiva], "
                                "[Quantita]) VALUES (1, ?, ?, 2)"),
        {QStringLiteral("C").repeated(40), true});
    QStringList names;
    for (const TabexIndexInfo& i : Indexes(QStringLiteral("Voci")))
        names << i.name;
    EXPECT_TRUE(names.contains(QStringLiteral("Voci_Prezzo")));
    // The unique index on the widened column is there again, and still refuses.
    EXPECT_TRUE(names.contains(QStringLiteral("Voci_Codice")));
    EXPECT_THROW(m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], "
                                             "[Attiva], [Quantita]) VALUES (2, 'V1', ?, 1)"),
                     {true}),
        TabexException);
    // Applies only to the file back end, or only to the server.
    EXPECT_EQ(names.contains(QStringLiteral("Voci_SoloFile")), !IsPostgres());
    EXPECT_EQ(names.contains(QStringLiteral("Voci_Coperto")), IsPostgres());

    // The trigger and the procedure exist on the server only.
    m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([IdArchivio], [Codice], [Attiva], "
                                "[Quantita]) VALUES (1, 'T1', ?, 1)"),
        {true});
    QString descr;
    m_db.Lookup(descr, QStringLiteral("Descrizione"), QStringLiteral("Voci"),
        QStringLiteral("[Codice]='T1'"));
    EXPECT_EQ(descr, IsPostgres() ? QStringLiteral("nuova") : QString());
    if (IsPostgres()) {
        QSqlQuery q = m_db.Query(QStringLiteral("SELECT [VociConta](?)"), {1});
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
    }

    // Checked again: nothing asked, nothing changed.
    const QString shape = Shape();
    asked.clear();
    sample::ResetCounters();
    EXPECT_EQ(Check(sample::SchemaV2()), 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(sample::afterStepRuns, 0);
    EXPECT_EQ(Shape(), shape);
}

TEST_P(SchemaTest, AnOuterDefinitionWithoutTablesRecordsItsVersion)
{
    TabexArchiveDef outer("Esterno", 3);
    outer.m_aArchiveDef.push_back(&sample::SchemaV1());
    outer.m_aArchiveDef.push_back(TabexRecycledArchiveDef("Voci"));
    EXPECT_EQ(Check(outer), 0);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Esterno")), 3);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("rRecycledVoci")), 1);
    EXPECT_EQ(Columns(QStringLiteral("Esterno")).size(), 0);
}

TEST_P(SchemaTest, NewerDatabaseStopsTheCheck)
{
    ASSERT_EQ(Check(sample::SchemaV2()), 0);
    EXPECT_EQ(sample::afterStepRuns, 0);
    asked.clear();
    EXPECT_EQ(Check(sample::SchemaV1()), 1);
    EXPECT_EQ(asked, QList<unsigned> {TabexString::DatabaseTooNew});
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 2);
}

TEST_P(SchemaTest, DecliningTheConversionChangesNothing)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    const QString before = Shape();
    answer = false;
    asked.clear();
    EXPECT_EQ(Check(sample::SchemaV2()), 2);
    EXPECT_EQ(asked, QList<unsigned> {TabexString::ConversionAsk});
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
}

TEST_P(SchemaTest, AReadOnlyDatabaseIsNotConverted)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    TabexConnectionString readOnly(m_strConnection);
    readOnly.SetMode(TabexConnectionString::adModeRead);
    m_db.Open(readOnly.GetText(), 0);
    EXPECT_TRUE(m_db.IsReadOnly());
    asked.clear();
    EXPECT_EQ(Check(sample::SchemaV2()), 2);
    EXPECT_EQ(asked, QList<unsigned> {TabexString::ReadOnlyDatabase});
    EXPECT_THROW(m_db.Execute(QStringLiteral("DELETE FROM [Voci]")), TabexException);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
}

TEST_P(SchemaTest, ARefusingStepLeavesTheOldVersionAndTables)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    const QString before = Shape();
    EXPECT_EQ(Check(sample::SchemaV2Refused()), 1);
    EXPECT_EQ(sample::afterStepRuns, 1);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
}

TEST_P(SchemaTest, AColumnThatCannotConvertKeepsItsOldForm)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    ASSERT_EQ(Check(sample::SchemaV2()), 0);
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Codice]=? WHERE [Id]=1"),
        {QStringLiteral("troppo lungo")});
    const QString before = Shape();
    EXPECT_EQ(Check(sample::SchemaV3()), 1);
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 2);
    QString code;
    m_db.Lookup(code, QStringLiteral("Codice"), QStringLiteral("Voci"), QStringLiteral("[Id]=1"));
    EXPECT_EQ(code, QStringLiteral("troppo lungo"));
    // With every value short enough the same conversion goes through.
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Codice]='V1' WHERE [Id]=1"));
    EXPECT_EQ(Check(sample::SchemaV3()), 0);
    EXPECT_EQ(FindColumn(Columns(QStringLiteral("Voci")), QStringLiteral("Codice"))->size, 5);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
}

TEST_P(SchemaTest, ArchiveDeleteFollowsTheArchiveKeys)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    m_db.ArchiveDelete(sample::SchemaV1(), 2, nullptr);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 1);
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[IdArchivio]=2")), 0);
    EXPECT_EQ(Count(QStringLiteral("RecycledVoci")), 0);
    EXPECT_EQ(Count(QStringLiteral("Capitoli")), 1);
    // A kept definition's merged schemas are left alone.
    m_db.Execute(QStringLiteral("INSERT INTO [RecycledVoci] ([IdArchive]) VALUES (1)"));
    TabexArchiveDef keep("Altro", 1);
    keep.m_aArchiveDef.push_back(TabexRecycledArchiveDef("Voci"));
    m_db.ArchiveDelete(sample::SchemaV1(), 1, &keep);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 0);
    EXPECT_EQ(Count(QStringLiteral("Capitoli")), 0);
    EXPECT_EQ(Count(QStringLiteral("RecycledVoci")), 1);
}

TEST_P(SchemaTest, ServerSchemaChangesNeedTheAdministrationFlag)
{
    TabexSetForceCheckProcedure(0);
    // The file back end always may; the shared server only for the
    // administration programs.
    EXPECT_EQ(Check(sample::SchemaV1()), IsPostgres() ? 2 : 0);
    EXPECT_EQ(asked.size(), IsPostgres() ? 1 : 0);
    TabexSetForceCheckProcedure(1);
    EXPECT_EQ(Check(sample::SchemaV1()), 0);
}

TEST_P(SchemaTest, OpenWithACheckThatRefusesLeavesTheDatabaseClosed)
{
    ASSERT_EQ(Check(sample::SchemaV2()), 0);
    TabexSetCheckProcedure(sample::CheckProcedure);
    sample::SetCurrent(&sample::SchemaV1());
    EXPECT_NO_THROW(m_db.Open(m_strConnection, 1));
    EXPECT_FALSE(m_db.IsOpen());
    sample::SetCurrent(&sample::SchemaV2());
    m_db.Open(m_strConnection, 1);
    EXPECT_TRUE(m_db.IsOpen());
    sample::SetCurrent(nullptr);
    TabexSetCheckProcedure(nullptr);
    EXPECT_EQ(TabexDatabaseCheck(&m_db), 1);
    EXPECT_EQ(TabexDatabaseCheck(&m_db, [](TabexDatabase*) -> int { TabexThrowException(14); }), 0);
}

TEST_P(SchemaTest, CompactKeepsTheDataAndTheOriginalUntilDone)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    if (!IsPostgres()) {
        const QString file = TabexConnectionString(m_strConnection).GetDataSource();
        QFile taken(file + QStringLiteral("bak"));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.close();
        EXPECT_EQ(m_db.Compact(100), 1);
        EXPECT_EQ(m_db.Compact(0), 1);
        EXPECT_TRUE(m_db.IsOpen());
        EXPECT_TRUE(QFile::exists(file + QStringLiteral("bak")));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("bak1")));
    } else {
        EXPECT_EQ(m_db.Compact(0), 0);
    }
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
}

TEST_P(SchemaTest, AKilledUpgradeReopensAtTheOldVersion)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    const QString before = Shape();
    m_db.Close();

    const QString marker = m_dir.filePath(QStringLiteral("in-mezzo"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARVEL_TABEX_HELPER_CONNECTION"), m_strConnection);
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(TABEX_UPGRADE_HELPER), {marker});
    ASSERT_TRUE(helper.waitForStarted());
    // Waits for the helper to reach the middle of the upgrade, or to end on its
    // own (a failure); not a timing of the test.
    while (!QFile::exists(marker) && helper.state() == QProcess::Running)
        helper.waitForFinished(20);
    ASSERT_TRUE(QFile::exists(marker)) << "exit " << helper.exitCode();
    helper.kill();
    helper.waitForFinished();

    m_db.Open(m_strConnection, 0);
    ASSERT_TRUE(m_db.IsOpen());
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 1);
    EXPECT_EQ(Shape(), before);
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);

    // The next run carries the upgrade out whole.
    EXPECT_EQ(Check(sample::SchemaV2()), 0);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 2);
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[Quantita]=1")), 3);
}

// Another program reads the old version while this one converts: once this
// conversion is committed the other finds the database current and runs no
// step again.
TEST_P(SchemaTest, TwoProgramsUpgradingAtOnceRunEachStepOnce)
{
    ASSERT_EQ(Check(sample::SchemaV1()), 0);
    FillV1();
    const QString marker = m_dir.filePath(QStringLiteral("letta"));
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUARVEL_TABEX_HELPER_CONNECTION"), m_strConnection);
    helper.setProcessEnvironment(env);
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // In the middle of this conversion the other reads the version and asks.
    sample::afterStepHook = [&] {
        helper.start(QStringLiteral(TABEX_UPGRADE_HELPER), {marker, QStringLiteral("asked")});
        ASSERT_TRUE(helper.waitForStarted());
        while (!QFile::exists(marker) && helper.state() == QProcess::Running)
            helper.waitForFinished(20);
        ASSERT_TRUE(QFile::exists(marker)) << "exit " << helper.exitCode();
    };
    EXPECT_EQ(Check(sample::SchemaV2()), 0);
    sample::afterStepHook = nullptr;
    if (helper.state() != QProcess::NotRunning)
        helper.waitForFinished(60000);
    EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(helper.exitCode(), 0);
    EXPECT_EQ(
        QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed(), QStringLiteral("0 0"));
    EXPECT_EQ(sample::beforeStepRuns, 1);
    EXPECT_EQ(sample::afterStepRuns, 1);
    EXPECT_EQ(m_db.GetArchiveVersion(QStringLiteral("Campione")), 2);
    EXPECT_EQ(Count(QStringLiteral("Voci"), QStringLiteral("[Quantita]=1")), 3);
}

TABEX_BACKENDS(SchemaTest);

TEST(SchemaDefinition, ChainLinksAndUnlinksInAnyOrder)
{
    TabexArchiveDef* const head = TabexArchiveDef::s_pFirstArchiveDef;
    auto a = std::make_unique<TabexArchiveDef>("A", 1);
    auto b = std::make_unique<TabexArchiveDef>("B", 1);
    auto c = std::make_unique<TabexArchiveDef>("C", 1);
    a->Link();
    b->Link();
    c->Link();
    EXPECT_EQ(TabexArchiveDef::s_pFirstArchiveDef, c.get());
    b.reset();
    EXPECT_EQ(c->m_pNext, a.get());
    c.reset();
    EXPECT_EQ(TabexArchiveDef::s_pFirstArchiveDef, a.get());
    a.reset();
    EXPECT_EQ(TabexArchiveDef::s_pFirstArchiveDef, head);
}

TEST(SchemaDefinition, RecycleTablesHaveTheirOwnDefinition)
{
    TabexArchiveDef* def = TabexRecycledArchiveDef("Articoli");
    EXPECT_STREQ(def->m_lpszName, "rRecycledArticoli");
    EXPECT_EQ(def->m_lVersion, 1);
    ASSERT_EQ(def->m_aTable.size(), 1u);
    EXPECT_STREQ(def->m_aTable[0].lpszName, "RecycledArticoli");
    EXPECT_EQ(TabexRecycledArchiveDef("Articoli"), def);
    EXPECT_EQ(def->m_pNext, nullptr);
}

} // namespace
