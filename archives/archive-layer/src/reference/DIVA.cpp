#include <archivi/DIVA.h>

#include "reference/ReferenceInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviDialogs.h>

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexTableMaps.h>

#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace archivi_reference;

DSinkServer DIVA::s_Sink;

namespace {

const char tableName[] = "Iva";

} // namespace

// ---- the recordset ----

DIVATable::DIVATable(TabexDatabase* database)
    : TabexListRecordset<DIVAItem_t>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnOrder(&m_InsOrder, QStringLiteral("InsOrder"));
    AddColumn(&m_Codice, QStringLiteral("Codice"));
    AddColumn(&m_Descrizione, QStringLiteral("Descrizione"));
    m_Descrizione.SetLoadOnUse();
    AddColumn(&m_DescrizioneView, QStringLiteral("DescrizioneView"));
    AddColumn(&m_Aliquota, QStringLiteral("Aliquota"));
    SetOpenTable(QString::fromUtf8(tableName), 0);
    AddDelete(QStringLiteral("[IdIva]"), QStringLiteral("[Misure]"), QStringLiteral("[Id]"),
        QStringLiteral("[IdArchivio]"));
    AddDelete(QStringLiteral("[IdIVA]"), QStringLiteral("[CantiereNotaAccredito]"),
        QStringLiteral("[IdNotaAccredito]"));
    AddDelete(QStringLiteral("[IdIVA]"), QStringLiteral("[CantierePrefattura]"),
        QStringLiteral("[IdCertificato]"));
    AddDelete(
        QStringLiteral("[IdIVA]"), QStringLiteral("[CantiereCertificati]"), QStringLiteral("[Id]"));
    AddDelete(QStringLiteral("[IdIVA]"), QStringLiteral("[CantiereSal]"), QStringLiteral("[Id]"));
}

DIVATable::~DIVATable() = default;

void DIVATable::Open()
{
    TabexListRecordset<DIVAItem_t>::Open(0, nullptr);
}

void DIVATable::GetDescr()
{
    if (!m_Descrizione.IsLoad())
        m_Descrizione.Load(1);
}

void DIVATable::SetDescr()
{
    if (m_Descrizione.IsNull() || m_Descrizione.GetValue().GetSize() == 0) {
        m_Descrizione.SetNull();
        m_DescrizioneView.SetNull();
    } else {
        m_Descrizione.SetDirty();
        m_DescrizioneView.SetDirty();
    }
}

void DIVATable::OnItemGetData(Item* item)
{
    item->m_strCodice = m_Codice.GetValue();
}

void DIVATable::OnExport(DArchive& archive, Item*, long)
{
    GetDescr();
    archive << m_Id << m_Codice << m_Descrizione << m_Aliquota;
}

void DIVATable::OnImport(unsigned version, DArchive& archive, long hook)
{
    DIVATableUpgrade upgrade;
    upgrade.SetRecordset(this);
    upgrade.Load(version, archive, hook);
    upgrade.Save(version, archive, hook);
}

QString DIVATable::GetMessageName(TabexRecordset*, long id, long)
{
    const Item* item = Get(id);
    return TabexFormat(ArchiviLoadString(strIvaName), {item ? item->m_strCodice : QString()});
}

QString DIVATable::GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& reference)
{
    const QString table = reference.strTable;
    const struct
    {
        const char* name;
        unsigned text;
    } known[] = {{"[Misure]", strMisura}, {"[CantiereNotaAccredito]", strNotaAccredito},
        {"[CantierePrefattura]", strPrefattura}, {"[CantiereCertificati]", strCertificato},
        {"[CantiereSal]", strSal}};
    for (const auto& k : known) {
        if (table.compare(QString::fromUtf8(k.name), Qt::CaseInsensitive) != 0)
            continue;
        long archive = 0;
        database->Lookup(archive, QStringLiteral("IdArchivio"), Unbracket(table),
            reference.strListed + QStringLiteral("=?"), {qlonglong(value)});
        return ArchiviLoadString(k.text) + ArchiveSuffix(database, archive, 1);
    }
    return QString();
}

// ---- the upgrade ----

void DIVATableUpgrade::Load(unsigned, DArchive& archive, long)
{
    archive >> m_Id >> m_Codice >> m_Descrizione >> m_Aliquota;
}

void DIVATableUpgrade::Save(unsigned, DArchive&, long)
{
    auto* table = static_cast<DIVATable*>(m_pRecordset);
    table->m_Codice = m_Codice.GetValue();
    table->m_Descrizione = m_Descrizione.GetValue();
    table->m_DescrizioneView
        = DescriptionView(m_Descrizione.GetValue(), unsigned(DIVATable::viewLength));
    table->SetDescr();
    if (m_Aliquota.IsNull())
        table->m_Aliquota.SetNull();
    else
        table->m_Aliquota = m_Aliquota.GetValue();
    table->Update();
    if (m_pIds && !m_Id.IsNull())
        m_pIds->insert(qint32(m_Id.GetValue()), qint32(table->GetIdValue()));
}

// ---- the services ----

DIVA::DIVA(TabexDatabase* database)
    : m_pDatabase(database)
{
}

DIVA::~DIVA() = default;

QString DIVA::GetBanner()
{
    return Banner("IVA");
}

void DIVA::RemoveAll()
{
    m_aIVA.clear();
    m_index.clear();
}

void DIVA::Load(TabexDatabase* database)
{
    RemoveAll();
    m_pDatabase = database;
    if (!database)
        return;
    try {
        DIVATable table(database);
        table.Open();
        for (DIVATable::Item* item = table.GetFirst(); item; item = item->GetNext()) {
            table.MoveItem(item);
            IVA rate;
            rate.Id = table.m_Id.GetValue();
            rate.strCodice = table.m_Codice.GetValue();
            rate.strDescrizione = table.m_DescrizioneView.GetValue();
            rate.dAliquota = table.m_Aliquota.IsNull() ? 0.0 : table.m_Aliquota.GetValue();
            m_index.insert(rate.Id, int(m_aIVA.size()));
            m_aIVA << rate;
        }
    } catch (const DException&) {
        // The cache keeps the rates read so far.
    }
}

int DIVA::Lookup(long id, IVA& out) const
{
    const auto it = m_index.constFind(id);
    if (it == m_index.cend())
        return 0;
    out = m_aIVA.at(*it);
    return 1;
}

long DIVA::FindByCode(const QString& code) const
{
    for (const IVA& rate : m_aIVA)
        if (rate.strCodice.compare(code, Qt::CaseInsensitive) == 0)
            return rate.Id;
    return 0;
}

void DIVA::GetDescrizione(long id, DByteBuffer& out)
{
    out = DByteBuffer();
    DIVATable table(m_pDatabase);
    table.Open();
    if (!table.Get(id))
        return;
    table.Move(id);
    table.GetDescr();
    out = table.m_Descrizione.GetValue();
}

int DIVA::Export(DArchive& archive, DProgress* progress, const QString* queries, long archiveId)
{
    DIVATable table(m_pDatabase);
    table.Open();
    table.ResetSelect();
    if (queries)
        SelectByQueries(m_pDatabase, table, *queries, archiveId);
    archive << GetBanner() << qint32(exportVersion);
    return table.Export(archive, 0, progress, queries ? 1 : 0);
}

int DIVA::Import(DArchive& archive, DProgress* progress, TabexTableMaps::CTableMap* ids)
{
    DIVATable table(m_pDatabase);
    table.Open();
    if (!ReadBanner(archive, GetBanner())) {
        Message(strIvaBanner);
        return 0;
    }
    qint32 version = 0;
    archive >> version;
    if (version < exportVersion) {
        Message(strIvaVersion);
        return 0;
    }
    DIVATableUpgrade upgrade(ids);
    if (!table.Import(unsigned(version), archive, 0, 0, progress, &upgrade, 1))
        return 0;
    table.Close();
    Load(m_pDatabase);
    s_Sink.SinkAdvise(long(reinterpret_cast<quintptr>(this)));
    return 1;
}

int DIVA::ExportFile(const QString& path)
{
    return WriteFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Export(archive, &progress, nullptr, 0);
    });
}

int DIVA::ImportFile(const QString& path)
{
    return ReadFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Import(archive, &progress, nullptr);
    });
}

int DIVA::Export(QWidget* parent)
{
    const QString path = ChooseFile(parent, true, strIvaFilter, QStringLiteral("iva"));
    return path.isEmpty() ? 0 : ExportFile(path);
}

int DIVA::Import(QWidget* parent)
{
    const QString path = ChooseFile(parent, false, strIvaFilter, QStringLiteral("iva"));
    return path.isEmpty() ? 0 : ImportFile(path);
}

void DIVA::View(QWidget* parent)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    {
        DIVADlg dialog(parent, m_pDatabase);
        dialog.SetOwner(this);
        if (dialog.Load())
            dialog.exec();
    }
    Load(m_pDatabase);
    s_Sink.SinkAdvise(long(reinterpret_cast<quintptr>(this)));
}

int DIVA::Copy(TabexDatabase* to, long, TabexDatabase* from, long fromArchive,
    const QString& queries, DArchiviCopyMap& map, DProgress& progress)
{
    const QString name = QString::fromUtf8(tableName);
    if (to->IsSame(*from)) {
        try {
            DIVATable table(from);
            table.Open();
            for (DIVATable::Item* item = table.GetFirst(); item; item = item->GetNext())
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
        QStringLiteral("IVA"),
        [&](DArchive& archive) {
            return DIVA(from).Export(archive, &progress, &queries, fromArchive);
        },
        [&](DArchive& archive) { return DIVA(to).Import(archive, &progress, &ids); });
    if (!done)
        return 0;
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        map.Set(name, it.key(), it.value());
    s_Sink.SinkAdvise(0);
    return 1;
}

// ---- the dialog ----

DIVAGrid::DIVAGrid(QWidget* parent)
    : LattixDbList<DIVAItem_t>(parent)
    , m_pCodice(new LattixDbTextColumn(QStringLiteral("Codice")))
    , m_pDescrizione(new LattixDbListRtfColumn<DIVAItem_t>(
          QStringLiteral("Descrizione"), QStringLiteral("DescrizioneView")))
    , m_pAliquota(new LattixDbDoubleColumn(QStringLiteral("Aliquota")))
{
    ColAddBound(1, m_pCodice, ArchiviLoadString(strCodice), 120);
    ColAddBound(2, m_pDescrizione, ArchiviLoadString(strDescrizione), 160);
    ColAddBound(3, m_pAliquota, QStringLiteral("%"), 80);
    ColSetAutoResize(true);
}

DIVAGrid::~DIVAGrid() = default;

DIVADlg::DIVADlg(QWidget* parent, TabexDatabase* database)
    : QDialog(parent)
    , m_table(database)
{
    setWindowTitle(ArchiviLoadString(strIva));
    setSizeGripEnabled(true);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    connect(file->addAction(QStringLiteral("Import...")), &QAction::triggered, this,
        &DIVADlg::OnImport);
    connect(file->addAction(QStringLiteral("Export...")), &QAction::triggered, this,
        &DIVADlg::OnExport);
    connect(file->addAction(QStringLiteral("Chiudi")), &QAction::triggered, this, &QDialog::accept);
    m_pGrid = new DIVAGrid(this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(420, 300);
}

DIVADlg::~DIVADlg()
{
    // The grid works on the table until it goes.
    delete m_pGrid;
}

int DIVADlg::Load()
{
    try {
        m_table.Open();
        return m_pGrid->LoadRecordset(&m_table, 0x40F);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

void DIVADlg::OnImport()
{
    if (m_pOwner)
        m_pOwner->Import(this);
    Load();
}

void DIVADlg::OnExport()
{
    if (m_pOwner)
        m_pOwner->Export(this);
}
