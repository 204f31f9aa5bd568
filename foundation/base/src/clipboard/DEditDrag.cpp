// Dragging text out of edits, and drag images.

#include <kernix/DEditDrag.h>

#include <kernix/DDataSource.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

DOleDropSourceImage::DOleDropSourceImage() = default;

DOleDropSourceImage::~DOleDropSourceImage() = default;

int DOleDropSourceImage::OnBeginDrag(QWidget* window)
{
    return window && HasImage() ? 1 : 0;
}

void DOleDropSourceImage::Bitmap(const QPixmap& bitmap, const QColor& mask)
{
    if (bitmap.isNull()) {
        m_image = QPixmap();
        return;
    }
    m_image = bitmap;
    m_image.setMask(bitmap.createMaskFromColor(mask, Qt::MaskInColor));
}

void DOleDropSourceImage::Text(const QString& text, const QColor& background, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QSize size = metrics.size(Qt::TextSingleLine, text);
    if (size.isEmpty()) {
        m_image = QPixmap();
        return;
    }
    QPixmap picture(size);
    picture.fill(background);
    {
        QPainter painter(&picture);
        painter.setFont(font);
        painter.setPen(background.lightness() > 128 ? Qt::black : Qt::white);
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignTop, text);
    }
    // Only the text shows while dragging.
    Bitmap(picture, background);
}

void DOleDropSourceImage::TreeCtrl(QTreeView* tree, const QModelIndex& item)
{
    if (!tree || !item.isValid()) {
        m_image = QPixmap();
        return;
    }
    const QRect line = tree->visualRect(item);
    m_image = line.isValid() ? tree->viewport()->grab(line) : QPixmap();
}

DEditDrag::DEditDrag(QWidget* parent)
    : QLineEdit(parent)
{
    setDragEnabled(false); // the drag is this class's own
}

DEditDrag::~DEditDrag() = default;

void DEditDrag::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        const int at = cursorPositionAt(event->position().toPoint());
        const int start = selectionStart();
        if (hasSelectedText() && at >= start && at <= start + int(selectedText().size())) {
            m_nDrag = event->button() == Qt::LeftButton ? 1 : 2;
            m_point = event->position().toPoint();
            return; // the selection stays
        }
    }
    m_nDrag = 0;
    QLineEdit::mousePressEvent(event);
}

void DEditDrag::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nDrag) {
        const QPoint moved = event->position().toPoint() - m_point;
        const int distance = QApplication::startDragDistance();
        if (qAbs(moved.x()) > distance || qAbs(moved.y()) > distance) {
            const Qt::DropActions allowed = m_nDrag == 1 ? Qt::DropActions(Qt::CopyAction)
                                                         : (Qt::CopyAction | Qt::MoveAction);
            m_nDrag = 0;
            DoDragDrop(allowed);
        }
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void DEditDrag::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_nDrag == 1 && event->button() == Qt::LeftButton) {
        m_nDrag = 0;
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        return;
    }
    if (m_nDrag == 2 && event->button() == Qt::RightButton) {
        m_nDrag = 0;
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
            event->globalPosition().toPoint());
        QCoreApplication::sendEvent(this, &menu);
        return;
    }
    m_nDrag = 0;
    QLineEdit::mouseReleaseEvent(event);
}

void DEditDrag::contextMenuEvent(QContextMenuEvent* event)
{
    // Where the menu comes with the right button's press, it waits: a right
    // drag may be starting, and the release shows the menu when it does not.
    if (m_nDrag == 2 && event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    QLineEdit::contextMenuEvent(event);
}

Qt::DropAction DEditDrag::DoDragDrop(Qt::DropActions allowed)
{
    if (!hasSelectedText())
        return Qt::IgnoreAction;
    const int start = selectionStart();
    const QString dragged = selectedText();
    DDataSource source;
    source.CacheTEXTData(dragged);
    const Qt::DropAction result = source.DoDragDrop(this, allowed);
    if (result == Qt::MoveAction) {
        // Exactly the dragged characters go, wherever the caret is now.
        QString now = text();
        if (now.mid(start, dragged.size()) == dragged) {
            now.remove(start, dragged.size());
            setText(now);
            setCursorPosition(start);
        }
    }
    return result;
}
