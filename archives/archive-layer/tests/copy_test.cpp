// The copy of catalogue rows with their data, within a database and into
// another one, with the archives they refer to.

#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <QSqlQuery>

class CopyTest : public ArchiviBackendTest
{
protected:
    void Data(TabexDatabase* db, long id, const QString& text)
    {
        db->Execute(QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
            {qlonglong(id), text});
    }
    QStringList DataOf(TabexDatabase* db, long id)
    {
        QStringList texts;
        QSqlQuery q = db->Query(
            QStringLiteral("SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
            {qlonglong(id)});
        while (q.next())
            texts << q.value(0).toString();
        return texts;
    }
    TabexDatabase* Other()
    {
        const QString connection = NewConnection();
        EXPECT_TRUE(DArchiviCreateDatabase(connection));
        return DArchiviGetDatabase(connection, 0);
    }
    long Rows(TabexDatabase* db)
    {
        long n = 0;
        db->Lookup(n, QStringLiteral("COUNT(*)"), QStringLiteral("Archivi"));
        return n;
    }
};

TEST_P(CopyTest, ACopyIntoItsOwnFolderIsNamedCopiaDi)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    const long estimate = AddRow(job, 1, QStringLiteral("Stima"));
    Data(m_db, estimate, QStringLiteral("voce"));
    const QStringList expected = {QStringLiteral("Copia di Stima"),
        QStringLiteral("Copia (1) di Stima"), QStringLiteral("Copia (2) di Stima")};
    for (const QString& name : expected) {
        DArchiviTable table(m_db);
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        long result = 0;
        const long copied = DArchiviCopy(&table, estimate, &table, job, nullptr, 1, &result);
        ASSERT_NE(copied, 0);
        EXPECT_EQ(result, 6);
        EXPECT_EQ(DArchiviName(m_db, copied, 0), name);
        EXPECT_EQ(DataOf(m_db, copied), QStringList {QStringLiteral("voce")});
    }
    EXPECT_TRUE(m_messages->texts.isEmpty());
}

TEST_P(CopyTest, AFolderCopiedIntoAnotherDatabaseBringsItsLinkedArchiveFirst)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long estimate = AddRow(folder, 1, QStringLiteral("Stima"));
    const long prices = AddRow(0, 0, QStringLiteral("Prezzi"));
    Data(m_db, estimate, QStringLiteral("voce"));
    Data(m_db, prices, QStringLiteral("prezzo"));
    TestControl().links[estimate] = {prices};
    TabexDatabase* other = Other();
    ASSERT_TRUE(other);
    DArchiviTable from(m_db);
    from.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    DArchiviTable to(other);
    to.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    DArchiviCopyMap map(1, &to, &from);
    const long copied = DArchiviCopy(&from, folder, &to, 0, &map, 1, nullptr);
    ASSERT_NE(copied, 0);
    long newPrices = 0, newEstimate = 0;
    ASSERT_TRUE(map.Get(QStringLiteral("Archivi"), prices, newPrices));
    ASSERT_TRUE(map.Get(QStringLiteral("Archivi"), estimate, newEstimate));
    // The price list lies in the destination folder itself, copied before.
    EXPECT_EQ(DArchiviPathName(other, newPrices, 1), QStringLiteral("Prezzi.eln"));
    EXPECT_EQ(DArchiviPathName(other, newEstimate, 1), QStringLiteral("Cartella\\Stima.cmp"));
    EXPECT_LT(newPrices, newEstimate);
    EXPECT_EQ(DataOf(other, newPrices), QStringList {QStringLiteral("prezzo")});
    EXPECT_EQ(DataOf(other, newEstimate), QStringList {QStringLiteral("voce")});
    // A second call with the same map answers the earlier copy.
    EXPECT_EQ(DArchiviCopy(&from, folder, &to, 0, &map, 1, nullptr), copied);
    EXPECT_EQ(Rows(other), 3);
}

TEST_P(CopyTest, AFailingCopyOfTheThirdArchiveUndoesEverything)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    long third = 0;
    for (int i = 1; i <= 3; ++i) {
        const long id = AddRow(folder, 1, QStringLiteral("Stima %1").arg(i));
        Data(m_db, id, QStringLiteral("voce %1").arg(i));
        third = id;
    }
    TestControl().refuseCopy << third;
    for (bool sameDatabase : {true, false}) {
        TabexDatabase* target = sameDatabase ? m_db : Other();
        const long rows = Rows(target);
        long data = 0;
        target->Lookup(data, QStringLiteral("COUNT(*)"), QStringLiteral("ProvaDati"));
        DArchiviTable from(m_db);
        from.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        DArchiviTable other(target);
        other.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        DArchiviTable* to = sameDatabase ? &from : &other;
        long result = 0;
        EXPECT_EQ(DArchiviCopy(&from, folder, to, 0, nullptr, 1, &result), 0);
        EXPECT_NE(result, 6);
        EXPECT_EQ(Rows(target), rows);
        long after = 0;
        target->Lookup(after, QStringLiteral("COUNT(*)"), QStringLiteral("ProvaDati"));
        EXPECT_EQ(after, data);
        // The table in memory reads the catalogue again.
        EXPECT_EQ(long(to->GetCount()), rows);
    }
}

TEST_P(CopyTest, ReplacingKeepsTheOldRowUntilTheNewOneIsComplete)
{
    const long a = AddRow(0, 250, QStringLiteral("A"));
    const long b = AddRow(0, 250, QStringLiteral("B"));
    const long source = AddRow(a, 1, QStringLiteral("Stima"));
    const long old = AddRow(b, 1, QStringLiteral("Stima"));
    Data(m_db, source, QStringLiteral("nuova"));
    Data(m_db, old, QStringLiteral("vecchia"));
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    // No: nothing changes.
    m_messages->answers << DID::NO;
    long result = 0;
    EXPECT_EQ(DArchiviCopy(&table, source, &table, b, nullptr, 1, &result), 0);
    EXPECT_EQ(result, 7);
    // Yes, but the copy fails: the old row stays.
    TestControl().refuseCopy << source;
    m_messages->answers << DID::YES;
    EXPECT_EQ(DArchiviCopy(&table, source, &table, b, nullptr, 1, &result), 0);
    EXPECT_EQ(DataOf(m_db, old), QStringList {QStringLiteral("vecchia")});
    TestControl().refuseCopy.clear();
    m_messages->answers << DID::YES;
    const long copied = DArchiviCopy(&table, source, &table, b, nullptr, 1, &result);
    ASSERT_NE(copied, 0);
    EXPECT_EQ(result, 6);
    EXPECT_EQ(DArchiviName(m_db, copied, 0), QStringLiteral("Stima"));
    EXPECT_EQ(DataOf(m_db, old), QStringList());
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(old)}), 0);
}

ARCHIVI_BACKENDS(CopyTest);
