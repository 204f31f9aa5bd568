// The column-name dialog.

#include <lattix/CColName.h>
#include <lattix/LattixCore.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CColName::CColName(LattixCore* grid, int column, QWidget* parent)
    : QDialog(parent)
    , m_pGrid(grid)
    , m_nColumn(column)
{
    setWindowTitle(QStringLiteral("Cambio nome colonna"));
    m_pName = new QLineEdit(this);
    m_pTooltip = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Nome colonna:"), m_pName);
    form->addRow(QStringLiteral("Tooltip:"), m_pTooltip);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    m_pStandard = buttons->addButton(QStringLiteral("Standard"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pStandard, &QPushButton::clicked, this, [this]() { SetTitle(m_strDefault); });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

CColName::~CColName() = default;

void CColName::SetTitle(const QString& title)
{
    const qsizetype tab = title.indexOf(QLatin1Char('\t'));
    m_pName->setText(tab < 0 ? title : title.left(tab));
    m_pTooltip->setText(tab < 0 ? QString() : title.mid(tab + 1));
}

QString CColName::GetTitle() const
{
    QString title = m_pName->text();
    if (!m_pTooltip->text().isEmpty())
        title += QLatin1Char('\t') + m_pTooltip->text();
    return title;
}

// ---- LattixColumn::AskTitle ---------------------------------------------------------------

LattixColumn* LattixColumn::AskTitle()
{
    if (IsNullColumn())
        return this;
    CColName dialog(m_pGrid, m_nIndex, m_pGrid->GetWnd());
    dialog.SetTitle(m_strTitle);
    dialog.SetDefaultTitle(m_strDefaultTitle);
    m_pGrid->LoseFocusEdit();
    const int answer = dialog.exec();
    m_pGrid->SetFocusEdit();
    if (answer == QDialog::Accepted)
        SetTitle(dialog.GetTitle());
    return this;
}
