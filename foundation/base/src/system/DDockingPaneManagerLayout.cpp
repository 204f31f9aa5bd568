// Frame layouts per language, the filter item interface and the text dialog.

#include <kernix/DDockingPaneManagerLayout.h>

#include <kernix/DResourceLanguage.h>
#include <kernix/DStringBuffer.h>

#include "library/KernixStrings.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QVBoxLayout>

namespace {

QString suffix()
{
    return DResourceLanguage::GetLanguage(true);
}

QString layoutKey(const QString& name)
{
    return name + suffix() + QStringLiteral("/Layout");
}

QString versionKey(const QString& name)
{
    return QLatin1String(DDockingPaneManagerLayout::s_lpszLayoutSection) + suffix()
        + QLatin1Char('/') + name;
}

} // namespace

int DDockingPaneManagerLayout::Load(QMainWindow* frame, const QString& name, int version)
{
    if (!frame || name.isEmpty())
        return 0;
    QSettings settings;
    if (version != 0) {
        const QVariant stored = settings.value(versionKey(name));
        if (stored.isValid() && stored.toInt() != version)
            return 0;
    }
    const QByteArray state = settings.value(layoutKey(name)).toByteArray();
    if (state.isEmpty())
        return 0;
    return frame->restoreState(state) ? 1 : 0;
}

void DDockingPaneManagerLayout::Save(QMainWindow* frame, const QString& name, int version)
{
    if (!frame || name.isEmpty())
        return;
    QSettings settings;
    settings.setValue(layoutKey(name), frame->saveState());
    if (version != 0)
        settings.setValue(versionKey(name), version);
}

DFilterItemBase::~DFilterItemBase() = default;

QWidget* DFilterItemBase::CreateControl(QWidget*)
{
    return nullptr;
}

int DFilterItemBase::IsApplied()
{
    return 0;
}

void DFilterItemBase::GetTooltip(DStringBuffer&)
{
}

QString DFilterItemBase::GetTitle()
{
    return QString();
}

void DFilterItemBase::OnFilterReset()
{
}

DTextEditDlg::DTextEditDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(KernixLoadString(KernixString::TextCaption));
    m_pEdit = new QLineEdit(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
}

DTextEditDlg::~DTextEditDlg() = default;

int DTextEditDlg::exec()
{
    if (!m_strTitle.isEmpty())
        setWindowTitle(m_strTitle);
    m_pEdit->setText(m_strText);
    return QDialog::exec();
}

void DTextEditDlg::accept()
{
    m_strText = m_pEdit->text();
    QDialog::accept();
}

int DTextEdit(QString& text, const QString& title, QWidget* parent)
{
    DTextEditDlg dialog(parent);
    dialog.m_strTitle = title;
    dialog.m_strText = text;
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    text = dialog.m_strText;
    return 1;
}
