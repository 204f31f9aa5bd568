// The process file between processing and pagination: the records that the
// producing calls write, byte by byte, and how the pagination reads them back,
// including streams that are damaged.

#include "FolionTestReport.h"

#include <folion/DPColumnRtf.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRegularExpression>

#include <functional>
#include <limits>

namespace {

// One section (10) with one row (100) of a text column (1) and a second text
// column (2), and a row-use data head (5) over the first column.
class StreamReport : public Folion
{
public:
    std::function<void(StreamReport&)> process;
    QList<QPair<long, long>> sections;

    StreamReport()
        : Folion(1, QStringLiteral("Flusso"))
    {
    }

    void Define() override
    {
        Folion::Define();
        SectionAdd(m_section, 10);
        m_row.RemoveAll();
        m_section.RowAdd(m_row, 100);
        m_row.ColumnAdd(m_text, 1, DPSize(-1));
        m_row.ColumnAdd(m_other, 2, m_nOtherWidth);
        m_head.SetColumn(1);
        m_row.HeadLineRowUseAdd();
        m_row.HeadAdd(m_head, 5, DPSize(-1));
    }

    void OnProcess() override
    {
        if (process)
            process(*this);
    }

    void OnPaginateSection(long section, long value) override { sections.append({section, value}); }

    void Item(const QString& text)
    {
        m_text.SetData(text);
        RowPrint();
    }

    DPSize m_nOtherWidth = DPSize(1440);
    DPSection m_section;
    DPRow m_row;
    DPColumnText m_text;
    DPColumnText m_other;
    DPHeadFootDataText m_head;
};

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int value : values)
        bytes.append(char(value));
    return bytes;
}

QStringList Pages(DAvedeer& printer)
{
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    return text.GetText().split(
        QRegularExpression(QStringLiteral("--- \\d+ ---\n")), Qt::SkipEmptyParts);
}

struct StreamRun
{
    StreamReport report;
    DAvedeer printer;

    StreamRun()
    {
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
    }
    ~StreamRun() { printer.EndAvedeing(); }

    void Print()
    {
        printer.PreparePrinting();
        ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded)
            << printer.GetErrorMessage().toStdString();
    }
};

} // namespace

TEST(ProcessStream, RecordsInTheirStoredLayout)
{
    StreamRun run;
    run.report.process = [](StreamReport& r) {
        DAvedeer& p = *r.GetPrinter();
        r.SectionUse(&r.m_section, 7);
        // Right after the row comes into use there is no row to keep with.
        r.m_head.SetData(QStringLiteral("T"));
        p.RowLock();
        r.m_text.SetData(QStringLiteral("ab"));
        r.RowPrint();
        // After a data row: kept with it, printed only when column 2 shows.
        r.RowLock();
        r.RowColumn(&r.m_other);
        r.Item(QStringLiteral("c"));
        r.RowBlankPrint();
        r.RowBlankPrint();
        r.PagePrint();
        r.PageBlankPrint();
        r.HeadAvede();
        r.HeadUserPrint();
        r.PageSetNumber(3);
        DPBorder border(20, DPBorder::solid);
        border.SetColor(0x0000FF);
        p.BorderPrint(border, DPSize(1440));
        p.RowMargin(100, 200);
        p.IndexAdd(QString(), QStringLiteral("Capitolo"), 1);
        // The head's value did not change: no head record before this row.
        r.Item(QStringLiteral("d"));
    };
    run.Print();
    const QByteArray expected = Bytes({
        0x01, 0x01, 0, 0, 0, // document 1
        0x02, 0x0A, 0, 0, 0, 0x07, 0, 0, 0, // section 10, value 7
        0x03, 0x64, 0, 0, 0, 0x01, 0, 0, 0, // row 100, use head 1
        0x07, 0x20, 0x01, 'T', // row-use head data
        0x04, 0x00, 0x02, 'a', 'b', 0x00, // row: flags, two texts
        0x04, 0x09, 0x01, 0x02, 0, 0, 0, 0x01, 'c', 0x00, // locked, list
        0x0D, 0x00, 0x00, // one blank band
        0x05, 0x06, 0x09, 0x0A, // breaks and heads
        0x0B, 0x03, 0, 0, 0, // page number 3
        0x0C, 20, 0, 0, 0, 0xFF, 0, 0, 0, 0x01, 0, 0, 0, // border
        0x01, 0xA0, 0x05, 0, 0, // size of 1440 twips
        0x0E, 100, 0, 0, 0, 200, 0, 0, 0, // row margins
        0x0F, 0, 0, 0, 0, // bookmark 0
        0x04, 0x00, 0x01, 'd', 0x00, // last row
        0x0F, 1, 0, 0, 0, // the end of the document map
    });
    EXPECT_EQ(run.printer.GetProcessData().toHex(' '), expected.toHex(' '));
    EXPECT_EQ(run.printer.GetProcessRecords(), 17u);
    EXPECT_EQ(run.report.sections, (QList<QPair<long, long>> {{10, 7}}));
}

TEST(ProcessStream, HeadDataOnlyWhenItChanges)
{
    StreamRun run;
    run.report.process = [](StreamReport& r) {
        r.SectionUse(&r.m_section);
        for (const char* head : {"A", "A", "B"}) {
            r.m_head.SetData(QString::fromLatin1(head));
            // The row-use head shows once when the row comes into use; asked for
            // again, it shows the value of the moment.
            if (*head == 'B')
                r.HeadAvede();
            r.Item(QStringLiteral("x"));
        }
    };
    run.Print();
    const QByteArray data = run.printer.GetProcessData();
    EXPECT_EQ(data.count(Bytes({0x07, 0x20, 0x01, 'A'})), 1);
    EXPECT_EQ(data.count(Bytes({0x07, 0x20, 0x01, 'B'})), 1);
    const QString text = Pages(run.printer).join(QString());
    EXPECT_TRUE(text.contains(QLatin1String("A\n")));
    EXPECT_TRUE(text.contains(QLatin1String("B\n")));
}

TEST(ProcessStream, ListedHiddenColumnDropsTheRow)
{
    StreamRun run;
    run.report.m_nOtherWidth = DPSize(0);
    run.report.process = [](StreamReport& r) {
        r.SectionUse(&r.m_section);
        r.Item(QStringLiteral("prima"));
        r.RowColumn(&r.m_other);
        r.Item(QStringLiteral("nascosta"));
        r.RowColumn(&r.m_text);
        r.Item(QStringLiteral("visibile"));
    };
    run.Print();
    const QString text = Pages(run.printer).join(QString());
    EXPECT_TRUE(text.contains(QLatin1String("prima")));
    EXPECT_FALSE(text.contains(QLatin1String("nascosta")));
    EXPECT_TRUE(text.contains(QLatin1String("visibile")));
}

TEST(ProcessStream, PageNumberBreaksAndHeadComesAgain)
{
    StreamRun run;
    run.report.process = [](StreamReport& r) {
        r.SectionUse(&r.m_section);
        r.m_head.SetData(QStringLiteral("Titolo"));
        r.Item(QStringLiteral("uno"));
        r.HeadAvede();
        r.Item(QStringLiteral("due"));
        r.PageSetNumber(5);
        r.Item(QStringLiteral("tre"));
    };
    run.Print();
    ASSERT_EQ(run.printer.GetTotalPage(), 2);
    const QStringList pages = Pages(run.printer);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].count(QLatin1String("Titolo")), 2) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QLatin1String("tre")));
    EXPECT_TRUE(pages[1].contains(QLatin1String("tre")));
}

TEST(ProcessStream, RowMarginsNarrowTheRowsThatFollow)
{
    StreamRun run;
    run.report.process = [](StreamReport& r) {
        r.SectionUse(&r.m_section);
        r.GetPrinter()->RowMargin(1440, 720);
        r.Item(QStringLiteral("uno"));
    };
    run.Print();
    const DPSection& section = run.report.m_section;
    const QRect area = section.GetDrawRect();
    EXPECT_EQ(run.report.m_row.GetRowLeft(), area.left() + section.MetricToPixel(1440));
    EXPECT_EQ(run.report.m_row.GetRowWidth(),
        area.width() - section.MetricToPixel(1440) - section.MetricToPixel(720));
}

TEST(ProcessStream, StoredRecordsPaginateAgain)
{
    StreamRun run;
    // Built by hand: document, section, row, two rows, an unknown kind read as a row.
    const QByteArray records = Bytes({
        0x01, 0x01, 0, 0, 0, //
        0x02, 0x0A, 0, 0, 0, 0, 0, 0, 0, //
        0x03, 0x64, 0, 0, 0, 0x01, 0, 0, 0, //
        0x04, 0x00, 0x03, 'u', 'n', 'o', 0x00, //
        0xC8, 0x00, 0x03, 'd', 'u', 'e', 0x00, //
    });
    run.printer.ReplayProcess(records);
    ASSERT_EQ(run.printer.GetState(), DAvedeer::stateEnded)
        << run.printer.GetErrorMessage().toStdString();
    const QString text = Pages(run.printer).join(QString());
    EXPECT_TRUE(text.contains(QLatin1String("uno")));
    EXPECT_TRUE(text.contains(QLatin1String("due")));
}

TEST(ProcessStream, DamagedRecordsAreRefused)
{
    const QByteArray head = Bytes({0x01, 0x01, 0, 0, 0, 0x02, 0x0A, 0, 0, 0, 0, 0, 0, 0});
    const QList<QPair<const char*, QByteArray>> cases {
        {"unknown document", Bytes({0x01, 0x02, 0, 0, 0})},
        {"section before any document", Bytes({0x02, 0x0A, 0, 0, 0, 0, 0, 0, 0})},
        {"unknown section", Bytes({0x01, 0x01, 0, 0, 0, 0x02, 0x0B, 0, 0, 0, 0, 0, 0, 0})},
        {"unknown row", head + Bytes({0x03, 0x65, 0, 0, 0, 0x01, 0, 0, 0})},
        {"data row without a row in use", head + Bytes({0x04, 0x00, 0x00, 0x00})},
        {"head data without a row in use", head + Bytes({0x07, 0x20, 0x00})},
        {"record cut short", head + Bytes({0x03, 0x64, 0, 0})},
        {"text longer than the stream",
            head + Bytes({0x03, 0x64, 0, 0, 0, 0x01, 0, 0, 0, 0x04, 0x00, 0x7F, 'a'})},
    };
    for (const auto& [name, records] : cases) {
        StreamRun run;
        run.printer.ReplayProcess(records);
        EXPECT_EQ(run.printer.GetState(), DAvedeer::stateFailed) << name;
        EXPECT_FALSE(run.printer.GetErrorMessage().isEmpty()) << name;
    }
}

TEST(ProcessStream, CountsNoModuleGivesAreRefused)
{
    // A number column read with a count of dotted lines or a level, or row margins,
    // that no module gives: the stream is damaged.
    const QByteArray use = Bytes(
        {0x01, 0x01, 0, 0, 0, 0x02, 0x0A, 0, 0, 0, 0, 0, 0, 0, 0x03, 0x64, 0, 0, 0, 0x01, 0, 0, 0});
    const QList<QPair<const char*, QByteArray>> cases {
        {"dotted lines", use + Bytes({0x04, 0x00, 0x00, 0, 0, 0x04, 0, 0, 0, 0, 0x10})},
        {"level", use + Bytes({0x04, 0x00, 0x00, 0, 0, 0x01, 0, 0x00, 0x01, 0, 0})},
        {"row margin", use + Bytes({0x0E, 0, 0, 0x01, 0, 0, 0, 0, 0})},
    };
    for (const auto& [name, records] : cases) {
        TestReport report;
        DAvedeer printer;
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.ReplayProcess(records);
        EXPECT_EQ(printer.GetState(), DAvedeer::stateFailed) << name;
        printer.EndAvedeing();
    }
}

// Each numbering run prints its own total: the pages before a new numbering count
// to the last page of their run.
TEST(ProcessStream, EachNumberingRunHasItsTotal)
{
    TestReport report;
    report.m_strFoot
        = QStringLiteral("Pagina {stampa.numeropagina} di {stampa.numerototalepagine}");
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 70; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 1);
        r.PageSetNumber(1);
        for (int i = 1; i <= 5; ++i)
            r.Item(QStringLiteral("Altra %1").arg(i), i, 1);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    const QStringList pages = Pages(printer);
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Pagina 1 di 2\n"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QLatin1String("Pagina 2 di 2\n"))) << pages[1].toStdString();
    EXPECT_TRUE(pages[2].contains(QLatin1String("Pagina 1 di 1\n"))) << pages[2].toStdString();
    printer.EndAvedeing();
}

// Paginating again reads the records of the last processing once more: the same
// pages come back without the module producing anything.
TEST(ProcessStream, PaginatesAgainFromTheSameRecords)
{
    TestReport report;
    int produced = 0;
    report.process = [&produced](TestReport& r) {
        ++produced;
        for (int i = 1; i <= 80; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
    };
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const QStringList first = Pages(printer);
    const QByteArray records = printer.GetProcessData();
    printer.PaginateExecute();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(printer.GetProcessData(), records);
    EXPECT_EQ(Pages(printer), first);
    printer.EndAvedeing();
    // Nothing processed: nothing to paginate.
    printer.PaginateExecute();
    EXPECT_EQ(printer.GetState(), DAvedeer::stateIdle);
}

// A row depends on at most as many columns as a row can hold: one more is refused
// and the print fails with the message, not with a count that overflows its byte.
TEST(ProcessStream, TooManyListedColumnsAreRefused)
{
    StreamRun run;
    run.report.process = [](StreamReport& r) {
        r.SectionUse(&r.m_section);
        r.Item(QStringLiteral("uno"));
        for (int i = 0; i <= DPRow::maxColumns; ++i)
            r.RowColumn(&r.m_text);
    };
    try {
        run.printer.PreparePrinting();
        FAIL() << "not refused";
    } catch (const DGenericException& e) {
        EXPECT_EQ(e.GetErrorMessage(),
            QStringLiteral("Una riga può dipendere al più da 40 colonne visibili"));
    }
    EXPECT_EQ(run.printer.GetState(), DAvedeer::stateFailed);
}

// A row put into use with use head 0 shows no row-use head after another row; with
// 1 it does.
TEST(ProcessStream, RowUseWithoutItsHead)
{
    class Report : public Folion
    {
    public:
        Report()
            : Folion(1, QStringLiteral("Due righe"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10);
            m_first.RemoveAll();
            m_second.RemoveAll();
            m_section.RowAdd(m_first, 100);
            m_section.RowAdd(m_second, 200);
            m_first.ColumnAdd(m_firstText, 1, DPSize(-1));
            m_second.ColumnAdd(m_secondText, 1, DPSize(-1));
            m_firstHead.SetText(QStringLiteral("Testata prima"));
            m_secondHead.SetText(QStringLiteral("Testata seconda"));
            m_first.HeadLineRowUseAdd();
            m_first.HeadAdd(m_firstHead, 1, DPSize(-1));
            m_second.HeadLineRowUseAdd();
            m_second.HeadAdd(m_secondHead, 1, DPSize(-1));
        }
        void OnProcess() override
        {
            RowUse(&m_first, 1);
            m_firstText.SetData(QStringLiteral("uno"));
            RowPrint();
            RowUse(&m_second, 0);
            m_secondText.SetData(QStringLiteral("due"));
            RowPrint();
            RowUse(&m_first, 1);
            m_firstText.SetData(QStringLiteral("tre"));
            RowPrint();
        }
        DPSection m_section;
        DPRow m_first, m_second;
        DPColumnText m_firstText, m_secondText;
        DPHeadFootText m_firstHead, m_secondHead;
    };
    Report report;
    DAvedeer printer;
    SetupTestPrinter(printer);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded);
    const QString text = Pages(printer).join(QString());
    EXPECT_EQ(text.count(QLatin1String("Testata prima")), 2) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1String("Testata seconda"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("due")));
    const QByteArray data = printer.GetProcessData();
    EXPECT_TRUE(data.contains(Bytes({0x03, 0xC8, 0, 0, 0, 0, 0, 0, 0})));
    printer.EndAvedeing();
}

// Marking a row used while printing runs only reads its lists: the pagination
// thread reads them at the same time, so they must not be copied away (detached)
// under it, even while another holder shares them.
TEST(ProcessStream, MarkingARowUsedLeavesItsListsInPlace)
{
    DPRow row;
    DPColumnText column;
    DPHeadFoot head, foot;
    row.ColumnAdd(column, 1, DPSize(-1));
    row.HeadLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.HeadAdd(head, 1, DPSize(-1));
    row.FootLineAdd(DPHeadFoot::kindPage | DPHeadFoot::kindRowUse);
    row.FootAdd(foot, 2, DPSize(-1));
    // What the pagination holds of the lists while it reads them.
    const QList<DPHeadFoot*> heads = row.GetHead().GetHeadFoot();
    const QList<DPHeadFoot*> feet = row.GetFoot().GetHeadFoot();
    const DPHeadFoot* const* headData = row.GetHead().GetHeadFoot().constData();
    const DPHeadFoot* const* footData = row.GetFoot().GetHeadFoot().constData();
    row.SetUsed();
    EXPECT_EQ(row.GetHead().GetHeadFoot().constData(), headData);
    EXPECT_EQ(row.GetFoot().GetHeadFoot().constData(), footData);
    EXPECT_TRUE(column.GetPropertyByte() & DPObject::propertyUsed);
    EXPECT_TRUE(head.GetPropertyByte() & DPObject::propertyUsed);
    EXPECT_TRUE(foot.GetPropertyByte() & DPObject::propertyUsed);
}

// Numbers of a damaged process record are held to what the documents can have:
// an indent level beyond the deepest fails the reading, and the range of marks
// of a numbered rich text reaches only the marks there are, in a walk that
// stops when the pagination is cancelled.
TEST(ProcessStream, NumbersOfDamagedRecordsHaveLimits)
{
    const auto record = [](const std::function<void(DArchive&)>& write) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        write(ar);
        ar.Flush();
        return bytes;
    };
    const auto read = [](DPColumn& column, QByteArray bytes) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        column.ProcessRead(ar);
    };
    // Tree levels: a text with its level, a rich text (empty) with its level.
    for (const qint32 level : {-1, 256, std::numeric_limits<qint32>::max()}) {
        DPColumnTextTree text;
        EXPECT_THROW(
            read(text, record([&](DArchive& ar) { ar << QString() << level; })), DArchiveException)
            << level;
        DPColumnRtfTree rich;
        EXPECT_THROW(
            read(rich, record([&](DArchive& ar) { ar << qint32(0) << qint32(0) << level; })),
            DArchiveException)
            << level;
    }
    DPColumnTextTree text;
    read(text, record([](DArchive& ar) { ar << QStringLiteral("voce") << qint32(255); }));

    // A numbered rich text in a printed document, with more marks than the walk
    // takes between two looks at the cancel.
    class Numbered : public Folion
    {
    public:
        Numbered()
            : Folion(1, QStringLiteral("Numerata"))
        {
        }
        void Define() override
        {
            Folion::Define();
            SectionAdd(m_section, 10);
            m_row.RemoveAll();
            m_section.RowAdd(m_row, 100);
            m_row.ColumnAdd(m_text, 1, DPSize(-1));
        }
        DPSection m_section;
        DPRow m_row;
        DPColumnRtfNumera m_text;
    } report;
    DAvedeer printer;
    printer.PrintAdd(&report);
    report.Define();
    for (int i = 0; i < 5000; ++i)
        printer.GetBookmarkData().AddBookmark(DPBookmarkElement_t());
    const auto marks = [](qint32 first, qint32 end) {
        return [=](DArchive& ar) { ar << qint32(0) << qint32(0) << first << end; };
    };
    // Far beyond the marks there are: the walk ends with them.
    read(report.m_text,
        record(marks(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max())));
    EXPECT_NO_THROW(report.m_text.ApplyPaginate());
    // Cancelled meanwhile, the walk stops.
    read(report.m_text, record(marks(0, 5000)));
    printer.Cancel();
    EXPECT_THROW(report.m_text.ApplyPaginate(), DPCancelException);
}
