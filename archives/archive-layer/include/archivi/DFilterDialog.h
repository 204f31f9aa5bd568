#pragma once

// The small dialogs that edit a value filter inside a command bar (the pop-up of
// a grid column's filter button): the filter's CreateControl makes one and
// returns it as the widget of the bar's widget control. Apply takes the typed
// value (a value that cannot be read is refused with its message and nothing is
// applied), Reset empties the filter; both announce the change once.
//
// The exchange functions move a value between a combo box and a filter's data:
// entry 0 "(non applicato)", entry 1 "(vuoto)", or a typed value. Saving (from
// the control) answers false when the typed text is not a value.

#include <archivi/archivi_export.h>

#include <archivi/DFilterDate.h>
#include <archivi/DFilterItem.h>
#include <archivi/DFilterValue.h>

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
#include <QPushButton>
class QTreeWidget;
class QTreeWidgetItem;

ARCHIVI_EXPORT bool DDX_DFilterDate(
    bool save, QComboBox* combo, DTime& time, int& empty, int& applied, const QString& format);
ARCHIVI_EXPORT bool DDX_DFilterNumber(
    bool save, QComboBox* combo, double& value, int& empty, int& applied, const QString& format);
ARCHIVI_EXPORT bool DDX_DFilterNumberLong(
    bool save, QComboBox* combo, long& value, int& empty, int& applied);
ARCHIVI_EXPORT bool DDX_DFilterText(bool save, QComboBox* combo, QString& text, int& applied);

class ARCHIVI_EXPORT DFilterDialog : public QWidget
{
    Q_OBJECT
public:
    explicit DFilterDialog(DFilterItem* item, QWidget* parent = nullptr);
    ~DFilterDialog() override;

    DFilterItem* GetItem() const { return m_pItem; }
    QPushButton* GetApplyButton() const { return m_pApply; }
    QPushButton* GetResetButton() const { return m_pReset; }

    // Moves the values: into the controls (save false) or from them; false when
    // a typed value could not be read.
    virtual bool UpdateData(bool save);
    virtual void OnFilterChange();
    virtual void OnFilterReset();
    // Apply (49132) and reset (49133).
    void OnCmdFilterUpdate();
    void OnCmdFilterReset();

protected:
    bool event(QEvent* event) override;
    QPushButton* AddButtons(class QBoxLayout* layout, bool apply);
    void ClosePopups();

    QPointer<QPushButton> m_pApply;
    QPointer<QPushButton> m_pReset;

private:
    DFilterItem* m_pItem;
};

class ARCHIVI_EXPORT DFilterDialogSingle : public DFilterDialog
{
    Q_OBJECT
public:
    explicit DFilterDialogSingle(
        DFilterItem* item, bool useCase = false, QWidget* parent = nullptr);
    ~DFilterDialogSingle() override;
    QComboBox* GetCombo() const { return m_pCombo; }
    QCheckBox* GetCase() const { return m_pCase; }

protected:
    QComboBox* m_pCombo;
    QCheckBox* m_pCase = nullptr;
};

class ARCHIVI_EXPORT DFilterDialogNumber : public DFilterDialogSingle
{
    Q_OBJECT
public:
    explicit DFilterDialogNumber(DFilterNumber* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterNumber* item, QWidget* parent);
    bool UpdateData(bool save) override;
};

class ARCHIVI_EXPORT DFilterDialogNumberLong : public DFilterDialogSingle
{
    Q_OBJECT
public:
    explicit DFilterDialogNumberLong(DFilterNumberLong* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterNumberLong* item, QWidget* parent);
    bool UpdateData(bool save) override;
};

class ARCHIVI_EXPORT DFilterDialogDate : public DFilterDialogSingle
{
    Q_OBJECT
public:
    explicit DFilterDialogDate(DFilterDate* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterDate* item, QWidget* parent);
    bool UpdateData(bool save) override;
};

class ARCHIVI_EXPORT DFilterDialogText : public DFilterDialogSingle
{
    Q_OBJECT
public:
    explicit DFilterDialogText(DFilterText* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterText* item, QWidget* parent);
    bool UpdateData(bool save) override;
};

class ARCHIVI_EXPORT DFilterDialogNumberRange : public DFilterDialog
{
    Q_OBJECT
public:
    explicit DFilterDialogNumberRange(DFilterNumberRange* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterNumberRange* item, QWidget* parent);
    bool UpdateData(bool save) override;
    void OnRange();
    QCheckBox* GetRange() const { return m_pRange; }
    QComboBox* GetFrom() const { return m_pFrom; }
    QComboBox* GetTo() const { return m_pTo; }

protected:
    QCheckBox* m_pRange;
    QLabel* m_pFromLabel;
    QLabel* m_pToLabel;
    QComboBox* m_pFrom;
    QComboBox* m_pTo;
};

class ARCHIVI_EXPORT DFilterDialogNumberLongRange : public DFilterDialogNumberRange
{
    Q_OBJECT
public:
    explicit DFilterDialogNumberLongRange(DFilterNumberLongRange* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterNumberLongRange* item, QWidget* parent);
    bool UpdateData(bool save) override;
};

// The filter's choices copied from the pane, with check boxes that act at once.
class ARCHIVI_EXPORT DFilterDialogTree : public DFilterDialog
{
    Q_OBJECT
public:
    explicit DFilterDialogTree(DFilterTree* item, QWidget* parent = nullptr);
    static QWidget* Create(DFilterTree* item, QWidget* parent);
    bool UpdateData(bool save) override;
    QTreeWidget* GetTree() const { return m_pTree; }
    // A click on the check box of a copy.
    void OnClick(QTreeWidgetItem* copy);

protected:
    void SetTreeItemColor();

private:
    QTreeWidget* m_pTree;
    bool m_bLoading = false;
};
