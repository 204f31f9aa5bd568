#include <scriba/ScribaView.h>

#include <scriba/ScribaToolBar.h>

#include <QFontDialog>
#include <QResizeEvent>
#include <QScreen>

ScribaView::ScribaView(QWidget* parent)
    : ScribaCore(parent)
    , m_toolBar(new ScribaToolBar(this, this))
{
    placeToolBar();
}

ScribaView::~ScribaView() = default;

void ScribaView::ShowToolBar(bool show)
{
    m_toolBar->setVisible(show);
    placeToolBar();
}

void ScribaView::resizeEvent(QResizeEvent* event)
{
    ScribaCore::resizeEvent(event);
    placeToolBar();
}

// The bar lives in the margin above the text area, so the editor stays one
// widget that derived views and layouts treat as a text edit.
void ScribaView::placeToolBar()
{
    const int height = m_toolBar->isVisibleTo(this) ? m_toolBar->sizeHint().height() : 0;
    setViewportMargins(0, height, 0, 0);
    const int frame = frameWidth();
    m_toolBar->setGeometry(frame, frame, width() - 2 * frame, height);
}

Qt::DropAction ScribaView::DragOver(const QPoint& point)
{
    if (isReadOnly())
        return Qt::IgnoreAction;
    const QPoint inViewport = viewport()->mapFrom(this, point);
    if (!viewport()->rect().contains(inViewport))
        return Qt::IgnoreAction;
    setTextCursor(cursorForPosition(inViewport));
    ensureCursorVisible();
    return Qt::CopyAction;
}

void ScribaView::AdjustDialogPosition(QWidget* dialog)
{
    if (!dialog)
        return;
    QTextCursor start = textCursor();
    start.setPosition(textCursor().selectionStart());
    QTextCursor end = textCursor();
    end.setPosition(textCursor().selectionEnd());
    const QRect selection(viewport()->mapToGlobal(cursorRect(start).topLeft()),
        viewport()->mapToGlobal(cursorRect(end).bottomRight()));
    QRect frame = dialog->frameGeometry();
    if (!frame.intersects(selection))
        return;
    const QScreen* screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    QPoint below(frame.left(), selection.bottom() + 8);
    if (available.isNull() || below.y() + frame.height() <= available.bottom())
        dialog->move(below);
    else
        dialog->move(frame.left(), std::max(available.top(), selection.top() - 8 - frame.height()));
}

void ScribaView::OnRtfFontPickMore()
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, currentCharFormat().font(), this);
    if (!ok)
        return;
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesSpecifiedOnly);
    QTextCursor cursor = textCursor();
    cursor.mergeCharFormat(format);
    mergeCurrentCharFormat(format);
}

ScribaWnd::ScribaWnd(QWidget* parent)
    : ScribaView(parent)
{
}

ScribaWnd::~ScribaWnd() = default;

ScribaReadView::ScribaReadView(QWidget* parent)
    : ScribaCore(parent)
{
    setReadOnly(true);
    EnableSpellCheck(0);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
}

ScribaReadView::~ScribaReadView() = default;
