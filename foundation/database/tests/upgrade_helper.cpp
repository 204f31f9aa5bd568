// A process that the crash test starts and kills: it upgrades the database named
// by QUARVEL_TABEX_HELPER_CONNECTION (the environment, so that no password shows
// in the process list) from the sample schema's version 1 to 2 and, in the middle
// of the upgrade (tables changed, version not yet stored), writes the marker
// file named by its argument and waits to be killed.

#include "SampleSchema.h"

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString marker = QString::fromLocal8Bit(argv[1]);
    TabexSetForceCheckProcedure(1);
    TabexSetAskProcedure([](unsigned, const QString&) { return true; });
    sample::afterStepHook = [marker] {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly))
            file.write("in mezzo\n");
        file.close();
        for (;;)
            QThread::sleep(1);
    };
    try {
        TabexDatabase db;
        db.Open(qEnvironmentVariable("QUARVEL_TABEX_HELPER_CONNECTION"), 0);
        sample::SetCurrent(&sample::SchemaV2());
        TabexDatabaseCheck(&db, sample::CheckProcedure);
    } catch (const TabexException& e) {
        fprintf(stderr, "%s\n", qPrintable(e.GetErrorMessage()));
        return 1;
    }
    return 3;
}
