#include "ArchiviTestFixture.h"

#include <archivi/DArchiviRevisioni.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>

#include <tabex/TabexException.h>

#include <QBuffer>

class RevisionsTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The registry of persons lies outside the library: its table as it uses it.
        m_db->Execute(QStringLiteral(
            "CREATE TABLE [Rarozavavo] ([Id] INTEGER PRIMARY KEY, [Utente] VARCHAR(128))"));
        m_db->Execute(QStringLiteral("INSERT INTO [Rarozavavo] ([Id], [Utente]) VALUES (7, ?)"),
            {QStringLiteral("d'Amico")});
    }
};

TEST_P(RevisionsTest, AnArchiveGetsItsRevisionZeroFromItsCreationAndOwner)
{
    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    const QDateTime created(QDate(2023, 4, 5), QTime(10, 30));
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [Creation]=?, [Owner]=? WHERE [Id]=?"),
        {created, QStringLiteral("d'Amico"), qlonglong(id)});
    long numero = -1;
    QDateTime data;
    const long revision = DArchiviGetLastRevisione(m_db, id, numero, data);
    EXPECT_NE(revision, 0);
    EXPECT_EQ(numero, 0);
    EXPECT_EQ(data.date(), created.date());
    EXPECT_EQ(data.time(), created.time());
    QVariant author;
    m_db->Lookup(author, QStringLiteral("IdSoggettiAutore"), QStringLiteral("ArchiviRevisione"),
        QStringLiteral("[Id]=?"), {qlonglong(revision)});
    // Owners are logins of a shared database; a single-user file has no author.
    if (IsPostgres())
        EXPECT_EQ(author.toLongLong(), 7);
    else
        EXPECT_TRUE(author.isNull());
    EXPECT_EQ(DArchiviGetLastRevisione(m_db, id, numero, data), revision);
    EXPECT_EQ(Count(QStringLiteral("ArchiviRevisione")), 1);

    const long undated = AddRow(0, 1, QStringLiteral("Senza data"));
    DArchiviGetLastRevisione(m_db, undated, numero, data);
    EXPECT_FALSE(data.isValid());

    // The number is unique per archive.
    DArchiviRevisioniTable table(m_db);
    ASSERT_TRUE(table.Open(id));
    table.AddNew();
    table.m_Numero = 0;
    EXPECT_THROW(table.Update(), TabexException);
}

TEST_P(RevisionsTest, RevisionsTravelInTheExchangeFormWithTheirMaps)
{
    const long id = AddRow(0, 1, QStringLiteral("Origine"));
    DArchiviRevisioniTable table(m_db);
    ASSERT_TRUE(table.Open(id));
    for (int n = 1; n <= 2; ++n) {
        table.AddNew();
        table.m_Numero = n;
        table.m_Data = QDateTime(QDate(2024, 1, n), QTime(8, 0));
        const QByteArray rtf = QByteArrayLiteral("{\\rtf1 Revisione ") + QByteArray::number(n)
            + QByteArrayLiteral("\\par}");
        DByteBuffer buffer;
        buffer.SetData(rtf.constData(), unsigned(rtf.size()));
        table.m_Descrizione = buffer;
        table.m_DescrizioneView = QStringLiteral("Revisione %1").arg(n);
        table.SetDescrizione();
        table.m_IdSoggettiAutore = 7;
        table.m_BackupFileName = QStringLiteral("rev%1.bak").arg(n);
        table.Update();
    }
    ASSERT_TRUE(table.Open(id));
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        EXPECT_EQ(table.Export(ar, 0, nullptr), 1);
    }

    const long target = AddRow(0, 1, QStringLiteral("Destinazione"));
    DArchiviRevisioniTable into(m_db);
    ASSERT_TRUE(into.Open(target));
    QHash<long, long> archives {{id, target}};
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        EXPECT_EQ(into.Import(ar, &archives, nullptr, nullptr, nullptr), 1);
    }
    ASSERT_TRUE(into.Open(target));
    ASSERT_EQ(into.GetCount(), 2);
    into.MoveFirst();
    EXPECT_EQ(into.m_Numero.GetValue(), 1);
    EXPECT_EQ(into.m_DescrizioneView.GetValue(), QStringLiteral("Revisione 1"));
    EXPECT_EQ(into.m_BackupFileName.GetValue(), QStringLiteral("rev1.bak"));
    EXPECT_EQ(into.m_Data.GetValue().date(), QDate(2024, 1, 1));
    EXPECT_EQ(into.m_Data.GetValue().time(), QTime(8, 0));
    EXPECT_TRUE(into.m_IdSoggettiAutore.IsNull()) << "no author map, no author";

    // An empty set is the single 0.
    const long empty = AddRow(0, 1, QStringLiteral("Vuota"));
    ASSERT_TRUE(into.Open(empty));
    QByteArray none;
    {
        QBuffer file(&none);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        EXPECT_EQ(into.Export(ar, 0, nullptr), 1);
    }
    EXPECT_EQ(none, QByteArray(4, '\0'));
    {
        QBuffer file(&none);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        EXPECT_EQ(into.Import(ar, nullptr, nullptr, nullptr, nullptr), 1);
    }
    EXPECT_EQ(Count(QStringLiteral("ArchiviRevisione"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(empty)}),
        0);
}

ARCHIVI_BACKENDS(RevisionsTest);
