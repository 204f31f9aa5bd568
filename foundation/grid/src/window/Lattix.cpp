// The grid window: hands its viewport's paint, size, mouse, wheel, key, focus
// and tooltip events to the engine, and its scroll bars' moves.

#include <lattix/Lattix.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixOleDropTarget.h>

#include <kernix/Kernix.h>

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

void LattixInitialize()
{
    LattixCore::Init();
}

void LattixUnitialize()
{
    LattixCore::Uninit();
}

Lattix::Lattix(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    viewport()->setAcceptDrops(true);
    SetWnd(viewport());
    // The grid places its own bars in its window, the horizontal one beside
    // the status line; the scroll area's bars stay off.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* vertical = new QScrollBar(Qt::Vertical, viewport());
    vertical->setObjectName(QString::number(idVScroll));
    vertical->hide();
    auto* horizontal = new QScrollBar(Qt::Horizontal, viewport());
    horizontal->setObjectName(QString::number(idHScroll));
    horizontal->hide();
    // Scrolling never takes the keyboard focus from the cells.
    vertical->setFocusPolicy(Qt::NoFocus);
    horizontal->setFocusPolicy(Qt::NoFocus);
    SetScrollBars(vertical, horizontal);
    // The grid's own font until a saved state or the module gives another.
    QFont font = QApplication::font();
    font.setPointSize(m_nDefaultFontSize);
    SetGridFont(font);
    StateLock();
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setFocusProxy(this);
    // A grid in a view takes the view look; one in a dialog keeps the dialog's.
    if (parent && !qobject_cast<QDialog*>(parent))
        SetThemeView();
    connect(vertical, &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar* bar = GetVScrollBar();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            EventOnVScroll(SB_LINEDOWN, 0);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            EventOnVScroll(SB_LINEUP, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            EventOnVScroll(SB_PAGEDOWN, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            EventOnVScroll(SB_PAGEUP, 0);
            break;
        case QAbstractSlider::SliderToMinimum:
            EventOnVScroll(SB_TOP, 0);
            break;
        case QAbstractSlider::SliderToMaximum:
            EventOnVScroll(SB_BOTTOM, 0);
            break;
        case QAbstractSlider::SliderMove:
            EventOnVScroll(SB_THUMBTRACK, bar->sliderPosition());
            break;
        default:
            break;
        }
        // The engine sets the bar itself; keep Qt from moving it again.
        bar->setSliderPosition(
            RowIsNull(RowGetFirstVisible()) ? bar->minimum() : RowGetFirstVisible());
    });
    connect(
        vertical, &QScrollBar::sliderReleased, this, [this]() { EventOnVScroll(SB_ENDSCROLL, 0); });
    connect(horizontal, &QScrollBar::sliderReleased, this,
        [this]() { EventOnHScroll(SB_ENDSCROLL, 0); });
    connect(horizontal, &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar* bar = GetHScrollBar();
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            EventOnHScroll(SB_LINEDOWN, 0);
            break;
        case QAbstractSlider::SliderSingleStepSub:
            EventOnHScroll(SB_LINEUP, 0);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            EventOnHScroll(SB_PAGEDOWN, 0);
            break;
        case QAbstractSlider::SliderPageStepSub:
            EventOnHScroll(SB_PAGEUP, 0);
            break;
        case QAbstractSlider::SliderMove:
            EventOnHScroll(SB_THUMBTRACK, bar->sliderPosition());
            break;
        default:
            break;
        }
        ColSetScroll();
    });
    WatchHolders();
}

Lattix::~Lattix()
{
    for (const QPointer<QWidget>& holder : m_holders)
        if (holder)
            holder->removeEventFilter(this);
    EventOnDestroy();
    SetWnd(nullptr);
    SetScrollBars(nullptr, nullptr);
}

int Lattix::OnCmdMsg(unsigned id, LattixCmdState* state)
{
    // While the editor is open its text is what the user means to cut or copy.
    const char* editorSlot = id == cmdCut ? "cut()"
        : id == cmdCopy                   ? "copy()"
        : id == cmdPaste                  ? "paste()"
                                          : nullptr;
    if (LattixEdit* edit = GetCurrentEdit(); edit && editorSlot) {
        QWidget* window = edit->EditWindow();
        if (window && window->metaObject()->indexOfMethod(editorSlot) >= 0) {
            if (state)
                state->enabled = window->isEnabled();
            else if (id != cmdPaste || !CellPaste())
                QMetaObject::invokeMethod(window, QByteArray(editorSlot).chopped(2).constData());
            return 1;
        }
    }
    return RowCmdMsg(id, state ? cmdMsgUpdate : cmdMsgCommand, state, int(0x80000000));
}

QImage Lattix::RenderImage()
{
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    EventOnPaint(painter, image.rect());
    painter.end();
    return image;
}

void Lattix::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    EventOnPaint(painter, event->rect());
    PaintTrack(painter);
}

void Lattix::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    EventOnSize(viewport()->width(), viewport()->height());
}

void Lattix::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // The window is complete (and the module grid's hooks in place) when it
    // is first shown.
    if (!m_bCreated) {
        m_bCreated = true;
        EventOnCreate();
    }
    EventOnSize(viewport()->width(), viewport()->height());
}

void Lattix::scrollContentsBy(int, int)
{
    // Scrolling is the engine's: it moves the rows and columns itself.
}

void Lattix::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        EventOnLButtonDown(event->modifiers(), point);
    else if (event->button() == Qt::RightButton)
        EventOnRButtonDown(event->modifiers(), point);
    event->accept();
}

void Lattix::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton)
        EventOnLButtonUp(event->modifiers(), point);
    else if (event->button() == Qt::RightButton)
        EventOnRButtonUp(event->modifiers(), point);
    event->accept();
}

void Lattix::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        EventOnLButtonDblClk(event->modifiers(), event->position().toPoint());
    event->accept();
}

void Lattix::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    EventOnMouseMove(event->modifiers(), point);
    UpdateCursor(point);
    event->accept();
}

void Lattix::UpdateCursor(QPoint point)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (GetMouseTrack())
        return;
    if (EventOnSetCursor(point, shape))
        viewport()->setCursor(shape);
    else
        viewport()->unsetCursor();
}

void Lattix::wheelEvent(QWheelEvent* event)
{
    EventOnMouseWheel(event->angleDelta().y(), QApplication::wheelScrollLines());
    event->accept();
}

void Lattix::keyPressEvent(QKeyEvent* event)
{
    if (EventOnKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void Lattix::keyReleaseEvent(QKeyEvent* event)
{
    if (EventOnKeyUp(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyReleaseEvent(event);
}

bool Lattix::focusNextPrevChild(bool)
{
    // Tab and Shift+Tab move between cells.
    return false;
}

void Lattix::focusInEvent(QFocusEvent* event)
{
    EventOnSetFocus();
    QAbstractScrollArea::focusInEvent(event);
}

void Lattix::focusOutEvent(QFocusEvent* event)
{
    if (!EventOnKillFocus(QApplication::focusWidget()))
        return;
    QAbstractScrollArea::focusOutEvent(event);
}

bool Lattix::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        QRect rect;
        if (EventOnToolTip(help->pos(), text, rect))
            QToolTip::showText(help->globalPos(), text, viewport(), rect);
        else
            QToolTip::hideText();
        return true;
    }
    case QEvent::Leave:
        EventOnMouseLeave();
        break;
    default:
        if (event->type() == LattixRowDataLink::RowDataLinkEvent()) {
            auto* ask = static_cast<LattixRowDataLinkEvent*>(event);
            ask->result = EventOnRowDataLink(ask->apply, ask->link);
            return true;
        }
        break;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

void Lattix::WatchHolders()
{
    for (const QPointer<QWidget>& holder : m_holders)
        if (holder)
            holder->removeEventFilter(this);
    m_holders.clear();
    for (QWidget* holder = parentWidget(); holder; holder = holder->parentWidget()) {
        holder->installEventFilter(this);
        m_holders.emplace_back(holder);
    }
}

bool Lattix::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    // A window closing, or put away to be deleted, is still whole and so is the
    // grid in it: the copy is written now, since the grid's own rows and its
    // module's data are gone by the time its destructor runs. Qt sends no
    // close to a window that is being destroyed.
    case QEvent::Close:
    case QEvent::DeferredDelete:
        ClipboardSourceFlush();
        break;
    case QEvent::ParentChange:
        WatchHolders();
        break;
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool Lattix::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Close:
    case QEvent::DeferredDelete:
        ClipboardSourceFlush();
        break;
    case QEvent::ParentChange:
        WatchHolders();
        break;
    default:
        break;
    }
    // The grid's keyboard table comes before the shortcuts of the windows that
    // hold the grid; keys it does not translate still reach them.
    if (event->type() == QEvent::ShortcutOverride && KeyTranslate(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    // The link may be asked of the grid's frame as well as of its cell window.
    if (event->type() == LattixRowDataLink::RowDataLinkEvent())
        return viewportEvent(event);
    return QAbstractScrollArea::event(event);
}

LattixRowDataLinkEvent::LattixRowDataLinkEvent(unsigned applyLink, LattixRowDataLink* rowLink)
    : QEvent(static_cast<QEvent::Type>(LattixRowDataLink::RowDataLinkEvent()))
    , apply(applyLink)
    , link(rowLink)
{
}

LattixRowDataLinkEvent::~LattixRowDataLinkEvent() = default;

// ---- Drag and drop
// --------------------------------------------------------------------------------

int Lattix::RowDragDrop(QMimeData* data, Qt::DropActions allowed)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    SetDragSource(true);
    const Qt::DropAction done = drag->exec(allowed, Qt::CopyAction);
    SetDragSource(false);
    return done;
}

void Lattix::dragEnterEvent(QDragEnterEvent* event)
{
    DragResetScrollTick();
    dragMoveEvent(event);
}

void Lattix::dragMoveEvent(QDragMoveEvent* event)
{
    const unsigned keyState = LattixOleDropTarget::KeyState(event->buttons(), event->modifiers());
    if (GetDropTarget()->OnDragOver(
            GetWnd(), event->mimeData(), keyState, event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void Lattix::dropEvent(QDropEvent* event)
{
    const int effect = GetDropTarget()->OnDropEx(GetWnd(), event->mimeData(),
        int(event->proposedAction()), int(event->possibleActions()), event->position().toPoint());
    if (effect) {
        // The source learns what was done: a move removes what it gave.
        event->setDropAction(Qt::DropAction(effect));
        event->accept();
    } else {
        event->ignore();
    }
}

LattixView::LattixView(QWidget* parent)
    : Lattix(parent)
{
    setObjectName(QStringLiteral("LattixView"));
    SetThemeView();
}

LattixView::~LattixView() = default;

bool LattixView::event(QEvent* event)
{
    if (event->type() == DCreateControlEvent::EventType()) {
        if (m_pOwner)
            QCoreApplication::sendEvent(m_pOwner, event);
        return true;
    }
    return Lattix::event(event);
}
