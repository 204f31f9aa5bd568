#include "FolionTestReport.h"

#include <folion/DPBookmarkData.h>
#include <folion/FolionOutput.h>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <thread>

namespace {

// Applies keys in order and gives the replacement of each ("-" for no command).
QStringList Apply(DPBookmarkData& data, const QStringList& keys)
{
    QStringList out;
    for (const QString& key : keys) {
        QString replacement;
        out << (data.ParseKey(key, QStringLiteral("Capitolo"), replacement) ? replacement
                                                                            : QStringLiteral("-"));
    }
    return out;
}

} // namespace

TEST(Bookmarks, HeadingNumbers)
{
    struct Case
    {
        QStringList keys;
        QStringList numbers;
    };
    const Case cases[] = {
        {{"stampa.numera(1)", "stampa.numera(2)", "stampa.numera(2)", "stampa.numera(1)",
             "stampa.numera(2)"},
            {"1", "1.1", "1.2", "2", "2.1"}},
        {{"stampa.numera(2)"}, {"1.1"}},
        {{"stampa.lettera(1)", "stampa.lettera(1)"}, {"A", "B"}},
        {{"stampa.inizia.numera(3.5)", "stampa.numera(2)"}, {"", "3.5"}},
        {{"stampa.inizia.numera(b.3)", "stampa.numera(2)"}, {"", "B.3"}},
        {{"stampa.numera(1)", "stampa.numera(1)", "stampa.inizia.numera(1x)", "stampa.numera(1)"},
            {"1", "2", "-", "1"}},
        {{"stampa.numera(2) x", "stampa.numera;2)", "stampa.numera(2) "}, {"-", "-", "1.1"}},
        {{"Stampa . Numera . Allegati ( 1 )", "stampa.numera(1)", "stampa.numera.allegati(1)"},
            {"1", "1", "2"}},
        {{"stampa.numera(0)"}, {""}},
        {{"stampa.inizia.lettera(z)", "stampa.lettera(1)", "stampa.lettera(1)"}, {"", "Z", "AA"}},
    };
    for (const Case& c : cases) {
        DPBookmarkData data;
        EXPECT_EQ(Apply(data, c.keys), c.numbers) << c.keys.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(DPNumeraLetters(0), QStringLiteral("A"));
    EXPECT_EQ(DPNumeraLetters(25), QStringLiteral("Z"));
    EXPECT_EQ(DPNumeraLetters(26), QStringLiteral("AA"));
    EXPECT_EQ(DPNumeraLetters(27), QStringLiteral("AB"));
    EXPECT_EQ(DPNumeraLetters(701), QStringLiteral("ZZ"));
    EXPECT_EQ(DPNumeraLetters(702), QStringLiteral("AAA"));
}

TEST(Bookmarks, KeysAndEntries)
{
    DPBookmarkData data;
    QString replacement = QStringLiteral("x");
    ASSERT_TRUE(data.ParseKey(QStringLiteral("stampa.bookmark(3;7)"), QString(), replacement));
    EXPECT_TRUE(replacement.isEmpty());
    EXPECT_EQ(data.GetBookmarkName(data.FindBookmark(3, 7)), QStringLiteral("BMIEc3d7"));
    ASSERT_TRUE(data.ParseKey(QStringLiteral(" Stampa . VoceIndice . Allegati ( 2 ) "),
        QStringLiteral("Allegato\tuno"), replacement));
    DPNumeraIndiceElement_t entry;
    ASSERT_TRUE(data.GetIndex(0, entry));
    EXPECT_EQ(entry.level, 1);
    EXPECT_EQ(entry.numbering, QStringLiteral(".allegati"));
    EXPECT_EQ(entry.text, QStringLiteral("Allegato   uno"));
    EXPECT_EQ(data.GetBookmarkName(entry.bookmark), QStringLiteral("BMIEc0d0"));
    EXPECT_EQ(data.AddBookmarkCategory(), 1);
    EXPECT_EQ(data.AddBookmarkCategory(), 2);

    QString text = QStringLiteral("ab cd.e");
    EXPECT_EQ(DPParseCommand(text), QStringLiteral("abcd"));
    EXPECT_EQ(text, QStringLiteral(".e"));
    text = QStringLiteral("a(b)c)d");
    EXPECT_EQ(
        DPParseCommandString(text, QLatin1Char('('), QLatin1Char(')')), QStringLiteral("a(b)c"));
    EXPECT_EQ(text, QStringLiteral("d"));
    int value = 0;
    text = QStringLiteral(" -12x");
    EXPECT_EQ(DPParseCommandInt(text, value), 1);
    EXPECT_EQ(value, -12);
    EXPECT_EQ(text, QStringLiteral("x"));
    EXPECT_EQ(DPParseCommandInt(text, value), 0);
    EXPECT_EQ(text, QStringLiteral("x"));
}

TEST(Bookmarks, FirstPageIndex)
{
    DPBookmarkData data;
    const int a = data.AddIndex(QString(), QStringLiteral("A"), 0);
    const int b = data.AddIndex(QString(), QStringLiteral("B"), 1);
    data.AddIndex(QStringLiteral(".altro"), QStringLiteral("C"), 0);
    EXPECT_EQ(data.GetFirstPageIndex(QString(), 0, -1, 5), -1);
    EXPECT_EQ(data.GetFirstPageIndex(QString(), 0, 0, 2), a);
    EXPECT_EQ(data.GetFirstPageIndex(QString(), 2, 0, 2), b);
    EXPECT_EQ(data.GetFirstPageIndex(QString(), 0, 2, 2), b); // the nearest before
    EXPECT_EQ(data.GetFirstPageIndex(QStringLiteral(".altro"), 0, 0, 1), -1);
}

TEST(Bookmarks, TablesGuardedAgainstBothThreads)
{
    // One thread adds entries while another gives pages and reads them.
    DPBookmarkData data;
    std::atomic<bool> done {false};
    std::thread pages([&] {
        while (!done.load()) {
            const int size = data.GetBookmarkSize();
            for (int i = 0; i < size; ++i)
                data.SetBookmarkPage(i, quint32(i + 1), quint32(i + 1), 0);
            DPNumeraIndiceElement_t entry;
            data.GetIndex(data.GetIndexSize() - 1, entry);
        }
    });
    for (int i = 0; i < 20000; ++i)
        data.AddIndex(QString(), QStringLiteral("Voce %1").arg(i), i % 3);
    done = true;
    pages.join();
    EXPECT_EQ(data.GetIndexSize(), 20000);
    EXPECT_EQ(data.GetBookmarkSize(), 20000);
}

TEST(Bookmarks, IndexEntriesGetTheirPages)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int group = 1; group <= 3; ++group) {
            r.GetPrinter()->IndexAdd(QString(), QStringLiteral("Gruppo %1").arg(group), 0);
            for (int i = 1; i <= 40; ++i)
                r.Item(QStringLiteral("Voce %1.%2").arg(group).arg(i), i, 1);
        }
        r.GetPrinter()->DocumentMapAdd(QStringLiteral("Fine"), 0);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DPBookmarkData& data = printer.GetBookmarkData();
    // The three groups, the map entry and the end of the map.
    ASSERT_EQ(data.GetIndexSize(), 5);
    // The pages of the text: where "Voce g.1" is printed.
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList lines = text.GetText().split(QLatin1Char('\n'));
    for (int group = 1; group <= 3; ++group) {
        int page = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("--- ")))
                page = line.mid(4).section(QLatin1Char(' '), 0, 0).toInt();
            if (line.startsWith(QStringLiteral("Voce %1.1\t").arg(group)))
                break;
        }
        EXPECT_EQ(data.GetIndexPage(group - 1), quint32(page)) << group;
    }
    EXPECT_EQ(data.GetIndexPage(3), quint32(printer.GetTotalPage()));
    DPNumeraIndiceElement_t map;
    ASSERT_TRUE(data.GetIndex(3, map));
    EXPECT_EQ(map.numbering, QStringLiteral("._mappadocumento"));
    ASSERT_TRUE(data.GetIndex(4, map));
    EXPECT_EQ(map.numbering, QStringLiteral("._mappadocumento"));
    EXPECT_EQ(map.text, QStringLiteral("**fine**"));
    EXPECT_EQ(map.level, std::numeric_limits<int>::min());
    printer.EndAvedeing();
}

// Index entries and bookmarks set by a column take the page where its row begins.
TEST(Bookmarks, ColumnIndexEntriesAndBookmarks)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int group = 1; group <= 3; ++group) {
            r.m_description.IndexAdd(QStringLiteral(" Voci Principali"), QStringLiteral("Gruppo"),
                QString::number(group), 0);
            r.m_description.BookmarkAdd(7, group);
            for (int i = 1; i <= 40; ++i)
                r.Item(QStringLiteral("Voce %1.%2").arg(group).arg(i), i, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DPBookmarkData& data = printer.GetBookmarkData();
    ASSERT_EQ(data.GetIndexSize(), 4) << "three groups and the closing entry of the document map";
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList lines = text.GetText().split(QLatin1Char('\n'));
    for (int group = 1; group <= 3; ++group) {
        int page = 0;
        for (const QString& line : lines) {
            if (line.startsWith(QLatin1String("--- ")))
                page = line.mid(4).section(QLatin1Char(' '), 0, 0).toInt();
            if (line.startsWith(QStringLiteral("Voce %1.1\t").arg(group)))
                break;
        }
        DPNumeraIndiceElement_t entry;
        ASSERT_TRUE(data.GetIndex(group - 1, entry));
        EXPECT_EQ(entry.numbering, QStringLiteral(".vociprincipali"));
        EXPECT_EQ(entry.text, QStringLiteral("Gruppo - %1").arg(group));
        EXPECT_EQ(data.GetIndexPage(group - 1), quint32(page)) << group;
        EXPECT_EQ(data.GetBookmarkPage(7, group), quint32(page)) << group;
    }
    printer.EndAvedeing();
}

TEST(Bookmarks, ColumnIndexTexts)
{
    TestReport report;
    DAvedeer printer;
    printer.PrintAdd(&report);
    report.Define();
    ScribaDocument document;
    document.Load(QStringLiteral("Primo paragrafo\nSecondo"), -1);
    ScribaDocument empty;
    struct Case
    {
        std::function<int()> add;
        const char* text;
        const char* key;
    };
    DPColumnText& column = report.m_description;
    const Case cases[] = {
        {[&] { return column.IndexAdd(QString(), QStringLiteral("A"), QString(), 1); }, "A", ""},
        {[&] { return column.IndexAdd(QString(), QString(), QStringLiteral("B"), 1); }, "B", ""},
        {[&] {
             return column.IndexAdd(
                 QStringLiteral("x"), QStringLiteral("A"), QStringLiteral("B"), 1);
         },
            "A - B", ".x"},
        {[&] { return column.IndexAdd(QString(), QStringLiteral("A"), document, 1); },
            "A - Primo paragrafo", ""},
        {[&] { return column.IndexAdd(QString(), document, 1); }, "Primo paragrafo", ""},
        {[&] { return column.IndexAdd(QString(), QStringLiteral("A"), empty, 1); }, "A", ""},
    };
    for (const Case& c : cases) {
        const int entry = c.add();
        DPNumeraIndiceElement_t element;
        ASSERT_TRUE(printer.GetBookmarkData().GetIndex(entry, element));
        EXPECT_EQ(element.text, QString::fromUtf8(c.text));
        EXPECT_EQ(element.numbering, QString::fromUtf8(c.key));
    }
    DPColumnText alone;
    EXPECT_EQ(alone.IndexAdd(QString(), QStringLiteral("A"), 0), -1);
    EXPECT_EQ(alone.BookmarkAdd(1, 1), -1);
}

// The numbers of a key are held to what a numbering can be: a level deeper than
// any numbering has, too many starting values, or one too large for a number,
// is no command and leaves the key in the text.
TEST(Bookmarks, NumbersInKeysHaveLimits)
{
    const QString deepest
        = QStringList(DPBookmarkData::maxLevels, QStringLiteral("1")).join(QLatin1Char('.'));
    const QString tooMany = QStringLiteral("stampa.inizia.numera(%1)")
                                .arg(QStringList(DPBookmarkData::maxLevels + 1, QStringLiteral("2"))
                                         .join(QLatin1Char('.')));
    struct Case
    {
        QStringList keys;
        QStringList numbers;
    };
    const Case cases[] = {
        {{"stampa.numera(10000000)"}, {"-"}},
        {{"stampa.lettera(99999999999999999999)"}, {"-"}},
        {{QStringLiteral("stampa.numera(%1)").arg(DPBookmarkData::maxLevels)}, {deepest}},
        {{QStringLiteral("stampa.numera(%1)").arg(DPBookmarkData::maxLevels + 1)}, {"-"}},
        {{tooMany, "stampa.numera(1)"}, {"-", "1"}},
        {{"stampa.inizia.numera(999999999)", "stampa.numera(1)"}, {"", "999999999"}},
        {{"stampa.inizia.numera(9999999999)", "stampa.numera(1)"}, {"-", "1"}},
        {{"stampa.inizia.lettera(zzzzzz)", "stampa.lettera(1)"}, {"", "ZZZZZZ"}},
        {{"stampa.inizia.lettera(zzzzzzz)", "stampa.lettera(1)"}, {"-", "A"}},
    };
    for (const Case& c : cases) {
        DPBookmarkData data;
        EXPECT_EQ(Apply(data, c.keys), c.numbers) << c.keys.join(QLatin1Char(' ')).toStdString();
        EXPECT_LE(data.GetIndexSize(), c.keys.size());
    }
}
