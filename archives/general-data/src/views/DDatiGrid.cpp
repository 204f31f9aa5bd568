// The table grid keeps one record per engine row: a vector of cells in column
// order. Records belong to the engine's slots (window, focus row, exchange row);
// adding or removing a column grows or shrinks every record where it stands, so
// no record ever needs rebuilding.

#include <praedia/DDatiGrid.h>

#include <praedia/DDatiGridInsertColumn.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/Scriba.h>

#include <lattix/DGCtrlButton.h>
#include <lattix/DGEditData.h>
#include <lattix/DGRtfEditData.h>

#include <scriba/Scriba.h>
#include <scriba/ScribaDialogs.h>

#include <kernix/DArchive.h>
#include <kernix/DDataSource.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/Kernix.h>

#include <tabex/TabexDatabase.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <algorithm>
#include <unordered_set>

namespace {

const QString kOpenLanguage = QStringLiteral("{lingua: %1}");
const QString kCloseLanguage = QStringLiteral("{fine lingua}");

bool sameName(const QString& a, const QString& b)
{
    return KeyTextTransform(a, -1) == KeyTextTransform(b, -1);
}

QString text(unsigned id)
{
    return PraediaLoadString(id);
}

} // namespace

DDatiGrid::DDatiGrid(QWidget* parent)
    : Lattix(parent)
    , m_runtime([](QWidget* p) -> ScribaView* { return new Scriba(p); })
{
    m_textStyle.flags = DGEditStyle::flagMultiLine;
    m_runtime.SetProperty(Scriba::s_lpszPropertyLanguage, 1);
}

DDatiGrid::~DDatiGrid()
{
    // The engine's own destructor would free the records as raw blocks.
    ReleaseRecords();
}

void DDatiGrid::SetPraedia(DPraedia* praedia)
{
    m_pPraedia = praedia;
    m_runtime.SetProperty(Scriba::s_lpszPropertyPrint,
        long(reinterpret_cast<std::intptr_t>(praedia ? praedia->GetArchive() : nullptr)));
    ApplyEditBits();
}

bool DDatiGrid::IsArchiveReadOnly() const
{
    DArchivi* archive = m_pPraedia ? m_pPraedia->GetArchive() : nullptr;
    return archive && archive->IsReadOnly();
}

bool DDatiGrid::IsWriteLocked() const
{
    return !m_pTable || m_bDamaged || IsArchiveReadOnly();
}

bool DDatiGrid::CanModifyStructure() const
{
    return ModifyStructGetState() && !IsWriteLocked();
}

void DDatiGrid::ApplyEditBits()
{
    if (IsWriteLocked()) {
        RowResetAttrib(rowEditBits);
        RowResetDefaultAttrib(rowEditBits);
    } else {
        RowSetDefaultAttrib(rowEditBits);
        RowSetAttrib(rowEditBits);
    }
}

void DDatiGrid::SetModifyMark()
{
    if (m_pPraedia)
        m_pPraedia->SetModify(1);
}

void DDatiGrid::NotifySave()
{
    DArchivi* archive = m_pPraedia ? m_pPraedia->GetArchive() : nullptr;
    if (!archive)
        return;
    if (QWidget* view = archive->GetView(&DPraedia::AltroFrame(), "DDatiTreeView")) {
        DMenuCommandEvent event(cmdSaveElement);
        QCoreApplication::sendEvent(view, &event);
    }
}

// ---- records ---------------------------------------------------------------

int DDatiGrid::GetColumnSize(int kind)
{
    switch (kind) {
    case DDatiTable::typeRtf:
        return 20;
    case DDatiTable::typeText:
        return 4;
    case DDatiTable::typeNum:
    case DDatiTable::typeDate:
        return 9;
    case DDatiTable::typeCheck:
        return 5;
    default:
        return 0;
    }
}

bool DDatiGrid::IsCellEmpty(const Cell_t& cell, int kind)
{
    switch (kind) {
    case DDatiTable::typeRtf:
        return cell.rtf.GetSize() == 0;
    case DDatiTable::typeText:
        return cell.text.isEmpty();
    case DDatiTable::typeDate:
        return cell.null || cell.date.IsNull();
    default:
        return cell.null;
    }
}

DDatiGrid::Cell_t* DDatiGrid::GetCell(void* record, int index) const
{
    auto* r = static_cast<Record_t*>(record);
    if (!r || index < 0 || index >= int(r->cells.size()))
        return nullptr;
    return &r->cells[size_t(index)];
}

std::vector<DDatiGrid::Record_t*> DDatiGrid::HeldRecords() const
{
    std::vector<Record_t*> held;
    std::unordered_set<void*> seen;
    for (int row = RowFirst(); row <= RowLast(); ++row)
        if (void* record = RecordGet(row); record && seen.insert(record).second)
            held.push_back(static_cast<Record_t*>(record));
    return held;
}

void DDatiGrid::ReleaseRecords()
{
    // Edits not yet written are dropped: whoever wanted them kept saved first.
    if (GetCurrentEdit())
        UndoEdit();
    if (!RowIsNull(RowGetFocus()))
        RowResetState(RowGetFocus(), stateModified);
    const int exchange = RecordGetExchangeRow();
    if (!RowIsNull(exchange)) {
        RowResetState(exchange, stateModified);
        void* record = RecordGet(exchange);
        DataSave(exchange, &record, 0, 1);
    }
    MoveFocus(NoIndex, NoIndex, 0, 0, 0);
    RecordUse(0);
}

void DDatiGrid::RecordDestroy(int, void* record)
{
    delete static_cast<Record_t*>(record);
}

DDatiTable::Item_t* DDatiGrid::FindCell(long rowId, const QString& name) const
{
    DDatiTable::Item_t* row = m_pTable && rowId ? m_pTable->Get(rowId) : nullptr;
    if (!row)
        return nullptr;
    const QString key = KeyTextTransform(name, -1);
    for (DDatiTable::Item_t* c = row->GetFirstChild(); c; c = c->GetNext())
        if (KeyTextTransform(c->m_strName, -1) == key)
            return c;
    return nullptr;
}

long DDatiGrid::GetRowItem(int row) const
{
    const int index = row - 1;
    if (index < 0 || index >= int(m_rows.size()))
        return 0;
    const long id = m_rows[size_t(index)];
    return id && m_pTable && m_pTable->Get(id) ? id : 0;
}

long DDatiGrid::PreviousRowItem(int row) const
{
    for (int r = std::min(row - 1, int(m_rows.size())); r >= 1; --r)
        if (const long id = GetRowItem(r))
            return id;
    return 0;
}

void* DDatiGrid::RecordLoad(int row)
{
    auto* record = new Record_t;
    record->cells.resize(size_t(m_columns.size()));
    const long rowId = GetRowItem(row);
    if (!rowId)
        return record;
    for (int i = 0; i < m_columns.size(); ++i) {
        const Column_t& column = m_columns[i];
        Cell_t& cell = record->cells[size_t(i)];
        try {
            DDatiTable::Item_t* item = FindCell(rowId, column.Name);
            if (!item || item->m_nValueType != column.Type)
                continue;
            m_pTable->MoveItem(item);
            switch (column.Type) {
            case DDatiTable::typeRtf: {
                DDatiTable::DataEditRtf value;
                if (m_pTable->ReadValue(value)) {
                    cell.rtf = value.rtf;
                    cell.text = value.strText;
                }
                break;
            }
            case DDatiTable::typeText:
                m_pTable->ReadValue(cell.text);
                break;
            case DDatiTable::typeNum: {
                DDatiTable::DataEditNum value;
                if (m_pTable->ReadValue(value)) {
                    cell.value = value.dValue;
                    cell.null = false;
                }
                break;
            }
            case DDatiTable::typeDate: {
                DDatiTable::DataEditDate value;
                if (m_pTable->ReadValue(value) && value.date.isValid()) {
                    cell.date = CDate::FromQDateTime(value.date);
                    cell.null = false;
                }
                break;
            }
            case DDatiTable::typeCheck: {
                DDatiTable::DataEditCheck value;
                if (m_pTable->ReadValue(value)) {
                    cell.check = value.nCheck;
                    cell.null = false;
                }
                break;
            }
            default:
                break;
            }
        } catch (const DException&) {
            // One cell that cannot be read shows empty; the others still load.
            cell = Cell_t();
        }
    }
    return record;
}

long DDatiGrid::AddRowItem(long afterId, int number)
{
    if (afterId)
        m_pTable->AddNewAfter(afterId);
    else
        m_pTable->AddNewFirst(m_lTableId);
    m_pTable->m_ValueType = quint8(DDatiTable::typeRow);
    m_pTable->m_Name = QString::number(number);
    m_pTable->Update();
    return m_pTable->GetIdValue();
}

bool DDatiGrid::WriteCell(long rowId, const Column_t& column, const Cell_t& cell)
{
    try {
        DDatiTable::Item_t* item = FindCell(rowId, column.Name);
        if (IsCellEmpty(cell, column.Type)) {
            if (item)
                m_pTable->Delete(item->GetId(), 0);
            return true;
        }
        if (item) {
            m_pTable->MoveItem(item);
            m_pTable->Edit();
        } else {
            m_pTable->AddNewLast(rowId);
        }
        m_pTable->m_ValueType = quint8(column.Type);
        m_pTable->m_Name = column.Name;
        int written = 0;
        switch (column.Type) {
        case DDatiTable::typeRtf:
            written = m_pTable->WriteValue(DDatiTable::DataEditRtf {cell.text, cell.rtf});
            break;
        case DDatiTable::typeText:
            written = m_pTable->WriteValue(cell.text);
            break;
        case DDatiTable::typeNum:
            written = m_pTable->WriteValue(DDatiTable::DataEditNum {cell.value, column.Format});
            break;
        case DDatiTable::typeDate:
            written = m_pTable->WriteValue(
                DDatiTable::DataEditDate {cell.date.ToQDateTime(), column.Format});
            break;
        case DDatiTable::typeCheck:
            written = m_pTable->WriteValue(DDatiTable::DataEditCheck {cell.check});
            break;
        default:
            break;
        }
        if (!written) {
            m_pTable->CancelUpdate();
            return false;
        }
        m_pTable->Update();
        return true;
    } catch (const DException&) {
        try {
            m_pTable->CancelUpdate();
        } catch (const DException&) {
        }
        return false;
    }
}

int DDatiGrid::RecordSave(int row, void* record)
{
    auto* r = static_cast<Record_t*>(record);
    if (IsWriteLocked()) {
        EditError(text(PraediaString::TabellaSolaLettura));
        return 0;
    }
    long rowId = GetRowItem(row);
    if (!rowId) {
        try {
            rowId = AddRowItem(PreviousRowItem(row), row);
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
            return 0;
        }
        if (int(m_rows.size()) < row)
            m_rows.resize(size_t(row), 0);
        m_rows[size_t(row - 1)] = rowId;
    }
    QStringList failed;
    for (int i = 0; r && i < m_columns.size() && i < int(r->cells.size()); ++i) {
        Cell_t& cell = r->cells[size_t(i)];
        if (!cell.changed)
            continue;
        if (WriteCell(rowId, m_columns[i], cell))
            cell.changed = false;
        else
            failed << m_columns[i].Name;
    }
    if (!failed.isEmpty()) {
        // The row stays modified: what the user typed is still in its cells.
        EditError(text(PraediaString::CelleNonScritte).arg(failed.join(QStringLiteral(", "))));
        return 0;
    }
    return 1;
}

// ---- cells -----------------------------------------------------------------

int DDatiGrid::ColumnIndexFromEngine(int col) const
{
    if (ColIsNull(col))
        return -1;
    const int id = ColGetId(col);
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Id == id)
            return i;
    return -1;
}

void DDatiGrid::DataExchange(LattixData& data)
{
    Cell_t* cell = nullptr;
    const Column_t* column = nullptr;
    const int id = data.GetColumnId();
    for (int i = 0; i < m_columns.size() && !cell; ++i)
        if (m_columns[i].Id == id) {
            column = &m_columns[i];
            cell = GetCell(data.GetRecord(), i);
        }
    if (!cell)
        return;
    QString format = column->Format;
    switch (column->Type) {
    case DDatiTable::typeRtf:
        DGRtfEditData(data, cell->rtf, cell->text, 255, 1, &m_runtime);
        break;
    case DDatiTable::typeText:
        DGEditData(data, cell->text, &m_textStyle, 0xFFFFFFFF);
        break;
    case DDatiTable::typeNum:
        if (!data.IsSave())
            data.SetNull(cell->null);
        DGEditData(data, cell->value, format, nullptr, 0);
        if (data.IsModified())
            cell->null = data.IsNull();
        break;
    case DDatiTable::typeDate:
        if (!data.IsSave())
            data.SetNull(cell->null || cell->date.IsNull());
        DGEditData(data, cell->date, format, nullptr, 0);
        if (data.IsModified())
            cell->null = data.IsNull() || cell->date.IsNull();
        break;
    case DDatiTable::typeCheck:
        if (!data.IsSave())
            data.SetNull(cell->null);
        DGButtonData(data, cell->check, nullptr);
        if (data.IsModified())
            cell->null = data.IsNull();
        break;
    default:
        break;
    }
    if (data.IsSave() && data.IsModified())
        cell->changed = true;
}

// ---- load and save ---------------------------------------------------------

void DDatiGrid::Load(DDatiTable::DataEditTable& value, DDatiTable* tree, long tableId)
{
    StateLock();
    ReleaseRecords();
    RowSelect(deselectAll, NoIndex, NoIndex, 0);
    RowSetRange(1, -1);
    for (int col = ColCount() - 1; col >= 0; --col)
        ColRemove(col, 0);
    m_columns.clear();
    m_nNextId = 100;
    m_lTableId = tableId;
    m_rows.clear();
    m_pTable = tree;
    m_bDamaged = false;
    if (tree) {
        if (!value.columns.IsEmpty()) {
            // Columns are taken one by one, so that damage keeps those read before it.
            QByteArray bytes = value.columns.data();
            QBuffer file(&bytes);
            file.open(QIODevice::ReadOnly);
            try {
                DArchive ar(&file, DArchive::load);
                qint32 version = 0;
                qint32 next = 100;
                qint32 count = 0;
                ar >> version >> next >> count;
                if (count < 0 || count > bytes.size())
                    throw DArchiveException(DArchiveException::badData);
                m_nNextId = next;
                for (qint32 i = 0; i < count; ++i) {
                    if (version > 100) {
                        qint32 position = 0;
                        ar >> position;
                    }
                    DDatiTable::Column_t read;
                    ar >> read;
                    Column_t column;
                    column.Name = read.Name;
                    column.Type = read.Type;
                    column.Format = read.Format;
                    column.Id = read.Id;
                    column.Offset = int(m_columns.size());
                    m_columns << column;
                }
            } catch (const DException&) {
                m_bDamaged = true;
            }
        }
        for (const Column_t& column : std::as_const(m_columns))
            ColAdd(column.Id, column.Name, 100, 0);
        if (DDatiTable::Item_t* item = tree->Get(tableId))
            for (DDatiTable::Item_t* c = item->GetFirstChild(); c; c = c->GetNext())
                if (c->m_nValueType == DDatiTable::typeRow)
                    m_rows.push_back(c->GetId());
    }
    RecordUse(1);
    if (tree && !value.grid.IsEmpty()) {
        value.grid.seek(0);
        StateLoad(value.grid);
    }
    // After the layout, which carries the row permissions of its own session.
    ApplyEditBits();
    RowSetRange(1, int(m_rows.size()));
    if (RowHasAttrib(rowAppend))
        m_rows.push_back(0);
    if (GetWnd()) {
        ColCalcolate(0, 1);
        ColSetScroll();
        viewport()->update();
    }
    StateUnlock();
}

void DDatiGrid::Save(DDatiTable::DataEditTable& value)
{
    if (IsWriteLocked())
        return;
    DDatiTable::ColumnList_t list;
    list.nNextId = m_nNextId;
    for (const Column_t& column : std::as_const(m_columns))
        list.columns << DDatiTable::Column_t {column.Name, column.Type, column.Format, column.Id};
    DDatiTable::WriteColumns(value.columns, list);
    value.grid.Reset();
    StateSave(value.grid);
}

void DDatiGrid::Tidy()
{
    if (IsWriteLocked() || m_columns.isEmpty())
        return;
    QStringList errors;
    for (int row = 1; row <= int(m_rows.size()); ++row) {
        const long rowId = GetRowItem(row);
        DDatiTable::Item_t* item = rowId ? m_pTable->Get(rowId) : nullptr;
        if (!item)
            continue;
        QList<long> stray;
        for (DDatiTable::Item_t* c = item->GetFirstChild(); c; c = c->GetNext()) {
            const bool matches = std::any_of(m_columns.cbegin(), m_columns.cend(),
                [&](const Column_t& column) { return sameName(column.Name, c->m_strName); });
            if (!matches)
                stray << c->GetId();
            else
                for (DDatiTable::Item_t* g = c->GetFirstChild(); g; g = g->GetNext())
                    stray << g->GetId();
        }
        for (long id : std::as_const(stray))
            try {
                m_pTable->Delete(id, 0);
            } catch (const DException& e) {
                errors << e.GetErrorMessage();
            }
    }
    Renumber(1);
    if (!errors.isEmpty())
        EditError(errors.join(QLatin1Char('\n')));
}

void DDatiGrid::Renumber(int fromRow)
{
    QStringList errors;
    for (int row = std::max(fromRow, 1); row <= int(m_rows.size()); ++row) {
        const long id = GetRowItem(row);
        DDatiTable::Item_t* item = id ? m_pTable->Get(id) : nullptr;
        const QString name = QString::number(row);
        if (!item || item->m_strName.compare(name, Qt::CaseInsensitive) == 0)
            continue;
        try {
            m_pTable->MoveItem(item);
            m_pTable->Edit();
            m_pTable->m_Name = name;
            m_pTable->Update();
        } catch (const DException& e) {
            errors << e.GetErrorMessage();
        }
    }
    if (!errors.isEmpty())
        EditError(errors.join(QLatin1Char('\n')));
}

// ---- columns ---------------------------------------------------------------

int DDatiGrid::AddColumn(const QString& name, int kind, const QString& format)
{
    Column_t column;
    column.Name = name;
    column.Type = kind;
    column.Format = format;
    column.Id = m_nNextId++;
    column.Offset = int(m_columns.size());
    for (Record_t* record : HeldRecords())
        record->cells.emplace_back();
    m_columns << column;
    ColAdd(column.Id, name, 100, GetWnd() ? 1 : 0);
    return int(m_columns.size()) - 1;
}

void DDatiGrid::RemoveColumn(int index)
{
    if (index < 0 || index >= m_columns.size())
        return;
    const Column_t column = m_columns[index];
    for (Record_t* record : HeldRecords())
        if (index < int(record->cells.size()))
            record->cells.erase(record->cells.begin() + index);
    if (!IsWriteLocked()) {
        QStringList errors;
        for (int row = 1; row <= int(m_rows.size()); ++row)
            if (DDatiTable::Item_t* cell = FindCell(GetRowItem(row), column.Name))
                try {
                    m_pTable->Delete(cell->GetId(), 0);
                } catch (const DException& e) {
                    errors << e.GetErrorMessage();
                }
        if (!errors.isEmpty())
            EditError(errors.join(QLatin1Char('\n')));
    }
    const int engine = ColFindId(column.Id);
    m_columns.removeAt(index);
    for (int i = index; i < m_columns.size(); ++i)
        m_columns[i].Offset = i;
    if (!ColIsNull(engine))
        ColRemove(engine, GetWnd() ? 1 : 0);
}

int DDatiGrid::ColumnDialog(int index)
{
    DDatiGridInsertColumn dialog(GetWnd());
    dialog.m_pGrid = this;
    dialog.m_nColumn = index;
    if (index >= 0) {
        dialog.m_strName = m_columns[index].Name;
        dialog.m_nKind = m_columns[index].Type;
        dialog.m_strFormat = m_columns[index].Format;
    }
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (index < 0) {
        AddColumn(dialog.m_strName, dialog.m_nKind, dialog.m_strFormat);
    } else {
        Column_t& column = m_columns[index];
        const QString oldName = column.Name;
        column.Name = dialog.m_strName;
        column.Format = dialog.m_strFormat;
        if (oldName != column.Name && !IsWriteLocked())
            for (int row = 1; row <= int(m_rows.size()); ++row)
                if (DDatiTable::Item_t* cell = FindCell(GetRowItem(row), oldName))
                    try {
                        m_pTable->MoveItem(cell);
                        m_pTable->Edit();
                        m_pTable->m_Name = column.Name;
                        m_pTable->Update();
                    } catch (const DException& e) {
                        EditError(e.GetErrorMessage());
                    }
        if (LattixColumn* engine = ColFromId(column.Id)) {
            engine->SetTitle(column.Name);
            const int col = ColFindId(column.Id);
            ColRedrawHead(col, 0);
            ColRedraw(col, 0);
        }
    }
    SetModifyMark();
    NotifySave();
    return 1;
}

void DDatiGrid::OnHeadTrackMenuLoad(QMenu& menu)
{
    menu.addAction(text(cmdInsertColumn))->setData(cmdInsertColumn);
    menu.addAction(text(cmdProperty))->setData(cmdProperty);
}

int DDatiGrid::OnHeadCanCommand(unsigned id, LattixCmdState& state)
{
    if (id == cmdInsertColumn) {
        state.enabled = CanModifyStructure();
        return 1;
    }
    return Lattix::OnHeadCanCommand(id, state);
}

int DDatiGrid::OnHeadCommand(unsigned id)
{
    if (id != cmdInsertColumn)
        return Lattix::OnHeadCommand(id);
    if (!HeadCanCommand(id))
        return 0;
    const int row = RowGetPosition();
    const int col = ColGetPosition();
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    ColumnDialog(-1);
    if (!RowIsNull(row) && !ColIsNull(col))
        MoveFocus(row, col, 1, 1, 0);
    return 1;
}

void DDatiGrid::OnColTrackMenuLoad(QMenu& menu, int col)
{
    Lattix::OnColTrackMenuLoad(menu, col);
    menu.addSeparator();
    menu.addAction(text(cmdDeleteColumn))->setData(cmdDeleteColumn);
    menu.addAction(text(cmdColumnProperty))->setData(cmdColumnProperty);
}

int DDatiGrid::OnColCanCommand(unsigned id, int col, LattixCmdState& state)
{
    switch (id) {
    case cmdDeleteColumn:
        state.enabled = ColumnIndexFromEngine(col) >= 0 && !IsWriteLocked();
        return 1;
    case cmdColumnProperty:
        state.enabled = ColumnIndexFromEngine(col) >= 0 && CanModifyStructure();
        return 1;
    default:
        return Lattix::OnColCanCommand(id, col, state);
    }
}

int DDatiGrid::OnColCommand(unsigned id, int col)
{
    if (id != cmdDeleteColumn && id != cmdColumnProperty)
        return Lattix::OnColCommand(id, col);
    if (!ColCanCommand(id, col))
        return 0;
    const int index = ColumnIndexFromEngine(col);
    const int row = RowGetPosition();
    const int focusId = ColIsNull(ColGetPosition()) ? -1 : ColGetId(ColGetPosition());
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    if (id == cmdDeleteColumn) {
        RemoveColumn(index);
        SetModifyMark();
        NotifySave();
    } else {
        ColumnDialog(index);
    }
    const int focusCol = ColFindId(focusId);
    if (!RowIsNull(row) && !ColIsNull(focusCol))
        MoveFocus(row, focusCol, 1, 1, 0);
    return 1;
}

// ---- rows ------------------------------------------------------------------

int DDatiGrid::RowAdd(int row, int count, int how)
{
    if (count <= 0 || !RowCanAdd(row, how))
        return 0;
    // Rows the engine took out by itself (an abandoned append row) leave no trace.
    const size_t shown = size_t(std::max(RowLast() - RowFirst() + 1, 0));
    if (m_rows.size() > shown)
        m_rows.resize(shown);
    const size_t at = size_t(std::clamp(row - 1, 0, int(m_rows.size())));
    if (how & 0x04) {
        if (IsWriteLocked())
            return 0;
        long after = PreviousRowItem(row);
        int added = 0;
        try {
            for (; added < count; ++added) {
                after = AddRowItem(after, row + added);
                m_rows.insert(m_rows.begin() + long(at) + added, after);
            }
        } catch (const DException& e) {
            EditError(e.GetErrorMessage());
        }
        if (!added)
            return 0;
        count = added;
        Renumber(row + count);
        how &= ~0x04;
    } else {
        m_rows.insert(m_rows.begin() + long(at), size_t(count), 0);
    }
    return Lattix::RowAdd(row, count, how);
}

int DDatiGrid::RowRemove(int first, int count, int redraw)
{
    if (!OnRowRemoveBegin(first, count))
        return 0;
    int last = std::min(first + count - 1, RowLast());
    int removed = 0;
    int runStart = first;
    auto takeOut = [&](int start, int end) {
        const int n = end - start + 1;
        if (n <= 0)
            return;
        const int index = start - 1;
        if (index >= 0 && index < int(m_rows.size()))
            m_rows.erase(
                m_rows.begin() + index, m_rows.begin() + std::min(index + n, int(m_rows.size())));
        RowRemoveInternal(start, n, redraw);
        removed += n;
    };
    int r = first;
    while (r <= last) {
        bool ok = RowCanRemove(r) != 0;
        if (ok)
            if (const long id = GetRowItem(r))
                try {
                    m_pTable->Delete(id, 0);
                } catch (const DException& e) {
                    EditError(e.GetErrorMessage());
                    ok = false;
                }
        if (!ok) {
            takeOut(runStart, r - 1);
            const int shift = r - runStart;
            r -= shift;
            last -= shift;
            ++r;
            runStart = r;
            continue;
        }
        ++r;
    }
    takeOut(runStart, r - 1);
    if (removed > 0) {
        Renumber(first);
        OnModify();
    }
    OnRowRemoveEnd(first, removed);
    return removed;
}

int DDatiGrid::OnRowRemoveConfirm()
{
    LoseFocusEdit();
    const int answer = PraediaResourceLanguage().MessageBoxA(
        PraediaString::RimuoviRighe, DMB::YESNO | DMB::ICONQUESTION);
    SetFocusEdit();
    return answer == DID::YES;
}

void DDatiGrid::OnStateChange()
{
    Lattix::OnStateChange();
    SetModifyMark();
}

// ---- text cells: the language markers ---------------------------------------

void DDatiGrid::WrapLanguage(QWidget* editor, const QString& language)
{
    const QString open = kOpenLanguage.arg(language);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        QTextCursor cursor = plain->textCursor();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        cursor.setPosition(end);
        cursor.insertText(kCloseLanguage);
        cursor.setPosition(start);
        cursor.insertText(open);
        cursor.setPosition(start);
        cursor.setPosition(
            end + int(open.size()) + int(kCloseLanguage.size()), QTextCursor::KeepAnchor);
        plain->setTextCursor(cursor);
        plain->ensureCursorVisible();
    } else if (auto* rich = qobject_cast<QTextEdit*>(editor)) {
        QTextCursor cursor = rich->textCursor();
        const int start = cursor.selectionStart();
        const int end = cursor.selectionEnd();
        cursor.setPosition(end);
        cursor.insertText(kCloseLanguage);
        cursor.setPosition(start);
        cursor.insertText(open);
        cursor.setPosition(start);
        cursor.setPosition(
            end + int(open.size()) + int(kCloseLanguage.size()), QTextCursor::KeepAnchor);
        rich->setTextCursor(cursor);
        rich->ensureCursorVisible();
    } else if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const int start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int end = start + int(line->selectedText().size());
        QString value = line->text();
        value.insert(end, kCloseLanguage);
        value.insert(start, open);
        line->setText(value);
        line->setSelection(start, end - start + int(open.size()) + int(kCloseLanguage.size()));
    }
}

int DDatiGrid::OnEditContextMenu(QWidget* window, QPoint point)
{
    const int index = ColumnIndexFromEngine(ColGetFocus());
    if (index < 0 || m_columns[index].Type != DDatiTable::typeText || !window)
        return Lattix::OnEditContextMenu(window, point);
    QMenu menu(window);
    const unsigned items[] = {57643, 0, 57635, 57634, 57637, 57632, 0, 57642, 0, cmdLanguage};
    for (unsigned id : items)
        if (id)
            menu.addAction(text(id))->setData(id);
        else
            menu.addSeparator();
    m_pMenuEditor = window;
    LoseFocusEdit();
    QAction* chosen = menu.exec(window->mapToGlobal(point));
    SetFocusEdit();
    const unsigned id = chosen ? chosen->data().toUInt() : 0;
    if (id == cmdLanguage) {
        const QString language = SelectLanguage(window);
        if (!language.isEmpty() && m_pMenuEditor) {
            WrapLanguage(m_pMenuEditor, language);
            SetEditModify(1);
        }
    } else if (id && m_pMenuEditor) {
        if (auto* plain = qobject_cast<QPlainTextEdit*>(m_pMenuEditor.data())) {
            switch (id) {
            case 57643:
                plain->undo();
                break;
            case 57635:
                plain->cut();
                break;
            case 57634:
                plain->copy();
                break;
            case 57637:
                plain->paste();
                break;
            case 57632:
                plain->textCursor().removeSelectedText();
                break;
            case 57642:
                plain->selectAll();
                break;
            default:
                break;
            }
        }
    }
    m_pMenuEditor = nullptr;
    return 1;
}

// ---- dragging citations ------------------------------------------------------

QString DDatiGrid::FieldPath(long itemId) const
{
    QStringList names;
    for (DDatiTable::Item_t* item = m_pTable ? m_pTable->Get(itemId) : nullptr; item;
         item = item->GetParent())
        names.prepend(item->m_strName);
    return QStringLiteral("{Dati Generali.Contenuto(") + names.join(QLatin1Char('.'))
        + QStringLiteral(")}");
}

QByteArray DDatiGrid::FieldDragBytes(const QString& field) const
{
    DArchivi* archive = m_pPraedia ? m_pPraedia->GetArchive() : nullptr;
    if (!archive || !archive->GetDatabase() || !m_pTable)
        return {};
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    {
        DArchive ar(&file, DArchive::store);
        ar << *archive->GetDatabase();
        ar << qint32(m_pTable->GetIdArchive()) << qint32(1) << field;
        ar.Flush();
    }
    return file.data();
}

int DDatiGrid::RowDragDrop(QMimeData* data, Qt::DropActions allowed)
{
    QString fields;
    int first = NoIndex;
    int last = NoIndex;
    RowStateRangeInit(first, last);
    while (RowStateRange(stateSelected, first, last))
        for (int row = first; row <= last; ++row)
            if (const long id = GetRowItem(row))
                fields += FieldPath(id);
    const QByteArray bytes = FieldDragBytes(fields);
    if (data && !bytes.isEmpty())
        data->setData(Scriba::s_nClipboardFormat(), bytes);
    return Lattix::RowDragDrop(data, allowed);
}

int DDatiGrid::CellDragDrop(DDataSource& source, Qt::DropActions allowed)
{
    const int index = ColumnIndexFromEngine(ColGetFocus());
    if (!RowIsNull(RowGetFocus()) && index >= 0)
        if (DDatiTable::Item_t* cell = FindCell(GetRowItem(RowGetFocus()), m_columns[index].Name)) {
            const QByteArray bytes = FieldDragBytes(FieldPath(cell->GetId()));
            if (!bytes.isEmpty())
                source.CacheData(Scriba::s_nClipboardFormat(), bytes);
        }
    return Lattix::CellDragDrop(source, allowed);
}
