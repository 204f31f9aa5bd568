// The date filters: their row tests by calendar day, their SQL conditions, the
// years offered from queries, and the items on the pane.

#include <archivi/DFilterDate.h>

#include <archivi/Archivi.h>
#include <archivi/DFilterDialog.h>
#include <archivi/DFilterView.h>

#include "FilterInternal.h"

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DStringBuffer.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <set>

using namespace archivi_filters;

namespace {

// The calendar day a moment shows in local time; invalid for no date.
QDate dayOf(const DTime& time)
{
    if (time.IsNoDate() || time.IsInvalid())
        return QDate();
    return time.ToLocal().date();
}

QDate dayOf(const CDate& date)
{
    return date.GetStatus() == CDate::valid ? date.ToQDate() : QDate();
}

QString dayText(const QDate& day, const QString& format)
{
    QString text;
    if (day.isValid())
        DDateEdit(CDate::FromQDate(day), format, text);
    return text;
}

bool readDay(const QString& text, const QString& format, QDate& day)
{
    CDate date;
    if (!DDateEdit(text, format, date) || date.GetStatus() != CDate::valid)
        return false;
    day = date.ToQDate();
    return day.isValid();
}

void badDate(const QString& format)
{
    DResourceLanguage::MessageBoxA(DDateMessage(format), DMB::OK | DMB::ICONEXCLAMATION);
}

QVariant dayParameter(const QDate& day)
{
    return DDateTimeMake(day);
}

} // namespace

// ---- data ----

void DFilterDateData::Reset()
{
    m_time = DTime();
    m_bNull = 1;
    m_bApplied = 0;
}

int DFilterDateData::SelectDay(int& result, const QDate& day)
{
    if (!result || !IsApplied())
        return 0;
    if (m_bNull)
        result = day.isValid() ? 0 : 1;
    else
        result = day.isValid() && day == dayOf(m_time) ? 1 : 0;
    return 1;
}

int DFilterDateData::Select(int& result, const DTime& time, int empty)
{
    return SelectDay(result, empty ? QDate() : dayOf(time));
}

int DFilterDateData::Select(int& result, TabexDateColumn& column)
{
    column.Load(1);
    const QDateTime value = column.GetValue();
    return SelectDay(result, column.IsNull() || !value.isValid() ? QDate() : value.date());
}

void DFilterDateRangeData::Reset()
{
    m_bApplied = 0;
    m_nType = 0;
    m_dateFrom = CDate();
    m_dateTo = CDate();
}

int DFilterDateRangeData::SelectDay(int& result, const QDate& day)
{
    if (!result || !IsApplied())
        return 0;
    const QDate from = dayOf(m_dateFrom);
    const QDate to = dayOf(m_dateTo);
    if (!from.isValid() && !(m_nType == typePeriodo && to.isValid())) {
        result = day.isValid() ? 0 : 1;
        return 1;
    }
    if (!day.isValid()) {
        result = 0;
        return 1;
    }
    switch (m_nType) {
    case typeGiorno:
        result = day == from ? 1 : 0;
        break;
    case typePeriodo:
        if (!from.isValid())
            result = day <= to ? 1 : 0;
        else if (!to.isValid())
            result = day >= from ? 1 : 0;
        else
            result = qMin(from, to) <= day && day <= qMax(from, to) ? 1 : 0;
        break;
    case typeAnno:
        result = day.year() == from.year() ? 1 : 0;
        break;
    default:
        break;
    }
    return 1;
}

int DFilterDateRangeData::Select(int& result, const CDate& date)
{
    return SelectDay(result, dayOf(date));
}

int DFilterDateRangeData::Select(int& result, const DTime& time, int empty)
{
    return SelectDay(result, empty ? QDate() : dayOf(time));
}

int DFilterDateRangeData::Select(int& result, TabexDateColumn& column)
{
    column.Load(1);
    const QDateTime value = column.GetValue();
    return SelectDay(result, column.IsNull() || !value.isValid() ? QDate() : value.date());
}

int DFilterDateRangeData::Select(int& result, TabexOleDateTimeColumn& column)
{
    column.Load(1);
    const QDateTime value = column.GetValue();
    return SelectDay(result, value.isValid() ? value.date() : QDate());
}

QString DFilterDateRangeData::SQLQuery(
    TabexDatabase* database, const QString& field, QVariantList& parameters) const
{
    if (!m_bApplied || !database)
        return QString();
    QDate from = dayOf(m_dateFrom);
    QDate to = dayOf(m_dateTo);
    const QString name = database->Quote(field);
    // Whole days: from the first day's midnight to before the next midnight
    // after the last day, so rows with a time of day on the last day are in.
    auto between = [&](const QDate& first, const QDate& last) {
        QString condition;
        if (first.isValid()) {
            condition = name + QStringLiteral(">=?");
            parameters << dayParameter(first);
        }
        if (last.isValid()) {
            if (!condition.isEmpty())
                condition += QStringLiteral(" AND ");
            condition += name + QStringLiteral("<?");
            parameters << dayParameter(last.addDays(1));
        }
        return condition;
    };
    switch (m_nType) {
    case typeGiorno:
        return from.isValid() ? between(from, from) : QString();
    case typePeriodo:
        if (from.isValid() && to.isValid() && to < from)
            std::swap(from, to);
        return between(from, to);
    case typeAnno:
        return from.isValid() ? between(QDate(from.year(), 1, 1), QDate(from.year(), 12, 31))
                              : QString();
    default:
        return QString();
    }
}

int DFilterDateYearData::Select(int& result, const DTime& time, int empty)
{
    const QDate day = empty ? QDate() : dayOf(time);
    return DFilterTreeData::Select(result, long(day.isValid() ? day.year() : 0));
}

int DFilterDateYearData::Select(int& result, TabexDateColumn& column)
{
    column.Load(1);
    const QDateTime value = column.GetValue();
    const bool empty = column.IsNull() || !value.isValid();
    return DFilterTreeData::Select(result, long(empty ? 0 : value.date().year()));
}

DArchive& operator<<(DArchive& ar, const DFilterDateData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied) {
        ar << qint32(data.m_bNull ? 1 : 0);
        if (!data.m_bNull)
            ar << qint64(data.m_time.GetTime());
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterDateData& data)
{
    DFilterDateData read;
    try {
        quint8 version = 0;
        qint32 flag = 0;
        ar >> version >> flag;
        read.m_bApplied = flag != 0;
        if (read.m_bApplied) {
            ar >> flag;
            read.m_bNull = flag != 0;
            if (!read.m_bNull) {
                qint64 seconds = 0;
                ar >> seconds;
                read.m_time = DTime(seconds);
            }
        }
    } catch (...) {
        data.Reset();
        throw;
    }
    data = read;
    return ar;
}

DArchive& operator<<(DArchive& ar, const DFilterDateRangeData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied)
        ar << data.m_nType << data.m_dateFrom << data.m_dateTo;
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterDateRangeData& data)
{
    DFilterDateRangeData read;
    read.m_nType = data.m_nType;
    try {
        quint8 version = 0;
        qint32 flag = 0;
        ar >> version >> flag;
        read.m_bApplied = flag != 0;
        if (read.m_bApplied)
            ar >> read.m_nType >> read.m_dateFrom >> read.m_dateTo;
    } catch (...) {
        data.Reset();
        throw;
    }
    data = read;
    return ar;
}

DArchive& operator<<(DArchive& ar, const DFilterDateYearData& data)
{
    return ar << static_cast<const DFilterTreeData&>(data);
}

DArchive& operator>>(DArchive& ar, DFilterDateYearData& data)
{
    return ar >> static_cast<DFilterTreeData&>(data);
}

// ---- years of queries ----

QList<int> DFilterYearsOfQueries(TabexDatabase* database, const QString& queries,
    const QString& startColumn, const QString& endColumn, bool span)
{
    QList<int> years;
    if (!database)
        return years;
    // A ";" at the very start does not separate: the rest is one query.
    QStringList list;
    QString rest = queries;
    while (!rest.isEmpty()) {
        const qsizetype at = rest.indexOf(QLatin1Char(';'), 1);
        if (at < 0) {
            list << rest;
            break;
        }
        list << rest.left(at);
        rest = rest.mid(at + 1);
    }
    std::set<int> found;
    QDate first;
    QDate last;
    for (const QString& sql : list) {
        if (sql.trimmed().isEmpty())
            continue;
        QSqlQuery query = database->Query(sql);
        const int s = query.record().indexOf(startColumn);
        const int e = query.record().indexOf(endColumn);
        if (s < 0 || e < 0)
            throw DGenericException(QStringLiteral("Colonna non trovata"));
        if (!query.next())
            continue;
        const QDate start = query.value(s).toDateTime().date();
        const QDate end = query.value(e).toDateTime().date();
        if (!start.isValid() || !end.isValid())
            continue;
        if (span) {
            if (!first.isValid() || start < first)
                first = start;
            if (!last.isValid() || end > last)
                last = end;
        } else {
            for (int y = start.year(); y <= end.year(); ++y)
                found.insert(y);
        }
    }
    if (span && first.isValid() && last.isValid())
        for (int y = first.year(); y <= last.year(); ++y)
            found.insert(y);
    for (int y : found)
        years << y;
    return years;
}

// ---- DFilterDate ----

DFilterDate::DFilterDate()
    : m_strFormat(DDateShort(0))
{
}

DFilterDate::~DFilterDate() = default;

QWidget* DFilterDate::CreateControl(QWidget* parent)
{
    return DFilterDialogDate::Create(this, parent);
}

void DFilterDate::GetTooltip(DStringBuffer& text)
{
    DFilterDateData* data = GetFilterData();
    if (!data->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    text += data->m_bNull ? s_lpszNull() : dayText(dayOf(data->m_time), m_strFormat);
}

void DFilterDate::OnCreate()
{
    GetView()->SetItemEditType(GetRootItem(), DFilterView::etComboBox);
    GetView()->SetComboBoxStrings(GetRootItem(), s_lpszNull());
    LoadData();
}

void DFilterDate::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterDateData* data = GetFilterData();
    view->SetCheck(GetRootItem(), data->m_bApplied);
    if (data->m_bNull)
        view->SetComboBoxSelect(GetRootItem(), 0);
    else
        view->SetComboBoxText(GetRootItem(), dayText(dayOf(data->m_time), m_strFormat));
    SetTreeItemColor();
}

int DFilterDate::OnEditChanged(QTreeWidgetItem*)
{
    DFilterView* view = GetView();
    DFilterDateData* data = GetFilterData();
    if (view->GetComboBoxSelected(GetRootItem()) == 0) {
        data->m_bNull = 1;
        data->m_time = DTime();
    } else {
        QDate day;
        if (!readDay(view->GetComboBoxText(GetRootItem()), m_strFormat, day)) {
            badDate(m_strFormat);
            return 0;
        }
        data->m_bNull = 0;
        data->m_time = DTime::FromLocal(day.year(), day.month(), day.day());
        view->SetComboBoxText(GetRootItem(), dayText(day, m_strFormat));
    }
    data->m_bApplied = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterDate::OnButtonChanged(QTreeWidgetItem*)
{
    GetFilterData()->m_bApplied = GetView()->GetCheck(GetRootItem());
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

// ---- DFilterDateRange ----

DFilterDateRange::DFilterDateRange()
    : m_strFormat(DDateShort(0))
{
}

DFilterDateRange::~DFilterDateRange() = default;

void DFilterDateRange::SetYears(int first, int last)
{
    QStringList years;
    for (int y = first; y <= last; ++y)
        years << QString::number(y);
    m_strYears = years.join(QLatin1Char('\r'));
}

void DFilterDateRange::SetYears(TabexDatabase* database, const QString& queries,
    const QString& startColumn, const QString& endColumn)
{
    const QList<int> years
        = DFilterYearsOfQueries(database, queries, startColumn, endColumn, false);
    QStringList texts;
    for (int y : years)
        texts << QString::number(y);
    m_strYears = texts.join(QLatin1Char('\r'));
}

int DFilterDateRange::compareYears(const void* a, const void* b)
{
    const int x = *static_cast<const int*>(a);
    const int y = *static_cast<const int*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

void DFilterDateRange::GetTooltip(DStringBuffer& text)
{
    DFilterDateRangeData* data = GetFilterData();
    if (!data->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    const QDate from = dayOf(data->m_dateFrom);
    const QDate to = dayOf(data->m_dateTo);
    if (!from.isValid() && !to.isValid()) {
        text += s_lpszNull();
        return;
    }
    switch (data->m_nType) {
    case DFilterDateRangeData::typeGiorno:
        text += ArchiviLoadString(strTipGiorno) + dayText(from, m_strFormat);
        break;
    case DFilterDateRangeData::typePeriodo:
        text += ArchiviLoadString(strTipPeriodo);
        if (!from.isValid())
            text += ArchiviLoadString(strMinore) + dayText(to, m_strFormat);
        else if (!to.isValid())
            text += ArchiviLoadString(strMaggiore) + dayText(from, m_strFormat);
        else
            text += ArchiviLoadString(strTra) + dayText(from, m_strFormat) + ArchiviLoadString(strE)
                + dayText(to, m_strFormat);
        break;
    case DFilterDateRangeData::typeAnno:
        text += ArchiviLoadString(strTipAnno) + QString::number(from.year());
        break;
    default:
        break;
    }
}

void DFilterDateRange::OnCreate()
{
    m_hTypeItem = GetView()->InsertItemComboBoxList(ArchiviLoadString(strTipo), GetRootItem());
    GetView()->SetComboBoxStrings(m_hTypeItem, ArchiviLoadString(strTipi));
    m_hValueItem = nullptr;
    m_hToItem = nullptr;
    LoadData();
}

void DFilterDateRange::LoadData()
{
    if (!GetView())
        return;
    GetView()->SetCheck(GetRootItem(), GetFilterData()->m_bApplied);
    GetView()->SetComboBoxSelect(m_hTypeItem, GetFilterData()->m_nType);
    OnType();
    SetTreeItemColor();
}

void DFilterDateRange::OnType()
{
    DFilterView* view = GetView();
    DFilterDateRangeData* data = GetFilterData();
    const unsigned labels[] = {strGiorno, strDa, strAnno};
    const QString label = ArchiviLoadString(labels[qMin<int>(data->m_nType, 2)]);
    if (!m_hValueItem)
        m_hValueItem = view->InsertItemComboBox(label, GetRootItem());
    else
        view->SetItemText(m_hValueItem, label);
    QString strings = s_lpszNull();
    if (data->m_nType == DFilterDateRangeData::typeAnno && !m_strYears.isEmpty())
        strings += QLatin1Char('\r') + m_strYears;
    view->SetComboBoxStrings(m_hValueItem, strings);
    const QDate from = dayOf(data->m_dateFrom);
    if (!from.isValid())
        view->SetComboBoxSelect(m_hValueItem, 0);
    else if (data->m_nType == DFilterDateRangeData::typeAnno)
        view->SetComboBoxText(m_hValueItem, QString::number(from.year()));
    else
        view->SetComboBoxText(m_hValueItem, dayText(from, m_strFormat));
    if (data->m_nType == DFilterDateRangeData::typePeriodo) {
        if (!m_hToItem) {
            m_hToItem = view->InsertItemComboBox(ArchiviLoadString(strA), GetRootItem());
            view->SetComboBoxStrings(m_hToItem, s_lpszNull());
        }
        const QDate to = dayOf(data->m_dateTo);
        if (!to.isValid())
            view->SetComboBoxSelect(m_hToItem, 0);
        else
            view->SetComboBoxText(m_hToItem, dayText(to, m_strFormat));
    } else if (m_hToItem) {
        QTreeWidgetItem* to = m_hToItem;
        m_hToItem = nullptr;
        view->DeleteItem(to);
    }
}

int DFilterDateRange::OnEditChanged(QTreeWidgetItem* item)
{
    DFilterView* view = GetView();
    DFilterDateRangeData* data = GetFilterData();
    if (item == m_hTypeItem) {
        const int type = view->GetComboBoxSelected(m_hTypeItem);
        if (type >= 0 && type != data->m_nType) {
            data->m_nType = quint8(type);
            OnType();
            OnFilterChange();
        }
        return 1;
    }
    if (item != m_hValueItem && item != m_hToItem)
        return 1;
    CDate& date = item == m_hValueItem ? data->m_dateFrom : data->m_dateTo;
    if (view->GetComboBoxSelected(item) == 0) {
        date = CDate();
    } else if (item == m_hValueItem && data->m_nType == DFilterDateRangeData::typeAnno) {
        int32_t year = 0;
        if (!DNumberLong(view->GetComboBoxText(item), year)) {
            badDate(m_strFormat);
            return 0;
        }
        if (year < 100 || year > 9999) {
            DResourceLanguage::MessageBoxA(
                ArchiviLoadString(strAnnoRange), DMB::OK | DMB::ICONEXCLAMATION);
            return 0;
        }
        date = CDate(year, 1, 1);
        view->SetComboBoxText(item, QString::number(year));
    } else {
        QDate day;
        if (!readDay(view->GetComboBoxText(item), m_strFormat, day)) {
            badDate(m_strFormat);
            return 0;
        }
        date = CDate::FromQDate(day);
        view->SetComboBoxText(item, dayText(day, m_strFormat));
    }
    data->m_bApplied = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterDateRange::OnButtonChanged(QTreeWidgetItem* item)
{
    if (item == GetRootItem())
        GetFilterData()->m_bApplied = GetView()->GetCheck(GetRootItem());
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

// ---- DFilterDateYear ----

DFilterDateYear::DFilterDateYear() = default;
DFilterDateYear::~DFilterDateYear() = default;

void DFilterDateYear::Load(int first, int last)
{
    if (!GetView())
        return;
    DFilterDateYearData* data = GetFilterData();
    data->BeginCheck();
    for (int y = first; y <= last; ++y)
        GetView()->InsertItemCheckBox(
            QString::number(y), GetRootItem(), data->IsCheck(y) ? 1 : 0, y);
    data->EndCheck();
    SetTreeItemColor();
}

void DFilterDateYear::Load(TabexDatabase* database, const QString& queries,
    const QString& startColumn, const QString& endColumn)
{
    DeleteAllItems();
    const QList<int> years = DFilterYearsOfQueries(database, queries, startColumn, endColumn, true);
    if (!years.isEmpty())
        Load(years.first(), years.last());
}
