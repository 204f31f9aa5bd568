#include <archivi/DArchiviDialogs.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviOpen.h>
#include <archivi/DArchiviTable.h>

#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

void report(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

QDialogButtonBox* buttonsOf(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    DResourceLanguage::SetPropertySheetText(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The folder path of a node as the dialogs give it: names separated by "\",
// ending with "\" (empty at the root).
QString folderPath(DArchiviTable& table, long parent)
{
    DArchiviTable::Item* item = parent ? table.Get(parent) : nullptr;
    return item ? table.GetPath(item, 0) + u'\\' : QString();
}

// Adds a catalogue row for a new archive under `parent`; 0 with a message when
// the name is refused or already there.
long addRow(TabexDatabase* database, long parent, int type, const QString& name, long& idLavoro,
    QString& path)
{
    if (!DArchiviCheckName(name))
        return 0;
    DArchiviTable table(database);
    table.Open(DArchiviTable::openLive, DArchiviTable::unicoNo);
    if (table.Find(name, parent, type)) {
        DResourceLanguage::MessageBoxA(ArchiviResourceLanguage().FormatString(
                                           ArchiviString::NomeEsistente, name.toUtf8().constData()),
            DMB::OK);
        return 0;
    }
    if (parent && table.Get(parent)) {
        table.AddNewLast(parent);
    } else {
        DArchiviTable::Item* last = table.GetLast();
        table.AddNewAfter(last ? last->GetId() : 0);
        table.m_IdParent = 0;
    }
    table.m_Name = name;
    table.m_Type = type;
    table.m_Creation = QDateTime::currentDateTime();
    if (type == DArchiviCreate::typeLavoro)
        table.m_Lavoro = 1;
    table.Update();
    const long id = table.GetIdValue();
    if (database->IsSQLServer())
        database->Update(database->GetUser(), QStringLiteral("Owner"), QStringLiteral("Archivi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
    idLavoro = DArchiviGetLavoro(&table, id);
    path = folderPath(table, parent);
    return id;
}

} // namespace

DArchiviCopyMap::DArchiviCopyMap(int flag, DArchiviTable* to, DArchiviTable* from)
    : TabexTableMaps(flag)
    , m_pTo(to)
    , m_pFrom(from)
{
}

DArchiviCopyMap::~DArchiviCopyMap() = default;

int DArchiviImportExport::GetType() const
{
    if (m_nIndex < 0 || m_nIndex >= m_aList.size())
        throw std::out_of_range("DArchiviImportExport::GetType");
    return m_aList.at(m_nIndex).nType;
}

QString DArchiviImportExport::GetFileNameType() const
{
    if (m_nIndex < 0 || m_nIndex >= m_aList.size())
        throw std::out_of_range("DArchiviImportExport::GetFileNameType");
    return m_aList.at(m_nIndex).strFilter;
}

// ---- new-archive sheet ----

CArchivioNewSheet::CArchivioNewSheet(
    TabexDatabase* database, long parent, const QList<int>& types, QWidget* owner)
    : QDialog(owner)
    , m_pDatabase(database)
    , m_lParent(parent)
{
    setWindowTitle(ArchiviLoadString(15640));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_pType = new QComboBox(this);
    for (DArchiviCreate* create : DArchiviCreate::s_aArchiviCreate()) {
        const int type = create->GetType();
        if ((!types.isEmpty() && !types.contains(type)) || !create->IsSupported(database))
            continue;
        m_pType->addItem(create->GetName(), type);
    }
    m_pName = new QLineEdit(this);
    m_pModel = new QLineEdit(this);
    form->addRow(ArchiviLoadString(15637), m_pType);
    form->addRow(ArchiviLoadString(15638), m_pName);
    form->addRow(ArchiviLoadString(15639), m_pModel);
    layout->addLayout(form);
    layout->addWidget(buttonsOf(this));
}

CArchivioNewSheet::~CArchivioNewSheet() = default;

int CArchivioNewSheet::DoModal()
{
    return exec();
}

void CArchivioNewSheet::accept()
{
    if (m_pType->currentIndex() < 0)
        return;
    const int type = m_pType->currentData().toInt();
    const QString name = m_pName->text();
    try {
        const long id = addRow(m_pDatabase, m_lParent, type, name, m_lIdLavoro, m_strPath);
        if (!id)
            return;
        m_lId = id;
        m_nType = type;
        m_strName = name;
        m_strModel = m_pModel->text();
    } catch (const DException& e) {
        report(e);
        return;
    }
    QDialog::accept();
}

void CArchivioNewSheet::Delete()
{
    if (!m_lId)
        return;
    try {
        m_pDatabase->Delete(
            QStringLiteral("Archivi"), QStringLiteral("[Id]=?"), {qlonglong(m_lId)});
    } catch (const DException& e) {
        report(e);
    }
    m_lId = 0;
}
