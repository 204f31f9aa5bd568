#include <archivi/DArchiviBancheDati.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviLookup.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviOptions.h>
#include <archivi/DArchiviPermission.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DDataSource.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QMimeData>
#include <QTreeWidget>

#include <memory>

namespace {

// The database that pasted data names, among those the program holds open:
// the current one or a configured reference database. Null for any other.
TabexDatabase* acceptedSource(const TabexDatabase& named)
{
    TabexDatabase* current = DArchiviGetCurDatabase(0);
    for (TabexDatabase* database : DArchiviGetDatabaseList()) {
        if (!database->IsOpen() || !database->IsSame(named))
            continue;
        if (database == current)
            return database;
        for (unsigned char n = 0; n < DArchiviGetMaxBancheDati(); ++n) {
            const QString connection = DArchiviGetBancaDatiConnection(n);
            if (connection.isEmpty())
                continue;
            TabexDatabase configured;
            configured.SetName(connection);
            if (database->IsSame(configured))
                return database;
        }
    }
    return nullptr;
}

} // namespace

DArchiviBancheDatiModify::DArchiviBancheDatiModify() = default;

DArchiviBancheDatiModify::DArchiviBancheDatiModify(const DArchiviBancheDatiModify& other)
    : m_pTree(other.m_pTree)
    , m_pItem(other.m_pItem)
    , m_nBancaDati(other.m_nBancaDati)
{
}

DArchiviBancheDatiModify& DArchiviBancheDatiModify::operator=(const DArchiviBancheDatiModify& other)
{
    if (this != &other) {
        m_pTree = other.m_pTree;
        m_pItem = other.m_pItem;
        m_nBancaDati = other.m_nBancaDati;
    }
    return *this;
}

DArchiviBancheDatiModify::~DArchiviBancheDatiModify()
{
    CloseRecsetDest();
}

TabexDatabase* DArchiviBancheDatiModify::GetBankDatabase(unsigned char bank)
{
    if (bank == 0)
        return DArchiviGetCurDatabase(1);
    if (bank > DArchiviGetMaxBancheDati())
        return nullptr;
    return DArchiviGetBancaDatiDatabase(static_cast<unsigned char>(bank - 1));
}

int DArchiviBancheDatiModify::SetInsertPos(
    unsigned char bank, QTreeWidget* tree, QTreeWidgetItem* item)
{
    m_nBancaDati = bank;
    m_pTree = tree;
    m_pItem = item;
    return tree && item;
}

long DArchiviBancheDatiModify::TargetId() const
{
    const long id = m_pItem ? long(m_pItem->data(0, Qt::UserRole).toLongLong()) : 0;
    return id < 0 ? 0 : id;
}

int DArchiviBancheDatiModify::OpenRecsetDest()
{
    CloseRecsetDest();
    if (m_nBancaDati == 0)
        return 0;
    TabexDatabase* database = GetBankDatabase(m_nBancaDati);
    if (!database || !database->IsOpen() || database->IsReadOnly())
        return 0;
    m_pDatabase = database;
    // The contacts register belongs to a module outside this library: it may
    // well not be there.
    m_pAnagrafica = DArchiviOpenUnique(database, 1, QStringLiteral("Rarozavavo"), 8);
    return 1;
}

void DArchiviBancheDatiModify::CloseRecsetDest()
{
    delete m_pAnagrafica;
    m_pAnagrafica = nullptr;
    if (m_pDatabase)
        DArchiviRemoveDatabase(m_pDatabase);
    m_pDatabase = nullptr;
}

int DArchiviBancheDatiModify::Create()
{
    if (!OpenRecsetDest())
        return 0;
    int result = 0;
    CArchivioNewSheet sheet(m_pDatabase, 0, 0, m_pTree);
    sheet.SetStart(TargetId());
    sheet.m_pDest->m_nChangeDatabase = COpenSaveArchivio::changeDisabled;
    try {
        if (sheet.DoModal() != QDialog::Accepted) {
            CloseRecsetDest();
            return 0;
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
        CloseRecsetDest();
        return 0;
    }
    DArchiviCreate* create = DArchiviCreate::Find(sheet.m_nType);
    std::unique_ptr<DArchivi> archive;
    if (create && create->IsSupported(sheet.m_pDatabase))
        archive.reset(create->Create());
    if (archive) {
        const QString path = DArchiviMakePath(sheet.m_strPath, sheet.m_strName,
            sheet.m_nType == DArchiviCreate::typeLavoro ? QString()
                                                        : DArchiviExtension(sheet.m_nType));
        try {
            result = archive->SetOpen(
                sheet.m_pDatabase, sheet.m_lId, sheet.m_lIdLavoro, sheet.m_nType, path, 1);
            if (result) {
                archive->OnNew();
                sheet.m_pDatabase->Execute(
                    QStringLiteral("UPDATE [Archivi] SET [BancaDati]=? WHERE [Id]=?"),
                    {true, qlonglong(sheet.m_lId)});
            }
        } catch (const DException& e) {
            archivi_internal::Report(e);
            result = 0;
        }
        archive->Close();
    }
    if (!result)
        archivi_internal::RemoveRow(sheet.m_pDatabase, sheet.m_lId, sheet.m_nType);
    archive.reset();
    CloseRecsetDest();
    return result;
}

int DArchiviBancheDatiModify::Delete()
{
    if (!OpenRecsetDest())
        return 0;
    const long id = m_pItem ? long(m_pItem->data(0, Qt::UserRole).toLongLong()) : 0;
    const int answer = DResourceLanguage::MessageBoxA(
        ArchiviLoadString(ArchiviString::EliminareBancaDati), DMB::OKCANCEL | DMB::ICONQUESTION);
    if (answer != DID::OK) {
        CloseRecsetDest();
        return 0;
    }
    TabexDatabase* database = m_pDatabase;
    int result = 0;
    try {
        TabexTransaction transaction(database, 0, 1);
        DArchiviTable table(database);
        table.Open(DArchiviTable::openAll, DArchiviTable::unicoAll);
        DArchiviTable::Item* item = table.Get(id);
        if (item) {
            if (!table.DeleteCheck(id)) {
                transaction.RollbackTrans();
                CloseRecsetDest();
                return 0;
            }
            if (!DArchiviPermission(database, item->m_lType, 3, id, 0)) {
                DResourceLanguage::MessageBoxA(ArchiviLoadString(ArchiviString::PermessoEliminare)
                        + item->m_strName + QStringLiteral("'!"),
                    DMB::OK);
                transaction.RollbackTrans();
                CloseRecsetDest();
                return 0;
            }
            if (DArchivi* open = DArchiviGet(*database, id, DArchiviCreate::typeCartella))
                open->Close();
            if (!table.MarkAsDelete(item)) {
                transaction.RollbackTrans();
                CloseRecsetDest();
                return 0;
            }
        }
        transaction.CommitTrans();
        result = 1;
    } catch (const DException& e) {
        archivi_internal::Report(e);
        result = 0;
    }
    CloseRecsetDest();
    return result;
}

void DArchiviBancheDatiModify::SerializeItem(
    DDataSource& source, TabexDatabase* database, long id, long parent)
{
    source << *database << qint32(0) << qint32(parent) << qint32(version) << qint32(id);
    source.CloseData(DArchiviClipboardFormats::s_nArchivi());
}

void DArchiviBancheDatiModify::Copy(unsigned char bank, long id, long parent, const QString& text)
{
    TabexDatabase* database = GetBankDatabase(bank);
    if (!database)
        return;
    long type = -1;
    try {
        QVariant value;
        database->Lookup(value, QStringLiteral("Type"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        if (!value.isNull())
            type = long(value.toLongLong());
    } catch (const DException&) {
        type = -1;
    }
    const QString description
        = ArchiviLoadString(type == DArchiviCreate::typeLavoro ? ArchiviString::DescrizioneLavoro
                                                               : ArchiviString::DescrizioneArchivio)
        + text;
    DDataSource source(1, description);
    SerializeItem(source, database, id, parent);
}

Qt::DropAction DArchiviBancheDatiModify::OnBeginDrag(unsigned char bank, long id, long parent)
{
    TabexDatabase* database = GetBankDatabase(bank);
    if (!database)
        return Qt::IgnoreAction;
    DDataSource source(0);
    SerializeItem(source, database, id, parent);
    return source.DoDragDrop(m_pTree, Qt::CopyAction);
}

int DArchiviBancheDatiModify::OnDropEx(
    QWidget* window, const QMimeData* data, Qt::DropAction, QPoint point)
{
    if (!data || !data->hasFormat(DArchiviClipboardFormats::s_nArchivi()))
        return 0;
    auto* tree = qobject_cast<QTreeWidget*>(window);
    if (!tree)
        tree = m_pTree;
    if (!tree || !tree->viewport()->rect().contains(point))
        return 0;
    QTreeWidgetItem* item = tree->itemAt(point);
    if (!item)
        return 0;
    m_pTree = tree;
    m_pItem = item;
    DDataObject object(data);
    const int result = PasteObject(object, item);
    tree->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
    return result ? 1 : 0;
}

int DArchiviBancheDatiModify::Paste()
{
    DDataObject object;
    object.AttachClipboard();
    if (!object.IsDataAvailable(DArchiviClipboardFormats::s_nArchivi()))
        return 0;
    return PasteObject(object, m_pItem);
}

int DArchiviBancheDatiModify::PasteObject(DDataObject& data, QTreeWidgetItem* item)
{
    if (m_nBancaDati == 0)
        return 0;
    m_pItem = item;
    const long parent = TargetId();
    if (!data.OpenData(DArchiviClipboardFormats::s_nArchivi()))
        return 0;
    TabexDatabase named;
    qint32 reserved = 0, sourceParent = 0, dataVersion = 0, id = 0;
    try {
        data >> named >> reserved >> sourceParent >> dataVersion;
        if (dataVersion >= 2)
            return 0;
        data >> id;
    } catch (const DException&) {
        return 0;
    }
    TabexDatabase* source = acceptedSource(named);
    if (!source) {
        DResourceLanguage::MessageBoxA(
            ArchiviLoadString(ArchiviString::OrigineNonAmmessa), DMB::OK | DMB::ICONWARNING);
        return 0;
    }
    if (!OpenRecsetDest())
        return 0;
    int result = 0;
    try {
        DArchiviTable destination(m_pDatabase);
        destination.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
        std::unique_ptr<DArchiviTable> other;
        DArchiviTable* sourceTable = &destination;
        std::unique_ptr<DArchivi> contacts;
        if (!source->IsSame(*m_pDatabase)) {
            other = std::make_unique<DArchiviTable>(source);
            other->Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
            sourceTable = other.get();
            contacts.reset(DArchiviOpenUnique(source, 1, QStringLiteral("Rarozavavo"), 8));
        }
        DArchiviCopyMap map(1, &destination, sourceTable);
        if (DArchiviTable::Item* root = sourceTable->Get(id)) {
            // Only the data-bank archives of the subtree go, with the folders that
            // lead to them.
            sourceTable->ResetSelect();
            QList<DArchiviTable::Item*> stack {root};
            QList<DArchiviTable::Item*> nodes;
            while (!stack.isEmpty()) {
                DArchiviTable::Item* node = stack.takeLast();
                nodes << node;
                for (DArchiviTable::Item* c = node->GetFirstChild(); c; c = c->GetNext())
                    stack << c;
                if (node->IsBancaDati())
                    for (DArchiviTable::Item* a = node; a; a = a == root ? nullptr : a->GetParent())
                        a->SetSelected();
            }
            for (DArchiviTable::Item* node : std::as_const(nodes))
                if (!node->IsSelected())
                    map.Set(QStringLiteral("ArchiviEsclusi"), node->GetId(), node->GetId());
        }
        result = DArchiviCopy(sourceTable, id, &destination, parent, &map, 0, nullptr) ? 1 : 0;
    } catch (const DException& e) {
        archivi_internal::Report(e);
        result = 0;
    }
    CloseRecsetDest();
    return result;
}
