// Paths, the image open dialog and help.

#include <kernix/DPath.h>

#include <kernix/DRegistry.h>
#include <kernix/Kernix.h>

#include "library/KernixStrings.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QPainter>
#include <QUrlQuery>
#include <QVBoxLayout>

int DPathCreate(const QString& path)
{
    const QString native = QDir::fromNativeSeparators(path);
    const qsizetype slash = native.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return 1; // a bare file name has no folder to make
    const QString folder = slash == 0 ? QStringLiteral("/") : native.left(slash);
    if (QFileInfo(folder).isDir())
        return 1;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? 1 : 0;
}

QString DPathRemoveInvalidChars(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        switch (c.unicode()) {
        case '\\':
        case ':':
        case '/':
        case '"':
        case '*':
        case '?':
        case '%':
        case '<':
        case '>':
        case '|':
            c = QLatin1Char(' ');
            break;
        case 0xE0:
            c = QLatin1Char('a');
            break;
        case 0xE8:
        case 0xE9:
            c = QLatin1Char('e');
            break;
        case 0xEC:
            c = QLatin1Char('i');
            break;
        case 0xF2:
            c = QLatin1Char('o');
            break;
        case 0xF9:
            c = QLatin1Char('u');
            break;
        default:
            break;
        }
    }
    if (result.isEmpty())
        result = QStringLiteral(" ");
    return result;
}

QString DFileNameUnique(const QString& path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString folder = info.path();
    const QString name = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < INT_MAX; ++n) {
        const QString candidate
            = QDir(folder).filePath(QStringLiteral("%1(%2)%3").arg(name).arg(n).arg(suffix));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return path;
}

// ---- image dialog --------------------------------------------------------------

DFileOpenImageView::DFileOpenImageView(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(117, 108);
}

DFileOpenImageView::~DFileOpenImageView() = default;

bool DFileOpenImageView::SetImage(const QString& path)
{
    if (path.isEmpty())
        return false;
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    m_image = QPixmap::fromImage(image);
    m_bHasImage = true;
    update();
    return true;
}

QRect DFileOpenImageView::FittedBox(const QSize& image, const QSize& view)
{
    const int width = view.width() - 2;
    const int height = view.height() - 2;
    if (image.isEmpty() || width <= 0 || height <= 0)
        return QRect(0, 0, 2, 2);
    int scaledHeight = height;
    int scaledWidth = int(qint64(image.width()) * height / image.height());
    if (scaledWidth > width) {
        scaledWidth = width;
        scaledHeight = int(qint64(image.height()) * width / image.width());
    }
    return QRect(0, 0, scaledWidth + 2, scaledHeight + 2);
}

void DFileOpenImageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!m_bHasImage) {
        painter.fillRect(rect(), Qt::white);
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        return;
    }
    const QRect box = FittedBox(m_image.size(), size());
    painter.fillRect(
        QRect(box.right() + 1, 0, width() - box.width(), height()), QColor(192, 192, 192));
    painter.fillRect(
        QRect(0, box.bottom() + 1, box.width(), height() - box.height()), QColor(192, 192, 192));
    painter.fillRect(box, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawPixmap(box.adjusted(1, 1, -1, -1), m_image);
}

DFileOpenImage::DFileOpenImage(QWidget* parent)
    : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(QStringLiteral("bmp"));
    setNameFilter(KernixLoadString(KernixString::BitmapFiles) + QStringLiteral(" (*.bmp)"));
    auto* group = new QGroupBox(KernixLoadString(KernixString::ImagePreview), this);
    m_pView = new DFileOpenImageView(group);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pView);
    m_pLink = new QCheckBox(KernixLoadString(KernixString::ImageLink), this);
    m_pLink->setChecked(m_bLink);
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int column = grid->columnCount();
        grid->addWidget(group, 0, column, grid->rowCount() - 1, 1);
        grid->addWidget(m_pLink, grid->rowCount() - 1, column);
    }
    connect(this, &QFileDialog::currentChanged, m_pView,
        [this](const QString& path) { m_pView->SetImage(path); });
    connect(m_pLink, &QCheckBox::toggled, this, [this](bool on) { m_bLink = on ? 1 : 0; });
}

DFileOpenImage::~DFileOpenImage() = default;

// ---- help ----------------------------------------------------------------------

namespace {

QString& helpFolder()
{
    static QString folder;
    return folder;
}

std::function<void(const QUrl&)>& helpViewer()
{
    static std::function<void(const QUrl&)> viewer;
    return viewer;
}

int openHelp(const QString& file, const QString& page, const QString& query = QString())
{
    if (helpFolder().isEmpty())
        helpFolder() = DHelpGetPath();
    QUrl url = QUrl::fromLocalFile(QDir(helpFolder()).filePath(file + QLatin1Char('/') + page));
    if (!query.isEmpty()) {
        QUrlQuery q;
        q.addQueryItem(QStringLiteral("find"), query);
        url.setQuery(q);
    }
    if (helpViewer())
        helpViewer()(url);
    else
        QDesktopServices::openUrl(url);
    return 1;
}

} // namespace

QString DHelpGetPath()
{
    QString path
        = DConfigRegistry().GetProfileStringA(QStringLiteral("Program"), QStringLiteral("Help"));
    if (path.isEmpty())
        path = DRegistry().GetProfileStringA(QStringLiteral("Program"), QStringLiteral("Help"));
    if (path.isEmpty())
        path = QDir(DGetRunFolder()).filePath(QStringLiteral("Guida"));
    return path;
}

void DHelpSetPath(const QString& path)
{
    DConfigRegistry().WriteProfileStringA(QStringLiteral("Program"), QStringLiteral("Help"), path);
    helpFolder().clear();
}

int DHelpShow(const QString& file, const QString& topic)
{
    return openHelp(file, topic);
}

int DHelpContents(const QString& file)
{
    return openHelp(file, QStringLiteral("index.html"));
}

int DHelpFind(const QString& file, const QString& text)
{
    return openHelp(file, QStringLiteral("index.html"), text);
}

int DHelp(const QString& file, long contextId)
{
    if (contextId == 0)
        return 0;
    return openHelp(file, QString::number(contextId) + QStringLiteral(".html"));
}

void DHelpSetViewer(std::function<void(const QUrl&)> viewer)
{
    helpViewer() = std::move(viewer);
}
