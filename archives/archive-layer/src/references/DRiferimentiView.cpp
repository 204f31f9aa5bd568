// The references view: the references of one owner element, read from the
// module's references table and shown with the texts of the referenced elements
// in their reference databases.
//
// Every statement binds its values; table and column names are the view's own
// (set by the module), never data. Data pasted or dropped names its database by
// identity only: it is matched against the databases already open as the
// current or a configured reference database, and refused otherwise.

#include <archivi/DRiferimentiView.h>

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DDockingPaneFrame.h>
#include <archivi/DDockingPaneManager.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>
#include <kernix/DGUID.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <tabex/TabexDatabase.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QSqlQuery>

namespace {

enum : int { roleId = Qt::UserRole, roleImage = Qt::UserRole + 1 };

// Order of the safety phase types 0 to 28 (images and what a phase is).
constexpr int kOrder[29] = {3, 4, 7, 8, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 10, 0, 1, 2,
    5, 6, 26, 27, 13, 14, 9, 28, 24};
constexpr int kMaintenanceImage[10] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 10};

QString guidText(const QUuid& code)
{
    return code.toString(QUuid::WithoutBraces);
}

QUuid guidOf(const QVariant& value)
{
    if (value.isNull())
        return QUuid();
    return value.typeId() == QMetaType::QUuid ? value.toUuid() : QUuid(value.toString());
}

// The statements of a kind: element by code, element by id, element id by
// code, children by parent id, element and archive checked by type.
struct KindSql
{
    QString byCode, byId, idByCode, children, open;
};

KindSql sqlOf(int kind)
{
    switch (kind) {
    case 4:
        return {QStringLiteral(
                    "SELECT [ViewText], [Codice] FROM [CapitolatiArticoli] WHERE [CodeInternal]=?"),
            QStringLiteral("SELECT [CodeInternal], [ViewText], [Codice] FROM [CapitolatiArticoli] "
                           "WHERE [Id]=?"),
            QStringLiteral(
                "SELECT [Id], [IdArchivio] FROM [CapitolatiArticoli] WHERE [CodeInternal]=?"),
            QStringLiteral(
                "SELECT [CodeInternal] FROM [CapitolatiArticoli] WHERE [IdParent]=? ORDER BY [Id]"),
            QStringLiteral(
                "SELECT [CapitolatiArticoli].[Id], [CapitolatiArticoli].[IdArchivio] FROM "
                "[CapitolatiArticoli] INNER JOIN [Archivi] ON "
                "[CapitolatiArticoli].[IdArchivio]=[Archivi].[Id] WHERE "
                "[CapitolatiArticoli].[CodeInternal]=? AND [Archivi].[Type]=?")};
    case 7:
        return {
            QStringLiteral("SELECT [Tipologia], [Titolo] FROM [ManutUTTree] LEFT JOIN [ManutUT] ON "
                           "[ManutUTTree].[IdUTTree]=[ManutUT].[IdUTTree] WHERE "
                           "[ManutUTTree].[CodeInternal]=?"),
            QStringLiteral(
                "SELECT [Tipologia], [Titolo], [ManutUTTree].[CodeInternal] FROM [ManutUTTree] "
                "LEFT JOIN [ManutUT] ON [ManutUTTree].[IdUTTree]=[ManutUT].[IdUTTree] WHERE "
                "[ManutUTTree].[IdUTTree]=?"),
            QStringLiteral("SELECT [IdUTTree], [IdArchivio], [Tipologia] FROM [ManutUTTree] WHERE "
                           "[CodeInternal]=?"),
            QStringLiteral(
                "SELECT [CodeInternal] FROM [ManutUTTree] WHERE [IdParent]=? ORDER BY [IdUTTree]"),
            QStringLiteral(
                "SELECT [IdUTTree], [IdArchivio], [Tipologia] FROM [ManutUTTree] INNER JOIN "
                "[Archivi] ON [ManutUTTree].[IdArchivio]=[Archivi].[Id] WHERE "
                "[ManutUTTree].[CodeInternal]=? AND [Archivi].[Type]=?")};
    default:
        return {
            QStringLiteral("SELECT [ViewText], [Type] FROM [SicurezzaFasi] WHERE [CodeInternal]=?"),
            QStringLiteral(
                "SELECT [CodeInternal], [ViewText], [Type] FROM [SicurezzaFasi] WHERE [Id]=?"),
            QStringLiteral("SELECT [Id], [IdArchivio] FROM [SicurezzaFasi] WHERE [CodeInternal]=?"),
            QStringLiteral("SELECT [CodeInternal], [Type] FROM [SicurezzaFasi] WHERE [IdParent]=? "
                           "ORDER BY [Id]"),
            QStringLiteral(
                "SELECT [SicurezzaFasi].[Id], [SicurezzaFasi].[IdArchivio] FROM [SicurezzaFasi] "
                "INNER JOIN [Archivi] ON [SicurezzaFasi].[IdArchivio]=[Archivi].[Id] WHERE "
                "[SicurezzaFasi].[CodeInternal]=? AND [Archivi].[Type]=?")};
    }
}

} // namespace

// ---- statics ----

QEvent::Type DRiferimentiView::s_msgOpen()
{
    static const QEvent::Type type
        = DRegisterWindowMessage(QStringLiteral("BrontelRiferimentiOpen"));
    return type;
}

QString DRiferimentiView::GetFormat(int kind, int nodeType)
{
    if (kind == 4)
        return DArchiviClipboardFormats::s_nCapitolatiArticoli();
    if (kind == 7)
        return DRegisterClipboardFormat(
            QStringLiteral("BrontelManutenzioneUTTree%1").arg(qBound(0, nodeType, 5)));
    return DArchiviClipboardFormats::s_nSicurezzaFasi();
}

int DRiferimentiView::GetSicurezzaOrder(int type)
{
    return type >= 0 && type <= 28 ? kOrder[type] : -1;
}

bool DRiferimentiView::IsSicurezzaFaseAttivita(int type)
{
    return type == 15 || (type >= 0 && type <= 28 && kOrder[type] <= 6);
}

TabexDatabase* DRiferimentiView::GetBancaDatiDatabase(
    const TabexDatabase& database, unsigned char& index)
{
    index = 0;
    for (unsigned char i = 0; i < DArchiviGetMaxBancheDati(); ++i) {
        TabexDatabase* bank = DArchiviGetBancaDatiDatabase(i);
        if (bank && bank->IsOpen() && bank->IsSame(database)) {
            index = i;
            return bank;
        }
    }
    return nullptr;
}

// ---- the view ----

DRiferimentiView::DRiferimentiView(QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QTreeWidget::itemExpanded, this,
        [this](QTreeWidgetItem* item) { ChangeImage(item); });
    connect(this, &QTreeWidget::itemCollapsed, this,
        [this](QTreeWidgetItem* item) { ChangeImage(item); });
}

DRiferimentiView::~DRiferimentiView() = default;

TabexDatabase* DRiferimentiView::Database() const
{
    return m_pArchivio ? m_pArchivio->GetDatabase() : nullptr;
}

TabexDatabase* DRiferimentiView::BankOf(unsigned char bank) const
{
    if (bank >= DArchiviGetMaxBancheDati())
        return nullptr;
    TabexDatabase* database = DArchiviGetBancaDatiDatabase(bank);
    return database && database->IsOpen() ? database : nullptr;
}

long DRiferimentiView::IdOf(QTreeWidgetItem* item) const
{
    return item ? long(item->data(0, roleId).toLongLong()) : 0;
}

int DRiferimentiView::ImageOf(QTreeWidgetItem* item) const
{
    return item ? item->data(0, roleImage).toInt() : 0;
}

bool DRiferimentiView::CanEdit() const
{
    return m_bOpen && m_pArchivio && !m_pArchivio->IsReadOnly();
}

QList<DRiferimentiView::Row> DRiferimentiView::Rows(
    const QString& condition, const QVariantList& parameters) const
{
    QList<Row> rows;
    TabexDatabase* database = Database();
    if (!database)
        return rows;
    QSqlQuery query = database->Query(
        QStringLiteral(
            "SELECT [Id], [IdParent], [InsOrder], [CodeInternal], [BancaDati] FROM [%1] WHERE "
            "[IdArchivio]=? AND [%2]=? AND [TipoArchivio]=?")
                .arg(m_strTableName, m_strOwnerColumn)
            + condition + QStringLiteral(" ORDER BY [InsOrder], [Id]"),
        QVariantList {qlonglong(m_pArchivio->GetId()), qlonglong(m_lOwner), m_nArchiveKind}
            + parameters);
    while (query.next()) {
        Row row;
        row.id = long(query.value(0).toLongLong());
        row.parent = m_bTreeMode ? long(query.value(1).toLongLong()) : 0;
        row.order = long(query.value(2).toLongLong());
        row.code = guidOf(query.value(3));
        row.bank = static_cast<unsigned char>(query.value(4).toInt());
        rows.append(row);
    }
    return rows;
}

bool DRiferimentiView::HasChildren(long id) const
{
    return m_bTreeMode && !Rows(QStringLiteral(" AND [IdParent]=?"), {qlonglong(id)}).isEmpty();
}

void DRiferimentiView::Show(long owner)
{
    m_lOwner = owner;
    if (m_bLoadLocked)
        return;
    m_bOpen = false;
    clear();
    m_items.clear();
    if (owner == 0 || !Database())
        return;
    m_bOpen = true;
    try {
        Load();
    } catch (const DException& error) {
        DResourceLanguage::MessageBoxA(error.GetErrorMessage(), DMB::OK);
    }
}

void DRiferimentiView::LockLoad(bool lock)
{
    m_bLoadLocked = lock;
    if (lock) {
        clear();
        m_items.clear();
    } else {
        Show(m_lOwner);
    }
}

void DRiferimentiView::Load()
{
    clear();
    m_items.clear();
    if (m_bLoadLocked)
        return;
    const QList<Row> rows = Rows(QString(), {});
    // Parents before children, siblings in their order.
    std::function<void(long)> insert = [&](long parent) {
        long previous = 0;
        for (const Row& row : rows) {
            if (row.parent != parent)
                continue;
            try {
                TabexDatabase* bank = BankOf(row.bank);
                if (bank) {
                    QSqlQuery query
                        = bank->Query(sqlOf(m_nArchiveKind).byCode, {guidText(row.code)});
                    QVariantList element;
                    if (query.next())
                        for (int i = 0; i < 2; ++i)
                            element << query.value(i);
                    InsertItem(query.isValid() || !element.isEmpty() ? &element : nullptr, row.id,
                        row.code, row.parent, previous);
                } else {
                    InsertItem(nullptr, row.id, QUuid(), row.parent, previous);
                }
            } catch (const DException&) {
                // A row whose element cannot be read is left out.
                continue;
            }
            previous = row.id;
            insert(row.id);
        }
    };
    insert(0);
    expandAll();
    for (QTreeWidgetItem* item : std::as_const(m_items))
        ChangeImage(item);
}

QTreeWidgetItem* DRiferimentiView::LoadItem(long id, bool)
{
    Load();
    return m_items.value(id);
}

QTreeWidgetItem* DRiferimentiView::InsertItem(
    const QVariantList* element, long id, const QUuid& code, long parent, long previous)
{
    QString text = ArchiviResourceLanguage().LoadStringA(15452);
    text.replace(QLatin1String("%s"), DGUIDToText(code));
    int image = 0;
    if (element && element->size() >= 2) {
        const bool children = HasChildren(id);
        if (m_nArchiveKind == 4) {
            text = element->at(1).toString() + QStringLiteral(" - ") + element->at(0).toString();
            image = children ? 1 : 3;
        } else if (m_nArchiveKind == 5) {
            text = element->at(0).toString();
            const int k = GetSicurezzaOrder(element->at(1).toInt());
            if (k >= 0)
                image = children ? 3 * k + 1 : 3 * k + 3;
        } else {
            const int type = element->at(0).toInt();
            text = element->at(1).toString();
            if (type >= 5 && type <= 9)
                text = ArchiviLoadString(unsigned(15453 + qMin(type - 5, 3)));
            if (type >= 0 && type <= 9)
                image = kMaintenanceImage[type];
        }
    }
    QTreeWidgetItem* parentItem = m_items.value(parent);
    QTreeWidgetItem* previousItem = m_items.value(previous);
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setData(0, roleId, qlonglong(id));
    item->setData(0, roleImage, image);
    if (parentItem) {
        const int at = previousItem && previousItem->parent() == parentItem
            ? parentItem->indexOfChild(previousItem) + 1
            : 0;
        parentItem->insertChild(at, item);
    } else {
        const int at
            = previousItem && !previousItem->parent() ? indexOfTopLevelItem(previousItem) + 1 : 0;
        insertTopLevelItem(at, item);
    }
    m_items.insert(id, item);
    return item;
}

void DRiferimentiView::ChangeImage(QTreeWidgetItem* item)
{
    const int image = ImageOf(item);
    if (!item || image == 0 || m_nArchiveKind == 7)
        return;
    const bool children = item->childCount() > 0;
    const int base = m_nArchiveKind == 4 ? 0 : 3 * ((image - 1) / 3);
    const int wanted = !children ? base + 3 : (item->isExpanded() ? base + 2 : base + 1);
    item->setData(0, roleImage, wanted);
}

// ---- writing references ----

void DRiferimentiView::AddRow(const QUuid& code, unsigned char bank, long parent, long before)
{
    TabexDatabase* database = Database();
    const QString table = m_strTableName;
    long order = 0;
    if (before) {
        database->Lookup(order, QStringLiteral("[InsOrder]"), table, QStringLiteral("[Id]=?"),
            {qlonglong(before)});
        database->Execute(
            QStringLiteral("UPDATE [%1] SET [InsOrder]=[InsOrder]+1 WHERE [IdArchivio]=? AND "
                           "[%2]=? AND [TipoArchivio]=? AND [IdParent]=? AND [InsOrder]>=?")
                .arg(table, m_strOwnerColumn),
            {qlonglong(m_pArchivio->GetId()), qlonglong(m_lOwner), m_nArchiveKind,
                qlonglong(parent), qlonglong(order)});
    } else {
        QVariant max;
        database->Lookup(max, QStringLiteral("MAX([InsOrder])"), table,
            QStringLiteral("[IdArchivio]=? AND [%1]=? AND [TipoArchivio]=?").arg(m_strOwnerColumn),
            {qlonglong(m_pArchivio->GetId()), qlonglong(m_lOwner), m_nArchiveKind});
        order = long(max.toLongLong()) + 1;
    }
    database->Execute(
        QStringLiteral("INSERT INTO [%1] ([IdArchivio], [IdParent], [InsOrder], [CodeInternal], "
                       "[%2], [TipoArchivio], [BancaDati]) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .arg(table, m_strOwnerColumn),
        {qlonglong(m_pArchivio->GetId()), qlonglong(parent), qlonglong(order), guidText(code),
            qlonglong(m_lOwner), m_nArchiveKind, int(bank)});
}

void DRiferimentiView::Reparent(long id, long parent, long after)
{
    TabexDatabase* database = Database();
    QList<Row> siblings
        = Rows(QStringLiteral(" AND [IdParent]=? AND [Id]<>?"), {qlonglong(parent), qlonglong(id)});
    int at = 0;
    if (after)
        for (int i = 0; i < siblings.size(); ++i)
            if (siblings.at(i).id == after)
                at = i + 1;
    Row moved;
    moved.id = id;
    siblings.insert(at, moved);
    database->Execute(
        QStringLiteral("UPDATE [%1] SET [IdParent]=? WHERE [Id]=?").arg(m_strTableName),
        {qlonglong(parent), qlonglong(id)});
    for (int i = 0; i < siblings.size(); ++i)
        database->Execute(
            QStringLiteral("UPDATE [%1] SET [InsOrder]=? WHERE [Id]=?").arg(m_strTableName),
            {i + 1, qlonglong(siblings.at(i).id)});
}

void DRiferimentiView::MoveItem(int direction)
{
    QTreeWidgetItem* item = currentItem();
    if (!item)
        return;
    QTreeWidgetItem* parent = item->parent();
    const int index = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        if (i < 0)
            return nullptr;
        return parent ? parent->child(i) : topLevelItem(i);
    };
    const long id = IdOf(item);
    switch (direction) {
    case 0: // up
        Reparent(id, IdOf(parent), IdOf(sibling(index - 2)));
        break;
    case 1: // down
        Reparent(id, IdOf(parent), IdOf(sibling(index + 1)));
        break;
    case 2: // left
        Reparent(id, parent ? IdOf(parent->parent()) : 0, IdOf(parent));
        break;
    default: { // right
        QTreeWidgetItem* previous = sibling(index - 1);
        if (!previous)
            return;
        Reparent(id, IdOf(previous),
            previous->childCount() ? IdOf(previous->child(previous->childCount() - 1)) : 0);
        break;
    }
    }
    if (QTreeWidgetItem* moved = LoadItem(id, true))
        setCurrentItem(moved);
}

// ---- data in ----

bool DRiferimentiView::CopyData(const QMimeData* data, QTreeWidgetItem* target, int nodeType)
{
    const QString format = GetFormat(m_nArchiveKind, nodeType);
    if (!data || !data->hasFormat(format) || !CanEdit())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    QByteArray bytes = data->data(format);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TabexDatabase identity;
    long archive = 0;
    long count = 0;
    QList<long> ids;
    try {
        DArchive ar(&buffer, DArchive::load);
        ar >> identity;
        // The data names its database; only one already open as the current or
        // a reference database is taken, and none is opened for it.
        unsigned char index = 0;
        if (!GetBancaDatiDatabase(identity, index)) {
            DResourceLanguage::MessageBoxA(ArchiviLoadString(15457), DMB::OK);
            return false;
        }
        ar >> archive >> count;
        // Each id takes at least four bytes: a count beyond what is there is not read.
        if (count < 0 || count > buffer.bytesAvailable() / 4)
            return false;
        for (long i = 0; i < count; ++i) {
            long id = 0;
            ar >> id;
            ids << id;
        }
    } catch (const DException&) {
        return false;
    }
    unsigned char bank = 0;
    TabexDatabase* database = GetBancaDatiDatabase(identity, bank);
    const long parent = target ? IdOf(target->parent()) : 0;
    const long before = target ? IdOf(target) : 0;
    QList<QPair<QUuid, int>> added;
    try {
        for (long id : std::as_const(ids)) {
            QSqlQuery query = database->Query(sqlOf(m_nArchiveKind).byId, {qlonglong(id)});
            if (!query.next())
                continue;
            const QUuid code = guidOf(query.value(m_nArchiveKind == 7 ? 2 : 0));
            if (code.isNull())
                continue;
            AddRow(code, bank, parent, before);
            added << qMakePair(code, m_nArchiveKind == 5 ? query.value(2).toInt() : -1);
        }
        Load();
        if (m_nArchiveKind == 5 && m_bTreeMode)
            for (const auto& phase : std::as_const(added))
                if (IsSicurezzaFaseAttivita(phase.second)) {
                    const QList<Row> rows
                        = Rows(QStringLiteral(" AND [CodeInternal]=?"), {guidText(phase.first)});
                    if (!rows.isEmpty())
                        ModificaItem(m_items.value(rows.last().id), true);
                }
    } catch (const DException& error) {
        DResourceLanguage::MessageBoxA(error.GetErrorMessage(), DMB::OK);
    }
    return true;
}

void DRiferimentiView::ModificaItem(QTreeWidgetItem* item, bool recurse)
{
    const long start = IdOf(item);
    const QList<Row> own = Rows(QStringLiteral(" AND [Id]=?"), {qlonglong(start)});
    if (own.isEmpty())
        return;
    TabexDatabase* bank = BankOf(own.first().bank);
    if (!bank)
        return;
    const KindSql sql = sqlOf(m_nArchiveKind);
    QList<QPair<long, QUuid>> work {qMakePair(start, own.first().code)};
    while (!work.isEmpty()) {
        const auto entry = work.takeFirst();
        QSqlQuery found = bank->Query(sql.idByCode, {guidText(entry.second)});
        if (!found.next())
            continue;
        const long element = long(found.value(0).toLongLong());
        QSqlQuery children = bank->Query(sql.children, {qlonglong(element)});
        QList<QPair<QUuid, int>> codes;
        while (children.next())
            codes << qMakePair(
                guidOf(children.value(0)), m_nArchiveKind == 5 ? children.value(1).toInt() : -1);
        for (const auto& child : std::as_const(codes)) {
            if (child.first.isNull())
                continue;
            AddRow(child.first, own.first().bank, entry.first, 0);
            if (m_nArchiveKind == 5 && recurse && IsSicurezzaFaseAttivita(child.second)) {
                QVariant last;
                Database()->Lookup(last, QStringLiteral("MAX([Id])"), m_strTableName);
                work.append(qMakePair(long(last.toLongLong()), child.first));
            }
        }
    }
    Load();
}

void DRiferimentiView::OpenItem(QTreeWidgetItem* item)
{
    if (!item || !m_bOpen || ImageOf(item) == 0)
        return;
    setCurrentItem(item);
    const QList<Row> rows = Rows(QStringLiteral(" AND [Id]=?"), {qlonglong(IdOf(item))});
    if (rows.isEmpty())
        return;
    TabexDatabase* bank = BankOf(rows.first().bank);
    if (!bank)
        return;
    try {
        QSqlQuery query = bank->Query(
            sqlOf(m_nArchiveKind).open, {guidText(rows.first().code), m_nArchiveKind});
        if (!query.next())
            return;
        const long element = long(query.value(0).toLongLong());
        DRiferimentiOpen_t open {m_pArchivio, rows.first().bank, long(query.value(1).toLongLong())};
        QWidget* main = window();
        DRegisteredEvent message(s_msgOpen(), 0, reinterpret_cast<qintptr>(&open));
        QCoreApplication::sendEvent(main, &message);
        if (auto* archive = reinterpret_cast<DArchivi*>(message.m_lResult))
            archive->RiferimentiShowElement(element);
    } catch (const DException&) {
        QString text = ArchiviLoadString(15452);
        text.replace(QLatin1String("%s"), DGUIDToText(rows.first().code));
        item->setText(0, text);
        item->setData(0, roleImage, 0);
    }
}

void DRiferimentiView::SetTitle(const QString& text, DDockingPane* pane)
{
    if (!pane)
        return;
    const unsigned ids[] = {0, 0, 0, 0, 8007, 8006, 0, 8008};
    const QString kind = m_nArchiveKind >= 0 && m_nArchiveKind < 8 && ids[m_nArchiveKind]
        ? ArchiviLoadString(ids[m_nArchiveKind])
        : QString();
    QString cut = text;
    const qsizetype end = cut.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (end >= 0)
        cut.truncate(end);
    pane->SetTitle(kind + cut + QLatin1Char('\n') + kind);
}

// ---- commands ----

bool DRiferimentiView::OnCommand(unsigned id, bool* enabled)
{
    QTreeWidgetItem* item = currentItem();
    QTreeWidgetItem* parent = item ? item->parent() : nullptr;
    const int index = item ? (parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item)) : -1;
    auto sibling = [&](int i) -> QTreeWidgetItem* {
        if (!item || i < 0)
            return nullptr;
        return parent ? parent->child(i) : topLevelItem(i);
    };
    bool may = CanEdit();
    switch (id) {
    case idDelete:
    case idCopy:
        may = may && item;
        break;
    case idPaste:
        may = may && AcceptedNodeType(QApplication::clipboard()->mimeData()) >= 0;
        break;
    case idUp:
        may = may && sibling(index - 1);
        break;
    case idDown:
        may = may && sibling(index + 1);
        break;
    case idLeft:
        may = may && parent;
        break;
    case idRight: {
        QTreeWidgetItem* previous = sibling(index - 1);
        may = may && previous && previous->childCount() > 0;
        if (may && m_nArchiveKind == 7)
            may = ImageOf(previous) < 5 && ImageOf(previous) < ImageOf(item);
        break;
    }
    case idModify:
        may = may && m_bTreeMode && item && item->childCount() == 0;
        break;
    default:
        return false;
    }
    if (enabled) {
        *enabled = may;
        return true;
    }
    // The state decides here too: a command that may not run does nothing.
    if (!may)
        return true;
    try {
        switch (id) {
        case idDelete:
            Database()->Execute(QStringLiteral("DELETE FROM [%1] WHERE [Id]=?").arg(m_strTableName),
                {qlonglong(IdOf(item))});
            m_items.remove(IdOf(item));
            delete item;
            break;
        case idCopy: {
            const QList<Row> rows = Rows(QStringLiteral(" AND [Id]=?"), {qlonglong(IdOf(item))});
            TabexDatabase* bank = rows.isEmpty() ? nullptr : BankOf(rows.first().bank);
            if (!bank)
                break;
            QSqlQuery query
                = bank->Query(sqlOf(m_nArchiveKind).idByCode, {guidText(rows.first().code)});
            if (!query.next())
                break;
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            {
                DArchive ar(&buffer, DArchive::store);
                ar << *bank << long(query.value(1).toLongLong()) << long(1)
                   << long(query.value(0).toLongLong());
            }
            auto* data = new QMimeData;
            const int type = m_nArchiveKind == 7 ? qMin(query.value(2).toInt(), 5) : 0;
            data->setData(GetFormat(m_nArchiveKind, type), bytes);
            const unsigned prefix
                = m_nArchiveKind == 4 ? 15459 : (m_nArchiveKind == 7 ? 15461 : 15458);
            data->setText(ArchiviLoadString(prefix) + item->text(0));
            QApplication::clipboard()->setMimeData(data);
            break;
        }
        case idPaste: {
            const QMimeData* data = QApplication::clipboard()->mimeData();
            CopyData(data, item, AcceptedNodeType(data));
            break;
        }
        case idUp:
            MoveItem(0);
            break;
        case idDown:
            MoveItem(1);
            break;
        case idLeft:
            MoveItem(2);
            break;
        case idRight:
            MoveItem(3);
            break;
        case idModify:
            if (DResourceLanguage::MessageBoxA(ArchiviLoadString(15462), DMB::YESNO) == DID::YES)
                ModificaItem(item, false);
            break;
        default:
            break;
        }
    } catch (const DException& error) {
        if (id == idCopy)
            DResourceLanguage::MessageBoxA(error.GetErrorMessage(), DMB::OK);
    }
    return true;
}

bool DRiferimentiView::event(QEvent* event)
{
    if (event->type() == DCommandUpdateEvent::EventType()) {
        auto* update = static_cast<DCommandUpdateEvent*>(event);
        bool enabled = false;
        if (!OnCommand(update->GetId(), &enabled))
            return QTreeWidget::event(event);
        update->Enable(enabled);
        return true;
    }
    if (event->type() == DMenuCommandEvent::EventType())
        return OnCommand(static_cast<DMenuCommandEvent*>(event)->GetId())
            || QTreeWidget::event(event);
    return QTreeWidget::event(event);
}

// ---- drag and drop ----

int DRiferimentiView::AcceptedNodeType(const QMimeData* data) const
{
    if (!data)
        return -1;
    if (m_nArchiveKind != 7)
        return data->hasFormat(GetFormat(m_nArchiveKind)) ? 0 : -1;
    for (int type = 0; type <= 5; ++type)
        if (data->hasFormat(GetFormat(7, type)))
            return type;
    return -1;
}

bool DRiferimentiView::CanDropOn(QTreeWidgetItem* item, int nodeType) const
{
    if (m_nArchiveKind != 7 || !item || !item->parent())
        return true;
    const int parentImage = ImageOf(item->parent());
    return parentImage - 1 < 5 && parentImage - 1 < nodeType;
}

void DRiferimentiView::dragEnterEvent(QDragEnterEvent* event)
{
    if (CanEdit() && AcceptedNodeType(event->mimeData()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void DRiferimentiView::dragMoveEvent(QDragMoveEvent* event)
{
    const int type = AcceptedNodeType(event->mimeData());
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    if (CanEdit() && type >= 0 && CanDropOn(item, type)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DRiferimentiView::dropEvent(QDropEvent* event)
{
    const int type = AcceptedNodeType(event->mimeData());
    const QPoint point = event->position().toPoint();
    QTreeWidgetItem* target = topLevelItemCount() ? itemAt(point) : nullptr;
    if (!viewport()->rect().contains(point) || type < 0 || !CanDropOn(target, type)) {
        event->ignore();
        return;
    }
    if (CopyData(event->mimeData(), target, type)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void DRiferimentiView::mouseDoubleClickEvent(QMouseEvent* event)
{
    OpenItem(itemAt(event->position().toPoint()));
}

void DRiferimentiView::contextMenuEvent(QContextMenuEvent* event)
{
    setCurrentItem(itemAt(event->pos()));
    QMenu menu(this);
    const struct
    {
        unsigned id;
        const char* text;
    } items[] = {{idDelete, "Elimina"}, {idLeft, "Diminuisci livello"},
        {idRight, "Aumenta livello"}, {idUp, "Sposta sopra"}, {idDown, "Sposta sotto"},
        {idCopy, "&Copia"}, {idPaste, "&Incolla"}, {idModify, "Modifica ..."}};
    for (const auto& entry : items) {
        if (entry.id == idModify && !m_bTreeMode)
            continue;
        bool enabled = false;
        OnCommand(entry.id, &enabled);
        QAction* action = menu.addAction(QString::fromUtf8(entry.text));
        action->setData(entry.id);
        action->setEnabled(enabled);
    }
    if (QAction* chosen = menu.exec(event->globalPos()))
        OnCommand(DMenu::GetId(chosen));
}
