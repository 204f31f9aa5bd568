#pragma once

// The options of the program (command 49325): one sheet with the program's
// pages "Visualizza" and "Generale" among the pages of the archive library, the
// foundation and the rich-text library. The settings are read when the sheet
// opens and written when it closes with OK; the interface language takes effect
// at the next start. The three reset buttons remove saved layouts at once.

#include <QDialog>
#include <QString>

class CMainFrame;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

class COptionView : public QWidget
{
    Q_OBJECT

public:
    explicit COptionView(QWidget* parent = nullptr);
    ~COptionView() override;

    // Shows the fields, or reads them back; false when a value is refused (the
    // message shown, the page left open on the field).
    bool UpdateData(bool save);
    // The zoom box: the zoom, -1 for an empty box, -2 for a text that is not a
    // number.
    int GetZoom() const;
    static int ParseZoom(const QString& text);
    // Removes saved states: 1 command bars, 2 panes, 4 grids.
    static void ResetStates(unsigned flags);

    int m_nStart = 0;
    bool m_bMDITabbed = false;
    int m_nThemeStyle = 0;
    int m_nDockingPaneTheme = -1;
    bool m_bLockPanes = true;
    bool m_bSectionDragDrop = false;
    int m_nLanguage = 0;
    bool m_bStatusBar = true;
    int m_nZoom = 100;
    int m_nSectionStyle = 0;

    QComboBox* m_pStart;
    QCheckBox* m_pMDITabbed;
    QComboBox* m_pThemeStyle;
    QComboBox* m_pDockingPaneTheme;
    QCheckBox* m_pLockPanes;
    QCheckBox* m_pSectionDragDrop;
    QComboBox* m_pLanguage;
    QCheckBox* m_pStatusBar;
    QComboBox* m_cbZoom;
    QComboBox* m_pSectionStyle;

Q_SIGNALS:
    // "Personalizza...": the sheet ends with OK and the ribbon's customisation
    // follows.
    void customizeRequested();

private:
    void OnReset(unsigned caption, unsigned question, unsigned flags);
};

class COptionGeneral : public QWidget
{
    Q_OBJECT

public:
    explicit COptionGeneral(QWidget* parent = nullptr);
    ~COptionGeneral() override;
    bool UpdateData(bool save);

    bool m_bWizard = true;
    bool m_bInputCode = true;
    bool m_bModifyStruct = true;
    int m_nNumCharBreve = 80;

    QCheckBox* m_pWizard;
    QCheckBox* m_pInputCode;
    QCheckBox* m_pModifyStruct;
    QSpinBox* m_pNumCharBreve;

Q_SIGNALS:
    void defaultFontRequested();
};

class COption : public QDialog
{
    Q_OBJECT

public:
    explicit COption(QWidget* parent = nullptr);
    ~COption() override;

    // The command: the sheet filled from the settings, shown, and applied on OK.
    static int Run(CMainFrame* frame);
    // Fills the program's pages from the settings.
    void Load(CMainFrame* frame);
    // Writes the program's settings from its pages (the sheet's OK).
    void Apply(CMainFrame* frame);

    QTabWidget* GetSheet() const { return m_pSheet; }
    COptionView* GetViewPage() const { return m_pView; }
    COptionGeneral* GetGeneralPage() const { return m_pGeneral; }

    void accept() override;

private:
    QTabWidget* m_pSheet;
    COptionView* m_pView;
    COptionGeneral* m_pGeneral;
    bool m_bMDITabbedBefore = false;
    unsigned m_nPostCommand = 0;
};
