#include "FolionTestReport.h"

#include <folion/FolionOutput.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

// Set FOLION_UPDATE_REFERENCE=1 to write the reference files again after an
// intended change of the layout; then look at them before committing.

namespace {

QString DataPath(const char* name)
{
    return QStringLiteral(FOLION_TEST_DATA "/") + QString::fromLatin1(name);
}

bool Updating()
{
    return qEnvironmentVariableIntValue("FOLION_UPDATE_REFERENCE") == 1;
}

// The reference report: three groups of rows with a partial sum each, one long
// description broken over lines and a page break with carried totals.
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

} // namespace

TEST(Render, ReferenceReport)
{
    TestReport report;
    report.process = FillReference;
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    ASSERT_EQ(printer.GetTotalPage(), 2);

    // The text of every page against its reference.
    DTextFolionPagesIterator text;
    printer.PrintPages(&text);
    const QString textPath = DataPath("reference_report.txt");
    if (Updating()) {
        QFile file(textPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.GetText().toUtf8());
    }
    QFile expected(textPath);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << textPath.toStdString();
    EXPECT_EQ(text.GetText().toStdString(), QString::fromUtf8(expected.readAll()).toStdString());

    // The second page (carried totals at its head) against its image, within a
    // tolerance for the rasteriser's antialiasing.
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(2, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    const QString imagePath = DataPath("reference_report_2.png");
    if (Updating()) {
        ASSERT_TRUE(image.save(imagePath));
    }
    QImage reference(imagePath);
    ASSERT_FALSE(reference.isNull()) << imagePath.toStdString();
    reference = reference.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), reference.size());
    int differing = 0;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(b[x]) < 128)
                ++ink;
            if (std::abs(qGray(a[x]) - qGray(b[x])) > 96)
                ++differing;
        }
    }
    EXPECT_GT(ink, 1000);
    EXPECT_LT(differing, image.width() * image.height() / 500) << differing << " pixels differ";
    printer.EndAvedeing();
}

TEST(Render, SectionAndRowFramesAndBackgrounds)
{
    TestReport report;
    report.process = [](TestReport& r) {
        for (int i = 1; i <= 3; ++i)
            r.Item(QStringLiteral("Voce %1").arg(i), i, 10.0 * i);
    };
    report.m_section.SetTopBorder(DPBorder(30, DPBorder::solid));
    report.m_section.SetLeftBorder(DPBorder(30, DPBorder::solid));
    report.m_section.SetBackColor(0xE0FFFF); // light yellow as 0x00BBGGRR
    report.m_row.SetRightBorder(DPBorder(30, DPBorder::solid));
    report.m_row.SetBorder(DPBorder(30, DPBorder::solid));
    report.m_amount.SetBackColor(0x0000FF); // red
    DAvedeer printer;
    SetupTestPrinter(printer, 150);
    printer.PrintAdd(&report);
    printer.PreparePrinting();
    ASSERT_EQ(printer.WaitEnd(), DAvedeer::stateEnded) << printer.GetErrorMessage().toStdString();
    DPMemPage page;
    ASSERT_EQ(printer.LoadPage(1, page), 1);
    const QImage image = FolionRenderPage(page, 150);
    const QRect area = report.m_section.GetDrawRect();

    // Frame lines halfway between the sheet's edges and the drawing area, the
    // background inside the area.
    EXPECT_LT(qGray(image.pixel(area.center().x(), area.top() / 2 + 1)), 64);
    EXPECT_LT(qGray(image.pixel(area.left() / 2 + 1, area.center().y())), 64);
    EXPECT_EQ(image.pixel(area.center().x(), area.bottom() - 10), qRgb(0xFF, 0xFF, 0xE0));
    // Outside the area the sheet stays white.
    EXPECT_EQ(image.pixel(area.left() / 4, area.top() / 4), qRgb(0xFF, 0xFF, 0xFF));

    int red = 0;
    for (int y = area.top(); y < area.center().y(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == qRgb(0xFF, 0, 0))
                ++red;
    // Three cells of the amount column, minus the digits drawn on them.
    const int cell = report.m_row.GetColumnPixelWidth(2);
    EXPECT_GT(red, cell * 3 * 10);

    // The row's right edge: a dark column of pixels beside the red cells.
    const int right = report.m_row.GetRowLeft() + report.m_row.GetRowWidth() - 1;
    int dark = 0;
    for (int y = area.top(); y < area.center().y(); ++y)
        if (qGray(image.pixel(right, y)) < 64)
            ++dark;
    EXPECT_GT(dark, 3 * 10);
    printer.EndAvedeing();
}
