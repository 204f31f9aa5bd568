#include <archivi/DArchiviExchange.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/CArchivioNew.h>
#include <archivi/DArchiviAggiorna.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviDatabase.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DException.h>
#include <kernix/DProgress.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

using archivi_dialogs::Txt;

namespace {

bool noTypes(unsigned id, const char* text)
{
    if (!DArchiviCreate::s_aArchiviCreate().isEmpty())
        return false;
    DResourceLanguage::MessageBoxA(Txt(id, text), DMB::OK | DMB::ICONINFORMATION);
    return true;
}

// The catalogue as a tree: archives of registered types, folders and jobs. In
// jobs mode only jobs, under the folders that lead to them.
void fillCatalogue(QTreeWidget* tree, DArchiviTable& table, TabexDatabase* database, bool folders,
    bool jobs = false)
{
    tree->clear();
    const std::function<bool(DArchiviTable::Item*, QTreeWidgetItem*)> walk
        = [&](DArchiviTable::Item* row, QTreeWidgetItem* parent) {
              bool any = false;
              for (; row; row = row->GetNext()) {
                  const int type = int(row->m_lType);
                  const bool folder = type == DArchiviCreate::typeLavoro;
                  if ((folders || jobs) && !folder)
                      continue;
                  if (!folder) {
                      DArchiviCreate* create = DArchiviCreate::Find(type);
                      if (!create || !create->IsSupported(database))
                          continue;
                  }
                  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
                  item->setText(0, row->m_strName);
                  item->setIcon(0, archivi_dialogs::RowIcon(type, row->IsLavoro()));
                  item->setData(0, Qt::UserRole, qlonglong(row->GetId()));
                  item->setData(0, Qt::UserRole + 1, row->IsLavoro());
                  if (!folders)
                      item->setCheckState(0, Qt::Checked);
                  // A job's contents go with the job itself.
                  const bool below
                      = jobs && row->IsLavoro() ? false : walk(row->GetFirstChild(), item);
                  if (jobs && !row->IsLavoro() && !below) {
                      delete item;
                      continue;
                  }
                  any = true;
              }
              return any;
          };
    walk(table.GetFirst(), nullptr);
    tree->expandAll();
}

// Jobs can be exported whole when the job type and the office type are there.
bool jobsExportable(TabexDatabase* database)
{
    DArchiviCreate* job = DArchiviCreate::Find(DArchiviCreate::typeLavoro);
    return job && DArchiviCreate::Find(DArchiviCreate::typeUfficio) && job->IsSupported(database);
}

} // namespace

void DArchiviExportWizard(TabexDatabase* database)
{
    if (noTypes(15076, "Non ci sono a disposione procedure\r\nper l'esportazione degli archivi"))
        return;
    if (!database)
        database = DArchiviGetCurDatabase(1);
    if (!database || !database->IsOpen())
        return;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("DArchiviExportWizardDlg"));
    dialog.setWindowTitle(Txt(15077, "Esportazione banche dati"));
    auto* grid = new QGridLayout(&dialog);
    DArchiviTable table(database);
    try {
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("selezione"));
    tree->setHeaderHidden(true);
    auto* modes = new QButtonGroup(&dialog);
    if (jobsExportable(database)) {
        grid->addWidget(
            new QLabel(Txt(15883, "Indica che tipo di dato si desidera esportare:"), &dialog), 0, 0,
            1, 3);
        auto* archives = new QRadioButton(Txt(15884, "Archivi"), &dialog);
        archives->setObjectName(QStringLiteral("modoArchivi"));
        archives->setToolTip(Txt(15886,
            "Verranno esportati solo gli archivi selezionati;\r\nI lavori di Ordivar esportati "
            "comprenderanno solo gli archivi collegati."));
        auto* jobs = new QRadioButton(Txt(15885, "Lavori (Ordivar)"), &dialog);
        jobs->setObjectName(QStringLiteral("modoLavori"));
        jobs->setToolTip(Txt(15887,
            "Verranno esportati solo i lavori di Ordivar selezionati;\r\nI lavori di Ordivar "
            "esportati comprenderanno tutti gli archivi e gli elaborati collegati."));
        modes->addButton(archives, 0);
        modes->addButton(jobs, 1);
        archives->setChecked(true);
        grid->addWidget(archives, 1, 0, 1, 3);
        grid->addWidget(jobs, 2, 0, 1, 3);
    }
    const auto jobsMode = [modes] { return modes->checkedId() == 1; };
    grid->addWidget(tree, 3, 0, 1, 3);
    fillCatalogue(tree, table, database, false);
    QObject::connect(modes, &QButtonGroup::idToggled, &dialog, [&](int, bool on) {
        if (on) {
            const QSignalBlocker block(tree);
            fillCatalogue(tree, table, database, false, jobsMode());
        }
    });
    QObject::connect(tree, &QTreeWidget::itemChanged, &dialog, [](QTreeWidgetItem* item, int) {
        for (int c = 0; c < item->childCount(); ++c)
            item->child(c)->setCheckState(0, item->checkState(0));
    });
    grid->addWidget(new QLabel(Txt(15872, "Destinazione"), &dialog), 4, 0);
    auto* dest = new QLineEdit(QDir::homePath(), &dialog);
    dest->setObjectName(QStringLiteral("destinazione"));
    grid->addWidget(dest, 4, 1);
    auto* browse = new QPushButton(Txt(15873, "Sfoglia"), &dialog);
    grid->addWidget(browse, 4, 2);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, dest] {
        const QString folder = QFileDialog::getExistingDirectory(
            &dialog, Txt(15078, "Seleziona Cartella"), dest->text());
        if (!folder.isEmpty())
            dest->setText(folder);
    });
    auto* linked = new QCheckBox(Txt(15874, "Archivi collegati"), &dialog);
    auto* structure = new QCheckBox(Txt(15875, "Mantieni Struttura"), &dialog);
    linked->setChecked(true);
    structure->setChecked(true);
    grid->addWidget(linked, 5, 0, 1, 3);
    grid->addWidget(structure, 6, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    grid->addWidget(buttons, 7, 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DArchiviExporter exporter(database);
    exporter.m_strDest = dest->text();
    exporter.m_bLinked = linked->isChecked();
    exporter.m_bStructure = structure->isChecked();
    exporter.m_nMode = jobsMode() ? 1 : 0;
    // Checked archives are written; in jobs mode checked jobs are, whole.
    const std::function<void(QTreeWidgetItem*)> mark = [&](QTreeWidgetItem* item) {
        const bool job = item->data(0, Qt::UserRole + 1).toBool();
        if (item->checkState(0) == Qt::Checked
            && (exporter.m_nMode == 1 ? job : !item->childCount()))
            exporter.Mark(long(item->data(0, Qt::UserRole).toLongLong()));
        for (int c = 0; c < item->childCount(); ++c)
            mark(item->child(c));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        mark(tree->topLevelItem(i));
    try {
        exporter.Prepare();
        DProgress progress(&dialog);
        progress.SetTitle(Txt(15077, "Esportazione banche dati"));
        progress.SetRange(0, int(table.GetCount()));
        exporter.Run(&progress);
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    if (!exporter.m_aFailed.isEmpty())
        DResourceLanguage::MessageBoxA(
            Txt(15876, "Archivi non esportati:\n") + exporter.m_aFailed.join(u'\n'),
            DMB::OK | DMB::ICONWARNING);
}

namespace {

// The origin of rows from another database: one the program already holds, or
// a database file the user picks, opened read-only and closed with the wizard.
// Nothing stored in the data names a database to open.
struct Origin
{
    TabexDatabase* database = nullptr;
    std::unique_ptr<TabexDatabase> owned;
};

bool openOrigin(Origin& origin, const QString& file)
{
    TabexConnectionString connection;
    connection.SetProvider(QLatin1String(TabexConnectionString::s_lpszProviderSQLite));
    connection.SetDataSource(file);
    connection.SetMode(TabexConnectionString::adModeRead);
    if (origin.owned && origin.owned->IsOpen()
        && TabexConnectionString(origin.owned->GetName()) == connection) {
        origin.database = origin.owned.get();
        return true;
    }
    auto database = std::make_unique<TabexDatabase>();
    try {
        database->Open(connection, 1);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return false;
    }
    if (origin.owned)
        origin.owned->Close();
    origin.owned = std::move(database);
    origin.database = origin.owned.get();
    return true;
}

// The catalogue of the origin: rows of registered types that the origin
// supports; archives only when all are asked or they are data banks; folders
// and jobs when something below them is shown.
void fillOrigin(QTreeWidget* tree, TabexDatabase* origin, bool all)
{
    tree->clear();
    if (!origin || !origin->IsOpen())
        return;
    DArchiviTable table(origin);
    try {
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    auto* root = new QTreeWidgetItem(tree);
    root->setText(0, TabexConnectionString(origin->GetName()).GetShowText());
    root->setCheckState(0, Qt::Unchecked);
    const std::function<bool(DArchiviTable::Item*, QTreeWidgetItem*)> walk
        = [&](DArchiviTable::Item* row, QTreeWidgetItem* parent) {
              bool any = false;
              for (; row; row = row->GetNext()) {
                  const int type = int(row->m_lType);
                  DArchiviCreate* create = DArchiviCreate::Find(type);
                  if (!create || !create->IsSupported(origin))
                      continue;
                  const bool folder = type == DArchiviCreate::typeLavoro;
                  if (!folder && !all && !row->IsBancaDati())
                      continue;
                  auto* item = new QTreeWidgetItem(parent);
                  item->setText(0, row->m_strName);
                  item->setIcon(0, archivi_dialogs::RowIcon(type, row->IsLavoro()));
                  item->setData(0, Qt::UserRole, qlonglong(row->GetId()));
                  item->setData(0, Qt::UserRole + 1, folder || all || row->IsBancaDati());
                  item->setCheckState(0, Qt::Unchecked);
                  if (!walk(row->GetFirstChild(), item) && folder) {
                      delete item;
                      continue;
                  }
                  any = true;
              }
              return any;
          };
    walk(table.GetFirst(), root);
    tree->expandAll();
}

// The checked rows in tree order: a checked row that is taken whole leaves its
// children alone.
QList<long> checkedOrigin(QTreeWidget* tree)
{
    QList<long> ids;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        for (int c = 0; c < item->childCount(); ++c) {
            QTreeWidgetItem* child = item->child(c);
            if (child->checkState(0) == Qt::Checked && child->data(0, Qt::UserRole + 1).toBool())
                ids << long(child->data(0, Qt::UserRole).toLongLong());
            else
                walk(child);
        }
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
    return ids;
}

} // namespace

void DArchiviImportWizard(TabexDatabase* database)
{
    if (noTypes(15118, "Non ci sono a disposione procedure\r\nper l'importazione degli archivi"))
        return;
    if (!database)
        database = DArchiviGetCurDatabase(1);
    if (!database || !database->IsOpen())
        return;
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("DArchiviImportWizardDlg"));
    dialog.setWindowTitle(Txt(15119, "Importazione banche dati"));
    auto* grid = new QGridLayout(&dialog);
    auto* sources = new QButtonGroup(&dialog);
    const char* texts[] = {"Importa banche dati da cartelle od unità locali ",
        "Importa banche dati dal server Internet Brontel",
        "Importa banche dati già precedentemente acquisite dal server Internet Brontel",
        "Importa banche dati da database", "Importa archivi da database"};
    const unsigned ids[] = {15877, 15878, 15879, 15881, 15882};
    for (int s = 0; s < 5; ++s) {
        auto* radio = new QRadioButton(Txt(ids[s], texts[s]), &dialog);
        radio->setObjectName(QStringLiteral("fonte%1").arg(s));
        sources->addButton(radio, s);
        grid->addWidget(radio, s, 0, 1, 3);
    }
    sources->button(0)->setChecked(true);
    QString downloads;
    sources->button(2)->setEnabled(DArchiviImportWizardDlgWeb::GetDownloadFolder(downloads, 0));
    auto* folder = new QLineEdit(DRegistry().GetProfileStringA(QStringLiteral("Program"),
                                     QStringLiteral("Install"), QDir::homePath()),
        &dialog);
    folder->setObjectName(QStringLiteral("cartella"));
    grid->addWidget(folder, 5, 0, 1, 2);
    auto* browse = new QPushButton(Txt(15873, "Sfoglia"), &dialog);
    grid->addWidget(browse, 5, 2);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        const QString chosen = QFileDialog::getExistingDirectory(
            &dialog, Txt(15128, "Import banche dati"), folder->text());
        if (chosen.isEmpty())
            return;
        folder->setText(chosen);
        DRegistry().WriteProfileStringA(
            QStringLiteral("Program"), QStringLiteral("Install"), chosen);
    });

    // Rows of another database: its label, the databases to take them from
    // and the rows to import, shown for the two database sources only.
    Origin origin;
    auto* originLabel = new QLabel(&dialog);
    grid->addWidget(originLabel, 6, 0, 1, 3);
    auto* originBox = new QComboBox(&dialog);
    originBox->setObjectName(QStringLiteral("databaseOrigine"));
    grid->addWidget(originBox, 7, 0, 1, 2);
    auto* originBrowse = new QPushButton(Txt(15873, "Sfoglia"), &dialog);
    originBrowse->setObjectName(QStringLiteral("sfogliaOrigine"));
    grid->addWidget(originBrowse, 7, 2);
    auto* originTree = new QTreeWidget(&dialog);
    originTree->setObjectName(QStringLiteral("bancheOrigine"));
    originTree->setHeaderHidden(true);
    grid->addWidget(originTree, 8, 0, 1, 3);
    for (TabexDatabase* open : DArchiviGetDatabaseList())
        if (open != database && open->IsOpen())
            originBox->addItem(TabexConnectionString(open->GetName()).GetShowText(),
                QVariant::fromValue(static_cast<void*>(open)));
    const auto refillOrigin = [&] {
        origin.database = nullptr;
        if (originBox->currentIndex() >= 0) {
            auto* chosen = static_cast<TabexDatabase*>(originBox->currentData().value<void*>());
            // Only a database still held by the program or picked here.
            if (chosen == origin.owned.get() || DArchiviGetDatabaseList().contains(chosen))
                origin.database = chosen;
        }
        fillOrigin(originTree, origin.database, sources->checkedId() == 4);
    };
    QObject::connect(originBox, &QComboBox::currentIndexChanged, &dialog, refillOrigin);
    QObject::connect(originBrowse, &QPushButton::clicked, &dialog, [&] {
        const QString file = QFileDialog::getOpenFileName(&dialog,
            sources->checkedId() == 4 ? Txt(15889, "Database degli archivi:")
                                      : Txt(15888, "Database delle banche dati:"),
            QDir::homePath(),
            QStringLiteral("Database (*.%1 *.sqlite *.db)")
                .arg(QLatin1String(TabexConnectionString::s_lpszMSJetExtension)));
        if (file.isEmpty() || !openOrigin(origin, file))
            return;
        const QVariant data = QVariant::fromValue(static_cast<void*>(origin.owned.get()));
        int index = originBox->findData(data);
        if (index < 0) {
            originBox->addItem(TabexConnectionString(origin.owned->GetName()).GetShowText(), data);
            index = originBox->count() - 1;
        }
        if (index == originBox->currentIndex())
            refillOrigin();
        else
            originBox->setCurrentIndex(index);
    });
    QObject::connect(
        originTree, &QTreeWidget::itemChanged, &dialog, [](QTreeWidgetItem* item, int) {
            for (int c = 0; c < item->childCount(); ++c)
                item->child(c)->setCheckState(0, item->checkState(0));
        });
    const auto showSource = [&] {
        const int kind = sources->checkedId();
        const bool rows = kind == 3 || kind == 4;
        folder->setVisible(!rows);
        browse->setVisible(!rows);
        originLabel->setText(kind == 4 ? Txt(15889, "Database degli archivi:")
                                       : Txt(15888, "Database delle banche dati:"));
        for (QWidget* w : {static_cast<QWidget*>(originLabel), static_cast<QWidget*>(originBox),
                 static_cast<QWidget*>(originBrowse), static_cast<QWidget*>(originTree)})
            w->setVisible(rows);
        if (rows)
            refillOrigin();
    };
    QObject::connect(sources, &QButtonGroup::idToggled, &dialog, [&](int, bool on) {
        if (on)
            showSource();
    });
    showSource();

    auto* structure = new QCheckBox(Txt(15875, "Mantieni Struttura"), &dialog);
    structure->setChecked(true);
    grid->addWidget(structure, 9, 0, 1, 3);
    auto* dest = new QTreeWidget(&dialog);
    dest->setObjectName(QStringLiteral("destinazione"));
    dest->setHeaderHidden(true);
    grid->addWidget(dest, 10, 0, 1, 3);
    DArchiviTable table(database);
    try {
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    fillCatalogue(dest, table, database, true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    grid->addWidget(buttons, 11, 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList files;
    QString source;
    const int kind = sources->checkedId();
    QTreeWidgetItem* chosen = dest->currentItem();
    DArchiviImporter importer(
        database, chosen ? long(chosen->data(0, Qt::UserRole).toLongLong()) : 0);
    importer.m_bStructure = structure->isChecked() && kind != 1;
    DProgress progress(&dialog);
    progress.SetTitle(Txt(15119, "Importazione banche dati"));
    if (kind == 3 || kind == 4) {
        const QList<long> rows = checkedOrigin(originTree);
        if (!origin.database || rows.isEmpty())
            return;
        progress.SetRange(0, int(rows.size()));
        ShowModelessMessage(Txt(15880, "Elaborazione in corso..."));
        importer.ImportRows(origin.database, rows, &progress);
        HideModelessMessage();
        return;
    }
    if (kind == 1) {
        DArchiviImportWizardDlgWeb web(&dialog);
        std::unique_ptr<QNetworkAccessManager> session = DArchiviGetInternetSession();
        web.LoadList(*session);
        if (web.exec() != QDialog::Accepted || !web.Download(*session))
            return;
        web.GetDownloadedFiles(files);
    } else {
        source = kind == 2 ? downloads : folder->text();
        files = DArchiviImporter::FindFiles(source);
    }
    importer.m_strSource = source;
    ShowModelessMessage(Txt(15880, "Elaborazione in corso..."));
    importer.ImportFiles(files, &progress);
    HideModelessMessage();
}
