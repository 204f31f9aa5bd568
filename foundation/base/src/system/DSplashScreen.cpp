// The splash window.

#include <kernix/DSplashScreen.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

struct SplashState
{
    int enabled = 1;
    QString folder;
    unsigned identifier = 0;
    QPointer<CSplashWnd> splash;
};

SplashState& state()
{
    static SplashState s;
    return s;
}

QPixmap loadPicture(const QString& folder, unsigned identifier)
{
    const QString base = folder + QLatin1Char('/') + QString::number(identifier & 0xFFFF);
    QPixmap picture;
    if (QFile::exists(base + QStringLiteral(".png"))) {
        picture.load(base + QStringLiteral(".png"), "PNG");
        return picture;
    }
    picture.load(base + QStringLiteral(".bmp"), "BMP");
    return picture;
}

} // namespace

CSplashWnd::CSplashWnd(const QPixmap& picture, QWidget* parent)
    : QWidget(
        parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
    , m_picture(picture)
{
    setAttribute(Qt::WA_DeleteOnClose);
    m_nLineHeight = fontMetrics().height();
    setFixedSize(m_picture.deviceIndependentSize().toSize());
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd()
{
    if (state().splash == this)
        state().splash = nullptr;
}

void CSplashWnd::SetMessage(const QString& text)
{
    m_strMessage = text;
    repaint();
}

QPoint CSplashWnd::MessagePosition() const
{
    return QPoint(60, height() - m_nLineHeight - 10);
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_picture);
    if (m_strMessage.isEmpty())
        return;
    painter.setPen(Qt::white);
    const QPoint at = MessagePosition();
    painter.drawText(QRect(at.x(), at.y(), width(), m_nLineHeight),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, m_strMessage);
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
        // The press that hides the splash goes no further.
        qApp->removeEventFilter(this);
        QMetaObject::invokeMethod(
            qApp, [] { SplashScreenHide(); }, Qt::QueuedConnection);
        hide();
        return true;
    default:
        return false;
    }
}

void SplashScreenBitmap(const QString& folder, unsigned identifier)
{
    state().folder = folder;
    state().identifier = identifier;
}

void SplashScreenEnable(int enable)
{
    state().enabled = enable;
}

void SplashScreenShow(QWidget* parent)
{
    SplashState& s = state();
    if (!s.enabled || s.splash || s.folder.isEmpty() || (s.identifier & 0xFFFF) == 0)
        return;
    const QPixmap picture = loadPicture(s.folder, s.identifier);
    if (picture.isNull())
        return;
    auto* splash = new CSplashWnd(picture, parent);
    s.splash = splash;
    const QRect area = parent
        ? parent->window()->geometry()
        : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry()
                                            : QRect());
    if (area.isValid())
        splash->move(area.center() - splash->rect().center());
    splash->show();
    splash->repaint();
}

void SplashScreenMessage(const QString& text)
{
    if (CSplashWnd* splash = state().splash)
        splash->SetMessage(text);
}

void SplashScreenHide()
{
    CSplashWnd* splash = state().splash;
    if (!splash)
        return;
    state().splash = nullptr;
    qApp->removeEventFilter(splash);
    splash->hide();
    splash->deleteLater();
    if (QWidget* main = QApplication::activeWindow())
        main->repaint();
}

CSplashWnd* SplashScreenWindow()
{
    return state().splash;
}
