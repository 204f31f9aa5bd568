#include "FolionTestReport.h"

#include <folion/DPBookmarkData.h>
#include <folion/DPColumnRtf.h>
#include <folion/DPHeadFootCommon.h>
#include <folion/DPHeadFootList.h>
#include <folion/FolionOutput.h>

#include <kernix/DParserToken.h>

#include <scriba/ScribaDocument.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// The reference report written the way a module writes its reports: the page
// head and foot are common elements of the document that the row's lines show,
// the titles span their columns, and a fill-page foot line pushes the page foot
// to the foot of every page.
class LinesReport : public TestReport
{
public:
    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10, QStringLiteral("Corpo"));
        m_section.RowAdd(m_row, 100, QStringLiteral("Voce"));
        m_row.RemoveAll();
        m_row.ColumnAdd(m_description, 1, QStringLiteral("Descrizione"), DPSize(-1));
        m_row.ColumnAdd(m_quantity, 2, QStringLiteral("Quantità"), DPSize(1440));
        m_row.ColumnAdd(m_amount, 3, QStringLiteral("Importo"), DPSize(1800));
        m_description.SetUseCarry();
        m_amount.SetTotalFormat(QStringLiteral("#,##0.00"));

        m_pageHead.SetText(QStringLiteral("Elenco di prova"));
        m_pageHead.SetStyle(DPPage::alignCenter);
        HeadFootAdd(m_pageHead, 20000, QStringLiteral("Intestazione"), DPSize(-1));
        m_pageFoot.SetText(m_strFoot);
        m_pageFoot.SetStyle(DPPage::alignRight);
        m_pageFoot.SetFont(DPFont(DPFont::sizeDefault));
        HeadFootAdd(m_pageFoot, 20001, QStringLiteral("Piede"), DPSize(-1));

        m_row.HeadLineAdd(1, 1, 0);
        m_row.HeadAdd(m_pageHead);
        m_row.HeadLineAdd(DPHeadFootList::kindPage | DPHeadFootList::kindRowUse);
        const struct
        {
            DPHeadFootText* title;
            long column;
            const char* text;
            unsigned style;
        } titles[] = {{&m_title1, 1, "Descrizione", DPPage::alignCenter},
            {&m_title2, 2, "Quantità", DPPage::alignRight},
            {&m_title3, 3, "Importo", DPPage::alignRight}};
        for (const auto& t : titles) {
            t.title->SetText(QString::fromUtf8(t.text));
            t.title->SetStyle(t.style);
            m_row.HeadAdd(
                *t.title, t.column, QString::fromUtf8(t.text), DPSize(10, 100, t.column, t.column));
        }
        m_row.GetFoot().AddFillPage(DPHeadFootList::kindPage | DPHeadFootList::kindRowUse);
        m_row.FootLineAdd(1, 1, 0);
        m_row.FootAdd(m_pageFoot);
    }
};

// The reference report's rows: three groups with a partial sum each, one long
// description broken over lines, a page break with carried totals.
void FillReference(TestReport& r)
{
    const QString words = QStringLiteral(
        "Scavo a sezione obbligata eseguito con mezzi meccanici in terreni di qualsiasi "
        "natura e consistenza, compreso il carico sugli automezzi.");
    for (int group = 1; group <= 3; ++group) {
        for (int i = 1; i <= 20; ++i) {
            const QString text = i == 3 ? words : QStringLiteral("Voce %1.%2").arg(group).arg(i);
            r.Item(text, group * i, 12.5 * i);
        }
        r.m_description.SetData(QStringLiteral("Sommano gruppo %1").arg(group));
        r.m_amount.SetDataSommano(false);
        r.RowPrint();
    }
    r.m_description.SetData(QStringLiteral("Totale"));
    r.m_amount.SetDataTotale();
    r.RowPrint();
}

QStringList PagesOf(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
}

// A page's lines: its rows in order, then what stands after the last row (the
// page foot and the carried total, which the row's foot lines and the page's
// edge place in different orders) as a sorted list.
std::pair<QStringList, QStringList> BodyAndTail(const QString& page)
{
    const QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int last = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (!lines[i].startsWith(QLatin1String("Pagina "))
            && !lines[i].startsWith(QLatin1String("A Riportare")))
            last = i;
    QStringList tail = lines.mid(last + 1);
    tail.sort();
    return {lines.mid(0, last + 1), tail};
}

// A pagination that measures every head and foot line at 10 pixels per kind,
// counting how often it is asked.
class CountingLayout : public DPPageLayout
{
public:
    int asked = 0;
    DPRow* GetLayoutRow() const override { return nullptr; }
    DPSection* GetLayoutSection() const override { return nullptr; }
    int GetLayoutPosition() const override { return 0; }
    int GetLayoutBottom() const override { return 0; }
    int GetLayoutHeight() const override { return 0; }
    void AddLayoutUserPart(int) override { }
    int GetHeadFootHeight(DPRow*, bool foot, unsigned char kind) override
    {
        ++asked;
        return (foot ? 100 : 0) + 10 * kind;
    }
};

} // namespace

// "What must hold": built only from the lines, the report paginates to the
// pages of the reference report.
TEST(HeadFootLines, ReportFromLinesPaginatesAsTheReference)
{
    LinesReport report;
    report.process = FillReference;
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    QFile file(QStringLiteral(FOLION_TEST_DATA "/reference_report.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList expected = PagesOf(QString::fromUtf8(file.readAll()));
    const QStringList pages = PagesOf(text.GetText());
    ASSERT_EQ(printer.GetTotalPage(), 2);
    ASSERT_EQ(pages.size(), expected.size());
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(BodyAndTail(pages[p]).first, BodyAndTail(expected[p]).first) << p;
        EXPECT_EQ(BodyAndTail(pages[p]).second, BodyAndTail(expected[p]).second) << p;
    }
    // The rows show the common elements: the document draws none at the edges.
    EXPECT_EQ(report.GetHeadFootCommon().ContainerCount(&report.m_pageFoot), 1);
    // The page foot stands at the foot of the page, pushed down by the fill line.
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(2, page), 1);
    int footParts = 0, below = 0;
    for (const DPPagePart& part : page.m_parts) {
        if (part.kind == DPPagePart::kindRowFoot)
            footParts += part.extent;
        else if (footParts > 0)
            below += part.extent;
    }
    EXPECT_GT(footParts, report.m_section.GetDrawRect().height() / 4);
    EXPECT_EQ(below, 0);
    printer.EndAvedeing();
}

TEST(HeadFootLines, LinesTakeTheirKindsAndTheElementsAddedAfterThem)
{
    const struct
    {
        const char* name;
        std::function<void(DPRow&)> build;
        bool foot;
        unsigned char flags;
    } cases[] = {
        {"three switches", [](DPRow& r) { r.HeadLineAdd(1, 0, 1); }, false, 5},
        {"no kind", [](DPRow& r) { r.HeadLineAdd(0, 0, 0); }, false, 0},
        {"bits kept", [](DPRow& r) { r.HeadLineAdd(0xFF); }, false, 7},
        {"page", [](DPRow& r) { r.HeadLinePageAdd(); }, false, 1},
        {"row use", [](DPRow& r) { r.FootLineRowUseAdd(); }, true, 2},
        {"fill page", [](DPRow& r) { r.FootFillPagePageAdd(); }, true, 0x81},
        {"fill row use", [](DPRow& r) { r.FootFillPageRowUseAdd(); }, true, 0x82},
        {"fill by switches", [](DPRow& r) { r.FootFillPageAdd(0, 1, 1); }, true, 0x86},
        {"list fill", [](DPRow& r) { r.GetFoot().AddFillPage(4); }, true, 0x84},
    };
    for (const auto& c : cases) {
        DPRow row;
        c.build(row);
        const DPHeadFootList& list = c.foot ? row.GetFoot() : row.GetHead();
        ASSERT_EQ(list.LineCount(), 1) << c.name;
        EXPECT_EQ(list.LineObject(0)->GetFlags(), c.flags) << c.name;
        EXPECT_EQ(list.IsFillPage(0), (c.flags & 0x80) ? 1 : 0) << c.name;
    }

    Folion print(1, QStringLiteral("Documento"));
    DPSection section;
    DPRow row;
    print.SectionAdd(section, 1);
    section.RowAdd(row, 2);
    DPHeadFootText a, b, c, alone;
    // No line yet: refused, nothing added.
    EXPECT_THROW(row.HeadAdd(a, 1, DPSize(-1)), std::invalid_argument);
    EXPECT_EQ(row.GetHead().GetHeadFoot().size(), 0);
    EXPECT_EQ(a.GetContainer(), nullptr);
    row.HeadLineAdd(3);
    row.HeadAdd(a, 1, QStringLiteral("Prima"), DPSize(500));
    row.HeadAdd(&b, DPSize(-1));
    row.HeadLineAdd(3);
    row.HeadAdd(c, 3, DPSize(0, 0, 1, 1));
    EXPECT_EQ(row.GetHead().HeadFootCount(0), 2);
    EXPECT_EQ(row.GetHead().HeadFootGet(0, 1), &b);
    EXPECT_EQ(row.GetHead().FindLine(&c), 1);
    EXPECT_EQ(a.GetName(), QStringLiteral("Prima"));
    EXPECT_EQ(a.GetSize(), DPSize(500));
    EXPECT_EQ(a.GetContainer(), &row);
    EXPECT_EQ(a.GetPrint(), &print);
    EXPECT_EQ(a.GetParentObject(), &row);
    // The common form with an element of no set places it and records nothing.
    row.HeadAdd(alone);
    EXPECT_EQ(row.GetHead().FindLine(&alone), 1);
    EXPECT_EQ(alone.GetContainer(), nullptr);
    EXPECT_EQ(print.GetHeadFootCommon().Count(), 0);
    // Emptied, the elements stay with their container.
    row.RemoveAllHead();
    EXPECT_EQ(row.GetHead().LineCount(), 0);
    EXPECT_EQ(a.GetContainer(), &row);
}

TEST(HeadFootLines, ChangesReachTheRowsThatShowAnElement)
{
    Folion print(1, QStringLiteral("Documento"));
    DPSection section;
    DPRow rows[3];
    print.SectionAdd(section, 1);
    for (int i = 0; i < 3; ++i)
        section.RowAdd(rows[i], i + 1);
    DPHeadFootText common, own;
    print.HeadFootAdd(common, 20000, DPSize(-1));
    // The first row shows the element in its heads and in its feet.
    rows[0].HeadLineRowUseAdd();
    rows[0].HeadAdd(common);
    rows[0].FootLineAdd(0, 0, 1);
    rows[0].FootAdd(common);
    rows[0].FootAdd(own, 7, DPSize(-1));
    rows[1].HeadLinePageAdd();
    rows[1].HeadAdd(common);
    rows[2].HeadLineAdd(1, 0, 1);
    rows[2].HeadAdd(common);
    DPHeadFootCommon& set = print.GetHeadFootCommon();
    EXPECT_EQ(set.ContainerCount(&common), 4);
    EXPECT_EQ(set.GetPrint(), &print);
    const auto reset = [&] {
        for (DPRow& row : rows) {
            row.GetHead().DataChangeReset();
            row.GetFoot().DataChangeReset();
            row.GetHead().HeightChangeReset();
            row.GetFoot().HeightChangeReset();
        }
    };

    // Nobody has new data: aligning changes nothing.
    reset();
    print.HeadFootChangeAlign();
    for (DPRow& row : rows)
        EXPECT_FALSE(row.IsDataChangeHead() || row.IsDataChangeFoot());
    // One row of three has new data: all three are told, each in its head line.
    rows[1].ProcessHeadFootChange(&common);
    EXPECT_EQ(rows[1].GetHead().GetDataChange(), 0x10);
    print.HeadFootChangeAlign();
    EXPECT_EQ(rows[0].GetHead().GetDataChange(), 0x20);
    EXPECT_EQ(rows[2].GetHead().GetDataChange(), 0x50);
    EXPECT_EQ(rows[0].GetFoot().GetDataChange(), 0); // the head list is searched first

    // Heights: a user line marks no height to measure again.
    reset();
    common.PaginateChange();
    EXPECT_EQ(rows[0].GetHead().IsHeightRowUseChange(), 1);
    EXPECT_EQ(rows[1].GetHead().IsHeightPageChange(), 1);
    EXPECT_EQ(rows[2].GetHead().IsHeightPageChange(), 1);
    EXPECT_EQ(rows[2].GetHead().IsHeightUserChange(), 0);
    reset();
    own.PaginateChange();
    EXPECT_EQ(rows[0].GetFoot().IsHeightChange(), 0);
    own.ProcessChange();
    EXPECT_EQ(rows[0].GetFoot().GetDataChange(), 0x40);
    EXPECT_EQ(rows[0].ProcessHeadFootIsChange(&own), 1);
    EXPECT_EQ(rows[0].ProcessHeadFootIsChange(&common), 0);
    // An element that neither list of the row holds is refused.
    DPHeadFootText stranger;
    EXPECT_THROW(rows[1].ProcessHeadFootChange(&stranger), std::invalid_argument);
}

TEST(HeadFootLines, HeightsAreKeptUntilTheListsChange)
{
    DPSection section;
    DPRow row;
    section.RowAdd(row, 1);
    DPColumnText text;
    row.ColumnAdd(text, 1, DPSize(-1));
    DPHeadFootText head, foot;
    row.HeadLineAdd(3);
    row.HeadAdd(head, 1, DPSize(-1));
    row.FootLineAdd(3);
    row.FootAdd(foot, 2, DPSize(-1));
    CountingLayout layout;
    DPPage page;
    page.SetLayout(&layout);
    EXPECT_EQ(row.GetPageHeightHead(page), 10);
    const int asked = layout.asked;
    EXPECT_GT(asked, 0);
    EXPECT_EQ(row.GetPageHeightHead(page), 10);
    EXPECT_EQ(row.GetRowUseHeightHead(page), 20);
    EXPECT_EQ(layout.asked, asked);
    EXPECT_EQ(row.GetPageHeightFoot(page), 110);
    EXPECT_EQ(row.GetUserHeightFoot(page), 140);
    row.GetHead().HeightChange();
    EXPECT_EQ(row.GetUserHeightHead(page), 40);
    EXPECT_GT(layout.asked, asked + 3);
    // Without a pagination there is nothing to measure.
    DPPage alone;
    row.GetHead().HeightChange();
    EXPECT_EQ(row.GetPageHeightHead(alone), 0);
    EXPECT_EQ(alone.GetDrawBottom(), 0);
}

TEST(HeadFootLines, HeadFootInfoAddsTheCarriedBand)
{
    const struct
    {
        int lines;
        int margin, carry, carryMargin;
        int height;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {30, 5, 0, 0, 35},
        {0, 5, 20, 3, 23},
        {30, 5, 20, 3, 58},
        {30, 0, 0, 7, 30},
    };
    for (const auto& c : cases) {
        DPHeadFootInfo info;
        info.SetLinesHeight(c.lines);
        info.SetCarry(c.margin, c.carry, c.carryMargin);
        // Raising never lowers.
        info.SetCarry(0, 0, 0);
        EXPECT_EQ(info.GetHeight(), c.height) << c.lines << " " << c.carry;
    }
    DPHeadFootInfo info;
    EXPECT_EQ(info.IsPrintCarry(), 0);
    info.SetPrintCarry();
    info.SetCarry(1, 2, 3);
    info.Reset();
    EXPECT_EQ(info.IsPrintCarry(), 0);
    EXPECT_EQ(info.GetHeight(), 0);
}

// A data head of another row of the section being filled puts that row into use.
TEST(HeadFootLines, DataHeadPutsItsRowIntoUse)
{
    class Two : public Folion
    {
    public:
        Two()
            : Folion(1, QStringLiteral("Due"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 1);
            m_section.RowAdd(m_first, 1);
            m_section.RowAdd(m_second, 2);
            m_first.RemoveAll();
            m_second.RemoveAll();
            m_first.ColumnAdd(m_firstText, 1, DPSize(-1));
            m_second.ColumnAdd(m_secondText, 1, DPSize(-1));
            m_second.HeadLineRowUseAdd();
            m_second.HeadAdd(m_group, 1, DPSize(-1));
        }
        void OnProcess() override
        {
            SectionUse(&m_section);
            RowUse(&m_first, 1);
            m_firstText.SetData(QStringLiteral("uno"));
            RowPrint();
            before = GetPrinter()->GetProcessRow();
            m_group.SetData(QStringLiteral("Gruppo"));
            after = GetPrinter()->GetProcessRow();
            m_secondText.SetData(QStringLiteral("due"));
            RowPrint();
        }
        DPSection m_section;
        DPRow m_first, m_second;
        DPColumnText m_firstText, m_secondText;
        DPHeadFootDataText m_group;
        DPRow* before = nullptr;
        DPRow* after = nullptr;
    };
    Two report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    EXPECT_EQ(report.before, &report.m_first);
    EXPECT_EQ(report.after, &report.m_second);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Gruppo\ndue")))
        << text.GetText().toStdString();
    printer.EndAvedeing();
}

// A column of a module that calculates from the others of its row once the
// row's data is read: the product of quantity and price.
TEST(HeadFootLines, ColumnsCalculateOnceTheRowIsRead)
{
    class Product : public DPColumnDouble
    {
    public:
        DPColumn* quantity = nullptr;
        DPColumn* price = nullptr;
        int calculations = 0;
        void PaginateCalcolate(DParserResult& result) override
        {
            if (PaginateIsCalcolated()) {
                DPColumnDouble::PaginateCalcolate(result);
                return;
            }
            ++calculations;
            DParserResult q, p;
            quantity->PaginateCalcolate(q);
            price->PaginateCalcolate(p);
            if (q.m_nKind == DParserResult::kindNumber && p.m_nKind == DParserResult::kindNumber) {
                m_dPaginate = q.GetValue() * p.GetValue();
                m_nFlagsPaginate |= flagValue;
                m_strFormatPaginate = QStringLiteral("0.00");
            }
            PaginateSetCalcolated();
            DPColumnDouble::PaginateCalcolate(result);
        }
    };
    class Priced : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            m_row.ColumnAdd(m_product, 4, QStringLiteral("Prodotto"), DPSize(1800));
            m_product.quantity = &m_quantity;
            m_product.price = &m_amount;
        }
        Product m_product;
    };
    Priced report;
    report.m_strFoot.clear();
    report.process = [](TestReport& r) {
        r.Item(QStringLiteral("Voce 1"), 2, 3.5);
        r.Item(QStringLiteral("Voce 2"), 4, 0.25);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Voce 1\t2.00\t3.50\t7.00")))
        << text.GetText().toStdString();
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Voce 2\t4.00\t0.25\t1.00")));
    EXPECT_EQ(report.m_product.calculations, 2);
    // A number column answers its value, or no value.
    DPColumnDouble empty;
    DParserResult result;
    empty.PaginateCalcolate(result);
    EXPECT_EQ(result.m_nKind, DParserResult::kindMissing);
    printer.EndAvedeing();
}

// A section whose content the module draws itself while it is paginated: it
// takes its row, prints the row's head, draws into the room left, records it and
// breaks the page.
TEST(HeadFootLines, ModuleDrawsASectionOfItsOwn)
{
    class Drawn : public TestReport
    {
    public:
        void Define() override
        {
            TestReport::Define();
            SectionAdd(m_chart, 20, QStringLiteral("Grafico"));
            m_chart.SetNewPage(true);
            m_chart.RowAdd(m_chartRow, 200, QStringLiteral("Tabella"));
            m_chartRow.RemoveAll();
            m_chartRow.ColumnAdd(m_chartText, 1, DPSize(-1));
            m_chartTitle.SetText(QStringLiteral("Grafico di prova"));
            m_chartRow.HeadLineAdd(3);
            m_chartRow.HeadAdd(m_chartTitle, 1, DPSize(-1));
        }
        void OnPaginateSection(long section, long value) override
        {
            if (section != 20)
                return;
            DAvedeer* printer = GetPrinter();
            changed = printer->PaginateSetRow(&m_chartRow);
            printer->PaginatePrintHead();
            DPPage* page = printer->GetPaginateDC();
            if (!page)
                return;
            bottom = page->GetDrawBottom();
            height = page->GetDrawHeight();
            position = page->GetCurrDrawPosition();
            const QRect area(m_chart.GetDrawRect().left(), bottom - height,
                m_chart.GetDrawRect().width(), height);
            page->GetDC()->drawRect(area.adjusted(0, 0, -1, -1));
            page->DrawText(area, DPPage::alignCenter, QStringLiteral("Barre %1").arg(value));
            page->AddUserPart(height);
            printer->PaginateNewPage();
        }
        DPSection m_chart;
        DPRow m_chartRow;
        DPColumnText m_chartText;
        DPHeadFootText m_chartTitle;
        int changed = 0;
        int bottom = 0;
        int height = 0;
        int position = 0;
    };
    Drawn report;
    report.m_strFoot.clear();
    report.process = [&](TestReport& r) {
        r.Item(QStringLiteral("Voce 1"), 1, 1);
        r.SectionUse(&report.m_chart, 7);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    EXPECT_EQ(report.changed, 1);
    // On a page of its own: the room under the row's head, down to the foot of
    // the page.
    EXPECT_GT(report.height, 0);
    EXPECT_EQ(report.bottom - report.height, report.position);
    EXPECT_EQ(report.bottom, report.m_chart.GetDrawRect().bottom() + 1);
    DPMemPage page;
    int found = 0;
    for (int p = 1; printer.LoadPage(p, page); ++p)
        for (const DPPagePart& part : page.m_parts)
            if (part.kind == DPPagePart::kindUser && part.extent == report.height)
                found = p;
    EXPECT_GT(found, 0);
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    EXPECT_TRUE(text.GetText().contains(QLatin1String("Grafico di prova\nBarre 7")))
        << text.GetText().toStdString();
    printer.EndAvedeing();
}

TEST(HeadFootLines, FontsAsPlatformFonts)
{
    const struct
    {
        DPFont font;
        double points;
        bool bold, italic, underline, strike;
    } cases[] = {
        {DPFont(100, QStringLiteral("Arial")), 10, false, false, false, false},
        {DPFont(125, QStringLiteral("Verdana"), DPFont::styleBold | DPFont::styleItalic), 12.5,
            true, true, false, false},
        {DPFont(80, QStringLiteral("Times"), DPFont::styleUnderline | DPFont::styleStrikeOut), 8,
            false, false, true, true},
    };
    for (const auto& c : cases) {
        QFont font;
        c.font.GetLogFont(font);
        EXPECT_EQ(font.family(), c.font.GetName());
        EXPECT_DOUBLE_EQ(font.pointSizeF(), c.points);
        EXPECT_EQ(font.bold(), c.bold);
        EXPECT_EQ(font.italic(), c.italic);
        EXPECT_EQ(font.underline(), c.underline);
        EXPECT_EQ(font.strikeOut(), c.strike);
        DPFont back;
        back.SetColor(0x123456);
        back.SetLogFont(font);
        EXPECT_EQ(back, c.font) << c.font.GetText().toStdString();
    }
}

TEST(HeadFootLines, NumberingsByNameAndTheParserOfCommands)
{
    DPBookmarkData data;
    DPNumera_t* main = data.GetNumera(QString());
    DPNumera_t* annexes = data.GetNumera(DPBookmarkData::NumeraKey(QStringLiteral("Allegati")));
    EXPECT_NE(main, annexes);
    EXPECT_EQ(data.GetNumera(QStringLiteral(".allegati")), annexes);
    EXPECT_EQ(data.GetNumeraName(annexes), QStringLiteral(".allegati"));
    DPNumera_t stranger;
    EXPECT_EQ(data.GetNumeraName(&stranger), QString());

    // A kind that places the numbers itself (here: nowhere) keeps the keys; the
    // marks are made all the same, and the walk goes on after each key.
    class Keeping : public DPParseBookmark
    {
    public:
        QStringList numbers;
        int OnReplaceIndice(ScribaDocument&, ScribaKey&, const QString& number) override
        {
            numbers.append(number);
            return 1;
        }
    };
    for (const bool keep : {false, true}) {
        DPBookmarkData marks;
        ScribaDocument document;
        document.Load(QStringLiteral("{stampa.numera(1)} Uno {stampa.bookmark(3;7)}\n"
                                     "{stampa.numera(2)} Due {non.comando}"),
            -1);
        Keeping keeping;
        DPParseBookmark plain;
        (keep ? static_cast<DPParseBookmark&>(keeping) : plain).Parse(document, &marks);
        QString text;
        document.WriteText(text);
        EXPECT_EQ(marks.GetIndexSize(), 2) << keep;
        EXPECT_GE(marks.FindBookmark(3, 7), 0) << keep;
        EXPECT_TRUE(text.contains(QLatin1String("{non.comando}"))) << keep;
        if (keep) {
            EXPECT_EQ(keeping.numbers, (QStringList {QStringLiteral("1"), QStringLiteral("1.1")}));
            EXPECT_TRUE(text.contains(QLatin1String("{stampa.numera(1)} Uno")));
        } else {
            EXPECT_TRUE(text.startsWith(QLatin1String("1 Uno"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("1.1 Due")));
        }
    }
}

TEST(HeadFootLines, ElementsSizedByTheirColumns)
{
    DPHeadFootText one, range;
    one.SetSizeToColumn(4);
    range.SetSizeToColumns(2, 5);
    EXPECT_EQ(one.GetSize(), DPSize(0, 0, 4, 4));
    EXPECT_EQ(one.IsSizeToColumn(), 1);
    EXPECT_EQ(range.GetSize(), DPSize(0, 0, 2, 5));
    EXPECT_EQ(range.IsSizeToColumn(), 1);
    // The vertical part of the style is the element's alignment.
    one.SetStyle(DPPage::alignRight | DPPage::alignBottom);
    EXPECT_EQ(one.GetAlign(), DPPage::alignBottom);
    EXPECT_EQ(DPHeadFoot().GetAlign(), 0);
    EXPECT_EQ(DPHeadFoot().GetText(1, 1), QString());
}
