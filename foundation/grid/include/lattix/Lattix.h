#pragma once

// The grid window: a scroll area whose viewport the grid engine paints itself
// and whose events it handles. Module grids derive from it (or embed a core in
// a window of their own) and override the engine's hooks.

#include <kernix/DRibbonControl.h>
#include <lattix/LattixCore.h>
#include <lattix/lattix_export.h>

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>

#include <vector>

// Library start and end, called once by the program.
LATTIX_EXPORT void LattixInitialize();
LATTIX_EXPORT void LattixUnitialize();

// A row link asked of a grid through its window; the grid writes its answer in
// result (0: refused; 1: accepted when only asked; else the link's result).
class LATTIX_EXPORT LattixRowDataLinkEvent : public QEvent
{
public:
    LattixRowDataLinkEvent(unsigned apply, LattixRowDataLink* link);
    ~LattixRowDataLinkEvent() override;

    unsigned apply = 0;
    LattixRowDataLink* link = nullptr;
    int result = 0;
};

class LATTIX_EXPORT Lattix : public QAbstractScrollArea, public LattixCore
{
    Q_OBJECT
public:
    explicit Lattix(QWidget* parent = nullptr);
    ~Lattix() override;

    // Renders the whole grid as it would show on screen.
    QImage RenderImage();
    int RowDragDrop(QMimeData* data, Qt::DropActions allowed) override;
    // Routes a command as a document view does: the open in-cell editor's own
    // text commands (cut, copy, paste) first, then the grid's row commands. With
    // a state it only says whether the command is enabled. 1 when one took it.
    int OnCmdMsg(unsigned id, LattixCmdState* state = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateCursor(QPoint point);
    // The windows that hold the grid are watched for their closing: a grid
    // that goes away with them writes its copy on the clipboard first.
    void WatchHolders();

    bool m_bCreated = false;
    std::vector<QPointer<QWidget>> m_holders;
};

// The grid as the view of a document window: the same grid window, always in
// the view look whatever holds it, painting every pixel itself.
class LATTIX_EXPORT LattixView : public Lattix
{
    Q_OBJECT
public:
    explicit LattixView(QWidget* parent = nullptr);
    ~LattixView() override;

    // The window that answers the command bars' control requests for the view.
    void SetOwner(QWidget* owner) { m_pOwner = owner; }
    QWidget* GetOwner() const { return m_pOwner; }

protected:
    bool event(QEvent* event) override;

private:
    QPointer<QWidget> m_pOwner;
};
