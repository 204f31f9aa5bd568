#include "ArchiviTestFixture.h"
#include "DialogTestSupport.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviBancheDati.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviRegisteredNames.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DRegistry.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexRecordsetDeleteCheck.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

bool noShow(const QString&, const QStringList&)
{
    return true;
}

} // namespace

class BankTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_config = DConfigRegistry::GetConfigFileName();
        DConfigRegistry::SetConfigFileName(m_dir.filePath(QStringLiteral("Quarvel.ini")));
        const QString connection = NewConnection();
        ASSERT_TRUE(DArchiviCreateDatabase(connection));
        m_bank = DArchiviGetDatabase(connection, 0);
        ASSERT_TRUE(m_bank);
        DArchiviSetBancaDatiConnection(0, connection);
        // An archive of the bank stays open, so the library keeps the bank's
        // database (a server login is not stored with its password).
        m_pin = BankRow(0, 0, QStringLiteral("Fermo"));
        m_pinned.reset(DArchiviOpen(m_bank, m_pin, 1));
        ASSERT_TRUE(m_pinned);
        ASSERT_EQ(DArchiviBancheDatiModify::GetBankDatabase(1), m_bank);
        m_tree = std::make_unique<QTreeWidget>();
        m_root = new QTreeWidgetItem(m_tree.get(), {QStringLiteral("Banca")});
        m_root->setData(0, Qt::UserRole, -1);
        TabexSetDeleteCheckShowProcedure(&noShow);
    }
    void TearDown() override
    {
        TabexSetDeleteCheckShowProcedure(nullptr);
        DDataSource::SetDragHandler(nullptr);
        m_tree.reset();
        m_pinned.reset();
        if (!m_config.isEmpty())
            DConfigRegistry::SetConfigFileName(m_config);
        ArchiviBackendTest::TearDown();
    }
    long BankRow(long parent, int type, const QString& name, bool lavoro = false)
    {
        m_bank->Execute(QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], "
                                       "[Lavoro], [IsUnico], [Delete]) VALUES (?, ?, ?, ?, 0, 0)"),
            {parent ? QVariant(qlonglong(parent)) : QVariant(), type, name, lavoro});
        long id = 0;
        m_bank->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
        return id;
    }
    QStringList BankNames()
    {
        QStringList names;
        QSqlQuery q = m_bank->Query(QStringLiteral(
            "SELECT [Name] FROM [Archivi] WHERE [Delete]=0 OR [Delete] IS NULL ORDER BY [Name]"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    QTreeWidgetItem* Item(long id)
    {
        auto* item = new QTreeWidgetItem(m_root, {QString::number(id)});
        item->setData(0, Qt::UserRole, qlonglong(id));
        return item;
    }

    QString m_config;
    TabexDatabase* m_bank = nullptr;
    long m_pin = 0;
    std::unique_ptr<DArchivi> m_pinned;
    std::unique_ptr<QTreeWidget> m_tree;
    QTreeWidgetItem* m_root = nullptr;
};

TEST_P(BankTest, ABankIsFilledByCopyAndPasteOfTheBankArchivesOfAFolder)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long prices = AddRow(folder, 0, QStringLiteral("Prezzi"));
    AddRow(folder, 1, QStringLiteral("Stima uno"));
    AddRow(folder, 1, QStringLiteral("Stima due"));
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
        {true, qlonglong(prices)});
    m_db->Execute(QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
        {qlonglong(prices), QStringLiteral("voce")});

    DArchiviBancheDatiModify copy;
    copy.Copy(0, folder, 0, QStringLiteral("Cartella"));
    ASSERT_FALSE(DClipboard::GetList().isEmpty());
    EXPECT_EQ(DClipboard::GetList().first().m_strDescription, QStringLiteral("Lavoro: Cartella"));
    // The identity on the clipboard carries no password.
    const QByteArray bytes
        = QApplication::clipboard()->mimeData()->data(DArchiviClipboardFormats::s_nArchivi());
    const QString password = TabexConnectionString(m_db->GetName()).GetPassword();
    if (!password.isEmpty()) {
        EXPECT_FALSE(bytes.contains(password.toUtf8()));
    }

    DArchiviBancheDatiModify paste;
    ASSERT_TRUE(paste.SetInsertPos(1, m_tree.get(), m_root));
    EXPECT_EQ(paste.Paste(), 1);
    EXPECT_EQ(BankNames(),
        (QStringList {
            QStringLiteral("Cartella"), QStringLiteral("Fermo"), QStringLiteral("Prezzi")}));
    long copied = 0;
    m_bank->Lookup(copied, QStringLiteral("Id"), QStringLiteral("Archivi"),
        QStringLiteral("[Name]=?"), {QStringLiteral("Prezzi")});
    QString text;
    m_bank->Lookup(text, QStringLiteral("Testo"), QStringLiteral("ProvaDati"),
        QStringLiteral("[IdArchivio]=?"), {qlonglong(copied)});
    EXPECT_EQ(text, QStringLiteral("voce"));

    // Bank 0 is no bank to paste into.
    DArchiviBancheDatiModify own;
    own.SetInsertPos(0, m_tree.get(), m_root);
    EXPECT_EQ(own.Paste(), 0);
    EXPECT_EQ(own.Create(), 0);
}

TEST_P(BankTest, PastedDataMustComeFromADatabaseTheProgramHolds)
{
    const long prices = AddRow(0, 0, QStringLiteral("Prezzi"));
    auto offer = [&](const QString& connection, qint32 version) {
        DDataSource source(1, QStringLiteral("prova"));
        TabexDatabase named;
        named.SetName(connection);
        source << named << qint32(0) << qint32(0) << version << qint32(prices);
        source.CloseData(DArchiviClipboardFormats::s_nArchivi());
    };
    DArchiviBancheDatiModify paste;
    paste.SetInsertPos(1, m_tree.get(), m_root);
    const QStringList before = BankNames();

    offer(m_db->GetName(), 2);
    EXPECT_EQ(paste.Paste(), 0);
    EXPECT_TRUE(m_messages->texts.isEmpty());

    // A database the program does not hold is neither opened nor read.
    TabexConnectionString stranger;
    stranger.SetDataSource(m_dir.filePath(QStringLiteral("estraneo.qvl")));
    const int held = int(DArchiviGetDatabaseList().size());
    offer(stranger.GetText(), 1);
    EXPECT_EQ(paste.Paste(), 0);
    EXPECT_EQ(int(DArchiviGetDatabaseList().size()), held);
    EXPECT_FALSE(QFileInfo::exists(stranger.GetDataSource()));
    EXPECT_EQ(m_messages->texts.value(0),
        QStringLiteral("Gli archivi incollati non provengono dal database corrente né da una "
                       "banca dati configurata."));
    EXPECT_EQ(BankNames(), before);
}

TEST_P(BankTest, ArchivesAreDraggedWithinABankAndDeletedAfterTheirCheck)
{
    const long folder = BankRow(0, 250, QStringLiteral("Elenchi"));
    const long prices = BankRow(0, 0, QStringLiteral("Regionale"));
    m_bank->Execute(QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
        {true, qlonglong(prices)});
    QTreeWidgetItem* target = Item(folder);
    QTreeWidgetItem* source = Item(prices);
    m_tree->resize(300, 300);
    m_tree->expandAll();
    m_tree->show();
    QCoreApplication::processEvents();

    int drops = 0;
    QPoint point = m_tree->visualItemRect(target).center();
    DDataSource::SetDragHandler([&](QDrag* drag, Qt::DropActions) {
        DArchiviBancheDatiModify drop;
        drop.SetInsertPos(1, m_tree.get(), nullptr);
        drops += drop.OnDropEx(m_tree->viewport(), drag->mimeData(), Qt::CopyAction, point);
        return Qt::CopyAction;
    });
    DArchiviBancheDatiModify drag;
    drag.SetInsertPos(1, m_tree.get(), source);
    EXPECT_EQ(drag.OnBeginDrag(1, prices, 0), Qt::CopyAction);
    EXPECT_EQ(drops, 1);
    long copy = 0;
    m_bank->Lookup(copy, QStringLiteral("Id"), QStringLiteral("Archivi"),
        QStringLiteral("[IdParent]=? AND [Name]=?"),
        {qlonglong(folder), QStringLiteral("Regionale")});
    EXPECT_NE(copy, 0);
    point = QPoint(5, 290);
    EXPECT_EQ(drag.OnBeginDrag(1, prices, 0), Qt::CopyAction);
    EXPECT_EQ(drops, 1) << "a drop beside every item pastes nothing";

    // A price list that an estimate of the bank uses stays.
    m_bank->Execute(QStringLiteral("CREATE TABLE [Misure] ([Id] INTEGER PRIMARY KEY, [IdArchivio] "
                                   "INTEGER, [IdPrezzario] INTEGER)"));
    const long estimate = BankRow(0, 1, QStringLiteral("Stima"));
    m_bank->Execute(QStringLiteral("INSERT INTO [Misure] VALUES (1, ?, ?)"),
        {qlonglong(estimate), qlonglong(prices)});
    DArchiviBancheDatiModify remove;
    remove.SetInsertPos(1, m_tree.get(), source);
    EXPECT_EQ(remove.Delete(), 0);
    EXPECT_FALSE(m_bank->IsTrans());
    long flag = -1;
    m_bank->Lookup(flag, QStringLiteral("Delete"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(prices)});
    EXPECT_EQ(flag, 0);
    m_bank->Execute(QStringLiteral("DELETE FROM [Misure]"));
    EXPECT_EQ(remove.Delete(), 1);
    m_bank->Lookup(flag, QStringLiteral("Delete"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(prices)});
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(m_messages->texts.value(0), QStringLiteral("Eliminare la banca dati selezionata?"));

    // A copy of an archive says so.
    DArchiviBancheDatiModify copyArchive;
    copyArchive.Copy(1, copy, folder, QStringLiteral("Regionale"));
    EXPECT_EQ(
        DClipboard::GetList().first().m_strDescription, QStringLiteral("Archivio: Regionale"));
}

TEST_P(BankTest, ANewArchiveOfABankIsABankArchive)
{
    OnModal<CArchivioNewSheet>([](CArchivioNewSheet* sheet) {
        sheet->m_pNew->SelectType(0);
        if (!sheet->OnNext())
            return;
        sheet->m_pDest->m_pName->setText(QStringLiteral("Nuovo prezzario"));
        sheet->OnFinish();
    });
    DArchiviBancheDatiModify create;
    create.SetInsertPos(1, m_tree.get(), m_root);
    EXPECT_EQ(create.Create(), 1);
    QVariant bank;
    m_bank->Lookup(bank, QStringLiteral("BancaDati"), QStringLiteral("Archivi"),
        QStringLiteral("[Name]=?"), {QStringLiteral("Nuovo prezzario")});
    EXPECT_TRUE(bank.toBool());
    EXPECT_TRUE(TestControl().events.contains(QStringLiteral("OnNew")));
}

ARCHIVI_BACKENDS(BankTest);
