#include <tabex/TabexConnect.h>

#include <tabex/Tabex.h>
#include <tabex/TabexException.h>

#include "dialogs/TabexDialogHelpers.h"

#include <kernix/DResourceLanguage.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TabexDialogMessage(unsigned stringId)
{
    TabexMessage(stringId, TabexLoadString(stringId));
}

void TabexDropCombo::showPopup()
{
    Q_EMIT aboutToShowPopup();
    QComboBox::showPopup();
}

TabexChangePassword::TabexChangePassword(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Cambia password"));
    auto* form = new QFormLayout;
    m_pPassword = new QLineEdit(this);
    m_pPassword->setEchoMode(QLineEdit::Password);
    m_pConfirm = new QLineEdit(this);
    m_pConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Password:"), m_pPassword);
    form->addRow(QStringLiteral("Conferma password:"), m_pConfirm);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &TabexChangePassword::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TabexChangePassword::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TabexChangePassword::~TabexChangePassword() = default;

void TabexChangePassword::accept()
{
    m_strPassword = m_pPassword->text();
    m_strConfirm = m_pConfirm->text();
    if (m_strPassword != m_strConfirm) {
        TabexDialogMessage(TabexString::PasswordNotConfirmed);
        m_pConfirm->setFocus();
        return;
    }
    if (m_strPassword.isEmpty()) {
        TabexDialogMessage(TabexString::EmptyPassword);
        m_pPassword->setFocus();
        return;
    }
    QDialog::accept();
}
