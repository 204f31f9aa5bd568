#pragma once

// The two forms in which module tables are declared: a list of rows
// (TabexListRecordset<T>) or a tree of rows (TabexTreeRecordset<T>), each row
// carrying a record of the module's own type T in its node. The module fills the
// record from the columns in OnItemGetData, which runs when the rows are read and
// after every Update; from then on it works on typed records (Item_t*) instead of
// bookmarks, and the records find their neighbours without touching the
// database.
//
// TabexOpenList<T> is a second base for table classes whose open instances
// other code of the process looks up by database and archive.

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetUpgrade.h>

#include <QList>

#include <new>

class DProgress;

namespace tabex_detail {

// What the list and the tree share: the record in the node, the column
// registration and the typed hooks.
template <typename T, typename Self> class TabexRecordsetOf : public TabexRecordset
{
public:
    struct Item_t : public T
    {
        Self* pOwner = nullptr;
        TabexBookmark bookmark;

        long GetId() const { return pOwner->GetId(bookmark); }
        TabexBookmark GetBookmark() const { return bookmark; }
        int IsSelected() const { return pOwner->IsSelected(bookmark); }
        void SetSelected() { pOwner->SetSelected(bookmark); }
        void ResetSelected() { pOwner->ResetSelected(bookmark); }
        long GetAttrib() const { return pOwner->GetAttrib(bookmark); }
        void SetAttrib(long attributes) { pOwner->SetAttrib(bookmark, attributes); }
        int HaveSelected() const { return pOwner->TabexRecordset::HaveSelected(bookmark); }
        long CountChildren() const { return pOwner->TabexRecordset::CountChildren(bookmark); }
        long CountAllChildren() const { return pOwner->CountAllChildren(bookmark); }
        int GetLevel() const { return pOwner->GetLevel(bookmark); }
        int MaxLevel() const { return pOwner->TabexRecordset::MaxLevel(bookmark); }
        Item_t* GetNext() const { return pOwner->Get(pOwner->TabexRecordset::GetNext(bookmark)); }
        Item_t* GetPrev() const { return pOwner->Get(pOwner->TabexRecordset::GetPrev(bookmark)); }
        Item_t* GetParent() const
        {
            return pOwner->Get(pOwner->TabexRecordset::GetParent(bookmark));
        }
        Item_t* GetFirstChild() const { return pOwner->Get(pOwner->GetFirstChildren(bookmark)); }
        Item_t* GetLastChild() const { return pOwner->Get(pOwner->GetLastChildren(bookmark)); }
    };

    explicit TabexRecordsetOf(TabexDatabase* database)
        : TabexRecordset(database)
    {
    }

    void AddColumnId(TabexLongColumn* column, const QString& name, const QString& table = {})
    {
        m_pColumnId = column;
        AddColumn(column, name, table);
        SetIdName(name);
    }
    void AddColumnIdArchive(TabexLongColumn* column, const QString& name, const QString& table = {})
    {
        m_pColumnIdArchive = column;
        AddColumn(column, name, table);
        SetArchiveName(name);
    }
    void AddColumnOrder(TabexLongColumn* column, const QString& name, const QString& table = {})
    {
        m_pColumnOrder = column;
        AddColumn(column, name, table);
        SetInsOrderName(name);
    }

    long GetIdArchive() { return m_pColumnIdArchive ? m_pColumnIdArchive->GetValue() : 0; }

    Item_t* Get(const TabexBookmark& bookmark) const
    {
        if (bookmark.IsNull())
            return nullptr;
        return reinterpret_cast<Item_t*>(GetExtraData(bookmark));
    }
    Item_t* Get(long id) const
    {
        if (!id)
            return nullptr;
        return Get(TabexRecordset::GetBookmark(id));
    }
    void MoveItem(Item_t* item) { MoveBookmark(item->bookmark); }

    virtual void MoveId(long id) { Move(id); }
    // Reads the rows of an archive.
    virtual int Open(long archiveId, DProgress* progress = nullptr)
    {
        (void)progress;
        if (IsStateOpen())
            Close();
        SetArchiveDefault(archiveId);
        SetExtraData(int(sizeof(Item_t)));
        TabexRecordset::Open();
        return 1;
    }
    using TabexRecordset::Open;
    virtual void AddNew(long id) { AddNewAfter(id); }
    using TabexRecordset::AddNew;

    long GetCount() override { return TabexRecordset::GetCount(); }

    // Modules copy the columns into the record here.
    virtual void OnItemGetData(Item_t*) { }
    // Modules write the record of a row being exported.
    virtual void OnExport(DArchive&, Item_t*, long) { }
    // Modules copy the source's record into the columns, then save.
    virtual void OnCopy(void* source, Item_t* item, long hook)
    {
        (void)source;
        (void)item;
        (void)hook;
        this->Update();
    }

    void OnExport(DArchive& archive, long hook) override
    {
        OnExport(archive, Get(TabexRecordset::GetBookmark()), hook);
    }
    void OnImport(unsigned, DArchive&, long) override { this->Update(); }
    void OnCopy(TabexRecordset* source, long hook) override
    {
        auto* from = static_cast<Self*>(source);
        OnCopy(source, from->Get(from->TabexRecordset::GetBookmark()), hook);
    }

protected:
    void OnNodeGetData(const TabexBookmark& bookmark) override
    {
        Item_t* item = Get(bookmark);
        if (!item)
            TabexThrowException(9);
        item->pOwner = static_cast<Self*>(this);
        item->bookmark = bookmark;
        OnItemGetData(item);
    }
    void ConstructExtraData(unsigned char* data) override { new (data) Item_t(); }
    void DestructExtraData(unsigned char* data) override
    {
        reinterpret_cast<Item_t*>(data)->~Item_t();
    }

    TabexLongColumn* m_pColumnId = nullptr;
    TabexLongColumn* m_pColumnIdArchive = nullptr;
    TabexLongColumn* m_pColumnOrder = nullptr;
};

} // namespace tabex_detail

template <typename T>
class TabexListRecordset : public tabex_detail::TabexRecordsetOf<T, TabexListRecordset<T>>
{
    using Base = tabex_detail::TabexRecordsetOf<T, TabexListRecordset<T>>;

public:
    using Item_t = typename Base::Item_t;

    explicit TabexListRecordset(TabexDatabase* database = nullptr)
        : Base(database)
    {
    }

    virtual Item_t* GetFirst()
    {
        return this->GetCount() < 1 ? nullptr : this->Get(Base::GetFirst());
    }
    virtual Item_t* GetLast()
    {
        return this->GetCount() < 1 ? nullptr : this->Get(Base::GetLast());
    }

    // Deletes the row of an id (with the delete checks).
    virtual void Delete(long id)
    {
        this->Move(id);
        TabexRecordset::Delete();
    }
    void Delete() override { Delete(this->GetIdValue()); }

    virtual int OnDelete(Item_t* item) { return TabexRecordset::OnDelete(item->bookmark); }

    virtual int Export(
        DArchive& archive, long hook, DProgress* progress = nullptr, int selectedOnly = 0)
    {
        return TabexRecordset::Export(archive, hook, progress, 0, selectedOnly);
    }
    virtual int Import(unsigned version, DArchive& archive, long afterId, long hook,
        DProgress* progress = nullptr, TabexRecordsetUpgrade* upgrade = nullptr, int merge = 0)
    {
        return TabexRecordset::Import(version, archive, hook, progress, afterId, 0, upgrade, merge);
    }
    using TabexRecordset::Export;
    using TabexRecordset::Import;

protected:
    int OnDelete(const TabexBookmark& bookmark) override { return OnDelete(this->Get(bookmark)); }
};

template <typename T>
class TabexTreeRecordset : public tabex_detail::TabexRecordsetOf<T, TabexTreeRecordset<T>>
{
    using Base = tabex_detail::TabexRecordsetOf<T, TabexTreeRecordset<T>>;

public:
    using Item_t = typename Base::Item_t;

    explicit TabexTreeRecordset(TabexDatabase* database = nullptr)
        : Base(database)
    {
    }

    void AddColumnIdParent(TabexLongColumn* column, const QString& name, const QString& table = {})
    {
        m_pColumnIdParent = column;
        this->AddColumn(column, name, table);
        this->SetIdParentName(name);
    }

    Item_t* GetFirst() { return this->GetCount() < 1 ? nullptr : this->Get(Base::GetFirst()); }
    Item_t* GetLast() { return this->GetCount() < 1 ? nullptr : this->Get(Base::GetLast()); }
    int HaveSelected() const { return TabexRecordset::HaveSelected(); }
    int HaveSelected(Item_t* item) const { return TabexRecordset::HaveSelected(item->bookmark); }
    int HaveChildrenSelected(Item_t* item) const
    {
        return TabexRecordset::HaveChildrenSelected(item->bookmark);
    }
    int GetItemPath(Item_t* item, QList<unsigned>& path) const
    {
        return this->GetPath(item->bookmark, path);
    }
    void Order(Item_t* item)
    {
        if (item)
            TabexRecordset::Order(item->bookmark);
        else
            TabexRecordset::Order();
    }

    virtual void Delete(long id, DProgress* progress = nullptr)
    {
        (void)progress;
        this->Move(id);
        TabexRecordset::Delete();
    }
    void Delete() override { Delete(this->GetIdValue()); }

    // A positive result sorts the first record after the second.
    virtual int Compare(Item_t*, Item_t*) { return 0; }
    virtual int OnDelete(Item_t* item, DProgress* progress)
    {
        (void)progress;
        return TabexRecordset::OnDelete(item->bookmark);
    }

    virtual int Export(DArchive& archive, long rootId, long hook, DProgress* progress = nullptr,
        int selectedOnly = 0)
    {
        return TabexRecordset::Export(archive, hook, progress, rootId, selectedOnly);
    }
    virtual int Import(unsigned version, DArchive& archive, long afterId, long parentId, long hook,
        DProgress* progress = nullptr, TabexRecordsetUpgrade* upgrade = nullptr, int merge = 0)
    {
        return TabexRecordset::Import(
            version, archive, hook, progress, afterId, parentId, upgrade, merge);
    }
    using TabexRecordset::Export;
    using TabexRecordset::Import;

protected:
    int OrderCompare(const TabexBookmark& a, const TabexBookmark& b) override
    {
        return Compare(this->Get(a), this->Get(b));
    }
    int OnDelete(const TabexBookmark& bookmark) override
    {
        return OnDelete(this->Get(bookmark), nullptr);
    }

    TabexLongColumn* m_pColumnIdParent = nullptr;
};

// The open instances of a table class, by database and archive.
template <typename T> class TabexOpenList
{
public:
    struct itemOpenList
    {
        T* pTable;
        long lArchive;
    };

    virtual ~TabexOpenList() = default;

    // The first registered table on the same database (same connection string)
    // and archive.
    static T* GetFromOpenList(TabexDatabase* database, long archiveId)
    {
        for (const itemOpenList& item : m_OpenList)
            if (item.lArchive == archiveId && item.pTable->GetDatabase() && database
                && item.pTable->GetDatabase()->IsSame(*database))
                return item.pTable;
        return nullptr;
    }

protected:
    static int AddToOpenList(T* table, long archiveId)
    {
        for (const itemOpenList& item : m_OpenList)
            if (item.pTable == table)
                return 0;
        m_OpenList.append(itemOpenList {table, archiveId});
        return 1;
    }
    static int RemoveFromOpenList(T* table)
    {
        for (qsizetype i = 0; i < m_OpenList.size(); ++i)
            if (m_OpenList[i].pTable == table) {
                m_OpenList.removeAt(i);
                return 1;
            }
        return 0;
    }

    static inline QList<itemOpenList> m_OpenList;
};

// Matching imported records of a list table by the code of their records.
template <typename T> class TabexListRecordsetUpgrade : public TabexRecordsetUpgrade
{
public:
    using Item_t = typename TabexListRecordset<T>::Item_t;

    virtual QString GetSearchCode(Item_t* item) = 0;
    virtual QString GetCode() = 0;

    QString GetCode(int) override { return GetCode(); }
    QString GetSearchCode(const TabexBookmark& bookmark) override
    {
        return GetSearchCode(reinterpret_cast<Item_t*>(m_pRecordset->GetExtraData(bookmark)));
    }
};

// The same for tree tables; the code of a record may depend on whether it is
// searched under a parent.
template <typename T> class TabexTreeRecordsetUpgrade : public TabexRecordsetUpgrade
{
public:
    using Item_t = typename TabexTreeRecordset<T>::Item_t;

    virtual QString GetSearchCode(Item_t* item) = 0;

    QString GetSearchCode(const TabexBookmark& bookmark) override
    {
        return GetSearchCode(reinterpret_cast<Item_t*>(m_pRecordset->GetExtraData(bookmark)));
    }
};
