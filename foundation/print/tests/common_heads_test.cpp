#include "FolionTestReport.h"

#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// A document with two common elements and two rows of one section, none of them
// showing the elements yet.
struct CommonDocument
{
    Folion print {1, QStringLiteral("Documento")};
    DPSection section;
    DPRow first;
    DPRow second;
    DPHeadFootText head;
    DPHeadFootText foot;

    CommonDocument()
    {
        print.SectionAdd(section, 10);
        section.RowAdd(first, 100);
        section.RowAdd(second, 101);
        print.HeadFootAdd(head, 20000, QStringLiteral("Intestazione"), DPSize(-1));
        foot.SetFoot(true);
        print.HeadFootAdd(foot, 20001, QStringLiteral("Piede"), DPSize(-1));
    }
};

QByteArray Store(const std::function<void(DArchive&)>& write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DArchive ar(&buffer, DArchive::store);
    write(ar);
    ar.Flush();
    return bytes;
}

} // namespace

TEST(CommonHeads, SetRecordsTheRowsThatShowAnElement)
{
    CommonDocument doc;
    DPHeadFootCommon& common = doc.print.GetHeadFootCommon();
    EXPECT_EQ(common.Count(), 2);
    EXPECT_TRUE(doc.head.IsGeneral());
    EXPECT_TRUE(doc.head.IsCommon());
    EXPECT_EQ(common.GetPrint(), nullptr);
    EXPECT_EQ(common.GetContainer(&doc.head, 0), nullptr);

    doc.first.HeadLinePageAdd();
    doc.first.HeadAdd(doc.head);
    for (int line = 0; line < 3; ++line)
        doc.first.FootLinePageAdd();
    doc.first.FootAdd(doc.head);
    doc.second.HeadLinePageAdd();
    doc.second.HeadLinePageAdd();
    doc.second.HeadAdd(doc.head);
    EXPECT_EQ(common.GetPrint(), &doc.print);
    // Taken in the head and in the foot lines, the first row is recorded twice.
    EXPECT_EQ(common.ContainerCount(&doc.head), 3);
    EXPECT_EQ(common.GetContainer(&doc.head, 0), &doc.first);
    EXPECT_EQ(common.GetContainer(&doc.head, 1), &doc.first);
    EXPECT_EQ(common.GetContainer(&doc.head, 2), &doc.second);
    EXPECT_EQ(common.GetContainer(&doc.head, 3), nullptr);
    // Each row keeps its own line for the element.
    EXPECT_EQ(doc.first.GetHead().FindLine(&doc.head), 0);
    EXPECT_EQ(doc.first.GetFoot().FindLine(&doc.head), 2);
    EXPECT_EQ(doc.second.GetHead().FindLine(&doc.head), 1);
    EXPECT_EQ(common.Find(20001), &doc.foot);
    EXPECT_EQ(common.Find(7), nullptr);
    EXPECT_THROW(common.Get(2), std::invalid_argument);
    EXPECT_THROW(common.Get(-1), std::invalid_argument);
    EXPECT_THROW(common.GetContainer(&doc.head, -1), std::invalid_argument);

    // An element of no set is only placed, in the last line; one the set no
    // longer holds is ignored by the set.
    DPHeadFoot own;
    EXPECT_FALSE(own.IsGeneral());
    doc.second.HeadAdd(own);
    EXPECT_EQ(doc.second.GetHead().FindLine(&own), 1);
    common.Add(&own, &doc.first);
    EXPECT_EQ(common.ContainerCount(&own), 0);

    doc.print.RemoveAll();
    EXPECT_EQ(common.Count(), 0);
    EXPECT_FALSE(doc.head.IsGeneral());
}

TEST(CommonHeads, LinesTellWhetherTheyShowCommonElements)
{
    CommonDocument doc;
    DPHeadFoot title;
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(doc.head);
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(title, 1, DPSize(-1));
    // Feet: own line 0, a fill-page line 1, the common foot in line 2; a
    // second fill-page line 3 with nothing below it.
    DPHeadFoot total;
    doc.first.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.FootAdd(total, 2, DPSize(-1));
    doc.first.FootFillPagePageAdd();
    doc.first.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.FootAdd(doc.foot);
    doc.first.FootFillPagePageAdd();
    const struct
    {
        bool foot;
        int line;
        int common;
    } cases[]
        = {{false, 0, 1}, {false, 1, 0}, {true, 0, 0}, {true, 1, 1}, {true, 2, 1}, {true, 3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ((c.foot ? doc.first.GetFoot() : doc.first.GetHead()).IsCommon(c.line), c.common)
            << (c.foot ? "foot " : "head ") << c.line;
    // A fill-page line above a line of the row's own is not common.
    DPHeadFoot note;
    doc.first.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.FootAdd(note, 3, DPSize(-1));
    EXPECT_EQ(doc.first.GetFoot().IsCommon(3), 0);
    EXPECT_EQ(doc.first.GetFoot().IsCommon(1), 0);
}

TEST(CommonHeads, BorderPageGoesToTheChosenLines)
{
    CommonDocument doc;
    DPHeadFoot title;
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(doc.head);
    DPHeadFoot sub;
    doc.first.HeadLineRowUseAdd();
    doc.first.HeadAdd(sub);
    doc.print.HeadFootAdd(sub, 20002, DPSize(-1));
    // Registered after it was placed: the set holds it, the row is not recorded.
    doc.first.HeadAdd(sub);
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(title, 1, DPSize(-1));

    DPRow::BorderPage_t page;
    page.left = DPBorder(10, DPBorder::solid);
    page.right = DPBorder(11, DPBorder::solid);
    page.top = DPBorder(12, DPBorder::solid);
    page.bottom = DPBorder(13, DPBorder::solid);
    page.vertical = DPBorder(14, DPBorder::dot);
    page.horizontal = DPBorder(15, DPBorder::dash);
    page.back = 0x00C0C0C0;
    doc.first.SetBorder(false, page, 1);

    // The common lines 0 and 1: centre lines and background on the elements,
    // outer lines on the lines; line 1 prints only on row use, so line 0 is
    // both the first and the last line that counts.
    EXPECT_EQ(doc.head.GetLeftBorder().GetSize(), 14);
    EXPECT_EQ(doc.head.GetRightBorder().GetSize(), 14);
    EXPECT_EQ(doc.head.GetTopBorder().GetSize(), 12);
    EXPECT_EQ(doc.head.GetBottomBorder().GetSize(), 13);
    EXPECT_EQ(doc.head.GetBackColor(), 0x00C0C0C0u);
    EXPECT_TRUE(doc.head.IsProperty(DPObject::propertyCustom));
    EXPECT_EQ(sub.GetTopBorder().GetSize(), 15);
    EXPECT_EQ(sub.GetBottomBorder().GetSize(), 15);
    ASSERT_NE(doc.first.GetHead().LineObject(1), nullptr);
    EXPECT_EQ(doc.first.GetHead().LineObject(1)->GetLeftBorder().GetSize(), 10);
    EXPECT_EQ(doc.first.GetHead().LineObject(0)->GetRightBorder().GetSize(), 11);
    // The row's own line is left alone.
    EXPECT_TRUE(title.GetLeftBorder().IsNull());
    EXPECT_FALSE(doc.first.GetHead().LineObject(2)->HasLook());

    doc.first.SetBorder(false, page, 0);
    EXPECT_EQ(title.GetTopBorder().GetSize(), 12);
    EXPECT_EQ(title.GetBottomBorder().GetSize(), 13);
    // Any other choice selects nothing.
    DPHeadFoot untouched;
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(untouched, 3, DPSize(-1));
    doc.first.SetBorder(false, page, 2);
    EXPECT_TRUE(untouched.GetTopBorder().IsNull());
}

TEST(CommonHeads, SideLinesGoThroughTheSetToEveryRow)
{
    CommonDocument doc;
    DPColumnText column1, column2;
    doc.first.ColumnAdd(column1, 1, DPSize(-1));
    doc.second.ColumnAdd(column2, 1, DPSize(-1));
    // The first row has its own element left of the common head; the second
    // shows the common head alone.
    DPHeadFoot left;
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(left, 5, DPSize(-1));
    doc.first.HeadAdd(doc.head);
    doc.second.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.second.HeadAdd(doc.head);
    DPHeadFootCommon& common = doc.print.GetHeadFootCommon();
    const DPBorder line(20, DPBorder::solid);
    common.SetLeftBorder(&doc.head, line);
    EXPECT_EQ(doc.head.GetLeftBorder(), line);
    EXPECT_EQ(left.GetRightBorder(), line);
    ASSERT_NE(doc.second.GetHead().LineObject(0), nullptr);
    EXPECT_EQ(doc.second.GetHead().LineObject(0)->GetLeftBorder(), line);
    EXPECT_FALSE(doc.first.GetHead().LineObject(0)->HasLook());
    EXPECT_TRUE(left.IsProperty(DPObject::propertyCustom));

    const DPBorder right(30, DPBorder::dot);
    common.SetRightBorder(&doc.head, right);
    EXPECT_EQ(doc.second.GetHead().LineObject(0)->GetRightBorder(), right);
    ASSERT_TRUE(doc.first.GetHead().LineObject(0)->HasLook());
    EXPECT_EQ(doc.first.GetHead().LineObject(0)->GetRightBorder(), right);

    // Read back from the first row that shows the element: its left neighbour's
    // right line; the outer line at the end of the line.
    DPBorder read;
    EXPECT_EQ(common.GetLeftBorder(&doc.head, read), 1);
    EXPECT_EQ(read, line);
    EXPECT_EQ(common.GetRightBorder(&doc.head, read), 1);
    EXPECT_EQ(read, right);
    EXPECT_EQ(common.GetLeftBorder(&doc.foot, read), 0);
}

TEST(CommonHeads, SectionSetIsSharedByItsRowsAndSavedWithIt)
{
    CommonDocument doc;
    DPHeadFoot note;
    doc.section.HeadFootAdd(note, 30000, QStringLiteral("Nota"), DPSize(-1));
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(note);
    doc.second.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.second.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.second.FootAdd(note);
    const DPHeadFootCommon& common = doc.section.GetHeadFootCommon();
    EXPECT_EQ(doc.section.HeadFootFind(30000), &note);
    EXPECT_EQ(common.ContainerCount(&note), 2);
    EXPECT_EQ(common.GetPrint(), &doc.print);
    // Shared, but not the document's own: its lines are the row's own lines.
    EXPECT_TRUE(note.IsGeneral());
    EXPECT_FALSE(note.IsCommon());
    EXPECT_EQ(doc.first.GetHead().IsCommon(0), 0);

    // Saved at the end of the section's record, once for both rows.
    note.SetHeight(700);
    note.SetProperty(DPObject::propertyCustom);
    EXPECT_TRUE(doc.section.IsProperty(DPObject::propertyCustom));
    QByteArray saved = Store([&](DArchive& ar) { doc.section.SerializeProperty(ar, 103); });
    const QByteArray body = Store([&](DArchive& ar) { note.SerializeProperty(ar, 103); });
    const quint32 length = quint32(body.size());
    const QByteArray tail = QByteArray::fromHex("0101000000") + QByteArray::fromHex("30750000")
        + QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
    EXPECT_TRUE(saved.endsWith(tail)) << saved.toHex().toStdString();

    CommonDocument other;
    DPHeadFoot otherNote;
    other.section.HeadFootAdd(otherNote, 30000, DPSize(-1));
    QBuffer buffer(&saved);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    other.section.SerializeProperty(ar, 103);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(otherNote.GetFixedHeight(), 700);

    doc.print.RemoveAll();
    EXPECT_EQ(common.Count(), 0);
    EXPECT_FALSE(note.IsGeneral());
}

TEST(CommonHeads, SavedStateOfTheSet)
{
    CommonDocument doc;
    DPHeadFootCommon& common = doc.print.GetHeadFootCommon();
    // Nothing customised: the version byte and a count of 0.
    EXPECT_EQ(Store([&](DArchive& ar) { common.SerializeProperty(ar, 103); }).toHex(),
        QByteArray("0100000000"));
    {
        // Streams up to 102 carry no version byte.
        QByteArray old = QByteArray::fromHex("00000000");
        QBuffer buffer(&old);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        common.SerializeProperty(ar, 102);
        EXPECT_TRUE(buffer.atEnd());
    }

    // A record of an element the set does not hold is skipped whole; the one
    // after it is read.
    doc.foot.SetHeight(500);
    doc.foot.SetProperty(DPObject::propertyCustom);
    const QByteArray body = Store([&](DArchive& ar) { doc.foot.SerializeProperty(ar, 103); });
    QByteArray bytes = QByteArray::fromHex("0102000000") + QByteArray::fromHex("39300000")
        + QByteArray::fromHex("03000000") + QByteArray("abc") + QByteArray::fromHex("214e0000");
    const quint32 length = quint32(body.size());
    bytes += QByteArray(reinterpret_cast<const char*>(&length), 4) + body;
    CommonDocument other;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    other.print.GetHeadFootCommon().SerializeProperty(ar, 103);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_EQ(other.foot.GetFixedHeight(), 500);
    EXPECT_TRUE(other.foot.IsProperty(DPObject::propertyCustom));
    EXPECT_FALSE(other.head.IsProperty(DPObject::propertyCustom));
}

TEST(CommonHeads, RowsKeepOnlyTheirOwnElementsInSavedStateAndModel)
{
    CommonDocument doc;
    DPHeadFoot title;
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(doc.head);
    doc.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    doc.first.HeadAdd(title, 1, DPSize(-1));
    doc.head.SetProperty(DPObject::propertyCustom);
    EXPECT_FALSE(doc.first.IsProperty(DPObject::propertyCustom));
    const QByteArray row = Store([&](DArchive& ar) { doc.first.SerializeProperty(ar, 103); });
    // The head list: record version 4 and no customised element of its own.
    EXPECT_NE(row.indexOf(QByteArray::fromHex("0400000000")), -1);
    EXPECT_EQ(row.indexOf(QByteArray::fromHex("204e0000")), -1);
    const QString model = doc.print.SaveToXMLText();
    EXPECT_EQ(model.count(QStringLiteral("id=\"20000\"")), 1) << model.toStdString();

    // The look of a line showing a common element belongs to the row and is
    // saved with it.
    DPRow::BorderPage_t page;
    page.left = DPBorder(25, DPBorder::solid);
    doc.first.SetBorder(false, page, 1);
    const QByteArray saved = Store([&](DArchive& ar) { doc.first.SerializeProperty(ar, 103); });
    CommonDocument other;
    DPHeadFoot otherTitle;
    other.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    other.first.HeadAdd(other.head);
    other.first.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    other.first.HeadAdd(otherTitle, 1, DPSize(-1));
    QByteArray bytes = saved;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    other.first.SerializeProperty(ar, 103);
    EXPECT_TRUE(buffer.atEnd());
    ASSERT_NE(other.first.GetHead().LineObject(0), nullptr);
    EXPECT_EQ(other.first.GetHead().LineObject(0)->GetLeftBorder().GetSize(), 25);
    // The common element's own record stays with the document.
    EXPECT_FALSE(other.head.IsProperty(DPObject::propertyCustom));
}

namespace {

// The test report whose row shows the common page head in its first head line
// (the column titles go below it) and the common page foot in its last foot line.
class RowCommon : public TestReport
{
public:
    void Define() override
    {
        TestReport::Define();
        const unsigned char both = DPHeadFoot::kindPage | DPHeadFoot::kindRowUse;
        m_row.RemoveAllHead();
        m_row.HeadLineAdd(both);
        m_row.HeadAdd(m_pageHead);
        m_row.HeadLineAdd(both);
        m_row.HeadAdd(m_title1, 1, DPSize(-1));
        m_row.HeadAdd(m_title2, 2, DPSize(-1));
        m_row.HeadAdd(m_title3, 3, DPSize(-1));
        m_row.FootLineAdd(both);
        m_row.FootAdd(m_pageFoot);
        HeadFootAdd(m_site, 20002, QStringLiteral("Cantiere"), DPSize(-1));
        m_row.HeadLineAdd(both);
        m_row.HeadAdd(m_site);
        m_note.SetText(QStringLiteral("Sezione di prova"));
        m_section.HeadFootAdd(m_note, 30000, QStringLiteral("Nota"), DPSize(-1));
        m_row.HeadLineAdd(both);
        m_row.HeadAdd(m_note);
    }
    DPHeadFootDataText m_site;
    DPHeadFootText m_note;
};

} // namespace

TEST(CommonHeads, RowsDrawTheCommonElementsTheyShow)
{
    RowCommon report;
    report.process = [&](TestReport& r) {
        report.m_site.SetData(QStringLiteral("Cantiere Nord"));
        for (int i = 1; i <= 120; ++i) {
            if (i == 61)
                report.m_site.SetData(QStringLiteral("Cantiere Sud"));
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        }
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    ASSERT_GE(printer.GetTotalPage(), 3);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList pages = text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), printer.GetTotalPage());
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList lines = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 5);
        // Drawn once, by the row's lines: the page head, the titles, the data
        // head; the page foot with the row's foot lines, above the carried total.
        EXPECT_EQ(lines[0], QStringLiteral("Elenco di prova")) << p;
        EXPECT_EQ(lines[1], QStringLiteral("Descrizione\tQuantità\tImporto")) << p;
        EXPECT_EQ(lines[2],
            p == 0                      ? QStringLiteral("Cantiere Nord")
                : p == pages.size() - 1 ? QStringLiteral("Cantiere Sud")
                                        : lines[2])
            << p;
        EXPECT_EQ(lines.count(QStringLiteral("Elenco di prova")), 1) << p;
        EXPECT_EQ(lines[3], QStringLiteral("Sezione di prova")) << p;
        const QString foot
            = QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(printer.GetTotalPage());
        EXPECT_EQ(lines.count(foot), 1) << p;
        EXPECT_GE(lines.indexOf(foot), lines.size() - 2) << p;
    }
    // Defined again for each print, the row is recorded once.
    EXPECT_EQ(report.GetHeadFootCommon().ContainerCount(&report.m_pageHead), 1);
    printer.EndAvedeing();
}

// A common rich foot in the row's foot lines shows the index entry of each
// page, and only there.
TEST(CommonHeads, RowFootLineShowsTheIndexEntryOfThePage)
{
    class IndexFoot : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_index.SetFoot(true);
            m_index.SetText(QStringLiteral("Capitolo: {stampa.riferimentoindice(1)}."));
            HeadFootAdd(m_index, 20010, QStringLiteral("Capitolo"), DPSize(-1));
            m_row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
            m_row.FootAdd(m_index);
        }
        DPHeadFootRtf m_index;
    };
    IndexFoot report;
    report.m_strFoot.clear();
    report.process = [&](TestReport& r) {
        DAvedeer* printer = r.GetPrinter();
        printer->IndexAdd(QString(), QStringLiteral("Uno"), 0);
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Voce 1.%1").arg(i), i, 1);
        printer->IndexAdd(QString(), QStringLiteral("Due"), 0);
        for (int i = 1; i <= 60; ++i)
            r.Item(QStringLiteral("Voce 2.%1").arg(i), i, 1);
        r.PagePrint();
        printer->IndexAdd(QString(), QStringLiteral("Tre"), 0);
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Voce 3.%1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QStringList pages = text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < pages.size(); ++p) {
        const QString entry = p == 0 ? QStringLiteral("Uno")
            : p + 1 == pages.size()  ? QStringLiteral("Tre")
                                     : QStringLiteral("Due");
        EXPECT_EQ(pages[p].count(QStringLiteral("Capitolo: ")), 1) << p;
        EXPECT_TRUE(pages[p].contains(QStringLiteral("\nCapitolo: %1.\n").arg(entry)))
            << p << pages[p].right(120).toStdString();
    }
    printer.EndAvedeing();
}
