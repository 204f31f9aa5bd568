// The engine works on the cell map alone; how a workbook came in (new, .xlsx, .xls)
// matters only when it is read and when it is written. Cells that an opened package
// holds keep their element until the bridge changes them, so the package writer can
// put back untouched cells exactly as they were.

#include "DXLSWorkbook.h"

#include "DXLSNumberFormat.h"
#include "DXLSXml.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <freexl.h>
#include <libxml/tree.h>

DXLSXmlDoc::~DXLSXmlDoc()
{
    if (doc)
        xmlFreeDoc(doc);
}

bool DXLSFormat::IsEmpty() const
{
    for (int i = 0; i < 4; ++i)
        if (borderStyle[i] || borderColor[i])
            return false;
    return !fontName && !fontSize && !bold && !italic && !underline && !fontColor && !fillColor
        && !hAlign && !vAlign && !numberFormat;
}

void DXLSFormat::Merge(const DXLSFormat& over)
{
    auto take = [](auto& mine, const auto& theirs) {
        if (theirs)
            mine = theirs;
    };
    take(fontName, over.fontName);
    take(fontSize, over.fontSize);
    take(bold, over.bold);
    take(italic, over.italic);
    take(underline, over.underline);
    take(fontColor, over.fontColor);
    take(fillColor, over.fillColor);
    take(hAlign, over.hAlign);
    take(vAlign, over.vAlign);
    take(numberFormat, over.numberFormat);
    for (int i = 0; i < 4; ++i) {
        take(borderStyle[i], over.borderStyle[i]);
        take(borderColor[i], over.borderColor[i]);
    }
}

QString DXLSFormat::Key() const
{
    QString key;
    auto add = [&key](const auto& value) {
        key += QLatin1Char('|');
        if (value)
            key += QVariant::fromValue(*value).toString();
        else
            key += QLatin1Char('-');
    };
    add(fontName);
    add(fontSize);
    add(bold);
    add(italic);
    add(underline);
    add(fontColor);
    add(fillColor);
    add(hAlign);
    add(vAlign);
    add(numberFormat);
    for (int i = 0; i < 4; ++i) {
        add(borderStyle[i]);
        add(borderColor[i]);
    }
    return key;
}

const DXLSCell* DXLSSheet::Find(int row, int col) const
{
    const auto it = cells.find(Key(row, col));
    return it == cells.end() ? nullptr : &it->second;
}

DXLSCell& DXLSSheet::At(int row, int col)
{
    return cells[Key(row, col)];
}

DXLSWorkbook::DXLSWorkbook() = default;
DXLSWorkbook::~DXLSWorkbook() = default;

int DXLSWorkbook::CreateNewXLSFile()
{
    m_origin = originNew;
    m_readOnly = false;
    m_sheets.clear();
    m_styles.clear();
    m_package = Package();
    return 1;
}

int DXLSWorkbook::CreateNewWorkbook(int sheets)
{
    if (m_origin != originNew || !m_sheets.empty() || sheets < 1 || sheets > 255)
        return 0;
    for (int i = 1; i <= sheets; ++i) {
        DXLSSheet sheet;
        sheet.name = QStringLiteral("Foglio%1").arg(i);
        m_sheets.push_back(std::move(sheet));
    }
    return 1;
}

int DXLSWorkbook::OpenXLSFile(const QString& path, bool readOnly)
{
    CreateNewXLSFile();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return 0;
    const QByteArray bytes = file.readAll();
    file.close();
    bool ok = false;
    if (bytes.startsWith("PK\x03\x04")) {
        ok = ReadPackage(bytes);
    } else if (bytes.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        ok = ReadXls(path);
        if (ok)
            m_origin = originXls;
    }
    if (!ok) {
        CreateNewXLSFile();
        return 0;
    }
    m_readOnly = readOnly;
    return 1;
}

bool DXLSWorkbook::ReadPackage(const QByteArray& bytes)
{
    CreateNewXLSFile();
    if (!DXLSReadPackage(bytes, m_package, m_sheets)) {
        CreateNewXLSFile();
        return false;
    }
    m_origin = originXlsx;
    return true;
}

bool DXLSWorkbook::ReadXls(const QString& path)
{
    const void* handle = nullptr;
    if (freexl_open(QFile::encodeName(path).constData(), &handle) != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        return false;
    }
    bool ok = true;
    unsigned int count = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count > 4096)
        ok = false;
    qint64 cellCount = 0;
    for (unsigned short index = 0; ok && index < count; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        if (freexl_get_worksheet_name(handle, index, &name) != FREEXL_OK
            || freexl_select_active_worksheet(handle, index) != FREEXL_OK
            || freexl_worksheet_dimensions(handle, &rows, &cols) != FREEXL_OK) {
            ok = false;
            break;
        }
        DXLSSheet sheet;
        sheet.name = QString::fromUtf8(name ? name : "");
        rows = qMin<unsigned int>(rows, kXLSMaxRows);
        for (unsigned int r = 0; ok && r < rows; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue value {};
                if (freexl_get_cell_value(handle, r, c, &value) != FREEXL_OK) {
                    ok = false;
                    break;
                }
                DXLSCell cell;
                switch (value.type) {
                case FREEXL_CELL_INT:
                    cell.kind = DXLSCell::kindNumber;
                    cell.number = value.value.int_value;
                    break;
                case FREEXL_CELL_DOUBLE:
                    cell.kind = DXLSCell::kindNumber;
                    cell.number = value.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                    cell.kind = DXLSCell::kindText;
                    cell.text = QString::fromUtf8(value.value.text_value);
                    break;
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME: {
                    const QString text = QString::fromUtf8(value.value.text_value);
                    QDateTime date;
                    // Read as universal time: a local time could fall in a daylight
                    // saving gap.
                    if (value.type == FREEXL_CELL_DATE)
                        date = QDateTime(
                            QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0), Qt::UTC);
                    else if (value.type == FREEXL_CELL_DATETIME)
                        date = QDateTime(QDate::fromString(text.left(10), Qt::ISODate),
                            QTime::fromString(text.mid(11, 8), QStringLiteral("HH:mm:ss")),
                            Qt::UTC);
                    else
                        date = QDateTime(QDate(1899, 12, 31),
                            QTime::fromString(text.left(8), QStringLiteral("HH:mm:ss")), Qt::UTC);
                    if (!date.isValid())
                        continue;
                    cell.kind = DXLSCell::kindNumber;
                    cell.number = value.type == FREEXL_CELL_TIME
                        ? date.time().msecsSinceStartOfDay() / 86400000.0
                        : DXLSDateToSerial(date);
                    cell.format.numberFormat = value.type == FREEXL_CELL_DATE
                        ? QStringLiteral("dd/mm/yyyy")
                        : value.type == FREEXL_CELL_TIME ? QStringLiteral("hh:mm:ss")
                                                         : QStringLiteral("dd/mm/yyyy hh:mm");
                    break;
                }
                default:
                    continue;
                }
                if (++cellCount > kMaxCells) {
                    ok = false;
                    break;
                }
                sheet.cells[DXLSSheet::Key(int(r), c)] = cell;
            }
        }
        m_sheets.push_back(std::move(sheet));
    }
    freexl_close(handle);
    return ok && !m_sheets.empty();
}

int DXLSWorkbook::SaveXLSFile(const QString& path, int version)
{
    if (version != 0 || m_readOnly || m_sheets.empty() || path.isEmpty())
        return 0;
    if (m_origin == originXlsx) {
        const QByteArray bytes = DXLSWriteTemplate(*this);
        if (bytes.isEmpty())
            return 0;
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 0;
        return file.commit() ? 1 : 0;
    }
    return DXLSWriteNew(*this, path) ? 1 : 0;
}

DXLSSheet* DXLSWorkbook::Sheet(int pos)
{
    if (pos < 0 || pos >= int(m_sheets.size()))
        return nullptr;
    return &m_sheets[size_t(pos)];
}

QString DXLSWorkbook::WorksheetName(int pos) const
{
    if (pos < 0 || pos >= int(m_sheets.size()))
        return QString();
    return m_sheets[size_t(pos)].name;
}

int DXLSWorkbook::SetWorksheetName(int pos, const QString& name)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet || name.trimmed().isEmpty() || name.size() > 31
        || name.contains(QRegularExpression(QStringLiteral("[\\[\\]:*?/\\\\]"))))
        return 0;
    for (int i = 0; i < int(m_sheets.size()); ++i)
        if (i != pos && m_sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return 0;
    sheet->name = name;
    sheet->changed = true;
    return 1;
}

bool DXLSWorkbook::UsedRange(int pos, DXLSRange& range) const
{
    if (pos < 0 || pos >= int(m_sheets.size()))
        return false;
    bool any = false;
    for (const auto& [key, cell] : m_sheets[size_t(pos)].cells) {
        if (!cell.HasContent())
            continue;
        const int r = DXLSSheet::RowOf(key);
        const int c = DXLSSheet::ColOf(key);
        if (!any) {
            range = {r, c, r, c};
            any = true;
        } else {
            range.r1 = qMin(range.r1, r);
            range.r2 = qMax(range.r2, r);
            range.c1 = qMin(range.c1, c);
            range.c2 = qMax(range.c2, c);
        }
    }
    return any;
}

void DXLSWorkbook::Touch(DXLSSheet& sheet, DXLSCell& cell)
{
    cell.original = nullptr;
    sheet.changed = true;
}

namespace {

// Calls fn for each cell that the sheet holds inside the range, row by row.
template <typename Fn> void ForEachExisting(DXLSSheet& sheet, const DXLSRange& range, Fn fn)
{
    for (int r = range.r1; r <= range.r2; ++r) {
        auto it = sheet.cells.lower_bound(DXLSSheet::Key(r, range.c1));
        const auto end = sheet.cells.upper_bound(DXLSSheet::Key(r, range.c2));
        while (it != end) {
            auto next = std::next(it);
            fn(it);
            it = next;
        }
        // Skip rows without cells quickly.
        const auto after = sheet.cells.lower_bound(DXLSSheet::Key(r + 1, 0));
        if (after == sheet.cells.end())
            break;
        r = qMax(r, DXLSSheet::RowOf(after->first) - 1);
    }
}

void AddMerge(DXLSSheet& sheet, const DXLSRange& range)
{
    sheet.merges.removeIf([&](const DXLSRange& m) { return m.Intersects(range); });
    sheet.merges.append(range);
}

} // namespace

int DXLSWorkbook::SetValue(int pos, const DXLSRange& range, bool merge, ValueKind kind,
    double number, const QString& text, const DXLSFormat& format, int width)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    const bool merged = merge && range.CellCount() > 1;
    if (merged)
        AddMerge(*sheet, range);
    DXLSFormat shown = format;
    if (kind == valueDate && !shown.numberFormat)
        shown.numberFormat = QStringLiteral("dd/mm/yyyy");
    for (int r = range.r1; r <= range.r2; ++r) {
        for (int c = range.c1; c <= range.c2; ++c) {
            DXLSCell& cell = sheet->At(r, c);
            Touch(*sheet, cell);
            cell.format.Merge(shown);
            if (merged && (r != range.r1 || c != range.c1)) {
                cell.kind = DXLSCell::kindEmpty;
                cell.formula.clear();
                cell.text.clear();
                continue;
            }
            cell.formula.clear();
            cell.text.clear();
            cell.number = 0;
            switch (kind) {
            case valueText:
                cell.kind = text.isEmpty() ? DXLSCell::kindEmpty : DXLSCell::kindText;
                cell.text = text;
                break;
            case valueNumber:
            case valueDate:
                cell.kind = DXLSCell::kindNumber;
                cell.number = number;
                break;
            case valueBoolean:
                cell.kind = DXLSCell::kindBoolean;
                cell.number = number != 0 ? 1 : 0;
                break;
            case valueClear:
                cell.kind = DXLSCell::kindEmpty;
                break;
            }
        }
    }
    if (width >= 0)
        for (int c = range.c1; c <= range.c2; ++c)
            sheet->widths[c] = qMin(width, 255);
    return 1;
}

int DXLSWorkbook::SetFormula(int pos, const DXLSRange& range, bool merge, const QString& formula)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    QString text = formula.trimmed();
    if (text.startsWith(QLatin1Char('=')))
        text.remove(0, 1);
    if (text.isEmpty())
        return 0;
    DXLSRange target = range;
    if (merge && range.CellCount() > 1) {
        AddMerge(*sheet, range);
        target.r2 = target.r1;
        target.c2 = target.c1;
    }
    for (int r = target.r1; r <= target.r2; ++r) {
        for (int c = target.c1; c <= target.c2; ++c) {
            DXLSCell& cell = sheet->At(r, c);
            Touch(*sheet, cell);
            cell.kind = DXLSCell::kindEmpty;
            cell.text.clear();
            cell.number = 0;
            cell.formula = text;
        }
    }
    return 1;
}

int DXLSWorkbook::SetFormat(int pos, const DXLSRange& range, const DXLSFormat& format)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    for (int r = range.r1; r <= range.r2; ++r) {
        for (int c = range.c1; c <= range.c2; ++c) {
            DXLSCell& cell = sheet->At(r, c);
            Touch(*sheet, cell);
            cell.format.Merge(format);
        }
    }
    return 1;
}

int DXLSWorkbook::UseStyle(int pos, const DXLSRange& range, int index)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet || index < 1 || index > m_styles.size())
        return 0;
    const DXLSStyleDef& style = m_styles.at(index - 1);
    for (int r = range.r1; r <= range.r2; ++r) {
        for (int c = range.c1; c <= range.c2; ++c) {
            DXLSCell& cell = sheet->At(r, c);
            Touch(*sheet, cell);
            cell.format = style.format;
        }
    }
    if (style.width >= 0)
        for (int c = range.c1; c <= range.c2; ++c)
            sheet->widths[c] = qMin(style.width, 255);
    return 1;
}

int DXLSWorkbook::SetBorders(int pos, const DXLSRange& range, const int* styles, const int* colors)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    for (int r = range.r1; r <= range.r2; ++r) {
        for (int c = range.c1; c <= range.c2; ++c) {
            const bool edge[4] = {c == range.c1, r == range.r1, c == range.c2, r == range.r2};
            if (!edge[0] && !edge[1] && !edge[2] && !edge[3])
                continue;
            DXLSCell& cell = sheet->At(r, c);
            Touch(*sheet, cell);
            for (int side = 0; side < 4; ++side) {
                if (!edge[side] || styles[side] < 0)
                    continue;
                cell.format.borderStyle[side] = qBound(0, styles[side], 7);
                if (colors[side] >= 0)
                    cell.format.borderColor[side] = colors[side];
            }
        }
    }
    return 1;
}

int DXLSWorkbook::Clear(int pos, const DXLSRange& range, int how)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet || how < 0 || how > 2)
        return 0;
    ForEachExisting(*sheet, range, [&](auto it) {
        DXLSCell& cell = it->second;
        if (how == 2) {
            sheet->cells.erase(it);
            sheet->changed = true;
            return;
        }
        Touch(*sheet, cell);
        if (how == 0) {
            cell.kind = DXLSCell::kindEmpty;
            cell.text.clear();
            cell.formula.clear();
            cell.number = 0;
        } else {
            cell.format = DXLSFormat();
            cell.baseStyle = -1;
        }
    });
    if (how != 0) {
        sheet->merges.removeIf([&](const DXLSRange& m) { return m.Intersects(range); });
        sheet->changed = true;
    }
    return 1;
}

int DXLSWorkbook::CopyRange(int pos, const DXLSRange& from, const DXLSRange& to)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    const int rows = from.r2 - from.r1;
    const int cols = from.c2 - from.c1;
    if (to.r1 + rows >= kXLSMaxRows || to.c1 + cols >= kXLSMaxCols)
        return 0;
    std::map<qint64, DXLSCell> copied;
    ForEachExisting(*sheet, from, [&](auto it) {
        DXLSCell cell = it->second;
        cell.original = nullptr;
        const int r = DXLSSheet::RowOf(it->first) - from.r1 + to.r1;
        const int c = DXLSSheet::ColOf(it->first) - from.c1 + to.c1;
        copied[DXLSSheet::Key(r, c)] = cell;
    });
    const DXLSRange target {to.r1, to.c1, to.r1 + rows, to.c1 + cols};
    ForEachExisting(*sheet, target, [&](auto it) { sheet->cells.erase(it); });
    for (auto& [key, cell] : copied)
        sheet->cells[key] = cell;
    const QList<DXLSRange> merges = sheet->merges;
    for (const DXLSRange& m : merges) {
        if (m.r1 >= from.r1 && m.r2 <= from.r2 && m.c1 >= from.c1 && m.c2 <= from.c2)
            AddMerge(*sheet,
                {m.r1 - from.r1 + to.r1, m.c1 - from.c1 + to.c1, m.r2 - from.r1 + to.r1,
                    m.c2 - from.c1 + to.c1});
    }
    sheet->changed = true;
    return 1;
}

namespace {

void ShiftRange(DXLSRange& range, int row, int count)
{
    if (range.r1 > row)
        range.r1 += count;
    if (range.r2 > row)
        range.r2 += count;
}

} // namespace

int DXLSWorkbook::AppendRowsAfter(int pos, int row, int count, bool copyFormat)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet || row < -1 || row >= kXLSMaxRows || count < 1 || count >= kXLSMaxRows)
        return 0;
    if (!sheet->cells.empty() && DXLSSheet::RowOf(sheet->cells.rbegin()->first) > row
        && DXLSSheet::RowOf(sheet->cells.rbegin()->first) + count >= kXLSMaxRows)
        return 0;
    if (!sheet->rows.empty() && sheet->rows.rbegin()->first > row
        && sheet->rows.rbegin()->first + count >= kXLSMaxRows)
        return 0;

    std::map<qint64, DXLSCell> cells;
    for (auto& [key, cell] : sheet->cells) {
        int r = DXLSSheet::RowOf(key);
        if (r > row)
            r += count;
        if (!cell.formula.isEmpty())
            cell.formula = DXLSShiftFormulaRows(cell.formula, row, count, sheet->name);
        if (cell.original) {
            // The untouched cell keeps its element; its formula moves with the rows.
            if (xmlNodePtr f = DXLSXml::Child(cell.original, "f")) {
                const QString text = DXLSXml::Text(f);
                if (!text.isEmpty()) {
                    // Set as plain text: the formula's "&" is no entity reference.
                    xmlNodeSetContent(f, nullptr);
                    xmlNodeAddContent(f,
                        BAD_CAST DXLSShiftFormulaRows(text, row, count, sheet->name)
                            .toUtf8()
                            .constData());
                }
                DXLSRange ref;
                if (DXLSXml::HasAttr(f, "ref") && DXLSParseRange(DXLSXml::Attr(f, "ref"), ref)) {
                    ShiftRange(ref, row, count);
                    DXLSXml::SetAttr(f, "ref", DXLSRangeName(ref));
                }
            }
        }
        cells[DXLSSheet::Key(r, DXLSSheet::ColOf(key))] = std::move(cell);
    }
    sheet->cells = std::move(cells);

    std::map<int, _xmlNode*> rows;
    for (const auto& [r, node] : sheet->rows)
        rows[r > row ? r + count : r] = node;
    sheet->rows = std::move(rows);

    if (copyFormat && row >= 0) {
        const auto model = sheet->rows.find(row);
        for (int i = 1; i <= count; ++i)
            if (model != sheet->rows.end())
                sheet->rows[row + i] = model->second;
        const auto begin = sheet->cells.lower_bound(DXLSSheet::Key(row, 0));
        const auto end = sheet->cells.lower_bound(DXLSSheet::Key(row + 1, 0));
        QList<std::pair<int, DXLSCell>> formats;
        for (auto it = begin; it != end; ++it) {
            DXLSCell blank;
            blank.baseStyle = it->second.baseStyle;
            blank.format = it->second.format;
            formats.append({DXLSSheet::ColOf(it->first), blank});
        }
        for (int i = 1; i <= count; ++i)
            for (const auto& [c, blank] : formats)
                sheet->cells[DXLSSheet::Key(row + i, c)] = blank;
    }

    for (DXLSRange& m : sheet->merges)
        ShiftRange(m, row, count);
    if (sheet->autoFilter)
        ShiftRange(*sheet->autoFilter, row, count);
    sheet->changed = true;
    return 1;
}

int DXLSWorkbook::CreateNewChart(int pos, const DXLSChart& chart)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet || m_origin == originXlsx || chart.type < 0 || chart.type > 7
        || chart.data.r2 == chart.data.r1 || chart.data.c2 == chart.data.c1
        || sheet->charts.size() >= 100)
        return 0;
    sheet->charts.append(chart);
    return 1;
}

int DXLSWorkbook::CreateNewAutofilter(int pos, const DXLSRange& range)
{
    DXLSSheet* sheet = Sheet(pos);
    if (!sheet)
        return 0;
    sheet->autoFilter = range;
    sheet->changed = true;
    return 1;
}

const DXLSCell* DXLSWorkbook::Cell(int pos, int row, int col) const
{
    if (pos < 0 || pos >= int(m_sheets.size()))
        return nullptr;
    return m_sheets[size_t(pos)].Find(row, col);
}

QString DXLSWorkbook::NumberFormatOf(const DXLSCell& cell) const
{
    if (cell.format.numberFormat)
        return *cell.format.numberFormat;
    if (cell.baseStyle >= 0 && cell.baseStyle < m_package.styleFormats.size()) {
        const int id = m_package.styleFormats.at(cell.baseStyle);
        const QString custom = m_package.numberFormats.value(id);
        if (!custom.isEmpty())
            return custom;
        const QString builtin = DXLSBuiltinFormat(id);
        if (!builtin.isEmpty())
            return builtin;
    }
    return QStringLiteral("General");
}

QString DXLSWorkbook::DisplayText(const DXLSCell& cell) const
{
    switch (cell.kind) {
    case DXLSCell::kindNumber: {
        const QString format = NumberFormatOf(cell);
        const bool date = DXLSIsDateFormat(format);
        return DXLSFormatValue(cell.number + (date && m_package.date1904 ? 1462 : 0), format);
    }
    case DXLSCell::kindBoolean:
        return cell.number != 0 ? QStringLiteral("VERO") : QStringLiteral("FALSO");
    case DXLSCell::kindText:
    case DXLSCell::kindError:
        return cell.text;
    case DXLSCell::kindEmpty:
        break;
    }
    return QString();
}

QString DXLSWorkbook::ValueText(const DXLSCell& cell, bool serialDates) const
{
    if (cell.kind != DXLSCell::kindNumber)
        return DisplayText(cell);
    if (!serialDates && DXLSIsDateFormat(NumberFormatOf(cell))) {
        const QDateTime date = DXLSSerialToDate(cell.number + (m_package.date1904 ? 1462 : 0));
        if (date.isValid())
            return date.time().msecsSinceStartOfDay() == 0
                ? date.toString(QStringLiteral("dd/MM/yyyy"))
                : date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    return DXLSPlainNumber(cell.number);
}

int DXLSWorkbook::AddDefStyle(const DXLSStyleDef& style)
{
    m_styles.append(style);
    return int(m_styles.size());
}
