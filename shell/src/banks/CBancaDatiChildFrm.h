#pragma once

// The window of the reference data banks: archive collections that the user
// consults and copies from. Bank 0 is the maker's, bank 1 the user's; each
// lives in a database of its own when one is configured, otherwise in the
// current database, and an archive belongs to a bank when its catalogue row is
// marked so. At the window's left a shortcut bar offers the tree of the banks'
// archives ("Archivi", with the note of the shown archive) and the search
// across archive types ("Ricerca"). Choosing an archive opens it inside this
// window, read-only when it comes from the maker's bank; one bank archive is
// open at a time. The tree also creates, deletes, copies, pastes and drags the
// banks' archives through the archive library.
//
// The search: every archive type names the searches it offers and makes, on
// request, the window that asks for the criteria; the results go into a list
// shown in the window's view, and a double click opens the archive of a
// result in the tree and asks the type's window to show the item.

#include "archive-window/CChildFrame.h"

#include <archivi/DDockingPaneFrameManager.h>

#include <QDialog>
#include <QHash>
#include <QListWidget>
#include <QTreeWidget>

class CBancaDatiChildFrm;
class DArchivi;
class DArchiviCreate;
class QComboBox;
class QPlainTextEdit;
class QStackedWidget;
class QToolButton;
class QTreeWidgetItem;
class QWidget;

class CBancaDatiPaneArchivi : public QWidget
{
    Q_OBJECT

public:
    explicit CBancaDatiPaneArchivi(CBancaDatiChildFrm* frame, QWidget* parent = nullptr);
    ~CBancaDatiPaneArchivi() override;

    bool Create();
    void Load();
    QTreeWidgetItem* FindItem(long id, QTreeWidgetItem* parent, unsigned char bank) const;
    unsigned char GetBank(QTreeWidgetItem* item) const;
    bool CanCreateIn(QTreeWidgetItem* item) const;
    QTreeWidget* GetTree() const { return m_pTree; }
    QPlainTextEdit* GetNote() const { return m_pNote; }
    // The selection of an item: opens its archive in the window.
    void OnSelChanged(QTreeWidgetItem* item);
    // The commands of the context menu (49101, 49104, 57634, 57637) and their
    // state.
    bool OnCommand(unsigned id, QTreeWidgetItem* item, bool* enabled);

    static long IdOf(const QTreeWidgetItem* item);
    static int ImageOf(const QTreeWidgetItem* item);

private:
    void OnContextMenu(const QPoint& point);
    void SetImage(QTreeWidgetItem* item, int image);

    CBancaDatiChildFrm* m_pFrame;
    QTreeWidget* m_pTree = nullptr;
    QPlainTextEdit* m_pNote = nullptr;
    QHash<QTreeWidgetItem*, unsigned char> m_mapBank;
    QList<QIcon> m_images;
    bool m_bLoading = false;
};

class CBancaDatiSearchView : public QListWidget
{
    Q_OBJECT

public:
    CBancaDatiSearchView(QWidget* parent, const DDockingPaneCreateContext& context);
    ~CBancaDatiSearchView() override;
    class CBancaDatiSearchDialog* m_pDialog = nullptr;
    void OnDoubleClick(QListWidgetItem* item);

protected:
    void startDrag(Qt::DropActions actions) override;
};

class CBancaDatiSearchDialog : public QWidget
{
    Q_OBJECT

public:
    CBancaDatiSearchDialog(CBancaDatiChildFrm* frame, QWidget* parent = nullptr);
    ~CBancaDatiSearchDialog() override;

    void OnInitDialog();
    void ShowSelectedSearch();
    QWidget* GetCurrentWnd() const { return m_pCurrentWnd; }
    QComboBox* GetList() const { return m_pList; }
    CBancaDatiChildFrm* GetFrame() const { return m_pFrame; }

private:
    CBancaDatiChildFrm* m_pFrame;
    QComboBox* m_pList;
    QWidget* m_pPlace;
    QList<DArchiviCreate*> m_types;
    QList<QWidget*> m_arrSearchWnd;
    QWidget* m_pCurrentWnd = nullptr;
};

class CBancaDatiPaneSearch : public QWidget, public DDockingPaneFrameManager
{
    Q_OBJECT

public:
    explicit CBancaDatiPaneSearch(CBancaDatiChildFrm* frame, QWidget* parent = nullptr);
    ~CBancaDatiPaneSearch() override;

    bool Create();
    bool IsPermission(int what, int item) override;
    QString OnGetFrameName(DDockingPaneFrameManagerInfo* entry) override;
    CBancaDatiSearchDialog* GetDialog() const { return m_pDialog; }

private:
    CBancaDatiChildFrm* m_pFrame;
    CBancaDatiSearchDialog* m_pDialog = nullptr;
};

class CBancaDatiChildFrm : public CChildFrame
{
    Q_OBJECT

public:
    enum : long { idShortcutPane = 10001 };
    enum : unsigned { idItemArchivi = 11057, idItemRicerca = 11058 };

    explicit CBancaDatiChildFrm(CSuiteDoc* document, QWidget* parent = nullptr);
    ~CBancaDatiChildFrm() override;

    bool Create() override;
    void InitLayoutName() override;
    void CreateDefaultPanes() override;
    // Selects the archive in the tree (which opens it); the document's archive
    // or null.
    DArchivi* SelectArchive(long id, unsigned char bank);
    // The shortcut bar's item: 11057 the tree, 11058 the search.
    void SelectShortcut(unsigned id);
    unsigned GetShortcut() const { return m_nShortcut; }

    CBancaDatiPaneArchivi* GetPaneArchivi() const { return m_pPaneArchivi; }
    CBancaDatiPaneSearch* GetPaneSearch() const { return m_pPaneSearch; }

private:
    QWidget* m_pShortcutBar = nullptr;
    QStackedWidget* m_pStack = nullptr;
    QToolButton* m_pButtonArchivi = nullptr;
    QToolButton* m_pButtonRicerca = nullptr;
    CBancaDatiPaneArchivi* m_pPaneArchivi = nullptr;
    CBancaDatiPaneSearch* m_pPaneSearch = nullptr;
    unsigned m_nShortcut = 0;
};
