// A process that the upgrade tests start: it upgrades the database named by
// QUARVEL_TABEX_HELPER_CONNECTION (the environment, so that no password shows
// in the process list) from the sample schema's version 1 to 2.
//
// upgrade_helper <marker>: in the middle of the upgrade (tables changed,
// version not yet stored) it writes the marker file and waits to be killed.
// upgrade_helper <marker> asked: it writes the marker when it asks the user to
// convert (the version was read, the conversion not yet begun), goes on, and
// prints how many times the upgrade's steps ran.

#include "SampleSchema.h"

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

QString marker;

void writeMarker()
{
    QFile file(marker);
    if (file.open(QIODevice::WriteOnly))
        file.write("in mezzo\n");
    file.close();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    marker = QString::fromLocal8Bit(argv[1]);
    const bool asked = argc > 2 && qstrcmp(argv[2], "asked") == 0;
    TabexSetForceCheckProcedure(1);
    if (asked) {
        TabexSetAskProcedure([](unsigned, const QString&) {
            if (!QFile::exists(marker))
                writeMarker();
            return true;
        });
    } else {
        TabexSetAskProcedure([](unsigned, const QString&) { return true; });
        sample::afterStepHook = [] {
            writeMarker();
            for (;;)
                QThread::sleep(1);
        };
    }
    try {
        TabexDatabase db;
        db.Open(qEnvironmentVariable("QUARVEL_TABEX_HELPER_CONNECTION"), 0);
        sample::SetCurrent(&sample::SchemaV2());
        const int ok = TabexDatabaseCheck(&db, sample::CheckProcedure);
        if (asked) {
            printf("%d %d\n", sample::beforeStepRuns, sample::afterStepRuns);
            return ok ? 0 : 1;
        }
    } catch (const TabexException& e) {
        fprintf(stderr, "%s\n", qPrintable(e.GetErrorMessage()));
        return 1;
    }
    return 3;
}
