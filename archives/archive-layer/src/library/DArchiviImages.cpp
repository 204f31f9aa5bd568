// The bitmaps are drawn rather than stored: each is a small glyph on a
// transparent ground, told apart by shape and colour, so that the images of the
// types, the job and the folder stay distinct in every list.

#include <archivi/DArchiviImages.h>

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviLavoro.h>

#include <poppler-qt6.h>

#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

#include <memory>

namespace {

constexpr int side = 16;

enum Glyph { folder, job, document, question, blank, key, component };

QPixmap glyph(Glyph kind, QColor colour, int size = side)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(colour.darker(160), 1));
    p.setBrush(colour);
    switch (kind) {
    case folder:
        p.drawRect(1, 4, 14, 10);
        p.drawRect(1, 2, 6, 2);
        break;
    case job:
        p.drawRect(2, 5, 12, 9);
        p.drawRect(5, 2, 6, 3);
        break;
    case document:
        p.drawRect(3, 1, 10, 14);
        p.drawLine(5, 5, 11, 5);
        p.drawLine(5, 8, 11, 8);
        break;
    case question:
        p.drawEllipse(2, 2, 12, 12);
        p.drawText(QRect(2, 2, 12, 12), Qt::AlignCenter, QStringLiteral("?"));
        break;
    case blank:
        break;
    case key:
        p.drawEllipse(1, 5, 6, 6);
        p.drawRect(7, 7, 8, 2);
        break;
    case component:
        p.drawRoundedRect(2, 2, 12, 12, 3, 3);
        break;
    }
    return pixmap;
}

DArchiviImageList makeStrip(unsigned id)
{
    switch (id) {
    case 8062:
        return {glyph(job, QColor(0xE0, 0xA0, 0x30))};
    case 8065:
        return {glyph(blank, Qt::white)};
    case 8066:
        return {glyph(question, QColor(0xC0, 0xC0, 0xC0))};
    case 8071:
        return {glyph(folder, QColor(0xF0, 0xD0, 0x60)), glyph(document, QColor(0x90, 0xB0, 0xE0)),
            glyph(document, QColor(0xB0, 0xB0, 0xB0))};
    case 8077: {
        DArchiviImageList list;
        for (int i = 0; i < 10; ++i)
            list << glyph(document, QColor::fromHsv(i * 36, 120, 230));
        return list;
    }
    case 146:
        return {glyph(key, QColor(0xD0, 0xB0, 0x40)), glyph(component, QColor(0x70, 0xC0, 0x70))};
    case 32046:
        return {glyph(folder, QColor(0xF0, 0xD0, 0x60))};
    case 32044:
        return {glyph(folder, QColor(0xF0, 0xD0, 0x60), 32)};
    default:
        return {};
    }
}

QPixmap smallImage(DArchiviCreate* type)
{
    QPixmap image;
    if (type)
        type->ImageSmall(image);
    // A type without an image of its own gets a plain document, so that the
    // positions of the list never shift.
    if (image.isNull())
        image = glyph(document, QColor::fromHsv(type ? (type->GetType() * 21) % 360 : 0, 90, 220));
    return image;
}

QImage pdfPage(const QString& path, int width, int height)
{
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
    QImage image = page->renderToImage(72.0 * scale, 72.0 * scale);
    if (!image.isNull() && (image.width() > width || image.height() > height))
        image = image.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage picture(const QString& path, int width, int height)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return QImage();
    reader.setScaledSize(size.scaled(width, height, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

QImage kindIcon(const QFileInfo& info, int width, int height)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    if (icon.isNull())
        icon = QFileIconProvider().icon(info);
    if (icon.isNull())
        return QImage();
    return icon.pixmap(QSize(qMin(width, height), qMin(width, height))).toImage();
}

} // namespace

DArchiviImageList DArchiviBitmap(unsigned id)
{
    static QHash<unsigned, DArchiviImageList> cache;
    auto found = cache.constFind(id);
    if (found == cache.cend())
        found = cache.insert(id, makeStrip(id));
    return found.value();
}

QIcon DArchiviGetIcon(int type)
{
    if (type == DArchiviCreate::typeLavoro)
        return QIcon(DArchiviBitmap(8062).value(0));
    DArchiviCreate* create = DArchiviCreate::Find(type);
    if (!create)
        return QIcon();
    DArchiviImageList list = DArchiviBitmap(8065);
    list << smallImage(create);
    return QIcon(list.value(1));
}

void DArchiviLoadImage(DArchiviImageList& list, unsigned bitmap, int count, int byType)
{
    list = DArchiviBitmap(bitmap).mid(0, qMax(0, count));
    DArchiviCreate* folderType = &DArchiviCreateCartella::Get();
    if (byType) {
        for (int t = 0; t <= 16; ++t) {
            DArchiviCreate* create = DArchiviCreate::Find(t);
            list << (create ? smallImage(create) : DArchiviBitmap(8066).value(0));
        }
        DArchiviCreate* lavoro = DArchiviCreate::Find(DArchiviCreate::typeLavoro);
        list << smallImage(lavoro ? lavoro : folderType);
        list << smallImage(folderType);
        return;
    }
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        list << smallImage(create);
    list << smallImage(folderType);
}

long DCreateThumbnail(const QString& folder, const QString& name, unsigned long width,
    unsigned long height, QImage* image)
{
    if (!image || width == 0 || height == 0 || width > 4096 || height > 4096)
        return -1;
    const QString path = QDir(folder).filePath(name);
    const QFileInfo info(path);
    if (name.isEmpty() || !info.exists())
        return -2;
    const int w = int(width), h = int(height);
    QImage result;
    if (info.isFile()) {
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
        result = type.inherits(QStringLiteral("application/pdf")) ? pdfPage(path, w, h)
                                                                  : picture(path, w, h);
    }
    if (result.isNull())
        result = kindIcon(info, w, h);
    if (result.isNull())
        return -3;
    *image = result;
    return 0;
}

int DGetFileThumbnail(
    QImage& image, const QString& folder, const QString& name, long width, long height)
{
    if (width <= 0 || height <= 0)
        return 0;
    QImage made;
    if (DCreateThumbnail(folder, name, (unsigned long)width, (unsigned long)height, &made) < 0)
        return 0;
    image = made;
    return 1;
}

int DSaveFileThumbnail(
    const QString& target, const QString& folder, const QString& name, long width, long height)
{
    QImage image;
    if (!DGetFileThumbnail(image, folder, name, width, height))
        return 0;
    image.save(target, "PNG");
    return 1;
}
