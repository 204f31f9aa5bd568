#include "FolionTestReport.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> Codes(const QString& text)
{
    std::vector<int> codes;
    for (QChar c : text)
        codes.push_back(c.unicode());
    return codes;
}

} // namespace

TEST(Columns, Code128)
{
    const std::pair<QString, std::vector<int>> cases[] = {
        {QStringLiteral("1234"), {210, 44, 66, 114, 211}},
        {QStringLiteral("AB"), {209, 65, 66, 207, 211}},
        {QStringLiteral("A12345"), {209, 65, 49, 204, 55, 77, 96, 211}},
        {QStringLiteral("12345"), {210, 44, 66, 205, 53, 86, 211}},
        {QStringLiteral("9999"), {210, 204, 204, 125, 211}},
        {QString(), {}},
        {QString(QChar(200)), {}},
        {QStringLiteral("A\t"), {}},
    };
    for (const auto& [text, codes] : cases)
        EXPECT_EQ(Codes(DPColumnTextBar::FunctionCode128(text)), codes) << text.toStdString();
    // The character 203 is accepted and copied in set B.
    const QString withFnc = QStringLiteral("A") + QChar(203);
    const std::vector<int> fnc = Codes(DPColumnTextBar::FunctionCode128(withFnc));
    ASSERT_EQ(fnc.size(), 5u);
    EXPECT_EQ(fnc[0], 209);
    EXPECT_EQ(fnc[2], 203);
}

TEST(Columns, LineBreaking)
{
    QFont font(FolionTestFont());
    font.setPixelSize(20);
    const QFontMetricsF metrics(font);
    const int w
        = static_cast<int>(std::ceil(metrics.horizontalAdvance(QStringLiteral("aaaa bbbb"))));
    struct Case
    {
        QString text;
        int width;
        QStringList lines;
    };
    const Case cases[] = {
        {QStringLiteral("aaaa bbbb cccc"), w,
            {QStringLiteral("aaaa bbbb"), QStringLiteral("cccc")}},
        {QStringLiteral("aaaa    bbbb cccc"), w,
            {QStringLiteral("aaaa"), QStringLiteral("bbbb cccc")}},
        {QStringLiteral("uno\ndue\r\n\ntre"), 1000,
            {QStringLiteral("uno"), QStringLiteral("due"), QString(), QStringLiteral("tre")}},
        {QStringLiteral("aaaaaaaaaaaaaaaaaaaa"), w,
            {QStringLiteral("aaaaaaaaaaaaaa").left(0), QString()}}, // filled below
        {QString(), 100, {}},
        {QStringLiteral("x"), 0, {QStringLiteral("x")}},
    };
    for (const Case& c : cases) {
        DPPage::TextLines lines;
        DPPage::CalcolateText(c.text, metrics, c.width, lines);
        QStringList got;
        for (const DPPage::TextLine& line : lines.lines) {
            got << c.text.mid(line.start, line.length);
            EXPECT_LE(line.width,
                std::max(c.width, line.width == 0 ? 0 : c.width)
                    + (line.length == 1 ? line.width : 0));
        }
        if (c.text.startsWith(QLatin1String("aaaaaaaaaa"))) {
            // A word wider than the line is broken at the last character that fits.
            ASSERT_GE(got.size(), 2);
            EXPECT_EQ(got.join(QString()), c.text);
            EXPECT_LE(metrics.horizontalAdvance(got[0]), c.width);
            EXPECT_GT(metrics.horizontalAdvance(got[0] + QLatin1Char('a')), c.width);
            continue;
        }
        EXPECT_EQ(got, c.lines) << c.text.toStdString();
    }
    DPPage::TextLines lines;
    DPPage::CalcolateText(QStringLiteral("a b c"), metrics, 1000, lines);
    ASSERT_EQ(lines.lines.size(), 1);
    EXPECT_EQ(lines.lines[0].breaks, 2);
    EXPECT_EQ(lines.lineHeight,
        static_cast<int>(std::ceil(metrics.height() + std::max(0.0, metrics.leading()))));
}

TEST(Columns, TextWidthFromAdvances)
{
    DPPage page;
    QFont font(FolionTestFont());
    font.setPixelSize(37);
    font.setKerning(false);
    page.SelectFont(font);
    const QFontMetricsF metrics(font);
    for (const char* text : {"Voce di elenco numero 12345", "1,234,567.89", "AVATAR Ty",
             "fine fluff", "Quantità", "Ωmega", ""}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_NEAR(page.TextWidth(s), metrics.horizontalAdvance(s), 0.01) << text;
    }
}

TEST(Columns, TreeIndent)
{
    Folion print(1, QString());
    DPSection section;
    DPRow row;
    DPColumnTextTree tree;
    print.SectionAdd(section, 1);
    section.RowAdd(row, 1);
    row.ColumnAdd(tree, 1, DPSize());
    section.LoadAvedeer(600, QSize(4000, 4000));
    EXPECT_EQ(tree.GetIndentPixels(), 118);
    tree.SetTabSize(1440);
    EXPECT_EQ(tree.GetIndentPixels(), 600);
    EXPECT_EQ(tree.GetDataType(), QStringLiteral("Testo ad albero"));
}

TEST(Columns, PrintFields)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Pagina {stampa.numeropagina}", "Pagina 7"},
        {"Pagina { Stampa . Numero Pagina }", "Pagina 7"},
        {"{stampa.numeropagina(\"000\")}", "007"},
        {"{stampa.numerototalepagine}", "12"},
        {"{stampa.numerototalepagine(\"0\";1)}", "12"},
        {"{stampa.numerototalepagine(\"0\";-1)}", "{stampa.numerototalepagine(\"0\";-1)}"},
        {"{stampa.numeropagina(\"0)}", "{stampa.numeropagina(\"0)}"},
        {"{stampa.numeropagina x}", "{stampa.numeropagina x}"},
        {"{stampa.riferimentoindice}", "{stampa.riferimentoindice}"},
        {"{altro}", "{altro}"},
        {"aperta {stampa.numeropagina", "aperta {stampa.numeropagina"},
        {"{a{b}c} {stampa.numeropagina}", "{a{b}c} 7"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DPExpandFields(QString::fromUtf8(in), 7, 12).toStdString(), out) << in;
    bool total = false;
    DPExpandFields(QStringLiteral("x {stampa.numerototalepagine}"), 1, -1, nullptr, &total);
    EXPECT_TRUE(total);
    EXPECT_EQ(DPExpandFields(QStringLiteral("{stampa.numerototalepagine}"), 1, -1),
        QStringLiteral("9999"));
}

TEST(Columns, CommandTokens)
{
    QString text = QStringLiteral(" Abc d_1 ( \"x\"\"y\" ) ");
    EXPECT_EQ(DPParseCommand(text), QStringLiteral("abcd_1"));
    EXPECT_EQ(DPParseCommand(text), QStringLiteral("("));
    EXPECT_EQ(DPParseCommand(text), QStringLiteral("\""));
    QString out;
    EXPECT_EQ(DPParseCommandString(text, out), 1);
    EXPECT_EQ(out, QStringLiteral("x\"y"));
    EXPECT_EQ(DPParseCommand(text), QStringLiteral(")"));
    EXPECT_EQ(DPParseCommand(text), QString());
}
