#pragma once

// Three small pieces that frames and views share:
// - DDockingPaneManagerLayout stores and restores the arrangement of a frame's
//   dock widgets and tool bars (QMainWindow::saveState) per interface language,
//   and drops a stored arrangement when the program's layout version changed: the
//   state lives in the user's settings under the section named after the frame
//   with the language suffix (none for Italian, "EN" for English), its version
//   under "LayoutVersions" with the suffix;
// - DFilterItemBase is the interface of one item of a filter bar;
// - DTextEdit asks the user for one line of text.

#include <kernix/kernix_export.h>

#include <QDialog>
#include <QString>

class DStringBuffer;
class QLineEdit;
class QMainWindow;
class QWidget;

class KERNIX_EXPORT DDockingPaneManagerLayout
{
public:
    static constexpr const char s_lpszLayoutSection[] = "LayoutVersions";

    DDockingPaneManagerLayout& operator=(const DDockingPaneManagerLayout&) { return *this; }

    // 0 without loading when the version is not 0 and a different version is
    // stored; otherwise restores the stored layout and returns whether it did.
    static int Load(QMainWindow* frame, const QString& name, int version);
    static void Save(QMainWindow* frame, const QString& name, int version);
};

class KERNIX_EXPORT DFilterItemBase
{
public:
    DFilterItemBase() = default;
    DFilterItemBase(const DFilterItemBase&) { }
    DFilterItemBase& operator=(const DFilterItemBase&) { return *this; }
    virtual ~DFilterItemBase();

    // The control that shows the item in the filter bar.
    virtual QWidget* CreateControl(QWidget* parent);
    // Whether the item currently restricts the list.
    virtual int IsApplied();
    // Appends the item's description to a tooltip text.
    virtual void GetTooltip(DStringBuffer& text);
    virtual QString GetTitle();
    virtual void OnFilterReset();
};

class KERNIX_EXPORT DTextEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit DTextEditDlg(QWidget* parent = nullptr);
    ~DTextEditDlg() override;

    QString m_strTitle;
    QString m_strText;
    QLineEdit* GetEdit() const { return m_pEdit; }
    int exec() override;
    void accept() override;

private:
    QLineEdit* m_pEdit = nullptr;
};

// 1 and the typed text on OK; 0 and the text unchanged otherwise.
KERNIX_EXPORT int DTextEdit(QString& text, const QString& title, QWidget* parent = nullptr);
