// The ids of the main chapters are asked for often (every module row that
// totals by chapter type), so they are cached per database object: the
// database carries the position of its cache row as its property
// "CapitoliStandard". A cache row is filled only from a complete reading, and
// any notice of the chapters' server, or a change of a main chapter through
// this table, empties the rows so that the next request reads them again.

#include <archivi/DCapitoliStandardTable.h>

#include <tabex/TabexRecycled.h>

#include <QBuffer>

#include "reference/ReferenceInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DTextUtil.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDocument.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <array>
#include <optional>
#include <vector>

using namespace archivi_reference;

DSinkServer DCapitoliStandardTable::s_Sink;

namespace {

const char tableName[] = "CapitoliStandard";
const char propertyName[] = "CapitoliStandard";

using Cache = std::array<long, 10>;

std::vector<std::optional<Cache>>& cacheRows()
{
    static std::vector<std::optional<Cache>> rows;
    return rows;
}

class CacheReset : public DSinkClient
{
public:
    CacheReset() { DCapitoliStandardTable::s_Sink.SinkAddClient(this); }
    void OnSinkUpdate(DSinkServer*, long) override { DCapitoliStandardTable::ResetID(); }
};

void listenForChanges()
{
    static CacheReset reset;
}

QString searchCode(int type, const QString& code, bool underParent)
{
    return underParent ? QString::number(type) + u'|' + code : QString::number(type);
}

} // namespace

// ---- the import context ----

DCapitoliStandardTable::IEData_t::IEData_t(TabexTableMaps* master)
    : maps(master, 0)
{
    pMap = maps.GetMap(QString::fromUtf8(tableName), 1, 2999);
}

// ---- the recordset ----

DCapitoliStandardTable::DCapitoliStandardTable(TabexDatabase* database)
    : TabexTreeRecordset<DCapitoliStandardItem_t>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnIdParent(&m_IdParent, QStringLiteral("IdParent"));
    AddColumnOrder(&m_InsOrder, QStringLiteral("InsOrder"));
    AddColumn(&m_Tipo, QStringLiteral("Tipo"));
    AddColumn(&m_Codice, QStringLiteral("Codice"));
    AddColumn(&m_Text, QStringLiteral("Text"));
    m_Text.SetLoadOnUse();
    AddColumn(&m_ViewText, QStringLiteral("ViewText"));
    SetOpenTable(QString::fromUtf8(tableName), 0);
    const struct
    {
        const char* table;
        const char* listed;
    } references[] = {{"[Elenco]", "[Id]"}, {"[ElencoAnalisi]", "[IdArticolo]"},
        {"[CCRapportiniMat]", "[IdRapp]"}, {"[CCRapportiniAtt]", "[IdRapportino]"},
        {"[CCRapportiniMan]", "[IdRapportino]"}, {"[LavoroBudgetDef]", "[Id]"},
        {"[LavoroAttivitaCosto]", "[Id]"}, {"[AnagraficaPrestazione]", "[Id]"}};
    for (const auto& r : references)
        AddDelete(QStringLiteral("[IdCapitoloStandard]"), QString::fromUtf8(r.table),
            QString::fromUtf8(r.listed), QStringLiteral("[IdArchivio]"));
}

DCapitoliStandardTable::~DCapitoliStandardTable() = default;

int DCapitoliStandardTable::Open(long, DProgress*)
{
    TabexTreeRecordset<DCapitoliStandardItem_t>::Open(0, nullptr);
    // Deleted chapters can be restored from the database's recycle bin.
    DefineRecycled(QStringLiteral("RecycledCapitoliStd"), exportVersion);
    return 1;
}

void DCapitoliStandardTable::Open(int addBuiltIns)
{
    Open(0L, nullptr);
    if (!addBuiltIns)
        return;
    const unsigned captions[builtInTypes] = {strManodopera, strMateriali, strNoli, strTrasporti,
        strSpeseGenerali, strUtili, strOneri, strPrestazioni, strAltroCapitolo};
    for (int type = 1; type <= builtInTypes; ++type)
        AddStandard(static_cast<unsigned char>(type), QString::number(type),
            ArchiviLoadString(captions[type - 1]));
}

void DCapitoliStandardTable::AddStandard(
    unsigned char type, const QString& code, const QString& caption)
{
    if (GetMainType(type))
        return;
    Item* last = GetLast();
    if (last)
        AddNewAfter(last->GetId());
    else
        AddNewLast(0);
    m_Codice = code;
    m_ViewText = caption;
    const QByteArray bytes = caption.toLatin1();
    DByteBuffer text;
    text.SetData(bytes.constData(), unsigned(bytes.size()));
    m_Text = text;
    SetText();
    m_Tipo = type;
    Update();
}

void DCapitoliStandardTable::GetText()
{
    if (!m_Text.IsLoad())
        m_Text.Load(1);
}

void DCapitoliStandardTable::SetText()
{
    if (m_Text.IsNull() || m_Text.GetValue().GetSize() == 0) {
        m_Text.SetNull();
        m_ViewText.SetNull();
    } else {
        m_Text.SetDirty();
        m_ViewText.SetDirty();
    }
}

void DCapitoliStandardTable::Update()
{
    const long parent = m_IdParent.IsNull() ? 0 : m_IdParent.GetValue();
    if (!parent) {
        if (GetDatabase() && !GetDatabase()->IsSQLServer()) {
            const int type = m_Tipo.IsNull() ? 0 : m_Tipo.GetValue();
            const long self = IsUpdateAdd() ? 0 : GetIdValue();
            for (Item* item = GetFirst(); item; item = item->GetNext())
                if (item->m_nTipo == type && (IsUpdateAdd() || item->GetId() != self))
                    TabexThrowText(ArchiviLoadString(strInserireRoot));
        }
        ResetID();
    } else if (Item* up = Get(parent)) {
        if (m_Tipo.IsNull() || m_Tipo.GetValue() != up->m_nTipo)
            m_Tipo = up->m_nTipo;
    }
    TabexTreeRecordset<DCapitoliStandardItem_t>::Update();
}

void DCapitoliStandardTable::Delete(long id, DProgress* progress)
{
    Item* item = Get(id);
    if (item && !item->GetParent()) {
        if (GetDatabase() && !GetDatabase()->IsSQLServer())
            TabexThrowText(ArchiviLoadString(strEliminareRoot));
        ResetID();
    }
    TabexTreeRecordset<DCapitoliStandardItem_t>::Delete(id, progress);
}

long DCapitoliStandardTable::GetMainType(int type) const
{
    for (Item* item = const_cast<DCapitoliStandardTable*>(this)->GetFirst(); item;
         item = item->GetNext())
        if (item->m_nTipo == type)
            return item->GetId();
    return 0;
}

long DCapitoliStandardTable::GetMainTypeFromCapIncMan(int chapter) const
{
    static const int types[] = {0, 2, 3, 4, 1};
    if (chapter < 0 || chapter > 4)
        return 0;
    return GetMainType(types[chapter]);
}

unsigned char DCapitoliStandardTable::GetCapIncManFromType(const TabexBookmark& bookmark) const
{
    Item* item = Get(bookmark);
    while (item && item->GetParent())
        item = item->GetParent();
    if (!item)
        return 0;
    switch (item->m_nTipo) {
    case 1:
        return 4;
    case 2:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

unsigned char DCapitoliStandardTable::GetCapIncManFromType()
{
    return GetCapIncManFromType(GetBookmark());
}

QString DCapitoliStandardTable::GetBufferedCodice(const TabexBookmark& bookmark) const
{
    const Item* item = Get(bookmark);
    return item ? item->m_strCodice : QString();
}

void DCapitoliStandardTable::RecycledBackup()
{
    TabexRecycled* bin = GetRecycled();
    if (!bin)
        return;
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ar << qint32(exportVersion);
        if (!OnRecycledExport(ar, 0))
            return;
        ar.Flush();
    }
    bin->SetDatabase(GetDatabase());
    bin->ForceOpen();
    bin->AddNew();
    bin->m_IdArchive = 0;
    DByteBuffer value;
    value.SetData(bytes.constData(), unsigned(bytes.size()));
    bin->m_Value.SetValue(value);
    bin->m_Name = ToString();
    bin->Update();
}

TabexBookmark DCapitoliStandardTable::FindCodice(const QString& code) const
{
    QList<Item*> pending;
    for (Item* item = const_cast<DCapitoliStandardTable*>(this)->GetLast(); item;
         item = item->GetPrev())
        pending << item;
    while (!pending.isEmpty()) {
        Item* item = pending.takeLast();
        if (item->m_strCodice.compare(code, Qt::CaseInsensitive) == 0)
            return item->GetBookmark();
        for (Item* child = item->GetLastChild(); child; child = child->GetPrev())
            pending << child;
    }
    return TabexBookmark();
}

long DCapitoliStandardTable::Lookup(DCapitoliStandardTable* other, long id)
{
    if (!other || !IsStateOpen() || !other->IsStateOpen() || !GetDatabase() || !other->GetDatabase()
        || GetDatabase()->IsSame(*other->GetDatabase()))
        return id;
    const Item* there = other->Get(id);
    if (!there)
        return 0;
    const TabexBookmark here = FindCodice(there->m_strCodice);
    return here.IsNull() ? 0 : GetId(here);
}

QString DCapitoliStandardTable::ToString()
{
    return m_Codice.GetValue() + QStringLiteral(" - ") + m_ViewText.GetValue();
}

QString DCapitoliStandardTable::AnalizeDescrizione(ScribaDocument& document)
{
    RtfAnalizeText(document, {QStringLiteral("Standard")}, 1, 1, 1);
    QString text;
    document.WriteText(text, 0xFFFFFFFF, 1);
    DLimitString(text, unsigned(viewLength), 1);
    return text;
}

QString DCapitoliStandardTable::AnalizeDescrizione(const DByteBuffer& text)
{
    if (text.GetSize() == 0)
        return QString();
    ScribaDocument document;
    document.Load(text);
    return AnalizeDescrizione(document);
}

void DCapitoliStandardTable::OnItemGetData(Item* item)
{
    item->m_strCodice = m_Codice.GetValue();
    item->m_nTipo = m_Tipo.IsNull() ? 0 : m_Tipo.GetValue();
}

void DCapitoliStandardTable::OnExport(DArchive& archive, Item*, long)
{
    GetText();
    archive << m_Id << m_Tipo << m_Codice << m_Text;
}

void DCapitoliStandardTable::OnImport(unsigned version, DArchive& archive, long hook)
{
    auto* context = reinterpret_cast<IEData_t*>(hook);
    DCapitoliStandardTableUpgrade upgrade(context ? context->pMap : nullptr);
    upgrade.SetRecordset(this);
    upgrade.Load(version, archive, hook);
    upgrade.Save(version, archive, hook);
}

QString DCapitoliStandardTable::GetMessageName(TabexRecordset*, long id, long)
{
    const Item* item = Get(id);
    return TabexFormat(ArchiviLoadString(strCapitoloName), {item ? item->m_strCodice : QString()});
}

QString DCapitoliStandardTable::GetMessageDetail(
    TabexDatabase* database, long value, AddDelete_t& reference)
{
    const QString table = Unbracket(reference.strTable);
    const QString listed = Unbracket(reference.strListed);
    const QVariantList key {qlonglong(value)};
    auto lookup = [&](const QString& field, const QString& from, const QString& condition) {
        QString result;
        database->Lookup(result, field, from, condition, key);
        return result;
    };
    QString text;
    if (table == QLatin1String("Elenco")) {
        text = TabexFormat(ArchiviLoadString(strArticolo),
            {lookup(QStringLiteral("Codice"), QStringLiteral("Elenco"), QStringLiteral("[Id]=?"))});
    } else if (table == QLatin1String("ElencoAnalisi")) {
        text = TabexFormat(ArchiviLoadString(strAnalisi),
            {lookup(QStringLiteral("Codice"), QStringLiteral("Elenco"), QStringLiteral("[Id]=?"))});
    } else if (table.startsWith(QLatin1String("CCRapportiniMat"))
        || table == QLatin1String("CCRapportiniAtt") || table == QLatin1String("CCRapportiniMan")) {
        const unsigned id = table.startsWith(QLatin1String("CCRapportiniMat")) ? strRapportinoMat
            : table == QLatin1String("CCRapportiniAtt")                        ? strRapportinoAtt
                                                                               : strRapportinoMan;
        text = TabexFormat(ArchiviLoadString(id),
            {lookup(QStringLiteral("Riferimento"), QStringLiteral("CCRapportini"),
                QStringLiteral("[IdRapp]=?"))});
    } else if (table == QLatin1String("LavoroBudgetDef")) {
        text = ArchiviLoadString(strBudgetDef);
    } else if (table == QLatin1String("LavoroAttivitaCosto")) {
        text = TabexFormat(ArchiviLoadString(strBudgetWbs),
            {lookup(QStringLiteral("Codice"), QStringLiteral("LavoroAttivita"),
                QStringLiteral("[Id]=(SELECT [IdAttivita] FROM [LavoroAttivitaCosto] WHERE "
                               "[Id]=?)"))});
    }
    long archive = 0;
    if (!reference.strArchive.isEmpty())
        database->Lookup(archive, Unbracket(reference.strArchive), table,
            QStringLiteral("[") + listed + QStringLiteral("]=?"), key);
    return text + ArchiveSuffix(database, archive, 0);
}

// ---- main chapters by type ----

void DCapitoliStandardTable::ResetID()
{
    for (std::optional<Cache>& row : cacheRows())
        row.reset();
}

long DCapitoliStandardTable::GetID(TabexDatabase& database, unsigned char type)
{
    if (type > 9)
        return 0;
    listenForChanges();
    auto& rows = cacheRows();
    bool ok = false;
    size_t index = database.GetProperty(QString::fromUtf8(propertyName)).toULong(&ok);
    if (!ok || index >= rows.size()) {
        index = rows.size();
        rows.emplace_back();
        database.SetProperty(QString::fromUtf8(propertyName), QString::number(index));
    }
    if (!rows[index]) {
        try {
            DCapitoliStandardTable table(&database);
            table.Open(1);
            Cache cache {};
            for (int t = 0; t < 10; ++t)
                cache[size_t(t)] = table.GetMainType(t);
            table.Close();
            rows[index] = cache;
        } catch (const DException& e) {
            Report(e);
            return 0;
        }
    }
    return (*rows[index])[type];
}

// ---- export and import ----

QString DCapitoliStandardTable::GetBanner()
{
    return Banner("CapitoliStandard");
}

int DCapitoliStandardTable::ExportVersion(TabexDatabase* database, DArchive& archive,
    const QString* queries, long archiveId, DProgress* progress, int version)
{
    DCapitoliStandardTable table(database);
    table.Open(0);
    table.ResetSelect();
    if (queries)
        SelectByQueries(database, table, *queries, archiveId);
    archive << GetBanner() << qint32(version);
    const int result = table.TabexTreeRecordset<DCapitoliStandardItem_t>::Export(
        archive, 0, 0, progress, queries ? 1 : 0);
    if (result)
        table.Close();
    return result;
}

int DCapitoliStandardTable::Export(TabexDatabase* database, DArchive& archive,
    const QString* queries, long archiveId, DProgress* progress)
{
    return ExportVersion(database, archive, queries, archiveId, progress, exportVersion);
}

int DCapitoliStandardTable::ExportLT(TabexDatabase* database, DArchive& archive,
    const QString* queries, long archiveId, DProgress* progress)
{
    return ExportVersion(database, archive, queries, archiveId, progress, exportVersionLT);
}

int DCapitoliStandardTable::Import(
    TabexDatabase* database, DArchive& archive, IEData_t* context, DProgress* progress)
{
    DCapitoliStandardTable table(database);
    table.Open(1);
    if (!ReadBanner(archive, GetBanner())) {
        Message(strCapitoliBanner);
        return 0;
    }
    qint32 version = 0;
    archive >> version;
    if (version < exportVersionLT) {
        Message(strCapitoliVersion);
        return 0;
    }
    DCapitoliStandardTableUpgrade upgrade(context ? context->pMap : nullptr);
    if (!table.TabexTreeRecordset<DCapitoliStandardItem_t>::Import(unsigned(version), archive, 0, 0,
            long(reinterpret_cast<quintptr>(context)), progress, &upgrade, 1))
        return 0;
    ResetID();
    s_Sink.SinkAdvise(long(reinterpret_cast<quintptr>(&table)));
    table.Close();
    return 1;
}

int DCapitoliStandardTable::ExportFile(TabexDatabase* database, const QString& path)
{
    return WriteFile(path, [database](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Export(database, archive, nullptr, 0, &progress);
    });
}

int DCapitoliStandardTable::ImportFile(TabexDatabase* database, const QString& path)
{
    return ReadFile(path, [database](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Import(database, archive, nullptr, &progress);
    });
}

int DCapitoliStandardTable::Export(TabexDatabase* database)
{
    const QString path = ChooseFile(nullptr, true, strCapitoliFilter, QStringLiteral("cst"));
    return path.isEmpty() ? 0 : ExportFile(database, path);
}

int DCapitoliStandardTable::Import(TabexDatabase* database)
{
    const QString path = ChooseFile(nullptr, false, strCapitoliFilter, QStringLiteral("cst"));
    return path.isEmpty() ? 0 : ImportFile(database, path);
}

int DCapitoliStandardTable::Copy(TabexDatabase* to, TabexDatabase* from, long fromArchive,
    const QString& queries, DArchiviCopyMap& map, DProgress* progress)
{
    const QString name = QString::fromUtf8(tableName);
    if (to->IsSame(*from)) {
        try {
            DCapitoliStandardTable table(from);
            table.Open(0);
            QList<Item*> pending;
            for (Item* item = table.GetFirst(); item; item = item->GetNext())
                pending << item;
            while (!pending.isEmpty()) {
                Item* item = pending.takeLast();
                map.Set(name, item->GetId(), item->GetId());
                for (Item* child = item->GetFirstChild(); child; child = child->GetNext())
                    pending << child;
            }
        } catch (const DException& e) {
            Report(e);
            return 0;
        }
        return 1;
    }
    IEData_t context;
    const int done = CopyThroughFile(
        QStringLiteral("cst"),
        [&](DArchive& archive) { return Export(from, archive, &queries, fromArchive, progress); },
        [&](DArchive& archive) { return Import(to, archive, &context, progress); });
    if (!done)
        return 0;
    for (auto it = context.pMap->cbegin(); it != context.pMap->cend(); ++it)
        map.Set(name, it.key(), it.value());
    return 1;
}

// ---- the upgrade ----

void DCapitoliStandardTableUpgrade::Load(unsigned, DArchive& archive, long)
{
    archive >> m_Id >> m_Tipo >> m_Codice >> m_Text;
}

QString DCapitoliStandardTableUpgrade::GetCode(int underParent)
{
    return searchCode(m_Tipo.IsNull() ? 0 : m_Tipo.GetValue(), m_Codice.GetValue(), underParent);
}

QString DCapitoliStandardTableUpgrade::GetSearchCode(const TabexBookmark& bookmark)
{
    auto* table = static_cast<DCapitoliStandardTable*>(m_pRecordset);
    const DCapitoliStandardTable::Item* item = table->Get(bookmark);
    if (!item)
        return QString();
    return searchCode(item->m_nTipo, item->m_strCodice, item->GetParent() != nullptr);
}

void DCapitoliStandardTableUpgrade::Save(unsigned, DArchive&, long)
{
    auto* table = static_cast<DCapitoliStandardTable*>(m_pRecordset);
    if (m_Tipo.IsNull())
        table->m_Tipo.SetNull();
    else
        table->m_Tipo = m_Tipo.GetValue();
    table->m_Codice = m_Codice.GetValue();
    table->m_Text = m_Text.GetValue();
    table->m_ViewText = DCapitoliStandardTable::AnalizeDescrizione(m_Text.GetValue());
    table->SetText();
    table->Update();
    if (m_pIds && !m_Id.IsNull())
        m_pIds->insert(qint32(m_Id.GetValue()), qint32(table->GetIdValue()));
}

// ---- the filter ----

DCapitoliStandardFilter::DCapitoliStandardFilter()
{
    SetRecordsetColumns(
        QStringLiteral("Codice"), QStringLiteral("ViewText"), QStringLiteral("Text"));
    SetDefaultNullItem();
    SetClipFormat(DRegisterClipboardFormat(QStringLiteral("BrontelCapitoliStandard")));
    SinkSetServer(&DCapitoliStandardTable::s_Sink);
}

DCapitoliStandardFilter::~DCapitoliStandardFilter() = default;

int DCapitoliStandardFilter::OpenRecordset()
{
    if (GetDatabase() && !GetRecordset()) {
        try {
            auto table = std::make_unique<DCapitoliStandardTable>(GetDatabase());
            table->Open(m_bBuiltInsAdded ? 0 : 1);
            m_bBuiltInsAdded = true;
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            Report(e);
        }
    }
    return GetRecordset() != nullptr;
}

int DCapitoliStandardFilter::IsReadOnly()
{
    if (GetDatabase())
        return GetDatabase()->IsReadOnly();
    return DFilterDBTree::IsReadOnly();
}

int DCapitoliStandardFilter::LevelOf(QTreeWidgetItem* item) const
{
    int level = 0;
    for (QTreeWidgetItem* up = item; up && up != GetRootItem(); up = up->parent())
        ++level;
    return item ? level : -1;
}

int DCapitoliStandardFilter::AddItem(QTreeWidgetItem* item, CommandType type, int run)
{
    const int level = LevelOf(item);
    if (level == 0 || (level == 1 && type != cmdInsertChild && type != cmdEdit))
        return 0;
    return DFilterDBTree::AddItem(item, type, run);
}

int DCapitoliStandardFilter::DeleteItem(QTreeWidgetItem* item, int run)
{
    if (LevelOf(item) <= 1)
        return 0;
    return DFilterDBTree::DeleteItem(item, run);
}

int DCapitoliStandardFilter::MoveItem(QTreeWidgetItem* item, MoveType type, int run)
{
    const int level = LevelOf(item);
    if (level == 1 && (type == moveLevelUp || type == moveLevelDown))
        return 0;
    if (level == 2 && type == moveLevelUp)
        return 0;
    return DFilterDBTree::MoveItem(item, type, run);
}

int DCapitoliStandardFilter::PasteItem(QTreeWidgetItem* item, int run)
{
    if (LevelOf(item) == 0)
        return 0;
    return DFilterDBTree::PasteItem(item, run);
}

int DCapitoliStandardFilter::OnDragOver(const QMimeData* data, QTreeWidgetItem* item)
{
    if (LevelOf(item) == 0)
        return 0;
    return DFilterDBTree::OnDragOver(data, item);
}
