#include <kernix/DCompressFile.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

DCompressLevel::DCompressLevel(QWidget* parent, bool page)
    : QDialog(parent)
    , m_bPage(page)
{
    setWindowTitle(QStringLiteral("Compressione"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Livello di compressione:"), this));
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Nessuna"), this));
    m_pSlider = new QSlider(Qt::Horizontal, this);
    m_pSlider->setObjectName(QStringLiteral("1089"));
    m_pSlider->setRange(0, 9);
    m_pSlider->setPageStep(1);
    m_pSlider->setTickPosition(QSlider::TicksBelow);
    m_pSlider->setValue(DGetCompressLevel());
    row->addWidget(m_pSlider, 1);
    row->addWidget(new QLabel(QStringLiteral("Massima"), this));
    layout->addLayout(row);
    m_pExport = new QCheckBox(QStringLiteral("Comprimi file di export"), this);
    m_pExport->setObjectName(QStringLiteral("1123"));
    m_pExport->setChecked(DGetCompressExport() != 0);
    layout->addWidget(m_pExport);
    // A page of a sheet uses the sheet's own buttons.
    if (!m_bPage) {
        auto* buttons = new QDialogButtonBox(this);
        buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }
}

DCompressLevel::~DCompressLevel() = default;

int DCompressLevel::GetLevelPosition() const
{
    return m_pSlider->value();
}

bool DCompressLevel::GetExportCompressed() const
{
    return m_pExport->isChecked();
}

void DCompressLevel::SetLevelPosition(int level)
{
    m_pSlider->setValue(level);
}

void DCompressLevel::SetExportCompressed(bool compressed)
{
    m_pExport->setChecked(compressed);
}

void DCompressLevel::OnOK()
{
    DSetCompressLevel(short(m_pSlider->value()));
    DSetCompressExport(m_pExport->isChecked() ? 1 : 0);
}

void DCompressLevel::accept()
{
    OnOK();
    QDialog::accept();
}

bool DCompressSelect(QWidget* parent)
{
    DCompressLevel dialog(parent, false);
    return dialog.exec() == QDialog::Accepted;
}

DCompressLevel* DCompressSelect(QTabWidget* sheet)
{
    auto* page = new DCompressLevel(sheet, true);
    page->setWindowFlags(Qt::Widget);
    sheet->addTab(page, page->windowTitle());
    return page;
}
