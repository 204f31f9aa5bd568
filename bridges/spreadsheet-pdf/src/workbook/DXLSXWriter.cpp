// New workbooks go through libxlsxwriter, which writes a file by name at close. It
// writes into a temporary file beside the target, which then replaces the target in
// one step: a failed save leaves the file that was there untouched, and reports 0.

#include "DXLSWorkbook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cstdio>

namespace {

// Characters that an XML part cannot hold are left out; a text longer than a cell
// holds is cut.
QByteArray CellText(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar ch : text)
        if (ch.unicode() >= 0x20 || ch == QLatin1Char('\t') || ch == QLatin1Char('\n')
            || ch == QLatin1Char('\r'))
            clean += ch;
    return clean.left(32767).toUtf8();
}

lxw_color_t Color(int rgb)
{
    // Zero means "no colour" to the writer: black has a value of its own.
    return rgb == 0 ? lxw_color_t(LXW_COLOR_BLACK) : lxw_color_t(rgb & 0xFFFFFF);
}

class FormatCache
{
public:
    explicit FormatCache(lxw_workbook* workbook)
        : m_workbook(workbook)
    {
    }

    lxw_format* Get(const DXLSFormat& f)
    {
        if (f.IsEmpty())
            return nullptr;
        const QString key = f.Key();
        if (lxw_format* format = m_formats.value(key))
            return format;
        lxw_format* format = workbook_add_format(m_workbook);
        if (f.fontName)
            format_set_font_name(format, CellText(*f.fontName).constData());
        if (f.fontSize && *f.fontSize > 0)
            format_set_font_size(format, *f.fontSize);
        if (f.bold && *f.bold)
            format_set_bold(format);
        if (f.italic && *f.italic)
            format_set_italic(format);
        if (f.underline && *f.underline)
            format_set_underline(format, LXW_UNDERLINE_SINGLE);
        if (f.fontColor)
            format_set_font_color(format, Color(*f.fontColor));
        if (f.fillColor) {
            format_set_pattern(format, LXW_PATTERN_SOLID);
            format_set_bg_color(format, Color(*f.fillColor));
        }
        if (f.hAlign) {
            static const uint8_t kH[]
                = {LXW_ALIGN_NONE, LXW_ALIGN_LEFT, LXW_ALIGN_CENTER, LXW_ALIGN_RIGHT};
            if (*f.hAlign >= 0 && *f.hAlign <= 3 && *f.hAlign != 0)
                format_set_align(format, kH[*f.hAlign]);
        }
        if (f.vAlign) {
            static const uint8_t kV[] = {LXW_ALIGN_VERTICAL_TOP, LXW_ALIGN_VERTICAL_CENTER,
                LXW_ALIGN_VERTICAL_BOTTOM, LXW_ALIGN_VERTICAL_JUSTIFY};
            if (*f.vAlign >= 0 && *f.vAlign <= 3)
                format_set_align(format, kV[*f.vAlign]);
        }
        if (f.numberFormat)
            format_set_num_format(format, CellText(*f.numberFormat).constData());
        using SetStyle = void (*)(lxw_format*, uint8_t);
        using SetColor = void (*)(lxw_format*, lxw_color_t);
        static const SetStyle kStyle[4]
            = {format_set_left, format_set_top, format_set_right, format_set_bottom};
        static const SetColor kColor[4] = {format_set_left_color, format_set_top_color,
            format_set_right_color, format_set_bottom_color};
        for (int side = 0; side < 4; ++side) {
            if (f.borderStyle[side])
                kStyle[side](format, uint8_t(qBound(0, *f.borderStyle[side], 7)));
            if (f.borderColor[side])
                kColor[side](format, Color(*f.borderColor[side]));
        }
        m_formats.insert(key, format);
        return format;
    }

private:
    lxw_workbook* m_workbook;
    QHash<QString, lxw_format*> m_formats;
};

QByteArray QuotedSheet(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return CellText(QLatin1Char('\'') + quoted + QLatin1Char('\''));
}

bool AddChart(
    lxw_workbook* workbook, lxw_worksheet* worksheet, const DXLSSheet& sheet, const DXLSChart& c)
{
    static const uint8_t kTypes[] = {LXW_CHART_COLUMN, LXW_CHART_BAR, LXW_CHART_LINE, LXW_CHART_PIE,
        LXW_CHART_AREA, LXW_CHART_SCATTER, LXW_CHART_DOUGHNUT, LXW_CHART_RADAR};
    lxw_chart* chart = workbook_add_chart(workbook, kTypes[qBound(0, c.type, 7)]);
    if (!chart)
        return false;
    const QByteArray sheetName = QuotedSheet(sheet.name);
    auto range = [&](int r1, int c1, int r2, int c2) -> QByteArray {
        return QByteArray("=") + sheetName + '!'
            + DXLSRangeName({r1, c1, r2, c2})
                  .replace(QRegularExpression(QStringLiteral("([A-Z]+)([0-9]+)")),
                      QStringLiteral("$\\1$\\2"))
                  .toUtf8();
    };
    const DXLSRange& d = c.data;
    if (c.seriesInRows) {
        for (int r = d.r1 + 1; r <= d.r2; ++r) {
            lxw_chart_series* series
                = chart_add_series(chart, range(d.r1, d.c1 + 1, d.r1, d.c2).constData(),
                    range(r, d.c1 + 1, r, d.c2).constData());
            if (series)
                chart_series_set_name(series, range(r, d.c1, r, d.c1).constData());
        }
    } else {
        for (int col = d.c1 + 1; col <= d.c2; ++col) {
            lxw_chart_series* series
                = chart_add_series(chart, range(d.r1 + 1, d.c1, d.r2, d.c1).constData(),
                    range(d.r1 + 1, col, d.r2, col).constData());
            if (series)
                chart_series_set_name(series, range(d.r1, col, d.r1, col).constData());
        }
    }
    if (!c.title.isEmpty())
        chart_title_set_name(chart, CellText(c.title).constData());
    if (!c.categoryTitle.isEmpty() && chart->x_axis)
        chart_axis_set_name(chart->x_axis, CellText(c.categoryTitle).constData());
    if (!c.valueTitle.isEmpty() && chart->y_axis)
        chart_axis_set_name(chart->y_axis, CellText(c.valueTitle).constData());
    if (!c.hasLegend)
        chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    // Beside the data, one column apart.
    return worksheet_insert_chart(
               worksheet, lxw_row_t(d.r1), lxw_col_t(qMin(d.c2 + 2, kXLSMaxCols - 1)), chart)
        == LXW_NO_ERROR;
}

bool WriteSheets(lxw_workbook* workbook, DXLSWorkbook& source)
{
    FormatCache formats(workbook);
    for (const DXLSSheet& sheet : source.Sheets()) {
        lxw_worksheet* worksheet
            = workbook_add_worksheet(workbook, CellText(sheet.name).constData());
        if (!worksheet)
            return false;
        for (const auto& [col, width] : sheet.widths)
            if (worksheet_set_column(worksheet, lxw_col_t(col), lxw_col_t(col), width, nullptr)
                != LXW_NO_ERROR)
                return false;
        // Merged areas first: merging writes blanks, the cells written after it win.
        for (const DXLSRange& m : sheet.merges) {
            const DXLSCell* first = sheet.Find(m.r1, m.c1);
            if (worksheet_merge_range(worksheet, lxw_row_t(m.r1), lxw_col_t(m.c1), lxw_row_t(m.r2),
                    lxw_col_t(m.c2), "", first ? formats.Get(first->format) : nullptr)
                != LXW_NO_ERROR)
                return false;
        }
        for (const auto& [key, cell] : sheet.cells) {
            const lxw_row_t r = lxw_row_t(DXLSSheet::RowOf(key));
            const lxw_col_t c = lxw_col_t(DXLSSheet::ColOf(key));
            lxw_format* format = formats.Get(cell.format);
            lxw_error error = LXW_NO_ERROR;
            if (!cell.formula.isEmpty()) {
                error = worksheet_write_formula(
                    worksheet, r, c, CellText(cell.formula).constData(), format);
            } else {
                switch (cell.kind) {
                case DXLSCell::kindNumber:
                    error = worksheet_write_number(worksheet, r, c, cell.number, format);
                    break;
                case DXLSCell::kindText:
                case DXLSCell::kindError:
                    error = worksheet_write_string(
                        worksheet, r, c, CellText(cell.text).constData(), format);
                    break;
                case DXLSCell::kindBoolean:
                    error = worksheet_write_boolean(worksheet, r, c, cell.number != 0, format);
                    break;
                case DXLSCell::kindEmpty:
                    if (format)
                        error = worksheet_write_blank(worksheet, r, c, format);
                    break;
                }
            }
            if (error != LXW_NO_ERROR)
                return false;
        }
        if (sheet.autoFilter) {
            const DXLSRange& f = *sheet.autoFilter;
            if (worksheet_autofilter(
                    worksheet, lxw_row_t(f.r1), lxw_col_t(f.c1), lxw_row_t(f.r2), lxw_col_t(f.c2))
                != LXW_NO_ERROR)
                return false;
        }
        for (const DXLSChart& chart : sheet.charts)
            if (!AddChart(workbook, worksheet, sheet, chart))
                return false;
    }
    return true;
}

// The writer stores 0 as the result of every formula, and a reading program that
// trusts stored results would show 0: the package is passed once more through the
// template writer, which leaves the results out so that they are computed on opening.
bool WithoutFormulaResults(const DXLSWorkbook& source, const QString& path)
{
    bool formulas = false;
    for (const DXLSSheet& sheet : const_cast<DXLSWorkbook&>(source).Sheets())
        for (const auto& [key, cell] : sheet.cells)
            formulas = formulas || !cell.formula.isEmpty();
    if (!formulas)
        return true;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    DXLSWorkbook written;
    if (!written.ReadPackage(file.readAll()))
        return false;
    file.close();
    for (DXLSSheet& sheet : written.Sheets())
        sheet.changed = true;
    const QByteArray bytes = DXLSWriteTemplate(written);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size() && file.flush();
}

} // namespace

bool DXLSWriteNew(DXLSWorkbook& source, const QString& path)
{
    const QFileInfo target(path);
    if (target.isDir())
        return false;
    QTemporaryFile temporary(target.absolutePath() + QStringLiteral("/.quarnet-XXXXXX.xlsx"));
    if (!temporary.open())
        return false;
    temporary.close();
    const QByteArray temporaryName = QFile::encodeName(temporary.fileName());

    lxw_workbook* workbook = workbook_new(temporaryName.constData());
    if (!workbook)
        return false;
    const bool written = WriteSheets(workbook, source);
    const bool closed = workbook_close(workbook) == LXW_NO_ERROR;
    if (!written || !closed)
        return false;
    if (!WithoutFormulaResults(source, temporary.fileName()))
        return false;
    temporary.setPermissions(
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(
            temporaryName.constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0)
        return false;
    temporary.setAutoRemove(false);
    return true;
}
