#include <kernix/DImageManager.h>

#include <QHash>
#include <QImage>
#include <QPixmap>

namespace {
QHash<unsigned, QIcon>& icons()
{
    static QHash<unsigned, QIcon> map;
    return map;
}

// Icons of one size, by size and command.
QHash<quint64, QIcon>& sizedIcons()
{
    static QHash<quint64, QIcon> map;
    return map;
}

quint64 sizedKey(unsigned command, int size)
{
    return (quint64(quint32(size)) << 32) | command;
}
} // namespace

void DImageManager::SetIcon(unsigned command, const QIcon& icon)
{
    icons().insert(command, icon);
}

QIcon DImageManager::GetIcon(unsigned command)
{
    return icons().value(command);
}

bool DImageManager::HasIcon(unsigned command)
{
    return icons().contains(command);
}

void DImageManager::SetIcon(unsigned command, const QIcon& icon, int size)
{
    sizedIcons().insert(sizedKey(command, size), icon);
}

int DImageManager::SetIcons(const QImage& strip, const QList<unsigned>& commands, const QSize& size)
{
    if (strip.isNull() || size.isEmpty())
        return 0;
    QImage source = strip.convertToFormat(QImage::Format_ARGB32);
    if (!strip.hasAlphaChannel()) {
        const QRgb magenta = qRgb(255, 0, 255);
        for (int y = 0; y < source.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
            for (int x = 0; x < source.width(); ++x) {
                if (line[x] == magenta)
                    line[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    const int count = int(qMin<qsizetype>(commands.size(), source.width() / size.width()));
    for (int i = 0; i < count; ++i) {
        const QImage picture = source.copy(i * size.width(), 0, size.width(), size.height());
        SetIcon(commands.at(i), QIcon(QPixmap::fromImage(picture)), size.width());
    }
    return count;
}

QIcon DImageManager::GetIcon(unsigned command, int size)
{
    const auto it = sizedIcons().constFind(sizedKey(command, size));
    return it != sizedIcons().constEnd() ? it.value() : GetIcon(command);
}

bool DImageManager::HasIcon(unsigned command, int size)
{
    return sizedIcons().contains(sizedKey(command, size));
}
