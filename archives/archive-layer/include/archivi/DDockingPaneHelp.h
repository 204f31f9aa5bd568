#pragma once

// The help pane of a module frame: a help frame (home, back, forward and the
// choice of what to show) around an HTML view that shows the quick guide of the
// current section, the general help page or a page of prescriptions supplied by
// the module. While it exists it is the program's help viewer: help pages asked
// for anywhere in the program open in it.

#include <archivi/archivi_export.h>

#include <archivi/DDHtmlDialog.h>
#include <archivi/DDockingPaneFrame.h>

class QComboBox;

class ARCHIVI_EXPORT DDockingPaneHelpFrame : public DDockingPaneFrameBase
{
    Q_OBJECT

public:
    // Commands of the help frame.
    enum : unsigned { idHome = 8197, idBack = 8198, idForward = 8199, idShow = 8201 };

    explicit DDockingPaneHelpFrame(QWidget* parent = nullptr);
    ~DDockingPaneHelpFrame() override;
    bool CreateCommandBars();
    QComboBox* GetModeCombo() const { return m_pMode; }

protected:
    bool OnCmdMsg(unsigned id, DCommandUpdateEvent* update) override;

private:
    QComboBox* m_pMode = nullptr;
};

class ARCHIVI_EXPORT DDockingPaneHelpView : public DDHtmlDialog
{
    Q_OBJECT

public:
    DDockingPaneHelpView(QWidget* parent, const DDockingPaneCreateContext& context);
    ~DDockingPaneHelpView() override;

    // 0 the page of the current section, 1 the general help, 2 prescriptions;
    // setting "HelpShow" of section "Program".
    int GetMode() const { return m_nMode; }
    void SetMode(int mode);
    void SetPrescrizioniModel(const QString& model);
    void SetPrescrizioniPage(const QString& page);
    QString GetHome() const { return m_strHome; }
    void OnInitialUpdate();
    // The address of a page name (beside the program, in the language's web
    // folder, or a page of a help file).
    static QString HomeFromPage(const QString& page);

    int OnHtmlCommand(DHTTPCommand& command, const QByteArray& post) override;
    void ShowHelp(const QUrl& url);

private:
    void ComputePrescrizioni();

    QString m_strHome;
    QString m_strPrescrizioniPage;
    QString m_strPrescrizioniModel;
    QString m_strActivityPage;
    DDockingPaneFrame* m_pOwner = nullptr;
    int m_nMode = 0;
};
