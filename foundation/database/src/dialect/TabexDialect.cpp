#include "dialect/TabexDialect.h"

#include <kernix/DDate.h>

std::unique_ptr<TabexDialect> TabexMakeSqliteDialect();
std::unique_ptr<TabexDialect> TabexMakePostgresDialect();

TabexDialect::~TabexDialect() = default;

QVariant TabexDialect::Parameter(const QVariant& value) const
{
    if (value.isNull() || value.typeId() != QMetaType::QDateTime)
        return value;
    return DateParameter(value.toDateTime());
}

QDateTime TabexDialect::DateOfField(const QVariant& value)
{
    if (value.isNull())
        return QDateTime();
    // The driver reads a stored date in local time, and holds one whose clock
    // time local clocks skipped as invalid: its day and clock time are still
    // there.
    if (value.typeId() == QMetaType::QDateTime)
        return DDateTimePlain(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return DDateTimeMake(value.toDate());
    if (value.typeId() == QMetaType::QString) {
        // SQLite keeps dates as ISO texts.
        const QString text = value.toString();
        QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!d.date().isValid())
            d = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return DDateTimePlain(d);
    }
    return QDateTime();
}

std::unique_ptr<TabexDialect> TabexDialect::Create(bool postgres)
{
    return postgres ? TabexMakePostgresDialect() : TabexMakeSqliteDialect();
}

QString TabexDialect::Quote(const QString& identifier)
{
    QString inner = identifier;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString TabexDialect::Translate(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A literal or an identifier already quoted: copied to its end.
            const qsizetype start = i;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == c) {
                    if (i + 1 < sql.size() && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            out += QStringView(sql).mid(start, i - start + 1);
            continue;
        }
        if (c == u'$' && i + 1 < sql.size() && (sql[i + 1] == u'$' || sql[i + 1].isLetter())) {
            // A dollar-quoted body ($$ ... $$ or $tag$ ... $tag$) is translated as
            // code too, but its tag is copied unchanged.
            const qsizetype close = sql.indexOf(u'$', i + 1);
            if (close > 0) {
                out += QStringView(sql).mid(i, close - i + 1);
                i = close;
                continue;
            }
        }
        if (c == u'[') {
            const QChar before = out.isEmpty() ? QChar() : out.back();
            const bool subscript = before.isLetterOrNumber() || before == u'_' || before == u']'
                || before == u')' || before == u'"';
            if (!subscript) {
                QString name;
                qsizetype j = i + 1;
                bool closed = false;
                while (j < sql.size()) {
                    if (sql[j] == u']') {
                        if (j + 1 < sql.size() && sql[j + 1] == u']') {
                            name += u']';
                            j += 2;
                            continue;
                        }
                        closed = true;
                        break;
                    }
                    name += sql[j++];
                }
                if (closed) {
                    out += Quote(name);
                    i = j;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

QString TabexDialect::ZeroLiteral(const TabexFieldDef& field) const
{
    switch (field.eType) {
    case TabexFieldDef::typeText:
    case TabexFieldDef::typeMemo:
        return QStringLiteral("''");
    case TabexFieldDef::typeBool:
        return BoolLiteral(false);
    case TabexFieldDef::typeDate:
        return QStringLiteral("'1899-12-30 00:00:00'");
    case TabexFieldDef::typeGUID:
        return QStringLiteral("'00000000-0000-0000-0000-000000000000'");
    case TabexFieldDef::typeLongBinary:
        return IsPostgres() ? QStringLiteral("''::bytea") : QStringLiteral("X''");
    default:
        return QStringLiteral("0");
    }
}

QString TabexDialect::IndexColumns(const TabexIndexDef& index)
{
    if (index.nVersion > 0)
        return Translate(QString::fromUtf8(index.aColumn[0].lpszName));
    QStringList parts;
    for (const auto& column : index.aColumn) {
        if (!column.lpszName)
            break;
        parts << Quote(QString::fromUtf8(column.lpszName))
                + (column.bDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
    }
    return parts.join(QStringLiteral(", "));
}

QStringList TabexDialect::PrimaryColumns(const TabexIndexDef& index)
{
    QStringList names;
    for (const auto& column : index.aColumn) {
        if (!column.lpszName)
            break;
        names << QString::fromUtf8(column.lpszName);
    }
    return names;
}

QString TabexDialect::TextLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

QString TabexDialect::TypeName(const TabexFieldDef& field) const
{
    switch (field.eType) {
    case TabexFieldDef::typeShort:
        return QStringLiteral("SMALLINT");
    case TabexFieldDef::typeLong:
        return QStringLiteral("INTEGER");
    case TabexFieldDef::typeBool:
        return QStringLiteral("BOOLEAN");
    case TabexFieldDef::typeText:
        return QStringLiteral("VARCHAR(%1)").arg(field.lSize);
    case TabexFieldDef::typeMemo:
        return QStringLiteral("TEXT");
    default:
        return QString();
    }
}

QString TabexDialect::QuotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << Quote(name);
    return quoted.join(QStringLiteral(", "));
}

bool TabexDialect::SameColumns(
    const QList<QPair<QString, bool>>& columns, const QStringList& wanted)
{
    bool same = columns.size() == wanted.size();
    for (qsizetype k = 0; same && k < wanted.size(); ++k)
        same = columns[k].first.compare(wanted[k], Qt::CaseInsensitive) == 0;
    return same;
}

const TabexColumnInfo* TabexDialect::FindColumn(
    const QList<TabexColumnInfo>& columns, const QString& name)
{
    const TabexColumnInfo* found = nullptr;
    for (const TabexColumnInfo& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &c;
    return found;
}

QString TabexDialect::CreateIndexStatement(const QString& table, const TabexIndexDef& index) const
{
    return QStringLiteral("CREATE ") + (index.bUnique ? QStringLiteral("UNIQUE ") : QString())
        + QStringLiteral("INDEX ") + Quote(IndexName(table, index)) + QStringLiteral(" ON ")
        + Quote(table) + QStringLiteral(" (") + IndexColumns(index) + u')';
}
