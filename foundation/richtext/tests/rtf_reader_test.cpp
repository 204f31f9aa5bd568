// The RTF reader on files in the style of common word processors and on damaged
// input.

#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(SCRIBA_TEST_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

QString plain(const QByteArray& rtf)
{
    ScribaDocument document;
    EXPECT_TRUE(document.SetRtf(rtf));
    QString text;
    document.WriteText(text);
    return text;
}

// The format of the first character of the first occurrence of the text.
QTextCharFormat formatOf(QTextDocument& document, const QString& text)
{
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor c(&document);
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

QTextBlockFormat blockOf(QTextDocument& document, const QString& text)
{
    return document.find(text).block().blockFormat();
}

} // namespace

TEST(RtfReader, FixturesReadWithoutLossOfText)
{
    const struct
    {
        const char* file;
        const char16_t* text;
    } cases[] = {
        {"wordpad.rtf",
            u"Perché la città grassetto e corsivo.\r\nrosso sottolineato barrato\r\n"
            u"Centrato € euro\r\nRientrato\tcon tabulazione\r\ne a capo."},
        {"word.rtf",
            u"Capitolato speciale d’appalto\r\n"
            u"L’impresa {nome ditta} esegue i lavori a regola d’arte… entro il {data}.\r\n"
            u"Scavi\r\nFondazioni\r\nPrimo punto\r\nVoce\tDescrizione\r\n"
            u"A.01\tScavo di sbancamento in terreno – asciutto\r\nZakoř šla fine."},
        {"libreoffice.rtf",
            u"Accenti: àèéìòù e È maiuscola.\r\nUnicode a due byte: € e ≠ e αβ.\r\n"
            u"Привет\r\nevidenziato2x"},
        {"picture.rtf", u"Logo:  fine.\r\nMetafile: ."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain(fixture(c.file)), QString::fromUtf16(c.text)) << c.file;
}

TEST(RtfReader, CharacterAndParagraphFormats)
{
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, fixture("wordpad.rtf")));

    EXPECT_EQ(formatOf(document, QStringLiteral("grassetto")).fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(document, QStringLiteral(" e ")).fontWeight(), QFont::Normal);
    EXPECT_TRUE(formatOf(document, QStringLiteral("corsivo")).fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("sottolineato")).fontUnderline());
    EXPECT_TRUE(formatOf(document, QStringLiteral("barrato")).fontStrikeOut());
    EXPECT_EQ(formatOf(document, QStringLiteral("rosso")).foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(formatOf(document, QStringLiteral("sottolineato")).foreground().style(), Qt::NoBrush);
    EXPECT_EQ(formatOf(document, QStringLiteral("Perch")).fontFamilies().toStringList(),
        QStringList {QStringLiteral("Calibri")});
    EXPECT_EQ(formatOf(document, QStringLiteral("Perch")).fontPointSize(), 11.0);

    const QTextCharFormat centred = formatOf(document, QStringLiteral("Centrato"));
    EXPECT_EQ(centred.fontFamilies().toStringList(), QStringList {QStringLiteral("Arial")});
    EXPECT_EQ(centred.fontPointSize(), 14.0);
    EXPECT_EQ(blockOf(document, QStringLiteral("Centrato")).alignment(), Qt::AlignHCenter);

    const QTextBlockFormat indented = blockOf(document, QStringLiteral("Rientrato"));
    EXPECT_EQ(indented.alignment(), Qt::AlignJustify);
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 720 / kScribaTwipsPerUnit);
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 360 / kScribaTwipsPerUnit);
    EXPECT_DOUBLE_EQ(indented.textIndent(), -360 / kScribaTwipsPerUnit);
    EXPECT_DOUBLE_EQ(indented.topMargin(), 120 / kScribaTwipsPerUnit);
    EXPECT_DOUBLE_EQ(indented.bottomMargin(), 120 / kScribaTwipsPerUnit);

    QTextDocument libre;
    ASSERT_TRUE(ScribaReadRtf(libre, fixture("libreoffice.rtf")));
    EXPECT_EQ(
        formatOf(libre, QStringLiteral("evidenziato")).background().color(), QColor(255, 255, 0));
    EXPECT_EQ(formatOf(libre, QStringLiteral("2")).verticalAlignment(),
        QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(
        formatOf(libre, QStringLiteral("x")).verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(blockOf(libre, QStringLiteral("evidenziato")).alignment(), Qt::AlignRight);
}

TEST(RtfReader, WordListsTablesAndLinks)
{
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, fixture("word.rtf")));

    const QTextBlock scavi = document.find(QStringLiteral("Scavi")).block();
    ASSERT_NE(scavi.textList(), nullptr);
    EXPECT_EQ(scavi.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(scavi.text(), QStringLiteral("Scavi")); // the bullet text is not kept twice
    const QTextBlock fondazioni = document.find(QStringLiteral("Fondazioni")).block();
    EXPECT_EQ(fondazioni.textList(), scavi.textList());
    const QTextBlock primo = document.find(QStringLiteral("Primo punto")).block();
    ASSERT_NE(primo.textList(), nullptr);
    EXPECT_EQ(primo.textList()->format().style(), QTextListFormat::ListDecimal);

    const QTextCharFormat link = formatOf(document, QStringLiteral("nome ditta"));
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://esempio.it/ditta"));
    EXPECT_EQ(link.foreground().color(), QColor(0, 0, 255));
    EXPECT_FALSE(formatOf(document, QStringLiteral("esegue")).isAnchor());
    EXPECT_EQ(formatOf(document, QStringLiteral("Capitolato")).fontPointSize(), 16.0);

    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable*>(frame);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(qRound(widths[0].rawValue() * kScribaTwipsPerUnit), 2835);
    EXPECT_EQ(qRound(widths[1].rawValue() * kScribaTwipsPerUnit), 4536);
    EXPECT_EQ(formatOf(document, QStringLiteral("Voce")).fontWeight(), QFont::Bold);
    EXPECT_EQ(table->cellAt(1, 1).firstCursorPosition().block().text(),
        QStringLiteral("Scavo di sbancamento"));
}

TEST(RtfReader, PngPicture)
{
    QTextDocument document;
    ASSERT_TRUE(ScribaReadRtf(document, fixture("picture.rtf")));
    QTextImageFormat image;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                image = it.fragment().charFormat().toImageFormat();
    ASSERT_TRUE(image.isValid());
    EXPECT_DOUBLE_EQ(image.width(), 600 / kScribaTwipsPerUnit);
    EXPECT_DOUBLE_EQ(image.height(), 450 / kScribaTwipsPerUnit);
    const QVariant data = document.resource(QTextDocument::ImageResource, QUrl(image.name()));
    EXPECT_EQ(data.toByteArray(), fixture("red4x3.png"));
}

TEST(RtfReader, EscapesAndDestinations)
{
    const struct
    {
        const char* body;
        const char16_t* text;
    } cases[] = {
        {"\\u8364?", u"€"},
        {"\\uc2\\u8364\\'80\\'80x", u"€x"},
        {"\\uc0\\u233 x", u"éx"},
        {"\\u-10179?\\u-8704?", u"\U0001F600"},
        {"{\\uc3\\u8364}abc", u"€abc"}, // a group's end stops the skipping
        {"\\'e0\\'E8\\'9c", u"àèœ"},
        {"{\\*\\unknown skip {\\b me}}keep", u"keep"},
        {"{\\*\\fldinst x}a", u"a"},
        {"a\\~b\\_c", u"a\u00A0b\u2011c"},
        {"\\lquote x\\rquote \\ldblquote y\\rdblquote", u"‘x’“y”"},
        {"\\emdash\\endash\\bullet", u"—–•"},
        {"\\{\\}\\\\", u"{}\\"},
        {"a{\\v hidden}b", u"ab"},
        {"{\\header h}{\\footer f}{\\footnote n}t", u"t"},
        {"a\\par\\pard b", u"a\r\nb"},
        {"\\unknownword x", u"x"},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = QByteArray("{\\rtf1\\ansi ") + c.body + "}";
        EXPECT_EQ(plain(rtf), QString::fromUtf16(c.text)) << c.body;
    }
}

TEST(RtfReader, DamagedInputEndsWithWhatCanBeRead)
{
    const QByteArray cases[] = {
        QByteArray("{\\rtf1 ") + QByteArray(200000, '{') + "deep",
        QByteArray("{\\rtf1 abc") + QByteArray(5000, '}') + "def",
        "{\\rtf1 abc\\'",
        "{\\rtf1 abc\\'4",
        "{\\rtf1 abc\\u",
        "{\\rtf1 abc\\bin99999999999999",
        "{\\rtf1 {\\pict\\pngblip 89504e47",
        "{\\rtf1 \\trowd\\cellx100 a\\cell b",
        "{\\rtf1 \\intbl a\\cell\\row\\row\\cell",
        "{\\rtf1 \\fs-99999999999 \\li99999999999 \\cellx-5 x",
        "{\\rtf1 {\\fonttbl{\\f0\\fcharset128 Jp;}}\\f0 \\'82",
        "{\\rtf1 \\\\",
    };
    for (const QByteArray& rtf : cases) {
        QTextDocument document;
        EXPECT_TRUE(ScribaReadRtf(document, rtf)) << rtf.left(40).constData();
        // Whatever was read writes and reads back to the same text.
        QTextDocument again;
        EXPECT_TRUE(ScribaReadRtf(again, ScribaWriteRtf(document)));
        EXPECT_EQ(again.toPlainText(), document.toPlainText());
    }
    QTextDocument deep;
    ScribaReadRtf(deep, cases[0]);
    EXPECT_EQ(deep.toPlainText(), QStringLiteral("deep"));
    QTextDocument unbalanced;
    ScribaReadRtf(unbalanced, cases[1]);
    EXPECT_EQ(unbalanced.toPlainText(), QStringLiteral("abcdef"));
    QTextDocument loose;
    ScribaReadRtf(loose, cases[7]);
    EXPECT_EQ(loose.toPlainText(), QStringLiteral("a\nb"));
}

TEST(RtfReader, RefusesWhatIsNotRtf)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    for (const char* bytes : {"", "plain text", "{\\rt", "{rtf1}"})
        EXPECT_FALSE(ScribaReadRtf(document, QByteArray(bytes))) << bytes;
    EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
    EXPECT_TRUE(ScribaIsRtf(QByteArray("\r\n {\\rtf1}")));
}
