#include <kernix/DByteBuffer.h>
#include <kernix/DRegistry.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Runs with no organisation name: the user's settings have no place.
struct NoApplicationKey
{
    NoApplicationKey()
        : saved(QCoreApplication::organizationName())
    {
        QCoreApplication::setOrganizationName(QString());
    }
    ~NoApplicationKey() { QCoreApplication::setOrganizationName(saved); }
    QString saved;
};

} // namespace

TEST(Registry, UserSettingsTypedValues)
{
    DRegistry reg;
    EXPECT_EQ(reg.GetProfileIntA("Test", "Missing", 7), 7u);
    EXPECT_EQ(reg.GetProfileStringA("Test", "Missing", "def"), "def");
    EXPECT_TRUE(reg.GetProfileStringA("Test", "Missing", QString()).isEmpty());

    EXPECT_EQ(reg.WriteProfileInt("Test", "Int", -3), 1);
    EXPECT_EQ(int(reg.GetProfileIntA("Test", "Int", 0)), -3);
    EXPECT_EQ(QSettings().value("Test/Int").toInt(), -3);

    EXPECT_EQ(reg.WriteProfileStringA("Test", "Text", "0;15 ok"), 1);
    EXPECT_EQ(reg.GetProfileStringA("Test", "Text"), "0;15 ok");
    // A text is read as a number as the registry would: its bytes with the zero.
    EXPECT_EQ(reg.WriteProfileStringA("Test", "Char", "A"), 1);
    EXPECT_EQ(reg.GetProfileIntA("Test", "Char", 7), 0x41u);
    EXPECT_EQ(reg.GetProfileIntA("Test", "Text", 7), 7u);

    const unsigned char bytes[] = {0x00, 0xFF, 0x3C};
    EXPECT_EQ(reg.WriteProfileBinary("Test", "Bin", bytes, 3), 1);
    DByteBuffer back;
    EXPECT_EQ(reg.GetProfileBinary("Test", "Bin", back), 1);
    EXPECT_EQ(back.ToByteArray(), QByteArray("\x00\xFF\x3C", 3));
    EXPECT_EQ(reg.GetProfileBinary("Test", "NoBin", back), 0);
    EXPECT_TRUE(back.IsEmpty());

    // A null text deletes the value, a null entry the whole section.
    EXPECT_EQ(reg.WriteProfileStringA("Test", "Text", QString()), 1);
    EXPECT_EQ(reg.GetProfileStringA("Test", "Text", "gone"), "gone");
    EXPECT_EQ(reg.WriteProfileStringA("Test", QString(), QString()), 1);
    EXPECT_EQ(reg.GetProfileIntA("Test", "Int", 9), 9u);
    EXPECT_FALSE(QSettings().childGroups().contains("Test"));
}

TEST(Registry, DeleteKeyAndValue)
{
    DRegistry reg;
    reg.WriteProfileInt("Del\\Sub", "v", 1);
    reg.WriteProfileInt("Del", "w", 2);
    EXPECT_TRUE(reg.DeleteKey("Del", "Sub"));
    EXPECT_EQ(reg.GetProfileIntA("Del\\Sub", "v", 5), 5u);
    EXPECT_TRUE(reg.DeleteValue("Del", "w"));
    EXPECT_EQ(reg.GetProfileIntA("Del", "w", 5), 5u);
}

TEST(Registry, WithoutApplicationKeyReadsDefaultsAndWritesNothing)
{
    NoApplicationKey guard;
    DRegistry reg;
    EXPECT_EQ(reg.WriteProfileInt("Program", "X", 1), 0);
    EXPECT_EQ(reg.WriteProfileStringA("Program", "X", "a"), 0);
    EXPECT_EQ(reg.WriteProfileBinary("Program", "X", "a", 1), 0);
    EXPECT_EQ(reg.GetProfileIntA("Program", "X", 4), 4u);
    EXPECT_EQ(reg.GetProfileStringA("Program", "X", "d"), "d");
    QByteArray data;
    EXPECT_EQ(reg.GetProfileBinary("Program", "X", data), 0);
}

TEST(Registry, IniModeBinaryAsLetters)
{
    QTemporaryDir dir;
    DRegistry reg;
    reg.SetINIFileName(dir.filePath("r.ini"));
    const unsigned char bytes[] = {0x00, 0xFF, 0x3C};
    EXPECT_EQ(reg.WriteProfileBinary("S", "B", bytes, 3), 1);
    EXPECT_EQ(reg.WriteProfileInt("S", "I", -12), 1);
    EXPECT_EQ(reg.WriteProfileStringA("S", "T", "x;y"), 1);
    EXPECT_EQ(readAll(dir.filePath("r.ini")), QByteArray("[S]\nB=AAPPMD\nI=-12\nT=x;y\n"));

    QByteArray back;
    EXPECT_EQ(reg.GetProfileBinary("S", "B", back), 1);
    EXPECT_EQ(back, QByteArray("\x00\xFF\x3C", 3));
    EXPECT_EQ(int(reg.GetProfileIntA("S", "I", 0)), -12);
    EXPECT_EQ(reg.GetProfileStringA("S", "T"), "x;y");

    EXPECT_TRUE(reg.DeleteKey("S", "T"));
    EXPECT_EQ(reg.GetProfileStringA("S", "T", "d"), "");
    EXPECT_TRUE(reg.DeleteValue("S", "I"));
    EXPECT_EQ(readAll(dir.filePath("r.ini")), QByteArray("[S]\nB=AAPPMD\nI=\nT=\n"));
}

TEST(Registry, BinaryLetterDecoding)
{
    struct Case
    {
        const char* text;
        bool ok;
        QByteArray bytes;
    } cases[] = {
        {"", true, QByteArray()},
        {"AAPPMDB", true, QByteArray("\x00\xFF\x3C", 3)},
        {"PA", true, QByteArray("\x0F", 1)},
        {"AQ", false, QByteArray()},
        {"aa", false, QByteArray()},
    };
    for (const Case& c : cases) {
        QByteArray out("junk");
        EXPECT_EQ(DRegistry::DecodeBinary(c.text, out), c.ok) << c.text;
        EXPECT_EQ(out, c.bytes) << c.text;
    }
    EXPECT_EQ(DRegistry::EncodeBinary("\x3C\x01", 2), "MDBA");
}

TEST(Registry, ConfigRegistryFileAndCanModify)
{
    QTemporaryDir dir;
    DConfigRegistry::SetAppName("Quarvel");
    EXPECT_EQ(QFileInfo(DConfigRegistry::GetConfigFileName()).fileName(), "Quarvel.ini");
    EXPECT_EQ(QFileInfo(DConfigRegistry::GetConfigFileName()).absolutePath(),
        QCoreApplication::applicationDirPath());

    const QString path = dir.filePath("Quarvel.ini");
    DConfigRegistry::SetConfigFileName(path);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(DConfigRegistry::CanModify(), 1);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);

    DConfigRegistry config;
    EXPECT_EQ(config.GetINIFileName(), path);
    EXPECT_EQ(config.WriteProfileStringA("Database", "Timeout", "30"), 1);
    EXPECT_EQ(DConfigRegistry::CanModify(), 1);
    EXPECT_EQ(config.GetProfileIntA("Database", "Timeout", 0), 30u);

    if (geteuid() != 0) {
        // Permissions do not hold back the superuser.
        const QString locked = dir.filePath("locked");
        QDir().mkpath(locked);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        DConfigRegistry::SetConfigFileName(locked + "/Quarvel.ini");
        EXPECT_EQ(DConfigRegistry::CanModify(), 0);
        QFile::setPermissions(
            locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    DConfigRegistry::SetConfigFileName(dir.filePath("missing-folder/Quarvel.ini"));
    EXPECT_EQ(DConfigRegistry::CanModify(), 0);
    DConfigRegistry::SetConfigFileName(QString());
}

TEST(Registry, ManagerNestedSection)
{
    DRegistryManager manager(DRegistryManager::WindowData, "Dlg");
    EXPECT_EQ(manager.GetSection(), "WindowData/Dlg");
    EXPECT_TRUE(manager.WriteProfilePoint("Pos", QPoint(3, -4)));
    EXPECT_TRUE(manager.WriteProfileRect("Rect", QRect(1, 2, 30, 40)));
    EXPECT_TRUE(manager.WriteProfileSize("Size", QSize(5, 6)));
    EXPECT_TRUE(manager.WriteProfileDouble("D", 2.5));
    EXPECT_TRUE(manager.WriteProfileDword("W", 0xFFFFFFFFu));
    EXPECT_TRUE(manager.WriteProfileColor("C", 0x00FF8040u));
    EXPECT_TRUE(manager.WriteProfileInt("I", 12));
    EXPECT_TRUE(manager.WriteProfileStringA("S", "txt"));

    DRegistryManager again(QString("WindowData\\Dlg"));
    QPoint p;
    QRect r;
    QSize s;
    double d = 0;
    quint32 w = 0, c = 0;
    EXPECT_TRUE(again.GetProfilePoint("Pos", p));
    EXPECT_TRUE(again.GetProfileRect("Rect", r));
    EXPECT_TRUE(again.GetProfileSize("Size", s));
    EXPECT_TRUE(again.GetProfileDouble("D", d));
    EXPECT_TRUE(again.GetProfileDword("W", w));
    EXPECT_TRUE(again.GetProfileColor("C", c));
    EXPECT_EQ(p, QPoint(3, -4));
    EXPECT_EQ(r, QRect(1, 2, 30, 40));
    EXPECT_EQ(s, QSize(5, 6));
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(w, 0xFFFFFFFFu);
    EXPECT_EQ(c, 0x00FF8040u);
    EXPECT_EQ(again.GetProfileIntA("I", 0), 12);
    EXPECT_EQ(again.GetProfileStringA("S"), "txt");
    EXPECT_FALSE(again.GetProfilePoint("Nothing", p));
    EXPECT_EQ(again.EnumValues().size(), 8);

    EXPECT_EQ(QSettings().value("WindowData/Dlg/I").toInt(), 12);
    QSettings root;
    root.beginGroup("WindowData");
    EXPECT_TRUE(root.childGroups().contains("Dlg"));
    root.endGroup();

    DRegistryManager parent(QString("WindowData"));
    EXPECT_TRUE(parent.EnumKeys().contains("Dlg"));
    EXPECT_TRUE(parent.DeleteKey("Dlg"));
    EXPECT_FALSE(again.GetProfilePoint("Pos", p));
    EXPECT_FALSE(DRegistryManager(QString("WindowData//x")).WriteProfileInt("a", 1));
}
