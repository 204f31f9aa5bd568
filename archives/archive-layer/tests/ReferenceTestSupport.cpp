#include "ReferenceTestSupport.h"

#include <archivi/DArchiviDatabase.h>

#include <tabex/Tabex.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <quarvel_test/TestDatabase.h>

#include <QCoreApplication>
#include <QRandomGenerator>

TabexDatabase* ReferenceBackendTest::OpenOther()
{
    TabexConnectionString cs;
    if (IsPostgres()) {
        cs.SetDataSource(m_dir.filePath(QStringLiteral("other.qvl")));
    } else {
        if (!quarvel::test::postgresConfigured())
            return nullptr;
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
    TabexSetForceCheckProcedure(1);
    TabexDatabase* database
        = DArchiviCreateDatabase(cs.GetText()) ? DArchiviGetDatabase(cs.GetText(), 0) : nullptr;
    TabexSetForceCheckProcedure(IsPostgres() ? 1 : 0);
    return database;
}

long ReferenceBackendTest::AddArchive(TabexDatabase* database, const QString& name)
{
    database->Execute(QStringLiteral("INSERT INTO [Archivi] ([IdParent], [Type], [Name], "
                                     "[Lavoro], [IsUnico], [Delete]) VALUES (?, ?, ?, ?, 0, 0)"),
        {QVariant(), 1, name, false});
    long id = 0;
    database->Lookup(id, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));
    return id;
}
