// The database objects the archive library owns. Every TabexDatabase on which an
// archive is opened comes from here and is released here; the current database
// stays for the life of the program.

#include <archivi/DArchiviDatabase.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviAperti.h>
#include <archivi/DArchiviSchema.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/Tabex.h>
#include <tabex/TabexConnect.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordsetBase.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

struct DatabaseState
{
    QList<TabexDatabase*> list;
    TabexDatabase* current = nullptr;
    int splitterDestroy = -1;
    int splitterLock = -1;
};

DatabaseState& state()
{
    static DatabaseState s;
    return s;
}

const QString program = QStringLiteral("Program");

void reportException(const DException& e)
{
    const QString text = e.GetErrorMessage();
    if (!text.isEmpty())
        DResourceLanguage::MessageBoxA(text, DMB::OK | DMB::ICONERROR);
}

void deleteDatabase(TabexDatabase* database)
{
    DatabaseState& s = state();
    s.list.removeOne(database);
    if (s.current == database)
        s.current = nullptr;
    try {
        database->Close();
    } catch (const DException&) {
    }
    delete database;
}

bool sameConnection(const QString& a, const QString& b)
{
    return TabexConnectionString(a) == TabexConnectionString(b);
}

} // namespace

void DArchiviDatabaseInit()
{
    TabexSetCheckProcedure(&DArchiviCheckProcedure);
    TabexInitialize(nullptr);
}

void DArchiviDatabaseUninit()
{
    DatabaseState& s = state();
    TabexUninitialize(s.current);
    if (TabexDatabase* current = s.current)
        deleteDatabase(current);
}

const QList<TabexDatabase*>& DArchiviGetDatabaseList()
{
    return state().list;
}

QString DArchiviDefaultConnection()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    TabexConnectionString cs;
    cs.SetDataSource(QDir(folder).filePath(QStringLiteral("Quarvel.qvl")));
    return cs.GetText();
}

TabexDatabase* DArchiviGetCurDatabase(int create)
{
    DatabaseState& s = state();
    if (s.current || !create)
        return s.current;
    auto* database = new TabexDatabase;
    s.current = database;
    s.list.append(database);
    try {
        database->LoadRegistry();
        const TabexConnectionString cs(database->GetName());
        const bool stored = cs.IsProviderSQLServer() ? !cs.GetInitialCatalog().isEmpty()
                                                     : !cs.GetDataSource().isEmpty();
        if (!stored) {
            // First start: the default file in the user's data folder, without
            // asking.
            const QString connection = DArchiviDefaultConnection();
            database->SetName(connection);
            if (QFileInfo::exists(TabexConnectionString(connection).GetDataSource()))
                database->Open(connection, 1);
            else
                database->Create(connection, 1);
            if (database->IsOpen())
                database->WriteRegistry();
        } else if (TabexDatabase::IsAsk()) {
            int ask = 1;
            if (TabexOption(database, 1, QString(), 1, &ask)) {
                TabexDatabase::SetAsk(ask);
                database->WriteRegistry();
            }
        } else {
            database->Open(database->GetName(), 1);
        }
    } catch (const DException& e) {
        reportException(e);
    }
    return s.current;
}

int DArchiviChangeDatabase()
{
    DatabaseState& s = state();
    TabexDatabase* current = DArchiviGetCurDatabase(1);
    if (!current)
        return 0;
    TabexDatabase* work = current;
    std::unique_ptr<TabexDatabase> second;
    if (DArchiviAperti::IsArchivioUseDatabase(current)) {
        second = std::make_unique<TabexDatabase>();
        second->SetName(current->GetName());
        try {
            second->Open(current->GetName(), 1);
        } catch (const DException&) {
        }
        work = second.get();
    }
    int ask = TabexDatabase::IsAsk();
    const int confirmed = TabexOption(work, 1, QString(), 1, &ask);
    if (second) {
        if (!confirmed || second->IsSame(*current)) {
            second->Close();
        } else {
            s.current = second.release();
            s.list.append(s.current);
        }
    }
    if (confirmed) {
        TabexDatabase::SetAsk(ask);
        s.current->WriteRegistry();
    }
    return confirmed;
}

TabexDatabase* DArchiviGetDatabase(const QString& connection, int makeCurrent)
{
    DatabaseState& s = state();
    const bool keep
        = !(makeCurrent && !(s.current && DArchiviAperti::IsArchivioUseDatabase(s.current)));
    for (TabexDatabase* database : s.list) {
        if (!sameConnection(database->GetName(), connection))
            continue;
        if (makeCurrent && database != s.current) {
            if (!keep && s.current)
                deleteDatabase(s.current);
            s.current = database;
        }
        return database;
    }
    auto* database = new TabexDatabase;
    database->SetName(connection);
    try {
        database->Open(connection, 1);
    } catch (const DException&) {
    }
    if (!database->IsOpen()) {
        delete database;
        return nullptr;
    }
    if (makeCurrent) {
        if (!keep && s.current)
            deleteDatabase(s.current);
        s.current = database;
    }
    s.list.append(database);
    return database;
}

TabexDatabase* DArchiviCreateDatabase(const QString& connection)
{
    const TabexConnectionString cs(connection);
    if (!cs.IsProviderSQLServer() && QFileInfo::exists(cs.GetDataSource())) {
        DResourceLanguage::MessageBoxA(
            ArchiviResourceLanguage().FormatString(
                ArchiviString::DatabaseEsiste, cs.GetDataSource().toUtf8().constData()),
            DMB::OK | DMB::ICONERROR);
        return nullptr;
    }
    auto* database = new TabexDatabase;
    try {
        database->Create(connection, 1);
    } catch (const DException& e) {
        reportException(e);
        delete database;
        return nullptr;
    }
    state().list.append(database);
    return database;
}

void DArchiviRemoveDatabase(TabexDatabase* database)
{
    DatabaseState& s = state();
    if (!database || database == s.current || !s.list.contains(database)
        || DArchiviAperti::IsArchivioUseDatabase(database))
        return;
    deleteDatabase(database);
}

QString DArchiviGetDatabaseAsRootPath(TabexDatabase* database)
{
    if (!database)
        return QString();
    const TabexConnectionString cs(database->GetName());
    if (database->IsSQLServer()) {
        QString path;
        try {
            database->Lookup(path, QStringLiteral("DataPath"), QStringLiteral("DatabaseInfo"));
        } catch (const DException& e) {
            reportException(e);
        }
        if (path.isEmpty()) {
            // A server database without a configured data path keeps its documents
            // in the user's data folder, under the database's name.
            const QString folder
                = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
            const QString name = cs.GetInitialCatalog();
            if (!name.isEmpty() && DArchiviIsValidName(name))
                path = QDir(folder).filePath(name);
        }
        return path;
    }
    const QString source = cs.GetDataSource();
    if (source.size() <= 3)
        return QString();
    return source.left(source.size() - 4);
}

// ---- settings ----

int SplitterGetDestroy()
{
    DatabaseState& s = state();
    if (s.splitterDestroy < 0)
        SplitterSetDestroy(
            int(DConfigRegistry().GetProfileIntA(program, QStringLiteral("SplitterDestroy"), 0)));
    return s.splitterDestroy == 1;
}

void SplitterSetDestroy(int destroy)
{
    state().splitterDestroy = destroy ? 1 : 0;
    DConfigRegistry().WriteProfileInt(
        program, QStringLiteral("SplitterDestroy"), state().splitterDestroy);
}

int SplitterGetLock()
{
    DatabaseState& s = state();
    if (s.splitterLock < 0)
        SplitterSetLock(
            int(DRegistry().GetProfileIntA(program, QStringLiteral("SplitterLock"), 0)));
    return s.splitterLock == 1;
}

void SplitterSetLock(int lock)
{
    state().splitterLock = lock ? 1 : 0;
    DRegistry().WriteProfileInt(program, QStringLiteral("SplitterLock"), state().splitterLock);
}

void SplitterResetCache()
{
    state().splitterDestroy = -1;
    state().splitterLock = -1;
}

void DArchiviSetFileOriented(int on)
{
    DRegistry().WriteProfileInt(program, QStringLiteral("ArchiviFileOriented"), on ? 1 : 0);
}

int DArchiviGetFileOriented()
{
    return 0;
}

// ---- proxy login ----

DArchiviLoginUserDlg::DArchiviLoginUserDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ArchiviLoadString(15604));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(ArchiviLoadString(15605), this);
    message->setObjectName(QStringLiteral("message"));
    layout->addWidget(message);
    auto* form = new QFormLayout;
    m_pUser = new QLineEdit(this);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pPassword->setMaxLength(50);
    form->addRow(ArchiviLoadString(15606), m_pUser);
    form->addRow(ArchiviLoadString(15607), m_pPassword);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DArchiviLoginUserDlg::~DArchiviLoginUserDlg() = default;

int DArchiviLoginUserDlg::DoModal()
{
    m_pUser->setText(m_strUserName);
    m_pPassword->setText(m_strPassword);
    if (!m_strMessage.isEmpty())
        findChild<QLabel*>(QStringLiteral("message"))->setText(m_strMessage);
    return exec();
}

void DArchiviLoginUserDlg::accept()
{
    m_strUserName = m_pUser->text();
    m_strPassword = m_pPassword->text();
    QDialog::accept();
}
