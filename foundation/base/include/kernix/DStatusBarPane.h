#pragma once

// A pane at the end of a frame's status bar: an optional animated image strip
// (frames side by side in one image, magenta transparent) and a text. The text
// may be set from worker threads when the pane was created thread-safe; the
// pane repaints on its window's thread.
//
// The strip animates frames 1 .. n-1 in turn while moving; frame 0 is the still
// image shown when idle. The animation runs on a timer of the window's thread,
// so the pane is never painted from another thread.

#include <kernix/kernix_export.h>

#include <QPointer>
#include <QString>

class QPixmap;
class QStatusBar;
class QWidget;
class DStatusBarPaneInternal;

class KERNIX_EXPORT DStatusBarPane
{
public:
    DStatusBarPane();
    ~DStatusBarPane();
    // Refers to the same pane; a copy is not told when the pane goes.
    DStatusBarPane& operator=(const DStatusBarPane& other);
    DStatusBarPane(const DStatusBarPane&) = delete;

    // Adds the pane to the status bar of `frame` (a main window's, or the first
    // status bar inside it; the application's active window when null). False
    // when this object has a pane already or no status bar is found.
    bool Create(QWidget* frame, const QPixmap& strip, unsigned char frames, const QString& text,
        int threadSafe);
    bool Create(QWidget* frame, const QString& text, int threadSafe);

    void SetText(const QString& text);
    QString GetText() const;
    // Starts (interval in milliseconds) or stops (0) the animation.
    void Move(unsigned interval);
    // The next frame of the animation (what the timer does).
    void Advance();
    int GetFrame() const;
    bool IsMoving() const;
    // Removes the pane from its status bar.
    void Delete();
    DStatusBarPaneInternal* GetPane() const;

private:
    friend class DStatusBarPaneInternal;
    QPointer<DStatusBarPaneInternal> m_pPane;
    bool m_bOwner = false;
};
