#include <scriba/ScribaView.h>

#include <scriba/ScribaToolBar.h>

#include <QResizeEvent>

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

ScribaWnd::ScribaWnd(QWidget* parent)
    : ScribaView(parent)
{
}

ScribaWnd::~ScribaWnd() = default;

ScribaReadView::ScribaReadView(QWidget* parent)
    : ScribaCore(parent)
{
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
}

ScribaReadView::~ScribaReadView() = default;
