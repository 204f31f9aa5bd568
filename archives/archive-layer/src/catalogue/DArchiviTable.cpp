#include <archivi/DArchiviTable.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviLookup.h>

#include <kernix/DByteBuffer.h>
#include <kernix/DPath.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/Tabex.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexSQL.h>

#include <QDir>
#include <QFileInfo>
#include <QIODevice>

DArchiviTable::DArchiviTable(TabexDatabase* database)
    : TabexTreeRecordset<DArchiviTableItem>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnIdParent(&m_IdParent, QStringLiteral("IdParent"));
    AddColumn(&m_Type, QStringLiteral("Type"));
    AddColumn(&m_Name, QStringLiteral("Name"));
    AddColumn(&m_Creation, QStringLiteral("Creation"));
    AddColumn(&m_Information, QStringLiteral("Information"), QStringLiteral("Archivi"));
    m_Information.SetDynamic();
    AddColumn(&m_Importo, QStringLiteral("Importo"));
    AddColumn(&m_Delete, QStringLiteral("Delete"));
    AddColumn(&m_DeleteDate, QStringLiteral("DeleteDate"));
    AddColumn(&m_DeletePath, QStringLiteral("DeletePath"));
    AddColumn(&m_Note, QStringLiteral("Note"), QStringLiteral("Archivi"));
    AddColumn(&m_IsUnico, QStringLiteral("IsUnico"));
    AddColumn(&m_BancaDati, QStringLiteral("BancaDati"));
    AddColumn(&m_HideStruct, QStringLiteral("HideStruct"));
    AddColumn(&m_LastView, QStringLiteral("LastView"));
    AddColumn(&m_IdTipologia, QStringLiteral("IdTipologia"));
    AddColumn(&m_Lavoro, QStringLiteral("Lavoro"));
    AddColumn(&m_Modello, QStringLiteral("Modello"));
    AddColumn(&m_IncludiInGantt, QStringLiteral("IncludiInGantt"));
    m_IncludiInGantt.SetDefaultValue(1);
    m_DeleteDate.SetUseHour(1);
    SetOpenTable(QStringLiteral("Archivi"), 0);
}

DArchiviTable::~DArchiviTable() = default;

QString DArchiviTable::FormatOpenOrder()
{
    return QStringLiteral("[Name], [Type]");
}

QString DArchiviTable::FormatOpenFilterUnici(int unici)
{
    if (unici == unicoNo)
        return QStringLiteral("([IsUnico]=0 OR [IsUnico] IS NULL)");
    if (unici == unicoSi)
        return QStringLiteral("([IsUnico]<>0)");
    return QString();
}

QString DArchiviTable::FormatOpenFilterDelete(int open)
{
    if (open == openLive)
        return QStringLiteral("([Delete]=0 OR [Delete] IS NULL)");
    if (open == openDeleted)
        return QStringLiteral("([Delete]<>0)");
    return QString();
}

QString DArchiviTable::FormatOpenFilterType(TabexDatabase* database)
{
    if (!database)
        return QString();
    QString text = QStringLiteral("([Type] IN (250,251");
    const bool all = TabexSchemaIsInConversion();
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
        if (all || create->IsSupported(database))
            text += u',' + QString::number(create->GetType());
    return text + QStringLiteral("))");
}

QString DArchiviTable::FormatOpenFilter(
    TabexDatabase* database, int open, int unici, const QString& extra)
{
    QString filter;
    TabexFilterAdd(filter, FormatOpenFilterType(database));
    TabexFilterAdd(filter, FormatOpenFilterUnici(unici));
    TabexFilterAdd(filter, FormatOpenFilterDelete(open));
    TabexFilterAdd(filter, extra);
    return filter;
}

void DArchiviTable::Open(int open, int unici, const QString& extra, const QVariantList& parameters)
{
    if (IsStateOpen())
        Close();
    m_openArgs = {open, unici, extra, parameters};
    SetOpenOrder(FormatOpenOrder());
    SetOpenFilter(FormatOpenFilter(GetDatabase(), open, unici, extra), parameters);
    SetExtraData(int(sizeof(Item)));
    TabexRecordset::Open();
    // Siblings in the catalogue's order: folders and jobs first, then by name.
    QList<TabexBookmark> parents {TabexBookmark()};
    while (!parents.isEmpty()) {
        const TabexBookmark parent = parents.takeLast();
        TabexRecordset::Order(parent);
        for (TabexBookmark child
             = parent.IsNull() ? TabexRecordset::GetFirst() : GetFirstChildren(parent);
             !child.IsNull(); child = TabexRecordset::GetNext(child))
            if (!GetFirstChildren(child).IsNull())
                parents << child;
    }
}

DArchiviTable::Item* DArchiviTable::Find(const QString& name, Item* parent, long type)
{
    for (Item* item = parent ? parent->GetFirstChild() : GetFirst(); item; item = item->GetNext())
        if (item->m_strName.compare(name, Qt::CaseInsensitive) == 0
            && (type == DArchiviCreate::typeCartella || item->m_lType == type))
            return item;
    return nullptr;
}

DArchiviTable::Item* DArchiviTable::Find(const QString& name, long parentId, long type)
{
    Item* parent = parentId ? Get(parentId) : nullptr;
    if (parentId && !parent)
        return nullptr;
    return Find(name, parent, type);
}

QString DArchiviTable::GetPath(Item* item, int withExtension, int clean)
{
    if (!item)
        return ArchiviLoadString(clean ? ArchiviString::CancellatoFile : ArchiviString::Cancellato);
    if (item->IsUnico() && item->m_lType == DArchiviCreate::typeElenco)
        return ArchiviLoadString(ArchiviString::PrezzarioStandard);
    QString path = clean ? DPathRemoveInvalidChars(item->m_strName) : item->m_strName;
    if (withExtension)
        path += u'.' + DArchiviExtension(int(item->m_lType));
    for (Item* parent = item->GetParent(); parent; parent = parent->GetParent())
        path = (clean ? DPathRemoveInvalidChars(parent->m_strName) : parent->m_strName) + u'\\'
            + path;
    return path;
}

QString DArchiviTable::DArchiviPathName(long id, int withExtension)
{
    QString text = ArchiviLoadString(ArchiviString::Cancellato);
    try {
        if (Item* item = Get(id)) {
            text = GetPath(item, withExtension, 0);
            if (item->IsDeleted())
                text = ArchiviLoadString(ArchiviString::Cestino) + text;
        }
    } catch (const DException&) {
    }
    return text;
}

int DArchiviTable::Compare(Item* a, Item* b)
{
    const bool folderA = a->m_lType == DArchiviCreate::typeLavoro;
    const bool folderB = b->m_lType == DArchiviCreate::typeLavoro;
    if (folderA != folderB)
        return folderA ? -1 : 1;
    return a->m_strName.compare(b->m_strName, Qt::CaseInsensitive);
}

void DArchiviTable::OnItemGetData(Item* item)
{
    item->m_strName = m_Name.GetValue();
    item->m_lType = m_Type.GetValue();
    item->m_nFlags = (m_Lavoro.GetValue() ? unsigned(DArchiviTableItem::flagLavoro) : 0u)
        | (m_Delete.GetValue() ? unsigned(DArchiviTableItem::flagDeleted) : 0u)
        | (m_IsUnico.GetValue() ? unsigned(DArchiviTableItem::flagUnico) : 0u)
        | (m_BancaDati.GetValue() ? unsigned(DArchiviTableItem::flagBancaDati) : 0u);
}

void DArchiviTable::Update()
{
    const QString name = m_Name.GetValue();
    // A name that cannot be a path part never reaches the catalogue (the unique
    // archives' "~" names included).
    if (!DArchiviIsValidName(name))
        TabexThrowText(ArchiviLoadString(ArchiviString::NomeNonValido));
    const long id = GetIdValue();
    QString oldFolder;
    QString newFolder;
    if (IsUpdateEdit() && m_Type.GetValue() == DArchiviCreate::typeLavoro) {
        QString oldName;
        GetDatabase()->Lookup(oldName, QStringLiteral("Name"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        // A change of letter case alone moves the folder too, since the file
        // system tells the cases apart.
        if (!oldName.isEmpty() && oldName != name) {
            oldFolder = archivi_internal::ElaboratiFolder(this, id, 1);
            if (!oldFolder.isEmpty() && QFileInfo(oldFolder).isDir())
                newFolder = QFileInfo(oldFolder).path() + u'/' + DPathRemoveInvalidChars(name);
        }
    }
    // The folder goes first: when it cannot, the row keeps its old name, so the
    // name and the folder never part.
    if (!newFolder.isEmpty() && newFolder != oldFolder
        && !archivi_internal::MoveFolder(oldFolder, newFolder)) {
        CancelUpdate();
        DResourceLanguage::MessageBoxA(
            TabexFormat(ArchiviLoadString(ArchiviString::CartellaNonSpostata), {oldFolder}),
            DMB::OK | DMB::ICONERROR);
        TabexThrowException(-1);
    }
    try {
        TabexTreeRecordset<DArchiviTableItem>::Update();
    } catch (...) {
        if (!newFolder.isEmpty() && newFolder != oldFolder)
            archivi_internal::MoveFolder(newFolder, oldFolder);
        throw;
    }
}

TabexLongColumn* DArchiviTable::AddColumnType(TabexRecordset* recordset, TabexLongColumn* column)
{
    if (!column) {
        column = new TabexLongColumn;
        column->SetAutoDestroy();
    }
    recordset->AddColumn(column, QStringLiteral("Type"), QStringLiteral("Archivi"));
    return column;
}

TabexTextColumn* DArchiviTable::AddColumnName(TabexRecordset* recordset, TabexTextColumn* column)
{
    if (!column) {
        column = new TabexTextColumn;
        column->SetAutoDestroy();
    }
    recordset->AddColumn(column, QStringLiteral("Name"), QStringLiteral("Archivi"));
    return column;
}

TabexBoolColumn* DArchiviTable::AddColumnLavoro(TabexRecordset* recordset, TabexBoolColumn* column)
{
    if (!column) {
        column = new TabexBoolColumn;
        column->SetAutoDestroy();
    }
    recordset->AddColumn(column, QStringLiteral("Lavoro"), QStringLiteral("Archivi"));
    return column;
}

namespace {

void readBlock(TabexDatabase* database, long id, const QString& column, DByteBuffer& buffer)
{
    QByteArray bytes;
    database->Lookup(
        bytes, column, QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(id)});
    buffer.SetData(bytes.constData(), unsigned(bytes.size()));
}

void writeBlock(TabexDatabase* database, long id, const QString& column, const QByteArray& bytes)
{
    database->Update(QVariant(bytes), column, QStringLiteral("Archivi"), QStringLiteral("[Id]=?"),
        {qlonglong(id)});
}

} // namespace

void DArchiviTable::GetFieldInformation(TabexDatabase* database, long id, DByteBuffer& buffer)
{
    readBlock(database, id, QStringLiteral("Information"), buffer);
}

void DArchiviTable::SetFieldInformation(TabexDatabase* database, long id, const DByteBuffer& buffer)
{
    writeBlock(database, id, QStringLiteral("Information"), buffer.ToByteArray());
}

void DArchiviTable::SetFieldInformation(TabexDatabase* database, long id, QIODevice* file)
{
    writeBlock(database, id, QStringLiteral("Information"), file->readAll());
}

void DArchiviTable::GetRevitFieldInformation(TabexDatabase* database, long id, DByteBuffer& buffer)
{
    readBlock(database, id, QStringLiteral("RevitInfo"), buffer);
}

void DArchiviTable::SetRevitFieldInformation(
    TabexDatabase* database, long id, const DByteBuffer& buffer)
{
    writeBlock(database, id, QStringLiteral("RevitInfo"), buffer.ToByteArray());
}

void DArchiviTable::SetRevitFieldInformation(TabexDatabase* database, long id, QIODevice* file)
{
    writeBlock(database, id, QStringLiteral("RevitInfo"), file->readAll());
}

// ---- path texts ----

int DArchiviSplitPath(const QString& path, QString* folder, QString* name, int* type)
{
    if (path.isEmpty())
        return 0;
    QString text = path.trimmed();
    qsizetype dot = text.lastIndexOf(u'.');
    if (type) {
        *type = -1;
        if (dot >= 0) {
            const QString extension = text.mid(dot + 1);
            for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate())
                if (create->GetExtension().compare(extension, Qt::CaseInsensitive) == 0) {
                    *type = create->GetType();
                    break;
                }
        }
        if (*type < 0)
            dot = -1;
    }
    if (folder || name) {
        if (dot >= 0)
            text.truncate(dot);
        const qsizetype slash = text.lastIndexOf(u'\\');
        if (folder)
            *folder = slash >= 0 ? text.left(slash) : QString();
        if (name)
            *name = slash >= 0 ? text.mid(slash + 1) : text;
    }
    return 1;
}

QString DArchiviGetPath(const QString& path)
{
    QString folder;
    DArchiviSplitPath(path, &folder, nullptr, nullptr);
    return folder;
}

QString DArchiviGetName(const QString& path)
{
    QString name;
    DArchiviSplitPath(path, nullptr, &name, nullptr);
    return name;
}

int DArchiviGetType(const QString& path)
{
    int type = -1;
    DArchiviSplitPath(path, nullptr, nullptr, &type);
    return type;
}
