#include <folion/DPObject.h>
#include <folion/DPObjectProperty.h>
#include <folion/DPPropertyExchange.h>
#include <folion/Folion.h>

#include <kernix/DRegistry.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString placementKey = QStringLiteral("FolionObjectProperty");

}

DPObjectProperty::DPObjectProperty(QWidget* parent)
    : QDialog(parent)
{
    setSizeGripEnabled(true);
    // Buttons on the right at the top, the grid taking the rest as the dialog grows.
    auto* layout = new QHBoxLayout(this);
    m_pGrid = new DPPropertyGrid(this);
    layout->addWidget(m_pGrid, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Annulla"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &DPObjectProperty::accept);
    connect(cancel, &QPushButton::clicked, this, &DPObjectProperty::reject);
    connect(m_pGrid, &DPPropertyGrid::itemValueChanged, this, [this] { m_bModified = 1; });
    resize(608, 358);
}

DPObjectProperty::~DPObjectProperty() = default;

void DPObjectProperty::OnInitDialog()
{
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_pGrid->SetDividerPosition(0.65);
    if (m_pObject) {
        DPPropertyExchange exchange(m_pPrinter, m_pGrid, 0, 1);
        m_pObject->PropertyExchange(exchange);
    }
    m_bModified = 0;

    QString title = FolionLoadString(15092);
    if (m_pObject) {
        title += m_pObject->GetType();
        if (!m_pObject->GetName().isEmpty())
            title += QLatin1Char(' ') + m_pObject->GetName();
        if (!m_pObject->GetDataType().isEmpty())
            title += QStringLiteral(": ") + m_pObject->GetDataType();
    }
    setWindowTitle(m_strTitle.isEmpty() ? title : m_strTitle);

    QRect placement;
    if (DRegistryManager(DRegistryManager::WindowData, placementKey)
            .GetProfileRect(QStringLiteral("Placement"), placement)
        && placement.isValid())
        setGeometry(placement);
}

int DPObjectProperty::RunSheet(
    DPObject& object, DAvedeer* printer, QWidget* parent, const QString& title)
{
    DPObjectProperty dialog(parent);
    dialog.SetObject(&object);
    dialog.SetPrinter(printer);
    dialog.SetTitle(title);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    object.SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
    return 1;
}

int DPObjectProperty::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void DPObjectProperty::accept()
{
    if (m_bModified && m_pObject) {
        DPPropertyExchange exchange(m_pPrinter, m_pGrid, 1, 1);
        m_pObject->PropertyExchange(exchange);
        m_pObject->SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
    }
    QDialog::accept();
}

void DPObjectProperty::done(int result)
{
    DRegistryManager(DRegistryManager::WindowData, placementKey)
        .WriteProfileRect(QStringLiteral("Placement"), geometry());
    QDialog::done(result);
}
