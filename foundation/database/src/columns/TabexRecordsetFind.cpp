// Finding, filtering and ordering the rows read. Criteria are parsed into
// comparisons of a field with a value and evaluated on the rows in memory: a
// value typed by a user travels as a bound parameter or as a quoted literal that
// the parser reads back, and never becomes SQL.

#include <tabex/TabexRecordsetBase.h>

#include <tabex/TabexException.h>

#include "TabexRowStore.h"

#include <kernix/DVariant.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

enum class Op { eq, ne, lt, gt, le, ge, like };

struct Condition
{
    long field = -1;
    Op op = Op::eq;
    DVariant value;
    QRegularExpression pattern;
};

[[noreturn]] void badCriteria(const QString& criteria)
{
    TabexThrowText(TabexFormat(TabexLoadString(1047), {criteria}));
}

// Splits at AND outside quotes.
QStringList splitAnd(const QString& text)
{
    QStringList parts;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'')
            quoted = !quoted;
        if (!quoted && text.mid(i, 5).compare(QLatin1String(" AND "), Qt::CaseInsensitive) == 0) {
            parts << current;
            current.clear();
            i += 4;
            continue;
        }
        current += c;
    }
    parts << current;
    return parts;
}

QList<Condition> parse(
    const TabexRecordsetBase& rs, const QString& criteria, const QVariantList& parameters)
{
    static const QRegularExpression comparison(
        QStringLiteral("^\\s*(\\[([^\\]]+)\\]|([A-Za-z_][A-Za-z0-9_.]*))\\s*(<=|>=|<>|=|<|>|"
                       "\\bLIKE\\b)\\s*(\\?|'((?:[^']|'')*)'|[-+]?[0-9]+(?:\\.[0-9]+)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Condition> conditions;
    qsizetype next = 0;
    for (const QString& part : splitAnd(criteria)) {
        const auto m = comparison.match(part);
        if (!m.hasMatch())
            badCriteria(criteria);
        Condition c;
        const QString name = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        try {
            c.field = rs.GetFieldIndex(name);
        } catch (const TabexException&) {
            badCriteria(criteria);
        }
        const QString op = m.captured(4).toUpper();
        c.op = op == u"=" ? Op::eq
            : op == u"<>" ? Op::ne
            : op == u"<"  ? Op::lt
            : op == u">"  ? Op::gt
            : op == u"<=" ? Op::le
            : op == u">=" ? Op::ge
                          : Op::like;
        const QString value = m.captured(5);
        QVariant v;
        if (value == u"?") {
            if (next >= parameters.size())
                badCriteria(criteria);
            v = parameters[next++];
        } else if (value.startsWith(u'\'')) {
            v = QString(m.captured(6)).replace(QStringLiteral("''"), QStringLiteral("'"));
        } else if (value.contains(u'.')) {
            v = value.toDouble();
        } else {
            v = value.toLongLong();
        }
        c.value = DVariant(v);
        if (c.op == Op::like) {
            QString text = v.toString();
            QString rx;
            for (QChar ch : text)
                rx += ch == u'*' || ch == u'%' ? QStringLiteral(".*")
                    : ch == u'_' || ch == u'?' ? QStringLiteral(".")
                                               : QRegularExpression::escape(QString(ch));
            c.pattern = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                QRegularExpression::CaseInsensitiveOption
                    | QRegularExpression::DotMatchesEverythingOption);
        }
        conditions << c;
    }
    return conditions;
}

bool meets(const QList<Condition>& conditions, const std::function<QVariant(long)>& field)
{
    for (const Condition& c : conditions) {
        const QVariant raw = field(c.field);
        if (c.op == Op::like) {
            if (raw.isNull() || !c.pattern.match(raw.toString()).hasMatch())
                return false;
            continue;
        }
        DVariant value;
        try {
            value = DVariant(raw);
        } catch (const DException&) {
            return false;
        }
        // Text against a number compares as text of the number, as a user typed
        // it.
        int order;
        if (value.GetType() == DVariant::typeString && c.value.IsNumber())
            order = QString::compare(
                raw.toString(), QVariant(c.value).toString(), Qt::CaseInsensitive);
        else
            order = value.Compare(c.value);
        const bool ok = c.op == Op::eq ? order == 0
            : c.op == Op::ne           ? order != 0
            : c.op == Op::lt           ? order < 0
            : c.op == Op::gt           ? order > 0
            : c.op == Op::le           ? order <= 0
                                       : order >= 0;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

int TabexRecordsetBase::FindFrom(
    qsizetype row, bool forward, const QString& criteria, const QVariantList& parameters)
{
    IsOpen();
    const QList<Condition> conditions = parse(*this, criteria, parameters);
    const qsizetype rows = m_pRows->Rows();
    for (; row >= 0 && row < rows; row = forward ? NextRow(row) : PrevRow(row)) {
        if (meets(conditions, [&](long field) { return m_pRows->Get(row, int(field)); })) {
            MoveRow(row);
            return 1;
        }
    }
    MoveRow(forward ? rows : -1);
    return 0;
}

int TabexRecordsetBase::FindFirst(const QString& criteria, const QVariantList& parameters)
{
    return FindFrom(FirstRow(), true, criteria, parameters);
}

int TabexRecordsetBase::FindLast(const QString& criteria, const QVariantList& parameters)
{
    return FindFrom(LastRow(), false, criteria, parameters);
}

int TabexRecordsetBase::FindNext(const QString& criteria, const QVariantList& parameters)
{
    return FindFrom(m_nCurrent < m_pRows->Rows() ? NextRow(m_nCurrent) : m_pRows->Rows(), true,
        criteria, parameters);
}

int TabexRecordsetBase::FindPrevious(const QString& criteria, const QVariantList& parameters)
{
    return FindFrom(m_nCurrent >= 0 ? PrevRow(m_nCurrent) : -1, false, criteria, parameters);
}

void TabexRecordsetBase::ApplyView(
    const QString& filter, const QVariantList& parameters, const QString& sort)
{
    m_strFilter = filter;
    m_filterParameters = parameters;
    m_strSort = sort;
    BuildView();
}

void TabexRecordsetBase::BuildView()
{
    m_bView = false;
    m_view.clear();
    m_viewIndex.clear();
    if (m_strFilter.isEmpty() && m_strSort.isEmpty())
        return;
    const qsizetype rows = m_pRows->Rows();
    const QList<Condition> conditions = m_strFilter.isEmpty()
        ? QList<Condition>()
        : parse(*this, m_strFilter, m_filterParameters);
    for (qsizetype row = 0; row < rows; ++row)
        if (!m_pRows->IsDeleted(row)
            && meets(conditions, [&](long field) { return m_pRows->Get(row, int(field)); }))
            m_view.push_back(row);
    // Sort keys: fields with a direction.
    struct Key
    {
        long field;
        bool descending;
    };
    QList<Key> keys;
    for (QString part : m_strSort.split(u',', Qt::SkipEmptyParts)) {
        part = part.trimmed();
        bool descending = false;
        if (part.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
            descending = true;
            part.chop(5);
        } else if (part.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
            part.chop(4);
        }
        part = part.trimmed();
        if (part.startsWith(u'[') && part.endsWith(u']'))
            part = part.mid(1, part.size() - 2);
        long field = -1;
        try {
            field = GetFieldIndex(part);
        } catch (const TabexException&) {
            badCriteria(m_strSort);
        }
        keys << Key {field, descending};
    }
    if (!keys.isEmpty()) {
        std::stable_sort(m_view.begin(), m_view.end(), [&](qsizetype a, qsizetype b) {
            for (const Key& k : keys) {
                const int order = DVariant(m_pRows->Get(a, int(k.field)))
                                      .Compare(DVariant(m_pRows->Get(b, int(k.field))));
                if (order)
                    return k.descending ? order > 0 : order < 0;
            }
            return false;
        });
    }
    m_viewIndex.assign(size_t(rows), -1);
    for (size_t i = 0; i < m_view.size(); ++i)
        m_viewIndex[size_t(m_view[i])] = qsizetype(i);
    m_bView = true;
}

void TabexRecordsetBase::SetFilterV(const QString& filter, const QVariantList& parameters)
{
    IsOpen();
    TabexRecordsetBase::CancelUpdate();
    ApplyView(filter, parameters, m_strSort);
    MoveRow(FirstRow());
}

void TabexRecordsetBase::SetOrder(const QString& sort)
{
    IsOpen();
    TabexRecordsetBase::CancelUpdate();
    ApplyView(m_strFilter, m_filterParameters, sort);
    MoveRow(FirstRow());
}

void TabexRecordsetBase::RequeryBase()
{
    if (IsShared() && IsStateOpen()) {
        TabexRecordsetBase::CancelUpdate();
        if (FollowRows())
            OnMove();
        return;
    }
    if (IsWaitOpen() || !IsStateOpen() || m_strSource.isEmpty())
        return;
    const QString filter = m_strFilter;
    const QVariantList parameters = m_filterParameters;
    const QString sort = m_strSort;
    Open(m_pDatabase, m_strSource, m_nOption, m_parameters);
    if (!filter.isEmpty() || !sort.isEmpty()) {
        ApplyView(filter, parameters, sort);
        MoveRow(FirstRow());
    }
}
