#pragma once

// The pieces with which the user chooses and orders the groups of a report
// ("Suddivisioni") and sets each group's print options, all working on a
// TabexRecordsetReportOption: a modal dialog (also shown as the drop-down of the
// command-bar combo box), the option page with its options area, the
// options-only page, the small page of three print options that many groups
// share, and the combo box.
//
// In every list an item's text is the group's name and its data the group id.

#include <tabex/TabexRecordsetReport.h>
#include <tabex/tabex_export.h>

#include <QComboBox>
#include <QDialog>
#include <QMap>
#include <QPointer>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QToolButton;

// The two lists and the four arrow buttons.
class TABEX_EXPORT TabexRecordsetReportOptionLists : public QWidget
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionLists(QWidget* parent = nullptr, bool withAvailable = true);
    ~TabexRecordsetReportOptionLists() override;

    // Chosen groups in order (ids without group skipped), the others in the
    // option's order.
    void Load(const TabexRecordsetReportOption& option);
    // The option's selection from the chosen list, top to bottom.
    void Save(TabexRecordsetReportOption& option) const;
    // The id of the highlighted chosen group, 0 for none.
    long CurrentChosen() const;

    void MoveToAvailable(); // 28148, double click in the chosen list
    void MoveToChosen(); // 28152, double click in the available list
    void MoveUp(); // 28166
    void MoveDown(); // 28168

    QListWidget* Available() const { return m_pAvailable; }
    QListWidget* Chosen() const { return m_pChosen; }
    QToolButton* RemoveButton() const { return m_pRemove; }
    QToolButton* AddButton() const { return m_pAdd; }
    QToolButton* UpButton() const { return m_pUp; }
    QToolButton* DownButton() const { return m_pDown; }

Q_SIGNALS:
    void moved();
    void chosenChanged();

private:
    QListWidget* m_pAvailable = nullptr;
    QListWidget* m_pChosen;
    QToolButton* m_pRemove = nullptr;
    QToolButton* m_pAdd = nullptr;
    QToolButton* m_pUp;
    QToolButton* m_pDown;
};

// "Suddivisioni": edits the given option.
class TABEX_EXPORT TabexRecordsetReportOptionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionDialog(
        TabexRecordsetReportOption* option, QWidget* parent = nullptr);
    ~TabexRecordsetReportOptionDialog() override;

    bool IsModified() const { return m_bModified; }
    TabexRecordsetReportOptionLists* Lists() const { return m_pLists; }
    void accept() override;

private:
    TabexRecordsetReportOption* m_pOption;
    TabexRecordsetReportOptionLists* m_pLists;
    bool m_bModified = false;
};

// The options area shared by the two pages: the print-summary and print-total
// boxes of the highlighted group, its own option page, or the text that there
// are none.
class TABEX_EXPORT TabexRecordsetReportOptionArea : public QWidget
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionArea(
        TabexRecordsetReportOption* option, QWidget* parent = nullptr, bool alwaysShowText = false);
    ~TabexRecordsetReportOptionArea() override;

    // Stores the boxes of the group shown, then shows the group `id` (0: none).
    void ShowGroup(long id);
    // Stores the boxes of the group shown and asks the groups' pages to save.
    bool Save();

    QGroupBox* Box() const { return m_pBox; }
    QCheckBox* SummaryCheck() const { return m_pSummary; }
    QCheckBox* TotalCheck() const { return m_pTotal; }
    QLabel* NoOptionsLabel() const { return m_pNoOptions; }
    QWidget* GroupPage(long id) const { return m_pages.value(id); }

private:
    void StoreShown();

    TabexRecordsetReportOption* m_pOption;
    bool m_bAlwaysShowText;
    QGroupBox* m_pBox;
    QCheckBox* m_pSummary;
    QCheckBox* m_pTotal;
    QLabel* m_pNoOptions;
    QMap<long, QPointer<QWidget>> m_pages;
    long m_lShown = 0;
};

// "Suddivisione": the lists and, unless compact, the options area. The page
// works on an option of its own that the module copies in and out.
class TABEX_EXPORT TabexRecordsetReportOptionPage : public QWidget
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionPage(bool compact = false, QWidget* parent = nullptr);
    ~TabexRecordsetReportOptionPage() override;

    // Loads the lists from the page's option (after the module copied it in).
    void Init();
    bool OnOK();

    // In a property sheet (the default) the sheet's OK and Cancel serve the
    // page; alone the page shows its own at the bottom right.
    void SetUsedInSheet(bool used);
    bool IsUsedInSheet() const { return m_bUsedInSheet; }
    // Runs the page alone as a modal dialog: the lists are loaded from the
    // page's option, and OK stores the lists and the group options back into
    // it (a group page that refuses its data keeps the dialog open). The page
    // shows its own OK and Cancel for the run whatever the sheet flag says,
    // so that a page run alone can always be confirmed. Returns
    // QDialog::Accepted or QDialog::Rejected.
    int DoModal();

    TabexRecordsetReportOption m_option;
    TabexRecordsetReportOptionLists* Lists() const { return m_pLists; }
    TabexRecordsetReportOptionArea* Area() const { return m_pArea; }
    QDialogButtonBox* Buttons() const { return m_pButtons; }

Q_SIGNALS:
    // The page's own OK (after its data were stored) and Cancel.
    void accepted();
    void rejected();

private:
    void UpdateButtons();

    TabexRecordsetReportOptionLists* m_pLists;
    TabexRecordsetReportOptionArea* m_pArea = nullptr;
    QDialogButtonBox* m_pButtons;
    bool m_bUsedInSheet = true;
    bool m_bModal = false;
};

// "Opzioni suddivisioni": the chosen groups and their options.
class TABEX_EXPORT TabexRecordsetReportOptionOnlyPage : public QWidget
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionOnlyPage(QWidget* parent = nullptr);
    ~TabexRecordsetReportOptionOnlyPage() override;

    void SetSuddivisioni(const TabexRecordsetReportOptionSelected& selected);
    const TabexRecordsetReportOptionSelected& GetSuddivisioni() const
    {
        return m_option.GetSelected();
    }
    bool OnOK();

    TabexRecordsetReportOption m_option;
    TabexRecordsetReportOptionLists* Lists() const { return m_pLists; }
    TabexRecordsetReportOptionArea* Area() const { return m_pArea; }

private:
    TabexRecordsetReportOptionLists* m_pLists;
    TabexRecordsetReportOptionArea* m_pArea;
};

// The three print options many groups share; a group option's GetDialog
// returns it filled with its values.
class TABEX_EXPORT TabexRecordsetReportOptionPropertyDialog : public QWidget
{
    Q_OBJECT
public:
    explicit TabexRecordsetReportOptionPropertyDialog(QWidget* parent = nullptr);
    ~TabexRecordsetReportOptionPropertyDialog() override;

    // Hides the boxes that may not be used, then shows the values.
    void Init();
    // The boxes into the values.
    bool Save();

    int m_bNewPage = 0;
    int m_bCanNewPage = 0;
    int m_bGroupInHead = 0;
    int m_bCanGroupInHead = 0;
    int m_bShortDescription = 0;
    int m_bCanShortDescription = 0;

    QCheckBox* NewPageCheck() const { return m_pNewPage; }
    QCheckBox* GroupInHeadCheck() const { return m_pGroupInHead; }
    QCheckBox* ShortDescriptionCheck() const { return m_pShort; }

private:
    void UpdateEnabling();
    QCheckBox* m_pNewPage;
    QCheckBox* m_pGroupInHead;
    QCheckBox* m_pShort;
};

// The combo box of command bars and ribbons: shows the chosen groups' names and
// opens the choice as a drop-down. Its owner supplies the option.
class TABEX_EXPORT TabexRecordsetReportOptionControl : public QComboBox
{
    Q_OBJECT
public:
    using OptionProvider = std::function<TabexRecordsetReportOption*()>;
    explicit TabexRecordsetReportOptionControl(QWidget* parent = nullptr);
    ~TabexRecordsetReportOptionControl() override;

    void SetOptionProvider(OptionProvider provider) { m_provider = std::move(provider); }
    TabexRecordsetReportOption* GetOption();
    void LoadData();
    // Opens the drop-down instead of the combo box's own list.
    void showPopup() override;
    TabexRecordsetReportOptionDialog* DropDown() const { return m_pDropDown; }

Q_SIGNALS:
    // After a change: the option as it was before.
    void optionChanged(const TabexRecordsetReportOption& before);

private:
    OptionProvider m_provider;
    TabexRecordsetReportOption* m_pOption = nullptr;
    QPointer<TabexRecordsetReportOptionDialog> m_pDropDown;
};
