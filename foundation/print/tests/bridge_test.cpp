#include <folion/DPSpreadsheetBridge.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// The process's bridge is the one beside the print library, loaded by its full
// path and bound whole.
TEST(Bridge, LoadedFromTheProgramsOwnFolder)
{
    const QString folder = DPSpreadsheetBridge::LibraryFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QDir::isAbsolutePath(folder));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("libfolion.so"))));
    ASSERT_TRUE(BindSpreadsheetBridge());
    DPSpreadsheetBridge& bridge = DPSpreadsheetBridge::Process();
    EXPECT_TRUE(bridge.GetPath().startsWith(folder + QLatin1Char('/')));
    // Bound once: later checks only look.
    EXPECT_TRUE(BindSpreadsheetBridge());
    EXPECT_EQ(bridge.XLSCreateNew(), 1);
    EXPECT_EQ(bridge.XLSCreateNewWorkbook(1), 1);
    EXPECT_EQ(bridge.XLSSetValue22(0, QStringLiteral("B2"), QVariant(QStringLiteral("Però")), -1, 0,
                  0, 0, 0, -1, false),
        1);
    EXPECT_EQ(bridge.XLSWorksheetCount(), 1);
    QString name, text;
    EXPECT_EQ(bridge.XLSGetWorksheetName(0, name), 1);
    EXPECT_FALSE(name.isEmpty());
    EXPECT_EQ(bridge.XLSGetValue2Text(0, 1, 1, text, true), 1);
    EXPECT_EQ(text, QStringLiteral("Però"));
    EXPECT_EQ(bridge.XLSGetUsedRangeNumRows(0), 1);
}

// A bridge that is missing, or that lacks one of the ten functions, is tried
// once: every later check and call fails at once.
TEST(Bridge, MissingOrIncompleteBridgeFailsEveryTime)
{
    QTemporaryDir empty;
    struct Case
    {
        const char* name;
        QString folder;
        bool loaded;
    };
    const Case cases[] = {
        {"absent", empty.path(), false},
        {"a function missing", QStringLiteral(FOLION_TEST_PARTIAL_BRIDGE), true},
        {"a relative folder", QStringLiteral("partial-bridge"), false},
        {"no folder", QString(), false},
    };
    for (const Case& c : cases) {
        DPSpreadsheetBridge bridge(c.folder);
        EXPECT_FALSE(bridge.IsTried()) << c.name;
        EXPECT_FALSE(bridge.Bind()) << c.name;
        EXPECT_TRUE(bridge.IsTried()) << c.name;
        // The library, when there was one, stays loaded; nothing is called.
        EXPECT_EQ(bridge.IsLoaded(), c.loaded) << c.name;
        EXPECT_FALSE(bridge.Bind()) << c.name;
        EXPECT_EQ(bridge.XLSCreateNew(), 0) << c.name;
        EXPECT_EQ(bridge.XLSSave(QStringLiteral("/tmp/x.xlsx")), 0) << c.name;
        QString text;
        EXPECT_EQ(bridge.XLSGetValue2Text(0, 0, 0, text, true), 0) << c.name;
    }
}
