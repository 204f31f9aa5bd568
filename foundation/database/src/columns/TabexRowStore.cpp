#include "TabexRowStore.h"

namespace {

// A text is kept as its offset in the column's block (40 bits) and its length
// in bytes (24 bits); a longer text makes the column a column of variants.
constexpr qint64 kMaxText = (qint64(1) << 24) - 1;
constexpr qint64 kMaxOffset = (qint64(1) << 40) - 1;

} // namespace

void TabexRowStore::Reset(int columns)
{
    m_columns.assign(size_t(columns), Column());
    m_deleted.clear();
    m_nRows = 0;
    m_nDeleted = 0;
}

void TabexRowStore::Reserve(qsizetype rows)
{
    m_deleted.reserve(size_t(rows));
    for (Column& c : m_columns)
        c.nulls.reserve(size_t(rows));
}

qsizetype TabexRowStore::Append()
{
    for (Column& c : m_columns) {
        c.nulls.push_back(true);
        switch (c.kind) {
        case kindNone:
            break;
        case kindInt:
        case kindBool:
        case kindText:
            c.ints.push_back(0);
            break;
        case kindDouble:
            c.doubles.push_back(0);
            break;
        case kindVariant:
            c.variants.emplace_back();
            break;
        }
    }
    m_deleted.push_back(false);
    return m_nRows++;
}

void TabexRowStore::Delete(qsizetype row)
{
    if (m_deleted[row])
        return;
    m_deleted[row] = true;
    ++m_nDeleted;
}

void TabexRowStore::Restore(qsizetype row)
{
    if (!m_deleted[row])
        return;
    m_deleted[row] = false;
    --m_nDeleted;
}

TabexRowStore::Kind TabexRowStore::KindOf(int meta)
{
    switch (meta) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::UChar:
    case QMetaType::SChar:
        return kindInt;
    case QMetaType::Bool:
        return kindBool;
    case QMetaType::Double:
        return kindDouble;
    case QMetaType::QString:
        return kindText;
    default:
        return kindVariant;
    }
}

void TabexRowStore::Become(Column& c, Kind kind, int meta)
{
    c.kind = kind;
    c.meta = meta;
    const size_t n = size_t(m_nRows);
    switch (kind) {
    case kindInt:
    case kindBool:
    case kindText:
        c.ints.assign(n, 0);
        break;
    case kindDouble:
        c.doubles.assign(n, 0);
        break;
    default:
        c.variants.assign(n, QVariant());
        break;
    }
}

void TabexRowStore::ToVariants(Column& c)
{
    std::vector<QVariant> values(static_cast<size_t>(m_nRows));
    for (qsizetype r = 0; r < m_nRows; ++r)
        values[size_t(r)] = Value(c, r);
    c.ints = {};
    c.doubles = {};
    c.text = {};
    c.variants = std::move(values);
    c.kind = kindVariant;
}

void TabexRowStore::Set(qsizetype row, int column, const QVariant& value)
{
    Column& c = m_columns[size_t(column)];
    if (value.isNull()) {
        if (c.kind == kindNone && value.metaType().isValid())
            c.meta = value.metaType().id();
        if (c.kind == kindVariant)
            c.variants[size_t(row)] = QVariant();
        c.nulls[size_t(row)] = true;
        return;
    }
    const int meta = value.metaType().id();
    if (c.kind == kindNone)
        Become(c, KindOf(meta), meta);
    else if (c.kind != kindVariant && meta != c.meta)
        ToVariants(c);
    switch (c.kind) {
    case kindInt:
        c.ints[size_t(row)] = value.toLongLong();
        break;
    case kindBool:
        c.ints[size_t(row)] = value.toBool();
        break;
    case kindDouble:
        c.doubles[size_t(row)] = value.toDouble();
        break;
    case kindText: {
        const QByteArray utf8 = value.toString().toUtf8();
        const qint64 offset = qint64(c.text.size());
        if (utf8.size() > kMaxText || offset > kMaxOffset) {
            ToVariants(c);
            c.variants[size_t(row)] = value;
            break;
        }
        c.text.append(utf8.constData(), size_t(utf8.size()));
        c.ints[size_t(row)] = (offset << 24) | utf8.size();
        break;
    }
    default:
        c.variants[size_t(row)] = value;
        break;
    }
    c.nulls[size_t(row)] = false;
}

QVariant TabexRowStore::Value(const Column& c, qsizetype row) const
{
    if (c.nulls[size_t(row)])
        return c.meta ? QVariant(QMetaType(c.meta)) : QVariant();
    switch (c.kind) {
    case kindInt: {
        const qint64 v = c.ints[size_t(row)];
        switch (c.meta) {
        case QMetaType::Int:
            return QVariant(int(v));
        case QMetaType::UInt:
            return QVariant(uint(v));
        case QMetaType::Short:
            return QVariant::fromValue(short(v));
        case QMetaType::UShort:
            return QVariant::fromValue(ushort(v));
        case QMetaType::UChar:
            return QVariant::fromValue(uchar(v));
        case QMetaType::SChar:
            return QVariant::fromValue(qint8(v));
        default:
            return QVariant(qlonglong(v));
        }
    }
    case kindBool:
        return QVariant(c.ints[size_t(row)] != 0);
    case kindDouble:
        return QVariant(c.doubles[size_t(row)]);
    case kindText: {
        const qint64 packed = c.ints[size_t(row)];
        const qint64 size = packed & kMaxText;
        if (size == 0)
            return QVariant(QStringLiteral(""));
        return QVariant(QString::fromUtf8(c.text.data() + (packed >> 24), size));
    }
    case kindVariant:
        return c.variants[size_t(row)];
    case kindNone:
        break;
    }
    return QVariant();
}

QVariant TabexRowStore::Get(qsizetype row, int column) const
{
    return Value(m_columns[size_t(column)], row);
}

qint64 TabexRowStore::GetInt(qsizetype row, int column) const
{
    const Column& c = m_columns[size_t(column)];
    if (c.nulls[size_t(row)])
        return 0;
    if (c.kind == kindInt || c.kind == kindBool)
        return c.ints[size_t(row)];
    return Value(c, row).toLongLong();
}

qsizetype TabexRowStore::Bytes() const
{
    qsizetype bytes = qsizetype(m_deleted.capacity() / 8);
    for (const Column& c : m_columns) {
        bytes += qsizetype(c.ints.capacity() * sizeof(qint64)
            + c.doubles.capacity() * sizeof(double) + c.variants.capacity() * sizeof(QVariant)
            + c.nulls.capacity() / 8 + c.text.capacity());
    }
    return bytes;
}
