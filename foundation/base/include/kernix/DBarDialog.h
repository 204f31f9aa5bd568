#pragma once

// Small building blocks of the suite's dialogs:
// - DBarDialog: a resizable dialog that can carry a menu bar and tool bars; once
//   the bars are made, RecalcBarLayout makes room for them above the controls;
// - DBitmapDC: an image with a painter on it, for drawing off screen;
// - DBrowseEdit: an edit with a browse button that opens a folder or file
//   chooser, or a menu whose chosen command goes to the edit's parent; a
//   dialog sets it up in its exchange with DDX_EditBrowse_Control.

#include <kernix/kernix_export.h>

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPoint>

#include <functional>
#include <memory>

class DMenu;
class DResourceHandle;
struct DDataExchange;
class QAction;
class QMenuBar;
class QSizeGrip;
class QToolBar;

class KERNIX_EXPORT DBarDialog : public QDialog
{
    Q_OBJECT

public:
    explicit DBarDialog(QWidget* parent = nullptr);
    ~DBarDialog() override;

    void SetMenuBar(QMenuBar* bar) { m_pMenuBar = bar; }
    QMenuBar* GetMenuBar() const { return m_pMenuBar; }
    // A tool bar along the top of the dialog.
    QToolBar* AddToolBar(const QString& title);
    // Puts the bars at the top and moves the other controls below them: without
    // a menu bar the dialog grows by the room taken.
    void RecalcBarLayout();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int PlaceBars();

    QMenuBar* m_pMenuBar = nullptr;
    QList<QToolBar*> m_bars;
    int m_nBarHeight = 0;
};

class KERNIX_EXPORT DBitmapDC : public QPainter
{
public:
    DBitmapDC();
    ~DBitmapDC();

    // An image of that size (in the screen's format) with the painter on it.
    bool CreateBitmap(int cx, int cy);
    // Ends the painting; the image stays.
    virtual void DeleteDC();
    operator QImage&() { return m_bitmap; }
    QImage& GetBitmap() { return m_bitmap; }

private:
    QImage m_bitmap;
};

class KERNIX_EXPORT DBrowseEdit : public QLineEdit
{
    Q_OBJECT

public:
    // Browse styles: a folder or a file chooser, or the menu.
    enum BrowseStyle : unsigned long {
        ChooseDirectory = 0x1,
        ChooseFile = 0x2,
        PopupMenu = 0x4,
        ReadOnly = 0x8,
        Button = 0x10,
    };

    explicit DBrowseEdit(QWidget* parent = nullptr);
    ~DBrowseEdit() override;

    // The parent that receives the menu's commands, the style, and the menu
    // resource (0 for none) with its submenu. The resources current now (the
    // calling library's) are the edit's: its menu is loaded with them.
    virtual void Initialize(QWidget* parent, unsigned long style, unsigned menuId, int submenu);
    bool IsInitialized() const { return m_bInitialized; }
    const DResourceHandle* GetResource() const { return m_hResource; }
    QAction* GetBrowseAction() const { return m_pBrowse; }
    bool IsBrowsing() const { return m_bBrowsing; }

    // What the button does instead of the chooser or the menu (the format
    // fields of the dialog exchange open the format dialogs with it).
    void SetBrowseHandler(std::function<void()> handler) { m_browseHandler = std::move(handler); }

    virtual void OnBrowse();
    // Shows the submenu at the point; a chosen command goes to the parent as a
    // DMenuCommandEvent.
    virtual void OnPopupMenu(DMenu& menu, const QPoint& point);

protected:
    // Runs the browse with the mark that one is running (a second is ignored).
    bool BeginBrowse();
    void EndBrowse();

private:
    QAction* m_pBrowse = nullptr;
    const DResourceHandle* m_hResource = nullptr;
    QWidget* m_pNotify = nullptr;
    unsigned long m_nStyle = 0;
    unsigned m_nMenu = 0;
    int m_nSubMenu = 0;
    bool m_bInitialized = false;
    bool m_bBrowsing = false;
    std::function<void()> m_browseHandler;
};

// Sets a browse edit of a dialog up when the dialog loads its controls: the
// first time, the edit is initialised with its parent as the receiver of its
// menu's commands. The second form makes the module's resources the edit's.
KERNIX_EXPORT void DDX_EditBrowse_Control(
    DDataExchange* dx, DBrowseEdit& edit, unsigned long style, unsigned menuId, int submenu);
KERNIX_EXPORT void DDX_EditBrowse_Control(DDataExchange* dx, DBrowseEdit& edit, unsigned long style,
    const DResourceHandle* module, unsigned menuId, int submenu);
