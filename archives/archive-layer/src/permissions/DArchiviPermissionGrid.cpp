#include <archivi/DArchiviPermissionEdit.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DArchiviImages.h>

#include <kernix/DResourceLanguage.h>

#include <lattix/DGCtrlButton.h>
#include <lattix/DGStaticData.h>
#include <lattix/LattixDataRow.h>

#include <QMenu>

namespace {

// The row attributes the grid never offers: removing, inserting, appending and
// cutting rows.
constexpr unsigned noRowChanges = 0x4407;

} // namespace

DArchiviPermissionGrid::DArchiviPermissionGrid(QWidget* parent)
    : Lattix(parent)
{
    ColAdd(colAutorizzazione, ArchiviLoadString(ArchiviString::Autorizzazione), 145);
    ColAdd(colConsenti, ArchiviLoadString(ArchiviString::Consenti), 50);
    ColAdd(colNega, ArchiviLoadString(ArchiviString::Nega), 50);
    TreeSetCol(colAutorizzazione);
    RowResetAttrib(noRowChanges);
    RowResetDefaultAttrib(noRowChanges);
}

DArchiviPermissionGrid::~DArchiviPermissionGrid() = default;

int DArchiviPermissionGrid::SetModified(int modified)
{
    const int old = m_bModified;
    m_bModified = modified;
    if (old != modified)
        Q_EMIT ModifiedChanged(modified);
    return old;
}

void DArchiviPermissionGrid::SetEditable(bool editable)
{
    if (editable) {
        RowSetAttrib(rowEdit);
        RowSetDefaultAttrib(rowEdit);
    } else {
        RowResetAttrib(rowEdit);
        RowResetDefaultAttrib(rowEdit);
    }
}

void DArchiviPermissionGrid::LoadPermissionList()
{
    m_bModified = 0;
    m_items.clear();
    for (int type = 0; type <= 16; ++type)
        if (DArchiviCreate::Find(type))
            m_items.Populate(type, 0, 0);
    m_items.Populate(DArchiviCreate::typeLavoro, 0, 0);
    CreateDataRowTree();
}

void DArchiviPermissionGrid::LoadPermissionList(int archiveType, int archiveSpecific)
{
    m_bModified = 0;
    m_items.clear();
    m_items.Populate(archiveType, archiveSpecific, 0);
    CreateDataRowTree();
}

void DArchiviPermissionGrid::LoadPermissionList(const DArchiviPermissionItems& items)
{
    m_bModified = 0;
    static_cast<QList<DArchiviPermissionItem>&>(m_items) = items;
    CreateDataRowTree();
}

void DArchiviPermissionGrid::GetPermissionList(DArchiviPermissionItems& items) const
{
    static_cast<QList<DArchiviPermissionItem>&>(items) = m_items;
}

void DArchiviPermissionGrid::Load(
    TabexDatabase& database, const QString& name, bool isUser, long level)
{
    m_pDatabase = &database;
    m_strName = name;
    m_bModified = 0;
    if (isUser)
        m_items.LoadUser(database, name, level);
    else
        m_items.LoadGroup(database, name, level);
    viewport()->update();
}

void DArchiviPermissionGrid::Save(
    TabexDatabase& database, const QString& name, bool isUser, long level)
{
    m_items.Save(database, name, isUser, level);
}

void DArchiviPermissionGrid::ResetData()
{
    DataRowRemoveAll();
    DataRowLoad(RowGetDefaultAttrib(), 0);
}

void DArchiviPermissionGrid::CreateDataRowTree()
{
    DataRowRemoveAll();
    LattixDataRow* typeRow = nullptr;
    LattixDataRow* componentRow = nullptr;
    int type = 0;
    int component = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        const DArchiviPermissionItem& item = m_items.at(i);
        LattixDataRow* row = nullptr;
        if (!typeRow || item.m_nArchiveType != type) {
            row = DataRowAdd(typeRow, nullptr);
            typeRow = row;
            type = item.m_nArchiveType;
            componentRow = nullptr;
            component = 0;
        } else if (item.m_nComponent != 0 && componentRow && item.m_nComponent == component) {
            row = DataRowAdd(componentRow->GetLastChildren(), componentRow);
        } else {
            row = DataRowAdd(typeRow->GetLastChildren(), typeRow);
            if (item.m_nComponent != 0) {
                componentRow = row;
                component = item.m_nComponent;
            } else {
                componentRow = nullptr;
                component = 0;
            }
        }
        row->SetId(i);
        row->SetExpanded();
    }
    for (LattixDataRow* r = DataRowGetFirst(); r; r = r->GetNext())
        for (LattixDataRow* c = r->GetFirstChildren(); c; c = c->GetNext())
            c->SetExpanded();
    DataRowLoad(RowGetDefaultAttrib(), 0);
}

int DArchiviPermissionGrid::ItemOfRow(int row) const
{
    const LattixDataRow* dataRow = RowIsNull(row) ? nullptr : DataRowGet(row);
    if (!dataRow || dataRow->IsNull())
        return -1;
    const long index = dataRow->GetId();
    return index >= 0 && index < m_items.size() ? int(index) : -1;
}

void DArchiviPermissionGrid::SetAccess(int index, int access)
{
    if (index < 0 || index >= m_items.size())
        return;
    DArchiviPermissionItem& head = m_items[index];
    head.m_nEditAccess = access;
    // A type or component row sets every row it heads.
    if (head.m_nPermission == 0)
        for (int i = index + 1; i < m_items.size(); ++i) {
            DArchiviPermissionItem& item = m_items[i];
            if (item.m_nArchiveType != head.m_nArchiveType)
                break;
            if (head.m_nComponent != 0 && item.m_nComponent != head.m_nComponent)
                break;
            item.m_nEditAccess = access;
        }
    m_items.Analize();
}

void DArchiviPermissionGrid::DataExchange(LattixData& data)
{
    const int index = ItemOfRow(data.GetRow());
    if (index < 0)
        return;
    const DArchiviPermissionItem& item = m_items.at(index);
    const int id = data.GetColumnId();
    if (id == colAutorizzazione) {
        DGStaticData(data, item.m_strCaption);
        return;
    }
    if (id != colConsenti && id != colNega)
        return;
    const int mine = id == colConsenti ? 1 : 2;
    int state = item.m_nEditAccess == mine ? 1 : 0;
    DGButtonData(data, state, nullptr);
    if (data.GetType() == LattixData::typeEditSave && data.IsModified()) {
        SetAccess(index, state ? mine : 0);
        SetModified(1);
        viewport()->update();
    }
}

long DArchiviPermissionGrid::OnEditEvent(unsigned code, unsigned flags, long value)
{
    const int col = ColGetPosition();
    const int id = col == NoIndex ? 0 : ColGetId(col);
    if (code == 2 && (id == colConsenti || id == colNega)) {
        // The click is taken at once, not when the focus leaves the cell.
        const int row = RowGetPosition();
        MoveFocus(NoIndex, NoIndex, 0, 0, 0);
        MoveFocus(row, col, 1, 0, 0);
    }
    return Lattix::OnEditEvent(code, flags, value);
}

int DArchiviPermissionGrid::OnTreeGetImage(int row, unsigned attrib)
{
    const int index = ItemOfRow(row);
    if (index < 0)
        return Lattix::OnTreeGetImage(row, attrib);
    const DArchiviPermissionItem& item = m_items.at(index);
    if (item.m_nPermission != 0)
        return 0;
    if (item.m_nComponent != 0)
        return 1;
    return item.m_nArchiveType >= 0 && item.m_nArchiveType <= 16 ? 2 + item.m_nArchiveType : 19;
}

void DArchiviPermissionGrid::OnRowTrackMenuLoad(QMenu& menu, int)
{
    menu.addAction(ArchiviLoadString(ArchiviString::ConsentiSelezionati))
        ->setData(unsigned(cmdConsenti));
    menu.addAction(ArchiviLoadString(ArchiviString::NegaSelezionati))->setData(unsigned(cmdNega));
}

int DArchiviPermissionGrid::OnRowCanCommand(unsigned id, int row, LattixCmdState& state)
{
    if (id != cmdConsenti && id != cmdNega)
        return Lattix::OnRowCanCommand(id, row, state);
    state.enabled
        = !IsReadOnly() && RowHasAttrib(rowEdit) && (RowIsSelected() || ItemOfRow(row) >= 0);
    return 1;
}

int DArchiviPermissionGrid::OnRowCommand(unsigned id, int row)
{
    if (id != cmdConsenti && id != cmdNega)
        return Lattix::OnRowCommand(id, row);
    if (IsReadOnly() || !RowHasAttrib(rowEdit))
        return 1;
    const int access = id == cmdConsenti ? 1 : 2;
    QList<int> indexes;
    if (!RowIsSelected()) {
        indexes << ItemOfRow(row);
    } else {
        for (int r = RowFirst(); r <= RowLast(); ++r)
            if (RowIsSelected(r))
                indexes << ItemOfRow(r);
    }
    for (const int index : std::as_const(indexes))
        if (index >= 0) {
            m_items[index].m_nEditAccess = access;
            SetAccess(index, access);
        }
    SetModified(1);
    viewport()->update();
    return 1;
}
