#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviElaborati.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DException.h>

#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetDeleteCheck.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList g_refusals;

bool recordRefusal(const QString& name, const QStringList& lines)
{
    g_refusals << name << lines;
    return true;
}

bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class RecycleTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_oldData = qgetenv("XDG_DATA_HOME");
        // Deleted files go to a trash of the test's own.
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("dati")).toUtf8());
        if (IsPostgres())
            m_db->Execute(QStringLiteral("INSERT INTO [DatabaseInfo] ([DataPath]) VALUES (?)"),
                {m_dir.filePath(QStringLiteral("server"))});
        m_root = DArchiviGetDatabaseAsRootPath(m_db);
        ASSERT_FALSE(m_root.isEmpty());
        // The documents module's table as this library reads it.
        m_db->Execute(QStringLiteral("CREATE TABLE [LavoroElaborati] ([Id] INTEGER PRIMARY KEY, "
                                     "[IdArchivio] INTEGER, [File] VARCHAR(255))"));
        g_refusals.clear();
        TabexSetDeleteCheckShowProcedure(&recordRefusal);
    }
    void TearDown() override
    {
        TabexSetDeleteCheckShowProcedure(nullptr);
        if (m_oldData.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldData);
        ArchiviBackendTest::TearDown();
    }
    void Document(long id, const QString& stored)
    {
        m_db->Execute(
            QStringLiteral(
                "INSERT INTO [LavoroElaborati] ([Id], [IdArchivio], [File]) VALUES (?, ?, ?)"),
            {qlonglong(++m_documents), qlonglong(id), stored});
    }
    QString Elaborati(const QString& path) const
    {
        return m_root + QStringLiteral("/Elaborati/") + path;
    }
    long Flag(long id)
    {
        long value = -1;
        m_db->Lookup(value, QStringLiteral("Delete"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return value;
    }
    long Parent(long id)
    {
        long value = -1;
        m_db->Lookup(value, QStringLiteral("IdParent"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return value;
    }

    QString m_root;
    QByteArray m_oldData;
    long m_documents = 0;
};

TEST_P(RecycleTest, FoldersOfRowsAndStoredPaths)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola:lotto1"), true);
    const long archive = AddRow(job, 1, QStringLiteral("Stima"));
    const long loose = AddRow(0, 1, QStringLiteral("Sciolta"));
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    EXPECT_EQ(
        DArchiviGetElaboratiPath(&table, archive, 1), Elaborati(QStringLiteral("Scuola lotto1")));
    EXPECT_TRUE(QFileInfo(Elaborati(QStringLiteral("Scuola lotto1"))).isDir());
    EXPECT_EQ(DArchiviGetElaboratiPath(m_db, loose, 1), m_root + QStringLiteral("/Elaborati"));
    EXPECT_EQ(DArchiviGetBackupPath(m_db), m_root + QStringLiteral("/Backup/"));
    EXPECT_EQ(DArchiviGetRecycledElaboratiPath(m_db, job),
        m_root + QStringLiteral("/Recycled/Elaborati/%1 - Scuola lotto1").arg(job));
    EXPECT_EQ(DArchiviGetRecycledElaboratiPath(m_db, 99999),
        m_root + QStringLiteral("/Recycled/Elaborati"));

    const QString folder = QStringLiteral("/dati/Elaborati");
    EXPECT_EQ(DArchiviGetFileAbsolutePath(folder, QStringLiteral("tavole\\pianta.pdf")),
        QStringLiteral("/dati/Elaborati/tavole/pianta.pdf"));
    EXPECT_EQ(DArchiviGetFileAbsolutePath(folder + u'/', QStringLiteral("a.pdf")),
        QStringLiteral("/dati/Elaborati/a.pdf"));
    for (const char* unchanged : {"\\\\server\\doc.pdf", "C:\\doc.pdf", "/altrove/doc.pdf"})
        EXPECT_EQ(DArchiviGetFileAbsolutePath(folder, QString::fromLatin1(unchanged)),
            QString::fromLatin1(unchanged));
    EXPECT_EQ(DArchiviGetFileRelativePath(folder + u'/', QStringLiteral("/DATI/elaborati/a.pdf")),
        QStringLiteral("a.pdf"));
    EXPECT_EQ(DArchiviGetFileRelativePath(folder, folder), folder);
    EXPECT_EQ(DArchiviGetFileRelativePath(folder, QStringLiteral("/altrove/a.pdf")),
        QStringLiteral("/altrove/a.pdf"));
    EXPECT_EQ(DArchiviGetFileRelativePath(
                  m_db, archive, Elaborati(QStringLiteral("Scuola lotto1/rel/b.pdf")), 1),
        QStringLiteral("rel/b.pdf"));
    EXPECT_EQ(DArchiviGetFileAbsolutePath(m_db, archive, QStringLiteral("rel/b.pdf"), 1),
        Elaborati(QStringLiteral("Scuola lotto1/rel/b.pdf")));
}

TEST_P(RecycleTest, ANodeGoesToTheRecycleBinWithItsDocumentsAndComesBack)
{
    const long job = AddRow(0, 250, QStringLiteral("Ospedale"), true);
    const long first = AddRow(job, 1, QStringLiteral("Stima"));
    const long second = AddRow(job, 0, QStringLiteral("Prezzi"));
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Ospedale/pianta.pdf"))));

    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    ASSERT_EQ(table.MarkAsDelete(table.Get(job)), 1);
    EXPECT_EQ(Flag(job), 1);
    EXPECT_EQ(Flag(first), 2);
    EXPECT_EQ(Flag(second), 2);
    QString position;
    m_db->Lookup(position, QStringLiteral("DeletePath"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(job)});
    EXPECT_EQ(position, QStringLiteral("\\"));
    const QString recycled = m_root + QStringLiteral("/Recycled/Elaborati/%1 - Ospedale").arg(job);
    EXPECT_TRUE(QFileInfo::exists(recycled + QStringLiteral("/pianta.pdf")));
    EXPECT_FALSE(QFileInfo::exists(Elaborati(QStringLiteral("Ospedale"))));

    ASSERT_EQ(table.MarkAsUndelete(table.Get(job), 0), 1);
    EXPECT_EQ(Flag(job), 0);
    EXPECT_EQ(Flag(first), 0);
    EXPECT_EQ(Flag(second), 0);
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Ospedale/pianta.pdf"))));

    // An archive inside a job takes its own listed documents, and only those
    // inside its folder.
    const QString outside = m_dir.filePath(QStringLiteral("fuori.txt"));
    ASSERT_TRUE(touch(outside));
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Ospedale/relazione.doc"))));
    Document(first, QStringLiteral("relazione.doc"));
    Document(first, QStringLiteral("../../fuori.txt"));
    Document(first, outside);
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    ASSERT_EQ(table.MarkAsDelete(table.Get(first)), 1);
    EXPECT_EQ(Parent(first), 0);
    QString former;
    m_db->Lookup(former, QStringLiteral("DeletePath"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(first)});
    EXPECT_EQ(former, QStringLiteral("\\Ospedale"));
    EXPECT_TRUE(QFileInfo::exists(
        m_root + QStringLiteral("/Recycled/Elaborati/%1 - Stima/relazione.doc").arg(first)));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Ospedale/pianta.pdf"))));
    ASSERT_EQ(table.MarkAsUndelete(table.Get(first), job), 1);
    EXPECT_EQ(Parent(first), job);
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Ospedale/relazione.doc"))));
}

TEST_P(RecycleTest, RestoringBesideALiveNamesakeOfTheSameTypeIsRefused)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long old = AddRow(folder, 1, QStringLiteral("Stima"));
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    ASSERT_EQ(table.MarkAsDelete(table.Get(old)), 1);
    AddRow(folder, 1, QStringLiteral("STIMA"));
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    try {
        table.MarkAsUndelete(table.Get(old), folder);
        ADD_FAILURE() << "restored over a namesake";
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("Impossibile ripristinare l'archivio 'Stima' in quanto esiste già un "
                           "archivio dello stesso tipo e con lo stesso nome."));
    }
    EXPECT_EQ(Flag(old), 1);
    EXPECT_EQ(Parent(old), 0);
    // Beside a price list of that name it comes back.
    const long other = AddRow(0, 250, QStringLiteral("Altra"));
    AddRow(other, 0, QStringLiteral("Stima"));
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    EXPECT_EQ(table.MarkAsUndelete(table.Get(old), other), 1);
    EXPECT_EQ(Parent(old), other);
}

TEST_P(RecycleTest, MovesTakeTheDocumentsAlongOrLeaveEverythingAsItWas)
{
    const long folder = AddRow(0, 250, QStringLiteral("Comune"));
    const long job = AddRow(folder, 250, QStringLiteral("Scuola"), true);
    const long target = AddRow(0, 250, QStringLiteral("Archivio storico"));
    const long other = AddRow(0, 250, QStringLiteral("Palestra"), true);
    const long estimate = AddRow(job, 1, QStringLiteral("Stima"));
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Comune/Scuola/tavola.pdf"))));
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Comune/Scuola/computo.xls"))));
    Document(estimate, QStringLiteral("computo.xls"));

    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    ASSERT_EQ(table.ReParent(folder, target), 1);
    EXPECT_EQ(Parent(folder), target);
    EXPECT_TRUE(
        QFileInfo::exists(Elaborati(QStringLiteral("Archivio storico/Comune/Scuola/tavola.pdf"))));
    EXPECT_FALSE(QFileInfo::exists(Elaborati(QStringLiteral("Comune"))));

    // An archive moves its listed documents from job to job.
    ASSERT_EQ(table.ReParent(estimate, other), 1);
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Palestra/computo.xls"))));
    EXPECT_TRUE(
        QFileInfo::exists(Elaborati(QStringLiteral("Archivio storico/Comune/Scuola/tavola.pdf"))));

    // A file in the way: nothing moves, the row stays, the user is told.
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Archivio storico/Comune/Scuola/computo.xls"))));
    EXPECT_EQ(table.ReParent(estimate, job), 0);
    EXPECT_EQ(Parent(estimate), other);
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Palestra/computo.xls"))));
    EXPECT_EQ(m_messages->texts.size(), 1);
    EXPECT_EQ(table.ReParent(folder, job), 0) << "a node never goes below itself";

    // A rename whose folder cannot move keeps the old name.
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Palazzetto/occupato.txt"))));
    table.Move(other);
    table.Edit();
    table.m_Name = QStringLiteral("Palazzetto");
    EXPECT_THROW(table.Update(), TabexException);
    QString name;
    m_db->Lookup(name, QStringLiteral("Name"), QStringLiteral("Archivi"), QStringLiteral("[Id]=?"),
        {qlonglong(other)});
    EXPECT_EQ(name, QStringLiteral("Palestra"));
    EXPECT_EQ(m_messages->texts.size(), 2);
    table.Move(other);
    table.Edit();
    table.m_Name = QStringLiteral("Piscina");
    table.Update();
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Piscina/computo.xls"))));
}

TEST_P(RecycleTest, DeletingChecksTheReferencesOfOtherArchivesAndRemovesOnlyOwnFiles)
{
    // A module's table that refers to price lists.
    m_db->Execute(QStringLiteral("CREATE TABLE [Misure] ([Id] INTEGER PRIMARY KEY, [IdArchivio] "
                                 "INTEGER, [IdPrezzario] INTEGER)"));
    const long lists = AddRow(0, 250, QStringLiteral("Prezzari"));
    const long prices = AddRow(lists, 0, QStringLiteral("Regionale"));
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long estimate = AddRow(folder, 1, QStringLiteral("Stima"));
    m_db->Execute(QStringLiteral("INSERT INTO [Misure] VALUES (1, ?, ?)"),
        {qlonglong(estimate), qlonglong(prices)});

    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    EXPECT_THROW(table.Delete(lists, 0), TabexException);
    EXPECT_EQ(g_refusals,
        (QStringList {QStringLiteral("l'archivio \"Prezzari\\Regionale.eln\""),
            QStringLiteral("\"Cartella\\Stima.cmp\"")}));
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 4);

    // With the estimate's folder in the recycle bin the reference no longer counts.
    g_refusals.clear();
    ASSERT_EQ(table.MarkAsDelete(table.Get(folder)), 1);
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    EXPECT_EQ(table.DeleteCheck(prices), 1);
    ASSERT_EQ(table.MarkAsUndelete(table.Get(folder), 0), 1);

    // Inside the subtree being deleted the reference goes with it.
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    ASSERT_EQ(table.ReParent(prices, folder), 1);
    m_db->Execute(QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, 'x')"),
        {qlonglong(estimate)});
    m_db->Execute(
        QStringLiteral("INSERT INTO [ArchiviComponent] ([IdArchivio], [Component]) VALUES (?, 25)"),
        {qlonglong(estimate)});
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Cartella/stima.pdf"))));
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Cartella/altro.pdf"))));
    const QString outside = m_dir.filePath(QStringLiteral("esterno.pdf"));
    ASSERT_TRUE(touch(outside));
    Document(estimate, QStringLiteral("stima.pdf"));
    Document(estimate, QStringLiteral("../../../esterno.pdf"));
    Document(estimate, outside);
    table.Delete(folder, 0);
    EXPECT_TRUE(g_refusals.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Archivi")), 1);
    EXPECT_EQ(
        Count(QStringLiteral("ProvaDati"), QStringLiteral("[IdArchivio]=?"), {qlonglong(estimate)}),
        0);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(estimate)}),
        0);
    EXPECT_FALSE(QFileInfo::exists(Elaborati(QStringLiteral("Cartella/stima.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(Elaborati(QStringLiteral("Cartella/altro.pdf"))));
    EXPECT_TRUE(QFileInfo::exists(outside));

    // A node in the recycle bin takes its recycled folder with it.
    const long job = AddRow(0, 250, QStringLiteral("Vecchio"), true);
    ASSERT_TRUE(touch(Elaborati(QStringLiteral("Vecchio/a.pdf"))));
    table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
    ASSERT_EQ(table.MarkAsDelete(table.Get(job)), 1);
    const QString recycled = m_root + QStringLiteral("/Recycled/Elaborati/%1 - Vecchio").arg(job);
    ASSERT_TRUE(QFileInfo::exists(recycled + QStringLiteral("/a.pdf")));
    table.Delete(job, 1);
    EXPECT_FALSE(QFileInfo::exists(recycled));
}

ARCHIVI_BACKENDS(RecycleTest);
