#pragma once

// Reading the lookup list of a reference column from the rows of a recordset,
// shared by the data and the bound reference columns. The field names come
// from the program; the names of the code and extra fields may be empty. A
// read error ends the walk: the entries read before it stay, since a partial
// list still serves the rows it names.

#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetBase.h>
#include <tabex/TabexRecordsetForEach.h>

#include <kernix/DException.h>

#include <QString>
#include <QVariant>

namespace lattix_reference {

struct Fields
{
    long id = -1;
    long code = -1;
    long text = -1;
    long extra = -1;
};

inline Fields FindFields(TabexRecordsetBase* recordset, const QString& id, const QString& code,
    const QString& text, const QString& extra)
{
    Fields fields;
    fields.id = recordset->GetFieldIndex(id);
    fields.code = code.isEmpty() ? -1 : recordset->GetFieldIndex(code);
    fields.text = recordset->GetFieldIndex(text);
    fields.extra = extra.isEmpty() ? -1 : recordset->GetFieldIndex(extra);
    return fields;
}

// The current row as (id, code, text), the text followed by " - " and the
// extra field's text when there is one.
template <typename Add> void ReadRow(TabexRecordsetBase* recordset, const Fields& fields, Add&& add)
{
    const long id = long(recordset->GetFieldValue(fields.id).toLongLong());
    const QString code
        = fields.code >= 0 ? recordset->GetFieldValue(fields.code).toString() : QString();
    QString text = recordset->GetFieldValue(fields.text).toString();
    if (fields.extra >= 0)
        text += QStringLiteral(" - ") + recordset->GetFieldValue(fields.extra).toString();
    add(id, code, text, 0);
}

// Every row of a query from its first to its end.
template <typename Add>
void ReadQuery(TabexRecordsetBase* recordset, const QString& id, const QString& code,
    const QString& text, const QString& extra, Add add)
{
    if (!recordset)
        return;
    try {
        const Fields fields = FindFields(recordset, id, code, text, extra);
        if (!(recordset->IsBOF() && recordset->IsEOF()))
            recordset->MoveFirst();
        while (!recordset->IsEOF()) {
            ReadRow(recordset, fields, add);
            recordset->MoveNext();
        }
    } catch (const DException&) {
    }
}

// Every row held in memory, in the recordset's (tree) order, with its depth
// when `levels` is set; a recordset without rows in memory is read as a query.
template <typename Add>
void ReadRows(TabexRecordset* recordset, const QString& id, const QString& code,
    const QString& text, const QString& extra, bool levels, Add add)
{
    if (!recordset)
        return;
    try {
        if (!recordset->IsData()) {
            ReadQuery(static_cast<TabexRecordsetBase*>(recordset), id, code, text, extra, add);
            return;
        }
        const Fields fields = FindFields(recordset, id, code, text, extra);
        for (TabexRecordsetForEach walk(recordset, false); walk.next();) {
            walk.MoveRecordset();
            const int level = levels ? recordset->GetLevel(walk.bookmark()) : 0;
            ReadRow(recordset, fields,
                [&](long rowId, const QString& rowCode, const QString& rowText, int) {
                    add(rowId, rowCode, rowText, level);
                });
        }
    } catch (const DException&) {
    }
}

} // namespace lattix_reference
