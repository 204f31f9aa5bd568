// The four option pages of the archive library. Each reads its settings when it
// is made and writes them in OnOK, after OnValidate accepted the values.

#include <archivi/DArchiviOptions.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviAggiorna.h>
#include <archivi/DArchiviDatabase.h>

#include <kernix/DPath.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <tabex/TabexConnect.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString program = QStringLiteral("Program");

QString text(unsigned id)
{
    return ArchiviLoadString(id);
}

void addPage(QTabWidget* sheet, COptionPage* page, unsigned title)
{
    if (!sheet)
        return;
    page->setObjectName(text(title));
    sheet->addTab(page, text(title));
}

// A folder from the configuration, or the user's own setting when the
// configuration has none.
QString folderSetting(const QString& name)
{
    QString value = DConfigRegistry().GetProfileStringA(program, name);
    if (value.isEmpty())
        value = DRegistry().GetProfileStringA(program, name);
    return value;
}

} // namespace

COptionPage::COptionPage(QWidget* parent)
    : QWidget(parent)
{
}

COptionPage::~COptionPage() = default;

void DArchiviOptionAdvanced(QTabWidget* sheet)
{
    if (DConfigRegistry::CanModify())
        addPage(sheet, new COptionAdvanced, 15608);
}

void DArchiviOptionBancheDati(QTabWidget* sheet)
{
    if (DConfigRegistry::CanModify())
        addPage(sheet, new COptionBancheDati, 15609);
}

void DArchiviOptionConnection(QTabWidget* sheet)
{
    if (DConfigRegistry::CanModify())
        addPage(sheet, new COptionConnection, 15610);
}

void DArchiviOptionDirectory(QTabWidget* sheet)
{
    if (DConfigRegistry::CanModify())
        addPage(sheet, new COptionDirectory, 15611);
}

// ---- Avanzate ----

COptionAdvanced::COptionAdvanced(QWidget* parent)
    : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pResources = new QCheckBox(text(15612), this);
    m_pResources->setChecked(!SplitterGetDestroy());
    layout->addWidget(m_pResources);
    auto* row = new QHBoxLayout;
    m_pCheck = new QCheckBox(text(15613), this);
    m_pDays = new QLineEdit(this);
    row->addWidget(m_pCheck);
    row->addWidget(m_pDays);
    row->addWidget(new QLabel(text(15615), this));
    layout->addLayout(row);
    auto* last = new QHBoxLayout;
    last->addWidget(new QLabel(text(15614), this));
    m_pLastRun = new QLabel(this);
    const QDate date = DArchiviGetLastAutoUpdate();
    m_pLastRun->setText(date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    last->addWidget(m_pLastRun);
    layout->addLayout(last);
    layout->addStretch();
    const int days = GetAutoUpdateCheckOn();
    m_pDays->setText(QString::number(days));
    m_pCheck->setChecked(days > 0);
    m_pDays->setEnabled(days > 0);
    connect(m_pCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_pDays->setEnabled(on);
        m_pDays->setText(on ? QStringLiteral("14") : QStringLiteral("0"));
    });
}

bool COptionAdvanced::OnValidate()
{
    bool ok = false;
    const int days = m_pDays->text().trimmed().toInt(&ok);
    if (ok && days >= 0 && days <= 365)
        return true;
    DResourceLanguage::MessageBoxA(text(ArchiviString::GiorniFuoriIntervallo), DMB::OK);
    m_pDays->setFocus();
    return false;
}

void COptionAdvanced::OnOK()
{
    SplitterSetDestroy(!m_pResources->isChecked());
    SetAutoUpdateCheckOn(m_pDays->text().trimmed().toInt());
}

// ---- Banche dati ----

COptionBancheDati::COptionBancheDati(QWidget* parent)
    : COptionPage(parent)
{
    auto* grid = new QGridLayout(this);
    for (int row = 0; row < 2; ++row) {
        grid->addWidget(new QLabel(text(row ? 15617 : 15616), this), row, 0);
        m_pChoice[row] = new QComboBox(this);
        m_pChoice[row]->addItem(text(ArchiviString::Corrente));
        m_pChoice[row]->addItem(text(ArchiviString::Personalizzato));
        grid->addWidget(m_pChoice[row], row, 1);
        m_pShow[row] = new QLabel(this);
        m_pShow[row]->setTextFormat(Qt::PlainText);
        grid->addWidget(m_pShow[row], row, 2);
        m_pBrowse[row] = new QPushButton(QStringLiteral("..."), this);
        grid->addWidget(m_pBrowse[row], row, 3);
        m_strConnection[row] = DArchiviGetBancaDatiConnection(static_cast<unsigned char>(row));
        const TabexConnectionString cs(m_strConnection[row]);
        const bool custom = !m_strConnection[row].isEmpty()
            && (cs.IsProviderMSJet() ? !cs.GetDataSource().isEmpty()
                                     : !cs.GetInitialCatalog().isEmpty());
        m_pChoice[row]->setCurrentIndex(custom ? 1 : 0);
        Refresh(row);
        connect(
            m_pChoice[row], &QComboBox::currentIndexChanged, this, [this, row] { Refresh(row); });
        connect(m_pBrowse[row], &QPushButton::clicked, this, [this, row] { Browse(row); });
    }
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(2, 1);
}

void COptionBancheDati::Refresh(int row)
{
    const bool custom = m_pChoice[row]->currentIndex() == 1;
    m_pBrowse[row]->setEnabled(custom);
    m_pShow[row]->setText(custom && !m_strConnection[row].isEmpty()
            ? TabexConnectionString(m_strConnection[row]).GetShowText()
            : QString());
}

void COptionBancheDati::Browse(int row)
{
    TabexDatabase* current = DArchiviGetCurDatabase(1);
    TabexDatabase temporary;
    temporary.SetName(m_strConnection[row]);
    if (TabexOption(&temporary, 0, current ? current->GetName() : QString(), 1, nullptr)) {
        m_strConnection[row] = temporary.GetName();
        Refresh(row);
    }
}

bool COptionBancheDati::OnValidate()
{
    return true;
}

void COptionBancheDati::OnOK()
{
    for (int row = 0; row < 2; ++row)
        if (m_pChoice[row]->currentIndex() == 0)
            m_strConnection[row].clear();
    DRegistry().DeleteValue(program, QStringLiteral("IBancaDati1"));
    for (int row = 0; row < 2; ++row)
        DArchiviSetBancaDatiConnection(static_cast<unsigned char>(row), m_strConnection[row]);
}

// ---- Connessione ----

COptionConnection::COptionConnection(QWidget* parent)
    : COptionPage(parent)
{
    auto* layout = new QVBoxLayout(this);
    m_pSystem = new QRadioButton(text(15618), this);
    m_pProxy = new QRadioButton(text(15619), this);
    layout->addWidget(m_pSystem);
    layout->addWidget(m_pProxy);
    auto* form = new QFormLayout;
    m_pServer = new QLineEdit(this);
    m_pProxyUser = new QLineEdit(this);
    m_pProxyPassword = new QLineEdit(this);
    m_pHttpUser = new QLineEdit(this);
    m_pHttpPassword = new QLineEdit(this);
    m_pProxyPassword->setEchoMode(QLineEdit::Password);
    m_pHttpPassword->setEchoMode(QLineEdit::Password);
    form->addRow(text(15620), m_pServer);
    form->addRow(text(15621), m_pProxyUser);
    form->addRow(text(15607), m_pProxyPassword);
    form->addRow(text(15622), m_pHttpUser);
    form->addRow(text(15607) + u' ', m_pHttpPassword);
    layout->addLayout(form);
    layout->addStretch();
    m_pServer->setText(GetProxyName());
    m_pProxyUser->setText(GetProxyUserName());
    m_pProxyPassword->setText(GetProxyUserPassword());
    m_pHttpUser->setText(GetHTTPUserName());
    m_pHttpPassword->setText(GetHTTPUserPassword());
    (GetProxyUse() ? m_pProxy : m_pSystem)->setChecked(true);
    Enable();
    connect(m_pSystem, &QRadioButton::clicked, this, [this] { Enable(); });
    connect(m_pProxy, &QRadioButton::clicked, this, [this] { Enable(); });
}

void COptionConnection::Enable()
{
    const bool proxy = m_pProxy->isChecked();
    for (QLineEdit* edit :
        {m_pServer, m_pProxyUser, m_pProxyPassword, m_pHttpUser, m_pHttpPassword}) {
        edit->setEnabled(proxy);
        if (!proxy)
            edit->clear();
    }
}

bool COptionConnection::OnValidate()
{
    if (m_pProxy->isChecked() && m_pServer->text().isEmpty()) {
        DResourceLanguage::MessageBoxA(text(ArchiviString::ProxyServerVuoto), DMB::OK);
        m_pServer->setFocus();
        return false;
    }
    for (QLineEdit* edit : {m_pProxyPassword, m_pHttpPassword})
        if (edit->text().size() > 50) {
            DResourceLanguage::MessageBoxA(text(ArchiviString::PasswordTroppoLunga), DMB::OK);
            edit->setFocus();
            return false;
        }
    return true;
}

void COptionConnection::OnOK()
{
    SetProxyUse(m_pProxy->isChecked());
    SetProxyName(m_pServer->text());
    SetProxyUserName(m_pProxyUser->text());
    SetProxyUserPassword(m_pProxyPassword->text());
    SetHTTPUserName(m_pHttpUser->text());
    SetHTTPUserPassword(m_pHttpPassword->text());
}

// ---- Cartelle ----

COptionDirectory::COptionDirectory(QWidget* parent)
    : COptionPage(parent)
{
    auto* form = new QFormLayout(this);
    auto folderRow = [&](unsigned label, unsigned title, QLineEdit*& edit) {
        edit = new QLineEdit(this);
        auto* row = new QHBoxLayout;
        auto* browse = new QPushButton(QStringLiteral("..."), this);
        row->addWidget(edit);
        row->addWidget(browse);
        form->addRow(text(label), row);
        connect(browse, &QPushButton::clicked, this, [this, edit, title] {
            const QString folder
                = QFileDialog::getExistingDirectory(this, text(title), edit->text());
            if (!folder.isEmpty())
                edit->setText(folder);
        });
    };
    auto fileRow = [&](unsigned label, unsigned button, QLineEdit*& edit) {
        edit = new QLineEdit(this);
        auto* row = new QHBoxLayout;
        auto* browse = new QPushButton(text(button), this);
        row->addWidget(edit);
        row->addWidget(browse);
        form->addRow(text(label), row);
        connect(browse, &QPushButton::clicked, this, [this, edit] {
            const QString file = QFileDialog::getOpenFileName(this, QString(), edit->text(),
                QStringLiteral("*.")
                    + QString::fromLatin1(TabexConnectionString::s_lpszMSJetExtension));
            if (!file.isEmpty())
                edit->setText(file);
        });
    };
    folderRow(15623, 15517, m_pHelp);
    folderRow(15624, 15518, m_pModels);
    folderRow(15625, 15519, m_pSystemModels);
    fileRow(15626, 15628, m_pEsempi);
    fileRow(15627, 15629, m_pEsempi2);
    m_pHelp->setText(folderSetting(QStringLiteral("Help")));
    m_pModels->setText(folderSetting(QStringLiteral("Models")));
    m_pSystemModels->setText(folderSetting(QStringLiteral("SystemModels")));
    m_pEsempi->setText(DArchiviGetDatabaseEsempi());
    m_pEsempi2->setText(DArchiviGetDatabaseEsempi2());
}

bool COptionDirectory::OnValidate()
{
    return true;
}

void COptionDirectory::OnOK()
{
    DHelpSetPath(m_pHelp->text());
    DConfigRegistry config;
    config.WriteProfileStringA(program, QStringLiteral("Models"), m_pModels->text());
    config.WriteProfileStringA(program, QStringLiteral("SystemModels"), m_pSystemModels->text());
    config.WriteProfileStringA(program, QStringLiteral("DatabaseEsempi"), m_pEsempi->text());
    config.WriteProfileStringA(program, QStringLiteral("DatabaseEsempi2"), m_pEsempi2->text());
}
