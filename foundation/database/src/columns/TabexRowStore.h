#pragma once

// The rows of an open recordset, held column by column in typed arrays: whole
// numbers and doubles as 8-byte values, texts as UTF-8 in one block per column,
// nulls as bits, and only values of other kinds (dates, byte arrays, GUIDs) as
// variants. A column takes its kind from the first value it receives and falls
// back to variants when a later value does not fit (SQLite keeps any value in
// any column). Rows are never moved: a deleted row is only marked, so a row's
// position stays its identity until the rows are read again.
//
// The rows are read again into a new store, never into one that other
// recordsets share: those keep the rows (and positions) they work on, and take
// the new store, which the old one names, when they read again themselves.

#include <QByteArray>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TabexRowStore
{
public:
    void Reset(int columns);
    void Reserve(qsizetype rows);
    int Columns() const { return int(m_columns.size()); }
    qsizetype Rows() const { return m_nRows; }
    qsizetype LiveRows() const { return m_nRows - m_nDeleted; }

    // A new row of nulls; its position.
    qsizetype Append();
    QVariant Get(qsizetype row, int column) const;
    // A whole number without building a variant; 0 for null or another kind.
    qint64 GetInt(qsizetype row, int column) const;
    bool IsNull(qsizetype row, int column) const { return m_columns[column].nulls[row]; }
    void Set(qsizetype row, int column, const QVariant& value);

    bool IsDeleted(qsizetype row) const { return m_deleted[row]; }
    void Delete(qsizetype row);
    void Restore(qsizetype row);

    // Bytes held, for the memory figures of the benchmark.
    qsizetype Bytes() const;

    // The store that holds the same query's rows read again, if any.
    std::shared_ptr<TabexRowStore> Replacement() const { return m_replacement.lock(); }
    void SetReplacement(const std::shared_ptr<TabexRowStore>& store) { m_replacement = store; }

private:
    enum Kind : unsigned char { kindNone, kindInt, kindBool, kindDouble, kindText, kindVariant };
    struct Column
    {
        Kind kind = kindNone;
        int meta = 0; // the Qt type the values are given back as
        std::vector<qint64> ints; // whole numbers, booleans, and text offset/length
        std::vector<double> doubles;
        std::vector<QVariant> variants;
        std::vector<bool> nulls;
        std::string text; // the UTF-8 texts of a text column, one after the other
    };

    static Kind KindOf(int meta);
    void Become(Column& column, Kind kind, int meta);
    void ToVariants(Column& column);
    QVariant Value(const Column& column, qsizetype row) const;

    std::vector<Column> m_columns;
    std::vector<bool> m_deleted;
    qsizetype m_nRows = 0;
    qsizetype m_nDeleted = 0;
    std::weak_ptr<TabexRowStore> m_replacement;
};
