#pragma once

// The property sheets and wizards of the layout pages. A sheet shows its pages
// as tabs (OK and "Annulla") or, in wizard mode, one after the other ("<
// Indietro", "Avanti >", "Fine", "Annulla"). A page fills its controls from its
// members the first time it shows (OnInitDialog), checks and takes them back
// when it is left (OnKillActive: false keeps the user on it) and hears OK. The
// sheet never owns the pages it is given: their owner (commonly the code that
// runs the sheet, from its stack) does.

#include <folion/folion_export.h>

#include <QDialog>
#include <QList>
#include <QPointer>

class DPPropertySheet;
class QPushButton;
class QTabWidget;

class FOLION_EXPORT DPPropertyPage : public QWidget
{
    Q_OBJECT

public:
    explicit DPPropertyPage(const QString& caption = QString(), QWidget* parent = nullptr);
    ~DPPropertyPage() override;

    const QString& GetCaption() const { return m_strCaption; }
    void SetCaption(const QString& caption) { m_strCaption = caption; }
    DPPropertySheet* GetSheet() const { return m_pSheet; }
    bool IsInitialised() const { return m_bInitialised; }
    // Runs OnInitDialog once.
    void Initialise();

    virtual void OnInitDialog();
    // The page becomes the active one; the default offers the wizard buttons by
    // position (DSetWizardButtons).
    virtual bool OnSetActive();
    virtual bool OnKillActive();
    virtual bool OnWizardNext();
    virtual bool OnWizardFinish();
    virtual void OnOK();

private:
    friend class DPPropertySheet;
    QString m_strCaption;
    DPPropertySheet* m_pSheet = nullptr;
    bool m_bInitialised = false;
};

class FOLION_EXPORT DPPropertySheet : public QDialog
{
    Q_OBJECT

public:
    enum : int { wizardBack = 1, wizardNext = 2, wizardFinish = 4 };

    explicit DPPropertySheet(const QString& caption, QWidget* parent = nullptr, int first = 0);
    ~DPPropertySheet() override;

    // Adds a page (a DPPropertyPage, or any widget that needs no exchange) with
    // its tab title (the page's caption when empty).
    void AddPage(QWidget* page, const QString& title = QString());
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    QWidget* GetPage(int index) const { return m_pages.value(index); }
    int GetActiveIndex() const { return m_nActive; }
    QWidget* GetActivePage() const { return m_pages.value(m_nActive); }
    void SetPageTitle(int index, const QString& title);
    // Moves to the page; in a property sheet the page left must agree.
    bool SetActivePage(int index);

    void SetWizardMode();
    bool IsWizardMode() const { return m_bWizard; }
    void SetWizardButtons(int flags);
    int GetWizardButtons() const { return m_nWizardButtons; }

    // The buttons, as the user presses them; false when the page kept the user.
    bool Back();
    bool Next();
    bool Finish();
    QPushButton* GetButton(const QString& name) const;

    int exec() override;
    void accept() override;
    void showEvent(QShowEvent* event) override;

private:
    void Activate(int index);
    void Prepare();

    QTabWidget* m_pTabs;
    QList<QPointer<QWidget>> m_pages;
    int m_nActive = -1;
    int m_nFirst = 0;
    bool m_bWizard = false;
    bool m_bSwitching = false;
    int m_nWizardButtons = 0;
    QPushButton* m_pBack;
    QPushButton* m_pNext;
    QPushButton* m_pFinish;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
};

// Offers the wizard buttons of a sheet in wizard mode by the active page's
// place: Back when it is not the first, Next when it is not the last, Finish
// when it is the last. Nothing for another window.
FOLION_EXPORT void DSetWizardButtons(QWidget* sheet);
