#pragma once

// A recordset with bound typed columns: a module's table class declares one
// column object per field it uses, binds it by name, and reads and writes the
// current row through it. After every move the columns load the row (or take
// their defaults when there is none); AddNew gives every column its default;
// Update saves the columns into the row, writes it, saves the dynamic columns
// (stored by id apart from the row) and loads every column again.
//
// This is the part of the table class that the columns need; the rows held in
// memory as lists and trees, insertion orders and the recycle bin build on it.

#include <tabex/tabex_export.h>

#include <tabex/TabexRecordsetBase.h>

class TabexColumn;

class TABEX_EXPORT TabexRecordset : public TabexRecordsetBase
{
public:
    explicit TabexRecordset(TabexDatabase* database = nullptr);
    ~TabexRecordset() override;

    // The declarative open: the table, the archive filter, a filter of code with
    // its parameters and an order.
    void SetOpenTable(const QString& table);
    void SetOpenQuery(const QString& query) { m_strOpenQuery = query; }
    void SetOpenFilter(const QString& filter, const QVariantList& parameters = {});
    void SetOpenOrder(const QString& order) { m_strOpenOrder = order; }
    QString GetOpenQuery() const { return m_strOpenQuery; }
    QString GetOpenFilter() const { return m_strOpenFilter; }
    QString GetOpenOrder() const { return m_strOpenOrder; }
    void SetOpenAllTableColumns(int all) { m_bAllTableColumns = all ? 1 : 0; }

    using TabexRecordsetBase::Open;
    virtual void Open();

    // The id and archive columns; GetIdValue is the current row's id.
    void SetIdName(const QString& name) { m_strIdName = name; }
    QString GetIdName() const { return m_strIdName; }
    long GetIdIndex() const { return m_lIdIndex; }
    long GetIdValue() const;
    void SetArchiveName(const QString& name) { m_strArchiveName = name; }
    QString GetArchiveName() const { return m_strArchiveName; }
    void SetArchiveDefault(long id) { m_lArchiveDefault = id; }
    long GetArchiveDefault() const { return m_lArchiveDefault; }
    long GetArchiveIndex() const { return m_lArchiveIndex; }
    void SetInsOrderName(const QString& name) { m_strInsOrderName = name; }
    QString GetInsOrderName() const { return m_strInsOrderName; }
    long GetInsOrderIndex() const { return m_lInsOrderIndex; }
    void SetIdParentName(const QString& name) { m_strIdParentName = name; }
    QString GetIdParentName() const { return m_strIdParentName; }
    long GetIdParentIndex() const { return m_lIdParentIndex; }

    // Kinds of recordset, after carrying out a deferred open: rows with an id
    // (data), without a parent (list) or with one (tree).
    int IsData() { return IsOpen() && m_lIdIndex >= 0; }
    int IsList() { return IsData() && m_lIdParentIndex < 0; }
    int IsTree() { return IsData() && m_lIdParentIndex >= 0; }
    int IsIncrementOrderEdit() const { return m_bIncrementOrderEdit; }
    int IsRecycledSupported() const { return 0; }

    // The field index of a column name: tried as "table.name", then as given,
    // then without brackets. An empty name is -1; an unknown one throws code 2.
    long Bind(const QString& name, const QString& table = QString()) const;
    // Binds a column object (one is made for the field's type when none is given,
    // owned by the recordset); a second object on the same field throws code 20.
    TabexColumn* Bind(TabexColumn* column, const QString& name, const QString& table = QString());
    void AddColumn(TabexColumn* column);
    void RemoveColumn(TabexColumn* column);
    TabexColumn* GetColumn(int index) const;
    int CountColumn() const { return int(m_columns.size()); }

    virtual void Load();
    void AddNew() override;
    void Update() override;

protected:
    void OnOpen() override;
    void OnMove() override;

private:
    QString m_strOpenQuery;
    QString m_strOpenFilter;
    QVariantList m_openParameters;
    QString m_strOpenOrder;
    int m_bAllTableColumns = 0;
    QList<TabexColumn*> m_columns;
    QString m_strIdName = QStringLiteral("Id");
    QString m_strArchiveName;
    QString m_strInsOrderName;
    QString m_strIdParentName;
    long m_lIdIndex = -1;
    long m_lArchiveIndex = -1;
    long m_lInsOrderIndex = -1;
    long m_lIdParentIndex = -1;
    int m_bIncrementOrderEdit = 0;
    long m_lArchiveDefault = 0;
};
