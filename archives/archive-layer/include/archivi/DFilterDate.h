#pragma once

// The date filters: one day (or the empty value), a kind with its values (a
// day, a period, a year), and a set of years as check boxes.
//
// Days are compared by calendar day, whatever the time of day. The stored
// forms (little-endian; a version byte 10 first; nothing after an applied flag
// of 0):
//   DFilterDateData       applied [empty [the day as a DTime: 64-bit seconds
//                         since 1 January 1970 UTC]]
//   DFilterDateRangeData  applied [kind byte, start, end, each a CDate in the
//                         foundation's form: 32-bit status, 64-bit day count]
//   DFilterDateYearData   the form of DFilterTreeData
//
// As SQL a day, period or year selects the same rows as the row test: whole
// days, the last day included at any time (field >= first day AND field < the
// day after the last), with the field quoted and the days bound as parameters.

#include <archivi/archivi_export.h>

#include <archivi/DFilterItem.h>
#include <archivi/DFilterValue.h>

#include <kernix/DDate.h>

#include <QDate>
#include <QVariantList>

class TabexDateColumn;
class TabexOleDateTimeColumn;

class ARCHIVI_EXPORT DFilterDateData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, const DTime& time, int empty);
    int Select(int& result, TabexDateColumn& column);
    // A zone-less date-time (as the date columns give it); invalid is empty.
    int SelectDay(int& result, const QDate& day);

    DTime m_time;
    int m_bNull = 1;
    int m_bApplied = 0;
};

class ARCHIVI_EXPORT DFilterDateRangeData : public DFilterItemData
{
public:
    enum : quint8 { typeGiorno = 0, typePeriodo = 1, typeAnno = 2 };

    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, const CDate& date);
    int Select(int& result, const DTime& time, int empty);
    int Select(int& result, TabexDateColumn& column);
    int Select(int& result, TabexOleDateTimeColumn& column);
    int SelectDay(int& result, const QDate& day);
    // The condition on the field (a column name of the caller's query) with
    // "?" for its values, which are appended to `parameters`; empty when the
    // filter is not applied or has no date.
    QString SQLQuery(TabexDatabase* database, const QString& field, QVariantList& parameters) const;

    CDate m_dateFrom;
    CDate m_dateTo;
    int m_bApplied = 0;
    quint8 m_nType = 0;
};

class ARCHIVI_EXPORT DFilterDateYearData : public DFilterTreeData
{
public:
    int Select(int& result, const DTime& time, int empty);
    int Select(int& result, TabexDateColumn& column);
};

ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterDateData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterDateData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterDateRangeData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterDateRangeData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterDateYearData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterDateYearData& data);

class ARCHIVI_EXPORT DFilterDate : public DFilterItem
{
public:
    DFilterDate();
    ~DFilterDate() override;
    DFilterDateData* GetFilterData()
    {
        return static_cast<DFilterDateData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterDateData* data) { SetFilterDataInternal(data); }
    int Select(int& result, const DTime& time, int empty)
    {
        return GetFilterData()->Select(result, time, empty);
    }
    int Select(int& result, TabexDateColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    QString GetFormat() const { return m_strFormat; }
    void SetFormat(const QString& format) { m_strFormat = format; }

    QWidget* CreateControl(QWidget* parent) override;
    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterDateData; }

private:
    QString m_strFormat;
};

class ARCHIVI_EXPORT DFilterDateRange : public DFilterItem
{
public:
    DFilterDateRange();
    ~DFilterDateRange() override;
    DFilterDateRangeData* GetFilterData()
    {
        return static_cast<DFilterDateRangeData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterDateRangeData* data) { SetFilterDataInternal(data); }
    int Select(int& result, const CDate& date) { return GetFilterData()->Select(result, date); }
    int Select(int& result, TabexDateColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    QString SQLQuery(TabexDatabase* database, const QString& field, QVariantList& parameters)
    {
        return GetFilterData()->SQLQuery(database, field, parameters);
    }
    QString GetFormat() const { return m_strFormat; }
    QString GetYears() const { return m_strYears; }
    QTreeWidgetItem* GetTypeItem() const { return m_hTypeItem; }
    QTreeWidgetItem* GetValueItem() const { return m_hValueItem; }
    QTreeWidgetItem* GetToItem() const { return m_hToItem; }

    void SetYears(int first, int last);
    // Queries of code separated by ";", each answering the first and the last
    // date of something in two columns; every year between them is offered.
    void SetYears(TabexDatabase* database, const QString& queries, const QString& startColumn,
        const QString& endColumn);
    static int compareYears(const void* a, const void* b);

    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterDateRangeData; }
    void OnType();

private:
    QString m_strFormat;
    QTreeWidgetItem* m_hTypeItem = nullptr;
    QTreeWidgetItem* m_hValueItem = nullptr;
    QTreeWidgetItem* m_hToItem = nullptr;
    QString m_strYears;
};

class ARCHIVI_EXPORT DFilterDateYear : public DFilterTree
{
public:
    DFilterDateYear();
    ~DFilterDateYear() override;
    DFilterDateYearData* GetFilterData() const
    {
        return static_cast<DFilterDateYearData*>(DFilterTree::GetFilterData());
    }
    void SetFilterData(DFilterDateYearData* data) { DFilterTree::SetFilterData(data); }
    int Select(int& result, const DTime& time, int empty)
    {
        return GetFilterData()->Select(result, time, empty);
    }
    int Select(int& result, TabexDateColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    void Load(int first, int last);
    void Load(TabexDatabase* database, const QString& queries, const QString& startColumn,
        const QString& endColumn);

protected:
    DFilterItemData* NewFilterData() override { return new DFilterDateYearData; }
};

// The years of the queries, ascending, each once; with `span` only the earliest
// start and the latest end count (every year between them).
ARCHIVI_EXPORT QList<int> DFilterYearsOfQueries(TabexDatabase* database, const QString& queries,
    const QString& startColumn, const QString& endColumn, bool span);
