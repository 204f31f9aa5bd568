#include <tabex/TabexConnect.h>

#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include "dialogs/TabexDialogHelpers.h"

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {

QString section()
{
    return QString::fromLatin1(TabexDatabase::s_lpszSection);
}

QString placementName()
{
    return QStringLiteral("TabexConnect");
}

QString jetName(int index)
{
    return QStringLiteral("JetName%1").arg(index);
}

TabexConnectMSJet::FileChooser& fileChooser()
{
    static TabexConnectMSJet::FileChooser chooser = nullptr;
    return chooser;
}

TabexConnectRunner& connectRunner()
{
    static TabexConnectRunner runner = nullptr;
    return runner;
}

QString askFileName(QWidget* parent, bool create)
{
    if (fileChooser())
        return fileChooser()(parent, create);
    // "Database di Quarvel (*.qvl;*.mdb)|*.qvl;*.mdb" in the form of the file
    // dialog's filter.
    const QStringList parts = TabexLoadString(TabexString::JetFileFilter).split(u'|');
    const QString filter = parts.size() >= 1 ? parts[0] : QString();
    QFileDialog dialog(parent);
    dialog.setNameFilter(filter);
    dialog.setDefaultSuffix(QString::fromLatin1(TabexConnectionString::s_lpszMSJetExtension));
    dialog.setAcceptMode(create ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(create ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- the SQLite page ----

void TabexConnectMSJet::SetFileChooser(FileChooser chooser)
{
    fileChooser() = chooser;
}

TabexConnectMSJet::TabexConnectMSJet(QWidget* parent)
    : QWidget(parent)
{
}

TabexConnectMSJet::~TabexConnectMSJet() = default;

void TabexConnectMSJet::Init()
{
    m_pName = new QComboBox(this);
    m_pName->setEditable(true);
    m_pBrowse = new QPushButton(QStringLiteral("Sfoglia"), this);
    m_pExclusive = new QCheckBox(QStringLiteral("Accesso esclusivo"), this);
    m_pReadOnly = new QCheckBox(QStringLiteral("Sola lettura"), this);
    m_pAsk = new QCheckBox(QStringLiteral("Visualizza sempre"), this);
    m_pCreate = new QPushButton(QStringLiteral("Crea"), this);
    m_pCompact = new QPushButton(QStringLiteral("Compatta"), this);
    m_pSize = new QLabel(this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nome:"), this), 0, 0);
    layout->addWidget(m_pName, 0, 1, 1, 2);
    layout->addWidget(m_pBrowse, 0, 3);
    layout->addWidget(m_pExclusive, 1, 1);
    layout->addWidget(m_pReadOnly, 2, 1);
    layout->addWidget(m_pAsk, 3, 1);
    layout->addWidget(m_pCreate, 1, 3);
    layout->addWidget(m_pCompact, 2, 3);
    layout->addWidget(new QLabel(QStringLiteral("Dimensione:"), this), 4, 0);
    layout->addWidget(m_pSize, 4, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(5, 1);

    DRegistry user;
    for (int i = 0;; ++i) {
        const QString name = user.GetProfileStringA(section(), jetName(i));
        if (name.isEmpty())
            break;
        m_pName->addItem(name);
    }
    if (m_bUseOptions)
        m_pCreate->setEnabled(DConfigRegistry().GetProfileIntA(section(),
                                  QString::fromLatin1(TabexDatabase::s_lpszCreateJETEntry), 1)
            != 0);
    connect(m_pBrowse, &QPushButton::clicked, this, &TabexConnectMSJet::OnBrowse);
    connect(m_pCreate, &QPushButton::clicked, this, &TabexConnectMSJet::OnCreate);
    connect(m_pCompact, &QPushButton::clicked, this, &TabexConnectMSJet::OnCompact);
    connect(m_pName, &QComboBox::editTextChanged, this, [this] {
        RefreshSize();
        m_pName->setToolTip(m_pName->currentText());
    });
    UpdateData(false);
}

void TabexConnectMSJet::Load(const QString& connection, int ask)
{
    const TabexConnectionString cs(connection);
    m_strFileName = cs.GetDataSource();
    const int mode = cs.GetMode();
    m_bExclusive = (mode & 12) == 12;
    m_bReadOnly = (mode & 3) == 1;
    m_bAsk = ask;
}

QString TabexConnectMSJet::Build(int& ask) const
{
    ask = m_bAsk;
    TabexConnectionString cs;
    cs.SetProviderMSJet();
    if (!m_strFileName.isEmpty()) {
        cs.SetDataSource(m_strFileName);
        cs.SetMode((m_bExclusive ? 12 : 0) + (m_bReadOnly ? 1 : 0));
    }
    return cs.GetText();
}

bool TabexConnectMSJet::UpdateData(bool save)
{
    if (!m_pName)
        return true;
    if (!save) {
        m_pAsk->setChecked(m_bAsk);
        m_pName->setEditText(m_strFileName);
        m_pExclusive->setChecked(m_bExclusive);
        m_pReadOnly->setChecked(m_bReadOnly);
        RefreshSize();
        return true;
    }
    m_bAsk = m_pAsk->isChecked();
    m_strFileName = m_pName->currentText();
    m_bExclusive = m_pExclusive->isChecked();
    m_bReadOnly = m_pReadOnly->isChecked();

    // The recent files: the current one first, then the list, without repeats.
    DRegistry user;
    for (int i = 0; !user.GetProfileStringA(section(), jetName(i)).isEmpty(); ++i)
        user.DeleteValue(section(), jetName(i));
    const int max = int(DConfigRegistry().GetProfileIntA(
        section(), QString::fromLatin1(TabexDatabase::s_lpszJetNameMax), 5));
    QStringList written;
    const auto write = [&](const QString& name) {
        if (written.size() < max) {
            user.WriteProfileStringA(section(), jetName(int(written.size())), name);
            written << name;
        }
    };
    if (!m_strFileName.isEmpty())
        write(m_strFileName);
    for (int i = 0; i < m_pName->count(); ++i) {
        const QString item = m_pName->itemText(i);
        if (item.isEmpty() || item.compare(m_strFileName, Qt::CaseInsensitive) == 0
            || written.contains(item))
            continue;
        write(item);
    }
    return true;
}

void TabexConnectMSJet::OnBrowse()
{
    const QString path = askFileName(this, false);
    if (path.isEmpty())
        return;
    m_pName->setEditText(path);
    m_pExclusive->setChecked(false);
    m_pReadOnly->setChecked(false);
}

void TabexConnectMSJet::OnCreate()
{
    const QString path = askFileName(this, true);
    if (path.isEmpty())
        return;
    TabexConnectionString cs;
    cs.SetProviderMSJet();
    cs.SetDataSource(path);
    try {
        TabexDatabase created;
        created.Create(cs.GetText(), 1);
    } catch (const TabexException& e) {
        TabexMessage(TabexString::GeneralError, e.GetErrorMessage());
        return;
    }
    m_pName->setEditText(path);
    m_pExclusive->setChecked(false);
    m_pReadOnly->setChecked(false);
}

void TabexConnectMSJet::OnCompact()
{
    {
        WaitCursor wait;
        try {
            if (m_pDatabase && !m_pDatabase->IsSQLServer())
                m_pDatabase->Close();
            TabexConnectionString cs;
            cs.SetProviderMSJet();
            cs.SetDataSource(m_pName->currentText());
            TabexDatabase file;
            file.Open(cs.GetText(), 0);
            file.Compact(0);
        } catch (const TabexException& e) {
            TabexMessage(TabexString::GeneralError, e.GetErrorMessage());
        }
    }
    RefreshSize();
}

void TabexConnectMSJet::RefreshSize()
{
    const QString name = m_pName->currentText();
    const QFileInfo info(name);
    if (!name.isEmpty() && info.isFile())
        m_pSize->setText(QStringLiteral("%1 MB").arg(info.size() / 1048576));
    else
        m_pSize->setText(TabexLoadString(TabexString::SizeUnknown));
}

// ---- the dialog ----

TabexConnect::TabexConnect(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Connessione database"));
}

TabexConnect::~TabexConnect() = default;

void TabexConnect::Init()
{
    if (m_bInit)
        return;
    m_bInit = true;
    const bool jetAllowed = !m_bUseOptions
        || DConfigRegistry().GetProfileIntA(QString::fromLatin1(TabexDatabase::s_lpszSection),
               QString::fromLatin1(TabexDatabase::s_lpszSelJETEntry), 1)
            != 0;
    m_pTypeLabel = new QLabel(QStringLiteral("Tipo database:"), this);
    m_pType = new QComboBox(this);
    m_pType->addItems({QStringLiteral("SQLite"), QStringLiteral("PostgreSQL")});
    m_pFrame = new QFrame(this);
    m_pFrame->setFrameShape(QFrame::NoFrame);
    m_pFrame->setMinimumSize(420, 260);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TabexConnect::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TabexConnect::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(m_pTypeLabel);
    top->addWidget(m_pType, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_pFrame, 1);
    layout->addWidget(buttons);
    if (!jetAllowed) {
        m_pTypeLabel->hide();
        m_pType->hide();
    }

    const QString current = m_pDatabase ? m_pDatabase->GetName() : QString();
    const TabexConnectionString cs(current);
    m_pJet = new TabexConnectMSJet(m_pFrame);
    m_pJet->m_pDatabase = m_pDatabase;
    m_pJet->m_bUseOptions = m_bUseOptions;
    m_pServer = new TabexConnectSQLServer(m_pFrame);
    m_pServer->m_bNotSQLServer = !cs.IsProviderSQLServer();
    m_pServer->m_bUseOptions = m_bUseOptions;
    m_pServer->m_strSecurity = m_strSecurity;
    // Without SQLite allowed the server page is the only choice, whatever the
    // current connection names.
    m_nSelectedType = cs.IsProviderSQLServer() || !jetAllowed ? 1 : 0;
    if (m_nSelectedType == 0)
        m_pJet->Load(current, m_bAsk);
    else if (cs.IsProviderSQLServer())
        m_pServer->Load(current, m_bAsk);
    else
        m_pServer->m_bAsk = m_bAsk;
    m_pJet->Init();
    m_pServer->Init();
    m_pType->setCurrentIndex(m_nSelectedType);
    connect(m_pType, &QComboBox::currentIndexChanged, this, &TabexConnect::OnTypeChanged);
    OnTypeChanged();
    PlacePages();
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The dialog widens but keeps its height: the pages are laid out for it.
    setFixedHeight(sizeHint().height());
    DLoadWindowPlacement(this, placementName());
}

void TabexConnect::OnTypeChanged()
{
    m_nSelectedType = m_pType->currentIndex() == 1 ? 1 : 0;
    m_pJet->setVisible(m_nSelectedType == 0);
    m_pServer->setVisible(m_nSelectedType == 1);
}

void TabexConnect::PlacePages()
{
    if (!m_pFrame)
        return;
    const QRect r(QPoint(0, 0), m_pFrame->size());
    m_pJet->setGeometry(r);
    m_pServer->setGeometry(r);
}

void TabexConnect::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlacePages();
}

void TabexConnect::open()
{
    Init();
    QDialog::open();
}

int TabexConnect::exec()
{
    Init();
    return QDialog::exec();
}

void TabexConnect::done(int result)
{
    // Saved whichever way the dialog ends, as the user left it.
    if (m_bInit)
        DSaveWindowPlacement(this, placementName());
    QDialog::done(result);
}

void TabexConnect::accept()
{
    if (SaveData())
        QDialog::accept();
}

bool TabexConnect::SaveData()
{
    Init();
    int ask = m_bAsk;
    QString text;
    if (m_nSelectedType == 0) {
        if (!m_pJet->UpdateData(true))
            return false;
        text = m_pJet->Build(ask);
        if (TabexConnectionString(text).GetDataSource().isEmpty()) {
            TabexDialogMessage(TabexString::UseCreateOrBrowse);
            return false;
        }
    } else {
        if (!m_pServer->UpdateData(true))
            return false;
        text = m_pServer->Build(ask);
    }
    m_bAsk = ask;
    if (!m_pDatabase || text.isEmpty())
        return true;
    if (m_nSelectedType == 1 && !m_pServer->m_strDatabase.isEmpty())
        m_pDatabase->SetTimeOut(m_pServer->m_nTimeout, 1);

    const QString old = m_pDatabase->GetName();
    bool failed = false;
    if (text.compare(old, Qt::CaseInsensitive) != 0 || !m_pDatabase->IsOpen()) {
        try {
            m_pDatabase->Open(text, m_bCheck);
        } catch (const TabexException& e) {
            // An empty message is the user's own cancel: the dialog stays open
            // with the database closed, as the user left it.
            if (e.GetErrorMessage().isEmpty()) {
                m_pDatabase->Close();
                return false;
            }
            TabexMessage(TabexString::GeneralError, e.GetErrorMessage());
            m_pDatabase->Close();
            failed = true;
        }
        if (!m_pDatabase->IsOpen())
            failed = true;
    }
    if (failed) {
        // The earlier database comes back, and the user chooses again: OK never
        // ends the dialog on a database that could not be opened.
        try {
            if (!old.isEmpty())
                m_pDatabase->Open(old, m_bCheck);
        } catch (const TabexException& e) {
            TabexMessage(TabexString::GeneralError, e.GetErrorMessage());
            m_pDatabase->Close();
        }
        if (!m_pDatabase->IsOpen())
            m_pDatabase->SetName(old);
        return false;
    }
    return true;
}

bool TabexCanAskConnection()
{
    if (connectRunner())
        return true;
    return qobject_cast<QApplication*>(QCoreApplication::instance())
        && QGuiApplication::platformName() != QLatin1String("offscreen");
}

void TabexSetConnectRunner(TabexConnectRunner runner)
{
    connectRunner() = runner;
}

int TabexOption(
    TabexDatabase* database, int useOptions, const QString& security, int check, int* ask)
{
    if (!database)
        return 0;
    if (useOptions) {
        DConfigRegistry config;
        const auto flag = [&](const char* name) {
            return config.GetProfileIntA(section(), QString::fromLatin1(name), 1) != 0;
        };
        if (!flag(TabexDatabase::s_lpszSelJETEntry) && !flag(TabexDatabase::s_lpszSelServerEntry)
            && !flag(TabexDatabase::s_lpszSelProtectEntry)
            && !flag(TabexDatabase::s_lpszSelDatabaseEntry)
            && config.GetProfileIntA(
                   section(), QString::fromLatin1(TabexDatabase::s_lpszProtectEntry), 1)
                == 0) {
            try {
                database->Open(database->GetName(), check);
            } catch (const TabexException& e) {
                e.ReportError();
            }
            return database->IsOpen() ? 1 : 0;
        }
    }
    TabexConnect dialog(qApp ? QApplication::activeWindow() : nullptr);
    dialog.m_pDatabase = database;
    dialog.m_bUseOptions = useOptions;
    dialog.m_strSecurity = security;
    dialog.m_bCheck = check;
    dialog.m_bAsk = ask ? *ask : 1;
    dialog.Init();
    const int result = connectRunner() ? connectRunner()(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return 0;
    if (ask)
        *ask = dialog.m_bAsk;
    return 1;
}
