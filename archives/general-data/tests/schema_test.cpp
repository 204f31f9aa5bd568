#include "PraediaTestFixture.h"

#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchiviCreate.h>

#include <tabex/TabexSchema.h>

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QStringList indexNames(TabexDatabase* db, bool postgres, const QString& table)
{
    QStringList names;
    QSqlQuery q = postgres
        ? db->Query(QStringLiteral("SELECT indexname FROM pg_indexes WHERE tablename=?"), {table})
        : db->Query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type='index' AND tbl_name=?"),
            {table});
    while (q.next())
        names << q.value(0).toString();
    return names;
}

bool hasIndex(const QStringList& names, const QString& name)
{
    for (const QString& n : names)
        if (n == name || n.endsWith(u'_' + name))
            return true;
    return false;
}

} // namespace

using SchemaTest = PraediaBackendTest;

TEST(PraediaSchema, IsVersionEightWithItsRecycleSubSchema)
{
    TabexArchiveDef* def = PraediaGetDatabaseSchema();
    ASSERT_TRUE(def);
    EXPECT_STREQ(def->m_lpszName, "Praedia");
    EXPECT_EQ(def->m_lVersion, 8);
    ASSERT_EQ(def->m_aTable.size(), 5u);
    ASSERT_EQ(def->m_aArchiveDef.size(), 1u);
    EXPECT_STREQ(def->m_aArchiveDef[0]->m_lpszName, "rRecycledPraedia");
    DRecycledList list;
    DPraediaGetRecycledList(list);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].first, QStringLiteral("RecycledPraedia"));
    EXPECT_EQ(list[0].second, QStringLiteral("IdArchive"));
}

TEST_P(SchemaTest, TablesColumnsAndEachBackEndsIndexes)
{
    const QList<QPair<QString, QStringList>> tables = {
        {"Praedia",
            {"Id", "IdParent", "IdArchivio", "Order", "Name", "Description", "Value", "ValueType"}},
        {"PraediaUsed", {"Id", "IdArchivio", "IdPraedium", "Used"}},
        {"PraediaArchivio", {"IdArchivio", "DatiDaLavoro"}},
        {"PraediaOpera",
            {"IdArchivio", "Nome", "OggettoLavori", "Indirizzo", "Comune", "Provincia", "Data",
                "Regione"}},
        {"PraediaArchiviRif",
            {"IdArchivio", "ComputoRef", "CapitolatoRef", "SicurezzaRef", "ManutenzioneRef"}},
        {"RecycledPraedia",
            {"Id", "IdArchive", "Name", "Position", "Deleted", "Value", "Restore"}}};
    for (const auto& [table, columns] : tables) {
        QSqlQuery q = m_db->Query(
            QStringLiteral("SELECT * FROM ") + m_db->Quote(table) + QStringLiteral(" WHERE 1=0"));
        const QSqlRecord record = q.record();
        EXPECT_EQ(record.count(), columns.size()) << table.toStdString();
        for (const QString& c : columns)
            EXPECT_GE(record.indexOf(c), 0) << QString(table + u'.' + c).toStdString();
    }
    const QStringList names = indexNames(m_db, IsPostgres(), QStringLiteral("Praedia"));
    if (IsPostgres()) {
        EXPECT_TRUE(names.contains(QStringLiteral("PK_Praedia"))) << names.join(u',').toStdString();
        EXPECT_TRUE(hasIndex(names, QStringLiteral("SQLOpenIndex")));
        for (const char* n : {"IdParent", "IdArchivio", "OpenIndex"})
            EXPECT_FALSE(hasIndex(names, QString::fromLatin1(n))) << n;
    } else {
        for (const char* n : {"IdParent", "IdArchivio", "OpenIndex"})
            EXPECT_TRUE(hasIndex(names, QString::fromLatin1(n))) << n;
        EXPECT_FALSE(hasIndex(names, QStringLiteral("SQLOpenIndex")));
    }
}

TEST_P(SchemaTest, DeletingAnArchiveEmptiesTheSixTables)
{
    const long keep = AddRow(0, 1, QStringLiteral("Resta"));
    const long gone = AddRow(0, 1, QStringLiteral("Va"));
    for (long id : {keep, gone}) {
        m_db->Execute(
            QStringLiteral("INSERT INTO [Praedia] ([IdArchivio], [Name]) VALUES (?, 'x')"),
            {qlonglong(id)});
        m_db->Execute(
            QStringLiteral("INSERT INTO [PraediaUsed] ([IdArchivio], [Used]) VALUES (?, 'u')"),
            {qlonglong(id)});
        m_db->Execute(QStringLiteral("INSERT INTO [PraediaArchivio] ([IdArchivio], [DatiDaLavoro]) "
                                     "VALUES (?, ?)"),
            {qlonglong(id), false});
        m_db->Execute(
            QStringLiteral("INSERT INTO [PraediaOpera] ([IdArchivio], [Nome]) VALUES (?, 'n')"),
            {qlonglong(id)});
        m_db->Execute(
            QStringLiteral(
                "INSERT INTO [PraediaArchiviRif] ([IdArchivio], [ComputoRef]) VALUES (?, 1)"),
            {qlonglong(id)});
        m_db->Execute(
            QStringLiteral("INSERT INTO [RecycledPraedia] ([IdArchive], [Name]) VALUES (?, 'r')"),
            {qlonglong(id)});
    }
    DArchiviCreate::Find(1)->Delete(m_db, gone);
    for (const char* table :
        {"Praedia", "PraediaUsed", "PraediaArchivio", "PraediaOpera", "PraediaArchiviRif"}) {
        EXPECT_EQ(
            Count(QString::fromLatin1(table), QStringLiteral("[IdArchivio]=?"), {qlonglong(gone)}),
            0)
            << table;
        EXPECT_EQ(
            Count(QString::fromLatin1(table), QStringLiteral("[IdArchivio]=?"), {qlonglong(keep)}),
            1)
            << table;
    }
    EXPECT_EQ(Count(QStringLiteral("RecycledPraedia"), QStringLiteral("[IdArchive]=?"),
                  {qlonglong(gone)}),
        0);
    EXPECT_EQ(Count(QStringLiteral("RecycledPraedia"), QStringLiteral("[IdArchive]=?"),
                  {qlonglong(keep)}),
        1);
}

PRAEDIA_BACKENDS(SchemaTest);
