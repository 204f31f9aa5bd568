#include "FolionTestReport.h"

#include <folion/DPPhysicalFile.h>
#include <folion/FolionOutput.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtEndian>

#include <limits>

#include <sys/stat.h>

TEST(Store, TwoLogicalFilesOverOnePhysicalFile)
{
    DPPhysicalFile physical;
    physical.Open(QStringLiteral("$prn"));
    const QString path = physical.GetFilePath();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QLatin1String("$prn")));
    struct stat info = {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    DPLogicalFile writer, reader;
    writer.Open(&physical, QIODevice::WriteOnly);
    reader.Open(&physical, QIODevice::ReadOnly);
    QByteArray bytes(100, Qt::Uninitialized);
    for (int i = 0; i < 100; ++i)
        bytes[i] = char(i);
    EXPECT_EQ(writer.write(bytes), 100);
    EXPECT_EQ(writer.pos(), 100);
    EXPECT_EQ(reader.read(100), bytes);
    EXPECT_EQ(writer.pos(), 100);
    EXPECT_TRUE(reader.seek(10));
    EXPECT_EQ(reader.read(1).at(0), char(10));
    EXPECT_EQ(reader.size(), 100);
    reader.close();
    EXPECT_TRUE(QFileInfo::exists(path));
    physical.Close();
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {

struct Printed
{
    TestReport report;
    DAvedeer printer;

    explicit Printed(int rows)
    {
        report.m_strFoot = QStringLiteral("Pagina {stampa.numeropagina}");
        report.process = [rows](TestReport& r) {
            for (int i = 1; i <= rows; ++i)
                r.Item(QStringLiteral("Voce %1").arg(i), i, 2.5);
        };
        SetupTestPrinter(printer);
        printer.PrintAdd(&report);
        printer.PreparePrinting();
        printer.WaitEnd();
    }
};

} // namespace

TEST(Store, PagesLoadByNumber)
{
    Printed printed(80);
    const int pages = printed.printer.GetTotalPage();
    ASSERT_GE(pages, 2);
    DPMemPage page;
    EXPECT_EQ(printed.printer.LoadPage(0, page), 0);
    EXPECT_EQ(printed.printer.LoadPage(pages + 1, page), 0);
    ASSERT_EQ(printed.printer.LoadPage(2, page), 1);
    EXPECT_EQ(page.m_nPage, 2);
    EXPECT_EQ(page.m_nDocument, 1);
    EXPECT_EQ(page.m_nSection, 10);
    EXPECT_EQ(page.m_nRow, 100);
    EXPECT_EQ(page.m_nPPIy, 150);
    EXPECT_FALSE(page.m_parts.isEmpty());
    EXPECT_GT(page.m_picture.size(), 0u);
}

TEST(Store, ViewFileLayout)
{
    QTemporaryDir dir;
    Printed printed(80);
    const QString path = dir.filePath(QStringLiteral("prova.vfl"));
    DViewFolionPagesIterator view(path);
    FolionOutput output;
    output.AddRange(1, 2);
    output.Run(printed.printer, view);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const QByteArray signature(DViewFolionPagesIterator::Signature());
    ASSERT_GT(bytes.size(), signature.size() + 9);
    EXPECT_EQ(quint8(bytes[0]), quint8(signature.size()));
    EXPECT_EQ(bytes.mid(1, signature.size()), signature);
    EXPECT_EQ(bytes.mid(1 + signature.size(), 4), QByteArray("\x64\x00\x00\x00", 4));
    EXPECT_EQ(bytes.right(4), QByteArray(4, '\0'));
    // Each record's length is the picture's size plus 30.
    qsizetype at = 1 + signature.size() + 4;
    int records = 0;
    while (true) {
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + at);
        if (length == 0)
            break;
        const qint32 size = qFromLittleEndian<qint32>(bytes.constData() + at + 4);
        EXPECT_EQ(length, quint32(size) + 30);
        at += 4 + length;
        ++records;
    }
    EXPECT_EQ(records, 2);
    EXPECT_EQ(at + 4, bytes.size());
    QList<DPMemPage> pages;
    ASSERT_TRUE(DViewFolionPagesIterator::Read(path, pages));
    ASSERT_EQ(pages.size(), 2);
    EXPECT_EQ(pages[0].m_nPPIx, 150);
    EXPECT_EQ(pages[1].m_nOrientation, 1);
}

TEST(Store, ViewFileNeverReplacedSilentlyAndNotLeftHalfWritten)
{
    QTemporaryDir dir;
    Printed printed(10);
    const QString path = dir.filePath(QStringLiteral("esistente.vfl"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("mio");
    }
    DViewFolionPagesIterator view(path);
    FolionOutput output;
    try {
        output.Run(printed.printer, view);
        FAIL() << "an existing file was replaced";
    } catch (const DGenericException& e) {
        EXPECT_TRUE(e.GetErrorMessage().contains(QStringLiteral("esiste già")));
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("mio"));
    // With overwriting allowed, it is replaced.
    DViewFolionPagesIterator replace(path, true);
    output.Run(printed.printer, replace);
    EXPECT_GT(QFileInfo(path).size(), 3);

    // An output that stops after its start leaves no file.
    const QString aborted = dir.filePath(QStringLiteral("interrotto.vfl"));
    {
        DViewFolionPagesIterator partial(aborted);
        partial.Start(printed.printer, 1);
        EXPECT_TRUE(QFileInfo::exists(aborted));
        partial.Abort();
    }
    EXPECT_FALSE(QFileInfo::exists(aborted));
    {
        DViewFolionPagesIterator partial(aborted);
        partial.Start(printed.printer, 1);
    }
    EXPECT_FALSE(QFileInfo::exists(aborted));
    // A start that cannot create the file reports it and leaves nothing.
    const QString nowhere = dir.filePath(QStringLiteral("manca/x.vfl"));
    DViewFolionPagesIterator failed(nowhere);
    EXPECT_THROW(failed.Start(printed.printer, 1), DGenericException);
    EXPECT_FALSE(QFileInfo::exists(nowhere));
}

TEST(Store, MetafilesOnePerPageWithoutOverwriting)
{
    QTemporaryDir dir;
    Printed printed(80);
    const int pages = printed.printer.GetTotalPage();
    const QString base = dir.filePath(QStringLiteral("pagina"));
    DMetafileFolionPagesIterator svg(base);
    FolionOutput output;
    output.Run(printed.printer, svg);
    ASSERT_EQ(svg.GetFiles().size(), pages);
    QFile first(base + QStringLiteral("_1.svg"));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray content = first.readAll();
    EXPECT_TRUE(content.contains("<svg"));
    EXPECT_TRUE(content.contains("Voce 1"));
    // A second run finds the files and writes none of them.
    const QDateTime before = QFileInfo(base + QStringLiteral("_1.svg")).lastModified();
    DMetafileFolionPagesIterator again(base);
    EXPECT_THROW(output.Run(printed.printer, again), DGenericException);
    EXPECT_EQ(QFileInfo(base + QStringLiteral("_1.svg")).lastModified(), before);
}

TEST(Store, PageOrderRangesOddEvenCopies)
{
    struct Case
    {
        QList<QPair<int, int>> ranges;
        FolionOutput::Pages pages;
        int copies;
        bool collate;
        QList<int> order;
    };
    const Case cases[] = {
        {{}, FolionOutput::pagesAll, 1, true, {1, 2, 3, 4, 5}},
        {{{2, 4}}, FolionOutput::pagesAll, 1, true, {2, 3, 4}},
        {{{4, 2}, {9, 9}}, FolionOutput::pagesAll, 1, true, {2, 3, 4}},
        {{}, FolionOutput::pagesOdd, 1, true, {1, 3, 5}},
        {{}, FolionOutput::pagesEven, 1, true, {2, 4}},
        {{{1, 2}}, FolionOutput::pagesAll, 2, true, {1, 2, 1, 2}},
        {{{1, 2}}, FolionOutput::pagesAll, 2, false, {1, 1, 2, 2}},
        // Open ranges of a page list ("4-", "-2") and ranges past the end.
        {{{4, std::numeric_limits<int>::max()}}, FolionOutput::pagesAll, 1, true, {4, 5}},
        {{{1, 2}, {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}},
            FolionOutput::pagesAll, 1, true, {1, 2}},
    };
    for (const Case& c : cases) {
        FolionOutput output;
        for (const auto& range : c.ranges)
            output.AddRange(range.first, range.second);
        output.SetPages(c.pages);
        output.SetCopies(c.copies, c.collate);
        EXPECT_EQ(output.GetPageOrder(5), c.order);
    }
    EXPECT_EQ(FolionOutput::MakeFileName(QStringLiteral("Computo: a/b *1*")),
        QStringLiteral("Computo ab 1"));
}

TEST(Store, PrinterOutputWithRangeAndCopies)
{
    QTemporaryDir dir;
    Printed printed(80);
    ASSERT_GE(printed.printer.GetTotalPage(), 2);
    QPrinter qprinter(QPrinter::HighResolution);
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
    qprinter.setOutputFileName(path);
    DPrinterFolionPagesIterator toPrinter(&qprinter);
    FolionOutput output;
    output.AddRange(2, 2);
    output.SetCopies(3, true);
    output.Run(printed.printer, toPrinter);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(
        pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
}

namespace {

QByteArray Le32(qint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

TEST(Store, PageRecordLayout)
{
    QList<DPPagePart> parts;
    parts.append(DPPagePart {DPPagePart::kindRow, 100, 40});
    parts.append(DPPagePart {DPPagePart::kindPageFoot, 20001, 7});
    const QByteArray record = DAvedeer::PageRecord(
        QByteArray("PIC"), 1, 10, 0, QRect(QPoint(5, 6), QPoint(7, 8)), parts);
    const QByteArray expected = Le32(3) + QByteArray("PIC") + Le32(1) + Le32(10) + Le32(0) + Le32(5)
        + Le32(6) + Le32(7) + Le32(8) + Le32(2) + QByteArray(1, char(3)) + Le32(100) + Le32(40)
        + QByteArray(1, char(5)) + Le32(20001) + Le32(7);
    EXPECT_EQ(record.toHex(' '), expected.toHex(' '));

    QByteArray bytes = expected;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DArchive ar(&buffer, DArchive::load);
    DPMemPage page;
    DAvedeer::ReadPageRecord(ar, bytes.size(), page);
    EXPECT_EQ(page.m_nDocument, 1);
    EXPECT_EQ(page.m_nSection, 10);
    EXPECT_EQ(page.m_nRow, 0);
    EXPECT_EQ(page.m_margins, QRect(QPoint(5, 6), QPoint(7, 8)));
    ASSERT_EQ(page.m_parts.size(), 2);
    EXPECT_EQ(page.m_parts[1].kind, DPPagePart::kindPageFoot);
    EXPECT_EQ(page.m_parts[1].id, 20001);
    EXPECT_EQ(page.m_parts[1].extent, 7);
}

TEST(Store, DamagedPageRecordsAreRefused)
{
    const QByteArray ids = Le32(1) + Le32(10) + Le32(0) + Le32(0) + Le32(0) + Le32(0) + Le32(0);
    const QList<QPair<const char*, QByteArray>> cases {
        {"picture longer than the record", Le32(1000) + ids + Le32(0)},
        {"negative picture", Le32(-1) + ids + Le32(0)},
        {"more parts than the record holds", Le32(0) + ids + Le32(2) + QByteArray(9, '\0')},
        {"negative parts", Le32(0) + ids + Le32(-1)},
        {"cut short", Le32(0) + Le32(1) + Le32(10)},
    };
    for (const auto& [name, record] : cases) {
        QByteArray bytes = record;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        DPMemPage page;
        EXPECT_THROW(DAvedeer::ReadPageRecord(ar, bytes.size(), page), DArchiveException) << name;
    }
}
