#include "PraediaTestFixture.h"

#include <praedia/DDatiOperaTable.h>
#include <praedia/DPraedia.h>

#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviPrintProcess.h>

#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

class SourceTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_job = AddRow(0, 250, QStringLiteral("Lavoro"), true);
        m_id = AddRow(m_job, 1, QStringLiteral("Stima"));
        // The job's data and the archive's own.
        for (auto [id, name] : {std::pair {m_job, "DelLavoro"}, {m_id, "Propria"}}) {
            DDatiTable tree(m_db);
            tree.Open(id);
            AddItem(tree, 0, QString::fromLatin1(name), DDatiTable::typeText);
            m_db->Execute(
                QStringLiteral("INSERT INTO [PraediaOpera] ([IdArchivio], [Nome]) VALUES (?, ?)"),
                {qlonglong(id), QString::fromLatin1(name)});
        }
        m_db->Execute(
            QStringLiteral("INSERT INTO [PraediaUsed] ([IdArchivio], [Used]) VALUES (?, 'u')"),
            {qlonglong(m_id)});
        m_db->Execute(
            QStringLiteral(
                "INSERT INTO [PraediaArchiviRif] ([IdArchivio], [ComputoRef]) VALUES (?, 3)"),
            {qlonglong(m_id)});
    }
    void TearDown() override
    {
        m_archive.reset();
        PraediaBackendTest::TearDown();
    }
    DPraedia* Open()
    {
        m_archive = OpenArchive(m_id);
        return m_archive ? DPraediaGetInstance(m_archive.get()) : nullptr;
    }
    QString First(DPraedia* p)
    {
        auto* i = p->GetTable() ? p->GetTable()->GetFirst() : nullptr;
        return i ? i->m_strName : QString();
    }
    long Rows(const char* table, long id)
    {
        return Count(QString::fromLatin1(table), QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
    }

    long m_job = 0, m_id = 0;
    std::unique_ptr<DArchivi> m_archive;
};

TEST_P(SourceTest, AskedSwitchKeepsOwnRowsAndSwitchesBack)
{
    DPraedia* p = Open();
    ASSERT_TRUE(p);
    QList<int> steps;
    struct Client : DSinkClient
    {
        QList<int>* steps;
        void OnSinkUpdate(DSinkServer*, long hint) override
        {
            *steps << reinterpret_cast<DPraedia::OperationData*>(hint)->nOperation;
        }
    } client;
    client.steps = &steps;
    p->GetSink().SinkAddClient(&client);
    EXPECT_EQ(First(p), QStringLiteral("Propria"));
    EXPECT_EQ(p->SetDatiDaLavoro(1, 1, 1, 1), 1);
    EXPECT_EQ(m_messages->texts,
        QStringList {QStringLiteral("Hai scelto di utilizzare i dati del lavoro.")});
    EXPECT_EQ(steps, (QList<int> {2, 3}));
    EXPECT_EQ(First(p), QStringLiteral("DelLavoro"));
    EXPECT_EQ(Rows("Praedia", m_id), 1);
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_id), 1);
    EXPECT_EQ(p->OnUpdateOperation(1), 0);
    // Already the job's data: nothing happens and nothing is asked.
    m_messages->texts.clear();
    p->OnOperation(2, 2);
    EXPECT_TRUE(m_messages->texts.isEmpty());
    // Cancel changes nothing.
    m_messages->answers = {DID::CANCEL};
    EXPECT_EQ(p->SetDatiDaLavoro(0, 1, 0, 0), 0);
    EXPECT_EQ(First(p), QStringLiteral("DelLavoro"));
    EXPECT_EQ(p->SetDatiDaLavoro(0, 1, 0, 0), 1);
    EXPECT_EQ(First(p), QStringLiteral("Propria"));
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_id), 0);
}

TEST_P(SourceTest, SwitchingDeletesOrCopiesInOneGo)
{
    DPraedia* p = Open();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SetDatiDaLavoro(1, 0, 1, 0), 1);
    EXPECT_EQ(Rows("Praedia", m_id), 0);
    EXPECT_EQ(Rows("PraediaUsed", m_id), 0);
    EXPECT_EQ(Rows("PraediaOpera", m_id), 0);
    EXPECT_EQ(Rows("PraediaArchiviRif", m_id), 1);
    EXPECT_EQ(p->SetDatiDaLavoro(0, 0, 0, 1), 1);
    EXPECT_EQ(First(p), QStringLiteral("DelLavoro"));
    EXPECT_EQ(Rows("Praedia", m_id), 1);
    QString nome;
    m_db->Lookup(nome, QStringLiteral("[Nome]"), QStringLiteral("PraediaOpera"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(m_id)});
    EXPECT_EQ(nome, QStringLiteral("DelLavoro"));
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_id), 0);
}

TEST_P(SourceTest, AFailedSwitchLeavesEverythingAsItWas)
{
    DPraedia* p = Open();
    ASSERT_TRUE(p);
    // The copy fails half-way: the job's tree cannot be read.
    m_db->Execute(QStringLiteral("UPDATE [Praedia] SET [Name]=NULL WHERE [IdArchivio]=?"),
        {qlonglong(m_job)});
    m_db->Execute(QStringLiteral("DROP TABLE ") + m_db->Quote(QStringLiteral("PraediaOpera")));
    EXPECT_EQ(p->SetDatiDaLavoro(1, 0, 0, 1), 0);
    EXPECT_EQ(First(p), QStringLiteral("Propria"));
    EXPECT_EQ(p->IsDatiDaLavoro(0), 0);
    EXPECT_EQ(Rows("Praedia", m_id), 1);
    EXPECT_EQ(Rows("PraediaUsed", m_id), 1);
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_id), 0);
}

TEST_P(SourceTest, NoJobNoSwitchAndTheRulesOfTheCommand)
{
    const long alone = AddRow(0, 1, QStringLiteral("Sola"));
    m_archive = OpenArchive(alone);
    DPraedia* p = DPraediaGetInstance(m_archive.get());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->SetDatiDaLavoro(1, 1, 0, 0), 0);
    EXPECT_EQ(
        m_messages->texts, QStringList {QStringLiteral("L'archivio non appartiene ad un lavoro!")});
    EXPECT_EQ(p->IsDatiDaLavoro(0), 0);
    EXPECT_EQ(DPraediaGetInstance(m_db, alone), p);
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_job), 0);
    m_db->Execute(QStringLiteral(
                      "INSERT INTO [PraediaArchivio] ([IdArchivio], [DatiDaLavoro]) VALUES (?, ?)"),
        {qlonglong(m_job), true});
    EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, m_job), 0);
    DArchiviPrintCommands_t commands;
    p->OnPrintCommandPraedia(commands);
    ASSERT_EQ(commands.size(), 4);
    EXPECT_EQ(commands[0].strText, QStringLiteral("Altro"));
    EXPECT_EQ(commands[0].nKind, DArchiviPrintCommand_t::kindGroup);
    EXPECT_EQ(commands[1].nKind, DArchiviPrintCommand_t::kindValue);
    EXPECT_EQ(commands[3].nKind, DArchiviPrintCommand_t::kindInstruction);
    m_archive.reset();
    EXPECT_EQ(DPraediaGetInstance(m_db, alone), nullptr);
}

TEST_P(SourceTest, CopyingAnInheritingArchiveWithAndWithoutItsJob)
{
    m_db->Execute(QStringLiteral(
                      "INSERT INTO [PraediaArchivio] ([IdArchivio], [DatiDaLavoro]) VALUES (?, ?)"),
        {qlonglong(m_id), true});
    DProgress progress;
    // With its job, the job copied first in the same operation: the copy inherits.
    {
        DArchiviCopyMap map;
        const long newJob = AddRow(0, 250, QStringLiteral("Lavoro2"), true);
        const long newId = AddRow(newJob, 1, QStringLiteral("Stima2"));
        DPraediaCopy copier;
        ASSERT_TRUE(copier.Copy(m_db, newJob, m_db, m_job, map, progress));
        ASSERT_TRUE(copier.Copy(m_db, newId, m_db, m_id, map, progress));
        EXPECT_EQ(DPraediaCopy::IsDatiDaLavoro(newId, map), 1);
        EXPECT_EQ(DPraediaCopy::GetLavoroDatiDaLavoro(m_id, map), m_job);
        EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, newId), 1);
        DDatiTable tree(m_db);
        tree.Open(newId);
        ASSERT_TRUE(tree.GetFirst());
        EXPECT_EQ(tree.GetFirst()->m_strName, QStringLiteral("Propria"));
        // The same source again in the operation is decided once.
        EXPECT_EQ(DPraediaCopy::GetArchiveDatiDaLavoro(m_db, newId, m_db, m_id, map), m_id);
    }
    // Alone into another job: the copy takes the job's data as its own.
    {
        DArchiviCopyMap map;
        const long otherJob = AddRow(0, 250, QStringLiteral("Altro"), true);
        const long newId = AddRow(otherJob, 1, QStringLiteral("Stima3"));
        DPraediaCopy copier;
        ASSERT_TRUE(copier.Copy(m_db, newId, m_db, m_id, map, progress));
        EXPECT_EQ(DPraediaCopy::IsDatiDaLavoro(newId, map), 0);
        EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, newId), 0);
        DDatiTable tree(m_db);
        tree.Open(newId);
        ASSERT_TRUE(tree.GetFirst());
        EXPECT_EQ(tree.GetFirst()->m_strName, QStringLiteral("DelLavoro"));
        EXPECT_EQ(Rows("PraediaOpera", newId), 1);
    }
    // Within its own job: the inheritance stays.
    {
        DArchiviCopyMap map;
        const long newId = AddRow(m_job, 1, QStringLiteral("Stima4"));
        DPraediaCopy copier;
        ASSERT_TRUE(copier.Copy(m_db, newId, m_db, m_id, map, progress));
        EXPECT_EQ(DPraedia::IsDatiDaLavoro(m_db, newId), 1);
    }
}

PRAEDIA_BACKENDS(SourceTest);
