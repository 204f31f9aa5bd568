// Numbered lists read into documents and editors: every item keeps its number,
// also when items are added later in the middle or at the end.

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaRtf.h>

#include <kernix/DByteBuffer.h>

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace {

QByteArray numberedList(int items)
{
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n";
    for (int i = 1; i <= items; ++i)
        rtf += "\\pard{\\pntext " + QByteArray::number(i)
            + ".\\tab}{\\*\\pn\\pnlvlbody\\pndec\\pnindent360{\\pntxta .}}Voce "
            + QByteArray::number(i) + "\\par\n";
    return rtf + "}";
}

void expectNumbered(QTextDocument& document, int items)
{
    QTextList* list = document.begin().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), items);
    int n = 0;
    for (QTextBlock b = document.begin(); b.isValid() && b.textList(); b = b.next()) {
        ++n;
        EXPECT_EQ(b.textList(), list);
        EXPECT_EQ(list->itemNumber(b), n - 1);
        EXPECT_EQ(b.text(), QStringLiteral("Voce %1").arg(n));
    }
    EXPECT_EQ(n, items);
    EXPECT_EQ(list->itemText(list->item(items - 1)), QStringLiteral("%1.").arg(items));
}

TEST(Lists, LongNumberedListKeepsItsNumbers)
{
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf(numberedList(3000)));
    expectNumbered(document.GetTextDocument(), 3000);

    // Copied, the same.
    ScribaDocument copy(document);
    expectNumbered(copy.GetTextDocument(), 3000);

    // Written and read again, the numbers are the same.
    ScribaDocument again;
    ASSERT_TRUE(again.SetRtf(document.GetRtf()));
    expectNumbered(again.GetTextDocument(), 3000);
}

TEST(Lists, ItemsAddedInTheMiddleAndAtTheEnd)
{
    ScribaCore editor;
    DByteBuffer buffer;
    const QByteArray rtf = numberedList(3);
    buffer.SetData(rtf.constData(), unsigned(rtf.size()));
    ASSERT_EQ(editor.SetData(buffer), 1);
    QTextDocument& document = *editor.document();
    QTextList* list = document.begin().textList();
    ASSERT_NE(list, nullptr);

    // A new item after the first one takes number 2 and moves the others on.
    QTextCursor cursor(document.begin());
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Nuova"));
    // And one behind the last.
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Ultima"));

    QStringList seen;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        seen << list->itemText(b) + b.text();
    EXPECT_EQ(seen,
        (QStringList {QStringLiteral("1.Voce 1"), QStringLiteral("2.Nuova"),
            QStringLiteral("3.Voce 2"), QStringLiteral("4.Voce 3"), QStringLiteral("5.Ultima")}));

    // Removing an item renumbers the ones behind it.
    QTextCursor second(document.findBlockByNumber(1));
    second.select(QTextCursor::BlockUnderCursor);
    second.removeSelectedText();
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(document.lastBlock()), QStringLiteral("4."));
}

// The marks of the items, as readers see them: each item's number or letter and
// its text.
QStringList marksOf(const QTextDocument& document)
{
    QStringList marks;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
        if (b.textList())
            marks << b.textList()->itemText(b) + b.text();
    return marks;
}

// Nested lists, as the list table of newer word processors gives them and as
// the paragraph numbering of this library's own files does: each level keeps its
// own format, and a level goes on counting after the items of a deeper one.
TEST(Lists, NestedListsKeepTheirNumbersAndFormats)
{
    const QByteArray listTable = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                 "{\\*\\listtable{\\list\\listtemplateid1"
                                 "{\\listlevel\\levelnfc0\\levelnfcn0{\\leveltext\\'02\\'00.;}}"
                                 "{\\listlevel\\levelnfc4\\levelnfcn4{\\leveltext\\'02\\'01.;}}"
                                 "\\listid7}}"
                                 "{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}\n";
    QByteArray fromTable = listTable;
    const struct
    {
        int level;
        const char* text;
    } items[] = {{0, "Uno"}, {0, "Due"}, {1, "Sotto"}, {1, "Ancora"}, {0, "Tre"}, {1, "Nuova"}};
    for (const auto& item : items)
        fromTable += "\\pard\\ls1\\ilvl" + QByteArray::number(item.level) + " "
            + QByteArray(item.text) + "\\par\n";
    fromTable += "}";

    const QStringList expected {QStringLiteral("1.Uno"), QStringLiteral("2.Due"),
        QStringLiteral("a.Sotto"), QStringLiteral("b.Ancora"), QStringLiteral("3.Tre"),
        QStringLiteral("a.Nuova")};
    ScribaDocument document;
    ASSERT_TRUE(document.SetRtf(fromTable));
    EXPECT_EQ(marksOf(document.GetTextDocument()), expected);

    // Written by this library and read again.
    ScribaDocument again;
    ASSERT_TRUE(again.SetRtf(document.GetRtf()));
    EXPECT_EQ(marksOf(again.GetTextDocument()), expected);
    ScribaDocument third;
    ASSERT_TRUE(third.SetRtf(again.GetRtf()));
    EXPECT_EQ(marksOf(third.GetTextDocument()), expected);
}

} // namespace
