// Dialogs with bars, off-screen drawing and browse edits.

#include <kernix/DBarDialog.h>

#include <kernix/DMenu.h>
#include <kernix/DNumberControl.h>
#include <kernix/DResourceHandle.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSizeGrip>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// ---- DBarDialog ----------------------------------------------------------------

DBarDialog::DBarDialog(QWidget* parent)
    : QDialog(parent)
{
    setSizeGripEnabled(true);
}

DBarDialog::~DBarDialog() = default;

QToolBar* DBarDialog::AddToolBar(const QString& title)
{
    auto* bar = new QToolBar(title, this);
    m_bars.append(bar);
    return bar;
}

int DBarDialog::PlaceBars()
{
    int top = 0;
    if (m_pMenuBar) {
        const int height = m_pMenuBar->sizeHint().height();
        m_pMenuBar->setGeometry(0, 0, width(), height);
        top += height;
    }
    for (QToolBar* bar : std::as_const(m_bars)) {
        const int height = bar->sizeHint().height();
        bar->setGeometry(0, top, width(), height);
        top += height;
    }
    return top;
}

void DBarDialog::RecalcBarLayout()
{
    const int room = PlaceBars();
    const int offset = room - m_nBarHeight;
    if (offset == 0)
        return;
    m_nBarHeight = room;
    const auto children = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child == m_pMenuBar || qobject_cast<QSizeGrip*>(child) || child->isWindow()
            || m_bars.contains(qobject_cast<QToolBar*>(child)))
            continue;
        child->move(child->pos() + QPoint(0, offset));
    }
    if (!m_pMenuBar)
        resize(width(), height() + offset);
}

void DBarDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_nBarHeight > 0)
        PlaceBars();
}

// ---- DBitmapDC -----------------------------------------------------------------

DBitmapDC::DBitmapDC() = default;

DBitmapDC::~DBitmapDC()
{
    DeleteDC();
}

bool DBitmapDC::CreateBitmap(int cx, int cy)
{
    DeleteDC();
    if (cx <= 0 || cy <= 0)
        return false;
    m_bitmap = QImage(cx, cy, QImage::Format_ARGB32_Premultiplied);
    m_bitmap.fill(Qt::white);
    return begin(&m_bitmap);
}

void DBitmapDC::DeleteDC()
{
    if (isActive())
        end();
}

// ---- DBrowseEdit ---------------------------------------------------------------

DBrowseEdit::DBrowseEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

DBrowseEdit::~DBrowseEdit() = default;

void DBrowseEdit::Initialize(QWidget* parent, unsigned long style, unsigned menuId, int submenu)
{
    m_hResource = DGetResourceHandle();
    m_pNotify = parent ? parent : parentWidget();
    m_nStyle = style;
    m_nMenu = menuId;
    m_nSubMenu = submenu;
    if (!m_pBrowse) {
        m_pBrowse = addAction(QApplication::style()->standardIcon(
                                  menuId ? QStyle::SP_ArrowDown : QStyle::SP_DirOpenIcon),
            QLineEdit::TrailingPosition);
        m_pBrowse->setToolTip(QStringLiteral("..."));
        connect(m_pBrowse, &QAction::triggered, this, [this] { OnBrowse(); });
    }
    setReadOnly(style & ReadOnly);
    m_bInitialized = true;
}

bool DBrowseEdit::BeginBrowse()
{
    if (m_bBrowsing)
        return false;
    m_bBrowsing = true;
    if (m_pBrowse) {
        const auto buttons = findChildren<QToolButton*>();
        for (QToolButton* button : buttons)
            if (button->defaultAction() == m_pBrowse)
                button->setDown(true);
    }
    return true;
}

void DBrowseEdit::EndBrowse()
{
    const auto buttons = findChildren<QToolButton*>();
    for (QToolButton* button : buttons)
        if (button->defaultAction() == m_pBrowse)
            button->setDown(false);
    m_bBrowsing = false;
}

void DBrowseEdit::OnBrowse()
{
    if (!BeginBrowse())
        return;
    if (m_browseHandler) {
        m_browseHandler();
    } else if (m_nMenu) {
        // The menu is the library's that set the edit up.
        std::unique_ptr<DUseResource> resources;
        if (m_hResource)
            resources = std::make_unique<DUseResource>(m_hResource);
        if (QMenu* loaded = DMenu::LoadMenu(m_nMenu, this)) {
            DMenu menu;
            menu.AddMenu(*loaded, -1, -1, 0);
            delete loaded;
            OnPopupMenu(menu, mapToGlobal(rect().topRight()));
        }
    } else if (m_nStyle & ChooseDirectory) {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), text());
        if (!folder.isEmpty())
            setText(folder);
    } else if (m_nStyle & ChooseFile) {
        const QString file = QFileDialog::getOpenFileName(this, QString(), text());
        if (!file.isEmpty())
            setText(file);
    }
    EndBrowse();
}

void DBrowseEdit::OnPopupMenu(DMenu& menu, const QPoint& point)
{
    const unsigned id = menu.WaitTrackMenu(point, this, m_nSubMenu);
    if (id && m_pNotify) {
        DMenuCommandEvent command(id);
        QCoreApplication::sendEvent(m_pNotify, &command);
    }
}

// ---- Dialog exchange ----------------------------------------------------------

void DDX_EditBrowse_Control(
    DDataExchange* dx, DBrowseEdit& edit, unsigned long style, unsigned menuId, int submenu)
{
    if (dx && !dx->m_bSaveAndValidate && !edit.IsInitialized())
        edit.Initialize(edit.parentWidget(), style, menuId, submenu);
}

void DDX_EditBrowse_Control(DDataExchange* dx, DBrowseEdit& edit, unsigned long style,
    const DResourceHandle* module, unsigned menuId, int submenu)
{
    std::unique_ptr<DUseResource> resources;
    if (module)
        resources = std::make_unique<DUseResource>(module);
    DDX_EditBrowse_Control(dx, edit, style, menuId, submenu);
}
