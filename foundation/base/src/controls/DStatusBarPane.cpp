#include <kernix/DStatusBarPane.h>

#include <QApplication>
#include <QBitmap>
#include <QMainWindow>
#include <QMutex>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

class DStatusBarPaneInternal : public QWidget
{
public:
    explicit DStatusBarPaneInternal(QStatusBar* bar)
        : QWidget(bar)
    {
        m_timer.setParent(this);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { Advance(); });
    }
    ~DStatusBarPaneInternal() override
    {
        if (m_pOwner)
            m_pOwner->m_pPane = nullptr;
    }

    void SetStrip(const QPixmap& strip, unsigned char frames)
    {
        m_nFrames = frames;
        if (!frames || strip.isNull())
            return;
        m_strip = strip;
        // Magenta is the transparent colour of the strips.
        m_strip.setMask(strip.createMaskFromColor(QColor(255, 0, 255)));
        m_size = QSize(strip.width() / frames, strip.height());
    }

    void SetText(const QString& text)
    {
        {
            QMutexLocker lock(m_bThreadSafe ? &m_mutex : nullptr);
            m_strText = text;
        }
        QMetaObject::invokeMethod(
            this, [this] { Refresh(); }, Qt::AutoConnection);
    }

    QString Text() const
    {
        QMutexLocker lock(m_bThreadSafe ? &m_mutex : nullptr);
        return m_strText;
    }

    int Frame() const
    {
        QMutexLocker lock(m_bThreadSafe ? &m_mutex : nullptr);
        return m_nCurrent;
    }

    void Advance()
    {
        if (m_nFrames < 2)
            return;
        {
            QMutexLocker lock(m_bThreadSafe ? &m_mutex : nullptr);
            m_nCurrent = m_nCurrent + 1 >= m_nFrames ? 1 : m_nCurrent + 1;
        }
        update(QRect(QPoint(0, 0), QSize(m_size.width(), height())));
    }

    void Move(unsigned interval)
    {
        if (interval) {
            if (!m_timer.isActive())
                m_timer.start(int(interval));
            return;
        }
        if (!m_timer.isActive())
            return;
        m_timer.stop();
        {
            QMutexLocker lock(m_bThreadSafe ? &m_mutex : nullptr);
            m_nCurrent = 0;
        }
        update();
    }

    QSize sizeHint() const override
    {
        int width = m_nFrames ? m_size.width() : 0;
        const QString text = Text();
        if (!text.isEmpty())
            width += (m_nFrames ? 4 : 0) + fontMetrics().horizontalAdvance(text);
        return QSize(width + 4, qMax(m_size.height(), fontMetrics().height()));
    }

    void Refresh()
    {
        updateGeometry();
        update();
    }

    int m_bThreadSafe = 0;
    DStatusBarPane* m_pOwner = nullptr;
    QTimer m_timer;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QRect r = rect().adjusted(2, 0, -2, 0);
        if (m_nFrames && r.width() >= m_size.width()) {
            const int frame = Frame();
            painter.drawPixmap(QPoint(r.left(), (r.top() + r.bottom() - m_size.height()) / 2),
                m_strip, QRect(QPoint(frame * m_size.width(), 0), m_size));
        }
        if (m_nFrames)
            r.setLeft(r.left() + m_size.width() + 4);
        painter.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs, Text());
    }

private:
    mutable QMutex m_mutex;
    QString m_strText;
    QPixmap m_strip;
    QSize m_size;
    int m_nFrames = 0;
    int m_nCurrent = 0;
};

namespace {

QStatusBar* statusBarOf(QWidget* frame)
{
    if (!frame)
        frame = QApplication::activeWindow();
    if (!frame)
        return nullptr;
    if (auto* main = qobject_cast<QMainWindow*>(frame))
        return main->statusBar();
    return frame->findChild<QStatusBar*>();
}

} // namespace

DStatusBarPane::DStatusBarPane() = default;

DStatusBarPane::~DStatusBarPane()
{
    if (m_bOwner)
        Delete();
}

DStatusBarPane& DStatusBarPane::operator=(const DStatusBarPane& other)
{
    if (this != &other) {
        m_pPane = other.m_pPane;
        m_bOwner = false;
    }
    return *this;
}

bool DStatusBarPane::Create(
    QWidget* frame, const QPixmap& strip, unsigned char frames, const QString& text, int threadSafe)
{
    if (m_pPane)
        return false;
    QStatusBar* bar = statusBarOf(frame);
    if (!bar)
        return false;
    auto* pane = new DStatusBarPaneInternal(bar);
    pane->m_bThreadSafe = threadSafe;
    pane->m_pOwner = this;
    pane->SetStrip(strip, frames);
    // The text sizes the pane; it shows only after SetText.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text)
        + (frames ? strip.width() / frames + 4 : 0) + 4);
    bar->addPermanentWidget(pane);
    m_pPane = pane;
    m_bOwner = true;
    return true;
}

bool DStatusBarPane::Create(QWidget* frame, const QString& text, int threadSafe)
{
    return Create(frame, QPixmap(), 0, text, threadSafe);
}

void DStatusBarPane::SetText(const QString& text)
{
    if (m_pPane)
        m_pPane->SetText(text);
}

QString DStatusBarPane::GetText() const
{
    return m_pPane ? m_pPane->Text() : QString();
}

void DStatusBarPane::Move(unsigned interval)
{
    if (m_pPane)
        m_pPane->Move(interval);
}

void DStatusBarPane::Advance()
{
    if (m_pPane)
        m_pPane->Advance();
}

int DStatusBarPane::GetFrame() const
{
    return m_pPane ? m_pPane->Frame() : 0;
}

bool DStatusBarPane::IsMoving() const
{
    return m_pPane && m_pPane->m_timer.isActive();
}

void DStatusBarPane::Delete()
{
    if (!m_pPane)
        return;
    DStatusBarPaneInternal* pane = m_pPane;
    m_pPane = nullptr;
    pane->m_pOwner = nullptr;
    if (auto* bar = qobject_cast<QStatusBar*>(pane->parentWidget()))
        bar->removeWidget(pane);
    delete pane;
}

DStatusBarPaneInternal* DStatusBarPane::GetPane() const
{
    return m_pPane;
}
