// The models folder tree: which files are models, their sizes, the marks by
// type and the search of a folder by its names.

#include "ArchiviTestFixture.h"

#include <archivi/CFSFilesTree.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void write(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

} // namespace

TEST(ModelsTree, ModelsAreFilesOfARegisteredExtensionWithTheirSizesInKilobytes)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("uno.cmp")), 1);
    write(dir.filePath(QStringLiteral("due.CMP")), 1024);
    write(dir.filePath(QStringLiteral("tre.eln")), 1025);
    write(dir.filePath(QStringLiteral("nota.txt")), 10);
    write(dir.filePath(QStringLiteral("Modelli 2.0/quattro.eln")), 5000);
    write(dir.filePath(QStringLiteral("Vuota/nulla.txt")), 5);
    CFSFilesTree tree;
    ASSERT_TRUE(tree.LoadFiles(dir.path()));
    FSFolderInfo_t* root = tree.GetRootToShow();
    ASSERT_TRUE(root);
    QMap<QString, QPair<int, long>> files;
    for (const FSFileInfo_t& f : std::as_const(root->aFiles))
        files[f.strName] = {f.nType, f.lSize};
    const QMap<QString, QPair<int, long>> expected {{QStringLiteral("uno"), {1, 1}},
        {QStringLiteral("due"), {1, 1}}, {QStringLiteral("tre"), {0, 2}}};
    EXPECT_EQ(files, expected);
    // Marks: only folders with models of the type, at any depth.
    EXPECT_EQ(tree.MarkFoldersWithFilesOf(root, 1), 1);
    EXPECT_EQ(tree.CountFordersOf(root), 0);
    EXPECT_EQ(tree.MarkFoldersWithFilesOf(root, 0), 1);
    EXPECT_EQ(tree.CountFordersOf(root), 1);
    FSFolderInfo_t* found = nullptr;
    ASSERT_TRUE(tree.SearchFolder({QStringLiteral("modelli 2.0")}, found));
    EXPECT_EQ(found->strName, QStringLiteral("Modelli 2.0"));
    EXPECT_EQ(found->aFiles.size(), 1);
    // The last folder gone: its parent; a middle one gone: not found.
    EXPECT_TRUE(tree.SearchFolder({QStringLiteral("Modelli 2.0"), QStringLiteral("Via")}, found));
    EXPECT_EQ(found->strName, QStringLiteral("Modelli 2.0"));
    EXPECT_FALSE(tree.SearchFolder(
        {QStringLiteral("Via"), QStringLiteral("Modelli 2.0"), QStringLiteral("X")}, found));
}

TEST(ModelsTree, AFolderWithoutModelsGivesAnEmptyTree)
{
    QTemporaryDir dir;
    write(dir.filePath(QStringLiteral("a/b.txt")), 3);
    CFSFilesTree tree;
    EXPECT_TRUE(tree.LoadFiles(dir.path()));
    EXPECT_EQ(tree.GetRootToShow(), nullptr);
}
