#pragma once

// The small windows that the content pane places inside itself: the kind bar
// (the item's kind and name; changing the kind here changes the item's kind),
// the number, date and check editors holding the value record of their kind,
// and the plain-text editor with its language markers. Every editor marks the
// component modified when the user changes its value, and none edits while the
// archive is read-only.

#include <praedia/praedia_export.h>

#include <praedia/DDatiTable.h>

#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DDate.h>
#include <kernix/DSinkServer.h>

#include <QPlainTextEdit>

class DDatiDataView;
class DNumberControl;
class DOleDateTimeControl;
class DPraedia;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

class PRAEDIA_EXPORT DDatiContenutoDlg : public DDockingPaneDialog, public DSinkClient
{
    Q_OBJECT

public:
    DDatiContenutoDlg(DPraedia* praedia, DDatiDataView* view, QWidget* parent = nullptr);
    ~DDatiContenutoDlg() override;

    // Selects the kind's entry; 0 when the list has none (the kind stays).
    int SetKind(unsigned char kind);
    unsigned char GetKind() const { return m_nKind; }
    void SetName(const QString& name);
    void SetLocked(bool locked);
    void OnSinkUpdate(DSinkServer* server, long hint) override;

    QComboBox* GetKindList() const { return m_pKindList; }
    QLineEdit* GetNameEdit() const { return m_pName; }

private:
    void OnSelChange();
    bool IsArchiveReadOnly() const;

    unsigned char m_nKind = 0;
    DPraedia* m_pPraedia;
    DDatiDataView* m_pView;
    QComboBox* m_pKindList;
    QLineEdit* m_pName;
    bool m_bLocked = false;
};

class PRAEDIA_EXPORT DDatiContenutoNumDlg : public DDockingPaneDialog
{
    Q_OBJECT

public:
    DDatiContenutoNumDlg(DPraedia* praedia, QWidget* parent = nullptr);
    ~DDatiContenutoNumDlg() override;

    void Reset();
    // The record into the control, and what was typed back into the record.
    void ShowValue();
    void Commit();
    void SetLocked(bool locked);
    void OnFormat();

    DNumberControl* GetEdit() const { return m_pEdit; }
    DDatiTable::DataEditNum m_Data;

private:
    DPraedia* m_pPraedia;
    DNumberControl* m_pEdit;
    QPushButton* m_pFormat;
};

class PRAEDIA_EXPORT DDatiContenutoDataDlg : public DDockingPaneDialog
{
    Q_OBJECT

public:
    DDatiContenutoDataDlg(DPraedia* praedia, QWidget* parent = nullptr);
    ~DDatiContenutoDataDlg() override;

    void Reset();
    void ShowValue();
    void Commit();
    void SetLocked(bool locked);
    void OnFormat();

    DOleDateTimeControl* GetEdit() const { return m_pEdit; }
    // The zone-less day and clock time; an invalid date stands for none.
    DDatiTable::DataEditDate m_Data;

private:
    DPraedia* m_pPraedia;
    CDate m_date;
    DOleDateTimeControl* m_pEdit;
    QPushButton* m_pFormat;
};

class PRAEDIA_EXPORT DDatiContenutoCheckDlg : public DDockingPaneDialog
{
    Q_OBJECT

public:
    DDatiContenutoCheckDlg(DPraedia* praedia, QWidget* parent = nullptr);
    ~DDatiContenutoCheckDlg() override;

    void Reset();
    // The framework's exchange: true from the control into the record.
    void UpdateData(bool fromControls);
    void SetLocked(bool locked);

    QCheckBox* GetCheck() const { return m_pCheck; }
    DDatiTable::DataEditCheck m_Data;

private:
    DPraedia* m_pPraedia;
    QCheckBox* m_pCheck;
};

class PRAEDIA_EXPORT DDatiContenutoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit DDatiContenutoEdit(QWidget* parent = nullptr);
    ~DDatiContenutoEdit() override;

    void SetPraedia(DPraedia* praedia) { m_pPraedia = praedia; }
    int ApplyReadOnly();
    // Replaces the text without marking anything modified.
    void SetText(const QString& text);
    // "Lingua...": wraps the selection in the markers of the chosen language.
    void OnLanguage();
    void WrapLanguage(const QString& language);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DPraedia* m_pPraedia = nullptr;
    bool m_bLoading = false;
};
