// The main program as the user starts it: a process on the offscreen platform
// with an empty home. It creates its default database in the user's data
// folder, opens an archive of the module library it finds into a window with
// the module's frames, and ends on a termination request as on the exit
// command, with exit code 0 and no dialog left unanswered.

#include <gtest/gtest.h>

#include <kernix/DRegistry.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <functional>

namespace {

class ProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        const QDir home(m_home.path());
        ASSERT_TRUE(home.mkpath(QStringLiteral("moduli")));
        ASSERT_TRUE(home.mkpath(QStringLiteral("run")));
        QFile::setPermissions(home.filePath(QStringLiteral("run")),
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The test archive types stand in for the first module of the table.
        m_modules = home.filePath(QStringLiteral("moduli"));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARVEL_TESTTYPE),
            QDir(m_modules).filePath(QStringLiteral("libelenco.so"))));

        m_environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : m_environment.keys())
            if (name.startsWith(QLatin1String("XDG_")))
                m_environment.remove(name);
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(
            QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_database = home.filePath(QStringLiteral(".local/share/Brontel/Quarvel0/Quarvel.qvl"));
        m_settings = home.filePath(QStringLiteral(".config/Brontel/Quarvel0.conf"));
        // The update check is turned off in the program's configuration file for
        // the test: on a first start it would ask the update server, and a machine
        // without network answers with a message. The file is put back afterwards.
        m_config = QDir(QFileInfo(QStringLiteral(QUARVEL_PROGRAM)).absolutePath())
                       .filePath(QStringLiteral("Quarvel.ini"));
        QFile saved(m_config);
        m_hadConfig = saved.open(QIODevice::ReadOnly);
        if (m_hadConfig)
            m_savedConfig = saved.readAll();
        WithProgramConfig([](DConfigRegistry& config) {
            config.WriteProfileInt(QStringLiteral("Program"), QStringLiteral("AutoUpdateCheck"), 0);
        });
    }

    void TearDown() override
    {
        if (!m_hadConfig) {
            QFile::remove(m_config);
            return;
        }
        QFile restored(m_config);
        if (restored.open(QIODevice::WriteOnly | QIODevice::Truncate))
            restored.write(m_savedConfig);
    }

    void WithProgramConfig(const std::function<void(DConfigRegistry&)>& change)
    {
        const QString own = DConfigRegistry::GetConfigFileName();
        DConfigRegistry::SetConfigFileName(m_config);
        {
            DConfigRegistry config;
            change(config);
        }
        DConfigRegistry::SetConfigFileName(own);
    }

    // Starts the program, waits for `ready`, asks it to end and checks the end.
    void Run(const std::function<bool()>& ready, const char* what)
    {
        QProcess program;
        program.setProcessEnvironment(m_environment);
        program.setWorkingDirectory(m_home.path());
        program.start(QStringLiteral(QUARVEL_PROGRAM),
            {QStringLiteral("--nosplash"), QStringLiteral("--moduli"), m_modules});
        ASSERT_TRUE(program.waitForStarted(10000)) << what;
        QElapsedTimer timer;
        timer.start();
        bool done = false;
        while (!(done = ready()) && timer.elapsed() < 90000 && program.state() == QProcess::Running)
            program.waitForFinished(100);
        EXPECT_TRUE(done) << what << ": " << program.readAllStandardError().toStdString();
        program.terminate();
        const bool finished = program.waitForFinished(60000);
        if (!finished) {
            program.kill();
            program.waitForFinished(10000);
        }
        const QString errors = QString::fromLocal8Bit(program.readAllStandardError());
        ASSERT_TRUE(finished) << what << ": " << errors.toStdString();
        m_seconds += timer.elapsed() / 1000.0;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << what;
        EXPECT_EQ(program.exitCode(), 0) << what << ": " << errors.toStdString();
        // A dialog shown to the user is dismissed at the end and named here.
        EXPECT_FALSE(errors.contains(QLatin1String("quarvel:")))
            << what << ": " << errors.toStdString();
    }

    // The catalogue's version in the database file, 0 while there is none.
    int CatalogueVersion()
    {
        if (!QFileInfo::exists(m_database))
            return 0;
        int version = 0;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(m_database);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
            if (db.open()) {
                QSqlQuery q(db);
                if (q.exec(QStringLiteral(
                        "SELECT \"Version\" FROM \"Program\" WHERE \"Name\"='Archivi'"))
                    && q.next())
                    version = q.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return version;
    }

    QVariant Setting(const QString& key) const
    {
        return QSettings(m_settings, QSettings::IniFormat).value(key);
    }

    QTemporaryDir m_home;
    QString m_config;
    bool m_hadConfig = false;
    QByteArray m_savedConfig;
    QString m_modules;
    QString m_database;
    QString m_settings;
    QProcessEnvironment m_environment;
    double m_seconds = 0;
};

} // namespace

TEST_F(ProgramTest, StartsOnItsDefaultDatabaseOpensAModuleArchiveAndEnds)
{
    // First start: the default database is made, with the catalogue.
    Run([this] { return CatalogueVersion() == 38; }, "first start");
    ASSERT_EQ(CatalogueVersion(), 38);

    // An archive of the module in the catalogue, named as the first recent
    // entry, and the start action that opens that entry; the user no longer
    // wants the connection asked for at every start.
    {
        QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("catalogue"));
        db.setDatabaseName(m_database);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO \"Archivi\" (\"IdParent\", \"Type\", \"Name\", "
                                  "\"Lavoro\", \"IsUnico\", \"Delete\") VALUES (NULL, 0, "
                                  "'Listino', 0, 0, 0)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("catalogue"));
    {
        QSettings settings(m_settings, QSettings::IniFormat);
        settings.setValue(QStringLiteral("Settings/Start"), 1);
        settings.setValue(QStringLiteral("Database/Ask"), 0);
        settings.setValue(QStringLiteral("Recent File List/File1"), QStringLiteral("Listino.eln"));
    }

    // Second start: the archive opens into its window (and goes to the head
    // of the recent list under its catalogue name); its window's layout is
    // kept under the archive type's name when the program ends.
    const QString opened = QStringLiteral("\\\\?\\Listino.eln");
    Run([&] { return Setting(QStringLiteral("Recent File List/File1")).toString() == opened; },
        "second start");
    EXPECT_EQ(Setting(QStringLiteral("Recent File List/File1")).toString(), opened);
    QSettings settings(m_settings, QSettings::IniFormat);
    const QStringList layouts = settings.allKeys().filter(
        QRegularExpression(QStringLiteral("^Elenco di prova[A-Z]*/Layout$")));
    EXPECT_EQ(layouts.size(), 1) << settings.allKeys().join(u' ').toStdString();
    std::printf("The program started and ended twice in %.1f s.\n", m_seconds);
}
