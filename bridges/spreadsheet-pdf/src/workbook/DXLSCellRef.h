#pragma once

// Cell and range references in the workbook's A1 notation, and the moving of a
// formula's references when rows are inserted.

#include <QString>

// Rows and columns of a worksheet, counted from 0.
constexpr int kXLSMaxRows = 1048576;
constexpr int kXLSMaxCols = 16384;

struct DXLSRange
{
    int r1 = 0;
    int c1 = 0;
    int r2 = 0;
    int c2 = 0;

    qint64 CellCount() const { return qint64(r2 - r1 + 1) * (c2 - c1 + 1); }
    bool Contains(int r, int c) const { return r >= r1 && r <= r2 && c >= c1 && c <= c2; }
    bool Intersects(const DXLSRange& o) const
    {
        return r1 <= o.r2 && o.r1 <= r2 && c1 <= o.c2 && o.c1 <= c2;
    }
    bool operator==(const DXLSRange&) const = default;
};

// "AB12" (letters in any case, "$" signs allowed) to a row and column from 0; false
// for anything else or a cell outside the sheet.
bool DXLSParseCell(QStringView text, int& row, int& col);
// "B3", "B3:D7" or either with a "Sheet!" prefix; corners put in order.
bool DXLSParseRange(QStringView text, DXLSRange& range);
QString DXLSColumnName(int col);
QString DXLSCellName(int row, int col);
QString DXLSRangeName(const DXLSRange& range);
// The formula with every reference to a row after `afterRow` (from 0) moved down by
// `count`, for references without a sheet or with the sheet named `sheet`; texts in
// quotes are left alone.
QString DXLSShiftFormulaRows(const QString& formula, int afterRow, int count, const QString& sheet);
