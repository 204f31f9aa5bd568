#pragma once

// The one progress indicator of the suite. A long operation creates a DProgress on
// the stack, sets a title, a status, a range and positions (optionally a list of
// named steps) and polls CheckCancel, which lets the user stop it with Esc.
//
// The bar is shown in the status bar of the frame that owns the operation, when the
// frame offers one (DProgressFrame), or otherwise in one shared modeless progress
// window. While the object lives the owner window is disabled and the wait cursor
// shows; the interface stays responsive because every percent step, text change and
// CheckCancel lets pending events run. Progress objects nest: an inner one reads
// back what the outer one shows, saves it and restores it when it ends. Lifetimes
// must nest (last created, first destroyed).
//
// The message reads: title, ": " and the step part "name (passo i di n)", then
// " - " (after a step) or ": " and the status, then " [Premere ESC per annullare]"
// while Esc is honoured.
//
// DProgress belongs to the interface thread. The Safe... forms accept a null
// pointer (nothing shown, nothing cancelled); they add no thread safety.

#include <kernix/kernix_export.h>

#include <QString>
#include <QStringList>

#include <list>

class DArchive;
class QEvent;
class QObject;
class QProgressBar;
class QStatusBar;
class QWidget;

// What a frame window offers to progress objects: a progress bar in its status bar
// and the message pane. A frame class derives from QMainWindow and from this; the
// default implementation puts one bar, shared by all requests, into the main
// window's status bar and counts the requests.
class KERNIX_EXPORT DProgressFrame
{
public:
    DProgressFrame();
    virtual ~DProgressFrame();

    // A bar placed in the status bar, or null when the frame offers none; every
    // call is one request.
    virtual QProgressBar* ProgressCreate();
    // Releases one request; tolerates a release without a request.
    virtual void ProgressDestroy();
    // The status bar's message.
    virtual void SetMessageText(const QString& text);
    virtual QString GetMessageText() const;

    int GetProgressRequests() const { return m_nRequests; }

protected:
    virtual QStatusBar* GetProgressStatusBar() const;

private:
    QProgressBar* m_pBar = nullptr;
    int m_nRequests = 0;
};

class KERNIX_EXPORT DProgress
{
public:
    // The window whose operation runs (null: the active window); dialog forces the
    // shared progress window.
    explicit DProgress(QWidget* parent = nullptr, int dialog = 0);
    // Drives a bar and a text widget (anything with a "text" property) that the
    // caller owns, for instance inside its own dialog. Nothing is pushed, no frame
    // is used.
    DProgress(QProgressBar* control, QWidget* textWindow);
    ~DProgress();

    DProgress(const DProgress&) = delete;
    DProgress& operator=(const DProgress&) = delete;

    void SetTitle(const QString& title);
    void SetStatus(const QString& status);
    QString GetTitle() const { return m_strTitle; }
    QString GetStatus() const { return m_strStatus; }

    void AddCheck(const QString& name);
    // Makes step index (0-based) current, shows it, then range 0..100, position 0.
    void SetCheck(int index);
    void EnableCancel(int enable);
    // A position display (1) or a running indeterminate bar (0).
    void EnableProgress(int enable);

    // The upper bound is raised to lower + 1 when smaller.
    void SetRange(int lower, int upper);
    void AddRange(int add);
    int GetRangeLower() const { return m_nLower; }
    int GetRangeUpper() const { return m_nUpper; }
    int GetPos() const { return m_nPos; }
    int GetStep() const { return m_nStep; }
    bool IsCancelEnabled() const { return m_bCancelEnabled; }
    bool IsProgressEnabled() const { return m_bProgressEnabled; }

    // The setters return the old position.
    int SetPos(int pos);
    // The percentage that the archive's device position is of its size.
    int SetPos(DArchive& ar);
    int SetStep(int step);
    int StepIt();
    int OffsetPos(int offset);
    int SetEnd();

    // Lets pending events run and tells whether the user pressed Esc (once pressed,
    // always cancelled).
    int CheckCancel();
    int IsCancelled() const { return m_bCancelled; }

    // Saves the current level and starts a fresh 0..100 one; Pop restores it.
    void Push();
    void Pop();

    // The message as shown.
    QString GetMessage() const;
    // The percentage last sent to the bar.
    int GetPercent() const { return m_nLastPercent; }
    QProgressBar* GetControl() const { return m_pControl; }

    static int SafeCheckCancel(DProgress* p) { return p ? p->CheckCancel() : 0; }
    static void SafeEnableCancel(DProgress* p, int enable)
    {
        if (p)
            p->EnableCancel(enable);
    }
    static void SafeSetStatus(DProgress* p, const QString& status)
    {
        if (p)
            p->SetStatus(status);
    }
    static void SafeSetTitle(DProgress* p, const QString& title)
    {
        if (p)
            p->SetTitle(title);
    }
    static void SafeSetRange(DProgress* p, int lower, int upper)
    {
        if (p)
            p->SetRange(lower, upper);
    }
    static int SafeSetStep(DProgress* p, int step) { return p ? p->SetStep(step) : 0; }
    static int SafeSetPos(DProgress* p, int pos) { return p ? p->SetPos(pos) : 0; }
    static int SafeSetPos(DProgress* p, DArchive& ar) { return p ? p->SetPos(ar) : 0; }
    static int SafeOffsetPos(DProgress* p, int offset) { return p ? p->OffsetPos(offset) : 0; }
    static int SafeStepIt(DProgress* p) { return p ? p->StepIt() : 0; }
    static int SafeSetEnd(DProgress* p) { return p ? p->SetEnd() : 0; }

    // The shared progress window, while one exists (for tests and frames).
    static QWidget* GetSharedDialog();

private:
    struct Stack_t
    {
        QString status;
        QString title;
        bool progressEnabled;
        int checkIndex;
        int lower;
        int upper;
        int step;
        int pos;
    };
    class EscFilter;

    void Init();
    void InitProgress();
    void DisableParent(QWidget* parent);
    void ReEnableParent();
    void SetProgressPos();
    void PumpMessages(bool always);
    void ShowMessage();
    void InitDefaultByControls();
    void BeginWait();

    DProgressFrame* m_pFrame = nullptr;
    QWidget* m_pFrameWidget = nullptr;
    QWidget* m_pOwner = nullptr;
    QProgressBar* m_pControl = nullptr;
    QWidget* m_pText = nullptr;
    bool m_bCancelled = false;
    bool m_bCancelEnabled = true;
    bool m_bOwnerDisabled = false;
    bool m_bWaitCursor = false;
    bool m_bUsesDialog = false;
    QString m_strTitle;
    QString m_strStatus;
    int m_nCheck = -1;
    QStringList m_checks;
    std::list<Stack_t> m_stack;
    bool m_bProgressEnabled = true;
    int m_nLower = 0;
    int m_nUpper = 100;
    int m_nStep = 10;
    int m_nPos = 0;
    int m_nLastPercent = 0;
    qint64 m_nLastPump = 0;
    EscFilter* m_pFilter = nullptr;
};
