#include <archivi/DFilter.h>

#include <tabex/TabexRecordset.h>

DFilterSinkChange::~DFilterSinkChange() = default;

void DFilterSinkChange::OnFilterSinkChange()
{
}

DFilterItemData::~DFilterItemData() = default;

void DFilterItemData::Reset()
{
}

int DFilterItemData::IsApplied()
{
    return 0;
}

DFilterItem::DFilterItem() = default;
DFilterItem::~DFilterItem() = default;

DFilterItemData* DFilterItem::NewFilterData()
{
    return new DFilterItemData;
}

QString DFilterItem::ItemExtraText(long)
{
    return QString();
}

DFilterTree::DFilterTree() = default;
DFilterTree::~DFilterTree() = default;

DFilterItemData* DFilterTree::NewFilterData()
{
    return new DFilterTreeData;
}

DFilterDBTree::DFilterDBTree() = default;

DFilterDBTree::~DFilterDBTree()
{
    // The recordset goes with the item whatever the derived class did.
    if (m_pRecordset && m_pRecordset->IsStateOpen())
        m_pRecordset->Close();
}

void DFilterDBTree::SetFilterData(DFilterTreeData* data, TabexDatabase* database, int)
{
    SetFilterDataInternal(data);
    if (database != m_pDatabase) {
        CloseRecordset();
        m_pDatabase = database;
    }
}

void DFilterDBTree::SetRecordsetColumns(
    const QString& code, const QString& view, const QString& description)
{
    m_columns.clear();
    for (const QString& c : {code, view, description})
        if (!c.isEmpty())
            m_columns << c;
}

int DFilterDBTree::OpenRecordset()
{
    return m_pRecordset != nullptr;
}

void DFilterDBTree::CloseRecordset()
{
    if (m_pRecordset && m_pRecordset->IsStateOpen())
        m_pRecordset->Close();
    m_pRecordset.reset();
}

void DFilterDBTree::SetRecordset(std::unique_ptr<TabexRecordset> recordset)
{
    m_pRecordset = std::move(recordset);
}

int DFilterDBTree::GetImageCollapsed(long)
{
    return 0;
}

int DFilterDBTree::GetImageExpanded(long)
{
    return 0;
}

int DFilterDBTree::GetImageLeaf(long)
{
    return 0;
}

int DFilterDBTree::IsReadOnly()
{
    return 0;
}

int DFilterDBTree::OnLoadSelected()
{
    return 0;
}

QList<long> DFilterDBTree::LoadSelected()
{
    QList<long> ids;
    if (!GetRecordset() && !OpenRecordset())
        return ids;
    TabexRecordset* recordset = GetRecordset();
    if (!recordset)
        return ids;
    recordset->ResetSelect();
    if (!OnLoadSelected()) {
        if (DFilterTreeData* data = GetFilterData())
            for (const long id : data->GetIds()) {
                const TabexBookmark bookmark = recordset->GetBookmark(id);
                if (!bookmark.IsNull())
                    recordset->SetSelected(bookmark);
            }
    }
    // Depth first, in the tree's order.
    QList<TabexBookmark> stack;
    for (TabexBookmark b = recordset->GetLast(); !b.IsNull(); b = recordset->GetPrev(b))
        stack << b;
    while (!stack.isEmpty()) {
        const TabexBookmark b = stack.takeLast();
        if (recordset->IsSelected(b))
            ids << recordset->GetId(b);
        for (TabexBookmark c = recordset->GetLastChildren(b); !c.IsNull();
             c = recordset->GetPrev(c))
            stack << c;
    }
    return ids;
}
