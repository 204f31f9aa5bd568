#pragma once

// The page on which the user chooses the unit that lengths are shown in (the
// current unit of DUnit): a page of a module's options sheet or a small modal
// dialog of its own. OK takes the choice and saves it in "Program/Unit";
// "Annulla" changes nothing.

#include <kernix/kernix_export.h>

#include <QDialog>

class QButtonGroup;
class QDialogButtonBox;
class QTabWidget;

class KERNIX_EXPORT DUnitSelectPage : public QDialog
{
    Q_OBJECT

public:
    explicit DUnitSelectPage(QWidget* parent = nullptr);
    ~DUnitSelectPage() override;

    // As a page the sheet has the buttons, so the page's own go away.
    void SetPage(bool page);
    bool IsPage() const { return m_bPage != 0; }

    // The unit checked on the page.
    int GetCheckedUnit() const;

    // The sheet's (or the dialog's) OK: the checked unit becomes the current
    // unit and is saved.
    void OnOK();
    void accept() override;

private:
    int m_bPage = 1;
    QButtonGroup* m_pUnits = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
};

// Adds a unit page to a sheet (a tab widget); the page takes the choice when the
// sheet's dialog is accepted.
KERNIX_EXPORT DUnitSelectPage* DUnitSelect(QTabWidget* sheet);
// Shows the page as a modal dialog; true when the user chose OK.
KERNIX_EXPORT bool DUnitSelect(QWidget* parent = nullptr);
