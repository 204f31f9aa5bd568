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
