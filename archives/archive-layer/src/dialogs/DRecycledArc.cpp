#include <archivi/DRecycledArc.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QContextMenuEvent>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

using archivi_dialogs::Txt;

namespace {

// The list of the bin: a drag out of it carries the selected rows.
class RecycledList : public QTreeWidget
{
public:
    RecycledList(DRecycledArcDialog* owner)
        : QTreeWidget(owner)
        , m_pOwner(owner)
    {
        setDragEnabled(true);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setRootIsDecorated(false);
    }

protected:
    void startDrag(Qt::DropActions) override { m_pOwner->BeginDrag(); }

private:
    DRecycledArcDialog* m_pOwner;
};

} // namespace

DRecycledArcDialog::DRecycledArcDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DRecycledArcDialog"));
    setWindowTitle(Txt(15945, "Cestino"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    m_pList = new RecycledList(this);
    m_pList->setHeaderLabels({Txt(15446, "Nome"), Txt(15447, "Tipo"),
        Txt(15448, "Posizione originale"), Txt(15449, "Data eliminazione")});
    m_pList->setColumnWidth(0, 140);
    m_pList->setColumnWidth(1, 60);
    m_pList->setColumnWidth(2, 120);
    layout->addWidget(m_pList);
    auto* row = new QHBoxLayout;
    m_pSvuota = new QPushButton(Txt(15946, "Svuota"), this);
    auto* close = new QPushButton(Txt(15947, "Chiudi"), this);
    close->setDefault(true);
    row->addWidget(m_pSvuota);
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    connect(m_pSvuota, &QPushButton::clicked, this, &DRecycledArcDialog::OnSvuota);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(520, 240);
}

DRecycledArcDialog::~DRecycledArcDialog() = default;

TabexDatabase* DRecycledArcDialog::GetDatabase() const
{
    return m_pTable ? m_pTable->GetDatabase() : nullptr;
}

QString DRecycledArcDialog::GetClipboardFormat()
{
    return QStringLiteral("BrontelRecycledArchivi");
}

void DRecycledArcDialog::RefreshList()
{
    m_mapType.clear();
    m_pList->clear();
    TabexDatabase* database = GetDatabase();
    m_pSvuota->setEnabled(false);
    if (!database)
        return;
    try {
        QSqlQuery q = database->Query(
            QStringLiteral("SELECT [Type], [Lavoro], [Id], [Name], [DeleteDate], [DeletePath] FROM "
                           "[Archivi] WHERE [Delete]<>0"));
        while (q.next()) {
            const long type = long(q.value(0).toLongLong());
            const bool lavoro = q.value(1).toBool();
            const long id = long(q.value(2).toLongLong());
            m_mapType.insert(id, type);
            auto* item = new QTreeWidgetItem(m_pList);
            item->setText(0, q.value(3).toString());
            item->setData(0, Qt::UserRole, qlonglong(id));
            item->setIcon(0, archivi_dialogs::RowIcon(int(type), lavoro));
            QString kind;
            if (type == DArchiviCreate::typeLavoro)
                kind = lavoro ? Txt(15250, "Lavoro") : Txt(15186, "Cartella");
            else if (type == DArchiviCreate::typeAccount)
                kind = Txt(15450, "Account");
            else if (DArchiviCreate* create = DArchiviCreate::Find(int(type)))
                kind = create->GetName();
            else
                kind = Txt(15451, "*Sconosciuto*");
            item->setText(1, kind);
            item->setText(2, q.value(5).toString());
            item->setText(3, QLocale().toString(q.value(4).toDateTime(), QLocale::ShortFormat));
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    m_pSvuota->setEnabled(m_pList->topLevelItemCount() > 0 && !database->IsReadOnly());
}

namespace {

// The rows of the bin below a row (the row itself first), depth first.
void subtree(DArchiviTable::Item* item, QList<long>& ids)
{
    ids << item->GetId();
    for (DArchiviTable::Item* child = item->GetFirstChild(); child; child = child->GetNext())
        subtree(child, ids);
}

bool mayDelete(TabexDatabase* database, DArchiviTable::Item* item)
{
    if (archivi_dialogs::Permitted(database, item->m_lType, 3, item->GetId()))
        return true;
    DResourceLanguage::MessageBoxA(
        Txt(15008, "Non si hanno sufficienti permessi per eliminare l'archivio '") + item->m_strName
            + QStringLiteral("'!"),
        DMB::OK | DMB::ICONWARNING);
    return false;
}

} // namespace

void DRecycledArcDialog::OnDelete()
{
    TabexDatabase* database = GetDatabase();
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (!database || database->IsReadOnly() || selected.isEmpty())
        return;
    const QString question = selected.size() == 1 ? Txt(15948, "Elimino l'elemento ") + u'"'
            + selected.first()->text(0) + QStringLiteral("\"?")
                                                  : Txt(15949, "Elimino gli elementi selezionati?");
    if (DResourceLanguage::MessageBoxA(question, DMB::OKCANCEL | DMB::ICONQUESTION) != DID::OK)
        return;
    // List order is the order of selection in the view: walk the list instead.
    QList<QTreeWidgetItem*> ordered;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            ordered << m_pList->topLevelItem(i);
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openDeleted, DArchiviTable::unicoAll);
        TabexTransaction transaction(database, 0, 1);
        QList<QTreeWidgetItem*> done;
        for (QTreeWidgetItem* listItem : std::as_const(ordered)) {
            const long id = long(listItem->data(0, Qt::UserRole).toLongLong());
            DArchiviTable::Item* item = table.Get(id);
            if (!item || !mayDelete(database, item))
                continue;
            QList<long> below;
            subtree(item, below);
            below.removeFirst();
            // Rows below stay in the bin as entries of their own.
            for (long child : std::as_const(below))
                if (DArchiviTable::Item* c = table.Get(child); c && c->GetParent())
                    table.ReParent(child, 0);
            table.Delete(id, 0);
            done << listItem;
        }
        transaction.CommitTrans();
        qDeleteAll(done);
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    RefreshList();
}

void DRecycledArcDialog::OnSvuota()
{
    TabexDatabase* database = GetDatabase();
    if (!database || database->IsReadOnly())
        return;
    if (DResourceLanguage::MessageBoxA(
            Txt(15444,
                "Tutti gli elementi presenti nel cestino saranno rimossi in modo definitivo e\nnon "
                "potranno essere più recuperati:\n\nSvuotare il cestino?"),
            DMB::YESNO | DMB::ICONWARNING)
        != DID::YES)
        return;
    try {
        DArchiviTable table(database);
        table.Open(DArchiviTable::openDeleted, DArchiviTable::unicoAll);
        TabexTransaction transaction(database, 0, 1);
        for (DArchiviTable::Item* item = table.GetFirst(); item;) {
            DArchiviTable::Item* next = item->GetNext();
            // Everything below goes with the row: the right is asked on each.
            QList<long> ids;
            subtree(item, ids);
            bool allowed = true;
            for (long id : std::as_const(ids))
                allowed = allowed && mayDelete(database, table.Get(id));
            if (allowed)
                table.Delete(item->GetId(), 0);
            item = next;
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    RefreshList();
}

QMimeData* DRecycledArcDialog::MakeDragData()
{
    TabexDatabase* database = GetDatabase();
    if (!database)
        return nullptr;
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << *database;
        for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_pList->topLevelItem(i);
            if (!item->isSelected())
                continue;
            const long id = long(item->data(0, Qt::UserRole).toLongLong());
            ar << qint32(id) << qint32(m_mapType.value(id, 0));
        }
        ar << qint32(0) << qint32(0);
        ar.Flush();
    }
    auto* data = new QMimeData;
    data->setData(GetClipboardFormat(), bytes);
    return data;
}

void DRecycledArcDialog::BeginDrag()
{
    std::unique_ptr<QMimeData> made(MakeDragData());
    if (!made)
        return;
    DDataSource source;
    source.CacheData(GetClipboardFormat(), made->data(GetClipboardFormat()));
    if (source.DoDragDrop(m_pList, Qt::MoveAction | Qt::CopyAction) != Qt::IgnoreAction)
        RefreshList();
}

void DRecycledArcDialog::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pList->selectedItems().isEmpty())
        return;
    QMenu menu(this);
    QAction* remove = menu.addAction(Txt(15950, "Elimina"));
    remove->setEnabled(GetDatabase() && !GetDatabase()->IsReadOnly());
    if (menu.exec(event->globalPos()) == remove)
        OnDelete();
}

DRecycledArc::DRecycledArc() = default;

DRecycledArc::~DRecycledArc()
{
    delete m_pDialog.data();
}

void DRecycledArc::SetTable(DArchiviTable* table)
{
    m_pTable = table;
    if (m_pDialog)
        m_pDialog->SetTable(table);
}

int DRecycledArc::Show(QWidget* parent)
{
    if (m_pDialog) {
        delete m_pDialog.data();
        return 1;
    }
    DUseResourceLanguage use(ArchiviResourceLanguage());
    m_pDialog = new DRecycledArcDialog(parent);
    m_pDialog->setAttribute(Qt::WA_DeleteOnClose);
    m_pDialog->SetTable(m_pTable);
    m_pDialog->RefreshList();
    m_pDialog->show();
    return 1;
}

int DRecycledArc::IsShow() const
{
    return m_pDialog ? 1 : 0;
}

void DRecycledArc::RefreshList()
{
    if (m_pDialog)
        m_pDialog->RefreshList();
}
