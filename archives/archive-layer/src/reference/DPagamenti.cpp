#include <archivi/DPagamenti.h>

#include "reference/ReferenceInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviDialogs.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace archivi_reference;

DSinkServer DPagamenti::s_Sink;

namespace {

const char tableName[] = "Pagamenti";

} // namespace

// ---- the recordset ----

DPagamentiTable::DPagamentiTable(TabexDatabase* database)
    : TabexListRecordset<DPagamentiItem_t>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnOrder(&m_InsOrder, QStringLiteral("InsOrder"));
    AddColumn(&m_Nome, QStringLiteral("Nome"));
    AddColumn(&m_Descrizione, QStringLiteral("Descrizione"));
    m_Descrizione.SetLoadOnUse();
    AddColumn(&m_DescrizioneView, QStringLiteral("DescrizioneView"));
    SetOpenTable(QString::fromUtf8(tableName), 0);
    AddDelete(QStringLiteral("[IdPagamento]"), QStringLiteral("[CantiereNotaAccredito]"),
        QStringLiteral("[IdNotaAccredito]"));
    AddDelete(QStringLiteral("[IdPagamento]"), QStringLiteral("[CantierePrefattura]"),
        QStringLiteral("[IdCertificato]"));
    AddDelete(
        QStringLiteral("[IdPagamento]"), QStringLiteral("[Rarozavavo]"), QStringLiteral("[Id]"));
}

DPagamentiTable::~DPagamentiTable() = default;

void DPagamentiTable::Open()
{
    TabexListRecordset<DPagamentiItem_t>::Open(0, nullptr);
}

void DPagamentiTable::GetDescr()
{
    if (!m_Descrizione.IsLoad())
        m_Descrizione.Load(1);
}

void DPagamentiTable::SetDescr()
{
    if (m_Descrizione.IsNull() || m_Descrizione.GetValue().GetSize() == 0) {
        m_Descrizione.SetNull();
        m_DescrizioneView.SetNull();
    } else {
        m_Descrizione.SetDirty();
        m_DescrizioneView.SetDirty();
    }
}

void DPagamentiTable::OnItemGetData(Item* item)
{
    item->m_strNome = m_Nome.GetValue();
}

void DPagamentiTable::OnExport(DArchive& archive, Item*, long)
{
    GetDescr();
    archive << m_Id << m_Nome << m_Descrizione;
}

void DPagamentiTable::OnImport(unsigned version, DArchive& archive, long hook)
{
    DPagamentiTableUpgrade upgrade;
    upgrade.SetRecordset(this);
    upgrade.Load(version, archive, hook);
    upgrade.Save(version, archive, hook);
}

QString DPagamentiTable::GetMessageName(TabexRecordset*, long id, long)
{
    const Item* item = Get(id);
    return TabexFormat(ArchiviLoadString(strPagamentoName), {item ? item->m_strNome : QString()});
}

QString DPagamentiTable::GetMessageDetail(
    TabexDatabase* database, long value, AddDelete_t& reference)
{
    const QString table = reference.strTable;
    if (table.compare(QStringLiteral("[Rarozavavo]"), Qt::CaseInsensitive) == 0)
        return ArchiviLoadString(strRarozavavo);
    unsigned text = 0;
    if (table.compare(QStringLiteral("[CantiereNotaAccredito]"), Qt::CaseInsensitive) == 0)
        text = strNotaAccredito;
    else if (table.compare(QStringLiteral("[CantierePrefattura]"), Qt::CaseInsensitive) == 0)
        text = strPrefattura;
    else
        return QString();
    long archive = 0;
    database->Lookup(archive, QStringLiteral("IdArchivio"), Unbracket(table),
        reference.strListed + QStringLiteral("=?"), {qlonglong(value)});
    return ArchiviLoadString(text) + ArchiveSuffix(database, archive, 1);
}

// ---- the upgrade ----

void DPagamentiTableUpgrade::Load(unsigned version, DArchive& archive, long)
{
    archive >> m_Id >> m_Nome;
    if (version > 100)
        archive >> m_Descrizione;
    else
        m_Descrizione.SetNull();
}

void DPagamentiTableUpgrade::Save(unsigned, DArchive&, long)
{
    auto* table = static_cast<DPagamentiTable*>(m_pRecordset);
    table->m_Nome = m_Nome.GetValue();
    table->m_Descrizione = m_Descrizione.GetValue();
    table->m_DescrizioneView
        = DescriptionView(m_Descrizione.GetValue(), unsigned(DPagamentiTable::viewLength));
    table->SetDescr();
    table->Update();
    if (m_pIds && !m_Id.IsNull())
        m_pIds->insert(qint32(m_Id.GetValue()), qint32(table->GetIdValue()));
}

// ---- the services ----

DPagamenti::DPagamenti(TabexDatabase* database)
    : m_pDatabase(database)
{
}

DPagamenti::~DPagamenti() = default;

QString DPagamenti::GetBanner()
{
    return Banner("Pagamenti");
}

int DPagamenti::Export(
    DArchive& archive, DProgress* progress, const QString* queries, long archiveId)
{
    DPagamentiTable table(m_pDatabase);
    table.Open();
    table.ResetSelect();
    if (queries)
        SelectByQueries(m_pDatabase, table, *queries, archiveId);
    archive << GetBanner() << qint32(exportVersion);
    return table.Export(archive, 0, progress, queries ? 1 : 0);
}

int DPagamenti::Import(DArchive& archive, DProgress* progress, TabexTableMaps::CTableMap* ids)
{
    DPagamentiTable table(m_pDatabase);
    table.Open();
    if (!ReadBanner(archive, GetBanner())) {
        Message(strPagamentoBanner);
        return 0;
    }
    qint32 version = 0;
    archive >> version;
    if (version < 100) {
        Message(strPagamentoVersion);
        return 0;
    }
    DPagamentiTableUpgrade upgrade(ids);
    if (!table.Import(unsigned(version), archive, 0, 0, progress, &upgrade, 1))
        return 0;
    table.Close();
    s_Sink.SinkAdvise(long(reinterpret_cast<quintptr>(this)));
    return 1;
}

int DPagamenti::ExportFile(const QString& path)
{
    return WriteFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Export(archive, &progress, nullptr, 0);
    });
}

int DPagamenti::ImportFile(const QString& path)
{
    return ReadFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Import(archive, &progress, nullptr);
    });
}

int DPagamenti::Export(QWidget* parent)
{
    const QString path = ChooseFile(parent, true, strPagamentoFilter, QStringLiteral("pag"));
    return path.isEmpty() ? 0 : ExportFile(path);
}

int DPagamenti::Import(QWidget* parent)
{
    const QString path = ChooseFile(parent, false, strPagamentoFilter, QStringLiteral("pag"));
    return path.isEmpty() ? 0 : ImportFile(path);
}

void DPagamenti::View(QWidget* parent)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    {
        DPagamentiDlg dialog(parent, m_pDatabase);
        dialog.SetOwner(this);
        if (dialog.Load())
            dialog.exec();
    }
    s_Sink.SinkAdviseUpdate();
}

int DPagamenti::Copy(TabexDatabase* to, long, TabexDatabase* from, long fromArchive,
    const QString& queries, DArchiviCopyMap& map, DProgress& progress)
{
    const QString name = QString::fromUtf8(tableName);
    if (to->IsSame(*from)) {
        try {
            DPagamentiTable table(from);
            table.Open();
            for (DPagamentiTable::Item* item = table.GetFirst(); item; item = item->GetNext())
                map.Set(name, item->GetId(), item->GetId());
        } catch (const DException& e) {
            Report(e);
            return 0;
        }
        s_Sink.SinkAdvise(0);
        return 1;
    }
    TabexTableMaps::CTableMap ids;
    const int done = CopyThroughFile(
        QStringLiteral("PAG"),
        [&](DArchive& archive) {
            return DPagamenti(from).Export(archive, &progress, &queries, fromArchive);
        },
        [&](DArchive& archive) { return DPagamenti(to).Import(archive, &progress, &ids); });
    if (!done)
        return 0;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        map.Set(name, it.key(), it.value());
    s_Sink.SinkAdvise(0);
    return 1;
}

// ---- the dialog ----

DPagamentiGrid::DPagamentiGrid(QWidget* parent)
    : LattixDbList<DPagamentiItem_t>(parent)
    , m_pNome(new LattixDbTextColumn(QStringLiteral("Nome")))
    , m_pDescrizione(new LattixDbListRtfColumn<DPagamentiItem_t>(
          QStringLiteral("Descrizione"), QStringLiteral("DescrizioneView")))
{
    ColAddBound(1, m_pNome, ArchiviLoadString(strPagamento), 180);
    ColAddBound(2, m_pDescrizione, ArchiviLoadString(strPagamentoDescrizione), 160);
    ColSetAutoResize(true);
}

DPagamentiGrid::~DPagamentiGrid() = default;

DPagamentiDlg::DPagamentiDlg(QWidget* parent, TabexDatabase* database)
    : QDialog(parent)
    , m_table(database)
{
    setWindowTitle(ArchiviLoadString(strPagamenti));
    setSizeGripEnabled(true);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    connect(file->addAction(QStringLiteral("Import...")), &QAction::triggered, this,
        &DPagamentiDlg::OnImport);
    connect(file->addAction(QStringLiteral("Export...")), &QAction::triggered, this,
        &DPagamentiDlg::OnExport);
    connect(file->addAction(QStringLiteral("Chiudi")), &QAction::triggered, this, &QDialog::accept);
    m_pGrid = new DPagamentiGrid(this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(400, 300);
}

DPagamentiDlg::~DPagamentiDlg()
{
    // The grid works on the table until it goes.
    delete m_pGrid;
}

int DPagamentiDlg::Load()
{
    try {
        m_table.Open();
        return m_pGrid->LoadRecordset(&m_table, 0x40F);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

void DPagamentiDlg::OnImport()
{
    if (m_pOwner)
        m_pOwner->Import(this);
    Load();
}

void DPagamentiDlg::OnExport()
{
    if (m_pOwner)
        m_pOwner->Export(this);
}

// ---- the filter ----

DPagamentiFilter::DPagamentiFilter()
{
    SinkSetServer(&DPagamenti::s_Sink);
    SetRecordsetColumns(
        QStringLiteral("Nome"), QStringLiteral("DescrizioneView"), QStringLiteral("Descrizione"));
    SetDefaultNullItem();
}

DPagamentiFilter::~DPagamentiFilter() = default;

void DPagamentiFilter::OnCreate()
{
    DFilterDBTree::OnCreate();
    if (GetView() && GetRootItem())
        GetView()->SetItemCommand(GetRootItem(), cmdShow);
}

int DPagamentiFilter::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    if (id == cmdShow) {
        Show();
        return 1;
    }
    return DFilterDBTree::OnItemCommand(item, id);
}

int DPagamentiFilter::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    if (id == cmdShow) {
        if (update)
            update->Enable(!IsReadOnly());
        return 1;
    }
    return DFilterDBTree::OnItemCommandUpdate(item, id, update);
}

int DPagamentiFilter::OpenRecordset()
{
    if (GetDatabase() && !GetRecordset()) {
        try {
            auto table = std::make_unique<DPagamentiTable>(GetDatabase());
            table->Open();
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            Report(e);
        }
    }
    return GetRecordset() != nullptr;
}

int DPagamentiFilter::Show()
{
    if (!GetDatabase())
        return 0;
    DPagamenti(GetDatabase()).View(GetView());
    DPagamenti::s_Sink.SinkAdvise(0, this);
    return 1;
}
