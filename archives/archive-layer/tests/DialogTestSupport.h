#pragma once

// Answers a modal window of the given class once it runs: a long start (the
// models search lets events through) may come before the window's own loop, so
// the check is repeated until the window is the active modal one (about 3 s).

#include <QApplication>
#include <QTimer>

#include <functional>

template <class Window> void OnModal(std::function<void(Window*)> answer, int tries = 300)
{
    QTimer::singleShot(tries == 300 ? 0 : 10, [answer, tries] {
        if (auto* window = qobject_cast<Window*>(QApplication::activeModalWidget())) {
            answer(window);
            return;
        }
        if (tries > 0)
            OnModal<Window>(answer, tries - 1);
    });
}
