#pragma once

// The windows of print options.
//
// FolionOptionSheet shows one report's option pages; the module adds its pages
// in the order of the entry's letters. With the view page ("Visualizza") the user
// chooses which pages to see from then on; without it, the pages whose letters
// are hidden are taken out before the sheet shows (and a module whose pages are
// all hidden skips the sheet: FolionOptionPrint::IsViewEmpty).
//
// FolionOptionViewDlg lists the saved option sets of a print process ("Opzioni di
// stampa"), as a dialog or as a page of another sheet: an entry can be deleted or
// its report's options shown again.
//
// FolionEuro is the page of a second total converted by a factor (the euro
// total of the modules' prints).

#include <archivi/archivi_export.h>

#include <kernix/DByteBuffer.h>

#include <QDialog>
#include <QString>
#include <QWidget>

class DArchivi;
class DNumberControl;
class FolionOption;
class FolionOptionPrint;
class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class FolionOptionPage;

class ARCHIVI_EXPORT FolionOptionSheet : public QDialog
{
    Q_OBJECT
public:
    FolionOptionSheet(int withViewPage, FolionOptionPrint* entry, QWidget* parent = nullptr);
    ~FolionOptionSheet() override;

    // A module's option page, in the order of the entry's letters.
    void AddPage(QWidget* page, const QString& title);
    QTabWidget* GetTabs() const { return m_pTabs; }
    FolionOptionPrint* GetEntry() const { return m_pEntry; }
    FolionOptionPage* GetViewPage() const { return m_pViewPage; }
    QDialogButtonBox* GetButtons() const { return m_pButtons; }
    // Without the view page the hidden pages go first; then the sheet runs.
    int DoModal();

    void accept() override;

private:
    FolionOptionPrint* m_pEntry;
    FolionOptionPage* m_pViewPage = nullptr;
    QTabWidget* m_pTabs;
    QDialogButtonBox* m_pButtons;
};

// "Visualizza": the titles of the sheet's other pages, checked when shown.
class ARCHIVI_EXPORT FolionOptionPage : public QWidget
{
    Q_OBJECT
public:
    FolionOptionPage(FolionOptionSheet* sheet, QWidget* parent = nullptr);
    ~FolionOptionPage() override;

    // Lists the pages the sheet holds now.
    void Fill();
    // The shown letters become those of the checked rows.
    void OnApply();
    QListWidget* GetList() const { return m_pList; }

private:
    FolionOptionSheet* m_pSheet;
    QListWidget* m_pList;
};

class ARCHIVI_EXPORT FolionOptionViewDlg : public QWidget
{
    Q_OBJECT
public:
    // As a page (asPage) the check "Salva le opzioni di stampa" shows and the
    // buttons OK and "Annulla" do not; as a dialog's content the other way round.
    FolionOptionViewDlg(
        DArchivi* archive, FolionOption* options, int asPage, int* save, QWidget* parent = nullptr);
    ~FolionOptionViewDlg() override;

    QCheckBox* GetSave() const { return m_pSave; }
    QListWidget* GetList() const { return m_pList; }
    QPushButton* GetDelete() const { return m_pDelete; }
    QPushButton* GetProperties() const { return m_pProperties; }
    QDialogButtonBox* GetButtons() const { return m_pButtons; }

    void OnDelete();
    void OnProperties();
    // The check goes back to the caller's save flag.
    void OnOK();

Q_SIGNALS:
    void accepted();
    void rejected();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void EnableControls();

    DArchivi* m_pArchivio;
    FolionOption* m_pOptions;
    int m_bAsPage;
    int* m_pSaveFlag;
    bool m_bBound = false;
    QCheckBox* m_pSave;
    QListWidget* m_pList;
    QPushButton* m_pDelete;
    QPushButton* m_pProperties;
    QDialogButtonBox* m_pButtons = nullptr;
};

class ARCHIVI_EXPORT FolionEuro : public QWidget
{
    Q_OBJECT
public:
    explicit FolionEuro(QWidget* parent = nullptr);
    ~FolionEuro() override;

    // The modules' defaults: not printed, format "(€* 0,00)", factor 1936.27,
    // description the text "Euro".
    static void Init(int& print, QString& format, double& factor, DByteBuffer& description);

    // Shows the values the owner set; OnOK takes the factor back.
    void OnInitDialog();
    void OnOK();
    void OnBrowse();
    void OnEdit();

    QCheckBox* GetPrintCheck() const { return m_pPrint; }
    DNumberControl* GetFactorEdit() const { return m_pFactor; }
    QLineEdit* GetDescriptionEdit() const { return m_pDescription; }
    QLineEdit* GetFormatEdit() const { return m_pFormat; }
    QPushButton* GetEditButton() const { return m_pEdit; }
    QPushButton* GetBrowseButton() const { return m_pBrowse; }

    double m_dFactor = 0;
    DByteBuffer m_description;
    QString m_strFormat;
    int m_bPrint = 0;

private:
    void EnableControls();

    QCheckBox* m_pPrint;
    DNumberControl* m_pFactor;
    QLineEdit* m_pDescription;
    QLineEdit* m_pFormat;
    QPushButton* m_pEdit;
    QPushButton* m_pBrowse;
};
