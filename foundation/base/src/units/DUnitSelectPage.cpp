// The unit selection page.

#include <kernix/DUnitSelectPage.h>

#include <kernix/DUnit.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Object names of the controls, after their dialog ids, so that callers and
// tests can find them.
const char* const kRadioNames[4] = {"1068", "1069", "1070", "1071"};

} // namespace

DUnitSelectPage::DUnitSelectPage(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("1011"));
    setWindowTitle(QStringLiteral("Unità di misura"));

    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("Unità di misura"), this);
    auto* groupLayout = new QVBoxLayout(group);
    m_pUnits = new QButtonGroup(this);
    const QString labels[4] = {QStringLiteral("Pollici"), QStringLiteral("Centimetri"),
        QStringLiteral("Punti tipografici"), QStringLiteral("Pica")};
    for (int i = 0; i < 4; ++i) {
        auto* radio = new QRadioButton(labels[i], group);
        radio->setObjectName(QString::fromLatin1(kRadioNames[i]));
        m_pUnits->addButton(radio, i);
        groupLayout->addWidget(radio);
    }
    layout->addWidget(group);
    layout->addStretch(1);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    m_pButtons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &DUnitSelectPage::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &DUnitSelectPage::reject);
    layout->addWidget(m_pButtons);

    if (QAbstractButton* current = m_pUnits->button(DUnit::GetUnits()))
        current->setChecked(true);
}

DUnitSelectPage::~DUnitSelectPage() = default;

void DUnitSelectPage::SetPage(bool page)
{
    m_bPage = page ? 1 : 0;
    if (page && m_pButtons) {
        delete m_pButtons;
        m_pButtons = nullptr;
    }
}

int DUnitSelectPage::GetCheckedUnit() const
{
    const int checked = m_pUnits->checkedId();
    return checked >= 0 ? checked : DUnit::GetUnits();
}

void DUnitSelectPage::OnOK()
{
    DUnit::SetUnits(GetCheckedUnit());
}

void DUnitSelectPage::accept()
{
    OnOK();
    QDialog::accept();
}

DUnitSelectPage* DUnitSelect(QTabWidget* sheet)
{
    auto* page = new DUnitSelectPage();
    page->SetPage(true);
    sheet->addTab(page, page->windowTitle());
    if (auto* dialog = qobject_cast<QDialog*>(sheet->window()))
        QObject::connect(dialog, &QDialog::accepted, page, &DUnitSelectPage::OnOK);
    return page;
}

bool DUnitSelect(QWidget* parent)
{
    DUnitSelectPage page(parent);
    page.SetPage(false);
    return page.exec() == QDialog::Accepted;
}
