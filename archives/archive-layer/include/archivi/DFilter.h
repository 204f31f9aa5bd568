#pragma once

// The part of the filter framework that the archive library's own filters stand
// on: an item of a filter pane with its data object, and the tree item over a
// database tree recordset whose rows the user ticks. The filter pane that shows
// the items, their editors and the saved state come with the filter framework
// itself; here a tree item keeps its ticked ids in its data object and its rows'
// selection marks, and answers the image of each row.

#include <archivi/archivi_export.h>

#include <QPixmap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

class TabexDatabase;
class TabexRecordset;

// Told when a filter changes.
class ARCHIVI_EXPORT DFilterSinkChange
{
public:
    DFilterSinkChange() = default;
    DFilterSinkChange(const DFilterSinkChange&) = default;
    DFilterSinkChange& operator=(const DFilterSinkChange&) = default;
    virtual ~DFilterSinkChange();
    virtual void OnFilterSinkChange();
};

// The condition a filter item holds.
class ARCHIVI_EXPORT DFilterItemData
{
public:
    DFilterItemData() = default;
    DFilterItemData(const DFilterItemData&) = default;
    DFilterItemData& operator=(const DFilterItemData&) = default;
    virtual ~DFilterItemData();
    virtual void Reset();
    virtual int IsApplied();
};

// The ids ticked in a tree item; applied when it holds at least one.
class ARCHIVI_EXPORT DFilterTreeData : public DFilterItemData
{
public:
    void Reset() override { m_ids.clear(); }
    int IsApplied() override { return !m_ids.isEmpty(); }

    void BeginCheck() { m_ids.clear(); }
    void EndCheck() { }
    void Check(long id) { m_ids.insert(id); }
    int IsCheck(long id) const { return m_ids.contains(id); }
    int Get(long id) const { return IsCheck(id); }
    int GetDefault() const { return 0; }
    int GetCount() const { return int(m_ids.size()); }
    bool IsEmpty() const { return m_ids.isEmpty(); }
    const QSet<long>& GetIds() const { return m_ids; }

private:
    QSet<long> m_ids;
};

class ARCHIVI_EXPORT DFilterItem
{
public:
    DFilterItem();
    DFilterItem(const DFilterItem&) = delete;
    DFilterItem& operator=(const DFilterItem&) = delete;
    virtual ~DFilterItem();

    unsigned GetId() const { return m_nId; }
    void SetId(unsigned id) { m_nId = id; }
    void SetImageBegin(int first) { m_nImageBegin = first; }
    int GetImage(int index) const { return m_nImageBegin + index; }
    void SetImagePerItem(int count) { m_nImagePerItem = count; }
    int GetImagePerItem() const { return m_nImagePerItem; }
    void SetImageList(const QList<QPixmap>& images) { m_images = images; }
    const QList<QPixmap>& GetImageList() const { return m_images; }
    DFilterSinkChange* GetFilterSinkChange() const { return m_pSink; }
    void SetFilterSinkChange(DFilterSinkChange* sink) { m_pSink = sink; }
    // True when the item's data object holds a condition.
    int IsApplied() const { return m_pData && m_pData->IsApplied(); }
    virtual DFilterItemData* NewFilterData();
    DFilterItemData* GetFilterDataInternal() const { return m_pData; }
    void SetFilterDataInternal(DFilterItemData* data) { m_pData = data; }
    // The text shown after a row's own text; empty here.
    virtual QString ItemExtraText(long id);
    // Hooks of the item's editors and loading; nothing here.
    virtual int OnButtonChanged() { return 1; }
    virtual int OnEditChanged() { return 1; }
    virtual void LoadData() { }
    virtual void OnCreate() { }

private:
    unsigned m_nId = 0;
    int m_nImageBegin = 0;
    int m_nImagePerItem = 1;
    QList<QPixmap> m_images;
    DFilterSinkChange* m_pSink = nullptr;
    DFilterItemData* m_pData = nullptr;
};

class ARCHIVI_EXPORT DFilterTree : public DFilterItem
{
public:
    DFilterTree();
    ~DFilterTree() override;
    DFilterItemData* NewFilterData() override;
    DFilterTreeData* GetFilterData() const
    {
        return static_cast<DFilterTreeData*>(GetFilterDataInternal());
    }
    void SetRadioButton(bool radio) { m_bRadio = radio; }
    bool IsRadioButton() const { return m_bRadio; }
    void SetClipFormat(const QString& format) { m_strClipFormat = format; }
    QString GetClipFormat() const { return m_strClipFormat; }
    void SetEditText(int edit) { m_bEditText = edit; }
    int GetDefault() const { return GetFilterData() ? GetFilterData()->GetDefault() : 0; }
    int Get(long id) const { return GetFilterData() ? GetFilterData()->Get(id) : 0; }

private:
    bool m_bRadio = false;
    QString m_strClipFormat;
    int m_bEditText = 0;
};

// A tree item over a tree recordset of a database.
class ARCHIVI_EXPORT DFilterDBTree : public DFilterTree
{
public:
    DFilterDBTree();
    ~DFilterDBTree() override;

    void SetFilterData(DFilterTreeData* data, TabexDatabase* database, int flag);
    TabexDatabase* GetDatabase() const { return m_pDatabase; }
    // The columns shown: the code, the view text and the description (or one
    // column as the whole text).
    void SetRecordsetColumns(
        const QString& code, const QString& view = QString(), const QString& description = {});
    QStringList GetRecordsetColumns() const { return m_columns; }
    // Offers the empty item ("(vuoto)") before the rows.
    void SetDefaultNullItem() { m_bNullItem = true; }
    bool HasDefaultNullItem() const { return m_bNullItem; }
    // Loads the rows as soon as the item's tree is created.
    void SetLoadOnCreate(bool on) { m_bLoadOnCreate = on; }
    bool IsLoadOnCreate() const { return m_bLoadOnCreate; }

    virtual int OpenRecordset();
    virtual void CloseRecordset();
    virtual void OnDataChange() { }
    // The text of the item, the recycle-bin format of its rows (empty: none) and
    // its options: bit 0 editable, bit 1 data tree, bit 2 label as property.
    void SetTextItem(const QString& text) { m_strTextItem = text; }
    QString GetTextItem() const { return m_strTextItem; }
    void SetRecycled(const QString& format) { m_strRecycled = format; }
    int IsRecycledSupported() const { return !m_strRecycled.isEmpty(); }
    void SetOptions(unsigned options) { m_nOptions = options; }
    int IsEditable() const { return (m_nOptions & 1) != 0; }
    int IsDataTree() const { return (m_nOptions & 2) != 0; }
    int IsLabelProperty() const { return (m_nOptions & 4) != 0; }
    TabexRecordset* GetRecordset() const { return m_pRecordset.get(); }
    virtual int GetImageCollapsed(long id);
    virtual int GetImageExpanded(long id);
    virtual int GetImageLeaf(long id);
    virtual int IsReadOnly();
    // Marks the rows to show ticked; 0 when the item has no rule of its own and
    // the ids of its data object decide.
    virtual int OnLoadSelected();

    // Opens the recordset when needed and marks the ticked rows: the item's own
    // rule, or the ids of its data object. The ids of the marked rows.
    QList<long> LoadSelected();

protected:
    void SetRecordset(std::unique_ptr<TabexRecordset> recordset);

private:
    TabexDatabase* m_pDatabase = nullptr;
    std::unique_ptr<TabexRecordset> m_pRecordset;
    QStringList m_columns;
    bool m_bNullItem = false;
    bool m_bLoadOnCreate = false;
    QString m_strTextItem;
    QString m_strRecycled;
    unsigned m_nOptions = 0;
};
