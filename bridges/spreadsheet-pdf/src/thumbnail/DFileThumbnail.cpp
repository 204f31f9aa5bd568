#include "DFileThumbnail.h"

#include <poppler-qt6.h>

#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

#include <memory>

namespace {

constexpr qint64 kMaxPdfBytes = qint64(256) << 20;

QImage PdfPage(const QString& path, int width, int height)
{
    if (QFileInfo(path).size() > kMaxPdfBytes)
        return QImage();
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1)
        return QImage();
    std::unique_ptr<Poppler::Page> page = document->page(0);
    if (!page)
        return QImage();
    const QSizeF points = page->pageSizeF();
    if (points.width() <= 0 || points.height() <= 0)
        return QImage();
    const double scale = qMin(width / points.width(), height / points.height());
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    const QImage image = page->renderToImage(72.0 * scale, 72.0 * scale);
    if (image.isNull())
        return image;
    // Rounding may leave a pixel too many.
    return image.width() > width || image.height() > height
        ? image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : image;
}

QImage Picture(const QString& path, int width, int height)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return QImage();
    reader.setScaledSize(size.scaled(width, height, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage TypeIcon(const QFileInfo& info, int width, int height)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(info);
    if (icon.isNull())
        return QImage();
    const int side = qMin(width, height);
    return icon.pixmap(QSize(side, side)).toImage();
}

} // namespace

namespace DFileThumbnail {

QImage Make(const QString& path, int width, int height)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || width <= 0 || height <= 0)
        return QImage();
    QImage image;
    if (info.isFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        if (type.inherits(QStringLiteral("application/pdf")))
            image = PdfPage(path, width, height);
        else
            image = Picture(path, width, height);
    }
    if (image.isNull())
        image = TypeIcon(info, width, height);
    return image;
}

QImage Fit(const QImage& thumbnail, int width, int height)
{
    if (thumbnail.isNull() || width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_ARGB32);
    if (image.isNull())
        return image;
    image.fill(Qt::black);
    const double scale
        = qMin(double(width) / thumbnail.width(), double(height) / thumbnail.height());
    const int drawnWidth = int(thumbnail.width() * scale);
    const int drawnHeight = int(thumbnail.height() * scale);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(
        QRect((width - drawnWidth) / 2, (height - drawnHeight) / 2, drawnWidth, drawnHeight),
        thumbnail);
    return image;
}

} // namespace DFileThumbnail
