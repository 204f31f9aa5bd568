#pragma once

// What an output holds while it runs: the keys that cancel it, the main window
// kept disabled, and the printer kept from ending printing under it.

#include <folion/DAvedeer.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

// While it lives, Escape and Ctrl+Break pressed anywhere in the program call the
// given cancel instead of reaching their widget; the program's end calls it too
// (and goes on), so that an output or a wait gives up rather than outlive it.
class DPCancelKeys : public QObject
{
public:
    explicit DPCancelKeys(std::function<void()> cancel)
        : m_cancel(std::move(cancel))
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->installEventFilter(this);
    }
    ~DPCancelKeys() override
    {
        if (QCoreApplication* application = QCoreApplication::instance())
            application->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Quit && object == QCoreApplication::instance()) {
            m_cancel();
            return false;
        }
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool control = key->modifiers() & Qt::ControlModifier;
            if (key->key() == Qt::Key_Escape
                || (control && (key->key() == Qt::Key_Pause || key->key() == Qt::Key_Cancel))) {
                m_cancel();
                return true;
            }
        }
        return QObject::eventFilter(object, event);
    }

private:
    std::function<void()> m_cancel;
};

// The window that stays disabled while an output walks the pages.
class DPDisableFrame
{
public:
    explicit DPDisableFrame(QWidget* frame)
        : m_frame(frame && frame->isEnabled() ? frame : nullptr)
    {
        if (m_frame)
            m_frame->setEnabled(false);
    }
    ~DPDisableFrame()
    {
        if (m_frame)
            m_frame->setEnabled(true);
    }

private:
    QPointer<QWidget> m_frame;
};

// While it lives an output reads the page store: ending printing meanwhile is
// put off until it has let go.
class DPOutputBusy
{
public:
    explicit DPOutputBusy(DAvedeer& printer)
        : m_printer(printer)
    {
        ++m_printer.m_nOutputBusy;
    }
    ~DPOutputBusy()
    {
        if (--m_printer.m_nOutputBusy != 0)
            return;
        if (m_printer.m_bEndPending)
            m_printer.EndAvedeing();
        else if (m_printer.m_bPaginatePending)
            m_printer.PaginateExecute();
    }

private:
    DAvedeer& m_printer;
};
