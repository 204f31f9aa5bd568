#include <praedia/DDatiGridInsertColumn.h>

#include <praedia/DDatiGrid.h>
#include <praedia/DDatiTable.h>
#include <praedia/Praedia.h>

#include <scriba/Scriba.h>

#include <kernix/DDate.h>
#include <kernix/DDateSelect.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberSelect.h>
#include <kernix/DResourceLanguage.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kinds[] = {DDatiTable::typeNum, DDatiTable::typeDate, DDatiTable::typeText,
    DDatiTable::typeRtf, DDatiTable::typeCheck};

} // namespace

DDatiGridInsertColumn::DDatiGridInsertColumn(QWidget* parent)
    : QDialog(parent)
    , m_pName(new QLineEdit(this))
    , m_pType(new QComboBox(this))
    , m_pFormat(new QLineEdit(this))
    , m_pFormatButton(new QPushButton(PraediaLoadString(PraediaString::PulsanteFormato), this))
    , m_pOk(new QPushButton(QStringLiteral("OK"), this))
{
    setWindowTitle(PraediaLoadString(PraediaString::InserimentoColonna));
    for (int i = 0; i < 5; ++i)
        m_pType->addItem(PraediaLoadString(PraediaString::TipoColonna + unsigned(i)));
    m_pFormat->setEnabled(false);
    m_pOk->setDefault(true);
    m_pOk->setEnabled(false);
    auto* cancel = new QPushButton(PraediaLoadString(PraediaString::Annulla), this);

    auto* form = new QFormLayout;
    form->addRow(PraediaLoadString(PraediaString::EtichettaNome), m_pName);
    form->addRow(PraediaLoadString(PraediaString::EtichettaTipo), m_pType);
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(m_pFormat, 1);
    formatRow->addWidget(m_pFormatButton);
    form->addRow(PraediaLoadString(PraediaString::EtichettaFormato), formatRow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pOk);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(m_pName, &QLineEdit::textChanged, this, [this] { OnChangeName(); });
    connect(m_pType, &QComboBox::currentIndexChanged, this, [this] { OnSelChangeType(); });
    connect(m_pFormatButton, &QPushButton::clicked, this, [this] { OnFormat(); });
    connect(m_pOk, &QPushButton::clicked, this, &DDatiGridInsertColumn::accept);
    connect(cancel, &QPushButton::clicked, this, &DDatiGridInsertColumn::reject);
}

DDatiGridInsertColumn::~DDatiGridInsertColumn() = default;

int DDatiGridInsertColumn::KindFromPosition(int position)
{
    return position >= 0 && position < 5 ? kinds[position] : -1;
}

int DDatiGridInsertColumn::PositionFromKind(int kind)
{
    for (int i = 0; i < 5; ++i)
        if (kinds[i] == kind)
            return i;
    return -1;
}

void DDatiGridInsertColumn::OnInitDialog()
{
    if (m_nKind >= 0 && m_nKind <= 5)
        m_nTypeIndex = PositionFromKind(m_nKind);
    const QSignalBlocker block(m_pType);
    m_pName->setText(m_strName);
    m_pType->setCurrentIndex(m_nTypeIndex);
    m_pFormat->setText(m_strFormat);
    OnSelChangeType();
    OnChangeName();
    if (m_nColumn >= 0) {
        m_pType->setEnabled(false);
        m_pOk->setEnabled(true);
        if (m_nKind == DDatiTable::typeNum || m_nKind == DDatiTable::typeDate)
            m_pFormat->setText(m_strFormat);
    }
    m_bInit = true;
}

int DDatiGridInsertColumn::exec()
{
    if (!m_bInit)
        OnInitDialog();
    return QDialog::exec();
}

void DDatiGridInsertColumn::OnChangeName()
{
    m_pOk->setEnabled(!KeyTextTransform(m_pName->text(), -1).isEmpty());
}

void DDatiGridInsertColumn::OnSelChangeType()
{
    const int position = m_pType->currentIndex();
    const int kind = KindFromPosition(position);
    if (kind == DDatiTable::typeNum)
        m_pFormat->setText(DNumberNumber());
    else if (kind == DDatiTable::typeDate)
        m_pFormat->setText(DDateShort(0));
    else
        m_pFormat->clear();
    m_pFormatButton->setEnabled(position == 0 || position == 1);
}

void DDatiGridInsertColumn::OnFormat()
{
    QString format = m_pFormat->text();
    const int kind = KindFromPosition(m_pType->currentIndex());
    int chosen = 0;
    if (kind == DDatiTable::typeNum)
        chosen = DNumberSelect(this, format);
    else if (kind == DDatiTable::typeDate)
        chosen = DDateSelect(this, format);
    if (chosen)
        m_pFormat->setText(format);
}

unsigned DDatiGridInsertColumn::CheckName() const
{
    const QString name = m_pName->text();
    if (const unsigned refused = PraediaCheckName(name))
        return refused;
    if (m_pGrid) {
        const QString key = KeyTextTransform(name, -1);
        const auto& columns = m_pGrid->GetColumns();
        for (int i = 0; i < columns.size(); ++i)
            if (i != m_nColumn && KeyTextTransform(columns[i].Name, -1) == key)
                return PraediaString::NomeEsistente;
    }
    return 0;
}

void DDatiGridInsertColumn::accept()
{
    if (const unsigned refused = CheckName()) {
        QString message = PraediaLoadString(refused);
        if (refused == PraediaString::NomeLungo)
            message.replace(QStringLiteral("%d"), QString::number(PraediaMaxName));
        DResourceLanguage::MessageBoxA(message, DMB::OK | DMB::ICONEXCLAMATION);
        m_pName->setFocus();
        m_pName->selectAll();
        return;
    }
    m_strName = m_pName->text();
    m_nTypeIndex = m_pType->currentIndex();
    m_strFormat = m_pFormat->text();
    if (const int kind = KindFromPosition(m_nTypeIndex); kind >= 0)
        m_nKind = kind;
    QDialog::accept();
}
