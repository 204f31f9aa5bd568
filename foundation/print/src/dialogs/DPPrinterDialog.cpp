#include <folion/DPPrinterDialog.h>
#include <folion/Folion.h>
#include <folion/FolionOutput.h>

#include <kernix/DResourceLanguage.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

DPPrinterDialog::DPPrinterDialog(QWidget* parent)
    : QDialog(parent)
    , m_printer(QPrinter::HighResolution)
{
    setWindowTitle(FolionLoadString(15330));
}

DPPrinterDialog::~DPPrinterDialog() = default;

void DPPrinterDialog::Reset()
{
    m_nCurrentPage = 0;
    m_nPreview = 0;
    m_nPrintMode = 0;
    m_nCopies = 1;
    m_nCollate = 0;
    m_nRange = rangeAll;
    m_strPageList.clear();
    m_nPages = pagesAll;
    m_nOutput = 0;
    m_nArchive = 0;
    m_nPrintToFile = 0;
    m_nMinPage = 0;
    m_nMaxPage = 0;
    m_nFromPage = 0;
    m_nToPage = 0;
}

void DPPrinterDialog::SetMinMaxPage(int minPage, int maxPage)
{
    m_nMinPage = minPage;
    m_nMaxPage = maxPage;
}

void DPPrinterDialog::SetFromToPage(int fromPage, int toPage)
{
    m_nFromPage = fromPage;
    m_nToPage = toPage;
}

int DPPrinterDialog::CreatePrinterDC()
{
    m_nPrinterDC = m_printer.isValid() ? 1 : 0;
    return m_nPrinterDC;
}

void DPPrinterDialog::OutputAdd(const QString& name, int onlyData)
{
    m_outputs.append(Output {name, onlyData});
}

void DPPrinterDialog::OutputRemove(int index)
{
    if (index < 0 || index >= m_outputs.size())
        return;
    m_outputs.removeAt(index);
    // The choices keep pointing at the same outputs; one that went is no choice.
    const auto shift = [index](int& chosen, int gone) {
        if (chosen == index)
            chosen = gone;
        else if (chosen > index)
            --chosen;
    };
    shift(m_nArchiveOutput, -1);
    shift(m_nOutput, 0);
}

void DPPrinterDialog::SetCopies(int copies, int collate)
{
    m_nCopies = std::max(1, copies);
    m_nCollate = collate;
}

void DPPrinterDialog::SetRange(Range range, const QString& pageList)
{
    m_nRange = range;
    m_strPageList = pageList;
}

bool DPPrinterDialog::CanPrintPage(int page) const
{
    if (m_nPages == pagesOdd)
        return page % 2 == 1;
    if (m_nPages == pagesEven)
        return page % 2 == 0;
    return true;
}

namespace {

// Blanks only: a tab or a line break in the list is a mistake the user sees.
void SkipBlanks(const QString& text, int& i)
{
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
}

// A number above 0 at i; -1 when there is none or it does not fit.
int ReadNumber(const QString& text, int& i)
{
    SkipBlanks(text, i);
    const int start = i;
    qint64 value = 0;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9')) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > std::numeric_limits<int>::max())
            return -1;
        ++i;
    }
    if (i == start || value <= 0)
        return -1;
    return static_cast<int>(value);
}

} // namespace

bool DPPrinterDialog::ParseSelect(int& cursor, int& from, int& to) const
{
    const QString& text = m_strPageList;
    int i = cursor;
    from = 1;
    to = std::numeric_limits<int>::max();
    SkipBlanks(text, i);
    bool number = false;
    if (i < text.size() && text[i].isDigit()) {
        from = ReadNumber(text, i);
        if (from < 0)
            return false;
        number = true;
    }
    SkipBlanks(text, i);
    if (number && (i >= text.size() || text[i] == QLatin1Char(','))) {
        to = from;
    } else {
        if (i >= text.size() || text[i] != QLatin1Char('-'))
            return false;
        ++i;
        SkipBlanks(text, i);
        if (i < text.size() && text[i].isDigit()) {
            to = ReadNumber(text, i);
            if (to < 0)
                return false;
            if (to < from)
                std::swap(from, to);
        } else if (!number) {
            return false;
        }
        SkipBlanks(text, i);
        if (i < text.size() && text[i] != QLatin1Char(','))
            return false;
    }
    // The comma after a range, and the blanks after it, are the range's.
    if (i < text.size() && text[i] == QLatin1Char(',')) {
        ++i;
        SkipBlanks(text, i);
    }
    cursor = i;
    return true;
}

int DPPrinterDialog::PageRangeNext(int& cursor, int& first, int& last) const
{
    if (m_nRange == rangeAll || m_nRange == rangeCurrent) {
        if (cursor != 0)
            return 0;
        cursor = 1;
        first = m_nRange == rangeAll ? 0 : m_nCurrentPage;
        last = m_nRange == rangeAll ? std::numeric_limits<int>::max() : m_nCurrentPage;
        return 1;
    }
    if (cursor >= m_strPageList.size())
        return 0;
    return ParseSelect(cursor, first, last) ? 1 : 0;
}

bool DPPrinterDialog::IsPageListValid(const QString& list)
{
    DPPrinterDialog probe;
    probe.SetRange(rangeList, list);
    int cursor = probe.PageRangeBegin();
    int first = 0;
    int last = 0;
    if (list.trimmed().isEmpty())
        return false;
    while (cursor < list.size())
        if (!probe.ParseSelect(cursor, first, last))
            return false;
    return true;
}

void DPPrinterDialog::Build()
{
    if (m_pOutput)
        return;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    auto* printerRow = new QHBoxLayout;
    m_pPrinterName = new QComboBox(this);
    m_pPrinterName->setObjectName(QStringLiteral("printer"));
    m_pPrinterName->addItems(QPrinterInfo::availablePrinterNames());
    if (!m_printer.printerName().isEmpty())
        m_pPrinterName->setCurrentText(m_printer.printerName());
    auto* setup = new QPushButton(FolionLoadString(15331), this);
    setup->setObjectName(QStringLiteral("setup"));
    printerRow->addWidget(m_pPrinterName, 1);
    printerRow->addWidget(setup);
    form->addRow(FolionLoadString(15332), printerRow);
    m_pPrintToFile = new QCheckBox(FolionLoadString(15389), this);
    m_pPrintToFile->setObjectName(QStringLiteral("printToFile"));
    m_pPrintToFile->setChecked(m_nPrintToFile != 0);
    form->addRow(QString(), m_pPrintToFile);
    // With a preview open the pages were laid out for this printer.
    m_pPrinterName->setEnabled(m_nPreview == 0);
    setup->setEnabled(m_nPreview == 0);
    connect(setup, &QPushButton::clicked, this, &DPPrinterDialog::OnSetup);

    m_pOutput = new QComboBox(this);
    m_pOutput->setObjectName(QStringLiteral("output"));
    for (int i = 0; i < m_outputs.size(); ++i)
        if (i != m_nArchiveOutput || m_nArchiveOffered)
            m_pOutput->addItem(m_outputs[i].name, i);
    form->addRow(FolionLoadString(15333), m_pOutput);

    m_pAll = new QRadioButton(FolionLoadString(15334), this);
    m_pAll->setObjectName(QStringLiteral("all"));
    m_pCurrent = new QRadioButton(FolionLoadString(15335), this);
    m_pCurrent->setObjectName(QStringLiteral("current"));
    m_pList = new QRadioButton(FolionLoadString(15336), this);
    m_pList->setObjectName(QStringLiteral("list"));
    m_pPageList = new QLineEdit(m_strPageList, this);
    m_pPageList->setObjectName(QStringLiteral("pageList"));
    auto* pages = new QVBoxLayout;
    pages->addWidget(m_pAll);
    pages->addWidget(m_pCurrent);
    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_pList);
    listRow->addWidget(m_pPageList, 1);
    pages->addLayout(listRow);
    form->addRow(FolionLoadString(15337), pages);
    m_pCurrent->setEnabled(m_nCurrentPage > 0);
    (m_nRange == rangeList                                   ? m_pList
            : m_nRange == rangeCurrent && m_nCurrentPage > 0 ? m_pCurrent
                                                             : m_pAll)
        ->setChecked(true);
    connect(m_pPageList, &QLineEdit::textEdited, this, [this] { m_pList->setChecked(true); });

    m_pOddEven = new QComboBox(this);
    m_pOddEven->setObjectName(QStringLiteral("oddEven"));
    m_pOddEven->addItems(FolionLoadString(15338).split(QLatin1Char(';')));
    m_pOddEven->setCurrentIndex(m_nPages);
    form->addRow(FolionLoadString(15339), m_pOddEven);

    auto* copiesRow = new QHBoxLayout;
    m_pCopies = new QSpinBox(this);
    m_pCopies->setObjectName(QStringLiteral("copies"));
    m_pCopies->setRange(1, 99);
    m_pCopies->setValue(m_nCopies);
    m_pCollate = new QCheckBox(FolionLoadString(15340), this);
    m_pCollate->setObjectName(QStringLiteral("collate"));
    m_pCollate->setChecked(m_nCollate != 0);
    copiesRow->addWidget(m_pCopies);
    copiesRow->addWidget(m_pCollate);
    copiesRow->addStretch(1);
    form->addRow(FolionLoadString(15341), copiesRow);

    m_pArchive = new QCheckBox(FolionLoadString(15342), this);
    m_pArchive->setObjectName(QStringLiteral("archive"));
    m_pArchive->setChecked(m_nArchive != 0);
    layout->addWidget(m_pArchive);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &DPPrinterDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DPPrinterDialog::reject);

    const int shown = m_pOutput->findData(m_nOutput);
    m_pOutput->setCurrentIndex(shown >= 0 ? shown : 0);
    connect(m_pOutput, &QComboBox::currentIndexChanged, this, &DPPrinterDialog::OnOutputChanged);
    OnOutputChanged();
    // The printer set-up alone shows only the printer.
    const bool full = m_nPrintMode != 0;
    for (QWidget* widget : {static_cast<QWidget*>(m_pOutput), static_cast<QWidget*>(m_pAll),
             static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pPageList),
             static_cast<QWidget*>(m_pCurrent), static_cast<QWidget*>(m_pOddEven),
             static_cast<QWidget*>(m_pCopies), static_cast<QWidget*>(m_pCollate),
             static_cast<QWidget*>(m_pArchive), static_cast<QWidget*>(m_pPrintToFile)})
        if (!full)
            widget->setVisible(false);
}

void DPPrinterDialog::OnOutputChanged()
{
    const int index = m_pOutput->currentData().toInt();
    SetAllPage(m_outputs.value(index).onlyData != 0);
    m_pArchive->setEnabled(m_nArchiveOffered != 0 && index != m_nArchiveOutput);
    if (!m_pArchive->isEnabled())
        m_pArchive->setChecked(false);
}

void DPPrinterDialog::SetAllPage(bool onlyData)
{
    if (onlyData) {
        m_pAll->setChecked(true);
        m_pCopies->setValue(1);
        m_pCollate->setChecked(false);
        m_pOddEven->setCurrentIndex(pagesAll);
    }
    for (QWidget* widget : {static_cast<QWidget*>(m_pAll), static_cast<QWidget*>(m_pList),
             static_cast<QWidget*>(m_pPageList), static_cast<QWidget*>(m_pOddEven),
             static_cast<QWidget*>(m_pCopies), static_cast<QWidget*>(m_pCollate)})
        widget->setEnabled(!onlyData);
    m_pCurrent->setEnabled(!onlyData && m_nCurrentPage > 0);
}

void DPPrinterDialog::OnSetup()
{
    if (!m_pPrinterName->currentText().isEmpty())
        m_printer.setPrinterName(m_pPrinterName->currentText());
    QPageSetupDialog setup(&m_printer, this);
    setup.exec();
}

int DPPrinterDialog::exec()
{
    // The printer set-up alone is captioned as such.
    setWindowTitle(FolionLoadString(m_nPrintMode ? 15330 : 15403));
    Build();
    return QDialog::exec();
}

void DPPrinterDialog::accept()
{
    if (m_pList->isChecked() && !IsPageListValid(m_pPageList->text())) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15137), DMB::OK | DMB::ICONWARNING);
        m_pPageList->setFocus();
        return;
    }
    if (!m_pPrinterName->currentText().isEmpty())
        m_printer.setPrinterName(m_pPrinterName->currentText());
    m_nOutput = m_pOutput->currentData().toInt();
    m_nRange = m_pList->isChecked() ? rangeList : m_pCurrent->isChecked() ? rangeCurrent : rangeAll;
    m_strPageList = m_pPageList->text();
    m_nPages = static_cast<Pages>(m_pOddEven->currentIndex());
    m_nCopies = m_pCopies->value();
    m_nCollate = m_pCollate->isChecked() ? 1 : 0;
    m_nArchive = m_pArchive->isChecked() ? 1 : 0;
    m_nPrintToFile = m_pPrintToFile->isChecked() ? 1 : 0;
    QDialog::accept();
}

void DPDevMode::FromPrinter(const QPrinter& printer)
{
    deviceName = printer.printerName();
    layout = printer.pageLayout();
    resolution = printer.resolution();
    copies = printer.copyCount();
    collate = printer.collateCopies();
    colorMode = printer.colorMode();
    duplex = printer.duplex();
    outputFile = printer.outputFileName();
}

void DPDevMode::ToPrinter(QPrinter& printer) const
{
    // A file output first: naming a device afterwards would drop it.
    if (!deviceName.isEmpty() && deviceName != printer.printerName())
        printer.setPrinterName(deviceName);
    if (outputFile != printer.outputFileName())
        printer.setOutputFileName(outputFile);
    if (layout.isValid())
        printer.setPageLayout(layout);
    if (resolution > 0 && resolution != printer.resolution())
        printer.setResolution(resolution);
    printer.setCopyCount(std::max(1, copies));
    printer.setCollateCopies(collate);
    printer.setColorMode(colorMode);
    printer.setDuplex(duplex);
}

QString DPPrinterDialog::GetPortName() const
{
    const QString file = m_printer.outputFileName();
    return file.isEmpty() ? m_printer.printerName() : file;
}
