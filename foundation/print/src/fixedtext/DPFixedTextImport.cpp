#include <folion/DPFixedTextImport.h>

#include <folion/DAvedeer.h>
#include <folion/DPSpreadsheetBridge.h>
#include <folion/Folion.h>

#include <kernix/DResourceLanguage.h>

#include <lattix/DGCtrlCombo.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixData.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

QString DPColumnLetters(int column)
{
    if (column < 0)
        return QString();
    if (column <= 25)
        return QString(QChar(char16_t(u'A' + column)));
    return QString(QChar(char16_t(u'A' + column / 26 - 1))) + QChar(char16_t(u'A' + column % 26));
}

namespace {

// "", "A" ... "IV": the position of a name is the column it stands for.
QStringList ColumnNames()
{
    QStringList names {QString()};
    for (int column = 0; column < 256; ++column)
        names << DPColumnLetters(column);
    return names;
}

} // namespace

// ---- DPFixedTextGridColumnsDlg ---------------------------------------------------

DPFixedTextGridColumnsDlg::DPFixedTextGridColumnsDlg(QWidget* parent)
    : QDialog(parent)
    , m_pList(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Lingue"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Specificare le lingue che si vogliono definire. "
                                  "Separare con ';' la concatenazione di più lingue."),
            this));
    layout->addWidget(new QLabel(FolionLoadString(15059), this));
    layout->addWidget(m_pList);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

DPFixedTextGridColumnsDlg::~DPFixedTextGridColumnsDlg() = default;

void DPFixedTextGridColumnsDlg::OnInitDialog()
{
    QStringList lines;
    for (const Column_t& column : m_columns)
        lines << column.languages.join(QStringLiteral("; "));
    m_pList->setPlainText(lines.join(QLatin1Char('\n')));
}

int DPFixedTextGridColumnsDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

QList<DPFixedTextGridColumnsDlg::Column_t> DPFixedTextGridColumnsDlg::Parse(
    const QStringList& entries)
{
    QList<Column_t> columns;
    for (const QString& entry : entries) {
        QStringList names;
        for (const QString& piece : entry.split(QLatin1Char(';'))) {
            const QString name = piece.trimmed();
            if (!name.isEmpty())
                names << name;
        }
        const bool known = std::any_of(columns.cbegin(), columns.cend(), [&](const Column_t& c) {
            if (c.languages.size() != names.size())
                return false;
            for (int i = 0; i < names.size(); ++i)
                if (c.languages[i].compare(names[i], Qt::CaseInsensitive) != 0)
                    return false;
            return true;
        });
        if (!known)
            columns.append({0, names});
    }
    return columns;
}

void DPFixedTextGridColumnsDlg::accept()
{
    m_columns = Parse(m_pList->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    QDialog::accept();
}

// ---- DPFixedTextImport -----------------------------------------------------------

DPFixedTextImport::DPFixedTextImport() = default;
DPFixedTextImport::~DPFixedTextImport() = default;

DPSpreadsheetBridge& DPFixedTextImport::Bridge()
{
    return m_pBridge ? *m_pBridge : DPSpreadsheetBridge::Process();
}

std::function<int(DPFixedTextImportDlg&)>& DPFixedTextImport::Ask()
{
    static std::function<int(DPFixedTextImportDlg&)> ask
        = [](DPFixedTextImportDlg& dialog) { return dialog.exec(); };
    return ask;
}

int DPFixedTextImport::Open(const QString& path, QWidget* parent)
{
    const auto refuse = [] {
        DResourceLanguage::MessageBoxA(FolionLoadString(15232), DMB::OK | DMB::ICONEXCLAMATION);
        return 0;
    };
    DPSpreadsheetBridge& bridge = Bridge();
    if (!bridge.Bind() || !bridge.XLSOpen(path))
        return refuse();
    const int count = bridge.XLSWorksheetCount();
    if (count <= 0 || count > 256)
        return refuse();
    DPFixedTextImportDlg dialog(parent);
    QList<int> positions;
    for (int i = 0; i < count; ++i) {
        QString name;
        if (bridge.XLSGetWorksheetName(i, name)) {
            dialog.m_sheets << name;
            positions << i;
        }
    }
    dialog.m_items = m_items;
    dialog.m_bModuleColumnAllowed = m_bModuleColumnAllowed;
    dialog.OnInitDialog();
    if (Ask()(dialog) != QDialog::Accepted)
        return 0;
    m_nSheet = positions.value(dialog.m_nSheet, 0);
    m_nRowCount = bridge.XLSGetUsedRangeNumRows(m_nSheet);
    if (m_nRowCount < 0 || m_nRowCount > maxRows)
        return refuse();
    m_nModuleColumn = std::clamp(dialog.m_nModuleColumn, 0, 256);
    m_nStandardColumn = std::clamp(dialog.m_nStandardColumn, 1, 256);
    m_nHeadingRows = std::clamp(dialog.m_nHeadingRows, 0, maxRows);
    m_items = dialog.m_items;
    return 1;
}

QString DPFixedTextImport::GetText(int row, int column)
{
    if (row < 1 || column < 1 || column > 256)
        return QString();
    QString text;
    if (!Bridge().XLSGetValue2Text(m_nSheet, row - 1, column - 1, text, true))
        return QString();
    return text.size() > maxCellText ? QString() : text;
}

int DPFixedTextImport::ImportRow(int row, DPFixedTextGrid::PrintFixedText& texts)
{
    const QString standard = DPFixedTextGrid::OneLine(GetText(row, m_nStandardColumn));
    if (standard.isEmpty())
        return 0;
    int written = 0;
    for (DPFixedTextGrid::FixedText& text : texts) {
        if (text.text.compare(standard, Qt::CaseInsensitive) != 0)
            continue;
        for (const LanguageItem_t& item : m_items) {
            if (item.column <= 0)
                continue;
            const QString value = GetText(row, item.column);
            if (value.isEmpty())
                continue;
            DPFixedTextGrid::WriteText(
                text, item.languages.isEmpty() ? nullptr : &item.languages, value);
            written = 1;
        }
    }
    return written;
}

void DPFixedTextImport::ImportInto(DPFixedTextGrid& grid)
{
    const int first = m_nHeadingRows + 1;
    if (!grid.m_bPerDocument) {
        for (int row = first; row <= m_nRowCount; ++row)
            if (!grid.m_texts.isEmpty())
                ImportRow(row, grid.m_texts[0]);
    } else if (m_nModuleColumn <= 0) {
        for (int row = first; row <= m_nRowCount; ++row)
            for (DPFixedTextGrid::PrintFixedText& list : grid.m_texts)
                ImportRow(row, list);
    } else {
        int document = -1;
        for (int row = first; row <= m_nRowCount; ++row) {
            const QString module = GetText(row, m_nModuleColumn).trimmed();
            if (!module.isEmpty()) {
                document = -1;
                for (int d = 0; grid.m_pPrinter && d < grid.m_pPrinter->PrintCount(); ++d)
                    if (grid.m_pPrinter->PrintGet(d)->GetName().compare(module, Qt::CaseInsensitive)
                        == 0) {
                        document = d;
                        break;
                    }
            }
            if (document >= 0 && document < grid.m_texts.size())
                ImportRow(row, grid.m_texts[document]);
        }
    }
    grid.m_bModified = 1;
    grid.Reload();
}

// ---- DPFixedTextImportGrid -------------------------------------------------------

DPFixedTextImportGrid::DPFixedTextImportGrid(QWidget* parent)
    : LattixRecord(parent)
{
    ColAdd(1, FolionLoadString(15060), 100);
    ColAdd(2, FolionLoadString(15003), 150);
    ColSetAutoResize(true);
    RowResetAttrib(7);
    RowResetDefaultAttrib(7);
}

DPFixedTextImportGrid::~DPFixedTextImportGrid()
{
    UnloadArray();
}

void DPFixedTextImportGrid::DataExchange(LattixData& data)
{
    DPFixedTextImport::LanguageItem_t* item = GetRecord(data.GetRow());
    if (!item)
        return;
    if (data.GetColumnId() == 1) {
        DGStaticData(data, item->caption);
    } else if (data.GetColumnId() == 2) {
        int index = std::clamp(item->column, 0, int(m_names.size()) - 1);
        DGComboData(data, m_names, index, false);
        item->column = index;
    }
}

// ---- DPFixedTextImportDlg --------------------------------------------------------

DPFixedTextImportDlg::DPFixedTextImportDlg(QWidget* parent)
    : QDialog(parent)
    , m_pSheet(new QComboBox(this))
    , m_pHeading(new QLineEdit(this))
    , m_pModule(new QComboBox(this))
    , m_pStandard(new QComboBox(this))
    , m_pGrid(new DPFixedTextImportGrid(this))
{
    setWindowTitle(FolionLoadString(15234));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Cartella:"), m_pSheet);
    form->addRow(QStringLiteral("Righe intestazione:"), m_pHeading);
    form->addRow(QStringLiteral("Colonna modulo:"), m_pModule);
    form->addRow(QStringLiteral("Standard:"), m_pStandard);
    form->addRow(m_pGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

DPFixedTextImportDlg::~DPFixedTextImportDlg()
{
    m_pGrid->UnloadArray();
}

void DPFixedTextImportDlg::OnInitDialog()
{
    m_pSheet->clear();
    m_pSheet->addItems(m_sheets);
    m_pSheet->setCurrentIndex(m_nSheet);
    const QStringList names = ColumnNames();
    m_pModule->clear();
    m_pModule->addItems(names);
    m_pStandard->clear();
    m_pStandard->addItems(names.mid(1));
    m_pGrid->m_names = names;
    m_pModule->setCurrentIndex(m_nModuleColumn);
    m_pStandard->setCurrentIndex(m_nStandardColumn - 1);
    m_pHeading->setText(QString::number(m_nHeadingRows));
    m_pGrid->LoadArray(&m_items, 0x40F, 0);
    m_pModule->setEnabled(m_bModuleColumnAllowed != 0);
}

void DPFixedTextImportDlg::accept()
{
    m_nSheet = std::max(0, m_pSheet->currentIndex());
    m_nModuleColumn = std::max(0, m_pModule->currentIndex());
    m_nStandardColumn = std::max(0, m_pStandard->currentIndex()) + 1;
    // The number at the start of the text; 0 when there is none.
    const QString text = m_pHeading->text().trimmed();
    int digits = 0;
    while (digits < text.size() && digits < 9 && text[digits].isDigit())
        ++digits;
    m_nHeadingRows = digits ? text.left(digits).toInt() : 0;
    QDialog::accept();
}
