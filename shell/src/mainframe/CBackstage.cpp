// The backstage view and its page of recent archives.

#include "mainframe/CBackstage.h"

#include "app/CSuiteApp.h"
#include "app/SuiteResources.h"
#include "mainframe/CMainFrame.h"
#include "mainframe/DRecentDbList.h"

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DImageManager.h>
#include <kernix/DMenu.h>

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

// ---- the list ----

CBackstagePageRecentFileListBox::CBackstagePageRecentFileListBox(QWidget* parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("List1012"));
    setIconSize(QSize(32, 32));
    setFrameShape(QFrame::NoFrame);
    setSpacing(2);
}

CBackstagePageRecentFileListBox::~CBackstagePageRecentFileListBox() = default;

void CBackstagePageRecentFileListBox::BuildItems()
{
    clear();
    DRecentDbList* list = CSuiteApp::Get() ? CSuiteApp::Get()->GetRecentFileList() : nullptr;
    if (!list)
        return;
    for (int i = 0; i < list->GetSize(); ++i) {
        QString text = list->GetAt(i);
        if (text.isEmpty())
            continue;
        if (text.startsWith(QLatin1String("\\\\?\\")))
            text = text.mid(4);
        auto* item = new QListWidgetItem(text, this);
        item->setData(Qt::UserRole, 57616 + i);
        const int type = DArchiviGetType(text);
        if (type >= 0)
            if (DArchiviCreate* create = DArchiviCreate::Find(type)) {
                QPixmap image;
                create->Image(image);
                if (!image.isNull())
                    item->setIcon(
                        QIcon(image.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
            }
    }
}

// ---- the page ----

CBackstagePageRecent::CBackstagePageRecent(CMainFrame* frame, QWidget* parent)
    : QWidget(parent)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CBackstagePageRecent"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(33, 26, 10, 10);
    m_pTitle = new QLabel(SuiteLoadString(15085), this);
    m_pTitle->setObjectName(QStringLiteral("Label1011"));
    QFont font = m_pTitle->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    m_pTitle->setFont(font);
    QPalette colours = m_pTitle->palette();
    colours.setColor(QPalette::WindowText, QColor(94, 94, 94));
    m_pTitle->setPalette(colours);
    layout->addWidget(m_pTitle);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Separator1013"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Plain);
    layout->addWidget(separator);
    m_pList = new CBackstagePageRecentFileListBox(this);
    layout->addWidget(m_pList, 1);
    connect(m_pList, &QListWidget::itemClicked, this, &CBackstagePageRecent::OnItemClicked);
}

CBackstagePageRecent::~CBackstagePageRecent() = default;

bool CBackstagePageRecent::OnSetActive()
{
    m_pList->BuildItems();
    return true;
}

void CBackstagePageRecent::OnItemClicked(QListWidgetItem* item)
{
    if (m_pFrame && m_pFrame->GetBackstage())
        m_pFrame->GetBackstage()->Close();
    if (!item || !m_pFrame)
        return;
    DMenuCommandEvent command(item->data(Qt::UserRole).toUInt());
    QCoreApplication::sendEvent(m_pFrame, &command);
}

// ---- the view ----

CBackstageView::CBackstageView(CMainFrame* frame)
    : QWidget(frame)
    , m_pFrame(frame)
{
    setObjectName(QStringLiteral("CBackstageView"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* commands = new QWidget(this);
    commands->setObjectName(QStringLiteral("BackstageCommands"));
    commands->setFixedWidth(170);
    commands->setAutoFillBackground(true);
    QPalette side = commands->palette();
    side.setColor(QPalette::Window, QColor(0x2b, 0x57, 0x9a));
    side.setColor(QPalette::ButtonText, Qt::white);
    commands->setPalette(side);
    auto* column = new QVBoxLayout(commands);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(2);
    auto addButton = [&](unsigned id, const QString& caption, bool checked) {
        auto* button = new QToolButton(commands);
        button->setObjectName(QStringLiteral("Backstage%1").arg(id));
        button->setText(caption);
        button->setIcon(DImageManager::GetIcon(id));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setCheckable(checked);
        button->setChecked(checked);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setStyleSheet(QStringLiteral("QToolButton { color: white; padding: 6px 14px;"
                                             " text-align: left; border: none; }"
                                             "QToolButton:checked, QToolButton:hover"
                                             " { background: #3f6fb5; }"));
        column->addWidget(button);
        if (id)
            connect(button, &QToolButton::clicked, this, [this, id] { Command(id); });
        return button;
    };
    addButton(57600, SuiteCommandCaption(57600), false);
    addButton(57601, SuiteCommandCaption(57601), false);
    addButton(0, SuiteLoadString(11012), true);
    addButton(49325, SuiteLoadString(15140), false);
    addButton(57665, SuiteCommandCaption(57665), false);
    column->addStretch(1);
    layout->addWidget(commands);
    m_pRecent = new CBackstagePageRecent(frame, this);
    layout->addWidget(m_pRecent, 1);
    hide();
}

CBackstageView::~CBackstageView() = default;

void CBackstageView::Open()
{
    setGeometry(m_pFrame->rect());
    m_pRecent->OnSetActive();
    raise();
    show();
    setFocus();
}

void CBackstageView::Close()
{
    hide();
}

void CBackstageView::Command(unsigned id)
{
    Close();
    DMenuCommandEvent command(id);
    QCoreApplication::sendEvent(m_pFrame, &command);
}

void CBackstageView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CBackstageView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
}
