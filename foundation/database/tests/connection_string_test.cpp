#include <tabex/TabexConnectionString.h>

#include <gtest/gtest.h>

TEST(ConnectionString, DefaultNamesSQLite)
{
    TabexConnectionString cs;
    EXPECT_EQ(cs.GetText(), QStringLiteral("Provider=SQLite"));
    EXPECT_TRUE(cs.IsProviderMSJet());
    EXPECT_FALSE(cs.IsProviderSQLServer());
}

TEST(ConnectionString, ProvidersOfOlderSettings)
{
    const struct
    {
        const char* provider;
        int jet;
        int server;
    } cases[] = {
        {"Microsoft.Jet.OLEDB.4.0", 1, 0},
        {"microsoft.jet.oledb.3.51", 1, 0},
        {"SQLOLEDB.1", 0, 1},
        {"sqlite", 1, 0},
        {"PostgreSQL", 0, 1},
        {"Other", 0, 0},
    };
    for (const auto& c : cases) {
        TabexConnectionString cs(QStringLiteral("Provider=") + QString::fromUtf8(c.provider));
        EXPECT_EQ(cs.IsProviderMSJet(), c.jet) << c.provider;
        EXPECT_EQ(cs.IsProviderSQLServer(), c.server) << c.provider;
    }
    EXPECT_FALSE(TabexConnectionString(QStringLiteral("Data Source=x")).IsProviderMSJet());
}

TEST(ConnectionString, ValuesAreQuotedSoTheyCannotAddEntries)
{
    const QString values[] = {
        QStringLiteral("a;b"),
        QStringLiteral("x;Password=segreta"),
        QStringLiteral("con \"virgolette\""),
        QStringLiteral(" spazi "),
        QStringLiteral("uno=due"),
        QStringLiteral("l'apostrofo"),
        QStringLiteral(""),
    };
    for (const QString& value : values) {
        TabexConnectionString cs;
        cs.SetDataSource(QStringLiteral("/tmp/a.qvl"));
        cs.SetUser(value);
        EXPECT_EQ(cs.GetUser(), value) << cs.GetText().toStdString();
        EXPECT_TRUE(cs.GetPassword().isEmpty()) << cs.GetText().toStdString();
        EXPECT_EQ(cs.GetDataSource(), QStringLiteral("/tmp/a.qvl"));
    }
    TabexConnectionString cs;
    cs.SetDataSource(QStringLiteral("a;b"));
    EXPECT_EQ(cs.GetText(), QStringLiteral("Provider=SQLite;Data Source=\"a;b\""));
}

TEST(ConnectionString, KeysAreFoundOnlyAtTheStartOfAnEntry)
{
    TabexConnectionString cs(QStringLiteral(
        "Provider=PostgreSQL;Jet OLEDB:Database Password=a;User ID=\"Password=b\";Password=c"));
    EXPECT_EQ(cs.GetPassword(), QStringLiteral("c"));
    EXPECT_EQ(cs.GetUser(), QStringLiteral("Password=b"));
    EXPECT_EQ(cs.Get(QStringLiteral("Jet OLEDB:Database Password")), QStringLiteral("a"));
}

TEST(ConnectionString, SetAndDeleteKeepTheSeparators)
{
    TabexConnectionString cs;
    cs.SetProviderMSJet();
    EXPECT_EQ(cs.GetText(), QStringLiteral("Provider=SQLite;"));
    cs.SetDataSource(QStringLiteral("/d/x.qvl"));
    EXPECT_EQ(cs.GetText(), QStringLiteral("Provider=SQLite;;Data Source=/d/x.qvl"));
    EXPECT_EQ(cs.GetDataSource(), QStringLiteral("/d/x.qvl"));
    cs.Delete(QStringLiteral("Provider"));
    EXPECT_EQ(cs.GetText(), QStringLiteral(";;Data Source=/d/x.qvl"));
    cs = TabexConnectionString(QStringLiteral("Provider=SQLite;Data Source=a"));
    cs.Set(QStringLiteral("Provider"), QString());
    EXPECT_EQ(cs.GetText(), QStringLiteral("Data Source=a"));
}

TEST(ConnectionString, Modes)
{
    const struct
    {
        const char* text;
        int mode;
    } reads[] = {
        {"Mode=Share Deny Read|Share Deny Write", 15},
        {"Mode=Read", 1},
        {"Mode=Read | Write", 3},
        {"Provider=SQLite", 0},
    };
    for (const auto& r : reads)
        EXPECT_EQ(TabexConnectionString(QString::fromUtf8(r.text)).GetMode(), r.mode) << r.text;
    const struct
    {
        int mode;
        const char* text;
    } writes[] = {
        {1, "Read"},
        {12, "Share Deny Read|Share Deny Write"},
        {13, "Read|Share Deny Read|Share Deny Write"},
        {3, ""},
        {0, ""},
    };
    for (const auto& w : writes) {
        TabexConnectionString cs(QStringLiteral("Provider=SQLite;Mode=Write"));
        cs.SetMode(w.mode);
        EXPECT_EQ(cs.Get(QStringLiteral("Mode")), QString::fromUtf8(w.text)) << w.mode;
    }
}

TEST(ConnectionString, SecurityComparisonAndDisplay)
{
    TabexConnectionString a(QStringLiteral(
        "Provider=PostgreSQL;Data Source=S1;Initial Catalog=Db1;User ID=anna;Password=p"));
    TabexConnectionString b(
        QStringLiteral("Provider=postgresql;Data Source=s1;Initial Catalog=DB1;User ID=bruno"));
    EXPECT_TRUE(a == b);
    b.SetInitialCatalog(QStringLiteral("Db2"));
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(
        TabexConnectionString(QStringLiteral("Provider=SQLite;Data Source=/a.qvl;Mode=Read"))
        == TabexConnectionString(QStringLiteral("Provider=SQLite;Data Source=/A.qvl")));
    EXPECT_EQ(a.GetShowText(), QStringLiteral("PostgreSQL: /S1/Db1"));
    EXPECT_EQ(TabexConnectionString(QStringLiteral("Provider=PostgreSQL;Initial Catalog=Db1"))
                  .GetShowText(),
        QStringLiteral("PostgreSQL: Db1"));
    EXPECT_FALSE(a.GetTextWithoutPassword().contains(QLatin1String("Password")));

    TabexConnectionString c(QStringLiteral("Provider=PostgreSQL;Integrated Security=SSPI"));
    EXPECT_TRUE(c.IsIntegratedSecurity());
    c.SetSecurity(a.GetText());
    EXPECT_FALSE(c.IsIntegratedSecurity());
    EXPECT_EQ(c.GetUser(), QStringLiteral("anna"));
    EXPECT_EQ(c.GetPassword(), QStringLiteral("p"));
    c.SetSecurity(QStringLiteral("Integrated Security=sspi"));
    EXPECT_TRUE(c.IsIntegratedSecurity());
    EXPECT_TRUE(c.GetUser().isEmpty());
    EXPECT_FALSE(
        TabexConnectionString(QStringLiteral("Integrated Security=false")).IsIntegratedSecurity());
}

TEST(ConnectionString, MaskIsItsOwnInverse)
{
    const QByteArray text = "Provider=SQLite;Data Source=/home/x.qvl";
    const QByteArray masked = TabexConnectionString::Mask(text);
    EXPECT_NE(masked, text);
    EXPECT_EQ(masked.size(), text.size());
    EXPECT_EQ(uchar(masked[0]), uchar('P') ^ 0x5C);
    EXPECT_EQ(uchar(masked[1]), uchar('r') ^ 0xA7);
    EXPECT_EQ(TabexConnectionString::Mask(masked), text);
}
