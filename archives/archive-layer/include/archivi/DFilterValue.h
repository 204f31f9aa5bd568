#pragma once

// The value filters of the filter pane, each an item (what the pane shows) and
// a data object (what the user chose, saved with the module's view state, asked
// row by row): yes/no, one check box, numbers and integers, number ranges, text
// search words, and sets of ids shown as check boxes or radio buttons in a tree
// (also the list filter whose choices come from a query).
//
// Stored forms (little-endian; each begins with a version byte; nothing follows
// an applied flag of 0):
//   DFilterBoolData            10: applied [value]                     (int32 each)
//   DFilterBoolSimpleData      10: checked
//   DFilterNumberData          10: applied [empty [double]]
//   DFilterNumberLongData      10: applied [empty [int32]]
//   DFilterNumberRangeData     10: applied [range, from-empty [double], to-empty [double]]
//   DFilterNumberLongRangeData 10: as above with int32 values
//   DFilterTextData            11: applied [the text search's own form]
//                              10 (read only): applied [case, text]
//   DFilterTreeData            10: the id set (count, then each id)
// Stored data is outside input: readers check what they read and give the
// filter's reset state when the bytes are damaged (a DArchiveException goes to
// the caller after the reset).

#include <archivi/archivi_export.h>

#include <archivi/DFilterItem.h>
#include <archivi/DTextSearch.h>

#include <kernix/DExist.h>

#include <QList>
#include <QString>

class DArchive;
class DByteBuffer;
class DDataSource;
class DFilterItem;
class TabexBoolColumn;
class TabexDatabase;
class TabexDoubleColumn;
class TabexLongBinaryColumn;
class TabexLongColumn;
class TabexRecordset;
class TabexTextColumn;

// ---- data ----

class ARCHIVI_EXPORT DFilterBoolData : public DFilterItemData
{
public:
    void Reset() override { m_bValue = m_bApplied = 0; }
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, int value);
    int Select(int& result, TabexBoolColumn& column);

    int m_bValue = 0;
    int m_bApplied = 0;
};

class ARCHIVI_EXPORT DFilterBoolSimpleData : public DFilterItemData
{
public:
    void Reset() override { m_bChecked = 0; }
    int IsApplied() override { return m_bChecked; }

    int m_bChecked = 0;
};

class ARCHIVI_EXPORT DFilterNumberData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, double value, int empty);
    int Select(int& result, TabexDoubleColumn& column);

    double m_dValue = 0;
    int m_bNull = 1;
    int m_bApplied = 0;
};

class ARCHIVI_EXPORT DFilterNumberLongData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, long value, int empty);
    int Select(int& result, TabexLongColumn& column);

    long m_nValue = 0;
    int m_bNull = 1;
    int m_bApplied = 0;
};

class ARCHIVI_EXPORT DFilterNumberRangeData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, double value, int empty);
    int Select(int& result, TabexDoubleColumn& column);

    double m_dFrom = 0;
    int m_bFromNull = 1;
    double m_dTo = 0;
    int m_bToNull = 1;
    int m_bApplied = 0;
    int m_bRange = 0;
};

class ARCHIVI_EXPORT DFilterNumberLongRangeData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    int Select(int& result, long value, int empty);
    int Select(int& result, TabexLongColumn& column);

    long m_nFrom = 0;
    int m_bFromNull = 1;
    long m_nTo = 0;
    int m_bToNull = 1;
    int m_bApplied = 0;
    int m_bRange = 0;
};

class ARCHIVI_EXPORT DFilterTextData : public DFilterItemData
{
public:
    void Reset() override;
    int IsApplied() override { return m_bApplied; }
    QString GetText() const { return m_search.GetText(); }
    void SetText(const QString& text) { m_search.SetText(text); }
    int GetCase() const { return m_search.GetCase(); }
    void SetCase(int matchCase) { m_search.SetCase(matchCase); }
    int Select(int& result, const QString& text, int empty);
    int Select(int& result, const QString& text);
    int Select(int& result, const DByteBuffer& richText);
    int Select(int& result, TabexTextColumn& column);
    int Select(int& result, TabexLongBinaryColumn& column);

    int m_bApplied = 0;
    DTextSearch m_search;
};

class ARCHIVI_EXPORT DFilterTreeData : public DFilterItemData
{
public:
    void Reset() override { m_exist.RemoveAll(); }
    int IsApplied() override { return !m_exist.IsEmpty(); }
    virtual void Set(long id) { m_exist.Set(id); }
    virtual void Remove(long id) { m_exist.Remove(id); }
    virtual void BeginCheck() { m_exist.BeginCheck(); }
    virtual void EndCheck() { m_exist.EndCheck(); }
    virtual bool IsCheck(long id) { return m_exist.IsCheck(id); }

    int Get(long id) const { return m_exist.Get(id) ? 1 : 0; }
    int GetCount() const { return m_exist.GetCount(); }
    bool IsEmpty() const { return GetCount() <= 0; }
    long GetDefault() const { return m_exist.GetDefault(); }
    // Kept for the catalogue's filters.
    void Check(long id) { Set(id); }
    const DExist& GetExist() const { return m_exist; }
    DExist& GetExist() { return m_exist; }
    QList<long> GetIds() const;

    int Select(int& result, long id);
    int Select(int& result, TabexLongColumn& column);
    // With `all`, every id must be in the set (an empty list passes); else one
    // is enough (an empty list fails).
    int Select(int& result, const QList<long>& ids, int all);
    // Marks the recordset's rows of the set's ids as selected, after clearing
    // the marks when asked.
    void SelectRows(TabexRecordset* recordset, int reset);

protected:
    DExist m_exist {97};
};

ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterBoolData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterBoolData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterBoolSimpleData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterBoolSimpleData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterNumberData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterNumberData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterNumberLongData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterNumberLongData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterNumberRangeData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterNumberRangeData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterNumberLongRangeData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterNumberLongRangeData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterTextData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterTextData& data);
ARCHIVI_EXPORT DArchive& operator<<(DArchive& ar, const DFilterTreeData& data);
ARCHIVI_EXPORT DArchive& operator>>(DArchive& ar, DFilterTreeData& data);

// ---- items ----

class ARCHIVI_EXPORT DFilterBool : public DFilterItem
{
public:
    DFilterBool();
    ~DFilterBool() override;
    DFilterBoolData* GetFilterData()
    {
        return static_cast<DFilterBoolData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterBoolData* data) { SetFilterDataInternal(data); }
    int Select(int& result, int value) { return GetFilterData()->Select(result, value); }
    int Select(int& result, TabexBoolColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }

    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterBoolData; }
};

class ARCHIVI_EXPORT DFilterBoolSimple : public DFilterItem
{
public:
    DFilterBoolSimple();
    ~DFilterBoolSimple() override;
    DFilterBoolSimpleData* GetFilterData()
    {
        return static_cast<DFilterBoolSimpleData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterBoolSimpleData* data) { SetFilterDataInternal(data); }

    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterBoolSimpleData; }
};

class ARCHIVI_EXPORT DFilterNumber : public DFilterItem
{
public:
    DFilterNumber();
    ~DFilterNumber() override;
    DFilterNumberData* GetFilterData()
    {
        return static_cast<DFilterNumberData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterNumberData* data) { SetFilterDataInternal(data); }
    int Select(int& result, double value, int empty)
    {
        return GetFilterData()->Select(result, value, empty);
    }
    int Select(int& result, TabexDoubleColumn& column)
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
    DFilterItemData* NewFilterData() override { return new DFilterNumberData; }
    QString m_strFormat;
};

class ARCHIVI_EXPORT DFilterNumberLong : public DFilterItem
{
public:
    DFilterNumberLong();
    ~DFilterNumberLong() override;
    DFilterNumberLongData* GetFilterData()
    {
        return static_cast<DFilterNumberLongData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterNumberLongData* data) { SetFilterDataInternal(data); }
    int Select(int& result, long value, int empty)
    {
        return GetFilterData()->Select(result, value, empty);
    }
    int Select(int& result, TabexLongColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }

    QWidget* CreateControl(QWidget* parent) override;
    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterNumberLongData; }
};

// The range filters: one value ("Valore: ") or, with "Intervallo", an interval
// ("Da: " and "A: ") whose ends may come in either order.
class ARCHIVI_EXPORT DFilterNumberRange : public DFilterItem
{
public:
    DFilterNumberRange();
    ~DFilterNumberRange() override;
    DFilterNumberRangeData* GetFilterData()
    {
        return static_cast<DFilterNumberRangeData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterNumberRangeData* data) { SetFilterDataInternal(data); }
    int Select(int& result, double value, int empty)
    {
        return GetFilterData()->Select(result, value, empty);
    }
    int Select(int& result, TabexDoubleColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    QString GetFormat() const { return m_strFormat; }
    QTreeWidgetItem* GetRangeItem() const { return m_hRangeItem; }
    QTreeWidgetItem* GetFromItem() const { return m_hFromItem; }
    QTreeWidgetItem* GetToItem() const { return m_hToItem; }

    QWidget* CreateControl(QWidget* parent) override;
    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterNumberRangeData; }
    void OnRange();
    // The value as the item shows it; the text read back (false: not a value).
    virtual QString ValueText(int which);
    virtual bool ReadValue(int which, const QString& text);
    virtual void SetEmpty(int which);
    virtual int& RangeFlag();
    virtual int& FromNull();
    virtual int& ToNull();
    virtual int& Applied();
    virtual void ReportBadValue();

    QString m_strFormat;
    QTreeWidgetItem* m_hRangeItem = nullptr;
    QTreeWidgetItem* m_hFromItem = nullptr;
    QTreeWidgetItem* m_hToItem = nullptr;
};

class ARCHIVI_EXPORT DFilterNumberLongRange : public DFilterNumberRange
{
public:
    DFilterNumberLongRange();
    ~DFilterNumberLongRange() override;
    DFilterNumberLongRangeData* GetFilterData()
    {
        return static_cast<DFilterNumberLongRangeData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterNumberLongRangeData* data) { SetFilterDataInternal(data); }
    int Select(int& result, long value, int empty)
    {
        return GetFilterData()->Select(result, value, empty);
    }
    int Select(int& result, TabexLongColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }

    QWidget* CreateControl(QWidget* parent) override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterNumberLongRangeData; }
    QString ValueText(int which) override;
    bool ReadValue(int which, const QString& text) override;
    void SetEmpty(int which) override;
    int& RangeFlag() override;
    int& FromNull() override;
    int& ToNull() override;
    int& Applied() override;
    void ReportBadValue() override;
};

class ARCHIVI_EXPORT DFilterText : public DFilterItem
{
public:
    DFilterText();
    ~DFilterText() override;
    DFilterTextData* GetFilterData()
    {
        return static_cast<DFilterTextData*>(GetFilterDataInternal());
    }
    void SetFilterData(DFilterTextData* data) { SetFilterDataInternal(data); }
    void SetUseCase(int use) { m_bUseCase = use; }
    int GetUseCase() const { return m_bUseCase; }
    int Select(int& result, const QString& text) { return GetFilterData()->Select(result, text); }
    int Select(int& result, TabexTextColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    QTreeWidgetItem* GetTextItem() const { return m_hTextItem; }
    QTreeWidgetItem* GetCaseItem() const { return m_hCaseItem; }

    QWidget* CreateControl(QWidget* parent) override;
    void GetTooltip(DStringBuffer& text) override;
    void OnCreate() override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    void LoadData() override;

protected:
    DFilterItemData* NewFilterData() override { return new DFilterTextData; }

private:
    int m_bUseCase = 0;
    QTreeWidgetItem* m_hTextItem = nullptr;
    QTreeWidgetItem* m_hCaseItem = nullptr;
};

// A set of choices (ids) as check boxes, or as radio buttons with exactly one
// chosen at any depth below the root.
class ARCHIVI_EXPORT DFilterTree : public DFilterItem
{
public:
    DFilterTree();
    ~DFilterTree() override;
    DFilterTreeData* GetFilterData() const
    {
        return static_cast<DFilterTreeData*>(
            const_cast<DFilterTree*>(this)->GetFilterDataInternal());
    }
    void SetFilterData(DFilterTreeData* data) { SetFilterDataInternal(data); }
    int Select(int& result, long id) { return GetFilterData()->Select(result, id); }
    int Select(int& result, TabexLongColumn& column)
    {
        return GetFilterData()->Select(result, column);
    }
    int Select(int& result, const QList<long>& ids, int all)
    {
        return GetFilterData()->Select(result, ids, all);
    }
    void SelectRows(TabexRecordset* recordset, int reset)
    {
        GetFilterData()->SelectRows(recordset, reset);
    }
    long GetDefault() const { return GetFilterData()->GetDefault(); }
    int Get(long id) const { return GetFilterData()->Get(id); }

    void SetRadioButton(bool radio) { m_bRadioButton = radio; }
    bool IsRadioButton() const { return m_bRadioButton; }
    void SetEditText(int edit = 1) { m_bEditText = edit != 0; }
    // The clipboard format of a dragged choice: a MIME type, registered by name.
    void SetClipFormat(const QString& format);
    QString GetClipFormat() const { return m_strClipFormat; }
    QTreeWidgetItem* GetSingleItem() const { return m_hSingleItem; }
    QTreeWidgetItem* GetEditItem() const { return m_hEditItem; }

    QTreeWidgetItem* InsertItem(const QString& text, QTreeWidgetItem* parent, int check, long id,
        int image, QTreeWidgetItem* after);

    QWidget* CreateControl(QWidget* parent) override;
    void GetTooltip(DStringBuffer& text) override;
    void OnFilterReset() override;
    void OnCreate() override;
    int OnButtonPress(QTreeWidgetItem* item) override;
    void OnBeginDrag(QTreeWidgetItem* item) override;
    int OnEditChanged(QTreeWidgetItem* item = nullptr) override;
    int OnButtonChanged(QTreeWidgetItem* item = nullptr) override;
    int OnItemCommand(QTreeWidgetItem* item, unsigned id) override;
    int OnItemCommandUpdate(
        QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update) override;
    void SetTreeItemColor() override;
    void LoadData() override;

    // Whether the choice may be selected.
    virtual int OnCheckSelect(QTreeWidgetItem* item, long id);
    virtual void SerializeItem(DDataSource& source, long id);
    virtual void LoadEditText();
    virtual QTreeWidgetItem* FindEditText(const QString& text);

protected:
    DFilterItemData* NewFilterData() override { return new DFilterTreeData; }

private:
    QTreeWidgetItem* m_hSingleItem = nullptr;
    QTreeWidgetItem* m_hEditItem = nullptr;
    bool m_bEditText = false;
    QString m_strClipFormat;
    bool m_bRadioButton = false;
};

// A flat list of check boxes, filled item by item or from a query.
class ARCHIVI_EXPORT DFilterList : public DFilterTree
{
public:
    DFilterList();
    ~DFilterList() override;
    void BeginAdd();
    QTreeWidgetItem* Add(long id, const QString& text, int image = -1);
    void EndAdd();
    // The rows of an SQL text of code, with its values bound.
    void Load(TabexDatabase* database, const QString& sql, const QString& idColumn,
        const QString& textColumn, const QVariantList& parameters = {});
};
