#pragma once

// The small window shown while an export waits for the pagination to end: it says
// so and offers to give up ("Annulla", or Escape), which calls the cancel it was
// given and closes the window. It is always shown modeless: the caller waits,
// letting the events through, until the pagination ends or the user gives up.

#include <folion/folion_export.h>

#include <QDialog>

#include <functional>

class FOLION_EXPORT DPWaitPaginating : public QDialog
{
    Q_OBJECT
public:
    explicit DPWaitPaginating(QWidget* parent = nullptr);
    ~DPWaitPaginating() override;
    // Called when the user gives up; set before the window is shown.
    void SetCancel(std::function<void()> cancel) { m_cancel = std::move(cancel); }

    void reject() override;

private:
    std::function<void()> m_cancel;
};
