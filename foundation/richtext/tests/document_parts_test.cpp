// Parts of documents moved out (Extract, Split), pictures added, and paragraph
// formats set over ranges.

#include <scriba/ScribaDocument.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

namespace {

QString textOf(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    return text;
}

ScribaDocument documentOf(const QString& text)
{
    ScribaDocument document;
    document.Load(text, -1);
    return document;
}

TEST(DocumentParts, ExtractBetweenKeysKeepsTheKeys)
{
    ScribaDocument document
        = documentOf(QStringLiteral("Prima {inizio}Blocco\nda ripetere{fine} dopo"));
    ScribaKey start;
    start.Reset();
    ASSERT_TRUE(document.FindKey(u'{', u'}', start));
    ScribaKey end = start;
    end.Skip();
    ASSERT_TRUE(document.FindKey(u'{', u'}', end));
    ASSERT_EQ(end.GetText(), QStringLiteral("fine"));

    ScribaDocument part = documentOf(QStringLiteral("da sostituire"));
    document.Extract(start, end, part);
    EXPECT_EQ(textOf(part), QStringLiteral("Blocco\r\nda ripetere"));
    EXPECT_EQ(textOf(document), QStringLiteral("Prima {inizio}{fine} dopo"));
}

TEST(DocumentParts, KeysAfterAndInsideTablesNameTheirParagraph)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1 Titolo\\par\\trowd\\cellx1000\\cellx2000 a\\cell "
                                "b \\{k1\\}\\cell\\row\\trowd\\cellx1000\\cellx2000 c\\cell "
                                "d\\cell\\row Prima \\{da\\} mezzo \\{a\\} dopo\\par}"));
    ASSERT_EQ(document.GetListParagraph().GetCount(), 4);
    ScribaKey cell;
    cell.Reset();
    ASSERT_TRUE(document.FindKey(u'{', u'}', cell));
    EXPECT_EQ(cell.GetText(), QStringLiteral("k1"));
    EXPECT_EQ(cell.m_nParagraph, 1);
    EXPECT_EQ(cell.m_nCell, 1);
    EXPECT_EQ(cell.m_nOffset, 2);

    ScribaKey from = cell;
    from.Skip();
    ASSERT_TRUE(document.FindKey(u'{', u'}', from));
    ScribaKey to = from;
    to.Skip();
    ASSERT_TRUE(document.FindKey(u'{', u'}', to));
    EXPECT_EQ(from.m_nParagraph, 3);
    EXPECT_EQ(from.m_nOffset, 6);

    // Positions copied from the keys name the same places.
    const ScribaPosition a = from;
    const ScribaPosition b = to;
    EXPECT_EQ(document.GetText(a, b), QStringLiteral("{da} mezzo "));
    EXPECT_EQ(document.GetText(from, to), QStringLiteral("{da} mezzo "));
    document.Remove(from, to);
    QString text;
    document.WriteText(text);
    EXPECT_EQ(text, QStringLiteral("Titolo\r\na\tb {k1}\r\nc\td\r\nPrima {a} dopo"));
}

TEST(DocumentParts, ExtractAndSplitByPosition)
{
    struct Case
    {
        ScribaPosition from;
        ScribaPosition to;
        const char* part;
        const char* rest;
    } cases[] = {
        {ScribaPosition(0, 2), ScribaPosition(1, 3), "o\r\nDue", "Un tre"},
        {ScribaPosition(0, 0), ScribaPosition(1, -1), "Uno\r\nDue tre", ""},
        {ScribaPosition(1, 0), ScribaPosition(1, 0), "", "Uno\r\nDue tre"},
        // Given the other way round.
        {ScribaPosition(1, 3), ScribaPosition(0, 2), "o\r\nDue", "Un tre"},
    };
    for (const Case& c : cases) {
        ScribaDocument document = documentOf(QStringLiteral("Uno\nDue tre"));
        ScribaDocument part;
        document.Extract(c.from, c.to, part);
        EXPECT_EQ(textOf(part), QLatin1String(c.part)) << c.part;
        EXPECT_EQ(textOf(document), QLatin1String(c.rest)) << c.part;
    }

    ScribaDocument document = documentOf(QStringLiteral("Uno\nDue\nTre"));
    ScribaDocument rest;
    document.Split(ScribaPosition(1, 0), rest);
    EXPECT_EQ(textOf(document), QStringLiteral("Uno"));
    EXPECT_EQ(document.GetListParagraph().GetCount(), 1);
    EXPECT_EQ(textOf(rest), QStringLiteral("Due\r\nTre"));

    document = documentOf(QStringLiteral("Testo {chiave} seguito"));
    ScribaKey key;
    key.Reset();
    ASSERT_TRUE(document.FindKey(u'{', u'}', key));
    document.Split(key, rest);
    EXPECT_EQ(textOf(document), QStringLiteral("Testo "));
    EXPECT_EQ(textOf(rest), QStringLiteral("{chiave} seguito"));
}

TEST(DocumentParts, ExtractKeepsFormats)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\qc Titolo\\par\\pard "
                                "Normale {\\b grassetto} fine\\par}"));
    ScribaDocument part;
    document.Extract(ScribaPosition(0, 0), ScribaPosition(1, 17), part);
    QTextDocument& text = part.GetTextDocument();
    EXPECT_EQ(text.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextCursor bold = text.find(QStringLiteral("grassetto"));
    ASSERT_FALSE(bold.isNull());
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(textOf(document), QStringLiteral(" fine"));
}

TEST(DocumentParts, MetafilePictureIsStoredAsAnImage)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 40, 20), Qt::red);
    }
    ScribaDocument document = documentOf(QStringLiteral("Sopra"));
    ASSERT_TRUE(document.AddMetafile(picture));
    EXPECT_EQ(document.GetListParagraph().GetCount(), 2);

    // Stored and read back, the picture is still there at its size.
    ScribaDocument again;
    ASSERT_TRUE(again.SetRtf(document.GetRtf()));
    const QTextBlock block = again.GetTextDocument().lastBlock();
    ASSERT_TRUE(block.begin().fragment().charFormat().isImageFormat());
    const QTextImageFormat image = block.begin().fragment().charFormat().toImageFormat();
    EXPECT_NEAR(image.width(), 40 * 96.0 / picture.logicalDpiX(), 0.5);
    const QVariant resource
        = again.GetTextDocument().resource(QTextDocument::ImageResource, QUrl(image.name()));
    const QImage pixels = resource.userType() == QMetaType::QByteArray
        ? QImage::fromData(resource.toByteArray())
        : resource.value<QImage>();
    ASSERT_FALSE(pixels.isNull());
    EXPECT_EQ(pixels.pixelColor(pixels.width() / 2, pixels.height() / 2), QColor(Qt::red));

    // A copy has the picture too.
    ScribaDocument copy(document);
    const QTextImageFormat copied
        = copy.GetTextDocument().lastBlock().begin().fragment().charFormat().toImageFormat();
    EXPECT_TRUE(copy.GetTextDocument()
                    .resource(QTextDocument::ImageResource, QUrl(copied.name()))
                    .isValid());

    QPicture empty;
    EXPECT_FALSE(document.AddMetafile(empty));
}

TEST(DocumentParts, PicturesAreNeverReadFromFilesNamedInTheText)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("segreto.png"));
    QImage secret(4, 4, QImage::Format_RGB32);
    secret.fill(Qt::blue);
    ASSERT_TRUE(secret.save(path));

    ScribaDocument document;
    QTextImageFormat image;
    image.setName(QUrl::fromLocalFile(path).toString());
    QTextCursor(&document.GetTextDocument()).insertImage(image);
    EXPECT_FALSE(document.GetTextDocument()
                     .resource(QTextDocument::ImageResource, QUrl::fromLocalFile(path))
                     .isValid());
    EXPECT_FALSE(document.GetRtf().contains("pngblip"));
}

TEST(DocumentParts, IndentJustifyAndStyleOverRanges)
{
    ScribaDocument document = documentOf(QStringLiteral("A\nB\nC"));
    ScribaListParagraph& list = document.GetListParagraph();
    list.AddParagraphIndent(1, 568, -284, 2147483647);
    list.AddParagraphIndent(2, 568, 0, 2);
    list.SetParagraphJustify(2, 0, 0);
    list.SetAttrib(ScribaAttrib::Bold, ScribaAttrib::Bold | ScribaAttrib::Italic);

    QTextDocument& text = document.GetTextDocument();
    const double left[] = {0, 568 / 15.0, 1136 / 15.0};
    const double first[] = {0, -284 / 15.0, -284 / 15.0};
    int i = 0;
    for (QTextBlock b = text.begin(); b.isValid(); b = b.next(), ++i) {
        EXPECT_DOUBLE_EQ(b.blockFormat().leftMargin(), left[i]) << i;
        EXPECT_DOUBLE_EQ(b.blockFormat().textIndent(), first[i]) << i;
        EXPECT_EQ(document.GetListParagraph().GetParagraph(i)->GetJustify(), i == 0 ? 2 : 0);
        EXPECT_EQ(b.begin().fragment().charFormat().fontWeight(), QFont::Bold);
        EXPECT_FALSE(b.begin().fragment().charFormat().fontItalic());
    }

    QImage page(600, 400, QImage::Format_RGB32);
    ASSERT_GT(document.WordWrap(&page, 500), 0);
    list.RemoveAllLine();
    EXPECT_EQ(document.GetLineCount(), 0);
}

} // namespace

TEST(DocumentParts, SplitAttribGivesAStretchItsOwnRunAndGetAttribTextReadsTheRuns)
{
    ScribaDocument document = documentOf(QStringLiteral("Importo -12,50 euro"));
    ScribaParagraph* paragraph = document.GetListParagraph().GetParagraph(0);
    ASSERT_TRUE(paragraph);

    ScribaCharAttrib attrib;
    EXPECT_EQ(paragraph->GetAttribText(0, attrib), QStringLiteral("Importo -12,50 euro"));
    EXPECT_EQ(attrib.nColor, ScribaAttrib::m_nAutomatic);
    EXPECT_EQ(attrib.nStyle, 0);
    const int font = attrib.nFont;
    ASSERT_GE(font, 0);

    ScribaCharAttrib red;
    red.nColor = document.AddColor(QColor(255, 0, 0));
    red.nStyle = ScribaAttrib::Bold;
    paragraph->SplitAttrib(8, 14, red, ScribaCharAttrib::MaskColor | ScribaCharAttrib::MaskStyle);

    // Three runs now: before, the stretch, after; each reads back its own.
    EXPECT_EQ(paragraph->GetAttribText(0, attrib), QStringLiteral("Importo "));
    EXPECT_EQ(attrib.nColor, ScribaAttrib::m_nAutomatic);
    EXPECT_EQ(paragraph->GetAttribText(10, attrib), QStringLiteral("2,50"));
    EXPECT_EQ(attrib.nColor, red.nColor);
    EXPECT_EQ(attrib.nStyle, ScribaAttrib::Bold);
    EXPECT_EQ(attrib.nFont, font);
    EXPECT_EQ(paragraph->GetAttribText(14, attrib), QStringLiteral(" euro"));
    EXPECT_EQ(attrib.nStyle, 0);
    // At the end: nothing more, the last character's attributes.
    EXPECT_TRUE(paragraph->GetAttribText(99, attrib).isEmpty());
    EXPECT_EQ(attrib.nStyle, 0);
    EXPECT_EQ(textOf(document), QStringLiteral("Importo -12,50 euro"));

    // The automatic colour takes the colour away again, the style stays.
    ScribaCharAttrib automatic;
    paragraph->SplitAttrib(8, 11, automatic, ScribaCharAttrib::MaskColor);
    EXPECT_EQ(paragraph->GetAttribText(8, attrib), QStringLiteral("-12"));
    EXPECT_EQ(attrib.nColor, ScribaAttrib::m_nAutomatic);
    EXPECT_EQ(attrib.nStyle, ScribaAttrib::Bold);

    // The runs survive the stored form.
    DByteBuffer stored;
    document.Save(stored);
    ScribaDocument loaded;
    ASSERT_EQ(loaded.Load(stored), 1);
    ScribaParagraph* again = loaded.GetListParagraph().GetParagraph(0);
    EXPECT_EQ(again->GetAttribText(11, attrib), QStringLiteral(",50"));
    EXPECT_EQ(loaded.GetColorTable().value(attrib.nColor).rgb(), QColor(255, 0, 0).rgb());
}
