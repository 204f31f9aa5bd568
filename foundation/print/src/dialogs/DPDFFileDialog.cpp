#include <folion/DPDFFileDialog.h>
#include <folion/Folion.h>

#include <kernix/DCodePage.h>
#include <kernix/DResourceLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>

DPDFFileDialog::DPDFFileDialog(QWidget* parent, const QString& caption, const QString& file,
    const QString& filter, const QString& extension)
    : QFileDialog(parent, caption, QString(), filter)
{
    setObjectName(QStringLiteral("pdfFileDialog"));
    // The panel goes into the dialog's own layout.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setDefaultSuffix(extension);
    selectFile(file);

    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    auto* advanced = new QGroupBox(FolionLoadString(15393), panel);
    auto* form = new QFormLayout(advanced);
    m_pFonts = new QComboBox(advanced);
    m_pFonts->setObjectName(QStringLiteral("fontMode"));
    m_pFonts->addItem(FolionLoadString(15100), 2);
    form->addRow(FolionLoadString(15400), m_pFonts);
    m_pKind = new QComboBox(advanced);
    m_pKind->setObjectName(QStringLiteral("pdfKind"));
    m_pKind->addItem(FolionLoadString(6017), 0);
    m_pKind->addItem(FolionLoadString(6019), 2);
    form->addRow(FolionLoadString(15401), m_pKind);
    row->addWidget(advanced);

    auto* protection = new QGroupBox(FolionLoadString(15394), panel);
    auto* grid = new QGridLayout(protection);
    m_pProtect = new QCheckBox(FolionLoadString(15395), protection);
    m_pProtect->setObjectName(QStringLiteral("protect"));
    m_pPrint = new QCheckBox(FolionLoadString(15330), protection);
    m_pPrint->setObjectName(QStringLiteral("allowPrint"));
    m_pModify = new QCheckBox(FolionLoadString(15396), protection);
    m_pModify->setObjectName(QStringLiteral("allowModify"));
    m_pCopy = new QCheckBox(FolionLoadString(15397), protection);
    m_pCopy->setObjectName(QStringLiteral("allowCopy"));
    for (QCheckBox* box : {m_pPrint, m_pModify, m_pCopy})
        box->setChecked(true);
    m_pUser = new QLineEdit(protection);
    m_pUser->setObjectName(QStringLiteral("userPassword"));
    m_pOwner = new QLineEdit(protection);
    m_pOwner->setObjectName(QStringLiteral("ownerPassword"));
    for (QLineEdit* edit : {m_pUser, m_pOwner})
        edit->setEchoMode(QLineEdit::Password);
    grid->addWidget(m_pProtect, 0, 0, 1, 3);
    grid->addWidget(m_pPrint, 1, 0);
    grid->addWidget(m_pModify, 1, 1);
    grid->addWidget(m_pCopy, 1, 2);
    auto* passwords = new QFormLayout;
    passwords->addRow(FolionLoadString(15398), m_pUser);
    passwords->addRow(FolionLoadString(15399), m_pOwner);
    grid->addLayout(passwords, 2, 0, 1, 3);
    row->addWidget(protection);

    if (auto* layout = qobject_cast<QGridLayout*>(this->layout()))
        layout->addWidget(panel, layout->rowCount(), 0, 1, layout->columnCount());
    connect(m_pProtect, &QCheckBox::toggled, this, &DPDFFileDialog::OnProtect);
    connect(m_pKind, &QComboBox::currentIndexChanged, this, &DPDFFileDialog::OnProtect);
    OnProtect();
}

DPDFFileDialog::~DPDFFileDialog()
{
    // Typed for the one file: nothing of them stays behind.
    m_options.userPassword.fill(QLatin1Char(' '));
    m_options.ownerPassword.fill(QLatin1Char(' '));
    m_pUser->clear();
    m_pOwner->clear();
}

void DPDFFileDialog::OnProtect()
{
    // A PDF/A document cannot be encrypted.
    const bool pdfA = m_pKind->currentData().toInt() != 0;
    if (pdfA)
        m_pProtect->setChecked(false);
    m_pProtect->setEnabled(!pdfA);
    const bool on = m_pProtect->isChecked();
    for (QWidget* widget : {static_cast<QWidget*>(m_pPrint), static_cast<QWidget*>(m_pModify),
             static_cast<QWidget*>(m_pCopy), static_cast<QWidget*>(m_pUser),
             static_cast<QWidget*>(m_pOwner)})
        widget->setEnabled(on);
}

bool DPDFFileDialog::IsPasswordValid(const QString& password)
{
    return DToAnsi(password).size() <= 20;
}

void DPDFFileDialog::accept()
{
    if (m_pProtect->isChecked()
        && (!IsPasswordValid(m_pUser->text()) || !IsPasswordValid(m_pOwner->text()))) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15402), DMB::OK | DMB::ICONWARNING);
        return;
    }
    m_options.fontMode = m_pFonts->currentData().toInt();
    m_options.pdfKind = m_pKind->currentData().toInt();
    m_options.protect = m_pProtect->isChecked();
    m_options.allowPrint = m_pPrint->isChecked();
    m_options.allowModify = m_pModify->isChecked();
    m_options.allowCopy = m_pCopy->isChecked();
    if (m_options.protect) {
        m_options.userPassword = m_pUser->text();
        m_options.ownerPassword = m_pOwner->text();
    }
    QFileDialog::accept();
}
