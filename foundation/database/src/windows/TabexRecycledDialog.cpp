#include "TabexRecycledDialog.h"

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecycled.h>

#include <QApplication>
#include <QDrag>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TabexRecycledDialog::TabexRecycledDialog(TabexRecycled* recycled, QWidget* parent)
    : QDialog(parent)
    , m_pRecycled(recycled)
{
    setObjectName(QStringLiteral("Cestino"));
    setModal(false);
    setWindowTitle(TabexLoadString(15020).trimmed());
    // One picture for the caption and the task bar; the icon engine draws the
    // small and the big size from it.
    setWindowIcon(QIcon(QStringLiteral(":/tabex/icons/8127.svg")));
    auto* layout = new QVBoxLayout(this);
    m_pList = new QTreeWidget(this);
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels(
        {TabexLoadString(15021), TabexLoadString(15022), TabexLoadString(15023)});
    // The columns start at their widths; the last one takes what the window
    // gives the list beyond them, so the list stays filled as it is resized.
    m_pList->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pList->header()->setStretchLastSection(true);
    m_pList->header()->resizeSection(0, 140);
    m_pList->header()->resizeSection(1, 100);
    m_pList->header()->resizeSection(2, 100);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pList->viewport()->installEventFilter(this);
    layout->addWidget(m_pList, 1);
    auto* buttons = new QHBoxLayout;
    m_pEmpty = new QPushButton(TabexLoadString(15027), this);
    m_pEmpty->setObjectName(QStringLiteral("Svuota"));
    auto* close = new QPushButton(TabexLoadString(15028), this);
    close->setObjectName(QStringLiteral("Chiudi"));
    buttons->addWidget(m_pEmpty);
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
    const bool readOnly = recycled->GetDatabase() && recycled->GetDatabase()->IsReadOnly();
    m_pEmpty->setEnabled(!readOnly);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pEmpty, &QPushButton::clicked, this, &TabexRecycledDialog::Empty);
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (SelectedIds().isEmpty())
            return;
        QMenu menu(this);
        QAction* erase = menu.addAction(TabexLoadString(15029));
        erase->setEnabled(m_pEmpty->isEnabled());
        if (menu.exec(m_pList->viewport()->mapToGlobal(at)) == erase)
            DeleteSelected();
    });
    resize(492, 360);
}

TabexRecycledDialog::~TabexRecycledDialog() = default;

void TabexRecycledDialog::SetTitle(const QString& title)
{
    if (!title.isEmpty())
        setWindowTitle(TabexLoadString(15020) + title);
}

void TabexRecycledDialog::Clear()
{
    m_pList->clear();
}

void TabexRecycledDialog::FillItem(QTreeWidgetItem* item)
{
    TabexRecycled& bin = *m_pRecycled;
    item->setText(0, bin.m_Name.GetValue());
    item->setText(1, bin.m_Position.GetValue());
    const QDateTime deleted = bin.m_Deleted.GetValue();
    item->setText(2,
        bin.m_Deleted.IsNull() || !deleted.isValid()
            ? QString()
            : QLocale().toString(deleted, QLocale::ShortFormat));
}

QTreeWidgetItem* TabexRecycledDialog::FindItem(long id) const
{
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->data(0, Qt::UserRole).toLongLong() == id)
            return m_pList->topLevelItem(i);
    return nullptr;
}

void TabexRecycledDialog::ReloadRecordset()
{
    m_pList->clear();
    try {
        m_pRecycled->ForceOpen();
        for (long id : m_pRecycled->GetIds()) {
            m_pRecycled->Move(id);
            auto* item = new QTreeWidgetItem(m_pList);
            item->setData(0, Qt::UserRole, qlonglong(id));
            FillItem(item);
        }
    } catch (const DException& e) {
        TabexException(e.GetErrorMessage()).ReportError();
    }
}

void TabexRecycledDialog::ModifyItem(long id)
{
    QTreeWidgetItem* item = FindItem(id);
    if (!item) {
        item = new QTreeWidgetItem(m_pList);
        item->setData(0, Qt::UserRole, qlonglong(id));
    }
    FillItem(item);
}

void TabexRecycledDialog::DeleteItem(long id)
{
    delete FindItem(id);
}

QList<long> TabexRecycledDialog::SelectedIds() const
{
    QList<long> ids;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            ids << long(m_pList->topLevelItem(i)->data(0, Qt::UserRole).toLongLong());
    return ids;
}

void TabexRecycledDialog::Empty()
{
    if (m_pRecycled->GetDatabase() && m_pRecycled->GetDatabase()->IsReadOnly())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_pRecycled->ForceOpen();
        TabexNoLoadColumn noLoad(m_pRecycled);
        for (long id : m_pRecycled->GetIds())
            m_pRecycled->Delete(id);
    } catch (const DException& e) {
        QApplication::restoreOverrideCursor();
        TabexException(e.GetErrorMessage()).ReportError();
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TabexRecycledDialog::DeleteSelected()
{
    const QList<long> ids = SelectedIds();
    if (ids.isEmpty() || (m_pRecycled->GetDatabase() && m_pRecycled->GetDatabase()->IsReadOnly()))
        return;
    const QString question = ids.size() == 1
        ? TabexFormat(TabexLoadString(15026), {FindItem(ids.front())->text(0)})
        : TabexLoadString(15024);
    if (!TabexAsk(15025, question))
        return;
    TabexTransaction transaction(m_pRecycled->GetDatabase(), 0, 1);
    try {
        for (long id : ids)
            m_pRecycled->Delete(id);
        transaction.CommitTrans();
    } catch (const DException& e) {
        transaction.RollbackTrans();
        m_pRecycled->Requery();
        ReloadRecordset();
        TabexException(e.GetErrorMessage()).ReportError();
    }
}

void TabexRecycledDialog::StartDrag()
{
    const QList<long> ids = SelectedIds();
    if (ids.isEmpty())
        return;
    auto* mime = new QMimeData;
    mime->setData(m_pRecycled->GetClipboardFormat(), m_pRecycled->DragData(ids));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    if (drag->exec(Qt::MoveAction) != Qt::IgnoreAction)
        for (long id : ids)
            m_pRecycled->Delete(id);
}

bool TabexRecycledDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pList->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            m_dragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (event->type() == QEvent::MouseMove
            && (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            && (static_cast<QMouseEvent*>(event)->position().toPoint() - m_dragStart)
                    .manhattanLength()
                >= QApplication::startDragDistance()) {
            StartDrag();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
