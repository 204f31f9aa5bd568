#pragma once

// The editors that windows place: ScribaView, an editor with its formatting tool
// bar above the text, for panes and the frame editor; ScribaWnd, the same for a
// grid cell edited in place; ScribaReadView, a read-only view without tool bar.

#include <scriba/ScribaCore.h>

class ScribaToolBar;

class SCRIBA_EXPORT ScribaView : public ScribaCore
{
    Q_OBJECT

public:
    explicit ScribaView(QWidget* parent = nullptr);
    ~ScribaView() override;

    ScribaToolBar* GetToolBar() const { return m_toolBar; }
    void ShowToolBar(bool show);

    // Drop feedback of a drag that the derived view accepts itself: the caret
    // goes to the point (in the view's coordinates) and shows there; the copy
    // action when the text can take a drop there, no action otherwise.
    Qt::DropAction DragOver(const QPoint& point);

    // Moves a dialog (a find box) off the selection, below it or else above it.
    void AdjustDialogPosition(QWidget* dialog);
    // The font dialog on the format at the caret; the choice applies to the
    // selection.
    void OnRtfFontPickMore();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeToolBar();

    ScribaToolBar* m_toolBar;
};

class SCRIBA_EXPORT ScribaWnd : public ScribaView
{
    Q_OBJECT

public:
    explicit ScribaWnd(QWidget* parent = nullptr);
    ~ScribaWnd() override;
};

class SCRIBA_EXPORT ScribaReadView : public ScribaCore
{
    Q_OBJECT

public:
    explicit ScribaReadView(QWidget* parent = nullptr);
    ~ScribaReadView() override;
};
