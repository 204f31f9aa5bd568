#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviSchema.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/Tabex.h>
#include <tabex/TabexConnectionString.h>

#include <quarvel_test/TestDatabase.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace {

// Loads the test types for the whole run and checks that unloading removes them.
class TestTypesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_library.setFileName(QStringLiteral(ARCHIVI_TESTTYPE));
        m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        s_control = reinterpret_cast<ArchiviTestControlFunction>(
            m_library.resolve("archivi_test_control"));
        ASSERT_TRUE(s_control);
        DArchiviDatabaseInit();
    }
    void TearDown() override
    {
        const int before = int(DArchiviCreate::s_aArchiviCreate().size());
        s_control = nullptr;
        EXPECT_TRUE(m_library.unload());
        EXPECT_EQ(int(DArchiviCreate::s_aArchiviCreate().size()), before - 3);
        EXPECT_EQ(DArchiviCreate::Find(1), nullptr);
    }
    static ArchiviTestControlFunction s_control;

private:
    QLibrary m_library;
};
ArchiviTestControlFunction TestTypesEnvironment::s_control = nullptr;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TestTypesEnvironment);

} // namespace

ArchiviTestControl& TestControl()
{
    return *TestTypesEnvironment::s_control();
}

MessageWatcher::MessageWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        const int answer = answers.isEmpty() ? -1 : answers.takeFirst();
        QAbstractButton* button = nullptr;
        const auto buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
            // The suite's boxes carry the result of each button.
            bool known = false;
            int result = b->property("kernixResult").toInt(&known);
            if (!known) {
                const QMessageBox::StandardButton standard = box->standardButton(b);
                result = standard == QMessageBox::Ok ? DID::OK
                    : standard == QMessageBox::Yes   ? DID::YES
                    : standard == QMessageBox::No    ? DID::NO
                                                     : DID::CANCEL;
            }
            if (answer == -1 ? (result == DID::OK || result == DID::YES) : result == answer)
                button = b;
        }
        if (button)
            button->click();
        else
            box->done(0);
    });
    m_timer.start(5);
}

MessageWatcher::~MessageWatcher() = default;

std::string BackendName(const ::testing::TestParamInfo<Backend>& info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

void ArchiviBackendTest::SetUp()
{
    if (IsPostgres() && !quarvel::test::postgresConfigured())
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    ASSERT_TRUE(m_dir.isValid());
    m_messages = std::make_unique<MessageWatcher>();
    TabexSetAskProcedure([](unsigned, const QString&) { return true; });
    TabexSetForceCheckProcedure(IsPostgres() ? 1 : 0);
    TestControl().events.clear();
    TestControl().refuseOpen = false;
    TestControl().refuseImport.clear();
    TestControl().links.clear();
    TestControl().refuseCopy.clear();
    // The test's database is the current one: the library keeps the current
    // database while archives on others come and go.
    const QString connection = NewConnection();
    ASSERT_TRUE(DArchiviCreateDatabase(connection));
    m_db = DArchiviGetDatabase(connection, 1);
    ASSERT_TRUE(m_db && m_db->IsOpen());
    ASSERT_EQ(DArchiviGetCurDatabase(0), m_db);
}

void ArchiviBackendTest::TearDown()
{
    // Ends the database layer with the test's database and starts it again.
    m_db = nullptr;
    DArchiviDatabaseUninit();
    DArchiviDatabaseInit();
    for (const QString& c : m_created) {
        const TabexConnectionString cs(c);
        if (!cs.IsProviderSQLServer())
            continue;
        for (TabexDatabase* left : DArchiviGetDatabaseList())
            if (TabexConnectionString(left->GetName()) == cs)
                DArchiviRemoveDatabase(left);
        const QString name = QStringLiteral("archivi-drop");
        {
            QSqlDatabase db = quarvel::test::openPostgres(name, QStringLiteral("postgres"));
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS \"") + cs.GetInitialCatalog()
                + QStringLiteral("\" WITH (FORCE)"));
        }
        quarvel::test::closeConnection(name);
    }
    m_messages.reset();
    TabexSetAskProcedure(nullptr);
    TabexSetForceCheckProcedure(0);
}

QString ArchiviBackendTest::NewConnection()
{
    TabexConnectionString cs;
    if (!IsPostgres()) {
        cs.SetDataSource(m_dir.filePath(QStringLiteral("test%1.qvl").arg(m_created.size())));
    } else {
        const quarvel::test::PostgresAddress a = quarvel::test::postgresAddress();
        cs.SetProviderSQLServer();
        cs.SetDataSource(a.host + u',' + QString::number(a.port));
        cs.SetInitialCatalog(QStringLiteral("Archivi_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate() % 1000000));
        cs.SetUser(a.user);
        cs.SetPassword(a.password);
    }
    m_created << cs.GetText();
    return cs.GetText();
}

long ArchiviBackendTest::Count(
    const QString& table, const QString& condition, const QVariantList& parameters)
{
    long n = 0;
    m_db->Lookup(n, QStringLiteral("COUNT(*)"), table, condition, parameters);
    return n;
}

long ArchiviBackendTest::AddRow(long parent, int type, const QString& name, bool lavoro)
{
    m_db->Execute(QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], [Lavoro], "
                                 "[IsUnico], [Delete]) VALUES (?, ?, ?, ?, 0, 0)"),
        {parent ? QVariant(qlonglong(parent)) : QVariant(), type, name, lavoro});
    long id = 0;
    m_db->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
    return id;
}

int ArchiviBackendTest::Recheck()
{
    return TabexDatabaseCheck(m_db, &DArchiviCheckProcedure);
}
