#include <archivi/DArchiviEventiCategoria.h>

#include "reference/ReferenceInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DProgress.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace archivi_reference;

// ---- the recordset ----

DArchiviEventiCategoriaTable::DArchiviEventiCategoriaTable(TabexDatabase* database)
    : TabexListRecordset<DArchiviEventiCategoriaItem_t>(database)
{
    AddColumnId(&m_Id, QStringLiteral("Id"));
    AddColumnOrder(&m_InsOrder, QStringLiteral("InsOrder"));
    AddColumn(&m_Nome, QStringLiteral("Nome"));
    SetOpenTable(QStringLiteral("EventiCategoria"), 0);
}

DArchiviEventiCategoriaTable::~DArchiviEventiCategoriaTable() = default;

void DArchiviEventiCategoriaTable::Open()
{
    TabexListRecordset<DArchiviEventiCategoriaItem_t>::Open(0, nullptr);
    SetOrder(QStringLiteral("[Nome] ASC, [InsOrder] ASC"));
}

void DArchiviEventiCategoriaTable::OnItemGetData(Item* item)
{
    item->m_strNome = m_Nome.GetValue();
}

void DArchiviEventiCategoriaTable::OnExport(DArchive& archive, Item*, long)
{
    archive << m_Nome;
}

void DArchiviEventiCategoriaTable::OnImport(unsigned, DArchive& archive, long)
{
    archive >> m_Nome;
    Update();
}

int DArchiviEventiCategoriaTable::OnDelete(Item* item)
{
    const long id = item->GetId();
    if (!TabexListRecordset<DArchiviEventiCategoriaItem_t>::OnDelete(item))
        return 0;
    // Runs inside the deletion's transaction: a failure undoes both.
    if (TabexDatabases::HasTable(*GetDatabase(), QStringLiteral("LavoroAgenda")))
        GetDatabase()->Execute(
            QStringLiteral("UPDATE [LavoroAgenda] SET [Categoria]=NULL WHERE [Categoria]=?"),
            {qlonglong(id)});
    return 1;
}

// ---- the services ----

DArchiviEventiCategoria::DArchiviEventiCategoria(TabexDatabase* database)
    : m_pDatabase(database)
{
}

DArchiviEventiCategoria::~DArchiviEventiCategoria() = default;

QString DArchiviEventiCategoria::GetBanner()
{
    return Banner("Eventi Categoria");
}

int DArchiviEventiCategoria::Export(DArchive& archive, DProgress* progress)
{
    DArchiviEventiCategoriaTable table(m_pDatabase);
    table.TabexListRecordset<DArchiviEventiCategoriaItem_t>::Open(0, nullptr);
    archive << GetBanner() << qint32(exportVersion);
    return table.Export(archive, 0, progress, 0);
}

int DArchiviEventiCategoria::Import(DArchive& archive, DProgress* progress)
{
    DArchiviEventiCategoriaTable table(m_pDatabase);
    table.TabexListRecordset<DArchiviEventiCategoriaItem_t>::Open(0, nullptr);
    if (!ReadBanner(archive, GetBanner())) {
        Message(strCategoriaBanner);
        return 0;
    }
    qint32 version = 0;
    archive >> version;
    if (version < exportVersion) {
        Message(strCategoriaVersion);
        return 0;
    }
    const auto* last = table.GetLast();
    return table.Import(unsigned(version), archive, last ? last->GetId() : 0, 0, progress) ? 1 : 0;
}

int DArchiviEventiCategoria::ExportFile(const QString& path)
{
    return WriteFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Export(archive, &progress);
    });
}

int DArchiviEventiCategoria::ImportFile(const QString& path)
{
    return ReadFile(path, [this](DArchive& archive) {
        DProgress progress(nullptr, 1);
        return Import(archive, &progress);
    });
}

bool DArchiviEventiCategoria::Export(QWidget* parent)
{
    const QString path = ChooseFile(parent, true, strCategoriaFilter, QStringLiteral("cat"));
    return !path.isEmpty() && ExportFile(path) == 1;
}

bool DArchiviEventiCategoria::Import(QWidget* parent)
{
    const QString path = ChooseFile(parent, false, strCategoriaFilter, QStringLiteral("cat"));
    return !path.isEmpty() && ImportFile(path) == 1;
}

void DArchiviEventiCategoria::View(QWidget* parent)
{
    DUseResource use(ArchiviResourceLanguage().GetResourceHandle());
    DArchiviEventiCategoriaDlg dialog(this, parent);
    if (dialog.Load())
        dialog.exec();
}

// ---- the dialog ----

DArchiviEventiCategoriaGrid::DArchiviEventiCategoriaGrid(QWidget* parent)
    : LattixDbList<DArchiviEventiCategoriaItem_t>(parent)
    , m_pNome(new LattixDbTextColumn(QStringLiteral("Nome")))
{
    ColAddBound(1, m_pNome, ArchiviLoadString(strCategoria), 180);
}

DArchiviEventiCategoriaGrid::~DArchiviEventiCategoriaGrid() = default;

DArchiviEventiCategoriaDlg::DArchiviEventiCategoriaDlg(
    DArchiviEventiCategoria* owner, QWidget* parent)
    : QDialog(parent)
    , m_pOwner(owner)
    , m_table(owner->GetDatabase())
{
    setWindowTitle(ArchiviLoadString(strEventiCategoria));
    setSizeGripEnabled(true);
    auto* bar = new QMenuBar(this);
    QMenu* file = bar->addMenu(QStringLiteral("File"));
    connect(file->addAction(QStringLiteral("Import...")), &QAction::triggered, this, [this] {
        m_pOwner->Import(this);
        Load();
    });
    connect(file->addAction(QStringLiteral("Export...")), &QAction::triggered, this,
        [this] { m_pOwner->Export(this); });
    connect(file->addAction(QStringLiteral("Chiudi")), &QAction::triggered, this, &QDialog::accept);
    m_pGrid = new DArchiviEventiCategoriaGrid(this);
    auto* close = new QPushButton(QStringLiteral("Chiudi"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(bar);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    resize(300, 280);
}

DArchiviEventiCategoriaDlg::~DArchiviEventiCategoriaDlg()
{
    // The grid works on the table until it goes.
    delete m_pGrid;
}

int DArchiviEventiCategoriaDlg::Load()
{
    try {
        m_table.Open();
        return m_pGrid->LoadRecordset(&m_table, 15);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

// ---- the filter ----

DArchiviEventiCategoriaFilter::DArchiviEventiCategoriaFilter()
{
    SetRecordsetColumns(QString(), QStringLiteral("Nome"));
    SetNullItem(ArchiviLoadString(strNonAppartenenti));
    SetClipFormat(DRegisterClipboardFormat(QStringLiteral("BrontelEventiCategoria")));
    SetLabelProperty(1);
}

DArchiviEventiCategoriaFilter::~DArchiviEventiCategoriaFilter() = default;

int DArchiviEventiCategoriaFilter::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    if (id == cmdCategorie) {
        Show();
        return 1;
    }
    return DFilterDBTree::OnItemCommand(item, id);
}

int DArchiviEventiCategoriaFilter::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    if (id == cmdCategorie) {
        if (update)
            update->Enable(!IsReadOnly());
        return 1;
    }
    return DFilterDBTree::OnItemCommandUpdate(item, id, update);
}

int DArchiviEventiCategoriaFilter::WriteTextItem(const QString& text)
{
    auto* table = dynamic_cast<DArchiviEventiCategoriaTable*>(GetRecordset());
    if (text.isEmpty() || !table)
        return 0;
    table->m_Nome = text;
    return 1;
}

int DArchiviEventiCategoriaFilter::OpenRecordset()
{
    if (GetDatabase() && !GetRecordset()) {
        try {
            auto table = std::make_unique<DArchiviEventiCategoriaTable>(GetDatabase());
            table->Open();
            SetRecordset(std::move(table));
        } catch (const DException& e) {
            Report(e);
        }
    }
    return GetRecordset() != nullptr;
}

int DArchiviEventiCategoriaFilter::Show()
{
    if (GetDatabase())
        DArchiviEventiCategoria(GetDatabase()).View(GetView());
    Load();
    OnDataChange();
    return 1;
}
