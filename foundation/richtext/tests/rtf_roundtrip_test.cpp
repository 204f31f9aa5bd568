// Document -> RTF -> document keeps text and formatting; the writer's bytes.

#include <scriba/ScribaRtf.h>

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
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

QString dumpBlock(const QTextDocument& document, const QTextBlock& block)
{
    const QTextBlockFormat b = block.blockFormat();
    QString out = QStringLiteral("P a%1 l%2 r%3 i%4 t%5 b%6")
                      .arg(int(b.alignment() & Qt::AlignHorizontal_Mask))
                      .arg(b.leftMargin())
                      .arg(b.rightMargin())
                      .arg(b.textIndent())
                      .arg(b.topMargin())
                      .arg(b.bottomMargin());
    if (const QTextList* list = block.textList())
        out += QStringLiteral(" list%1/%2")
                   .arg(list->format().style())
                   .arg(list->format().indent());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat f = fragment.charFormat();
        if (f.isImageFormat()) {
            const QTextImageFormat image = f.toImageFormat();
            const QByteArray data
                = document.resource(QTextDocument::ImageResource, QUrl(image.name())).toByteArray();
            out += QStringLiteral(" [img %1x%2 %3]")
                       .arg(image.width())
                       .arg(image.height())
                       .arg(QString::fromLatin1(
                           QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex()));
            continue;
        }
        const QFont font = f.font();
        out += QStringLiteral(" [%1|%2 %3|%4%5%6%7|%8|%9|%10|%11]")
                   .arg(fragment.text(), font.family())
                   .arg(font.pointSizeF())
                   .arg(f.fontWeight() >= QFont::DemiBold ? "b" : "")
                   .arg(f.fontItalic() ? "i" : "")
                   .arg(f.fontUnderline() ? "u" : "")
                   .arg(f.fontStrikeOut() ? "s" : "")
                   .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("-")
                                                              : f.foreground().color().name())
                   .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("-")
                                                              : f.background().color().name())
                   .arg(int(f.verticalAlignment()))
                   .arg(f.anchorHref());
    }
    return out;
}

QString dumpFrame(const QTextDocument& document, const QTextFrame* frame)
{
    QStringList lines;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame())) {
            QString widths;
            for (const QTextLength& w : table->format().columnWidthConstraints())
                widths += QStringLiteral(" %1").arg(qRound(w.rawValue() * kScribaTwipsPerUnit));
            lines
                += QStringLiteral("T %1x%2%3").arg(table->rows()).arg(table->columns()).arg(widths);
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    const QTextTableCell cell = table->cellAt(r, c);
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci)
                        if (ci.currentBlock().isValid())
                            lines += QStringLiteral("  C%1.%2 ").arg(r).arg(c)
                                + dumpBlock(document, ci.currentBlock());
                }
        } else if (!it.currentFrame()) {
            lines += dumpBlock(document, it.currentBlock());
        }
    }
    return lines.join(u'\n');
}

QString dump(const QTextDocument& document)
{
    return dumpFrame(document, document.rootFrame());
}

QString roundTrip(const QTextDocument& document)
{
    QTextDocument back;
    back.setDefaultFont(document.defaultFont());
    EXPECT_TRUE(ScribaReadRtf(back, ScribaWriteRtf(document)));
    return dump(back);
}

// A document with every format the writer keeps.
void buildSample(QTextDocument& document)
{
    QTextCursor c(&document);
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(11);
    auto with = [&](auto change) {
        QTextCharFormat f = plain;
        change(f);
        return f;
    };
    c.insertText(QStringLiteral("Normale "), plain);
    c.insertText(QStringLiteral("grassetto"),
        with([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    c.insertText(
        QStringLiteral(" corsivo"), with([](QTextCharFormat& f) { f.setFontItalic(true); }));
    c.insertText(
        QStringLiteral(" sotto"), with([](QTextCharFormat& f) { f.setFontUnderline(true); }));
    c.insertText(
        QStringLiteral(" barrato"), with([](QTextCharFormat& f) { f.setFontStrikeOut(true); }));
    c.insertText(QStringLiteral(" m²"), with([](QTextCharFormat& f) {
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    }));
    c.insertText(QStringLiteral("H₂O"), with([](QTextCharFormat& f) {
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        f.setFontFamilies({QStringLiteral("Times New Roman")});
        f.setFontPointSize(14.5);
    }));
    c.insertText(QStringLiteral(" rosso"),
        with([](QTextCharFormat& f) { f.setForeground(QColor(200, 10, 10)); }));
    c.insertText(QStringLiteral(" giallo"),
        with([](QTextCharFormat& f) { f.setBackground(QColor(255, 240, 0)); }));
    c.insertText(QStringLiteral(" link"), with([](QTextCharFormat& f) {
        f.setAnchor(true);
        f.setAnchorHref(QStringLiteral("https://esempio.it/a b"));
    }));

    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setTopMargin(8);
    centred.setBottomMargin(4);
    c.insertBlock(centred, plain);
    c.insertText(
        QStringLiteral("Tab\there, riga\x2028nuova, € ✓ \U0001F600 àèìòù {chiave} \\ {}"), plain);

    QTextBlockFormat indented;
    indented.setAlignment(Qt::AlignJustify);
    indented.setLeftMargin(48);
    indented.setRightMargin(24);
    indented.setTextIndent(-24);
    c.insertBlock(indented, plain);
    c.insertText(QStringLiteral("Rientrato"), plain);

    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    bullets.setIndent(1);
    c.createList(bullets);
    c.insertText(QStringLiteral("Primo"), plain);
    c.insertBlock();
    c.insertText(QStringLiteral("Secondo"), plain);
    c.insertBlock(QTextBlockFormat(), plain);
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListDecimal);
    numbers.setIndent(1);
    c.createList(numbers);
    c.insertText(QStringLiteral("Uno"), plain);

    c.insertBlock(QTextBlockFormat(), plain);
    QTextBlockFormat right;
    right.setAlignment(Qt::AlignRight);
    c.setBlockFormat(right);
    c.insertText(QStringLiteral("Prima della tabella"), plain);
    QTextTableFormat tf;
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 200)});
    QTextTable* table = c.insertTable(2, 2, tf);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("A1"), plain);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    cell.insertText(QStringLiteral("B1 riga uno"),
        with([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }));
    cell.insertBlock();
    cell.insertText(QStringLiteral("B1 riga due"), plain);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("B2"), plain);

    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("Dopo "), plain);
    QFile png(QStringLiteral(SCRIBA_TEST_DATA "/red4x3.png"));
    EXPECT_TRUE(png.open(QIODevice::ReadOnly));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), png.readAll());
    QTextImageFormat image;
    image.setName(QStringLiteral("logo"));
    image.setWidth(40);
    image.setHeight(30);
    c.insertImage(image);
    c.insertBlock(QTextBlockFormat(), plain);
}

} // namespace

TEST(RtfRoundTrip, EveryKeptFormatReadsBack)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    buildSample(document);
    const QString before = dump(document);
    EXPECT_EQ(roundTrip(document), before);
}

TEST(RtfRoundTrip, WrittenFormIsStable)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 11));
    buildSample(document);
    const QByteArray first = ScribaWriteRtf(document);
    QTextDocument back;
    back.setDefaultFont(document.defaultFont());
    ASSERT_TRUE(ScribaReadRtf(back, first));
    // Image names differ from read to read; everything else is written alike.
    QByteArray second = ScribaWriteRtf(back);
    EXPECT_EQ(second, first);
}

TEST(RtfRoundTrip, FixturesReadBackAsRead)
{
    for (const char* name : {"wordpad.rtf", "word.rtf", "libreoffice.rtf", "picture.rtf"}) {
        QTextDocument document;
        ASSERT_TRUE(ScribaReadRtf(document, fixture(name)));
        EXPECT_EQ(roundTrip(document), dump(document)) << name;
    }
}

QTextTableFormat fixedColumns(int count)
{
    QTextTableFormat format;
    format.setColumnWidthConstraints(
        QList<QTextLength>(count, QTextLength(QTextLength::FixedLength, 96)));
    return format;
}

TEST(RtfRoundTrip, ColumnsWithoutWidthShareTheLine)
{
    QTextDocument document;
    QTextCursor(&document).insertTable(1, 2);
    QTextDocument back;
    ASSERT_TRUE(ScribaReadRtf(back, ScribaWriteRtf(document)));
    EXPECT_NE(dump(back).indexOf(QStringLiteral("T 1x2 4535 4535")), -1)
        << dump(back).toStdString();
}

TEST(RtfRoundTrip, EdgesOfTheBody)
{
    const struct
    {
        const char* name;
        void (*build)(QTextCursor&);
    } cases[] = {
        {"empty", [](QTextCursor&) {}},
        {"empty paragraphs", [](QTextCursor& c) { c.insertText(QStringLiteral("\n\n")); }},
        {"trailing empty paragraph", [](QTextCursor& c) { c.insertText(QStringLiteral("a\n")); }},
        {"table first", [](QTextCursor& c) { c.insertTable(1, 2, fixedColumns(2)); }},
        {"table last",
            [](QTextCursor& c) {
                c.insertText(QStringLiteral("x"));
                c.insertTable(2, 1, fixedColumns(1));
            }},
        {"empty paragraph before a table",
            [](QTextCursor& c) {
                c.insertText(QStringLiteral("a"));
                c.insertBlock();
                c.insertBlock();
                c.insertTable(1, 1, fixedColumns(1));
            }},
        {"two tables",
            [](QTextCursor& c) {
                c.insertTable(1, 1, fixedColumns(1));
                c.movePosition(QTextCursor::End);
                c.insertText(QStringLiteral("between"));
                c.insertTable(1, 3, fixedColumns(3));
            }},
    };
    for (const auto& k : cases) {
        QTextDocument document;
        QTextCursor c(&document);
        k.build(c);
        EXPECT_EQ(roundTrip(document), dump(document)) << k.name;
    }
}

TEST(RtfRoundTrip, WriterBytes)
{
    QTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCursor c(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Ciao "), QTextCharFormat());
    c.insertText(QStringLiteral("città €{x}"), bold);
    c.insertBlock();
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    red.setFontFamilies({QStringLiteral("Courier New")});
    red.setFontPointSize(9);
    c.insertText(QStringLiteral("\u2260"), red);
    EXPECT_EQ(ScribaWriteRtf(document),
        QByteArray("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n"
                   "{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset0 Courier New;}}\n"
                   "{\\colortbl;\\red255\\green0\\blue0;}\n"
                   "\\viewkind4\n"
                   "\\pard\\ql {\\f0\\fs24 Ciao }{\\f0\\fs24\\b citt\\'e0 \\'80\\{x\\}}\\par\n"
                   "\\pard\\ql {\\f1\\fs18\\cf1 \\u8800?}}\n"));
}
