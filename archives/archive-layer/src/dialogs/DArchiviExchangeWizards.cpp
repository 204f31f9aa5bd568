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

#include <tabex/TabexDatabase.h>

#include <QButtonGroup>
#include <QCheckBox>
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

using archivi_dialogs::Txt;

namespace {

bool noTypes(unsigned id, const char* text)
{
    if (!DArchiviCreate::s_aArchiviCreate().isEmpty())
        return false;
    DResourceLanguage::MessageBoxA(Txt(id, text), DMB::OK | DMB::ICONINFORMATION);
    return true;
}

// The catalogue as a tree: archives of registered types, folders and jobs.
void fillCatalogue(QTreeWidget* tree, DArchiviTable& table, TabexDatabase* database, bool folders)
{
    const std::function<void(DArchiviTable::Item*, QTreeWidgetItem*)> walk
        = [&](DArchiviTable::Item* row, QTreeWidgetItem* parent) {
              for (; row; row = row->GetNext()) {
                  const int type = int(row->m_lType);
                  const bool folder = type == DArchiviCreate::typeLavoro;
                  if (folders && !folder)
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
                  if (!folders)
                      item->setCheckState(0, Qt::Checked);
                  walk(row->GetFirstChild(), item);
              }
          };
    walk(table.GetFirst(), nullptr);
    tree->expandAll();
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
    dialog.setWindowTitle(Txt(15077, "Esportazione banche dati"));
    auto* grid = new QGridLayout(&dialog);
    auto* tree = new QTreeWidget(&dialog);
    tree->setHeaderHidden(true);
    grid->addWidget(tree, 0, 0, 1, 3);
    DArchiviTable table(database);
    try {
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    fillCatalogue(tree, table, database, false);
    QObject::connect(tree, &QTreeWidget::itemChanged, &dialog, [](QTreeWidgetItem* item, int) {
        for (int c = 0; c < item->childCount(); ++c)
            item->child(c)->setCheckState(0, item->checkState(0));
    });
    grid->addWidget(new QLabel(Txt(15872, "Destinazione"), &dialog), 1, 0);
    auto* dest = new QLineEdit(QDir::homePath(), &dialog);
    grid->addWidget(dest, 1, 1);
    auto* browse = new QPushButton(Txt(15873, "Sfoglia"), &dialog);
    grid->addWidget(browse, 1, 2);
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
    grid->addWidget(linked, 2, 0, 1, 3);
    grid->addWidget(structure, 3, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    grid->addWidget(buttons, 4, 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DArchiviExporter exporter(database);
    exporter.m_strDest = dest->text();
    exporter.m_bLinked = linked->isChecked();
    exporter.m_bStructure = structure->isChecked();
    const std::function<void(QTreeWidgetItem*)> mark = [&](QTreeWidgetItem* item) {
        if (item->checkState(0) == Qt::Checked && !item->childCount())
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

void DArchiviImportWizard(TabexDatabase* database)
{
    if (noTypes(15118, "Non ci sono a disposione procedure\r\nper l'importazione degli archivi"))
        return;
    if (!database)
        database = DArchiviGetCurDatabase(1);
    if (!database || !database->IsOpen())
        return;
    QDialog dialog;
    dialog.setWindowTitle(Txt(15119, "Importazione banche dati"));
    auto* grid = new QGridLayout(&dialog);
    auto* sources = new QButtonGroup(&dialog);
    const char* texts[] = {"Importa banche dati da cartelle od unità locali ",
        "Importa banche dati dal server Internet Brontel",
        "Importa banche dati già precedentemente acquisite dal server Internet Brontel"};
    for (int s = 0; s < 3; ++s) {
        auto* radio = new QRadioButton(Txt(15877 + unsigned(s), texts[s]), &dialog);
        sources->addButton(radio, s);
        grid->addWidget(radio, s, 0, 1, 3);
    }
    sources->button(0)->setChecked(true);
    QString downloads;
    sources->button(2)->setEnabled(DArchiviImportWizardDlgWeb::GetDownloadFolder(downloads, 0));
    auto* folder = new QLineEdit(DRegistry().GetProfileStringA(QStringLiteral("Program"),
                                     QStringLiteral("Install"), QDir::homePath()),
        &dialog);
    grid->addWidget(folder, 3, 0, 1, 2);
    auto* browse = new QPushButton(Txt(15873, "Sfoglia"), &dialog);
    grid->addWidget(browse, 3, 2);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, folder] {
        const QString chosen = QFileDialog::getExistingDirectory(
            &dialog, Txt(15128, "Import banche dati"), folder->text());
        if (chosen.isEmpty())
            return;
        folder->setText(chosen);
        DRegistry().WriteProfileStringA(
            QStringLiteral("Program"), QStringLiteral("Install"), chosen);
    });
    auto* structure = new QCheckBox(Txt(15875, "Mantieni Struttura"), &dialog);
    structure->setChecked(true);
    grid->addWidget(structure, 4, 0, 1, 3);
    auto* dest = new QTreeWidget(&dialog);
    dest->setHeaderHidden(true);
    grid->addWidget(dest, 5, 0, 1, 3);
    DArchiviTable table(database);
    try {
        table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return;
    }
    fillCatalogue(dest, table, database, true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    grid->addWidget(buttons, 6, 0, 1, 3);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QStringList files;
    QString source;
    const int kind = sources->checkedId();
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
    QTreeWidgetItem* chosen = dest->currentItem();
    DArchiviImporter importer(
        database, chosen ? long(chosen->data(0, Qt::UserRole).toLongLong()) : 0);
    importer.m_strSource = source;
    importer.m_bStructure = structure->isChecked() && kind != 1;
    DProgress progress(&dialog);
    progress.SetTitle(Txt(15119, "Importazione banche dati"));
    ShowModelessMessage(Txt(15880, "Elaborazione in corso..."));
    importer.ImportFiles(files, &progress);
    HideModelessMessage();
}
