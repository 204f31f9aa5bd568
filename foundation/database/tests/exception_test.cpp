#include <tabex/Tabex.h>
#include <tabex/TabexException.h>

#include <kernix/DResourceLanguage.h>

#include <gtest/gtest.h>

#include <QFile>

TEST(Exception, FormatTakesArgumentsAsText)
{
    EXPECT_EQ(TabexFormat(QStringLiteral("a %s b %ld c %%"), {QStringLiteral("%s%d"), "7"}),
        QStringLiteral("a %s%d b 7 c %"));
    EXPECT_EQ(TabexFormat(QStringLiteral("%s %s"), {QStringLiteral("x")}), QStringLiteral("x "));
}

TEST(Exception, CodesCarryTheLibraryStrings)
{
    const struct
    {
        long code;
        const char* text;
    } cases[] = {
        {2, "DATABASE - Colonna 'Codice' non definita nella query"},
        {8, "DATABASE - Database non supportato."},
        {10, "DATABASE - Il database non è aperto"},
        {13, "DATABASE - E' stato annullato l'apertura della tabella."},
        {14, "DATABASE - Errore generale."},
        {20, "DATABASE - Non ci possono essere due istanze sulla colonna 'Codice'"},
    };
    for (const auto& c : cases) {
        try {
            TabexThrowException(c.code, "Codice");
            FAIL();
        } catch (const TabexException& e) {
            EXPECT_EQ(e.GetErrorMessage(), QString::fromUtf8(c.text)) << c.code;
        }
    }
    try {
        TabexThrowException(-1);
        FAIL();
    } catch (const TabexException& e) {
        EXPECT_TRUE(e.IsSilent());
        EXPECT_EQ(e.ReportError(), 1);
    }
}

TEST(Exception, ThrownTextsGoToTheConversionLog)
{
    try {
        TabexThrowText(QStringLiteral("PostgreSQL-->riga 1\r\nriga 2 al 100%"));
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("DATABASE - PostgreSQL-->riga 1\r\nriga 2 al 100%"));
    }
    QFile log(TabexConversionLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Conversione database]\n")));
    EXPECT_TRUE(text.contains(
        QStringLiteral("=\"ERRORE: DATABASE - PostgreSQL-->riga 1-->riga 2 al 100%\"\n")));
    TabexConversionLog(QStringLiteral("ERRORE: DATABASE - ADODB.Fields nulla"));
    log.seek(0);
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(QLatin1String("ADODB")));
}

TEST(Exception, MessagesInTheInterfaceLanguage)
{
    DResourceLanguage::SetLanguage(QStringLiteral("EN"));
    try {
        TabexThrowException(10);
    } catch (const TabexException& e) {
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("DATABASE - The database is not open"));
    }
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    EXPECT_EQ(
        TabexLoadString(TabexString::DatabaseNotOpen), QStringLiteral("Il database non è aperto"));
}

TEST(Library, VersionNamesTheLibrary)
{
    EXPECT_TRUE(QString::fromUtf8(TabexVersion()).startsWith(QLatin1String("TABEX ADO")));
    EXPECT_EQ(TabexVersion(), TabexVersion());
}
