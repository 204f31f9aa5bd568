#pragma once

// The panes of the other-data frame that show the selected item: the content
// pane (the kind bar and the one editor that fits the item's kind) and the
// notes pane (the item's description, editable only while the structure may be
// modified). The tree view drives both: it hands the content pane the data tree
// positioned on the item, and asks it to write the value back when it saves.
//
// A rich-text or table value whose stored bytes cannot be read shows empty and
// read-only, and the pane never writes over it.

#include <praedia/praedia_export.h>

#include <praedia/DDatiTable.h>

#include <kernix/DSinkServer.h>

#include <QObject>
#include <QWidget>

class DDatiContenutoCheckDlg;
class DDatiContenutoDataDlg;
class DDatiContenutoDlg;
class DDatiContenutoEdit;
class DDatiContenutoNumDlg;
class DDatiGrid;
class DPraedia;
class Scriba;
struct DDockingPaneCreateContext;

// Lets plain text be dropped onto a text editor: the whole text is replaced and
// the editor sees its own change notice, as if the user had typed.
class PRAEDIA_EXPORT DDatiEditTxtDropTarget : public QObject
{
    Q_OBJECT

public:
    explicit DDatiEditTxtDropTarget(QObject* parent = nullptr);
    ~DDatiEditTxtDropTarget() override;
    void Register(DDatiContenutoEdit* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DDatiContenutoEdit* m_pEditor = nullptr;
};

class PRAEDIA_EXPORT DDatiDataView : public QWidget
{
    Q_OBJECT

public:
    enum : int { idRtf = 100, idGrid = 102, idText = 200 };

    DDatiDataView(QWidget* parent, const DDockingPaneCreateContext& context);
    DDatiDataView(QWidget* parent, DPraedia* praedia);
    ~DDatiDataView() override;

    // Shows the value of the item the tree is positioned on (null: none).
    void LoadValue(DDatiTable* tree);
    // Writes kind and value into the current record, which the caller has in
    // edit and updates afterwards; 0 when nothing may be written (a damaged
    // value, a value that could not be encoded).
    int SaveValue();
    void ShowEditor();
    // The whole save of the shown item: the table's row in edit, the record,
    // and the table's tidying; 0 when nothing was saved.
    int Save();

    DPraedia* GetPraedia() const { return m_pPraedia; }
    bool IsDamaged() const { return m_bDamaged; }
    DDatiContenutoDlg* GetKindBar() const { return m_pKind; }
    Scriba* GetRtf() const { return m_pRtf; }
    DDatiContenutoEdit* GetText() const { return m_pText; }
    DDatiContenutoNumDlg* GetNum() const { return m_pNum; }
    DDatiContenutoDataDlg* GetDate() const { return m_pDate; }
    DDatiContenutoCheckDlg* GetCheck() const { return m_pCheck; }
    DDatiGrid* GetGrid() const { return m_pGrid; }
    // The editor of a kind (null for kinds without one).
    QWidget* EditorOf(int kind) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Create();
    void Layout();
    void SetLocked(bool locked);
    bool IsArchiveReadOnly() const;

    DPraedia* m_pPraedia = nullptr;
    Scriba* m_pRtf = nullptr;
    DDatiEditTxtDropTarget m_dropTarget;
    DDatiContenutoEdit* m_pText = nullptr;
    DDatiContenutoDlg* m_pKind = nullptr;
    DDatiContenutoNumDlg* m_pNum = nullptr;
    DDatiContenutoDataDlg* m_pDate = nullptr;
    DDatiContenutoCheckDlg* m_pCheck = nullptr;
    DDatiGrid* m_pGrid = nullptr;
    DDatiTable* m_pTable = nullptr;
    long m_lItemId = 0;
    bool m_bDamaged = false;
    int m_nBarHeight = 0;
};

class PRAEDIA_EXPORT DDatiNameView : public QWidget, public DSinkClient
{
    Q_OBJECT

public:
    enum : int { idRtf = 100 };

    DDatiNameView(QWidget* parent, const DDockingPaneCreateContext& context);
    DDatiNameView(QWidget* parent, DPraedia* praedia);
    ~DDatiNameView() override;

    void OnSinkUpdate(DSinkServer* server, long hint) override;
    Scriba* GetRtf() const { return m_pRtf; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Create();

    DPraedia* m_pPraedia = nullptr;
    Scriba* m_pRtf = nullptr;
};

// The praedia pane of a frame made from a pane table: the component registered
// as the frame data of the other-data frame.
PRAEDIA_EXPORT DPraedia* DPraediaFromContext(const DDockingPaneCreateContext& context);
