#include "ArchiviTestFixture.h"

#include <archivi/DArchivi.h>
#include <archivi/DArchiviComponents.h>
#include <archivi/DArchiviOpen.h>

#include <kernix/DArchive.h>

#include <QBuffer>

#include <memory>

class ComponentsTest : public ArchiviBackendTest
{
};

TEST_P(ComponentsTest, AStoredAllComponentsRowBecomesExplicitRowsOnFirstLoad)
{
    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    m_db->Execute(
        QStringLiteral("INSERT INTO [ArchiviComponent] ([IdArchivio], [Component]) VALUES (?, 0)"),
        {qlonglong(id)});
    DArchiviComponents components;
    components.Load(m_db, id);
    // The estimate's own and those of the price list it refers to; the types
    // refer to each other, and each is visited once.
    EXPECT_EQ(components, (DArchiviComponents() << 25 << 26 << 20));
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(id)}),
        3);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[Component]=0")), 0);

    components << 70;
    components.Save(m_db, id);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(id)}),
        3);
}

TEST_P(ComponentsTest, TheOpenArchiveAnswersAndChangesItsComponents)
{
    const long id = AddRow(0, 1, QStringLiteral("Stima"));
    m_db->Execute(
        QStringLiteral("INSERT INTO [ArchiviComponent] ([IdArchivio], [Component]) VALUES (?, 25)"),
        {qlonglong(id)});
    std::unique_ptr<DArchivi> archive(DArchiviOpen(m_db, id, 0));
    ASSERT_TRUE(archive);
    EXPECT_TRUE(archive->IsComponent(0));
    EXPECT_TRUE(archive->IsComponent(25));
    EXPECT_FALSE(archive->IsComponent(26));
    EXPECT_TRUE(archive->IsPermission(5, 25));
    EXPECT_FALSE(archive->IsPermission(5, 26));
    archive->ChangeComponent(26);
    EXPECT_EQ(Count(QStringLiteral("ArchiviComponent"), QStringLiteral("[IdArchivio]=?"),
                  {qlonglong(id)}),
        2);
    EXPECT_TRUE(archive->IsPermission(1, 26));
}

TEST(Components, TheExchangeBlockIsReadToItsEnd)
{
    DArchiviComponents components;
    components << 21 << 30;
    QByteArray bytes;
    {
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        DArchive out(&b, DArchive::store);
        components.Export(out);
        out << qint32(77);
    }
    EXPECT_EQ(bytes.size(), 5 * 4);
    for (const int replace : {0, 1}) {
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        DArchive in(&b, DArchive::load);
        DArchiviComponents read;
        read << 40;
        read.Import(in, replace);
        qint32 after = 0;
        in >> after;
        EXPECT_EQ(after, 77);
        EXPECT_EQ(
            read, replace ? (DArchiviComponents() << 21 << 30) : (DArchiviComponents() << 40));
    }
}

ARCHIVI_BACKENDS(ComponentsTest);
