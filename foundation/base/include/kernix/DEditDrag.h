#pragma once

// Dragging out of edits, and drag images:
// - DEditDrag: an edit whose selected text can be dragged out, with the left
//   button as a copy and with the right button as a copy or a move (a move
//   removes exactly the dragged characters); a click inside the selection that
//   does not move places the caret there, a right click shows the context menu.
// - DOleDropSourceImage: the image shown under the cursor while dragging: a
//   bitmap with a transparent colour, a text drawn on a background that does not
//   show, or the picture of a tree line. Without an image no drag starts.

#include <kernix/kernix_export.h>

#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPixmap>
#include <QPoint>

class QModelIndex;
class QTreeView;
class QWidget;

class KERNIX_EXPORT DOleDropSourceImage
{
public:
    DOleDropSourceImage();
    virtual ~DOleDropSourceImage();

    // Asked when a drag is about to start from the window: 1 lets it start
    // (with the image under the cursor), 0 stops it. Here a drag starts only
    // from a window and with an image.
    virtual int OnBeginDrag(QWidget* window);

    void Bitmap(const QPixmap& bitmap, const QColor& mask);
    void Text(const QString& text, const QColor& background, const QFont& font);
    void TreeCtrl(QTreeView* tree, const QModelIndex& item);
    void SetHotSpot(const QPoint& point) { m_hotSpot = point; }

    bool HasImage() const { return !m_image.isNull(); }
    const QPixmap& GetImage() const { return m_image; }
    const QPoint& GetHotSpot() const { return m_hotSpot; }

private:
    QPixmap m_image;
    QPoint m_hotSpot;
};

class KERNIX_EXPORT DEditDrag : public QLineEdit
{
    Q_OBJECT

public:
    explicit DEditDrag(QWidget* parent = nullptr);
    ~DEditDrag() override;

    // Drags the selected text with the allowed actions; returns the action of
    // the drop.
    Qt::DropAction DoDragDrop(Qt::DropActions allowed);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    unsigned char m_nDrag = 0; // 0 none, 1 left button, 2 right button
    QPoint m_point;
};
