#pragma once

// The references that keep a row from being deleted: a table declares once
// which other tables refer to its rows, and before a row goes one small query
// per declaration looks for referring rows. With references the user sees the
// list "Lista elementi riferiti" (up to five rows per declaration) and the
// deletion is abandoned.
//
// The ids go into the queries as bound parameters. A declaration whose query
// fails because its table does not exist (a module not installed) is skipped;
// any other failure refuses the deletion, so a broken check never lets a
// referred row go.

#include <tabex/tabex_export.h>

#include <QList>
#include <QString>
#include <QStringList>

class TabexDatabase;
class TabexRecordset;

class TABEX_EXPORT TabexRecordsetDeleteCheck
{
public:
    struct TABEX_EXPORT AddDelete_t
    {
        AddDelete_t() = default;
        AddDelete_t(const QString& field, const QString& table, const QString& listed,
            const QString& archive, const QString& condition, const QString& name,
            const QString& query);
        QString strField; // compared with the id of the row to delete
        QString strTable; // the FROM clause of code
        QString strListed; // identifies the referring rows
        QString strArchive; // compared with the archive id, or empty
        QString strCondition; // further condition of code, or empty
        QString strQuery; // a whole query of code, or empty
        QString strName;
    };

    TabexRecordsetDeleteCheck();
    virtual ~TabexRecordsetDeleteCheck();

    // 1 when nothing refers to the row; 0 otherwise, after showing the list when
    // `show` and the show flag are set. Error 10 without an open recordset.
    virtual int DeleteCheck(long id, TabexRecordset* recordset, long archiveId, int show);
    // Each query text before it runs; may change it.
    virtual void OnDeleteCheckQuery(long id, QString& query);
    virtual QString GetMessageName(TabexRecordset* recordset, long id, long archiveId);
    // The line of one referring row; an empty line leaves the row out.
    virtual QString GetMessageDetail(TabexDatabase* database, long value, AddDelete_t& declaration);

    void AddDelete(const QString& field, const QString& table, const QString& listed,
        const QString& archive = QString(), const QString& condition = QString());
    // A whole query returning the referring values in its first column;
    // "%idvalue%" and "%idarchivevalue%" stand for the two ids, which are bound
    // as parameters.
    void AddDeleteQuery(const QString& name, const QString& query);
    void BeginDeleteCheck() { m_bShow = 1; }
    void EndDeleteCheck() { m_bShow = 1; }
    int IsShow() const { return m_bShow; }
    int IsOwned() const { return m_bOwned; }
    void SetOwned(int owned) { m_bOwned = owned; }
    const QList<AddDelete_t>& GetDeclarations() const { return m_declarations; }

private:
    QList<AddDelete_t> m_declarations;
    int m_bShow = 1;
    int m_bOwned = 0;
};

// Shows the refused deletion: the row's name and the referring lines; returns
// whether the list is to be shown again next time. The default is the window;
// programs without a user (tests, scripts) set one of their own.
using TabexDeleteCheckShowProcedure = bool (*)(const QString& name, const QStringList& lines);
TABEX_EXPORT void TabexSetDeleteCheckShowProcedure(TabexDeleteCheckShowProcedure procedure);
