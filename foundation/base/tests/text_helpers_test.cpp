#include <kernix/DResourceHandle.h>
#include <kernix/DTextUtil.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <climits>

namespace {

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

TEST(ResourceHandle, StringsAndCustomResources)
{
    QTemporaryDir dir;
    const QString long300(300, u'x');
    writeFile(dir.filePath(QStringLiteral("strings.txt")),
        "# comment\n"
        "10\tuno\\ndue\\tfine\\\\ \n"
        "11\t"
            + long300.toUtf8()
            + "\r\n"
              "\n"
              "12\tperché\n"
              "bad line\n");
    writeFile(dir.filePath(QStringLiteral("RTF/5")), "{\\rtf1 ciao}");

    DResourceHandle handle(dir.path());
    EXPECT_EQ(DLoadString(&handle, 10), QStringLiteral("uno\ndue\tfine\\ "));
    EXPECT_EQ(DLoadString(&handle, 11), long300);
    EXPECT_EQ(DLoadString(&handle, 12), QStringLiteral("perché"));
    EXPECT_TRUE(DLoadString(&handle, 13).isEmpty());
    EXPECT_FALSE(handle.HasString(13));
    EXPECT_TRUE(DLoadString(nullptr, 10).isEmpty());

    EXPECT_EQ(handle.LoadResource(QStringLiteral("RTF"), 5), QByteArray("{\\rtf1 ciao}"));
    EXPECT_TRUE(handle.LoadResource(QStringLiteral("RTF"), 6).isEmpty());

    DResourceHandle other(QStringLiteral("/nonexistent"));
    {
        DUseResource use(&handle);
        EXPECT_EQ(DGetResourceHandle(), &handle);
        {
            DUseResource inner(&other);
            EXPECT_EQ(DGetResourceHandle(), &other);
        }
        EXPECT_EQ(DGetResourceHandle(), &handle);
    }
    EXPECT_EQ(DGetResourceHandle(), nullptr);
}

TEST(TextHelpers, LimitString)
{
    QString text = QStringLiteral("a\r\nb");
    DLimitString(text, 100, 0);
    EXPECT_EQ(text, QStringLiteral("a"));

    text = QStringLiteral("a\r\nb");
    DLimitString(text, 2, 1);
    EXPECT_EQ(text, QStringLiteral("a\r"));

    text = QStringLiteral("a\nb\rc");
    DLimitString(text, 100, 0);
    EXPECT_EQ(text, QStringLiteral("a"));
}

TEST(TextHelpers, Tokens)
{
    QString text = QStringLiteral("x; y");
    EXPECT_EQ(DTokenString(text, QStringLiteral("def"), u';'), QStringLiteral("x"));
    EXPECT_EQ(text, QStringLiteral(" y"));
    EXPECT_EQ(DTokenString(text, QStringLiteral("def"), u';'), QStringLiteral("y"));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(DTokenString(text, QStringLiteral("def"), u';'), QStringLiteral("def"));

    text = QStringLiteral("\t a b \r\n;");
    EXPECT_EQ(DTokenString(text, QString(), u';'), QStringLiteral("a b"));

    text = QStringLiteral("12,abc");
    EXPECT_EQ(DTokenInt(text, -1, u','), 12);
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_EQ(DTokenInt(text, -1, u','), 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(DTokenInt(text, -1, u','), -1);

    text = QStringLiteral("  -7x|99999999999|");
    EXPECT_EQ(DTokenInt(text, 0, u'|'), -7);
    EXPECT_EQ(DTokenInt(text, 0, u'|'), INT_MAX);
}

TEST(TextHelpers, FormatStrings)
{
    EXPECT_EQ(DFormatString("%s=%d", "n", 5), QStringLiteral("n=5"));

    const QStringList items {QString(), QStringLiteral("a"), QString(), QStringLiteral("b")};
    EXPECT_EQ(DFormatString(items, 10, nullptr), QStringLiteral("a\r\n\r\nb"));
    EXPECT_EQ(DFormatString(items, 2, ", "), QStringLiteral("a"));
    EXPECT_EQ(DFormatString(items, -3, ", "), QString());
}

TEST(TextHelpers, VersionText)
{
    EXPECT_EQ(DCreateTextVersion("Mon Sep 16 13:16:35 2013", nullptr, nullptr),
        QStringLiteral(" del 16/9/2013 "));
    EXPECT_EQ(DCreateTextVersion("Mon Sep 16 13:16:35 2013", "KERNIX", "!"),
        QStringLiteral("KERNIX del 16/9/2013 !"));
    EXPECT_EQ(DCreateTextVersion("Lun Set 16 13:16:35 2013", nullptr, nullptr),
        QStringLiteral(" del 16/0/2013 "));
    EXPECT_EQ(DCreateTextVersion("Tue dec  3 08:00:00 2024", nullptr, nullptr),
        QStringLiteral(" del 3/12/2024 "));
    EXPECT_EQ(DCreateTextVersion("", nullptr, nullptr), QStringLiteral(" del 0/0/0 "));
    EXPECT_EQ(DCreateTextVersion(nullptr, nullptr, nullptr), QStringLiteral(" del 0/0/0 "));
}
