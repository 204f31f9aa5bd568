#include "PraediaTestFixture.h"

#include <praedia/DDatiOperaTable.h>
#include <praedia/DPraedia.h>

#include <archivi/DArchiviDialogs.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <tabex/TabexException.h>

#include <QBuffer>

namespace {

QByteArray i32(qint32 v)
{
    QByteArray b(4, 0);
    memcpy(b.data(), &v, 4);
    return b;
}
QByteArray text(const char* t)
{
    return char(strlen(t)) + QByteArray(t);
}
QByteArray section(const QByteArray& inside)
{
    return i32(qint32(inside.size())) + inside;
}
// One item in the tree-list layout: Id, Name, Value, Description, ValueType.
QByteArray item(qint32 id, const char* name, bool children = false)
{
    return i32(1) + i32(0) + i32(id) + text(name) + i32(0) + i32(0) + i32(0) + char(1)
        + i32(children ? 1 : 0);
}
QByteArray tree(const char* name)
{
    return item(7, name) + i32(0);
}
QByteArray opera(const char* nome)
{
    return i32(100) + i32(1) + text(nome) + text("") + text("") + text("Roma") + text("")
        + text("");
}

} // namespace

class ExchangeTest : public PraediaBackendTest
{
protected:
    void SetUp() override
    {
        PraediaBackendTest::SetUp();
        if (IsSkipped())
            return;
        m_job = AddRow(0, 250, QStringLiteral("Lavoro"), true);
        m_id = AddRow(m_job, 1, QStringLiteral("Stima"));
        m_archive = OpenArchive(m_id);
        ASSERT_TRUE(m_archive);
        m_praedia = DPraediaGetInstance(m_archive.get());
        ASSERT_TRUE(m_praedia);
    }
    void TearDown() override
    {
        m_archive.reset();
        PraediaBackendTest::TearDown();
    }
    // Imports a hand-built block; the bytes after it must be left unread.
    int Import(const QByteArray& block, quint32 wanted = 1, TabexTableMaps* maps = nullptr)
    {
        QByteArray bytes = block + "FINE";
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        DPraedia::IEData_t ie(maps);
        ie.m_dwWanted = wanted;
        const int result = m_praedia->Import(ar, ie, nullptr);
        EXPECT_EQ(file.pos(), bytes.size() - 4);
        return result;
    }
    QStringList Names(DDatiTable* t)
    {
        QStringList names;
        for (auto* i = t->GetFirst(); i; i = i->GetNext())
            names << i->m_strName;
        names.sort();
        return names;
    }
    QString OperaNome(long id)
    {
        QString nome;
        m_db->Lookup(nome, QStringLiteral("[Nome]"), QStringLiteral("PraediaOpera"),
            QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
        return nome;
    }

    long m_job = 0, m_id = 0;
    std::unique_ptr<DArchivi> m_archive;
    DPraedia* m_praedia = nullptr;
};

TEST_P(ExchangeTest, FormatsOneHundredToOneHundredFive)
{
    struct Case
    {
        const char* label;
        QByteArray block;
        QStringList own; // the archive's own tree after the import
        const char* opera;
        int inherits;
    };
    const Case cases[] = {
        {"100", i32(100) + i32(1) + section(tree("A")), {"A"}, "", 0},
        {"101 mark 0", i32(101) + i32(1) + section(i32(0) + tree("A")), {"A"}, "", 0},
        {"101 mark 1", i32(101) + i32(1) + section(i32(1)), {}, "", 1},
        {"102 mark 0", i32(102) + i32(1) + section(i32(0) + tree("A") + opera("Ponte")), {"A"},
            "Ponte", 0},
        {"102 mark 1", i32(102) + i32(1) + section(i32(1)), {}, "", 1},
        {"103 mark 0", i32(103) + i32(1) + section(i32(0) + tree("A") + opera("Ponte")), {"A"},
            "Ponte", 0},
        {"103 mark 1", i32(103) + i32(1) + section(i32(1) + tree("Propria")), {"Propria"}, "", 1},
        {"104 mark 1",
            i32(104) + i32(1) + section(i32(1) + tree("Propria") + tree("Lavoro") + opera("Ponte")),
            {"Lavoro", "Propria"}, "Ponte", 1},
        {"105 mark 0", i32(105) + i32(1) + section(i32(0) + section(tree("A")) + opera("Ponte")),
            {"A"}, "Ponte", 0},
        {"105 mark 1",
            i32(105) + i32(1)
                + section(
                    i32(1) + section(tree("Propria")) + section(tree("Lavoro")) + opera("Ponte")),
            {"Lavoro", "Propria"}, "Ponte", 1},
        {"present clear", i32(105) + i32(0), {}, "", 0},
        {"not wanted", i32(105) + i32(1) + section(i32(1) + section(tree("X"))), {}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_praedia->SetDatiDaLavoro(0, 0, 0, 0);
        m_db->Execute(QStringLiteral("DELETE FROM [Praedia]"));
        m_db->Execute(QStringLiteral("DELETE FROM [PraediaOpera]"));
        m_praedia->OnUpdate();
        const bool wanted = QByteArray(c.label) != "not wanted";
        EXPECT_EQ(Import(c.block, wanted ? 1 : 0), 1);
        EXPECT_EQ(m_praedia->IsDatiDaLavoro(0), c.inherits);
        DDatiTable own(m_db);
        own.Open(m_id);
        QStringList expected;
        for (const QString& n : c.own)
            expected << n;
        EXPECT_EQ(Names(&own), expected);
        own.Close();
        EXPECT_EQ(OperaNome(m_id), QString::fromLatin1(c.opera));
    }
}

TEST_P(ExchangeTest, UnknownFormatsAreRefusedWithTheirMessage)
{
    for (qint32 format : {99, 106}) {
        m_messages->texts.clear();
        QByteArray bytes = i32(format) + i32(1);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        DPraedia::IEData_t ie(nullptr);
        ie.m_dwWanted = 1;
        EXPECT_THROW(m_praedia->Import(ar, ie, nullptr), TabexException) << format;
        EXPECT_EQ(
            m_messages->texts, QStringList {QStringLiteral("Versione Dati Generali sconosciuta!")});
    }
}

TEST_P(ExchangeTest, JobOfTheExchangeSkipsTheJobsTree)
{
    DArchiviCopyMap maps;
    maps.Set(QStringLiteral("Archivi"), m_job, m_job);
    const QByteArray block = i32(105) + i32(1)
        + section(i32(1) + section(tree("Propria")) + section(tree("Lavoro")) + opera("Ponte"));
    EXPECT_EQ(Import(block, 1, &maps), 1);
    DDatiTable own(m_db);
    own.Open(m_id);
    EXPECT_EQ(Names(&own), QStringList {QStringLiteral("Propria")});
}

TEST_P(ExchangeTest, ExportReadsBackWithPresentAndWantedBits)
{
    DDatiTable* tree = m_praedia->GetTable();
    const long a = AddItem(*tree, 0, QStringLiteral("Opera"), DDatiTable::typeText);
    AddItem(*tree, a, QStringLiteral("Nome"), DDatiTable::typeText);
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        DPraedia::IEData_t ie(nullptr);
        ie.m_dwPresent = 1;
        EXPECT_EQ(m_praedia->Export(ar, ie, nullptr), 1);
        EXPECT_EQ(ie.m_pOwner, m_praedia);
        ar.Flush();
    }
    EXPECT_EQ(bytes.left(8), i32(105) + i32(1));
    m_db->Execute(QStringLiteral("DELETE FROM [Praedia]"));
    m_praedia->OnUpdate();
    EXPECT_EQ(Import(bytes), 1);
    DDatiTable::Item_t* found = m_praedia->GetTable()->FindKey(QStringLiteral("opera.nome"));
    ASSERT_TRUE(found);
    EXPECT_EQ(m_praedia->GetTable()->NameString(found->GetId()), QStringLiteral("Opera.Nome"));
    // The saved state: 0 after load and save, 1 after import.
    QByteArray state;
    {
        QBuffer file(&state);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        m_praedia->m_State.SetData("vista", 5);
        m_praedia->SaveData(ar);
        ar.Flush();
    }
    EXPECT_EQ(m_praedia->CloseData(), 0);
    {
        QBuffer file(&state);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        DPraedia::IEData_t ie(nullptr);
        m_praedia->ImportData(ar, ie, nullptr);
    }
    EXPECT_EQ(m_praedia->CloseData(), 1);
    EXPECT_EQ(m_praedia->m_State.data(), QByteArray("vista"));
    m_praedia->InitData();
    EXPECT_EQ(m_praedia->CloseData(), 0);
}

TEST_P(ExchangeTest, WorkDataSections)
{
    DDatiOperaTable from(m_db);
    from.Open(m_id);
    EXPECT_FALSE(from.FindArchivio(m_id));
    QByteArray empty;
    {
        QBuffer file(&empty);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        EXPECT_EQ(from.Export(ar, 0, nullptr), 1);
        ar.Flush();
    }
    EXPECT_EQ(empty, i32(100) + i32(0));
    // Importing into an archive that has a record overwrites it.
    for (const char* nome : {"Primo", "Secondo"}) {
        QByteArray bytes = opera(nome);
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        from.Import(ar, 0, nullptr);
    }
    EXPECT_EQ(
        Count(QStringLiteral("PraediaOpera"), QStringLiteral("[IdArchivio]=?"), {qlonglong(m_id)}),
        1);
    EXPECT_EQ(OperaNome(m_id), QStringLiteral("Secondo"));
    // A new reference record refers to nothing.
    DDatiArchiviRifTable rif(m_db);
    rif.Open(m_id);
    rif.AddNew();
    EXPECT_EQ(rif.m_ComputoRef.GetValue(), -1);
    EXPECT_EQ(rif.m_ManutenzioneRef.GetValue(), -1);
    rif.Update();
    EXPECT_TRUE(rif.FindArchivio(m_id));
}

PRAEDIA_BACKENDS(ExchangeTest);
