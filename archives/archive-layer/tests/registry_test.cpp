#include "ArchiviTestFixture.h"

#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviTable.h>

namespace {

// A type registered by the test itself, a second one with a taken number.
class ExtraType : public DArchiviCreate
{
public:
    ExtraType(int type, const char* extension)
        : m_type(type)
        , m_extension(QString::fromLatin1(extension))
    {
    }
    TabexArchiveDef* GetDatabaseSchema() override { return nullptr; }
    int DatabaseCheck(TabexDatabase*, DProgress&) override { return 0; }
    void Delete(TabexDatabase*, long) override { }
    void ImageSmall(QPixmap&) override { }
    void Image(QPixmap&) override { }
    int Copy(TabexDatabase*, long, TabexDatabase*, long, DByteBuffer&, DArchiviCopyMap&,
        DProgress&) override
    {
        return 1;
    }
    void PrintAdd(DAvedeer&) override { }
    void GetVersion(QString&) override { }
    void GetModuleVersion(int&, int&, int&) override { }
    void PrintProcess(DArchiviPrintProcess&) override { }
    DArchivi* Create() override { return nullptr; }
    QString GetName() override { return QStringLiteral("Extra"); }
    QString GetExtensionIO() override { return m_extension; }
    QString GetExtension() override { return m_extension; }
    QString GetPrint() override { return QString(); }
    QString GetHelpName() override { return QString(); }
    int GetProgram() override { return 255; }
    int GetType() override { return m_type; }
    void GetSupportedFormat(DExist&, DArchiviComponents*) override { }

private:
    int m_type;
    QString m_extension;
};

} // namespace

TEST(Registry, TheFirstRegisteredTypeOfANumberWins)
{
    DArchiviCreate* computo = DArchiviCreate::Find(1);
    ASSERT_TRUE(computo);
    {
        ExtraType second(1, "xx1");
        EXPECT_EQ(DArchiviCreate::Find(1), computo);
        ExtraType fileReference(13, "cf");
        EXPECT_EQ(DArchiviCreate::Find(13), &fileReference);
        EXPECT_EQ(fileReference.GetExtensionFile(), QStringLiteral("dcf"));
        EXPECT_EQ(computo->GetExtensionFile(), QStringLiteral("dcm"));
        EXPECT_EQ(fileReference.GetSupportedDatabaseProperty(), QStringLiteral("archive-cf"));
    }
    EXPECT_EQ(DArchiviCreate::Find(13), nullptr);
    EXPECT_EQ(DArchiviExtension(13), QString());
    EXPECT_EQ(DArchiviType(13), QString());
    EXPECT_EQ(DArchiviExtension(1), QStringLiteral("cmp"));
    EXPECT_FALSE(computo->IsSupported(nullptr));
}

TEST(Registry, TheTypeFilterNamesTheSupportedTypes)
{
    TabexDatabase database;
    EXPECT_TRUE(DArchiviTable::FormatOpenFilterType(nullptr).isEmpty());
    EXPECT_EQ(
        DArchiviTable::FormatOpenFilterType(&database), QStringLiteral("([Type] IN (250,251))"));
    database.SetProperty(QStringLiteral("archive-eln"), QStringLiteral("1"));
    database.SetProperty(QStringLiteral("archive-cmp"), QStringLiteral("1"));
    QString filter = DArchiviTable::FormatOpenFilterType(&database);
    // Identifiers are written in brackets, the form every statement of the suite uses.
    EXPECT_EQ(filter.remove(u'[').remove(u']'), QStringLiteral("(Type IN (250,251,0,1))"));
    EXPECT_EQ(DArchiviTable::FormatOpenFilter(nullptr, 0, 0, QStringLiteral("X")),
        QStringLiteral(
            "([IsUnico]=0 OR [IsUnico] IS NULL) AND ([Delete]=0 OR [Delete] IS NULL) AND X"));
}

TEST(Registry, PathTextsSplitIntoFolderNameAndType)
{
    const struct
    {
        const char* path;
        const char* folder;
        const char* name;
        int type;
    } cases[] = {{" A\\B\\Stima.cmp ", "A\\B", "Stima", 1}, {"Stima.xyz", "", "Stima.xyz", -1},
        {"Scuola\\Listino.ELN", "Scuola", "Listino", 0}, {"Solo", "", "Solo", -1}};
    for (const auto& c : cases) {
        QString folder, name;
        int type = 99;
        ASSERT_EQ(DArchiviSplitPath(QString::fromUtf8(c.path), &folder, &name, &type), 1);
        EXPECT_EQ(folder, QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.path;
        EXPECT_EQ(type, c.type) << c.path;
    }
    EXPECT_EQ(DArchiviGetName(QStringLiteral("Stima.xyz")), QStringLiteral("Stima"));
    EXPECT_EQ(DArchiviSplitPath(QString(), nullptr, nullptr, nullptr), 0);
}
