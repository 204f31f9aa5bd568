#include <tabex/TabexRecordsetDeleteCheck.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include "dialect/TabexDialect.h"
#include "windows/TabexDeleteCheckDialog.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

TabexDeleteCheckShowProcedure g_show = nullptr;

constexpr int kMaxLines = 5;

} // namespace

void TabexSetDeleteCheckShowProcedure(TabexDeleteCheckShowProcedure procedure)
{
    g_show = procedure;
}

TabexRecordsetDeleteCheck::AddDelete_t::AddDelete_t(const QString& field, const QString& table,
    const QString& listed, const QString& archive, const QString& condition, const QString& name,
    const QString& query)
    : strField(field)
    , strTable(table)
    , strListed(listed)
    , strArchive(archive)
    , strCondition(condition)
    , strQuery(query)
    , strName(name)
{
}

TabexRecordsetDeleteCheck::TabexRecordsetDeleteCheck() = default;
TabexRecordsetDeleteCheck::~TabexRecordsetDeleteCheck() = default;

void TabexRecordsetDeleteCheck::AddDelete(const QString& field, const QString& table,
    const QString& listed, const QString& archive, const QString& condition)
{
    m_declarations << AddDelete_t(field, table, listed, archive, condition, QString(), QString());
}

void TabexRecordsetDeleteCheck::AddDeleteQuery(const QString& name, const QString& query)
{
    m_declarations << AddDelete_t(
        QString(), QString(), QString(), QString(), QString(), name, query);
}

void TabexRecordsetDeleteCheck::OnDeleteCheckQuery(long, QString&)
{
}

QString TabexRecordsetDeleteCheck::GetMessageName(TabexRecordset*, long id, long)
{
    return TabexFormat(TabexLoadString(1039), {QString::number(id)});
}

QString TabexRecordsetDeleteCheck::GetMessageDetail(
    TabexDatabase*, long value, AddDelete_t& declaration)
{
    return TabexFormat(TabexLoadString(1041), {declaration.strTable, QString::number(value)});
}

int TabexRecordsetDeleteCheck::DeleteCheck(
    long id, TabexRecordset* recordset, long archiveId, int show)
{
    if (!recordset || !recordset->IsOpen() || !recordset->GetDatabase()
        || !recordset->GetDatabase()->IsOpen())
        TabexThrowException(10);
    TabexDatabase* db = recordset->GetDatabase();
    QStringList lines;
    bool failed = false;
    for (AddDelete_t& declaration : m_declarations) {
        // The ids go as parameters; the names are code's own.
        QString sql;
        QVariantList parameters;
        if (declaration.strQuery.isEmpty()) {
            // A table that does not exist (a module not installed) refers to
            // nothing; a join is left to the query itself.
            static const QRegularExpression bare(
                QStringLiteral("^\\[?([A-Za-z_][A-Za-z0-9_]*)\\]?$"));
            const auto m = bare.match(declaration.strTable.trimmed());
            if (m.hasMatch() && !db->Dialect().TableExists(*db, m.captured(1)))
                continue;
            sql = QStringLiteral("SELECT DISTINCT ") + declaration.strListed
                + QStringLiteral(" FROM ") + declaration.strTable + QStringLiteral(" WHERE ")
                + declaration.strField + QStringLiteral("=?");
            parameters << qlonglong(id);
            if (!declaration.strArchive.isEmpty() && archiveId) {
                sql += QStringLiteral(" AND ") + declaration.strArchive + QStringLiteral("=?");
                parameters << qlonglong(archiveId);
            }
            if (!declaration.strCondition.isEmpty())
                sql += QStringLiteral(" AND (") + declaration.strCondition + u')';
        } else {
            static const QRegularExpression marks(QStringLiteral("%idvalue%|%idarchivevalue%"));
            sql = declaration.strQuery;
            for (auto it = marks.globalMatch(sql); it.hasNext();)
                parameters << qlonglong(
                    it.next().captured(0) == QLatin1String("%idvalue%") ? id : archiveId);
            sql.replace(marks, QStringLiteral("?"));
        }
        OnDeleteCheckQuery(id, sql);
        const bool limited = declaration.strQuery.isEmpty();
        try {
            QStringList found;
            for (int pass = 0; pass < 2 && found.isEmpty(); ++pass) {
                if (pass == 1 && !limited)
                    break;
                QSqlQuery q = db->Query(
                    pass == 0 && limited ? sql + QStringLiteral(" LIMIT 5") : sql, parameters);
                while (found.size() < kMaxLines && q.next()) {
                    const long value = long(q.value(0).toLongLong());
                    if (!value)
                        continue;
                    const QString line = GetMessageDetail(db, value, declaration);
                    if (!line.isEmpty())
                        found << line;
                }
            }
            lines << found;
        } catch (const DException&) {
            // A check that cannot run cannot say the row is free: refuse.
            failed = true;
            lines << TabexFormat(TabexLoadString(1041),
                {declaration.strTable.isEmpty() ? declaration.strName : declaration.strTable,
                    QStringLiteral("?")});
        }
    }
    if (lines.isEmpty())
        return 1;
    if (show && m_bShow) {
        const QString name = GetMessageName(recordset, id, archiveId);
        m_bShow = g_show ? g_show(name, lines) : TabexDeleteCheckDialog::Show(name, lines);
    }
    (void)failed;
    return 0;
}
