#include <kernix/DIniFile.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QFile>
#include <QTemporaryDir>

TEST(IniFile, ReadsValuesAsTheyStand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    writeAll(path,
        "; comment at line start\r\n"
        "[Database]\r\n"
        "  Connection = Data Source=x.db;Mode=Share \r\n"
        "Timeout=0;15\r\n"
        "Quoted=\"a b\"\r\n"
        "   ;Hidden=1\r\n"
        "Empty=\r\n"
        "[database2]\r\n"
        "Timeout=9\r\n");
    DIniFile ini(path);
    struct Case
    {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Database", "Connection", "Data Source=x.db;Mode=Share"},
        {"DATABASE", "timeout", "0;15"},
        {"Database", "Quoted", "\"a b\""},
        {"Database", "Hidden", "<none>"},
        {"Database", "Empty", ""},
        {"database2", "Timeout", "9"},
        {"Missing", "Timeout", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ini.GetString(c.section, c.key, "<none>"), QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    EXPECT_EQ(ini.GetInt("Database", "Timeout", 7), 0);
    EXPECT_EQ(ini.GetInt("database2", "Timeout", 7), 9);
    EXPECT_EQ(ini.GetInt("Database", "Connection", 7), 0);
    EXPECT_EQ(ini.GetInt("Database", "Nothing", 7), 7);
    EXPECT_EQ(ini.GetKeys("Database"), QStringList({"Connection", "Timeout", "Quoted", "Empty"}));
    EXPECT_EQ(ini.GetSections(), QStringList({"Database", "database2"}));
}

TEST(IniFile, WritingKeepsTheRestOfTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("b.ini");
    writeAll(path, "; keep me\n[A]\nx=1\n\n[B]\ny=2\n");
    DIniFile ini(path);
    EXPECT_TRUE(ini.WriteString("a", "X", "10;20"));
    EXPECT_TRUE(ini.WriteString("A", "z", "3"));
    EXPECT_TRUE(ini.WriteString("C", "w", " spaced"));
    EXPECT_EQ(
        readAll(path), QByteArray("; keep me\n[A]\nX=10;20\nz=3\n\n[B]\ny=2\n\n[C]\nw= spaced\n"));
    EXPECT_EQ(ini.GetString("C", "w"), "spaced");

    EXPECT_TRUE(ini.DeleteKey("A", "x"));
    EXPECT_TRUE(ini.DeleteSection("B"));
    EXPECT_EQ(readAll(path), QByteArray("; keep me\n[A]\nz=3\n\n[C]\nw= spaced\n"));
    EXPECT_FALSE(ini.WriteString("A", "k", "two\nlines"));
}

TEST(IniFile, CreatesMissingFileAndReadsOldCodePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("c.ini");
    DIniFile ini(path);
    EXPECT_EQ(ini.GetString("S", "k", "d"), "d");
    EXPECT_TRUE(ini.WriteString("S", "k", QString::fromUtf8("però")));
    EXPECT_EQ(readAll(path), QByteArray("[S]\nk=per\xc3\xb2\n"));

    writeAll(path, "[S]\r\nk=per\xf2\r\n");
    EXPECT_EQ(ini.GetString("S", "k"), QString::fromUtf8("però"));
    EXPECT_TRUE(ini.WriteString("S", "j", "1"));
    EXPECT_EQ(readAll(path), QByteArray("[S]\r\nk=per\xc3\xb2\r\nj=1\r\n"));
}
