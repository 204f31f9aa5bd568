// Thumbnails of files: the picture itself when it fits the size asked, else the
// thumbnail centred on black at exactly the size asked.

#include "QuarNetTestSupport.h"

#include <quarnet/QuarNet.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>

using namespace QuarNetTest;

namespace {

std::unique_ptr<QImage> Bitmap(const QByteArray& path, int width, int height, int expected = 1)
{
    QImage* image = nullptr;
    EXPECT_EQ(GetFileBitmap(path.constData(), width, height, &image), expected);
    return std::unique_ptr<QImage>(image);
}

TEST(QuarNetThumbnail, PictureAtASmallSizeIsTheThumbnailItself)
{
    QTemporaryDir dir;
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("foto.png")));
    ASSERT_TRUE(picture.save(QFile::decodeName(path)));

    const auto small = Bitmap(path, 100, 80);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->size(), QSize(100, 50));
    EXPECT_EQ(small->pixelColor(50, 25), QColor(Qt::red));

    // Asked at 256 by 200 (256 by 128), then scaled to 300 by 150 and centred.
    const auto large = Bitmap(path, 300, 200);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->size(), QSize(300, 200));
    EXPECT_EQ(large->pixelColor(150, 100), QColor(Qt::red));
    EXPECT_EQ(large->pixelColor(150, 10), QColor(Qt::black));
    EXPECT_EQ(large->pixelColor(150, 189), QColor(Qt::black));
    EXPECT_EQ(large->pixelColor(2, 100), QColor(Qt::red));
}

TEST(QuarNetThumbnail, PdfAndOtherFilesAndMissingOnes)
{
    QTemporaryDir dir;
    const QByteArray pdf = QFile::encodeName(dir.filePath(QStringLiteral("tavola.pdf")));
    {
        QFile file(QFile::decodeName(pdf));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(BuildPdf(
            {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] >>"}));
    }
    const auto page = Bitmap(pdf, 100, 80);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->width(), 100);
    EXPECT_NEAR(page->height(), 67, 1);

    const QByteArray text = QFile::encodeName(dir.filePath(QStringLiteral("note.txt")));
    {
        QFile file(QFile::decodeName(text));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("appunti");
    }
    const auto icon = Bitmap(text, 64, 64);
    ASSERT_TRUE(icon);
    EXPECT_FALSE(icon->isNull());
    EXPECT_LE(icon->width(), 64);

    QImage* untouched = reinterpret_cast<QImage*>(0x1);
    EXPECT_EQ(
        GetFileBitmap(QFile::encodeName(dir.filePath(QStringLiteral("manca.png"))).constData(), 100,
            80, &untouched),
        0);
    EXPECT_EQ(untouched, reinterpret_cast<QImage*>(0x1));
    EXPECT_EQ(GetFileBitmap(nullptr, 100, 80, &untouched), 0);
    EXPECT_EQ(GetFileBitmap(pdf.constData(), 0, 80, &untouched), 0);
    EXPECT_EQ(untouched, reinterpret_cast<QImage*>(0x1));
}

} // namespace
