#include <folion/DAvedeer.h>
#include <folion/DPExcelWriteArchive.h>
#include <folion/DPPage.h>
#include <folion/DPSpreadsheetBridge.h>
#include <folion/Folion.h>

#include <kernix/DResourceLanguage.h>

#include <scriba/ScribaDocument.h>

#include <QDate>
#include <QStringList>

#include <algorithm>

DPExcelWriteArchive::DPExcelWriteArchive(DAvedeer* printer, DPSpreadsheetBridge* bridge)
    : m_pPrinter(printer)
    , m_pBridge(bridge ? bridge : &DPSpreadsheetBridge::Process())
{
}

DPExcelWriteArchive::~DPExcelWriteArchive() = default;

int DPExcelWriteArchive::Open(const QString& file)
{
    m_strFile = file;
    if (!m_pBridge->Bind())
        return 0;
    if (!m_pBridge->XLSCreateNew() || !m_pBridge->XLSCreateNewWorkbook(1))
        return 0;
    return file.isEmpty() ? 0 : 1;
}

int DPExcelWriteArchive::Close()
{
    EndRow();
    if (m_strFile.isEmpty())
        return 0;
    if (m_pBridge->XLSSave(m_strFile)) {
        DResourceLanguage::MessageBoxA(FolionLoadString(15018).arg(m_strFile), DMB::OK);
        return 1;
    }
    DResourceLanguage::MessageBoxA(
        FolionLoadString(15017).arg(m_strFile), DMB::OK | DMB::ICONERROR);
    return 0;
}

void DPExcelWriteArchive::SetRow(int row, int rowEnd)
{
    EndRow();
    m_nRowStart = row;
    m_nRowEnd = rowEnd < 0 ? row : rowEnd;
}

void DPExcelWriteArchive::AddRow()
{
    EndRow();
    m_nRowStart = m_nRowEnd + 1;
    m_nRowEnd = m_nRowStart;
}

void DPExcelWriteArchive::BeginRow()
{
    AddRow();
    m_bBand = m_nRowStart == m_nRowEnd;
}

void DPExcelWriteArchive::EndRow()
{
    if (!m_bBand)
        return;
    m_bBand = false;
    if (m_cells.isEmpty()) {
        // Nothing printed: the next band takes the same worksheet row.
        m_nRowEnd = m_nRowStart - 1;
        return;
    }
    int height = 1;
    for (const BufferData_t& cell : std::as_const(m_cells))
        height = std::max(height, cell.lines);
    // Written in band mode, as the cells were collected.
    m_bBand = true;
    for (const BufferData_t& cell : std::as_const(m_cells)) {
        int first = m_nRowStart;
        if ((cell.alignment & DPPage::alignVMask) == DPPage::alignBottom)
            first = m_nRowStart + height - cell.lines;
        else if ((cell.alignment & DPPage::alignVMask) == DPPage::alignVCenter)
            first = m_nRowStart + (height - cell.lines) / 2;
        if (cell.value.typeId() == QMetaType::QStringList) {
            const QStringList lines = cell.value.toStringList();
            for (int k = 0; k < lines.size(); ++k)
                SetCellData(QVariant(lines[k]), first + k, cell.columnStart, first + k,
                    cell.columnEnd, cell.alignment);
        } else {
            SetCellData(cell.value, first, cell.columnStart, first, cell.columnEnd, cell.alignment);
        }
    }
    m_bBand = false;
    m_cells.clear();
    m_nRowEnd = m_nRowStart + height - 1;
}

void DPExcelWriteArchive::SetColumn(int column, int columnEnd)
{
    m_nColumnStart = column;
    m_nColumnEnd = columnEnd < 0 ? column : columnEnd;
}

void DPExcelWriteArchive::Collect(const QVariant& value, int lines, unsigned alignment)
{
    BufferData_t cell;
    cell.value = value;
    cell.columnStart = m_nColumnStart;
    cell.columnEnd = m_nColumnEnd;
    cell.lines = std::max(1, lines);
    cell.alignment = alignment;
    m_cells.append(cell);
}

void DPExcelWriteArchive::Text(const QString& text, unsigned alignment)
{
    QString value = text;
    value.replace(QLatin1Char('\t'), QStringLiteral("   "));
    if (m_bBand) {
        // A carriage return and a line feed together are one break.
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList lines = value.split(QLatin1Char('\n'));
        if (lines.size() == 1)
            Collect(QVariant(value), 1, alignment);
        else
            Collect(QVariant(lines), static_cast<int>(lines.size()), alignment);
        return;
    }
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    SetCellData(QVariant(value), m_nRowStart, m_nColumnStart, m_nRowEnd, m_nColumnEnd, alignment);
}

void DPExcelWriteArchive::Text(const ScribaDocument& document)
{
    QString text;
    document.WriteText(text);
    while (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    if (!text.isEmpty())
        Text(text, 0);
}

void DPExcelWriteArchive::Number(double value, unsigned alignment)
{
    if (m_bBand)
        Collect(QVariant(value), 1, alignment);
    else
        SetCellData(
            QVariant(value), m_nRowStart, m_nColumnStart, m_nRowEnd, m_nColumnEnd, alignment);
}

void DPExcelWriteArchive::DateTime(const CDate& date, unsigned alignment)
{
    if (!date.IsValid())
        return;
    const QVariant value(date.ToQDateTime());
    if (m_bBand)
        Collect(value, 1, alignment);
    else
        SetCellData(value, m_nRowStart, m_nColumnStart, m_nRowEnd, m_nColumnEnd, alignment);
}

QString DPExcelWriteArchive::GetRange(int column, int row)
{
    QString letters;
    if (column < 26) {
        letters = QChar(u'A' + column);
    } else {
        letters = QChar(u'@' + column / 26);
        letters += QChar(u'A' + column % 26);
    }
    return letters + QString::number(row);
}

int DPExcelWriteArchive::HorizontalCode(unsigned alignment)
{
    switch (alignment & DPPage::alignMask) {
    case DPPage::alignCenter:
        return 2;
    case DPPage::alignRight:
        return 3;
    case DPPage::alignJustify:
        return 5;
    default:
        return 0;
    }
}

void DPExcelWriteArchive::SetCellData(const QVariant& value, int rowStart, int columnStart,
    int rowEnd, int columnEnd, unsigned alignment)
{
    const bool several = rowEnd != rowStart || columnEnd != columnStart;
    QString range = GetRange(columnStart, rowStart);
    if (several)
        range += QLatin1Char(':') + GetRange(columnEnd, rowEnd);
    m_pBridge->XLSSetValue22(
        0, range, value, -1, HorizontalCode(alignment), 0, m_bBand ? 0 : 1, 0, -1, several);
}
