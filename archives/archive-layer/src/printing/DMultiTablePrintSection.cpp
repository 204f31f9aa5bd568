#include <archivi/DMultiTablePrintSection.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviPrintProcess.h>

#include <kernix/DArchive.h>

#include <folion/DAvedeer.h>
#include <folion/DPHeadFootRtf.h>
#include <folion/DPPropertyExchange.h>

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

// ---- DMultiTablePrintSection ----

DMultiTablePrintSection::DMultiTablePrintSection()
    : DPSection(0, QString())
{
}

DMultiTablePrintSection::~DMultiTablePrintSection()
{
    // The print model must not keep pointers to the rows that go now.
    DPSection::RemoveAll();
    qDeleteAll(m_rows);
    m_rows.clear();
}

QString DMultiTablePrintSection::GetName() const
{
    return ArchiviLoadString(15700);
}

void DMultiTablePrintSection::RowAdd(DPRow* row, const QString& name)
{
    if (!row)
        return;
    DPSection::RowAdd(*row, m_nNextRowId, name);
    m_rows.append(row);
    ++m_nNextRowId;
}

// The section's common heads and feet print with each new page: each goes on a
// line of its own, after the row's own lines.
void DMultiTablePrintSection::AddHead(DPRow* row)
{
    if (!row || !m_pHeaderData)
        return;
    row->HeadLinePageAdd();
    row->HeadAdd(*m_pHeaderData);
}

void DMultiTablePrintSection::AddFoot(DPRow* row)
{
    if (!row)
        return;
    if (m_pSignaturesData) {
        row->FootLinePageAdd();
        row->FootAdd(*m_pSignaturesData);
    }
    if (m_pFooterData) {
        // The footer stands at the bottom of the page, the signatures right
        // after the table.
        row->FootFillPagePageAdd();
        row->FootLinePageAdd();
        row->FootAdd(*m_pFooterData);
    }
}

void DMultiTablePrintSection::SetHeadFootData(DPRow*, DArchiviPrintProcess* process)
{
    if (!process)
        return;
    auto give = [](DPHeadFootDataRtf* data, int hasText, ScribaDocument& text) {
        if (!data)
            return;
        if (hasText)
            data->SetData(text, 1);
        else
            data->ResetData();
    };
    give(m_pHeaderData, process->m_bHeaderText, process->m_docHeader);
    give(m_pSignaturesData, process->m_bSignaturesText, process->m_docSignatures);
    give(m_pFooterData, process->m_bFooterText, process->m_docFooter);
}

// ---- DArchiviPrintColumnRtf ----

DArchiviPrintColumnRtf::DArchiviPrintColumnRtf(long id, const QString& name)
    : DPColumnRtfNumera(id, name)
{
}

DArchiviPrintColumnRtf::~DArchiviPrintColumnRtf() = default;

QString DArchiviPrintColumnRtf::GetName() const
{
    return m_strName;
}

void DArchiviPrintColumnRtf::SerializeProperty(DArchive& ar, unsigned version)
{
    DPColumnRtfNumera::SerializeProperty(ar, version);
    if (ar.IsStoring()) {
        ar << quint8(1) << qint32(m_nAlignment);
        return;
    }
    if (version > 102) {
        quint8 recordVersion = 0;
        ar >> recordVersion;
    }
    qint32 alignment = alignAutomatic;
    ar >> alignment;
    m_nAlignment = std::clamp<int>(alignment, alignAutomatic, alignJustify);
}

int DArchiviPrintColumnRtf::Property(QWidget* parent)
{
    QDialog sheet(parent);
    sheet.setWindowTitle(ArchiviLoadString(15227));
    auto* layout = new QVBoxLayout(&sheet);
    auto* tabs = new QTabWidget(&sheet);
    auto* grid = new DPPropertyGrid(tabs);
    grid->SetDividerPosition(0.5);
    {
        DPPropertyExchange exchange(GetPrinter(), grid, 0, 1);
        PropertyExchange(exchange);
    }
    grid->expandAll();
    tabs->addTab(grid, ArchiviLoadString(15701));
    auto* page = new DArchiviColumnRtfPage(tabs);
    page->SetIndex(m_nAlignment + 1);
    tabs->addTab(page, ArchiviLoadString(15702));
    layout->addWidget(tabs);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &sheet);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &sheet, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &sheet, &QDialog::reject);
    layout->addWidget(buttons);
    sheet.setObjectName(QStringLiteral("DArchiviPrintColumnRtfSheet"));
    if (sheet.exec() != QDialog::Accepted)
        return 0;
    if (grid->IsChanged()) {
        DPPropertyExchange exchange(GetPrinter(), grid, 1, 1);
        PropertyExchange(exchange);
    }
    m_nAlignment = page->GetIndex() - 1;
    SetProperty(DPObject::propertyCustom | DPObject::propertyChanged);
    return 1;
}

// ---- DArchiviColumnRtfPage ----

DArchiviColumnRtfPage::DArchiviColumnRtfPage(QWidget* parent)
    : QWidget(parent)
    , m_pCombo(new QComboBox(this))
{
    setObjectName(QStringLiteral("DArchiviColumnRtfPage"));
    auto* layout = new QFormLayout(this);
    m_pCombo->setObjectName(QStringLiteral("Allineamento"));
    for (unsigned id = 15703; id <= 15707; ++id)
        m_pCombo->addItem(ArchiviLoadString(id));
    m_pCombo->setCurrentIndex(-1);
    layout->addRow(new QLabel(ArchiviLoadString(15708), this), m_pCombo);
}

DArchiviColumnRtfPage::~DArchiviColumnRtfPage() = default;

void DArchiviColumnRtfPage::SetIndex(int index)
{
    m_pCombo->setCurrentIndex(index >= 0 && index < m_pCombo->count() ? index : -1);
}

int DArchiviColumnRtfPage::GetIndex() const
{
    return m_pCombo->currentIndex();
}
