#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <tabex/TabexException.h>

#include <QDir>
#include <QFileInfo>

class CatalogueTest : public ArchiviBackendTest
{
};

TEST_P(CatalogueTest, TheTreeIsFoundByNameOrderedAndTurnedIntoPaths)
{
    const long scuola = AddRow(0, 250, QStringLiteral("Scuola"), true);
    const long progetti = AddRow(scuola, 250, QStringLiteral("Progetti"));
    const long stima = AddRow(progetti, 1, QStringLiteral("Stima"));
    AddRow(scuola, 0, QStringLiteral("Alfa"));
    AddRow(scuola, 250, QStringLiteral("zeta"));
    AddRow(0, 0, QStringLiteral("Scuola"));
    m_db->Execute(
        QStringLiteral("INSERT INTO [Archivi] ([Type], [Name], [IsUnico]) VALUES (0, 'Std', 1)"));

    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    DArchiviTable::Item* root = table.Find(QStringLiteral("SCUOLA"), nullptr, 250);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->GetId(), scuola);
    EXPECT_EQ(table.Find(QStringLiteral("Scuola"), nullptr, 0)->m_lType, 0);
    EXPECT_EQ(table.Find(QStringLiteral("Std"), nullptr, 0), nullptr); // unique rows not loaded
    // Folders before archives, then by name ignoring case.
    QStringList children;
    for (DArchiviTable::Item* i = root->GetFirstChild(); i; i = i->GetNext())
        children << i->m_strName;
    EXPECT_EQ(children,
        (QStringList {QStringLiteral("Progetti"), QStringLiteral("zeta"), QStringLiteral("Alfa")}));
    EXPECT_EQ(table.GetPath(table.Get(stima), 1), QStringLiteral("Scuola\\Progetti\\Stima.cmp"));
    EXPECT_EQ(table.GetPath(table.Get(stima), 0), QStringLiteral("Scuola\\Progetti\\Stima"));
    EXPECT_EQ(table.DArchiviPathName(99999, 1), QStringLiteral("<Cancellato>"));
    EXPECT_EQ(table.GetPath(nullptr, 0, 1), QStringLiteral("[Cancellato]"));
    EXPECT_EQ(DArchiviGetLavoro(&table, stima), scuola);
    EXPECT_EQ(DArchiviGetLavoro(m_db, stima), scuola);
    EXPECT_EQ(DArchiviGetLavoro(m_db, progetti), scuola);
    EXPECT_EQ(DArchiviGetLavoro(m_db, scuola), scuola);
    EXPECT_EQ(
        DArchiviGetLavoro(m_db, table.Find(QStringLiteral("Scuola"), nullptr, 0)->GetId()), 0);
}

TEST_P(CatalogueTest, NamesOfRowsAndTheirPathsReadAsTheUserSeesThem)
{
    const long folder = AddRow(0, 250, QStringLiteral("Cartella"));
    const long stima = AddRow(folder, 1, QStringLiteral("Stima"));
    const long cestino = AddRow(folder, 1, QStringLiteral("Vecchia"));
    m_db->Execute(
        QStringLiteral("UPDATE [Archivi] SET [Delete]=1 WHERE [Id]=?"), {qlonglong(cestino)});
    m_db->Execute(
        QStringLiteral("INSERT INTO [Archivi] ([Type], [Name], [IsUnico]) VALUES (0, '~Std', 1)"));
    long standard = 0;
    m_db->Lookup(standard, QStringLiteral("MAX([Id])"), QStringLiteral("Archivi"));

    EXPECT_EQ(DArchiviName(m_db, 99999, 1), QStringLiteral("<Cancellato>"));
    EXPECT_EQ(DArchiviName(m_db, standard, 1), QStringLiteral("Prezzario standard"));
    EXPECT_EQ(DArchiviName(m_db, cestino, 1), QStringLiteral("<CESTINO>: Vecchia.cmp"));
    EXPECT_EQ(DArchiviName(m_db, stima, 0), QStringLiteral("Stima"));
    EXPECT_EQ(
        DArchiviPathName(m_db, cestino, 1), QStringLiteral("<CESTINO>: Cartella\\Vecchia.cmp"));
    EXPECT_EQ(DArchiviId(m_db, QStringLiteral("Cartella\\Stima.cmp")), stima);
    // A price list's extension also finds an estimate of that name.
    EXPECT_EQ(DArchiviId(m_db, QStringLiteral("Cartella\\Stima.eln")), stima);
    EXPECT_EQ(DArchiviId(m_db, QStringLiteral("Cartella\\Vecchia.cmp")), 0);
    EXPECT_EQ(DArchiviUniqueId(m_db, QStringLiteral("Std"), 0, 0), standard);

    EXPECT_EQ(DArchiviMakePath(QStringLiteral("A\\"), QStringLiteral("B"), QStringLiteral("cmp")),
        DArchiviMakePath(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("cmp")));
    EXPECT_EQ(DArchiviMakePath(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("cmp")),
        QStringLiteral("A\\B.cmp"));
    EXPECT_EQ(DArchiviMakePath(QStringLiteral("A\\")), QStringLiteral("A\\"));
}

TEST_P(CatalogueTest, RenamingAJobMovesItsDocumentFolder)
{
    const long job = AddRow(0, 250, QStringLiteral("Scuola"), true);
    DArchiviTable table(m_db);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    const QString before = DArchiviGetElaboratiPath(&table, job, 1);
    ASSERT_FALSE(before.isEmpty());
    ASSERT_TRUE(QFileInfo(before).isDir());
    QFile marker(before + QStringLiteral("/tavola.txt"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();

    table.Move(job);
    table.Edit();
    table.m_Name = QStringLiteral("SCUOLA");
    table.Update();
    EXPECT_TRUE(QFileInfo::exists(
        DArchiviGetElaboratiPath(&table, job, 1) + QStringLiteral("/tavola.txt")));

    table.Move(job);
    table.Edit();
    table.m_Name = QStringLiteral("Scuola nuova");
    table.Update();
    const QString after = DArchiviGetElaboratiPath(&table, job, 1);
    EXPECT_TRUE(after.endsWith(QStringLiteral("/Elaborati/Scuola nuova")));
    EXPECT_TRUE(QFileInfo::exists(after + QStringLiteral("/tavola.txt")));
    EXPECT_FALSE(QFileInfo::exists(before));

    // A name that would climb out of the document folders never reaches the table.
    table.Move(job);
    table.Edit();
    table.m_Name = QStringLiteral("..");
    EXPECT_THROW(table.Update(), TabexException);
    table.CancelUpdate();
    EXPECT_EQ(DArchiviName(m_db, job, 0), QStringLiteral("Scuola nuova"));
}

TEST_P(CatalogueTest, FreshIdsAndModelsOfRows)
{
    const long first = DArchiviGetNewIdByTable(m_db, QStringLiteral("EventiCategoria"));
    EXPECT_GT(first, 0);
    EXPECT_EQ(Count(QStringLiteral("EventiCategoria")), 1);
    const long second = DArchiviGetNewIdByTable(m_db, QStringLiteral("EventiCategoria"));
    EXPECT_GT(second, first);
    EXPECT_EQ(Count(QStringLiteral("EventiCategoria")), 1);

    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    EXPECT_EQ(DArchiviSetModello(m_db, id, QStringLiteral("/cartella/modelli/Base.cmp")), 1);
    QVariant model;
    m_db->Lookup(model, QStringLiteral("Modello"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    EXPECT_EQ(model.toString(), QStringLiteral("/cartella/modelli/Base"));
    EXPECT_EQ(DArchiviSetModello(m_db, id, QString()), 1);
    m_db->Lookup(model, QStringLiteral("Modello"), QStringLiteral("Archivi"),
        QStringLiteral("[Id]=?"), {qlonglong(id)});
    EXPECT_TRUE(model.isNull());
    DArchiviSetImporto(*m_db, id, 10.5);
    DArchiviSetImportoDiff(*m_db, id, -0.5);
    EXPECT_DOUBLE_EQ(DArchiviGetImporto(*m_db, id), 10.0);
}

ARCHIVI_BACKENDS(CatalogueTest);
