// The date-format dialog.

#include <kernix/DDateSelect.h>

#include <kernix/DDate.h>
#include <kernix/DResourceLanguage.h>

#include "controls/DFormatExchange.h"
#include "library/KernixStrings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QVBoxLayout>

DDateFormatDlg::DDateFormatDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(KernixLoadString(KernixString::DateFormatCaption));
    auto* group = new QGroupBox(KernixLoadString(KernixString::FormatExample), this);
    m_pSample = new QLabel(group);
    m_pSample->setAutoFillBackground(true);
    m_pSample->setBackgroundRole(QPalette::Button);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_pSample);
    m_pEdit = new QLineEdit(this);
    m_pList = new QListWidget(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addWidget(new QLabel(KernixLoadString(KernixString::FormatType), this));
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isNull())
            m_pEdit->setText(text);
    });
    connect(
        m_pEdit, &QLineEdit::textChanged, this, [this](const QString& text) { DrawSample(text); });
}

DDateFormatDlg::~DDateFormatDlg() = default;

void DDateFormatDlg::DrawSample(const QString& format)
{
    QString text;
    DDate(CDate::FromQDateTime(QDateTime::currentDateTime()), format, text);
    m_pSample->setText(text);
}

void DDateFormatDlg::LoadData()
{
    QStringList& proposed = DDateProposedFormats();
    if (!proposed.contains(m_strFormat, Qt::CaseSensitive))
        proposed.append(m_strFormat);
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    m_pList->addItems(proposed);
    m_pEdit->setText(m_strFormat);
    DrawSample(m_strFormat);
}

void DDateFormatDlg::accept()
{
    const QString format = m_pEdit->text();
    if (m_nMaxLength > 0 && format.size() > m_nMaxLength) {
        DResourceLanguage::MessageBoxA(
            KernixFormatString(KernixString::FormatTooLong, m_nMaxLength),
            DMB::OK | DMB::ICONWARNING);
        m_pEdit->setFocus();
        return;
    }
    m_strFormat = format;
    QDialog::accept();
}

int DDateSelect(QWidget* parent, QString& format, int maxLength)
{
    return DFormatDialogRun<DDateFormatDlg>(parent, format, maxLength) ? 1 : 0;
}

void DDX_DateFormat(DDataExchange* dx, QWidget* item, QString& format)
{
    DFormatExchange(dx, item, format,
        [](QWidget* parent, QString& chosen) { return DDateSelect(parent, chosen); });
}
