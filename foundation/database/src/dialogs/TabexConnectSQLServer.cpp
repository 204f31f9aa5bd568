#include <tabex/TabexConnect.h>

#include <tabex/TabexAdmin.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include "dialogs/TabexDialogHelpers.h"

#include <kernix/DRegistry.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace {

TabexConnectSQLServer::PasswordAsker& passwordAsker()
{
    static TabexConnectSQLServer::PasswordAsker asker = nullptr;
    return asker;
}

QString section()
{
    return QString::fromLatin1(TabexDatabase::s_lpszSection);
}

bool isLocal(QString server)
{
    server.remove(u' ');
    return server.compare(TabexLoadString(TabexString::LocalServer), Qt::CaseInsensitive) == 0;
}

struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TabexConnectSQLServer::SetPasswordAsker(PasswordAsker asker)
{
    passwordAsker() = asker;
}

TabexConnectSQLServer::TabexConnectSQLServer(QWidget* parent)
    : QWidget(parent)
    , m_strServer(TabexLoadString(TabexString::LocalServer))
{
}

TabexConnectSQLServer::~TabexConnectSQLServer() = default;

void TabexConnectSQLServer::Init()
{
    if (m_bUseOptions) {
        DConfigRegistry config;
        m_bSelServer = config.GetProfileIntA(
                           section(), QString::fromLatin1(TabexDatabase::s_lpszSelServerEntry), 1)
            ? 1
            : 0;
        if (!m_bSelServer) {
            m_strServer = config.GetProfileStringA(
                section(), QString::fromLatin1(TabexDatabase::s_lpszServerEntry));
            if (m_strServer.isEmpty())
                m_strServer = TabexLoadString(TabexString::LocalServer);
        }
        m_bSelProtect = config.GetProfileIntA(
                            section(), QString::fromLatin1(TabexDatabase::s_lpszSelProtectEntry), 1)
            ? 1
            : 0;
        if (!m_bSelProtect)
            m_nProtect = config.GetProfileIntA(
                             section(), QString::fromLatin1(TabexDatabase::s_lpszProtectEntry), 1)
                    == 0
                ? 0
                : 1;
        m_bSelDatabase = config.GetProfileIntA(section(),
                             QString::fromLatin1(TabexDatabase::s_lpszSelDatabaseEntry), 1)
            ? 1
            : 0;
        if (!m_bSelDatabase)
            m_strDatabase = config.GetProfileStringA(
                section(), QString::fromLatin1(TabexDatabase::s_lpszNameEntry));
        m_nTimeout = int(
            config.GetProfileIntA(section(), QString::fromLatin1(TabexDatabase::s_lpszTimeoutEntry),
                TabexDatabase::s_nSQLServerTimeoutInit));
        m_bDatabaseFromList = !TabexConfigList(QStringLiteral("ListDatabase")).isEmpty();
    }

    m_pServerLabel = new QLabel(QStringLiteral("Server:"), this);
    m_pServer = new QComboBox(this);
    m_pServer->setEditable(true);
    m_pProtectLabel = new QLabel(QStringLiteral("Autenticazione:"), this);
    m_pProtect = new QComboBox(this);
    m_pProtect->addItems({QStringLiteral("Sistema"), QStringLiteral(" PostgreSQL")});
    m_pUserLabel = new QLabel(QStringLiteral("Utente:"), this);
    m_pUser = new QLineEdit(this);
    m_pPasswordLabel = new QLabel(QStringLiteral("Password:"), this);
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pDatabaseLabel = new QLabel(QStringLiteral("Database:"), this);
    auto* database = new TabexDropCombo(this);
    database->setEditable(true);
    m_pDatabase = database;
    m_pAsk = new QCheckBox(QStringLiteral("Visualizza sempre"), this);
    m_pChangePassword = new QPushButton(QStringLiteral("Cambia password..."), this);
    m_pTimeoutLabel = new QLabel(QStringLiteral("SQL Timeout:"), this);
    m_pTimeoutSlider = new QSlider(Qt::Horizontal, this);
    m_pTimeoutSlider->setRange(60, 36000);
    m_pTimeoutSlider->setPageStep(3599);
    m_pTimeoutSlider->setSingleStep(60);
    m_pTimeoutSlider->setTickPosition(QSlider::TicksBelow);
    m_pTimeoutSlider->setTickInterval(3600);

    auto* layout = new QGridLayout(this);
    int row = 0;
    layout->addWidget(m_pServerLabel, row, 0);
    layout->addWidget(m_pServer, row++, 1);
    layout->addWidget(m_pProtectLabel, row, 0);
    layout->addWidget(m_pProtect, row++, 1);
    layout->addWidget(m_pUserLabel, row, 0);
    layout->addWidget(m_pUser, row++, 1);
    layout->addWidget(m_pPasswordLabel, row, 0);
    layout->addWidget(m_pPassword, row++, 1);
    layout->addWidget(m_pDatabaseLabel, row, 0);
    layout->addWidget(m_pDatabase, row++, 1);
    layout->addWidget(m_pAsk, row, 0);
    layout->addWidget(m_pChangePassword, row++, 1, Qt::AlignRight);
    layout->addWidget(m_pTimeoutLabel, row, 0);
    layout->addWidget(m_pTimeoutSlider, row++, 1);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(row, 1);

    UpdateData(false);

    // Fixed parts leave the page; the layout closes the gaps.
    const bool security = !m_strSecurity.isEmpty();
    if (!m_bSelDatabase) {
        m_pDatabaseLabel->hide();
        m_pDatabase->hide();
    }
    if (!m_bSelProtect || security) {
        m_pProtectLabel->hide();
        m_pProtect->hide();
    }
    if ((!m_bSelProtect && m_nProtect == 0) || security) {
        for (QWidget* w : {static_cast<QWidget*>(m_pUserLabel), static_cast<QWidget*>(m_pUser),
                 static_cast<QWidget*>(m_pPasswordLabel), static_cast<QWidget*>(m_pPassword),
                 static_cast<QWidget*>(m_pChangePassword)})
            w->hide();
    }
    if (!m_bSelServer) {
        m_pServerLabel->hide();
        m_pServer->hide();
    }
    if ((!m_bSelServer && !m_bSelProtect && !m_bSelDatabase) || security
        || (!m_bSelProtect && m_nProtect == 1))
        m_pAsk->hide();

    if (m_bSelServer)
        FillServerList();

    connect(m_pServer, &QComboBox::activated, this, [this](int index) {
        if (m_pServer->itemData(index).toInt() == -1)
            FillServerList();
    });
    connect(m_pProtect, &QComboBox::currentIndexChanged, this,
        &TabexConnectSQLServer::OnProtectChanged);
    connect(database, &TabexDropCombo::aboutToShowPopup, this,
        &TabexConnectSQLServer::FillDatabaseList);
    connect(
        m_pChangePassword, &QPushButton::clicked, this, &TabexConnectSQLServer::OnChangePassword);
    connect(
        m_pTimeoutSlider, &QSlider::valueChanged, this, &TabexConnectSQLServer::OnTimeoutChanged);
}

void TabexConnectSQLServer::Load(const QString& connection, int ask)
{
    const TabexConnectionString cs(connection);
    if (m_bSelDatabase)
        m_strDatabase = cs.GetInitialCatalog();
    if (m_bSelServer) {
        m_strServer = cs.GetDataSource();
        if (m_strServer.isEmpty())
            m_strServer = TabexLoadString(TabexString::LocalServer);
    }
    m_strUser = cs.GetUser();
    m_strPassword.clear();
    m_bAsk = ask;
    if (m_bSelProtect && m_strSecurity.isEmpty())
        m_nProtect = cs.IsIntegratedSecurity() ? 0 : 1;
}

bool TabexConnectSQLServer::Build(TabexConnectionString& cs, bool withCatalog) const
{
    bool complete = true;
    cs.SetProviderSQLServer();
    if (!isLocal(m_strServer))
        cs.SetDataSource(m_strServer);
    if (withCatalog) {
        cs.SetInitialCatalog(m_strDatabase);
        complete = !m_strDatabase.isEmpty();
    }
    if (!m_strSecurity.isEmpty()) {
        cs.SetSecurity(m_strSecurity);
    } else if (m_nProtect == 1) {
        cs.SetUser(m_strUser);
        cs.SetPassword(m_strPassword);
        complete = complete && !m_strUser.isEmpty();
    } else {
        cs.SetIntegratedSecurity(1);
    }
    return complete;
}

QString TabexConnectSQLServer::Build(int& ask) const
{
    ask = m_bAsk;
    TabexConnectionString cs;
    Build(cs, true);
    return cs.GetText();
}

bool TabexConnectSQLServer::UpdateData(bool save)
{
    if (!m_pServer)
        return true;
    if (save) {
        m_bAsk = m_pAsk->isChecked();
        if (m_bSelDatabase) {
            const QString name = m_pDatabase->currentText();
            // The administrator's list is compared as stored, not with what the
            // box happens to hold, so a name is never refused only because the
            // list was not opened yet.
            if (m_bDatabaseFromList && m_bUseOptions
                && !TabexConfigList(QStringLiteral("ListDatabase"))
                        .contains(name, Qt::CaseInsensitive)) {
                TabexDialogMessage(TabexString::DatabaseNotInList);
                m_pDatabase->setFocus();
                return false;
            }
            m_strDatabase = name;
        }
        if (m_bSelServer)
            m_strServer = m_pServer->currentText();
        m_strUser = m_pUser->text();
        if (m_bSelProtect && m_strSecurity.isEmpty())
            m_nProtect = m_pProtect->currentIndex();
        m_strPassword = m_pPassword->text();
        m_nTimeout = m_pTimeoutSlider->value();
    } else {
        m_pAsk->setChecked(m_bAsk);
        if (m_bSelDatabase)
            m_pDatabase->setEditText(m_strDatabase);
        if (m_bSelServer)
            m_pServer->setEditText(m_strServer);
        m_pUser->setText(m_strUser);
        if (m_bSelProtect && m_strSecurity.isEmpty())
            m_pProtect->setCurrentIndex(m_nProtect);
        m_pTimeoutSlider->setValue(qBound(60, m_nTimeout, 36000));
        OnProtectChanged();
    }
    m_pTimeoutLabel->setText(QStringLiteral("Timeout: %1 min").arg(m_pTimeoutSlider->value() / 60));
    return true;
}

void TabexConnectSQLServer::OnProtectChanged()
{
    const bool login
        = (m_bSelProtect && m_strSecurity.isEmpty() ? m_pProtect->currentIndex() : m_nProtect) == 1;
    m_pUser->setEnabled(login);
    m_pPassword->setEnabled(login);
    m_pChangePassword->setEnabled(login);
}

void TabexConnectSQLServer::OnTimeoutChanged()
{
    m_nTimeout = m_pTimeoutSlider->value();
    m_pTimeoutLabel->setText(QStringLiteral("Timeout: %1 min").arg(m_nTimeout / 60));
}

void TabexConnectSQLServer::FillServerList()
{
    WaitCursor wait;
    const QString typed
        = m_pServer->currentText().isEmpty() ? m_strServer : m_pServer->currentText();
    m_pServer->clear();
    for (const QString& server : TabexConfiguredServers())
        m_pServer->addItem(server);
    if (!typed.isEmpty()) {
        int found = -1;
        for (int i = 1; i <= m_pServer->count() && found < 0; ++i) {
            const int k = i % m_pServer->count();
            if (m_pServer->itemText(k).startsWith(typed, Qt::CaseInsensitive))
                found = k;
        }
        if (found < 0) {
            m_pServer->addItem(typed);
            found = m_pServer->count() - 1;
        }
        m_pServer->setCurrentIndex(found);
    }
    m_pServer->addItem(TabexLoadString(TabexString::SearchMoreServers), -1);
}

void TabexConnectSQLServer::FillDatabaseList()
{
    const QString typed = m_pDatabase->currentText();
    m_pDatabase->clear();
    if (m_bUseOptions) {
        const QStringList fixed = TabexConfigList(QStringLiteral("ListDatabase"));
        if (!fixed.isEmpty()) {
            m_pDatabase->addItems(fixed);
            m_pDatabase->setEditText(typed);
            return;
        }
    }
    if (!UpdateData(true)) {
        m_pDatabase->setEditText(typed);
        return;
    }
    TabexConnectionString cs;
    if (!Build(cs, false)) {
        m_pDatabase->setEditText(typed);
        return;
    }
    WaitCursor wait;
    try {
        TabexDatabases databases;
        databases.Load(cs.GetText());
        m_pDatabase->addItems(databases.GetAllDatabases());
    } catch (const DException&) {
        // The list stays as far as it was filled; the name can still be typed.
    }
    m_pDatabase->setEditText(typed);
}

void TabexConnectSQLServer::OnChangePassword()
{
    if (!UpdateData(true))
        return;
    TabexConnectionString cs;
    const bool complete = Build(cs, false);
    cs.Delete(QStringLiteral("Initial Catalog"));
    if (!complete || cs.GetUser().isEmpty()) {
        TabexDialogMessage(TabexString::LoginMissing);
        return;
    }
    QString password;
    if (passwordAsker()) {
        if (!passwordAsker()(this, password))
            return;
    } else {
        TabexChangePassword dialog(this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        password = dialog.m_strPassword;
    }
    try {
        // Opening with the password typed on the page is the server's check of
        // the old password.
        TabexUsers::ChangeUserPassword(cs.GetText(), cs.GetUser(), password);
    } catch (const TabexException& e) {
        TabexMessage(TabexString::GeneralError, e.GetErrorMessage());
    }
}
