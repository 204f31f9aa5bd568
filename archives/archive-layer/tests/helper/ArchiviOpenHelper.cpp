// A second process on a shared database: opens the archive it is given for work
// and keeps it open until its standard input closes or gives a line.
//
// Usage: archivi_open_helper <connection> <archive id> <types library>

#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QLibrary>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    QLibrary types(QString::fromLocal8Bit(argv[3]));
    if (!types.load())
        return 3;
    TabexSetAskProcedure([](unsigned, const QString&) { return true; });
    TabexSetForceCheckProcedure(1);
    DArchiviDatabaseInit();
    TabexDatabase* database = DArchiviGetDatabase(QString::fromLocal8Bit(argv[1]), 0);
    if (!database)
        return 4;
    DArchivi* archive = DArchiviOpen(database, std::atol(argv[2]), 0);
    if (!archive)
        return 5;
    std::cout << "aperto" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    delete archive;
    return 0;
}
