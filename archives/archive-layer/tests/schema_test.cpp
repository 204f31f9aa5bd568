#include "ArchiviTestFixture.h"

#include <archivi/DArchiviSchema.h>

#include <tabex/Tabex.h>
#include <tabex/TabexSchema.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

int asked = 0;

const char* const tables[] = {"ArchiviTipologie", "Archivi", "ArchiviTipologieLavoro",
    "ArchiviRevisione", "EventiCategoria", "DatabaseInfo", "DatabasePermission", "ArchiviComponent",
    "Evidenziatori", "Pagamenti", "Iva", "CapitoliStandard", "CategorieStandardNomi",
    "CategorieStandard", "CategorieStandardPertinenti", "CategorieStandardAttributi",
    "CategorieStandardAttributiValore", "ArchiviAperti", "ArchiviFormati", "ArchiviInformation"};

} // namespace

class SchemaTest : public ArchiviBackendTest
{
protected:
    bool TableExists(const QString& table)
    {
        return m_db->ExecuteMayFail(QStringLiteral("SELECT COUNT(*) FROM ") + m_db->Quote(table));
    }
};

TEST_P(SchemaTest, ANewDatabaseGetsTheWholeCatalogueAndAVersion38CheckChangesNothing)
{
    TabexArchiveDef& def = DArchiviSchema();
    ASSERT_EQ(def.m_aTable.size(), 20u);
    ASSERT_EQ(def.m_aArchiveDef.size(), 13u);
    for (const char* table : tables)
        EXPECT_TRUE(TableExists(QString::fromLatin1(table))) << table;
    for (const TabexArchiveDef* recycled : def.m_aArchiveDef)
        EXPECT_TRUE(TableExists(QString::fromUtf8(recycled->m_aTable.at(0).lpszName)))
            << recycled->m_lpszName;
    EXPECT_TRUE(TableExists(QStringLiteral("RecycledCategorieStd10")));
    EXPECT_EQ(m_db->GetArchiveVersion(QStringLiteral("Archivi")), 38);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent")), 0);
    EXPECT_EQ(m_db->GetProperty(QStringLiteral("archive-cmp")), QStringLiteral("1"));

    asked = 0;
    TabexSetAskProcedure([](unsigned, const QString&) {
        ++asked;
        return true;
    });
    EXPECT_EQ(Recheck(), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(m_db->GetArchiveVersion(QStringLiteral("Archivi")), 38);
    EXPECT_EQ(m_db->GetProperty(QStringLiteral("archive-eln")), QStringLiteral("1"));
}

TEST_P(SchemaTest, AVersion17DatabaseGetsAComponentRowForEveryCatalogueRow)
{
    const long a = AddRow(0, 1, QStringLiteral("Stima"));
    const long b = AddRow(0, 0, QStringLiteral("Listino"));
    m_db->Execute(
        QStringLiteral("INSERT INTO [ArchiviComponent] ([IdArchivio], [Component]) VALUES (?, 0)"),
        {qlonglong(b)});
    m_db->Execute(QStringLiteral("INSERT INTO [CategorieStandard] ([Codice]) VALUES ('C1')"));
    m_db->SetArchiveVersion(QStringLiteral("Archivi"), 17);
    ASSERT_EQ(Recheck(), 1);
    EXPECT_EQ(m_db->GetArchiveVersion(QStringLiteral("Archivi")), 38);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"),
                  QStringLiteral("[IdArchivio]=? AND [Component]=0"), {qlonglong(a)}),
        1);
    EXPECT_EQ(
        Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"), {qlonglong(b)}),
        1);
    EXPECT_EQ(Count(QStringLiteral("CategorieStandard"), QStringLiteral("[Suddivisione]=0")), 1);
}

TEST_P(SchemaTest, AVersion19DatabaseNumbersTheRevisionsOfEachArchiveFromZero)
{
    const long archive = AddRow(0, 1, QStringLiteral("Stima"));
    m_db->Execute(QStringLiteral("CREATE TABLE [ArchiviAggiornamento] ([Id] INTEGER, [IdArchivio] "
                                 "INTEGER, [Numero] INTEGER)"));
    m_db->Execute(
        QStringLiteral("ALTER TABLE [ArchiviRevisione] ADD COLUMN [IdAggiornamento] INTEGER"));
    m_db->Execute(
        QStringLiteral("INSERT INTO [ArchiviAggiornamento] VALUES (71, ?, 1), (72, ?, 2)"),
        {qlonglong(archive), qlonglong(archive)});
    const int groups[][2] = {{71, 5}, {71, 6}, {71, 7}, {72, 3}, {72, 4}};
    for (const auto& g : groups)
        m_db->Execute(QStringLiteral("INSERT INTO [ArchiviRevisione] ([IdArchivio], [Numero], "
                                     "[IdAggiornamento]) VALUES (?, ?, ?)"),
            {qlonglong(archive), g[1], g[0]});
    m_db->SetArchiveVersion(QStringLiteral("Archivi"), 19);
    ASSERT_EQ(Recheck(), 1);
    QList<int> numbers;
    QSqlQuery q
        = m_db->Query(QStringLiteral("SELECT [Numero] FROM [ArchiviRevisione] ORDER BY [Id]"));
    while (q.next())
        numbers << q.value(0).toInt();
    EXPECT_EQ(numbers, (QList<int> {0, 1, 2, 3, 4}));
    EXPECT_FALSE(TableExists(QStringLiteral("ArchiviAggiornamento")));
    QSqlQuery columns = m_db->Query(QStringLiteral("SELECT * FROM [ArchiviRevisione]"));
    EXPECT_EQ(columns.record().indexOf(QStringLiteral("IdAggiornamento")), -1);
}

TEST_P(SchemaTest, OnTheServerASecondRootChapterOfTheSameKindIsRefused)
{
    ASSERT_TRUE(m_db->ExecuteMayFail(
        QStringLiteral("INSERT INTO [CapitoliStandard] ([Tipo], [Codice]) VALUES (1, 'A')")));
    const int second = m_db->ExecuteMayFail(
        QStringLiteral("INSERT INTO [CapitoliStandard] ([Tipo], [Codice]) VALUES (1, 'B')"));
    EXPECT_EQ(second, IsPostgres() ? 0 : 1);
    EXPECT_TRUE(m_db->ExecuteMayFail(
        QStringLiteral("INSERT INTO [CapitoliStandard] ([Tipo], [Codice]) VALUES (2, 'C')")));
}

ARCHIVI_BACKENDS(SchemaTest);
