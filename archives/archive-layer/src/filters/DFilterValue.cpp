// The value filters: their row tests, stored forms and the items that show
// them on the pane.

#include <archivi/DFilterValue.h>

#include <archivi/Archivi.h>
#include <archivi/DFilterDialog.h>
#include <archivi/DFilterView.h>

#include "FilterInternal.h"

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DStringBuffer.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>

#include <QQueue>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace archivi_filters;

namespace {

const QColor kRed(255, 0, 0);

// Reads a stored form into a fresh object, so that damaged bytes leave the
// reset state and the error goes on to the caller.
template <typename T, typename F> DArchive& readChecked(DArchive& ar, T& data, F read)
{
    T fresh;
    try {
        read(fresh);
    } catch (...) {
        data.Reset();
        throw;
    }
    data = fresh;
    return ar;
}

qint32 readInt(DArchive& ar)
{
    qint32 value = 0;
    ar >> value;
    return value;
}

int readFlag(DArchive& ar)
{
    return readInt(ar) != 0 ? 1 : 0;
}

QString numberText(double value, const QString& format)
{
    QString text;
    DNumberEdit(value, format, text);
    return text;
}

QString longText(long value)
{
    return QString::number(value);
}

bool readLong(const QString& text, long& value)
{
    int32_t v = 0;
    if (!DNumberLong(text, v))
        return false;
    value = v;
    return true;
}

} // namespace

// ---- data ----

int DFilterBoolData::Select(int& result, int value)
{
    if (!result || !IsApplied())
        return 0;
    result = (value != 0) == (m_bValue != 0) ? 1 : 0;
    return 1;
}

int DFilterBoolData::Select(int& result, TabexBoolColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue());
}

void DFilterNumberData::Reset()
{
    m_dValue = 0;
    m_bNull = 1;
    m_bApplied = 0;
}

int DFilterNumberData::Select(int& result, double value, int empty)
{
    if (!result || !IsApplied())
        return 0;
    result = m_bNull ? (empty ? 1 : 0) : (DNumberEqual(value, m_dValue) ? 1 : 0);
    return 1;
}

int DFilterNumberData::Select(int& result, TabexDoubleColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue(), column.IsNull());
}

void DFilterNumberLongData::Reset()
{
    m_nValue = 0;
    m_bNull = 1;
    m_bApplied = 0;
}

int DFilterNumberLongData::Select(int& result, long value, int empty)
{
    if (!result || !IsApplied())
        return 0;
    result = m_bNull ? (empty ? 1 : 0) : (value == m_nValue ? 1 : 0);
    return 1;
}

int DFilterNumberLongData::Select(int& result, TabexLongColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue(), column.IsNull());
}

void DFilterNumberRangeData::Reset()
{
    *this = DFilterNumberRangeData();
}

namespace {

template <typename T, typename Eq>
int rangeSelect(int& result, bool applied, T value, int empty, T from, int fromNull, T to,
    int toNull, int range, Eq equal)
{
    if (!result || !applied)
        return 0;
    if (fromNull && !(range && !toNull)) {
        result = empty ? 1 : 0;
        return 1;
    }
    if (empty) {
        result = 0;
        return 1;
    }
    if (!range)
        result = equal(value, from) ? 1 : 0;
    else if (!fromNull && !toNull)
        result = qMin(from, to) <= value && value <= qMax(from, to) ? 1 : 0;
    else if (!fromNull)
        result = value >= from ? 1 : 0;
    else
        result = value <= to ? 1 : 0;
    return 1;
}

} // namespace

int DFilterNumberRangeData::Select(int& result, double value, int empty)
{
    return rangeSelect(result, m_bApplied != 0, value, empty, m_dFrom, m_bFromNull, m_dTo,
        m_bToNull, m_bRange, [](double a, double b) { return DNumberEqual(a, b); });
}

int DFilterNumberRangeData::Select(int& result, TabexDoubleColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue(), column.IsNull());
}

void DFilterNumberLongRangeData::Reset()
{
    *this = DFilterNumberLongRangeData();
}

int DFilterNumberLongRangeData::Select(int& result, long value, int empty)
{
    return rangeSelect(result, m_bApplied != 0, value, empty, m_nFrom, m_bFromNull, m_nTo,
        m_bToNull, m_bRange, [](long a, long b) { return a == b; });
}

int DFilterNumberLongRangeData::Select(int& result, TabexLongColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue(), column.IsNull());
}

void DFilterTextData::Reset()
{
    m_bApplied = 0;
    m_search.Reset();
}

int DFilterTextData::Select(int& result, const QString& text, int empty)
{
    if (!result || !IsApplied())
        return 0;
    result = m_search.Find(text, empty) ? 1 : 0;
    return 1;
}

int DFilterTextData::Select(int& result, const QString& text)
{
    return Select(result, text, text.isEmpty() ? 1 : 0);
}

int DFilterTextData::Select(int& result, const DByteBuffer& richText)
{
    if (!result || !IsApplied())
        return 0;
    result = m_search.Find(richText) ? 1 : 0;
    return 1;
}

int DFilterTextData::Select(int& result, TabexTextColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue(), column.IsNull());
}

int DFilterTextData::Select(int& result, TabexLongBinaryColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue());
}

QList<long> DFilterTreeData::GetIds() const
{
    QList<long> ids;
    for (DExistForEach each(m_exist); each.next();)
        ids << each.id();
    return ids;
}

int DFilterTreeData::Select(int& result, long id)
{
    if (!result || !IsApplied())
        return 0;
    result = m_exist.Get(id) ? 1 : 0;
    return 1;
}

int DFilterTreeData::Select(int& result, TabexLongColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue());
}

int DFilterTreeData::Select(int& result, const QList<long>& ids, int all)
{
    if (!result || !IsApplied())
        return 0;
    if (all) {
        result = 1;
        for (long id : ids)
            if (!m_exist.Get(id)) {
                result = 0;
                break;
            }
    } else {
        result = 0;
        for (long id : ids)
            if (m_exist.Get(id)) {
                result = 1;
                break;
            }
    }
    return 1;
}

void DFilterTreeData::SelectRows(TabexRecordset* recordset, int reset)
{
    if (!recordset)
        return;
    if (reset)
        recordset->ResetSelect();
    for (DExistForEach each(m_exist); each.next();) {
        const TabexBookmark bookmark = recordset->GetBookmark(each.id());
        if (!bookmark.IsNull())
            recordset->SetSelected(bookmark);
    }
}

// ---- stored forms ----

DArchive& operator<<(DArchive& ar, const DFilterBoolData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied)
        ar << qint32(data.m_bValue ? 1 : 0);
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterBoolData& data)
{
    return readChecked(ar, data, [&](DFilterBoolData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bApplied = readFlag(ar);
        if (d.m_bApplied)
            d.m_bValue = readFlag(ar);
    });
}

DArchive& operator<<(DArchive& ar, const DFilterBoolSimpleData& data)
{
    ar << quint8(10) << qint32(data.m_bChecked ? 1 : 0);
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterBoolSimpleData& data)
{
    return readChecked(ar, data, [&](DFilterBoolSimpleData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bChecked = readFlag(ar);
    });
}

DArchive& operator<<(DArchive& ar, const DFilterNumberData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied) {
        ar << qint32(data.m_bNull ? 1 : 0);
        if (!data.m_bNull)
            ar << data.m_dValue;
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterNumberData& data)
{
    return readChecked(ar, data, [&](DFilterNumberData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bApplied = readFlag(ar);
        if (d.m_bApplied) {
            d.m_bNull = readFlag(ar);
            if (!d.m_bNull)
                ar >> d.m_dValue;
        }
    });
}

DArchive& operator<<(DArchive& ar, const DFilterNumberLongData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied) {
        ar << qint32(data.m_bNull ? 1 : 0);
        if (!data.m_bNull)
            ar << qint32(data.m_nValue);
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterNumberLongData& data)
{
    return readChecked(ar, data, [&](DFilterNumberLongData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bApplied = readFlag(ar);
        if (d.m_bApplied) {
            d.m_bNull = readFlag(ar);
            if (!d.m_bNull)
                d.m_nValue = readInt(ar);
        }
    });
}

DArchive& operator<<(DArchive& ar, const DFilterNumberRangeData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied) {
        ar << qint32(data.m_bRange ? 1 : 0) << qint32(data.m_bFromNull ? 1 : 0);
        if (!data.m_bFromNull)
            ar << data.m_dFrom;
        ar << qint32(data.m_bToNull ? 1 : 0);
        if (!data.m_bToNull)
            ar << data.m_dTo;
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterNumberRangeData& data)
{
    const int range = data.m_bRange;
    return readChecked(ar, data, [&](DFilterNumberRangeData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bRange = range;
        d.m_bApplied = readFlag(ar);
        if (d.m_bApplied) {
            d.m_bRange = readFlag(ar);
            d.m_bFromNull = readFlag(ar);
            if (!d.m_bFromNull)
                ar >> d.m_dFrom;
            d.m_bToNull = readFlag(ar);
            if (!d.m_bToNull)
                ar >> d.m_dTo;
        }
    });
}

DArchive& operator<<(DArchive& ar, const DFilterNumberLongRangeData& data)
{
    ar << quint8(10) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied) {
        ar << qint32(data.m_bRange ? 1 : 0) << qint32(data.m_bFromNull ? 1 : 0);
        if (!data.m_bFromNull)
            ar << qint32(data.m_nFrom);
        ar << qint32(data.m_bToNull ? 1 : 0);
        if (!data.m_bToNull)
            ar << qint32(data.m_nTo);
    }
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterNumberLongRangeData& data)
{
    const int range = data.m_bRange;
    return readChecked(ar, data, [&](DFilterNumberLongRangeData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bRange = range;
        d.m_bApplied = readFlag(ar);
        if (d.m_bApplied) {
            d.m_bRange = readFlag(ar);
            d.m_bFromNull = readFlag(ar);
            if (!d.m_bFromNull)
                d.m_nFrom = readInt(ar);
            d.m_bToNull = readFlag(ar);
            if (!d.m_bToNull)
                d.m_nTo = readInt(ar);
        }
    });
}

DArchive& operator<<(DArchive& ar, const DFilterTextData& data)
{
    ar << quint8(11) << qint32(data.m_bApplied ? 1 : 0);
    if (data.m_bApplied)
        ar << data.m_search;
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterTextData& data)
{
    return readChecked(ar, data, [&](DFilterTextData& d) {
        quint8 version = 0;
        ar >> version;
        d.m_bApplied = readFlag(ar);
        if (!d.m_bApplied)
            return;
        if (version <= 10) {
            const int matchCase = readFlag(ar);
            QString text;
            ar >> text;
            d.m_search.SetCase(matchCase);
            d.m_search.SetText(text);
        } else {
            ar >> d.m_search;
        }
    });
}

DArchive& operator<<(DArchive& ar, const DFilterTreeData& data)
{
    ar << quint8(10);
    data.GetExist().Save(ar);
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterTreeData& data)
{
    quint8 version = 0;
    try {
        ar >> version;
        DExist read(97);
        read.Load(ar);
        data.GetExist() = read;
    } catch (...) {
        data.Reset();
        throw;
    }
    return ar;
}

// ---- DFilterBool ----

DFilterBool::DFilterBool() = default;
DFilterBool::~DFilterBool() = default;

void DFilterBool::GetTooltip(DStringBuffer& text)
{
    if (!GetFilterData()->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    text += ArchiviLoadString(GetFilterData()->m_bValue ? strSi : strNo);
}

void DFilterBool::OnCreate()
{
    DFilterView* view = GetView();
    view->SetItemEditType(GetRootItem(), DFilterView::etComboBoxList);
    view->SetComboBoxStrings(
        GetRootItem(), s_lpszEmpty() + QLatin1Char('\r') + ArchiviLoadString(strSiNo));
    LoadData();
}

void DFilterBool::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterBoolData* data = GetFilterData();
    view->SetComboBoxSelect(GetRootItem(), !data->m_bApplied ? 0 : data->m_bValue ? 1 : 2);
    view->SetCheck(GetRootItem(), data->m_bApplied);
    SetTreeItemColor();
}

int DFilterBool::OnEditChanged(QTreeWidgetItem*)
{
    const int index = GetView()->GetComboBoxSelected(GetRootItem());
    DFilterBoolData* data = GetFilterData();
    data->m_bApplied = index > 0 ? 1 : 0;
    data->m_bValue = index == 1 ? 1 : 0;
    LoadData();
    OnFilterChange();
    return 1;
}

int DFilterBool::OnButtonChanged(QTreeWidgetItem*)
{
    GetFilterData()->m_bApplied = GetView()->GetCheck(GetRootItem());
    LoadData();
    OnFilterChange();
    return 1;
}

// ---- DFilterBoolSimple ----

DFilterBoolSimple::DFilterBoolSimple() = default;
DFilterBoolSimple::~DFilterBoolSimple() = default;

void DFilterBoolSimple::GetTooltip(DStringBuffer& text)
{
    if (GetFilterData()->m_bChecked)
        DFilterItem::GetTooltip(text);
}

void DFilterBoolSimple::OnCreate()
{
    LoadData();
}

void DFilterBoolSimple::LoadData()
{
    if (!GetView())
        return;
    GetView()->SetCheck(GetRootItem(), GetFilterData()->m_bChecked);
    SetTreeItemColor();
}

int DFilterBoolSimple::OnButtonChanged(QTreeWidgetItem*)
{
    GetFilterData()->m_bChecked = GetView()->GetCheck(GetRootItem());
    LoadData();
    OnFilterChange();
    return 1;
}

// ---- DFilterNumber and DFilterNumberLong ----

DFilterNumber::DFilterNumber()
    : m_strFormat(DNumberGeneral())
{
}

DFilterNumber::~DFilterNumber() = default;

QWidget* DFilterNumber::CreateControl(QWidget* parent)
{
    return DFilterDialogNumber::Create(this, parent);
}

void DFilterNumber::GetTooltip(DStringBuffer& text)
{
    DFilterNumberData* data = GetFilterData();
    if (!data->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    text += data->m_bNull ? s_lpszNull() : numberText(data->m_dValue, m_strFormat);
}

void DFilterNumber::OnCreate()
{
    GetView()->SetItemEditType(GetRootItem(), DFilterView::etComboBox);
    GetView()->SetComboBoxStrings(GetRootItem(), s_lpszNull());
    LoadData();
}

void DFilterNumber::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterNumberData* data = GetFilterData();
    view->SetCheck(GetRootItem(), data->m_bApplied);
    if (data->m_bNull)
        view->SetComboBoxSelect(GetRootItem(), 0);
    else
        view->SetComboBoxText(GetRootItem(), numberText(data->m_dValue, m_strFormat));
    SetTreeItemColor();
}

int DFilterNumber::OnEditChanged(QTreeWidgetItem*)
{
    DFilterView* view = GetView();
    DFilterNumberData* data = GetFilterData();
    if (view->GetComboBoxSelected(GetRootItem()) == 0) {
        data->m_bNull = 1;
        data->m_dValue = 0;
    } else {
        double value = 0;
        if (!DNumberEdit(view->GetComboBoxText(GetRootItem()), m_strFormat, value)) {
            DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
            return 0;
        }
        data->m_bNull = 0;
        data->m_dValue = value;
    }
    data->m_bApplied = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterNumber::OnButtonChanged(QTreeWidgetItem*)
{
    GetFilterData()->m_bApplied = GetView()->GetCheck(GetRootItem());
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

DFilterNumberLong::DFilterNumberLong() = default;
DFilterNumberLong::~DFilterNumberLong() = default;

QWidget* DFilterNumberLong::CreateControl(QWidget* parent)
{
    return DFilterDialogNumberLong::Create(this, parent);
}

void DFilterNumberLong::GetTooltip(DStringBuffer& text)
{
    DFilterNumberLongData* data = GetFilterData();
    if (!data->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    text += data->m_bNull ? s_lpszNull() : longText(data->m_nValue);
}

void DFilterNumberLong::OnCreate()
{
    GetView()->SetItemEditType(GetRootItem(), DFilterView::etComboBox);
    GetView()->SetComboBoxStrings(GetRootItem(), s_lpszNull());
    LoadData();
}

void DFilterNumberLong::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterNumberLongData* data = GetFilterData();
    view->SetCheck(GetRootItem(), data->m_bApplied);
    if (data->m_bNull)
        view->SetComboBoxSelect(GetRootItem(), 0);
    else
        view->SetComboBoxText(GetRootItem(), longText(data->m_nValue));
    SetTreeItemColor();
}

int DFilterNumberLong::OnEditChanged(QTreeWidgetItem*)
{
    DFilterView* view = GetView();
    DFilterNumberLongData* data = GetFilterData();
    if (view->GetComboBoxSelected(GetRootItem()) == 0) {
        data->m_bNull = 1;
        data->m_nValue = 0;
    } else {
        long value = 0;
        if (!readLong(view->GetComboBoxText(GetRootItem()), value)) {
            DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
            return 0;
        }
        data->m_bNull = 0;
        data->m_nValue = value;
    }
    data->m_bApplied = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterNumberLong::OnButtonChanged(QTreeWidgetItem*)
{
    GetFilterData()->m_bApplied = GetView()->GetCheck(GetRootItem());
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

// ---- range filters ----

DFilterNumberRange::DFilterNumberRange()
    : m_strFormat(DNumberGeneral())
{
}

DFilterNumberRange::~DFilterNumberRange() = default;

QWidget* DFilterNumberRange::CreateControl(QWidget* parent)
{
    return DFilterDialogNumberRange::Create(this, parent);
}

int& DFilterNumberRange::RangeFlag()
{
    return GetFilterData()->m_bRange;
}

int& DFilterNumberRange::FromNull()
{
    return GetFilterData()->m_bFromNull;
}

int& DFilterNumberRange::ToNull()
{
    return GetFilterData()->m_bToNull;
}

int& DFilterNumberRange::Applied()
{
    return GetFilterData()->m_bApplied;
}

QString DFilterNumberRange::ValueText(int which)
{
    DFilterNumberRangeData* data = GetFilterData();
    return numberText(which == 0 ? data->m_dFrom : data->m_dTo, m_strFormat);
}

bool DFilterNumberRange::ReadValue(int which, const QString& text)
{
    double value = 0;
    if (!DNumberEdit(text, m_strFormat, value))
        return false;
    DFilterNumberRangeData* data = GetFilterData();
    (which == 0 ? data->m_dFrom : data->m_dTo) = value;
    (which == 0 ? data->m_bFromNull : data->m_bToNull) = 0;
    return true;
}

void DFilterNumberRange::SetEmpty(int which)
{
    DFilterNumberRangeData* data = GetFilterData();
    (which == 0 ? data->m_dFrom : data->m_dTo) = 0;
    (which == 0 ? data->m_bFromNull : data->m_bToNull) = 1;
}

void DFilterNumberRange::ReportBadValue()
{
    // Beside the control rather than in a box of its own.
    QWidget* control = GetView() ? GetView()->GetControl() : nullptr;
    if (control)
        control->setToolTip(DNumberMessage());
    DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
}

void DFilterNumberRange::GetTooltip(DStringBuffer& text)
{
    if (!Applied())
        return;
    DFilterItem::GetTooltip(text);
    if (FromNull() && ToNull()) {
        text += s_lpszNull();
    } else if (RangeFlag()) {
        if (FromNull())
            text += ArchiviLoadString(strMinore) + ValueText(1);
        else if (ToNull())
            text += ArchiviLoadString(strMaggiore) + ValueText(0);
        else
            text += ArchiviLoadString(strTra) + ValueText(0) + ArchiviLoadString(strE)
                + ValueText(1);
    } else {
        text += FromNull() ? s_lpszNull() : ValueText(0);
    }
}

void DFilterNumberRange::OnCreate()
{
    m_hRangeItem = GetView()->InsertItemCheckBox(
        ArchiviLoadString(strIntervallo), GetRootItem(), RangeFlag());
    m_hFromItem = nullptr;
    m_hToItem = nullptr;
    LoadData();
}

void DFilterNumberRange::LoadData()
{
    if (!GetView())
        return;
    GetView()->SetCheck(GetRootItem(), Applied());
    GetView()->SetCheck(m_hRangeItem, RangeFlag());
    OnRange();
}

void DFilterNumberRange::OnRange()
{
    DFilterView* view = GetView();
    const QString label = ArchiviLoadString(RangeFlag() ? strDaValue : strValore);
    if (!m_hFromItem) {
        m_hFromItem = view->InsertItemComboBox(label, GetRootItem());
        view->SetComboBoxStrings(m_hFromItem, s_lpszNull());
    } else {
        view->SetItemText(m_hFromItem, label);
    }
    if (FromNull())
        view->SetComboBoxSelect(m_hFromItem, 0);
    else
        view->SetComboBoxText(m_hFromItem, ValueText(0));
    if (RangeFlag()) {
        if (!m_hToItem) {
            m_hToItem = view->InsertItemComboBox(
                ArchiviLoadString(strA), GetRootItem(), 0, -1, m_hFromItem);
            view->SetComboBoxStrings(m_hToItem, s_lpszNull());
        }
        if (ToNull())
            view->SetComboBoxSelect(m_hToItem, 0);
        else
            view->SetComboBoxText(m_hToItem, ValueText(1));
    } else if (m_hToItem) {
        QTreeWidgetItem* to = m_hToItem;
        m_hToItem = nullptr;
        view->DeleteItem(to);
    }
    SetTreeItemColor();
}

int DFilterNumberRange::OnEditChanged(QTreeWidgetItem* item)
{
    DFilterView* view = GetView();
    const int which = item == m_hFromItem ? 0 : item == m_hToItem ? 1 : -1;
    if (which < 0)
        return 1;
    if (view->GetComboBoxSelected(item) == 0) {
        SetEmpty(which);
    } else if (!ReadValue(which, view->GetComboBoxText(item))) {
        ReportBadValue();
        return 0;
    }
    Applied() = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterNumberRange::OnButtonChanged(QTreeWidgetItem* item)
{
    DFilterView* view = GetView();
    if (item == m_hRangeItem) {
        RangeFlag() = view->GetCheck(m_hRangeItem);
        OnRange();
        if (!Applied())
            return 1;
    } else if (item == GetRootItem()) {
        Applied() = view->GetCheck(GetRootItem());
    }
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

DFilterNumberLongRange::DFilterNumberLongRange() = default;
DFilterNumberLongRange::~DFilterNumberLongRange() = default;

QWidget* DFilterNumberLongRange::CreateControl(QWidget* parent)
{
    return DFilterDialogNumberLongRange::Create(this, parent);
}

int& DFilterNumberLongRange::RangeFlag()
{
    return GetFilterData()->m_bRange;
}

int& DFilterNumberLongRange::FromNull()
{
    return GetFilterData()->m_bFromNull;
}

int& DFilterNumberLongRange::ToNull()
{
    return GetFilterData()->m_bToNull;
}

int& DFilterNumberLongRange::Applied()
{
    return GetFilterData()->m_bApplied;
}

QString DFilterNumberLongRange::ValueText(int which)
{
    DFilterNumberLongRangeData* data = GetFilterData();
    return longText(which == 0 ? data->m_nFrom : data->m_nTo);
}

bool DFilterNumberLongRange::ReadValue(int which, const QString& text)
{
    long value = 0;
    if (!readLong(text, value))
        return false;
    DFilterNumberLongRangeData* data = GetFilterData();
    (which == 0 ? data->m_nFrom : data->m_nTo) = value;
    (which == 0 ? data->m_bFromNull : data->m_bToNull) = 0;
    return true;
}

void DFilterNumberLongRange::SetEmpty(int which)
{
    DFilterNumberLongRangeData* data = GetFilterData();
    (which == 0 ? data->m_nFrom : data->m_nTo) = 0;
    (which == 0 ? data->m_bFromNull : data->m_bToNull) = 1;
}

void DFilterNumberLongRange::ReportBadValue()
{
    DResourceLanguage::MessageBoxA(DNumberMessage(), DMB::OK | DMB::ICONEXCLAMATION);
}

// ---- DFilterText ----

DFilterText::DFilterText() = default;
DFilterText::~DFilterText() = default;

QWidget* DFilterText::CreateControl(QWidget* parent)
{
    return DFilterDialogText::Create(this, parent);
}

void DFilterText::GetTooltip(DStringBuffer& text)
{
    DFilterTextData* data = GetFilterData();
    if (!data->m_bApplied)
        return;
    DFilterItem::GetTooltip(text);
    if (data->GetText().isEmpty())
        text += s_lpszNull();
    else
        text += QLatin1Char('"') + data->GetText() + QLatin1Char('"');
    if (data->GetCase())
        text += ArchiviLoadString(strTipMaiuscole);
}

void DFilterText::OnCreate()
{
    DFilterView* view = GetView();
    if (!m_bUseCase) {
        view->SetItemEditType(GetRootItem(), DFilterView::etEdit);
        m_hTextItem = GetRootItem();
        m_hCaseItem = nullptr;
    } else {
        m_hTextItem = view->InsertItemEdit(ArchiviLoadString(strTesto), GetRootItem(), QString());
        m_hCaseItem = view->InsertItemCheckBox(
            ArchiviLoadString(strMaiuscole), GetRootItem(), GetFilterData()->GetCase());
    }
    LoadData();
}

void DFilterText::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterTextData* data = GetFilterData();
    view->SetCheck(GetRootItem(), data->m_bApplied);
    view->SetEditText(m_hTextItem, data->GetText());
    if (m_hCaseItem)
        view->SetCheck(m_hCaseItem, data->GetCase());
    SetTreeItemColor();
}

int DFilterText::OnEditChanged(QTreeWidgetItem* item)
{
    if (item != m_hTextItem)
        return 1;
    DFilterView* view = GetView();
    DFilterTextData* data = GetFilterData();
    data->SetText(view->GetEditText(m_hTextItem));
    data->m_bApplied = 1;
    view->SetCheck(GetRootItem(), 1);
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

int DFilterText::OnButtonChanged(QTreeWidgetItem* item)
{
    DFilterView* view = GetView();
    DFilterTextData* data = GetFilterData();
    if (item == GetRootItem()) {
        data->m_bApplied = view->GetCheck(GetRootItem());
    } else if (item && item == m_hCaseItem) {
        data->SetCase(view->GetCheck(m_hCaseItem));
        if (!data->m_bApplied)
            return 1;
    }
    OnFilterChange();
    SetTreeItemColor();
    return 1;
}

// ---- DFilterTree ----

DFilterTree::DFilterTree() = default;
DFilterTree::~DFilterTree() = default;

void DFilterTree::SetClipFormat(const QString& format)
{
    m_strClipFormat = format;
}

QTreeWidgetItem* DFilterTree::InsertItem(const QString& text, QTreeWidgetItem* parent, int check,
    long id, int image, QTreeWidgetItem* after)
{
    if (m_bRadioButton)
        return GetView()->InsertItemRadioButton(text, parent, check, id, image, after);
    return GetView()->InsertItemCheckBox(text, parent, check, id, image, after);
}

QWidget* DFilterTree::CreateControl(QWidget* parent)
{
    return DFilterDialogTree::Create(this, parent);
}

void DFilterTree::GetTooltip(DStringBuffer& text)
{
    if (!GetRootItem() || GetFilterData()->IsEmpty())
        return;
    DFilterItem::GetTooltip(text);
    if (!GetView())
        text += ArchiviLoadString(strElementi);
    else if (m_hSingleItem)
        text += m_hSingleItem->text(0);
    else
        text += ArchiviLoadString(strPiuElementi);
}

void DFilterTree::OnFilterReset()
{
    if (!m_bRadioButton)
        DFilterItem::OnFilterReset();
}

void DFilterTree::OnCreate()
{
    if (m_bRadioButton)
        GetView()->SetItemButtonType(GetRootItem(), DFilterView::btNone);
    if (m_bEditText) {
        GetView()->SetItemEditType(GetRootItem(), DFilterView::etEdit);
        m_hEditItem = GetRootItem();
        LoadData();
    }
}

void DFilterTree::LoadData()
{
    DFilterView* view = GetView();
    if (!view)
        return;
    DFilterTreeData* data = GetFilterData();
    QList<QTreeWidgetItem*> stack {GetRootItem()};
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        const long id = GetIdItem(item);
        if (item != GetRootItem()) {
            if (m_bRadioButton) {
                if (data->Get(id)) {
                    view->SetRadioButton(item, GetRootItem());
                    break;
                }
            } else {
                view->SetCheck(item, data->Get(id));
            }
        }
        for (int c = item->childCount() - 1; c >= 0; --c)
            stack << item->child(c);
    }
    SetTreeItemColor();
}

int DFilterTree::OnButtonPress(QTreeWidgetItem* item)
{
    if (!m_bRadioButton)
        return 0;
    DFilterView* view = GetView();
    if (view->GetRadioButton(item))
        return 1;
    QTreeWidgetItem* before = view->SetRadioButton(item, GetRootItem());
    if (!view->OnButtonChanged(item) && before)
        view->SetRadioButton(before, GetRootItem());
    return 1;
}

int DFilterTree::OnButtonChanged(QTreeWidgetItem* item)
{
    DFilterView* view = GetView();
    DFilterTreeData* data = GetFilterData();
    if (!item)
        return 1;
    if (m_bRadioButton) {
        if (!OnCheckSelect(item, GetIdItem(item)))
            return 0;
        data->Reset();
        data->Set(GetIdItem(item));
    } else {
        const int check = view->GetCheck(item);
        QList<QTreeWidgetItem*> stack {item};
        while (!stack.isEmpty()) {
            QTreeWidgetItem* i = stack.takeLast();
            const long id = GetIdItem(i);
            if (i != GetRootItem()) {
                if (OnCheckSelect(i, id)) {
                    if (check)
                        data->Set(id);
                    else
                        data->Remove(id);
                    view->SetCheck(i, check);
                } else {
                    view->SetCheck(i, 0);
                }
            }
            for (int c = i->childCount() - 1; c >= 0; --c)
                stack << i->child(c);
        }
    }
    SetTreeItemColor();
    OnFilterChange();
    return 1;
}

void DFilterTree::SetTreeItemColor()
{
    DFilterView* view = GetView();
    if (!view || !GetRootItem())
        return;
    m_hSingleItem = nullptr;
    if (m_bRadioButton || !view->GetCheck(GetRootItem()))
        view->SetItemColor(GetRootItem(), QColor());
    QList<QTreeWidgetItem*> selected;
    QQueue<QTreeWidgetItem*> queue;
    queue.enqueue(GetRootItem());
    while (!queue.isEmpty()) {
        QTreeWidgetItem* parent = queue.dequeue();
        for (int c = 0; c < parent->childCount(); ++c) {
            QTreeWidgetItem* item = parent->child(c);
            const bool on = m_bRadioButton ? view->GetRadioButton(item) : view->GetCheck(item);
            if (on)
                selected << item;
            else
                view->SetItemColor(item, QColor());
            queue.enqueue(item);
        }
    }
    if (selected.size() == 1)
        m_hSingleItem = selected.first();
    if (m_bRadioButton && selected.isEmpty() && GetRootItem()->childCount() > 0) {
        OnButtonPress(GetRootItem()->child(0));
        return;
    }
    for (QTreeWidgetItem* item : selected)
        for (QTreeWidgetItem* i = item; i; i = i->parent()) {
            if (m_bRadioButton && i == GetRootItem())
                break;
            view->SetItemColor(i, kRed);
        }
    LoadEditText();
}

void DFilterTree::LoadEditText()
{
    if (!GetView() || !m_hEditItem)
        return;
    DFilterTreeData* data = GetFilterData();
    QString text;
    if (!data->IsEmpty()) {
        QList<QTreeWidgetItem*> stack;
        for (int c = GetRootItem()->childCount() - 1; c >= 0; --c)
            stack << GetRootItem()->child(c);
        bool found = false;
        while (!stack.isEmpty()) {
            QTreeWidgetItem* item = stack.takeLast();
            if (data->Get(GetIdItem(item))) {
                if (found) {
                    text = ArchiviLoadString(strMulti);
                    break;
                }
                found = true;
                text = item->text(0);
            }
            for (int c = item->childCount() - 1; c >= 0; --c)
                stack << item->child(c);
        }
    }
    GetView()->SetEditText(m_hEditItem, text);
}

QTreeWidgetItem* DFilterTree::FindEditText(const QString& text)
{
    DTextSearch search;
    search.SetText(text);
    QList<QTreeWidgetItem*> stack;
    for (int c = GetRootItem()->childCount() - 1; c >= 0; --c)
        stack << GetRootItem()->child(c);
    while (!stack.isEmpty()) {
        QTreeWidgetItem* item = stack.takeLast();
        if (search.Find(item->text(0)))
            return item;
        for (int c = item->childCount() - 1; c >= 0; --c)
            stack << item->child(c);
    }
    return nullptr;
}

int DFilterTree::OnEditChanged(QTreeWidgetItem* item)
{
    if (!item || item != m_hEditItem)
        return 1;
    DFilterView* view = GetView();
    const QString text = view->GetEditText(m_hEditItem);
    if (!text.isEmpty()) {
        QTreeWidgetItem* found = FindEditText(text);
        if (!found) {
            DResourceLanguage::MessageBoxA(
                ArchiviLoadString(strNessuno), DMB::OK | DMB::ICONEXCLAMATION);
            return 0;
        }
        if (m_bRadioButton) {
            view->SetRadioButton(found, GetRootItem());
        } else {
            GetFilterData()->Reset();
            LoadData();
            view->SetCheck(found, 1);
        }
        OnButtonChanged(found);
    } else if (!m_bRadioButton) {
        GetFilterData()->Reset();
        LoadData();
        OnFilterChange();
    }
    return 1;
}

int DFilterTree::OnCheckSelect(QTreeWidgetItem*, long)
{
    return 1;
}

void DFilterTree::SerializeItem(DDataSource& source, long id)
{
    source << qint32(1) << qint32(id);
}

void DFilterTree::OnBeginDrag(QTreeWidgetItem* item)
{
    if (m_strClipFormat.isEmpty() || !item || !GetView())
        return;
    DDataSource source;
    SerializeItem(source, GetIdItem(item));
    source.CloseData(m_strClipFormat);
    source.DoDragDrop(GetView(), Qt::CopyAction);
}

int DFilterTree::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    DFilterView* view = GetView();
    switch (id) {
    case DFilterView::cmdExpandAll:
        view->Expand(GetRootItem(), true, true);
        return 1;
    case DFilterView::cmdExpandItem:
        view->Expand(item, true, true);
        return 1;
    case DFilterView::cmdCollapseAll:
        view->Expand(GetRootItem(), true, false);
        return 1;
    case DFilterView::cmdCollapseItem:
        view->Expand(item, true, false);
        return 1;
    default:
        return DFilterItem::OnItemCommand(item, id);
    }
}

int DFilterTree::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    switch (id) {
    case DFilterView::cmdExpandItem:
    case DFilterView::cmdCollapseItem:
        if (update)
            update->Enable(item && item->childCount() > 0);
        return 1;
    case DFilterView::cmdExpandAll:
    case DFilterView::cmdCollapseAll:
        if (update)
            update->Enable(true);
        return 1;
    default:
        return DFilterItem::OnItemCommandUpdate(item, id, update);
    }
}

// ---- DFilterList ----

DFilterList::DFilterList() = default;
DFilterList::~DFilterList() = default;

void DFilterList::BeginAdd()
{
    DeleteAllItems();
    GetFilterData()->BeginCheck();
}

QTreeWidgetItem* DFilterList::Add(long id, const QString& text, int image)
{
    if (!GetView())
        return nullptr;
    return GetView()->InsertItemCheckBox(
        text, GetRootItem(), GetFilterData()->IsCheck(id) ? 1 : 0, id, image);
}

void DFilterList::EndAdd()
{
    GetFilterData()->EndCheck();
    SetTreeItemColor();
}

void DFilterList::Load(TabexDatabase* database, const QString& sql, const QString& idColumn,
    const QString& textColumn, const QVariantList& parameters)
{
    if (!database)
        return;
    QSqlQuery query = database->Query(sql, parameters);
    const QSqlRecord record = query.record();
    const int id = record.indexOf(idColumn);
    const int text = record.indexOf(textColumn);
    if (id < 0 || text < 0)
        throw TabexException(
            QStringLiteral("DATABASE - Colonna non trovata: ") + (id < 0 ? idColumn : textColumn));
    BeginAdd();
    while (query.next())
        Add(long(query.value(id).toLongLong()), query.value(text).toString());
    database->CheckFetched(query);
    EndAdd();
}
