// Export and import of archives as files: names of files, the import order,
// export then import into another database giving the same catalogue, the
// replace confirmation, a failing import that leaves nothing, the missing
// contacts register, and the download page on a stubbed network.

#include "ArchiviTestFixture.h"
#include "DialogTestSupport.h"

#include <archivi/CConfSostArchivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviExchange.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrlQuery>

#include <cstring>

namespace {

// The contacts register that an import needs in its destination, as the office
// module would register it.
class AnagraficaProva : public DArchivi
{
public:
    ~AnagraficaProva() override { Close(); }
    int GetType() override { return 8; }
    int Import(DArchive&, TabexTableMaps*, DProgress*) override { return 1; }
};

class AnagraficaCreate : public DArchiviCreate
{
public:
    TabexArchiveDef* GetDatabaseSchema() override { return nullptr; }
    int DatabaseCheck(TabexDatabase*, DProgress&) override { return 0; }
    void Delete(TabexDatabase*, long) override { }
    void ImageSmall(QPixmap&) override { }
    void Image(QPixmap&) override { }
    int Copy(TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&,
        DProgress&) override
    {
        return 1;
    }
    void PrintAdd(DAvedeer&) override { }
    void GetVersion(QString& version) override { version = QStringLiteral("1.0"); }
    void GetModuleVersion(int& a, int& b, int& c) override { a = 1, b = c = 0; }
    void PrintProcess(DArchiviPrintProcess&) override { }
    DArchivi* Create() override { return new AnagraficaProva; }
    QString GetName() override { return QStringLiteral("Anagrafica di prova"); }
    QString GetExtensionIO() override { return QStringLiteral("ana"); }
    QString GetExtension() override { return QStringLiteral("ana"); }
    QString GetPrint() override { return QStringLiteral("Anagrafica"); }
    QString GetHelpName() override { return GetName(); }
    int GetProgram() override { return 0; }
    int GetType() override { return 8; }
    int IsMultiArchive() override { return 0; }
    void GetSupportedFormat(DExist&, DArchiviComponents*) override { }
};

// The office type, which with the job type lets whole jobs be exported.
class UfficioCreate : public AnagraficaCreate
{
public:
    QString GetName() override { return QStringLiteral("Ufficio di prova"); }
    QString GetExtension() override { return QStringLiteral("uff"); }
    int GetType() override { return 10; }
};

class StubReply : public QNetworkReply
{
public:
    StubReply(const QNetworkRequest& request, int status, const QByteArray& data, QObject* parent)
        : QNetworkReply(parent)
        , m_data(data)
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        if (status > 0)
            setAttribute(QNetworkRequest::HttpStatusCodeAttribute, status);
        if (status <= 0 || status >= 400)
            setError(status <= 0 ? HostNotFoundError : ContentNotFoundError, QString());
        open(ReadOnly | Unbuffered);
        QTimer::singleShot(0, this, [this] {
            Q_EMIT readyRead();
            setFinished(true);
            Q_EMIT finished();
        });
    }
    void abort() override { }
    qint64 bytesAvailable() const override
    {
        return m_data.size() - m_pos + QIODevice::bytesAvailable();
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = qMin(max, qint64(m_data.size()) - m_pos);
        if (n <= 0)
            return -1;
        std::memcpy(data, m_data.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

// Answers from a table of addresses; anything else is an unknown host.
class StubNetwork : public QNetworkAccessManager
{
public:
    QMap<QString, QPair<int, QByteArray>> replies;
    QStringList asked;

protected:
    QNetworkReply* createRequest(Operation, const QNetworkRequest& request, QIODevice*) override
    {
        const QString url = request.url().toString();
        asked << url;
        const auto reply = replies.value(url, {0, QByteArray()});
        return new StubReply(request, reply.first, reply.second, this);
    }
};

QByteArray listOf(const QStringList& lines)
{
    return (QStringList {QString::fromLatin1(DArchiviImportWizardDlgWeb::s_lpszSignature),
                QStringLiteral("[FileVersion]1")}
        + lines)
        .join(u'\n')
        .toUtf8();
}

} // namespace

TEST(ExportNames, CatalogueNamesBecomeOneFileNameOfTheDestination)
{
    const struct
    {
        QString name;
        QString file;
    } cases[] = {
        {QStringLiteral("Stima"), QStringLiteral("Stima")},
        {QStringLiteral("a/b:c"), QStringLiteral("a b c")},
        {QStringLiteral(".."), QStringLiteral("__")},
        {QStringLiteral("."), QStringLiteral("_")},
        {QStringLiteral("Stima. "), QStringLiteral("Stima__")},
        {QStringLiteral("Città"), QStringLiteral("Citta")},
        {QStringLiteral("..\\..\\fuori"), QStringLiteral(".. .. fuori")},
        {QString(), QStringLiteral("_")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DArchiviExporter::SafeName(c.name), c.file) << c.name.toStdString();
}

TEST(ImportOrder, EachTypeFollowsTheTypesBeforeIt)
{
    const struct
    {
        QList<int> types;
        QList<int> order;
    } cases[] = {
        {{1, 0}, {1, 0}},
        {{0, 1, 0}, {0, 2, 1}},
        {{7, 0}, {1, 0}},
        {{0, 7}, {1, 0}},
        {{0, 12, 1}, {1, 0, 2}},
        {{250, 1, 6, 0}, {3, 2, 1, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DArchiviImporter::Order(c.types), c.order);
}

class ExchangeTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        m_db->SetProperty(m_anagrafica.GetSupportedDatabaseProperty(), QStringLiteral("1"));
        m_dest = m_dir.filePath(QStringLiteral("Esportati"));
        QDir().mkpath(m_dest);
    }
    void Data(TabexDatabase* db, long id, const QString& text)
    {
        db->Execute(QStringLiteral("INSERT INTO [ProvaDati] ([IdArchivio], [Testo]) VALUES (?, ?)"),
            {qlonglong(id), text});
    }
    // The catalogue as paths with the data of each archive.
    QMap<QString, QStringList> Catalogue(TabexDatabase* db)
    {
        QMap<QString, QStringList> result;
        QSqlQuery q = db->Query(QStringLiteral(
            "SELECT [Id] FROM [Archivi] WHERE ([IsUnico]=0 OR [IsUnico] IS NULL) AND [Type]<>8"));
        QList<long> ids;
        while (q.next())
            ids << q.value(0).toLongLong();
        for (long id : std::as_const(ids)) {
            QStringList texts;
            QSqlQuery d = db->Query(
                QStringLiteral(
                    "SELECT [Testo] FROM [ProvaDati] WHERE [IdArchivio]=? ORDER BY [Id]"),
                {qlonglong(id)});
            while (d.next())
                texts << d.value(0).toString();
            result.insert(DArchiviPathName(db, id, 1), texts);
        }
        return result;
    }
    TabexDatabase* Other()
    {
        const QString connection = NewConnection();
        m_other = connection;
        EXPECT_TRUE(DArchiviCreateDatabase(connection));
        TabexDatabase* other = DArchiviGetDatabase(connection, 0);
        other->SetProperty(m_anagrafica.GetSupportedDatabaseProperty(), QStringLiteral("1"));
        return other;
    }
    void Write(const QString& path, const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    AnagraficaCreate m_anagrafica;
    QString m_dest;
    QString m_other;
};

TEST_P(ExchangeTest, ExportThenImportIntoAnotherDatabaseGivesTheSameCatalogue)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    const long folder = AddRow(job, 250, QStringLiteral("Progetti"));
    const long estimate = AddRow(folder, 1, QStringLiteral("Stima"));
    const long prices = AddRow(0, 0, QStringLiteral("Prezzi"));
    const long other = AddRow(0, 1, QStringLiteral("Stima"));
    Data(m_db, estimate, QStringLiteral("voce 1"));
    Data(m_db, estimate, QStringLiteral("voce 2"));
    Data(m_db, prices, QStringLiteral("prezzo"));
    Data(m_db, other, QStringLiteral("altra"));
    TestControl().links[estimate] = {prices};

    DArchiviExporter exporter(m_db);
    exporter.m_strDest = m_dest;
    exporter.Mark(estimate);
    exporter.Mark(other);
    exporter.Prepare();
    EXPECT_EQ(exporter.Listed(),
        (QStringList {QStringLiteral("Scuola\\Progetti\\Stima.cmp"), QStringLiteral("Prezzi.eln"),
            QStringLiteral("Stima.cmp")}));
    EXPECT_EQ(exporter.Run(), 3);
    EXPECT_TRUE(exporter.m_aFailed.isEmpty());
    EXPECT_TRUE(QFile::exists(m_dest + QStringLiteral("/Scuola/Progetti/Stima.cmp")));
    EXPECT_TRUE(QFile::exists(m_dest + QStringLiteral("/Prezzi.eln")));

    TabexDatabase* target = Other();
    DArchiviImporter importer(target, 0);
    importer.m_strSource = m_dest;
    const QStringList files = DArchiviImporter::FindFiles(m_dest);
    EXPECT_EQ(files.size(), 3);
    EXPECT_EQ(importer.ImportFiles(files), 3);
    // Closing the register at the end of the run releases the database.
    target = DArchiviGetDatabase(m_other, 0);
    ASSERT_TRUE(target);
    EXPECT_EQ(Catalogue(target), Catalogue(m_db));
    TestControl().links.clear();
    DArchiviRemoveDatabase(target);
}

TEST_P(ExchangeTest, SameNamedArchivesGetTheirOwnFilesAndFailuresAreListed)
{
    const long a = AddRow(0, 1, QStringLiteral("Doppio."));
    const long b = AddRow(0, 1, QStringLiteral("Doppio_"));
    const long broken = AddRow(0, 1, QStringLiteral("Rotto"));
    Data(m_db, broken, QStringLiteral("ERRORE"));
    DArchiviExporter exporter(m_db);
    exporter.m_strDest = m_dest;
    exporter.m_bLinked = false;
    for (long id : {a, b, broken})
        exporter.Mark(id);
    EXPECT_EQ(exporter.Run(), 2);
    EXPECT_EQ(exporter.m_aWritten.size(), 2);
    EXPECT_NE(exporter.m_aWritten.value(0), exporter.m_aWritten.value(1));
    EXPECT_EQ(exporter.m_aFailed, QStringList {QStringLiteral("Rotto.cmp")});
    EXPECT_FALSE(QFile::exists(m_dest + QStringLiteral("/Rotto.cmp")));
}

TEST_P(ExchangeTest, TakenNamesAreAskedThroughTheReplaceConfirmation)
{
    const QString file = m_dir.filePath(QStringLiteral("in/Stima.cmp"));
    Write(file, "voce");
    AddRow(0, 1, QStringLiteral("Stima"));
    // "Si tutti" at the first conflict renames this one and the later ones.
    int shown = 0;
    OnModal<CConfSostArchivi>([&shown](CConfSostArchivi* dialog) {
        ++shown;
        EXPECT_EQ(dialog->m_strName, QStringLiteral("Stima"));
        dialog->done(CConfSostArchivi::resultYesAll);
    });
    DArchiviImporter importer(m_db, 0);
    EXPECT_EQ(importer.ImportFiles({file, file}), 2);
    EXPECT_EQ(shown, 1);
    QStringList names;
    for (long id : std::as_const(importer.m_aImported))
        names << DArchiviName(m_db, id, 0);
    EXPECT_EQ(names,
        (QStringList {QStringLiteral("Copia di Stima"), QStringLiteral("Copia (1) di Stima")}));

    // "No" skips the file, "Annulla" stops the run.
    DArchiviImporter second(m_db, 0);
    QList<int> answers {DArchiviImporter::no, DArchiviImporter::cancel};
    second.m_fnAsk = [&answers](const QString&, int) { return answers.takeFirst(); };
    EXPECT_EQ(second.ImportFiles({file, file, file}), 0);
    EXPECT_TRUE(second.m_bStopped);
    EXPECT_TRUE(answers.isEmpty());
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Type]=1")), 3);
}

TEST_P(ExchangeTest, AFailingImportLeavesNothingAndStopsTheRun)
{
    const QString good = m_dir.filePath(QStringLiteral("in/Buono.cmp"));
    const QString bad = m_dir.filePath(QStringLiteral("in/Rotto.cmp"));
    const QString after = m_dir.filePath(QStringLiteral("in/Dopo.cmp"));
    Write(good, "voce");
    Write(bad, "prima\nERRORE");
    Write(after, "dopo");
    const long before = Count(QStringLiteral("ProvaDati"));
    DArchiviImporter importer(m_db, 0);
    EXPECT_EQ(importer.ImportFiles({good, bad, after}), 1);
    EXPECT_TRUE(importer.m_bStopped);
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Type]=1")), 1);
    EXPECT_EQ(Count(QStringLiteral("ProvaDati")), before + 1);
    EXPECT_EQ(Count(QStringLiteral("ProvaDati"), QStringLiteral("[Testo]='prima'")), 0);
}

TEST_P(ExchangeTest, WithStructureFilesLandInTheSameFoldersAndTheRegisterIsNeeded)
{
    const QString file = m_dir.filePath(QStringLiteral("in/Scuola/Progetti/Stima.cmp"));
    Write(file, "voce");
    const long existing = AddRow(0, 250, QStringLiteral("Scuola"));
    DArchiviImporter importer(m_db, 0);
    importer.m_strSource = m_dir.filePath(QStringLiteral("in"));
    EXPECT_EQ(importer.ImportFiles({file}), 1);
    EXPECT_EQ(DArchiviPathName(m_db, importer.m_aImported.value(0), 1),
        QStringLiteral("Scuola\\Progetti\\Stima.cmp"));
    EXPECT_EQ(Count(QStringLiteral("Archivi"), QStringLiteral("[Name]='Scuola'")), 1);
    EXPECT_EQ(DArchiviGetLavoro(m_db, importer.m_aImported.value(0)) >= 0, true);
    (void)existing;

    // Without the register nothing is imported, and the user is told.
    m_db->SetProperty(m_anagrafica.GetSupportedDatabaseProperty(), QString());
    m_db->Execute(QStringLiteral("DELETE FROM [Archivi] WHERE [Type]=8"));
    DArchiviImporter without(m_db, 0);
    EXPECT_EQ(without.ImportFiles({file}), 0);
    EXPECT_TRUE(m_messages->texts.last().contains(QStringLiteral("tipo 8")));
}

TEST_P(ExchangeTest, TheImportWizardTakesRowsOnlyFromADatabaseTheProgramHolds)
{
    TabexDatabase* other = Other();
    ASSERT_TRUE(other);
    const auto row = [other](long parent, int type, const QString& name, bool bank) {
        other->Execute(QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], "
                                      "[Lavoro], [BancaDati], [IsUnico], [Delete]) "
                                      "VALUES (?, ?, ?, ?, ?, 0, 0)"),
            {parent ? QVariant(qlonglong(parent)) : QVariant(), type, name, false, bank});
        long id = 0;
        other->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
        return id;
    };
    const long folder = row(0, 250, QStringLiteral("Prezzari"), false);
    const long bank = row(folder, 0, QStringLiteral("Regionale"), true);
    row(folder, 0, QStringLiteral("Privato"), false);
    row(0, 0, QStringLiteral("Sparso"), false);
    Data(other, bank, QStringLiteral("prezzo regionale"));

    // Data banks alone for the first database source, every archive for the
    // second; the databases offered are the ones the program holds.
    QStringList banksOnly, all;
    int offered = -1;
    OnModal<QDialog>([&](QDialog* wizard) {
        auto* box = wizard->findChild<QComboBox*>(QStringLiteral("databaseOrigine"));
        auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("bancheOrigine"));
        auto* banks = wizard->findChild<QRadioButton*>(QStringLiteral("fonte3"));
        auto* archives = wizard->findChild<QRadioButton*>(QStringLiteral("fonte4"));
        if (!box || !tree || !banks || !archives)
            return wizard->reject();
        offered = box->count();
        const auto names = [tree] {
            QStringList list;
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                if ((*it)->parent())
                    list << (*it)->text(0);
            return list;
        };
        banks->setChecked(true);
        banksOnly = names();
        archives->setChecked(true);
        all = names();
        // The folder, checked, goes whole; the loose archive too.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->text(0) == QLatin1String("Prezzari")
                || (*it)->text(0) == QLatin1String("Sparso"))
                (*it)->setCheckState(0, Qt::Checked);
        wizard->accept();
    });
    DArchiviImportWizard(m_db);
    EXPECT_EQ(offered, 1);
    EXPECT_EQ(banksOnly, (QStringList {QStringLiteral("Prezzari"), QStringLiteral("Regionale")}));
    EXPECT_EQ(all,
        (QStringList {QStringLiteral("Prezzari"), QStringLiteral("Privato"),
            QStringLiteral("Regionale"), QStringLiteral("Sparso")}));
    const QMap<QString, QStringList> copied = Catalogue(m_db);
    EXPECT_EQ(copied.value(QStringLiteral("Prezzari\\Regionale.eln")),
        QStringList {QStringLiteral("prezzo regionale")});
    EXPECT_TRUE(copied.contains(QStringLiteral("Prezzari\\Privato.eln")));
    EXPECT_TRUE(copied.contains(QStringLiteral("Sparso.eln")));
    // The destination holds what was chosen, as the origin has it.
    EXPECT_EQ(copied, Catalogue(other));
    DArchiviRemoveDatabase(other);
}

TEST_P(ExchangeTest, JobsModeOfTheExportWizardWritesWholeJobs)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    AddRow(job, 1, QStringLiteral("Stima"));
    const long folder = AddRow(0, 250, QStringLiteral("Cantieri"));
    const long bridge = AddRow(folder, 250, QStringLiteral("Ponte"), true);
    AddRow(0, 0, QStringLiteral("Prezzi"));
    Data(m_db, job, QStringLiteral("lavoro"));
    Data(m_db, bridge, QStringLiteral("ponte"));

    // Without the office type there is no jobs mode.
    bool offered = true;
    OnModal<QDialog>([&](QDialog* wizard) {
        offered = wizard->findChild<QRadioButton*>(QStringLiteral("modoLavori")) != nullptr;
        wizard->reject();
    });
    DArchiviExportWizard(m_db);
    EXPECT_FALSE(offered);

    UfficioCreate office;
    QStringList shown;
    OnModal<QDialog>([&](QDialog* wizard) {
        auto* jobs = wizard->findChild<QRadioButton*>(QStringLiteral("modoLavori"));
        auto* tree = wizard->findChild<QTreeWidget*>(QStringLiteral("selezione"));
        auto* edit = wizard->findChild<QLineEdit*>(QStringLiteral("destinazione"));
        if (!jobs || !tree || !edit)
            return wizard->reject();
        jobs->setChecked(true);
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            shown << (*it)->text(0);
        edit->setText(m_dest);
        wizard->accept();
    });
    DArchiviExportWizard(m_db);
    // Jobs and the folders that lead to them; a job's contents go inside it.
    EXPECT_EQ(shown,
        (QStringList {
            QStringLiteral("Cantieri"), QStringLiteral("Ponte"), QStringLiteral("Scuola")}));
    QFile written(m_dest + QStringLiteral("/Scuola.lvr"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("lavoro"));
    EXPECT_TRUE(QFile::exists(m_dest + QStringLiteral("/Cantieri/Ponte.lvr")));
    EXPECT_FALSE(QFile::exists(m_dest + QStringLiteral("/Prezzi.eln")));
    EXPECT_FALSE(QDir(m_dest + QStringLiteral("/Scuola")).exists());
}

ARCHIVI_BACKENDS(ExchangeTest);

class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DArchiviImportWizardDlgWeb::SetDownloadFolderForTests(m_dir.filePath(QStringLiteral("dl")));
        m_host = DArchiviImportWizardDlgWeb::GetHost();
        m_messages = std::make_unique<MessageWatcher>();
    }
    void TearDown() override { DArchiviImportWizardDlgWeb::SetDownloadFolderForTests(QString()); }
    QString ListUrl(int type) const
    {
        return QStringLiteral("https://%1/Archive/GetArchiveList.asp?TipoProg=1&Vers1=0&Vers2=0&"
                              "TipoArch=%2")
            .arg(m_host)
            .arg(type);
    }
    QTemporaryDir m_dir;
    QString m_host;
    std::unique_ptr<MessageWatcher> m_messages;
};

TEST_F(DownloadTest, RepliesAreReadRecordByRecord)
{
    QList<DArchiviImportWizardDlgWeb::ArchivioInfo_t> list;
    EXPECT_FALSE(DArchiviImportWizardDlgWeb::ParseReply("altro\n[FileVersion]1\n[ANome]x", list));
    EXPECT_TRUE(list.isEmpty());
    ASSERT_TRUE(DArchiviImportWizardDlgWeb::ParseReply(
        listOf({QStringLiteral("[TArch]0"), QStringLiteral("[ANome]Regionale.eln"),
            QStringLiteral("[ADataP]01/02/24"), QStringLiteral("[ADim]2048"),
            QStringLiteral("[NewRecord]"), QStringLiteral("[TArch]1x"),
            QStringLiteral("[ANome]Stima.cmp"), QStringLiteral("[NewRecord]"),
            QStringLiteral("[ADataR]non è una data")}),
        list));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).strName, QStringLiteral("Regionale.eln"));
    EXPECT_EQ(list.at(0).datePub, QDate(2024, 2, 1));
    EXPECT_EQ(list.at(0).lSize, 2048);
    EXPECT_EQ(list.at(1).nType, 1);
    const struct
    {
        int status;
        const char* reason;
    } statuses[] = {{404, "Oggetto non trovato"}, {503, "temporaneamente sovracarico"},
        {499, "Codice d'errore: 499"}};
    for (const auto& s : statuses)
        EXPECT_TRUE(
            DArchiviImportWizardDlgWeb::StatusText(s.status).endsWith(QString::fromUtf8(s.reason)));
}

TEST_F(DownloadTest, TheListAndTheDownloadRunOnTheStubbedNetwork)
{
    ASSERT_FALSE(m_host.isEmpty());
    StubNetwork network;
    const QString base = QStringLiteral("https://%1/file/").arg(m_host);
    network.replies[ListUrl(0)] = {200,
        listOf({QStringLiteral("[TArch]0"), QStringLiteral("[ANome]Regionale.eln"),
            QStringLiteral("[AUrl]") + base + QStringLiteral("r.eln"), QStringLiteral("[ADim]10"),
            QStringLiteral("[NewRecord]"), QStringLiteral("[TArch]0"),
            QStringLiteral("[ANome]../../fuori/Evasione.eln"),
            QStringLiteral("[AUrl]") + base + QStringLiteral("e.eln"),
            QStringLiteral("[NewRecord]"), QStringLiteral("[TArch]0"),
            QStringLiteral("[ANome]Altrove.eln"),
            QStringLiteral("[AUrl]https://altro.example/a.eln"), QStringLiteral("[NewRecord]"),
            QStringLiteral("[TArch]0"), QStringLiteral("[ANome]Script.sh"),
            QStringLiteral("[AUrl]") + base + QStringLiteral("s.sh"), QStringLiteral("[NewRecord]"),
            QStringLiteral("[TArch]0"), QStringLiteral("[ANome]Vecchio.eln"),
            QStringLiteral("[AUrl]") + base + QStringLiteral("v.eln")})};
    network.replies[ListUrl(1)] = {404, QByteArray()};
    network.replies[base + QStringLiteral("r.eln")] = {200, QByteArray("prezzi")};
    network.replies[base + QStringLiteral("e.eln")] = {200, QByteArray("evaso")};
    // Vecchio.eln fails half-way: the old file stays.
    DArchiviImportWizardDlgWeb page;
    page.LoadList(network);
    // The 404 of the second type ends the asking.
    ASSERT_TRUE(network.asked.contains(ListUrl(0)));
    EXPECT_EQ(network.asked.last(), ListUrl(1));
    EXPECT_TRUE(m_messages->texts.last().endsWith(QStringLiteral("Oggetto non trovato")));
    ASSERT_EQ(page.m_aList.size(), 5);
    ASSERT_EQ(page.m_pTree->topLevelItemCount(), 1);
    EXPECT_EQ(page.m_pTree->topLevelItem(0)->text(0), QStringLiteral("Prezzari"));
    page.SetChecked(page.m_pTree->topLevelItem(0), true);
    EXPECT_EQ(page.m_nSelected, 5);
    EXPECT_EQ(page.m_dTotal, 10.0);

    QString folder;
    ASSERT_EQ(DArchiviImportWizardDlgWeb::GetDownloadFolder(folder, 1), 1);
    QFile old(folder + QStringLiteral("Vecchio.eln"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("vecchio");
    old.close();
    EXPECT_TRUE(page.Download(network));
    QStringList files;
    EXPECT_EQ(page.GetDownloadedFiles(files), 1);
    EXPECT_EQ(files,
        (QStringList {
            folder + QStringLiteral("Regionale.eln"), folder + QStringLiteral("Evasione.eln")}));
    QFile evaso(folder + QStringLiteral("Evasione.eln"));
    ASSERT_TRUE(evaso.open(QIODevice::ReadOnly));
    EXPECT_EQ(evaso.readAll(), QByteArray("evaso"));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("fuori/Evasione.eln"))));
    QFile kept(folder + QStringLiteral("Vecchio.eln"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("vecchio"));
    // Neither the other host nor the script was asked for.
    EXPECT_FALSE(network.asked.contains(QStringLiteral("https://altro.example/a.eln")));
    EXPECT_FALSE(network.asked.contains(base + QStringLiteral("s.sh")));
    EXPECT_EQ(page.m_nSelected, 2);
}

TEST(ImportExportList, EntriesAreSortedAndTheFirstArchiveEntryIsPreselected)
{
    DArchiviImportExport list(1);
    list.AddType(1, QStringLiteral("Microsoft Excel (*.xls;*.xlsx)"),
        QStringLiteral("*.xls;*.xlsx"), QStringLiteral("xls"));
    list.AddTypeXML(2);
    list.AddTypeArchive(3, 1);
    list.AddTypeArchive(4, 0);
    list.AddTypeArchive(5, 99); // not registered: left out
    list.Prepare();
    QStringList descriptions;
    for (const auto& item : std::as_const(list.m_aList))
        descriptions << item.strDescription;
    EXPECT_EQ(descriptions,
        (QStringList {QStringLiteral("Computo di prova Quarvel (*.cmp)"),
            QStringLiteral("Documento XML Quarvel (*.xml)"),
            QStringLiteral("Elenco di prova Quarvel (*.eln)"),
            QStringLiteral("Microsoft Excel (*.xls;*.xlsx)")}));
    EXPECT_EQ(list.GetType(), 3);
    EXPECT_EQ(list.m_aList.at(3).strFilter, QStringLiteral("Microsoft Excel (*.xls *.xlsx)"));
    // A choice without a file closes the dialog with that choice.
    list.AddType(9, QStringLiteral("Appunti"), QString(), QString());
    EXPECT_TRUE(list.OnTypeChanged(4));
    EXPECT_EQ(list.GetType(), 9);
    EXPECT_FALSE(list.OnTypeChanged(7));
    EXPECT_EQ(DArchiviImportExport(0).DoModal(), int(QDialog::Rejected));
}

TEST(ImportExportList, StyleSheetsGiveTheirTitlesAndExtensions)
{
    QTemporaryDir dir;
    const struct
    {
        const char* file;
        const char* filter;
        const char* extension;
    } cases[] = {
        {"Tabella (csv).xsl", "Tabella  (*.csv)", "csv"},
        {"Pagina (HTM).xsl", "Pagina  (*.htm)", "htm"},
        {"(solo).xsl", "(solo) (*.xml)", "xml"},
        {"Semplice.xsl", "Semplice (*.xml)", "xml"},
    };
    for (const auto& c : cases) {
        QFile f(dir.filePath(QString::fromUtf8(c.file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DArchiviImportExport list(1);
    EXPECT_EQ(list.AddTypeXSLTFrom(10, dir.path()), 4);
    EXPECT_EQ(list.AddTypeXSLTFrom(20, dir.filePath(QStringLiteral("manca"))), 0);
    for (const auto& c : cases) {
        const auto found
            = std::find_if(list.m_aList.begin(), list.m_aList.end(), [&c](const auto& item) {
                  return item.strStyleSheet.endsWith(QString::fromUtf8(c.file));
              });
        ASSERT_NE(found, list.m_aList.end()) << c.file;
        EXPECT_EQ(found->strFilter, QString::fromUtf8(c.filter)) << c.file;
        EXPECT_EQ(found->strExtension, QString::fromUtf8(c.extension)) << c.file;
    }
    EXPECT_TRUE(DArchiviImportExport::GetXSLTPath(QStringLiteral("Elenco"), 1)
                    .endsWith(QStringLiteral("FogliStile/Elenco-i/")));
    EXPECT_TRUE(DArchiviImportExport::GetXSLTPath(QStringLiteral("Elenco"), 0)
                    .endsWith(QStringLiteral("FogliStile/Elenco-e/")));
}
