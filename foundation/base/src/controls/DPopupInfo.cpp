#include <kernix/DPopupInfo.h>

#include <kernix/DResourceHandle.h>

#include "library/KernixStrings.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace {

DRichTextReader& reader()
{
    static DRichTextReader r;
    return r;
}

constexpr double kOpacity = 200.0 / 255.0;
constexpr int kFadeMs = 500;
constexpr int kShowMs = 5000;
const QRect kTextRect(8, 12, 492, 118);

class DPopupInfoWindow : public QWidget
{
public:
    explicit DPopupInfoWindow(QWidget* over)
        : QWidget(over, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("DPopupInfo"));

        m_text = new QTextBrowser(this);
        m_text->setObjectName(QStringLiteral("DPopupInfoText"));
        m_text->setFrameShape(QFrame::NoFrame);
        m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_text->viewport()->setAutoFillBackground(false);

        m_close = new QToolButton(this);
        m_close->setObjectName(QStringLiteral("DPopupInfoClose"));
        m_close->setIcon(QIcon(QStringLiteral(":/kernix/icons/1003.svg")));
        m_close->setAutoRaise(true);
        connect(m_close, &QToolButton::clicked, this, &QWidget::close);

        m_timer.setSingleShot(true);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (underMouse())
                m_timer.start(kShowMs);
            else
                close();
        });
    }

    void SetContent(const QByteArray& rtf)
    {
        QTextDocument* document = m_text->document();
        if (!DReadRichText(*document, rtf))
            document->setPlainText(QString::fromUtf8(rtf));

        // The text keeps the width of its box and takes the height it needs.
        document->setTextWidth(kTextRect.width());
        const QSizeF fitted = document->documentLayout()->documentSize();
        const int w = kTextRect.left() + int(std::ceil(fitted.width()));
        const int h = kTextRect.top() + int(std::ceil(fitted.height()));
        m_text->setGeometry(
            kTextRect.left(), kTextRect.top(), w - kTextRect.left(), h - kTextRect.top());
        m_close->setGeometry(w + 2, 10, 16, 16);
        resize(w + 20, h + 20);
    }

    void ShowOver(QWidget* window)
    {
        const QRect area = window ? QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                                  : QApplication::primaryScreen()->availableGeometry();
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(area.center());
        move(frame.topLeft());

        setWindowOpacity(0.0);
        show();
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(kFadeMs);
        fade->setStartValue(0.0);
        fade->setEndValue(kOpacity);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
        m_timer.start(kFadeMs + kShowMs);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_dragFrom = event->globalPosition().toPoint() - frameGeometry().topLeft();
        QWidget::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (event->buttons() & Qt::LeftButton)
            move(event->globalPosition().toPoint() - m_dragFrom);
        QWidget::mouseMoveEvent(event);
    }

private:
    QTextBrowser* m_text = nullptr;
    QToolButton* m_close = nullptr;
    QTimer m_timer;
    QPoint m_dragFrom;
};

} // namespace

void DSetRichTextReader(DRichTextReader r)
{
    reader() = std::move(r);
}

bool DReadRichText(QTextDocument& document, const QByteArray& rtf)
{
    return reader() && reader()(document, rtf);
}

QWidget* DShowPopupInfo(const QByteArray& rtf, QWidget* window)
{
    if (!window)
        window = QApplication::activeWindow();
    auto* popup = new DPopupInfoWindow(window);
    popup->SetContent(rtf);
    popup->ShowOver(window);
    return popup;
}

QWidget* DShowPopupInfo(unsigned rtfResource, QWidget* window)
{
    const DResourceHandle* resources = DGetResourceHandle();
    if (!resources)
        resources = &KernixResources();
    return DShowPopupInfo(resources->LoadResource(QStringLiteral("RTF"), rtfResource), window);
}
