#include "PraediaTestFixture.h"

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>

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

class TestTypesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        m_library.setFileName(QStringLiteral(PRAEDIA_TESTTYPE));
        m_library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        ASSERT_TRUE(m_library.load()) << m_library.errorString().toStdString();
        DArchiviDatabaseInit();
    }
    void TearDown() override
    {
        DArchiviDatabaseUninit();
        EXPECT_TRUE(m_library.unload());
        EXPECT_EQ(DArchiviCreate::Find(250), nullptr);
    }

private:
    QLibrary m_library;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new TestTypesEnvironment);

} // namespace

MessageWatcher::MessageWatcher()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        texts << box->text();
        const int answer = answers.isEmpty() ? -1 : answers.takeFirst();
        QAbstractButton* chosen = nullptr;
        const auto buttons = box->buttons();
        for (QAbstractButton* b : buttons) {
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
                chosen = b;
        }
        if (chosen)
            chosen->click();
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

void PraediaBackendTest::SetUp()
{
    if (IsPostgres() && !quarvel::test::postgresConfigured())
        GTEST_SKIP() << "PostgreSQL test cluster not configured";
    ASSERT_TRUE(m_dir.isValid());
    m_messages = std::make_unique<MessageWatcher>();
    TabexSetAskProcedure([](unsigned, const QString&) { return true; });
    TabexSetForceCheckProcedure(IsPostgres() ? 1 : 0);
    TabexConnectionString cs;
    if (!IsPostgres()) {
        cs.SetDataSource(m_dir.filePath(QStringLiteral("praedia.qvl")));
    } else {
        const quarvel::test::PostgresAddress a = quarvel::test::postgresAddress();
        cs.SetProviderSQLServer();
        cs.SetDataSource(a.host + u',' + QString::number(a.port));
        cs.SetInitialCatalog(QStringLiteral("Praedia_%1_%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->generate() % 1000000));
        cs.SetUser(a.user);
        cs.SetPassword(a.password);
    }
    m_connection = cs.GetText();
    ASSERT_TRUE(DArchiviCreateDatabase(m_connection));
    m_db = DArchiviGetDatabase(m_connection, 1);
    ASSERT_TRUE(m_db && m_db->IsOpen());
}

void PraediaBackendTest::TearDown()
{
    m_db = nullptr;
    DArchiviDatabaseUninit();
    DArchiviDatabaseInit();
    if (IsPostgres() && !m_connection.isEmpty()) {
        const TabexConnectionString cs(m_connection);
        const QString name = QStringLiteral("praedia-drop");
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

long PraediaBackendTest::Count(
    const QString& table, const QString& condition, const QVariantList& parameters)
{
    long n = 0;
    m_db->Lookup(n, QStringLiteral("COUNT(*)"), table, condition, parameters);
    return n;
}

long PraediaBackendTest::AddRow(long parent, int type, const QString& name, bool lavoro)
{
    m_db->Execute(QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], [Lavoro], "
                                 "[IsUnico], [Delete]) VALUES (?, ?, ?, ?, 0, 0)"),
        {parent ? QVariant(qlonglong(parent)) : QVariant(), type, name, lavoro});
    long id = 0;
    m_db->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
    return id;
}

std::unique_ptr<DArchivi> PraediaBackendTest::OpenArchive(long id)
{
    return std::unique_ptr<DArchivi>(DArchiviOpen(m_db, id, 1));
}

long PraediaBackendTest::AddItem(DDatiTable& tree, long parent, const QString& name, int kind)
{
    DDatiTable::Item_t* after = parent ? tree.Get(parent)->GetLastChild() : tree.GetLast();
    tree.AddNew(after ? after->GetId() : 0);
    if (!after)
        tree.SetIdParentValue(parent);
    tree.m_Name = name;
    tree.m_ValueType = quint8(kind);
    tree.Update();
    return tree.GetIdValue();
}
