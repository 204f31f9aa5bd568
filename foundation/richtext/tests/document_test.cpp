// Documents as paragraph lists: table building, stored form, keys, plain text.

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaWriteRtfArchive.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace {

QString textOf(const ScribaDocument& document, unsigned limit = 0xFFFFFFFF, int whole = 1)
{
    QString text;
    document.WriteText(text, limit, whole);
    return text;
}

QByteArray plainBytes(const DByteBuffer& buffer)
{
    DByteBuffer plain;
    plain.Decompress(buffer);
    return plain.ToByteArray();
}

} // namespace

TEST(ScribaDocument, BuildsTableRowByRow)
{
    ScribaDocument document;
    document.InitTable();
    const struct
    {
        const char* cells[3];
        int widths[3];
    } rows[] = {
        {{"Codice", "Descrizione", "Prezzo"}, {1134, 4536, 1701}},
        {{"A.01", "Scavo", "12,50"}, {1134, 4536, 1701}},
    };
    ScribaPosition position;
    for (const auto& r : rows) {
        position.Reset();
        const int p = document.GetListParagraph().AddParagraph();
        ScribaParagraph* paragraph = document.GetListParagraph().GetParagraph(p);
        ASSERT_NE(paragraph, nullptr);
        auto* row = static_cast<ScribaRow*>(paragraph->AddObject(ScribaObject::Row, -1));
        ASSERT_NE(row, nullptr);
        for (int c = 0; c < 3; ++c) {
            ScribaCell* cell = row->AddCell();
            ASSERT_NE(cell, nullptr);
            cell->SetWidth(r.widths[c]);
            position.m_nParagraph = p;
            position.m_nCell = c;
            position.m_nOffset = 0;
            EXPECT_EQ(document.Insert(position, QString::fromUtf8(r.cells[c])), 1);
        }
    }
    EXPECT_EQ(document.GetListParagraph().GetCount(), 3); // two rows and the closing paragraph
    EXPECT_EQ(
        textOf(document), QStringLiteral("Codice\tDescrizione\tPrezzo\r\nA.01\tScavo\t12,50"));

    DByteBuffer saved;
    document.Save(saved);
    ASSERT_TRUE(saved.IsCompressed());
    const QByteArray rtf = plainBytes(saved);
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\cellx1134\\"), 2);
    EXPECT_EQ(rtf.count("\\cellx5670\\"), 2);
    EXPECT_EQ(rtf.count("\\cellx7371\n"), 2);

    ScribaDocument back;
    ASSERT_EQ(back.Load(saved), 1);
    EXPECT_EQ(textOf(back), textOf(document));
    QTextTable* table
        = qobject_cast<QTextTable*>(back.GetTextDocument().rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(back.GetListParagraph().GetParagraph(1)->GetRow()->GetCell(1)->GetWidth(), 4536);
}

TEST(ScribaDocument, StoredFormCompressedOnlyWhenLong)
{
    const struct
    {
        int length;
        bool compressed;
    } cases[] = {{5, false}, {400, true}};
    for (const auto& c : cases) {
        ScribaDocument document;
        document.Load(QString(c.length, u'x') + QStringLiteral("\nàèì €"));
        DByteBuffer buffer;
        document.Save(buffer);
        EXPECT_EQ(buffer.IsCompressed(), c.compressed) << c.length;
        ScribaDocument back;
        EXPECT_EQ(back.Load(buffer), 1);
        EXPECT_EQ(textOf(back), textOf(document));
    }
}

TEST(ScribaDocument, LoadsPlainTextAndDamagedBuffers)
{
    ScribaDocument document;
    DByteBuffer plain("riga uno\r\nriga due");
    EXPECT_EQ(document.Load(plain), 1);
    EXPECT_EQ(textOf(document), QStringLiteral("riga uno\r\nriga due"));
    DByteBuffer ansi;
    ansi.SetData("citt\xe0", 5);
    document.Load(ansi);
    EXPECT_EQ(textOf(document), QStringLiteral("città"));

    document.Load(QStringLiteral("{\\rtf1 testo {\\b RTF}}"));
    EXPECT_EQ(textOf(document), QStringLiteral("testo RTF"));

    // Damaged compressed buffers load nothing: a stream too short for its stored
    // length, and a stored length near 4 GB over a stream long enough for it.
    static const char header[] = "\x01"
                                 "COMPRESS\0\x01\xff\xff\x00\x00";
    const QByteArray shortStream = QByteArray(header, sizeof header - 1) + "garbage";
    QByteArray hugeLength(header, sizeof header - 1);
    hugeLength[11] = hugeLength[12] = hugeLength[13] = hugeLength[14] = char(0xFF);
    hugeLength += QByteArray(4200000, 'x');
    for (const QByteArray& bytes : {shortStream, hugeLength}) {
        document.Load(QStringLiteral("testo di prima"));
        DByteBuffer broken;
        broken.SetData(bytes.constData(), unsigned(bytes.size()));
        ASSERT_TRUE(broken.IsCompressed());
        EXPECT_EQ(document.Load(broken), 0);
        EXPECT_TRUE(document.IsEmpty());
    }
}

TEST(ScribaDocument, PlainTextLimits)
{
    ScribaDocument document;
    document.Load(QStringLiteral("Prima riga\nseconda riga"));
    const struct
    {
        unsigned limit;
        int whole;
        const char* text;
    } cases[] = {
        {0xFFFFFFFF, 1, "Prima riga\r\nseconda riga"},
        {0xFFFFFFFF, 0, "Prima riga"},
        {5, 1, "Prima"},
        {14, 1, "Prima riga\r\nse"},
        {0, 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textOf(document, c.limit, c.whole), QString::fromUtf8(c.text)) << c.limit;
}

TEST(ScribaDocument, KeysAreFoundReplacedAndSkipped)
{
    ScribaDocument document;
    document.Load(QStringLiteral("Gentile {nome},\nil {data} {ignoto} {a{b}} {aperta"));
    QStringList seen;
    ScribaKey key;
    key.Reset();
    while (document.FindKey(u'{', u'}', key)) {
        seen << key.GetText();
        const QString name = key.GetText();
        if (name == QLatin1String("nome")) {
            const QString value = QStringLiteral("Mario {Rossi}");
            document.ReplaceKey(key, &value);
        } else if (name == QLatin1String("data")) {
            document.ReplaceKey(key, nullptr);
        } else {
            EXPECT_EQ(key.GetText(true), QLatin1Char('{') + name + QLatin1Char('}'));
            key.Skip();
        }
    }
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("nome"), QStringLiteral("data"), QStringLiteral("ignoto"),
            QStringLiteral("b")}));
    EXPECT_EQ(
        textOf(document), QStringLiteral("Gentile Mario {Rossi},\r\nil  {ignoto} {a{b}} {aperta"));
}

TEST(ScribaDocument, ReplaceKeyByDocumentAndKeepFormat)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf("{\\rtf1 Totale: {\\b \\{importo\\}} euro}"));
    ScribaKey key;
    key.Reset();
    ASSERT_EQ(document.FindKey(u'{', u'}', key), 1);
    const QString value = QStringLiteral("1.250,00");
    document.ReplaceKey(key, &value);
    EXPECT_EQ(textOf(document), QStringLiteral("Totale: 1.250,00 euro"));
    EXPECT_NE(document.GetRtf().indexOf("\\b 1.250,00"), -1);

    ScribaDocument insert;
    insert.Load(QStringLiteral("inserito"));
    ScribaDocument target;
    target.Load(QStringLiteral("[{x}]"));
    key.Reset();
    ASSERT_EQ(target.FindKey(u'{', u'}', key), 1);
    target.ReplaceKey(key, insert);
    EXPECT_EQ(textOf(target), QStringLiteral("[inserito]"));
}

TEST(ScribaDocument, ParagraphOperations)
{
    ScribaDocument document;
    EXPECT_TRUE(document.IsEmpty());
    document.Load(QStringLiteral("Scavo a mano\nscavo a macchina\nRinterro"));
    ScribaListParagraph& list = document.GetListParagraph();
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.Find(QStringLiteral("scavo"), 0), 2);
    EXPECT_EQ(list.Find(QStringLiteral("scavo"), 1), 1);
    EXPECT_EQ(list.Find(QStringLiteral("assente"), 0), 0);

    list.GetParagraph(0)->ReplaceTextA(0, 0, QStringLiteral("PS01 - "), -1);
    EXPECT_EQ(list.GetParagraph(0)->GetTextString(), QStringLiteral("PS01 - Scavo a mano"));
    list.GetParagraph(1)->ReplaceTextA(0, 5, QStringLiteral("Sterro"), 3);
    EXPECT_EQ(list.GetParagraph(1)->GetTextString(0, 6), QStringLiteral("Ste a "));
    list.GetParagraph(2)->SetJustify(2);
    EXPECT_EQ(list.GetParagraph(2)->GetJustify(), 2);
    list.RemoveParagraph(1);
    EXPECT_EQ(textOf(document), QStringLiteral("PS01 - Scavo a mano\r\nRinterro"));

    ScribaDocument other;
    other.Load(QStringLiteral("Aggiunto"));
    document.AddDocument(other);
    EXPECT_EQ(list.GetCount(), 3);
    ScribaDocument copy(document);
    ScribaDocument moved;
    moved.Move(copy);
    EXPECT_TRUE(copy.IsEmpty());
    EXPECT_EQ(textOf(moved), textOf(document));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << document;
    }
    ScribaDocument streamed;
    QDataStream in(bytes);
    in >> streamed;
    EXPECT_EQ(textOf(streamed), QStringLiteral("PS01 - Scavo a mano\r\nRinterro\r\nAggiunto"));
}

TEST(ScribaDocument, StreamingWriterBuildsOneFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stampa.rtf"));
    ScribaWriteRtfArchive archive(path);
    const int red = archive.GetColorTable(QColor(255, 0, 0));
    EXPECT_EQ(archive.GetColorTable(QColor(255, 0, 0)), red);
    const int courier = archive.GetFontTable(QStringLiteral("Courier New"));
    archive.BeginGroup();
    archive.Control("f", courier);
    archive.Control("cf", red);
    archive.Word(QStringLiteral("Titolo {1}"));
    archive.EndGroup();
    archive.EndParagraph();
    archive.BeginDefineTable();
    archive.DefineCell(1000);
    archive.DefineCell(2000);
    archive.EndDefineTable();
    for (const char* row : {"a", "b"}) {
        archive.BeginRow();
        archive.BeginCell();
        archive.Word(QString::fromLatin1(row));
        archive.EndCell();
        archive.BeginCell();
        archive.BeginFieldRifBookmarkPage(QStringLiteral("capitolo1"));
        archive.Word(QStringLiteral("3"));
        archive.EndField();
        archive.EndCell();
        archive.EndRow();
    }
    ScribaDocument part;
    ASSERT_TRUE(part.SetRtf("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Voce {\\b grassetto}}"));
    part.WriteRtf(archive);
    ASSERT_TRUE(archive.Close());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), archive.GetData());
    EXPECT_TRUE(archive.GetData().startsWith(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}"));
    EXPECT_NE(archive.GetData().indexOf("{\\colortbl;\\red255\\green0\\blue0;"), -1);
    EXPECT_NE(archive.GetData().indexOf("\\cellx1000"), -1);
    EXPECT_NE(archive.GetData().indexOf("\\cellx3000"), -1);

    ScribaDocument back;
    ASSERT_TRUE(back.SetRtf(archive.GetData()));
    EXPECT_EQ(textOf(back), QStringLiteral("Titolo {1}\r\na\t3\r\nb\t3\r\nVoce grassetto"));
    const QTextCursor bold = back.GetTextDocument().find(QStringLiteral("grassetto"));
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);
}

TEST(ScribaDocument, WordWrapAndDraw)
{
    ScribaDocument document;
    document.Load(
        QStringLiteral("Scavo a sezione obbligata eseguito con mezzi meccanici in terreni "
                       "di qualsiasi natura e consistenza.\nSeconda riga."));
    QImage page(300, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int lines = document.WordWrap(&page, 150);
    EXPECT_GT(lines, 2);
    EXPECT_EQ(document.GetLineCount(), lines);
    int characters = 0;
    for (int i = 0; i < lines; ++i) {
        const ScribaDocument::LineInfo line = document.GetLine(i);
        EXPECT_GT(line.height, 0);
        if (line.paragraph == 0) {
            EXPECT_EQ(line.first, characters);
            characters += line.length;
        }
    }
    EXPECT_EQ(characters, document.GetListParagraph().GetParagraph(0)->GetLength());
    EXPECT_EQ(document.GetLine(lines - 1).paragraph, 1);
    EXPECT_EQ(document.GetLine(lines).paragraph, -1);
    QPainter painter(&page);
    document.Draw(painter, QRect(10, 10, 150, 380), 0, 0);
    painter.end();
    int dark = 0;
    int below = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 128) {
                ++dark;
                below += y > 60 ? 1 : 0;
            }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(below, 0); // only the first line was drawn
}

TEST(ScribaDocument, HtmlExport)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("testo.html"));
    EXPECT_TRUE(ScribaRtfToHTML(DByteBuffer("{\\rtf1 Testo {\\b forte}}"), path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray html = file.readAll();
    EXPECT_NE(html.indexOf("forte"), -1);
    EXPECT_NE(html.indexOf("font-weight"), -1);
}

TEST(ScribaDocument, ParagraphStyling)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf(
        "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}uno {\\cf1\\i due}\\par tre}"));
    const int courier = document.AddFont(QStringLiteral("Courier New"));
    const int green = document.AddColor(QColor(0, 128, 0));
    EXPECT_EQ(document.AddColor(QColor(0, 128, 0)), green);
    ScribaParagraph* first = document.GetListParagraph().GetParagraph(0);
    first->SetFont(courier);
    first->SetFontSize(14);
    first->SetFontStyle(ScribaAttrib::Bold | ScribaAttrib::Italic, ScribaAttrib::Bold);
    first->SetFontForeColor(green);

    const auto format = [&](const char* text) {
        QTextCursor found = document.GetTextDocument().find(QString::fromLatin1(text));
        QTextCursor c(&document.GetTextDocument());
        c.setPosition(found.selectionStart() + 1);
        return c.charFormat();
    };
    for (const char* text : {"uno", "due"}) {
        const QTextCharFormat f = format(text);
        EXPECT_EQ(f.fontFamilies().toStringList(), QStringList {QStringLiteral("Courier New")});
        EXPECT_EQ(f.fontPointSize(), 14.0);
        EXPECT_EQ(f.fontWeight(), QFont::Bold);
        EXPECT_FALSE(f.fontItalic());
        EXPECT_EQ(f.foreground().color(), QColor(0, 128, 0));
    }
    EXPECT_NE(format("tre").fontWeight(), QFont::Bold);

    first->SetFontForeColor(ScribaAttrib::m_nAutomatic);
    EXPECT_EQ(format("due").foreground().style(), Qt::NoBrush);
    EXPECT_EQ(format("due").fontWeight(), QFont::Bold);
}

TEST(ScribaDocument, TableRowsCollectedApartUntilUsed)
{
    ScribaDocument document;
    document.InitTable();
    ScribaListParagraph& list = document.GetListParagraph();
    const auto addRow = [&](std::initializer_list<const char*> cells, int width) {
        const int p = list.AddParagraph();
        auto* row = static_cast<ScribaRow*>(list.GetParagraph(p)->AddObject(ScribaObject::Row));
        EXPECT_NE(row, nullptr);
        int c = 0;
        for (const char* text : cells) {
            ScribaCell* cell = row->AddCell();
            cell->SetWidth(width);
            ScribaPosition position(p, -1, c++);
            EXPECT_EQ(document.Insert(position, QString::fromUtf8(text)), 1);
        }
        return p;
    };
    EXPECT_EQ(addRow({"a", "b"}, 1000), 0);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.GetParagraph(0)->IsRow());
    EXPECT_EQ(list.GetParagraph(0)->GetRow()->GetCell(1)->GetWidth(), 1000);

    // Rich text and text in front of it in a cell still being built.
    ScribaPosition front(0, 0, 1);
    EXPECT_EQ(document.Insert(front, DByteBuffer("{\\rtf1 {\\b B}}")), 1);
    EXPECT_EQ(document.Insert(front, QStringLiteral(">")), 1);

    // Any other use puts the rows in; rows added later join the same table.
    EXPECT_EQ(textOf(document), QStringLiteral("a\t>Bb"));
    EXPECT_EQ(addRow({"c", "d", "e"}, 500), 1);
    EXPECT_EQ(textOf(document), QStringLiteral("a\t>Bb\t\r\nc\td\te"));
    EXPECT_EQ(document.GetTextDocument().rootFrame()->childFrames().size(), 1);
    QTextCursor bold = document.GetTextDocument().find(
        QStringLiteral("B"), 0, QTextDocument::FindCaseSensitively);
    EXPECT_EQ(bold.charFormat().fontWeight(), QFont::Bold);

    // Two paragraphs asked for in a row are two paragraphs.
    ScribaDocument twice;
    twice.InitTable();
    EXPECT_EQ(twice.GetListParagraph().AddParagraph(), 0);
    EXPECT_EQ(twice.GetListParagraph().AddParagraph(), 1);
    EXPECT_EQ(twice.GetListParagraph().GetCount(), 2);
}
