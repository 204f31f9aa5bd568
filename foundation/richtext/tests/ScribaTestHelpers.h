#pragma once

// Helpers that several of the library's test files share.

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>

#include <functional>

// Runs step on the widget that active() gives, once it is one of type W;
// until then looks again every few milliseconds.
template <class W> void whenActiveShows(QWidget* (*active)(), std::function<void(W*)> step)
{
    QTimer::singleShot(10, [active, step] {
        auto* widget = qobject_cast<W*>(active());
        if (!widget) {
            whenActiveShows(active, step);
            return;
        }
        step(widget);
    });
}

// Runs step on the modal dialog once it shows.
inline void whenDialogShows(std::function<void(QDialog*)> step)
{
    whenActiveShows(&QApplication::activeModalWidget, std::move(step));
}

// Runs step on the popup menu once it shows.
inline void whenPopupShows(std::function<void(QMenu*)> step)
{
    whenActiveShows(&QApplication::activePopupWidget, std::move(step));
}
