#include <archivi/DArchiviProperty.h>

#include "ArchiviInternal.h"
#include "DialogsInternal.h"

#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviPermissionEdit.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using archivi_dialogs::Permitted;
using archivi_dialogs::Txt;

// ---- module pages ----

DArchiviPropertyDefine::DArchiviPropertyDefine()
{
    s_list().append(this);
}

DArchiviPropertyDefine::~DArchiviPropertyDefine()
{
    s_list().removeAll(this);
}

QList<DArchiviPropertyDefine*>& DArchiviPropertyDefine::s_list()
{
    static QList<DArchiviPropertyDefine*> list;
    return list;
}

// ---- "Generale" ----

COpenSaveGeneral::COpenSaveGeneral(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(Txt(15855, "Generale"));
    auto* form = new QFormLayout(this);
    m_pImage = new QLabel(this);
    m_pName = new QLabel(this);
    m_pTypeName = new QLabel(this);
    m_pPath = new QLabel(this);
    m_pDatabase = new QLabel(this);
    m_pModello = new QLineEdit(this);
    m_pCreation = new QDateEdit(this);
    m_pCreation->setCalendarPopup(true);
    m_pCreation->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    m_pBancaDati = new QCheckBox(Txt(15856, "Banca dati"), this);
    m_pLavoro = new QCheckBox(Txt(15857, "Lavoro Ordivar"), this);
    form->addRow(m_pImage, m_pName);
    form->addRow(QString(), m_pTypeName);
    form->addRow(Txt(15858, "Percorso:"), m_pPath);
    form->addRow(Txt(15859, "Database:"), m_pDatabase);
    form->addRow(Txt(15860, "Modello :"), m_pModello);
    form->addRow(Txt(15861, "Data creazione:"), m_pCreation);
    form->addRow(QString(), m_pBancaDati);
    form->addRow(QString(), m_pLavoro);
    connect(m_pLavoro, &QCheckBox::clicked, this, [this] { UpdateBancaDati(); });
}

void COpenSaveGeneral::Init()
{
    m_pName->setText(m_strName);
    m_pTypeName->setText(m_strTypeName);
    m_pPath->setText(m_strPath);
    m_pDatabase->setText(m_strDatabase);
    m_pModello->setText(m_strModello);
    m_pCreation->setDate(m_dateCreation.isValid() ? m_dateCreation : QDate::currentDate());
    m_pBancaDati->setChecked(m_bBancaDati);
    m_pImage->setPixmap(archivi_dialogs::RowIcon(m_nType, m_bLavoro).pixmap(32, 32));
    if (m_nType != DArchiviCreate::typeLavoro) {
        delete m_pLavoro;
        m_pLavoro = nullptr;
        return;
    }
    m_pLavoro->setChecked(m_bLavoro);
    UpdateBancaDati();
}

void COpenSaveGeneral::UpdateBancaDati()
{
    if (!m_pLavoro)
        return;
    // A folder is no data bank: only a job can be one.
    if (!m_pLavoro->isChecked())
        m_pBancaDati->setChecked(false);
    m_pBancaDati->setEnabled(m_pLavoro->isChecked());
}

void COpenSaveGeneral::Save()
{
    m_strModello = m_pModello->text();
    m_bBancaDati = m_pBancaDati->isChecked();
    m_dateCreation = m_pCreation->date();
    if (m_pLavoro)
        m_bLavoro = m_pLavoro->isChecked();
}

// ---- "Note" ----

COpenSaveNote::COpenSaveNote(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(Txt(15480, "Note"));
    auto* layout = new QVBoxLayout(this);
    m_pNote = new QPlainTextEdit(this);
    layout->addWidget(m_pNote);
}

// ---- the sheet ----

DArchiviPropertySheet::DArchiviPropertySheet(QWidget* parent, TabexDatabase* database, long id)
    : QDialog(parent)
    , m_pDatabase(database)
    , m_lId(id)
{
    setObjectName(QStringLiteral("DArchiviProperty"));
    setWindowTitle(Txt(15511, "Proprietà: ") + DArchiviPathName(database, id, 1));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_pTabs = new QTabWidget(this);
    layout->addWidget(m_pTabs, 1);
    m_pGeneral = new COpenSaveGeneral(m_pTabs);
    m_pNote = new COpenSaveNote(m_pTabs);
    QString note;
    DArchiviTable table(database);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    if (table.Get(id)) {
        table.Move(id);
        m_bExists = true;
        m_pGeneral->m_bBancaDati = table.m_BancaDati.GetValue() ? 1 : 0;
        m_pGeneral->m_bLavoro = table.m_Lavoro.GetValue() ? 1 : 0;
        m_pGeneral->m_nType = int(table.m_Type.GetValue());
        m_pGeneral->m_strModello = table.m_Modello.GetValue();
        m_pGeneral->m_dateCreation = table.m_Creation.GetValue().date();
        note = table.m_Note.GetValue();
    }
    QString folder, name;
    int type = -1;
    DArchiviSplitPath(DArchiviPathName(database, id, 1), &folder, &name, &type);
    m_pGeneral->m_strName = name;
    m_pGeneral->m_strPath = folder;
    if (DArchiviCreate* create = DArchiviCreate::Find(type))
        m_pGeneral->m_strTypeName = create->GetName();
    else if (m_bExists)
        m_pGeneral->m_strTypeName
            = archivi_dialogs::TypeName(m_pGeneral->m_nType, m_pGeneral->m_bLavoro);
    m_pGeneral->m_strDatabase = TabexConnectionString(database->GetName()).GetShowText();
    m_pGeneral->Init();
    m_pTabs->addTab(m_pGeneral, m_pGeneral->windowTitle());

    m_pPermission = new CPermissionDialog(m_pTabs);
    m_pPermission->m_pDatabase = database;
    m_pPermission->m_lIdArchivio = id;
    m_pPermission->m_nArchiveType = type < 0 ? m_pGeneral->m_nType : type;
    m_pPermission->m_bReadOnly = Permitted(database, m_pPermission->m_nArchiveType, 4, id) ? 0 : 1;
    m_pPermission->OnInitDialog();
    m_pTabs->addTab(m_pPermission, Txt(15862, "Protezione"));

    for (DArchiviPropertyDefine* define : std::as_const(DArchiviPropertyDefine::s_list())) {
        QWidget* page = define->CreatePage(database, id);
        if (page)
            m_pTabs->addTab(page, page->windowTitle());
        m_aPages.append({define, page});
    }
    m_pNote->m_pNote->setPlainText(note);
    m_pTabs->addTab(m_pNote, m_pNote->windowTitle());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(480, 420);
}

DArchiviPropertySheet::~DArchiviPropertySheet()
{
    // A module page is its module's to delete.
    for (const auto& entry : std::as_const(m_aPages))
        if (entry.second)
            entry.second->setParent(nullptr);
}

bool DArchiviPropertySheet::Write()
{
    if (!m_bExists || m_pDatabase->IsReadOnly())
        return false;
    if (!Permitted(m_pDatabase, m_pGeneral->m_nType, 1, m_lId)) {
        DResourceLanguage::MessageBoxA(
            Txt(15508, "Non si hanno sufficienti permessi!"), DMB::OK | DMB::ICONWARNING);
        return false;
    }
    m_pGeneral->Save();
    DArchiviTable table(m_pDatabase);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoAll);
    if (!table.Get(m_lId))
        return false;
    table.Move(m_lId);
    table.Edit();
    table.m_BancaDati = m_pGeneral->m_bBancaDati != 0;
    table.m_Modello = m_pGeneral->m_strModello;
    table.m_Note = m_pNote->m_pNote->toPlainText();
    table.m_Creation = QDateTime(m_pGeneral->m_dateCreation, QTime(0, 0));
    if (m_pGeneral->m_nType == DArchiviCreate::typeLavoro)
        table.m_Lavoro = m_pGeneral->m_bLavoro != 0;
    table.Update();
    if (!m_pPermission->m_bReadOnly)
        m_pPermission->OnApply();
    return true;
}

bool DArchiviPropertySheet::Run()
{
    const bool ok = exec() == QDialog::Accepted;
    if (ok) {
        try {
            Write();
        } catch (const DException& e) {
            archivi_internal::Report(e);
        }
    }
    for (const auto& entry : std::as_const(m_aPages))
        if (entry.second) {
            m_pTabs->removeTab(m_pTabs->indexOf(entry.second));
            entry.second->setParent(nullptr);
            entry.first->ClosePage(entry.second, ok);
        }
    m_aPages.clear();
    return ok;
}

bool DArchiviProperty(QWidget* parent, TabexDatabase* database, long id)
{
    if (!database || !database->IsOpen())
        return false;
    try {
        DArchiviPropertySheet sheet(parent, database, id);
        return sheet.Run();
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return false;
    }
}
