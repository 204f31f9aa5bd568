#include <kernix/DProgress.h>

#include <kernix/DArchive.h>
#include <kernix/DResourceLanguage.h>

#include "library/KernixStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QIODevice>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QVBoxLayout>

// How a progress object finds where to show itself: the owner window is disabled
// for the length of the operation, so Esc cannot reach any of its widgets; an
// application-wide event filter, installed while the object lives, takes the key
// before it is delivered. Pending events run at every percent step and text change,
// and at CheckCancel at most every few milliseconds, so a loop that polls
// CheckCancel per row does not spend its time in the event loop.

namespace {

const char kStepProperty[] = "kernixProgressStep";
constexpr qint64 kCancelPumpMs = 15;

QElapsedTimer& pumpClock()
{
    static QElapsedTimer timer;
    if (!timer.isValid())
        timer.start();
    return timer;
}

// The shared progress window: a text and a bar, no buttons; Esc and closing are
// left to the progress object.
class DProgressDialog : public QDialog
{
public:
    DProgressDialog()
        : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
    {
        setObjectName(QStringLiteral("1015"));
        setWindowTitle(QStringLiteral("Quarvel"));
        setModal(false);
        auto* layout = new QVBoxLayout(this);
        text = new QLabel(this);
        text->setObjectName(QStringLiteral("1122"));
        text->setWordWrap(true);
        text->setMinimumWidth(330);
        bar = new QProgressBar(this);
        bar->setObjectName(QStringLiteral("1058"));
        layout->addWidget(text);
        layout->addWidget(bar);
    }

    void reject() override { }

    QLabel* text;
    QProgressBar* bar;
    int useCount = 0;

protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

QPointer<DProgressDialog>& sharedDialog()
{
    static QPointer<DProgressDialog> dialog;
    return dialog;
}

bool hasWidgets()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The application's main window: the first visible frame that offers progress, else
// the first visible main window.
QWidget* mainWindow()
{
    if (!hasWidgets())
        return nullptr;
    QWidget* fallback = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        if (dynamic_cast<DProgressFrame*>(widget))
            return widget;
        if (!fallback && qobject_cast<QMainWindow*>(widget))
            fallback = widget;
    }
    return fallback;
}

// MulDiv: the product divided, rounded to the nearest integer, halves away from zero.
int mulDiv(qint64 value, qint64 numerator, qint64 denominator)
{
    if (denominator == 0)
        return 0;
    const qint64 product = value * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const qint64 a = product < 0 ? -product : product;
    const qint64 b = denominator < 0 ? -denominator : denominator;
    const qint64 rounded = (2 * a + b) / (2 * b);
    return int(negative ? -rounded : rounded);
}

} // namespace

// ---- frames ----------------------------------------------------------------------

DProgressFrame::DProgressFrame() = default;
DProgressFrame::~DProgressFrame() = default;

QStatusBar* DProgressFrame::GetProgressStatusBar() const
{
    auto* frame = dynamic_cast<const QMainWindow*>(this);
    return frame ? frame->statusBar() : nullptr;
}

QProgressBar* DProgressFrame::ProgressCreate()
{
    QStatusBar* status = GetProgressStatusBar();
    if (!status)
        return nullptr;
    if (!m_pBar) {
        m_pBar = new QProgressBar(status);
        m_pBar->setMaximumWidth(200);
        status->addPermanentWidget(m_pBar);
    }
    ++m_nRequests;
    m_pBar->show();
    return m_pBar;
}

void DProgressFrame::ProgressDestroy()
{
    if (m_nRequests > 0)
        --m_nRequests;
    if (m_nRequests == 0 && m_pBar)
        m_pBar->hide();
}

void DProgressFrame::SetMessageText(const QString& text)
{
    if (QStatusBar* status = GetProgressStatusBar())
        status->showMessage(text);
}

QString DProgressFrame::GetMessageText() const
{
    QStatusBar* status = GetProgressStatusBar();
    return status ? status->currentMessage() : QString();
}

// ---- the progress object -----------------------------------------------------------

class DProgress::EscFilter : public QObject
{
public:
    explicit EscFilter(DProgress* progress)
        : m_pProgress(progress)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_pProgress->m_bCancelEnabled) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape || key == Qt::Key_Cancel) {
                m_pProgress->m_bCancelled = true;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    DProgress* m_pProgress;
};

void DProgress::Init()
{
    m_pFrame = nullptr;
    m_pFrameWidget = nullptr;
    m_pOwner = nullptr;
    m_pControl = nullptr;
    m_pText = nullptr;
    if (hasWidgets()) {
        m_pFilter = new EscFilter(this);
        qApp->installEventFilter(m_pFilter);
    }
}

DProgress::DProgress(QWidget* parent, int dialog)
{
    Init();
    DisableParent(parent);

    QWidget* frame = m_pOwner;
    if (!frame || !dynamic_cast<DProgressFrame*>(frame))
        frame = mainWindow();
    m_pFrameWidget = frame;
    m_pFrame = dynamic_cast<DProgressFrame*>(frame);

    if (dialog == 0 && m_pFrame && frame->isVisible()) {
        m_pText = nullptr;
        m_pControl = m_pFrame->ProgressCreate();
        if (!m_pControl) {
            QWidget* main = mainWindow();
            if (main && main != frame) {
                m_pFrameWidget = main;
                m_pFrame = dynamic_cast<DProgressFrame*>(main);
                m_pControl = m_pFrame ? m_pFrame->ProgressCreate() : nullptr;
            }
        }
    }
    if (m_pControl) {
        InitDefaultByControls();
        Push();
        ShowMessage();
        if (sharedDialog()) {
            ++sharedDialog()->useCount;
            m_bUsesDialog = true;
        }
    } else if (hasWidgets()) {
        if (!sharedDialog())
            sharedDialog() = new DProgressDialog;
        DProgressDialog* shared = sharedDialog();
        if (shared->useCount <= 0) {
            DUseResourceLanguage use(KernixResourceLanguage());
            shared->show();
            shared->raise();
            shared->useCount = 0;
        }
        m_pControl = shared->bar;
        m_pText = shared->text;
        m_bUsesDialog = true;
        InitDefaultByControls();
        Push();
        ShowMessage();
        ++shared->useCount;
    }
    BeginWait();
    InitProgress();
}

DProgress::DProgress(QProgressBar* control, QWidget* textWindow)
{
    Init();
    m_pControl = control;
    m_pText = textWindow;
    DisableParent(control ? control->parentWidget() : nullptr);
    if (sharedDialog()) {
        ++sharedDialog()->useCount;
        m_bUsesDialog = true;
    }
    BeginWait();
    InitProgress();
}

DProgress::~DProgress()
{
    if (m_pFrame && m_pFrameWidget && m_pFrameWidget->isVisible()) {
        Pop();
        m_pFrame->ProgressDestroy();
    }
    ReEnableParent();
    if (DProgressDialog* shared = sharedDialog(); shared && m_bUsesDialog) {
        if (--shared->useCount <= 0)
            delete shared;
    }
    if (m_bWaitCursor)
        QApplication::restoreOverrideCursor();
    delete m_pFilter;
}

void DProgress::BeginWait()
{
    if (hasWidgets()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_bWaitCursor = true;
    }
}

void DProgress::DisableParent(QWidget* parent)
{
    QWidget* owner = parent ? parent->window() : mainWindow();
    if (!owner && hasWidgets())
        owner = QApplication::activeWindow();
    m_pOwner = owner;
    if (owner && owner->isEnabled()) {
        owner->setEnabled(false);
        m_bOwnerDisabled = true;
    }
}

void DProgress::ReEnableParent()
{
    if (m_bOwnerDisabled && m_pOwner)
        m_pOwner->setEnabled(true);
    m_bOwnerDisabled = false;
}

void DProgress::InitProgress()
{
    if (m_pControl)
        m_pControl->setRange(0, 100);
    m_nPos = m_nLower;
    m_nLastPercent = 0;
    if (m_pControl)
        m_pControl->setValue(0);
    EnableProgress(1);
}

void DProgress::InitDefaultByControls()
{
    if (!m_pControl)
        return;
    const bool marquee = m_pControl->minimum() == 0 && m_pControl->maximum() == 0;
    if (!marquee) {
        m_nLower = m_pControl->minimum();
        m_nUpper = std::max(m_pControl->maximum(), m_nLower + 1);
    }
    bool ok = false;
    const int step = m_pControl->property(kStepProperty).toInt(&ok);
    if (ok)
        m_nStep = step;
    m_bProgressEnabled = !marquee;

    QString text;
    if (m_pText)
        text = m_pText->property("text").toString();
    else if (m_pFrame)
        text = m_pFrame->GetMessageText();

    const QString hint = KernixLoadString(KernixString::ProgressEscHintRead);
    if (!hint.isEmpty())
        text.remove(hint);
    if (text.isEmpty())
        return;
    const QString stepStart = KernixLoadString(KernixString::ProgressStepRead);
    const qsizetype at = stepStart.isEmpty() ? -1 : text.indexOf(stepStart);
    if (at >= 0) {
        const qsizetype close = text.indexOf(u')', at + stepStart.size());
        text.remove(at, close < 0 ? text.size() - at : close - at + 1);
    }
    // Title before the first separator; the step name between the first and the
    // second is dropped; the status is everything after the second.
    QString title;
    QString status;
    int separators = 0;
    for (const QChar c : text) {
        if (c == u'-' || c == u':') {
            ++separators;
            continue;
        }
        if (separators == 0)
            title.append(c);
        else if (separators >= 2)
            status.append(c);
    }
    m_strTitle = title;
    m_strStatus = status;
}

void DProgress::SetTitle(const QString& title)
{
    m_strTitle = title;
    ShowMessage();
}

void DProgress::SetStatus(const QString& status)
{
    m_strStatus = status;
    ShowMessage();
}

void DProgress::AddCheck(const QString& name)
{
    m_checks.append(name);
    ShowMessage();
}

void DProgress::SetCheck(int index)
{
    m_nCheck = index;
    ShowMessage();
    SetRange(0, 100);
    SetPos(0);
}

void DProgress::EnableCancel(int enable)
{
    m_bCancelEnabled = enable != 0;
    ShowMessage();
}

void DProgress::EnableProgress(int enable)
{
    m_bProgressEnabled = enable != 0;
    if (!m_pControl)
        return;
    if (m_bProgressEnabled) {
        m_pControl->setRange(0, 100);
        m_pControl->setValue(std::clamp(m_nLastPercent, 0, 100));
    } else {
        // A range of 0..0 makes the bar run without a position.
        m_pControl->setRange(0, 0);
    }
}

void DProgress::SetRange(int lower, int upper)
{
    m_nLower = lower;
    m_nUpper = upper < lower + 1 ? lower + 1 : upper;
    SetProgressPos();
}

void DProgress::AddRange(int add)
{
    m_nUpper += add;
    if (m_nUpper < m_nLower + 1)
        m_nUpper = m_nLower + 1;
    SetProgressPos();
}

int DProgress::SetPos(int pos)
{
    const int old = m_nPos;
    if (pos != m_nPos) {
        m_nPos = pos;
        SetProgressPos();
    }
    return old;
}

int DProgress::SetPos(DArchive& ar)
{
    QIODevice* file = ar.GetFile();
    const qint64 size = file ? file->size() : 0;
    const qint64 at = file ? file->pos() : 0;
    return SetPos(size > 0 ? mulDiv(at, 100, size) : 0);
}

int DProgress::SetStep(int step)
{
    const int old = m_nStep;
    m_nStep = step;
    if (m_pControl)
        m_pControl->setProperty(kStepProperty, step);
    return old;
}

int DProgress::StepIt()
{
    return SetPos(m_nPos + m_nStep);
}

int DProgress::OffsetPos(int offset)
{
    return SetPos(m_nPos + offset);
}

int DProgress::SetEnd()
{
    return SetPos(m_nUpper);
}

int DProgress::CheckCancel()
{
    PumpMessages(false);
    return m_bCancelled ? 1 : 0;
}

void DProgress::Push()
{
    m_stack.push_front(Stack_t {m_strStatus, m_strTitle, m_bProgressEnabled, m_nCheck, m_nLower,
        m_nUpper, m_nStep, m_nPos});
    m_nLower = 0;
    m_nUpper = 100;
    m_nPos = 0;
    SetProgressPos();
}

void DProgress::Pop()
{
    if (m_stack.empty())
        return;
    const Stack_t level = m_stack.front();
    m_stack.pop_front();
    m_strTitle = level.title;
    m_strStatus = level.status;
    m_nCheck = level.checkIndex;
    EnableProgress(level.progressEnabled);
    SetRange(level.lower, level.upper);
    SetStep(level.step);
    SetPos(level.pos);
    ShowMessage();
}

void DProgress::SetProgressPos()
{
    const int percent = mulDiv(qint64(m_nPos) - m_nLower, 100, qint64(m_nUpper) - m_nLower);
    if (percent == m_nLastPercent)
        return;
    PumpMessages(true);
    m_nLastPercent = percent;
    if (m_pControl && m_bProgressEnabled)
        m_pControl->setValue(std::clamp(percent, 0, 100));
}

void DProgress::PumpMessages(bool always)
{
    if (!QCoreApplication::instance())
        return;
    const qint64 now = pumpClock().elapsed();
    if (!always && now - m_nLastPump < kCancelPumpMs)
        return;
    m_nLastPump = now;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString DProgress::GetMessage() const
{
    QString text = m_strTitle;
    const bool step = m_nCheck >= 0 && m_nCheck < m_checks.size();
    if (step) {
        if (!text.isEmpty())
            text += QStringLiteral(": ");
        const QByteArray name = m_checks[m_nCheck].toUtf8();
        text += KernixFormatString(
            KernixString::ProgressStep, name.constData(), m_nCheck + 1, int(m_checks.size()));
    }
    if (!m_strStatus.isEmpty()) {
        if (!text.isEmpty())
            text += step ? QStringLiteral(" - ") : QStringLiteral(": ");
        text += m_strStatus;
    }
    if (m_bCancelEnabled)
        text += KernixLoadString(KernixString::ProgressEscHint);
    return text;
}

void DProgress::ShowMessage()
{
    const QString text = GetMessage();
    if (m_pText)
        m_pText->setProperty("text", text);
    if (m_pFrame && m_pFrameWidget)
        m_pFrame->SetMessageText(text);
    PumpMessages(true);
}

QWidget* DProgress::GetSharedDialog()
{
    return sharedDialog();
}
