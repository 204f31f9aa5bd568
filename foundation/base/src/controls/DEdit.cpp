// The edit-validation gate.
//
// Qt gives no way to cancel a focus change once it is under way, so the gate
// acts on the input that would cause one, before any widget sees it: mouse
// presses are caught where they reach the top-level window (before Qt hands the
// focus to the clicked widget), Tab and Enter where they reach the edit, shortcut
// activations where they reach their target, and close requests where they reach
// the window. A refused input is swallowed. Focus moves that bypass all of these
// (a program calling setFocus) are checked just after the fact: the edit stays in
// its edit state, the move is validated once the event loop is back, and a refusal
// gives the focus back to the edit.

#include <kernix/DEdit.h>

#include <kernix/DException.h>

#include "library/KernixStrings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

class ErrorDlg : public QDialog
{
public:
    ErrorDlg()
        : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
    {
        setObjectName(QStringLiteral("Editazione"));
        setWindowTitle(KernixLoadString(KernixString::EditErrorCaption));
        auto* icon = new QLabel(this);
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
        m_pText = new QLabel(this);
        m_pText->setObjectName(QStringLiteral("message"));
        m_pText->setAlignment(Qt::AlignCenter);
        m_pText->setWordWrap(true);
        m_pText->setMinimumWidth(220);
        m_pOk = new QPushButton(
            KernixLoadString(KernixString::CaptionOk).remove(QLatin1Char('&')), this);
        m_pOk->setDefault(true);
        connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
        auto* row = new QHBoxLayout;
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(m_pText, 1);
        auto* column = new QVBoxLayout(this);
        column->addLayout(row);
        column->addWidget(m_pOk, 0, Qt::AlignHCenter);
    }

    void SetMessage(const QString& text) { m_pText->setText(text); }
    QString GetMessage() const { return m_pText->text(); }

    // Shown modally on the window of the active edit; the focus returns to the
    // edit afterwards.
    int DoModal(QWidget* edit)
    {
        QApplication::beep();
        m_bShowing = true;
        QWidget* owner = edit ? edit->window() : QApplication::activeWindow();
        if (owner && owner != this)
            setParent(owner, windowFlags());
        setWindowModality(Qt::ApplicationModal);
        m_pOk->setFocus();
        const int result = exec();
        hide();
        setParent(nullptr, windowFlags());
        if (edit) {
            edit->activateWindow();
            edit->setFocus(Qt::OtherFocusReason);
        }
        m_bShowing = false;
        return result;
    }

    bool IsShowing() const { return m_bShowing; }

private:
    QLabel* m_pText = nullptr;
    QPushButton* m_pOk = nullptr;
    bool m_bShowing = false;
};

class GateFilter : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct Gate
{
    QPointer<ErrorDlg> dialog;
    QPointer<QWidget> edit;
    QPointer<QObject> notify;
    GateFilter* filter = nullptr;
    int validate = 1;
    QPointer<QWidget> nextFocus;
    unsigned commandId = 0;
    bool approved = false; // the input that moves the focus was validated
    bool pending = false; // a focus move is waiting for its validation
};

Gate& gate()
{
    static Gate g;
    return g;
}

ErrorDlg* dialog()
{
    Gate& g = gate();
    if (!g.dialog)
        g.dialog = new ErrorDlg;
    return g.dialog;
}

bool showing()
{
    return gate().dialog && gate().dialog->IsShowing();
}

bool inErrorDialog(QWidget* w)
{
    return w && gate().dialog && (w == gate().dialog || gate().dialog->isAncestorOf(w));
}

bool isCancelButton(QWidget* w)
{
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button)
        return false;
    if (button->property("kernixCancel").toBool())
        return true;
    for (QWidget* p = button->parentWidget(); p; p = p->parentWidget()) {
        if (auto* box = qobject_cast<QDialogButtonBox*>(p))
            return box->buttonRole(button) == QDialogButtonBox::RejectRole;
        if (p->isWindow())
            break;
    }
    return false;
}

// The list of a combo box is a popup of its own; choosing in it is part of the
// combo's editing, not a move away.
bool isComboList(QWidget* w)
{
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* view = qobject_cast<QAbstractItemView*>(p)) {
            for (QWidget* q = view->parentWidget(); q; q = q->parentWidget())
                if (qobject_cast<QComboBox*>(q) || q->inherits("QComboBoxPrivateContainer"))
                    return true;
        }
        if (p->inherits("QComboBoxPrivateContainer"))
            return true;
    }
    return false;
}

unsigned commandOf(QWidget* w)
{
    if (auto* tool = qobject_cast<QToolButton*>(w))
        if (QAction* action = tool->defaultAction())
            return action->data().toUInt();
    return 0;
}

QWidget* widgetOfWindow(QObject* window)
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* top : tops)
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// The widget that Tab (or Backtab) would give the focus to.
QWidget* nextInTabOrder(QWidget* edit, bool forward)
{
    QWidget* window = edit->window();
    QWidget* w = edit;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == edit)
            return nullptr;
        if (w->window() == window && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(window) && !w->focusProxy())
            return w;
    }
}

QAbstractButton* defaultButton(QWidget* window)
{
    const auto buttons = window->findChildren<QPushButton*>();
    for (QPushButton* b : buttons)
        if (b->isDefault() && b->isEnabled() && b->isVisibleTo(window))
            return b;
    return nullptr;
}

// The validation of a press aimed at w; false when the press must be dropped.
bool pressAllowed(QWidget* w, Qt::MouseButton button)
{
    Gate& g = gate();
    if (!w || w == g.edit || inErrorDialog(w))
        return true;
    unsigned id = 0;
    if (button == Qt::LeftButton) {
        if (isCancelButton(w) || isComboList(w)) {
            g.approved = true;
            return true;
        }
        id = commandOf(w);
    } else if (button != Qt::RightButton) {
        return true;
    }
    if (!EDITValidate(w, id))
        return false;
    g.approved = true;
    return true;
}

void checkMoveLater()
{
    Gate& g = gate();
    g.pending = true;
    QTimer::singleShot(0, [] {
        Gate& g = gate();
        g.pending = false;
        QPointer<QWidget> edit = g.edit;
        if (!edit)
            return;
        QWidget* now = QApplication::focusWidget();
        if (now == edit)
            return;
        const bool gone = !edit->isVisible();
        if (!gone && !isCancelButton(now) && !EDITValidate(now, 0)) {
            edit->activateWindow();
            edit->setFocus(Qt::OtherFocusReason);
            return;
        }
        // The control ends its edit now that the move is allowed.
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        g.approved = true;
        QCoreApplication::sendEvent(edit, &out);
        g.approved = false;
    });
}

bool GateFilter::eventFilter(QObject* watched, QEvent* event)
{
    Gate& g = gate();
    if (!g.edit || showing())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* target = nullptr;
        if (watched->isWindowType()) {
            // Input from the system reaches the window first, before Qt moves
            // the focus to the clicked widget.
            QWidget* top = widgetOfWindow(watched);
            if (!top)
                return false;
            target = top->childAt(mouse->position().toPoint());
            if (!target)
                target = top;
        } else if (watched->isWidgetType() && !event->spontaneous()) {
            target = static_cast<QWidget*>(watched);
        } else {
            return false;
        }
        return !pressAllowed(target, mouse->button());
    }
    case QEvent::KeyPress: {
        if (watched != g.edit)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool control = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !control) {
            const bool forward
                = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            if (!EDITValidate(nextInTabOrder(g.edit, forward), 0))
                return true;
            g.approved = true;
        } else if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QWidget* window = g.edit->window();
            QAbstractButton* button = defaultButton(window);
            if (!EDITValidate(button ? static_cast<QWidget*>(button) : window, 0))
                return true;
        }
        return false;
    }
    case QEvent::Shortcut: {
        auto* shortcut = static_cast<QShortcutEvent*>(event);
        Q_UNUSED(shortcut);
        QWidget* target = qobject_cast<QWidget*>(watched);
        unsigned id = 0;
        if (auto* action = qobject_cast<QAction*>(watched))
            id = action->data().toUInt();
        if (target == g.edit || inErrorDialog(target))
            return false;
        if (!EDITValidate(target, id))
            return true;
        g.approved = true;
        return false;
    }
    case QEvent::Close: {
        QWidget* w = qobject_cast<QWidget*>(watched);
        if (!w || !w->isWindow() || inErrorDialog(w))
            return false;
        // Menus, lists and tips close as part of using them, not as a way out.
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Window && type != Qt::Dialog && type != Qt::Sheet)
            return false;
        if (!EDITValidate(nullptr, 0)) {
            event->ignore();
            return true;
        }
        return false;
    }
    case QEvent::FocusOut: {
        if (watched != g.edit)
            return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (g.approved || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            || reason == Qt::MenuBarFocusReason || inErrorDialog(QApplication::focusWidget())) {
            g.approved = false;
            return false;
        }
        checkMoveLater();
        return false;
    }
    default:
        return false;
    }
}

} // namespace

DEditValidateEvent::DEditValidateEvent(QWidget* edit)
    : QEvent(EventType())
    , m_pEdit(edit)
{
}

DEditValidateEvent::~DEditValidateEvent() = default;

QEvent::Type DEditValidateEvent::EventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

KernixEditControlFormat::~KernixEditControlFormat() = default;

void KernixEditControlFormat::SetControlFormat(int, const QString&)
{
}

int EDITInitialize()
{
    return dialog() ? 1 : 0;
}

void EDITUnitialize()
{
    Gate& g = gate();
    if (g.filter) {
        qApp->removeEventFilter(g.filter);
        delete g.filter;
        g.filter = nullptr;
    }
    g.edit = nullptr;
    g.notify = nullptr;
    delete g.dialog;
}

int EDITBegin(QWidget* edit, QObject* notify)
{
    Gate& g = gate();
    if (g.edit || !edit || !qApp)
        return 0;
    g.edit = edit;
    g.notify = notify ? notify : edit->parent();
    g.approved = false;
    g.pending = false;
    if (!g.filter) {
        g.filter = new GateFilter;
        qApp->installEventFilter(g.filter);
    }
    return 1;
}

int EDITEnd()
{
    Gate& g = gate();
    if (!g.edit)
        return 1;
    if (showing() || g.pending)
        return 0;
    g.edit = nullptr;
    g.notify = nullptr;
    if (g.filter) {
        qApp->removeEventFilter(g.filter);
        delete g.filter;
        g.filter = nullptr;
    }
    return 1;
}

int EDITIsEnd()
{
    return (!gate().edit || (!showing() && !gate().pending)) ? 1 : 0;
}

QWidget* EDITGetActive()
{
    return gate().edit;
}

int EDITValidate(QWidget* next, unsigned id)
{
    Gate& g = gate();
    if (showing())
        return 0;
    g.validate = 1;
    g.nextFocus = next;
    g.commandId = id;
    if (g.edit && g.notify && next != g.notify && next != g.edit) {
        DEditValidateEvent validate(g.edit);
        QCoreApplication::sendEvent(g.notify, &validate);
    }
    g.nextFocus = nullptr;
    g.commandId = 0;
    const int result = g.validate;
    g.validate = 1;
    return result;
}

int EDITIsValidate()
{
    return gate().validate;
}

QWidget* EDITNextFocus()
{
    return gate().nextFocus;
}

unsigned EDITGetId()
{
    return gate().commandId;
}

void EDITError(const QString& message)
{
    Gate& g = gate();
    if (!showing()) {
        ErrorDlg* dlg = dialog();
        dlg->SetMessage(message);
        if (!message.isEmpty())
            dlg->DoModal(g.edit);
    }
    g.validate = 0;
}

void EDITError(const DException& exception)
{
    EDITError(exception.GetErrorMessage());
}

QDialog* EDITErrorDialog()
{
    return dialog();
}

int EDITIsErrorShowing()
{
    return showing() ? 1 : 0;
}
