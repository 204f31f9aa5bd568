#include <archivi/DArchiviAperti.h>

#include "ArchiviInternal.h"

#include <archivi/Archivi.h>
#include <archivi/DArchivi.h>
#include <archivi/DArchiviCreate.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordsetBase.h>

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

bool onServer(TabexDatabase* database)
{
    return database && database->IsSQLServer() && DArchiviAperti::IsActivated();
}

bool sameArchive(DArchivi* open, TabexDatabase& database, long id, int type)
{
    return open->GetId() == id && open->GetDatabase() && open->GetDatabase()->IsSame(database)
        && (type == DArchiviCreate::typeCartella || open->GetType() == type);
}

} // namespace

QList<DArchiviAperti::Item_t>& DArchiviAperti::s_listArchivi()
{
    static QList<Item_t> list;
    return list;
}

int DArchiviAperti::IsActivated()
{
    return DConfigRegistry().GetProfileIntA(QString::fromLatin1(TabexDatabase::s_lpszSection),
               QString::fromLatin1(TabexDatabase::s_lpszGestisciApertiEntry), 1)
        ? 1
        : 0;
}

void DArchiviAperti::AddArchivio(DArchivi* archive, int asReference)
{
    Item_t item {archive, asReference, 0};
    TabexDatabase* database = archive->GetDatabase();
    if (!asReference && onServer(database)) {
        TabexRecordsetBase row;
        row.Open(database, QStringLiteral("ArchiviAperti"), TabexRecordsetBase::optionTable);
        row.AddNew();
        row.SetFieldValue(QStringLiteral("IdArchivio"), qlonglong(archive->GetId()));
        row.SetFieldValue(QStringLiteral("Data"),
            QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec()));
        row.SetFieldValue(QStringLiteral("Nome"), database->GetUser());
        row.Update();
        item.lIdAperti = long(row.GetFieldValue(QStringLiteral("Id")).toLongLong());
        row.Close();
    }
    s_listArchivi().append(item);
}

void DArchiviAperti::RemoveArchivio(DArchivi* archive)
{
    QList<Item_t>& list = s_listArchivi();
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].pArchivio != archive)
            continue;
        const Item_t item = list.takeAt(i);
        TabexDatabase* database = archive->GetDatabase();
        if (item.lIdAperti && database && database->IsOpen()) {
            try {
                database->Delete(QStringLiteral("ArchiviAperti"), QStringLiteral("[Id]=?"),
                    {qlonglong(item.lIdAperti)});
            } catch (const DException& e) {
                archivi_internal::Report(e);
            }
        }
        return;
    }
}

int DArchiviAperti::IsArchivioUseDatabase(TabexDatabase* database)
{
    for (const Item_t& item : std::as_const(s_listArchivi()))
        if (item.pArchivio->GetDatabase() == database)
            return 1;
    return 0;
}

QStringList DArchiviAperti::GetUsers(TabexDatabase* database, long id)
{
    QStringList users;
    QSqlQuery q = database->Query(
        QStringLiteral("SELECT [Nome] FROM [ArchiviAperti] WHERE [IdArchivio]=? ORDER BY [Data]"),
        {qlonglong(id)});
    while (q.next())
        users << q.value(0).toString();
    return users;
}

int DArchiviAperti::VerifyArchivio(TabexDatabase* database, long id, long type, int asReference)
{
    try {
        if (!asReference && database && GetArchivioNoRif(*database, id, int(type))) {
            DResourceLanguage::MessageBoxA(
                ArchiviLoadString(ArchiviString::ArchivioGiaAperto), DMB::OK);
            return 0;
        }
        DArchiviCreate* create = DArchiviCreate::Find(int(type));
        if (!asReference && onServer(database) && create && create->IsMultiArchive()) {
            long count = 0;
            database->Lookup(count, QStringLiteral("Count(*)"), QStringLiteral("ArchiviAperti"),
                QStringLiteral("[IdArchivio]=?"), {qlonglong(id)});
            if (count > 0) {
                DUseResourceLanguage resources(ArchiviResourceLanguage());
                DArchiviApertiDlg dialog;
                dialog.m_pDatabase = database;
                dialog.m_lIdArchivio = id;
                if (dialog.DoModal() != QDialog::Accepted)
                    return 0;
            }
        }
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    return 1;
}

DArchivi* DArchiviAperti::GetArchivio(TabexDatabase& database, long id, int type)
{
    for (const Item_t& item : std::as_const(s_listArchivi()))
        if (sameArchive(item.pArchivio, database, id, type))
            return item.pArchivio;
    return nullptr;
}

DArchivi* DArchiviAperti::GetArchivioNoRif(TabexDatabase& database, long id, int type)
{
    for (const Item_t& item : std::as_const(s_listArchivi()))
        if (!item.bAsReference && sameArchive(item.pArchivio, database, id, type))
            return item.pArchivio;
    return nullptr;
}

void DArchiviAperti::RemoveUser(TabexDatabase* database, const QString& user)
{
    if (!onServer(database))
        return;
    database->Delete(QStringLiteral("ArchiviAperti"), QStringLiteral("[Nome]=?"), {user});
}

void DArchiviAperti::RemoveUser(TabexDatabase* database)
{
    if (database)
        RemoveUser(database, database->GetUser());
}

void DArchiviAperti::RemoveDatabase(TabexDatabase* database)
{
    if (!onServer(database))
        return;
    database->Execute(QStringLiteral("DELETE FROM [ArchiviAperti]"));
}

DArchivi* DArchiviGet(TabexDatabase& database, long id, int type)
{
    return DArchiviAperti::GetArchivio(database, id, type);
}

DArchivi* DArchiviGetNoRif(TabexDatabase& database, long id, int type)
{
    return DArchiviAperti::GetArchivioNoRif(database, id, type);
}

// ---- the warning dialog ----

DArchiviApertiDlg::DArchiviApertiDlg(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DArchiviApertiDlg"));
    setWindowTitle(QStringLiteral("Archivio già aperto"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    m_pGrid = new QTreeWidget(this);
    m_pGrid->setObjectName(QStringLiteral("DArchiviApertiGrid"));
    m_pGrid->setRootIsDecorated(false);
    m_pGrid->setHeaderLabels(
        {ArchiviLoadString(15004).isEmpty() ? QStringLiteral("Data") : ArchiviLoadString(15004),
            ArchiviLoadString(ArchiviString::Nome)});
    m_pGrid->header()->setStretchLastSection(true);
    m_pGrid->setColumnWidth(0, 120);
    layout->addWidget(m_pGrid);
    auto* row = new QHBoxLayout;
    auto* clear = new QPushButton(QStringLiteral("Elimina log  e Chudi"), this);
    clear->setObjectName(QStringLiteral("8018"));
    row->addWidget(clear);
    row->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    row->addWidget(buttons);
    layout->addLayout(row);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(clear, &QPushButton::clicked, this, [this] { OnEliminaLog(); });
    resize(440, 200);
}

DArchiviApertiDlg::~DArchiviApertiDlg() = default;

void DArchiviApertiDlg::Load()
{
    m_pGrid->clear();
    if (!m_pDatabase || !m_lIdArchivio)
        return;
    QSqlQuery q = m_pDatabase->Query(
        QStringLiteral("SELECT [Data], [Nome] FROM [ArchiviAperti] WHERE [IdArchivio]=? ORDER BY "
                       "[Data]"),
        {qlonglong(m_lIdArchivio)});
    while (q.next()) {
        auto* item = new QTreeWidgetItem(m_pGrid);
        item->setText(
            0, QLocale().toString(q.value(0).toDateTime(), QStringLiteral("dd/MM/yyyy H:mm")));
        item->setText(1, q.value(1).toString());
    }
}

int DArchiviApertiDlg::DoModal()
{
    try {
        Load();
    } catch (const DException& e) {
        archivi_internal::Report(e);
    }
    return exec();
}

bool DArchiviApertiDlg::OnEliminaLog()
{
    if (!m_pDatabase || !m_lIdArchivio)
        return false;
    try {
        m_pDatabase->Delete(QStringLiteral("ArchiviAperti"), QStringLiteral("[IdArchivio]=?"),
            {qlonglong(m_lIdArchivio)});
    } catch (const DException& e) {
        archivi_internal::Report(e);
        return false;
    }
    accept();
    return true;
}
