#include <tabex/TabexConnect.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>

#include "dialogs/TabexDialogHelpers.h"

#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString section()
{
    return QString::fromLatin1(TabexDatabase::s_lpszSection);
}

QString entry(const char* name)
{
    return QString::fromLatin1(name);
}

int configFlag(const char* name)
{
    return DConfigRegistry().GetProfileIntA(section(), entry(name), 1) ? 1 : 0;
}

TabexConnectOption::ListEditor& listEditor()
{
    static TabexConnectOption::ListEditor editor = nullptr;
    return editor;
}

QString listEntry(int index)
{
    return QStringLiteral("ListDatabase%1").arg(index);
}

} // namespace

QStringList TabexConfigList(const QString& prefix)
{
    QStringList out;
    DConfigRegistry config;
    for (int i = 0;; ++i) {
        const QString value = config.GetProfileStringA(section(), prefix + QString::number(i));
        if (value.isEmpty())
            break;
        if (!value.trimmed().isEmpty())
            out << value.trimmed();
    }
    return out;
}

QStringList TabexConfiguredServers()
{
    QStringList out {TabexLoadString(TabexString::LocalServer)};
    for (const QString& server : TabexConfigList(QStringLiteral("ListServer")))
        if (!out.contains(server, Qt::CaseInsensitive))
            out << server;
    return out;
}

// ---- "Lista database" ----

TabexConnectOptionDBList::TabexConnectOptionDBList(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Lista database"));
    m_pList = new QPlainTextEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TabexConnectOptionDBList::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TabexConnectOptionDBList::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addWidget(buttons);
}

TabexConnectOptionDBList::~TabexConnectOptionDBList() = default;

void TabexConnectOptionDBList::SetList(const QString& list)
{
    m_strList = list;
    m_pList->setPlainText(QString(list).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void TabexConnectOptionDBList::accept()
{
    m_strList = m_pList->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    QDialog::accept();
}

// ---- the page ----

void TabexConnectOption::SetListEditor(ListEditor editor)
{
    listEditor() = editor;
}

TabexConnectOption::TabexConnectOption(QWidget* parent)
    : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Database"));
    auto* jet = new QGroupBox(QStringLiteral("SQLite"), this);
    m_pSelJet = new QCheckBox(QStringLiteral("Permetti utilizzo database SQLite"), jet);
    m_pCreateJet = new QCheckBox(QStringLiteral("Permetti la creazione di database SQLite"), jet);
    m_pJetNameLabel = new QLabel(QStringLiteral("Elenco ultimi database usati"), jet);
    m_pJetNameMax = new QSpinBox(jet);
    m_pJetNameMax->setRange(0, 100);
    auto* jetLayout = new QGridLayout(jet);
    jetLayout->addWidget(m_pSelJet, 0, 0, 1, 2);
    jetLayout->addWidget(m_pCreateJet, 1, 0, 1, 2);
    jetLayout->addWidget(m_pJetNameLabel, 2, 0);
    jetLayout->addWidget(m_pJetNameMax, 2, 1);

    auto* server = new QGroupBox(QStringLiteral("PostgreSQL"), this);
    m_pSelServer = new QCheckBox(QStringLiteral("Permetti la selezione del server"), server);
    m_pServer = new QComboBox(server);
    m_pServer->setEditable(true);
    m_pSelProtect
        = new QCheckBox(QStringLiteral("Permetti la selezione del tipo di protezione"), server);
    m_pIntegrated
        = new QRadioButton(QStringLiteral("Utilizza l'autenticazione del sistema"), server);
    m_pLogin
        = new QRadioButton(QStringLiteral("Utilizza password e nome utenti specifici"), server);
    m_pSelDatabase = new QCheckBox(QStringLiteral("Permetti la selezione del database"), server);
    m_pDatabase = new QComboBox(server);
    m_pDatabase->setEditable(true);
    m_pListButton = new QPushButton(QStringLiteral("Lista..."), server);
    m_pClientCursor = new QCheckBox(QStringLiteral("Utilizza cursori lato Client"), server);
    m_pOpenArchives = new QCheckBox(QStringLiteral("Gestisci archivi aperti"), server);
    m_pTimeout = new QLineEdit(server);
    auto* serverLayout = new QGridLayout(server);
    int row = 0;
    serverLayout->addWidget(m_pSelServer, row++, 0, 1, 3);
    serverLayout->addWidget(new QLabel(QStringLiteral("Server:"), server), row, 0);
    serverLayout->addWidget(m_pServer, row++, 1, 1, 2);
    serverLayout->addWidget(m_pSelProtect, row++, 0, 1, 3);
    serverLayout->addWidget(m_pIntegrated, row++, 0, 1, 3);
    serverLayout->addWidget(m_pLogin, row++, 0, 1, 3);
    serverLayout->addWidget(m_pSelDatabase, row++, 0, 1, 3);
    serverLayout->addWidget(new QLabel(QStringLiteral("Database:"), server), row, 0);
    serverLayout->addWidget(m_pDatabase, row, 1);
    serverLayout->addWidget(m_pListButton, row++, 2);
    serverLayout->addWidget(m_pClientCursor, row++, 0, 1, 3);
    serverLayout->addWidget(m_pOpenArchives, row++, 0, 1, 3);
    serverLayout->addWidget(new QLabel(QStringLiteral("Timeout (sec):"), server), row, 0);
    serverLayout->addWidget(m_pTimeout, row++, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(jet);
    layout->addWidget(server);

    // The stored values.
    DConfigRegistry config;
    m_pSelJet->setChecked(configFlag(TabexDatabase::s_lpszSelJETEntry));
    m_pCreateJet->setChecked(configFlag(TabexDatabase::s_lpszCreateJETEntry));
    m_pSelServer->setChecked(configFlag(TabexDatabase::s_lpszSelServerEntry));
    m_pSelProtect->setChecked(configFlag(TabexDatabase::s_lpszSelProtectEntry));
    m_pSelDatabase->setChecked(configFlag(TabexDatabase::s_lpszSelDatabaseEntry));
    m_pClientCursor->setChecked(configFlag(TabexDatabase::s_lpszClientCursorEntry));
    m_pOpenArchives->setChecked(configFlag(TabexDatabase::s_lpszGestisciApertiEntry));
    m_pTimeout->setText(QString::number(int(config.GetProfileIntA(section(),
        entry(TabexDatabase::s_lpszTimeoutEntry), TabexDatabase::s_nSQLServerTimeoutInit))));
    m_strList = TabexConfigList(QStringLiteral("ListDatabase")).join(QStringLiteral("\r\n"));
    m_pDatabase->setEditText(
        config.GetProfileStringA(section(), entry(TabexDatabase::s_lpszNameEntry)));
    QString fixedServer
        = config.GetProfileStringA(section(), entry(TabexDatabase::s_lpszServerEntry));
    if (fixedServer.isEmpty())
        fixedServer = TabexLoadString(TabexString::LocalServer);
    const int protect
        = int(config.GetProfileIntA(section(), entry(TabexDatabase::s_lpszProtectEntry), 1));
    (protect == 0 ? m_pIntegrated : m_pLogin)->setChecked(true);
    m_pJetNameMax->setValue(
        int(config.GetProfileIntA(section(), entry(TabexDatabase::s_lpszJetNameMax), 5)));
    for (const QString& s : TabexConfiguredServers())
        m_pServer->addItem(s);
    m_pServer->setCurrentIndex(-1);
    m_pServer->setEditText(fixedServer);

    for (QCheckBox* box : {m_pSelJet, m_pSelServer, m_pSelProtect, m_pSelDatabase})
        connect(box, &QCheckBox::toggled, this, &TabexConnectOption::UpdateEnabling);
    connect(m_pListButton, &QPushButton::clicked, this, &TabexConnectOption::OnList);
    UpdateEnabling();
}

TabexConnectOption::~TabexConnectOption() = default;

void TabexConnectOption::UpdateEnabling()
{
    const bool jet = m_pSelJet->isChecked();
    if (!jet)
        m_pCreateJet->setChecked(false);
    m_pCreateJet->setEnabled(jet);
    m_pJetNameMax->setEnabled(jet);
    m_pJetNameLabel->setEnabled(jet);
    m_pServer->setEnabled(!m_pSelServer->isChecked());
    m_pIntegrated->setEnabled(!m_pSelProtect->isChecked());
    m_pLogin->setEnabled(!m_pSelProtect->isChecked());
    m_pDatabase->setEnabled(!m_pSelDatabase->isChecked());
    m_pListButton->setEnabled(m_pSelDatabase->isChecked());
}

void TabexConnectOption::OnList()
{
    QString list = m_strList;
    bool ok;
    if (listEditor()) {
        ok = listEditor()(this, list);
    } else {
        TabexConnectOptionDBList dialog(this);
        dialog.SetList(list);
        ok = dialog.exec() == QDialog::Accepted;
        list = dialog.m_strList;
    }
    if (ok)
        m_strList = list;
}

bool TabexConnectOption::OnOK()
{
    bool isNumber = false;
    const int timeout = m_pTimeout->text().trimmed().toInt(&isNumber);
    if (!isNumber || timeout < 0) {
        TabexDialogMessage(TabexString::TimeoutNegative);
        m_pTimeout->setFocus();
        return false;
    }
    const QString database = m_pDatabase->currentText();
    if (!m_pSelDatabase->isChecked() && database.isEmpty()) {
        TabexDialogMessage(TabexString::DatabaseNameMissing);
        m_pDatabase->setFocus();
        return false;
    }
    DConfigRegistry config;
    const auto writeFlag = [&](const char* name, QCheckBox* box) {
        config.WriteProfileInt(section(), entry(name), box->isChecked() ? 1 : 0);
    };
    writeFlag(TabexDatabase::s_lpszSelJETEntry, m_pSelJet);
    writeFlag(TabexDatabase::s_lpszCreateJETEntry, m_pCreateJet);
    writeFlag(TabexDatabase::s_lpszSelServerEntry, m_pSelServer);
    writeFlag(TabexDatabase::s_lpszSelProtectEntry, m_pSelProtect);
    writeFlag(TabexDatabase::s_lpszSelDatabaseEntry, m_pSelDatabase);
    writeFlag(TabexDatabase::s_lpszClientCursorEntry, m_pClientCursor);
    writeFlag(TabexDatabase::s_lpszGestisciApertiEntry, m_pOpenArchives);
    config.WriteProfileInt(section(), entry(TabexDatabase::s_lpszTimeoutEntry), timeout);

    int written = 0;
    for (const QString& piece : m_strList.split(QStringLiteral("\r\n"))) {
        const QString name = piece.trimmed();
        if (!name.isEmpty())
            config.WriteProfileStringA(section(), listEntry(written++), name);
    }
    for (int i = written; !config.GetProfileStringA(section(), listEntry(i)).isEmpty(); ++i)
        config.DeleteValue(section(), listEntry(i));

    config.WriteProfileInt(
        section(), entry(TabexDatabase::s_lpszJetNameMax), m_pJetNameMax->text().toInt());
    if (!m_pSelServer->isChecked()) {
        QString server = m_pServer->currentText();
        server.remove(u' ');
        if (server.compare(TabexLoadString(TabexString::LocalServer), Qt::CaseInsensitive) == 0)
            server.clear();
        config.WriteProfileStringA(section(), entry(TabexDatabase::s_lpszServerEntry), server);
    }
    if (!m_pSelDatabase->isChecked())
        config.WriteProfileStringA(section(), entry(TabexDatabase::s_lpszNameEntry), database);
    if (!m_pSelProtect->isChecked())
        config.WriteProfileInt(section(), entry(TabexDatabase::s_lpszProtectEntry),
            m_pIntegrated->isChecked() ? 0 : 1);
    return true;
}

TabexConnectOption* TabexOptionConnect(QTabWidget* sheet)
{
    if (!sheet || !DConfigRegistry::CanModify())
        return nullptr;
    auto* page = new TabexConnectOption(sheet);
    sheet->addTab(page, page->windowTitle());
    return page;
}
