#include <lattix/COrder.h>
#include <lattix/LattixDb.h>
#include <lattix/LattixPropExchange.h>

#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>

#include <kernix/DProgress.h>

#include <QMenu>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <functional>
#include <initializer_list>
#include <utility>

#include "core/LattixStrings.h"

// Every write of several records (the room an insertion makes, a move, the
// stored order) runs in one transaction. The recordset keeps the rows it
// read in memory and writes through them, so after a rollback the records
// written are read again: the rows then show what the database kept.

namespace {

constexpr unsigned kMenuRow = 4012;
constexpr unsigned kMenuHead = 5005;
constexpr unsigned kMenuDbHead = 30118;

// Only plain names (letters, digits, "_", dotted parts) become part of an
// ORDER BY, between the brackets the dialect turns into quoted identifiers.
bool isPlainName(const QString& name)
{
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    return plain.match(name).hasMatch();
}

QString bracketed(const QString& name)
{
    return u'[' + QString(name).replace(u'.', QStringLiteral("].[")) + u']';
}

void removeCommands(QMenu& menu, std::initializer_list<unsigned> ids)
{
    for (QAction* action : menu.actions()) {
        if (QMenu* sub = action->menu()) {
            removeCommands(*sub, ids);
            continue;
        }
        if (!action->data().isValid())
            continue;
        const unsigned id = action->data().toUInt();
        for (const unsigned drop : ids)
            if (id == drop) {
                menu.removeAction(action);
                delete action;
                break;
            }
    }
}

int loadMenu(QMenu& menu, unsigned id, std::initializer_list<unsigned> drop)
{
    LattixCore::LoadMenu(menu, id);
    if (menu.actions().isEmpty())
        return 0;
    removeCommands(menu, drop);
    return 1;
}

} // namespace

LattixDb::LattixDb(QWidget* parent)
    : LattixDbGridBase(parent)
{
}

LattixDb::~LattixDb() = default;

// ---- loading -------------------------------------------------------------------------------

int LattixDb::dbOpen(TabexRecordset* recordset, DProgress* progress, unsigned flags)
{
    MoveFocus(NoIndex, NoIndex, 1, 1, 0);
    try {
        if (!recordset)
            return dbLoad(recordset, progress, flags);
        if (recordset->IsOpen())
            recordset->Close();
        // Rows follow the order the query reads, one bookmark each: the
        // recordset is walked through its cursor, not kept as a list by id.
        recordset->SetIdName(QString());
        recordset->SetOpenOrder(dbGetOrder(m_strOrder));
        recordset->Open();
        return dbLoad(recordset, progress, flags);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
    return 0;
}

int LattixDb::dbLoad(TabexRecordset* recordset, DProgress* progress, unsigned flags)
{
    flags &= rowEditBits;
    // A row stands for a bookmark, and a row without one is a new row: a
    // cursor that hands out none would turn every record into a new one. The
    // failure goes to the caller, the rows shown stay as they were.
    if (recordset && recordset->IsOpen() && recordset->GetIdIndex() < 0 && !recordset->IsBOF()
        && !recordset->IsEOF()) {
        recordset->MoveFirst();
        if (!recordset->CanBookmark() || (!recordset->IsEOF() && recordset->GetBookmark().IsNull()))
            TabexThrowException(5);
    }
    m_pLoadProgress = progress;
    int loaded = 0;
    try {
        loaded = LoadRows(recordset, flags);
    } catch (...) {
        m_pLoadProgress = nullptr;
        throw;
    }
    m_pLoadProgress = nullptr;
    if (progress)
        progress->SetPos(100);
    return loaded;
}

void LattixDb::OnRowsLoaded(unsigned flags)
{
    m_bConsecutive = true;
    m_touched.clear();
    if (m_strColumnOrder.isEmpty() || !m_pRecordset || !m_pRecordset->IsOpen() || !m_bCursor)
        return;
    long highest = LONG_MIN;
    for (int row = RowFirst(); row <= RowLast() && m_bConsecutive; ++row) {
        bool ok = false;
        long value = 0;
        try {
            value = ReadOrder(row, ok);
        } catch (const DException&) {
            ok = false;
        }
        if (!ok)
            continue;
        if (value <= highest)
            m_bConsecutive = false;
        highest = value;
    }
    // The cursor load refuses insertions, having no place to give them; the
    // insertion order gives one.
    if ((flags & rowInsert) && m_pRecordset->CanUpdate())
        RowSetAttrib(rowInsert);
}

// ---- insertion order -----------------------------------------------------------------------

long LattixDb::ReadOrder(int row, bool& ok)
{
    ok = false;
    const TabexBookmark bookmark = dbGetBookmark(row);
    if (bookmark.IsNull() || m_strColumnOrder.isEmpty())
        return 0;
    m_pRecordset->MoveBookmark(bookmark);
    const QVariant value = m_pRecordset->GetFieldValue(m_strColumnOrder);
    ok = !value.isNull();
    return ok ? long(value.toLongLong()) : 0;
}

void LattixDb::WriteOrder(int row, long value)
{
    const TabexBookmark bookmark = dbGetBookmark(row);
    if (bookmark.IsNull())
        return;
    m_pRecordset->MoveBookmark(bookmark);
    m_touched.push_back(bookmark);
    m_pRecordset->Edit();
    m_pRecordset->SetFieldValue(m_strColumnOrder, qlonglong(value));
    m_pRecordset->Update();
}

long LattixDb::InsertOrder(int row, int count, int following)
{
    if (m_strColumnOrder.isEmpty() || !m_pRecordset)
        return 1;
    long above = 0;
    if (row - 1 >= RowFirst() && row - 1 <= RowLast()) {
        bool ok = false;
        try {
            above = ReadOrder(row - 1, ok);
        } catch (const DException&) {
            ok = false;
        }
        if (!ok)
            above = 0;
    }
    // The new values are written from the highest down, so that no two
    // records hold the same order on the way (a unique index stays content).
    std::vector<std::pair<long, int>> plan; // new value, row
    if (!m_bConsecutive) {
        for (int r = RowFirst(); r <= RowLast(); ++r) {
            if (r >= row && r < following)
                continue;
            bool ok = false;
            const long value = ReadOrder(r, ok);
            if (ok && value > above)
                plan.emplace_back(value + count, r);
        }
    } else {
        long running = above + count;
        for (int r = following; r <= RowLast(); ++r) {
            bool ok = false;
            if (dbGetBookmark(r).IsNull())
                break;
            const long value = ReadOrder(r, ok);
            if (ok && value > running)
                break;
            plan.emplace_back(++running, r);
        }
    }
    std::sort(plan.begin(), plan.end(), std::greater<>());
    for (const auto& [value, r] : plan)
        WriteOrder(r, value);
    return above + 1;
}

int LattixDb::OnRecordSave(LattixDataRow* dataRow, int row, void* record)
{
    if (!m_bAddPending || m_strColumnOrder.isEmpty() || !m_bCursor || !m_pRecordset)
        return LattixDbGridBase::OnRecordSave(dataRow, row, record);
    // The room made for the new record and the record itself are one write.
    TabexDatabase* database = m_pRecordset->GetDatabase();
    if (database && !database->IsTrans())
        m_pAddTransaction = std::make_unique<TabexTransaction>(database, 0, 1);
    const long value = InsertOrder(row, 1, row + 1);
    const int done = LattixDbGridBase::OnRecordSave(dataRow, row, record);
    m_pRecordset->SetFieldValue(m_strColumnOrder, qlonglong(value));
    return done;
}

int LattixDb::dbUpdate()
{
    const int done = LattixDbGridBase::dbUpdate();
    m_bRenumbered = !m_touched.empty();
    m_touched.clear();
    return done;
}

int LattixDb::dbCancelUpdate()
{
    const int done = LattixDbGridBase::dbCancelUpdate();
    ResyncTouched();
    return done;
}

void LattixDb::ResyncTouched()
{
    // Failures here leave the row as the recordset holds it; the next load
    // reads it again in any case.
    try {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
    } catch (const DException&) {
    }
    for (const TabexBookmark& bookmark : m_touched) {
        try {
            m_pRecordset->MoveBookmark(bookmark);
            m_pRecordset->Resync();
        } catch (const DException&) {
        }
    }
    m_touched.clear();
}

void LattixDb::OnRowAdd(int row)
{
    LattixDbGridBase::OnRowAdd(row);
    if (!m_bRenumbered)
        return;
    m_bRenumbered = false;
    // Rows whose insertion order made room show their new value.
    for (int r = RowFirst(); r <= RowLast(); ++r)
        if (r != row)
            RowReload(r, false);
}

int LattixDb::RowAdd(int row, int count, int how)
{
    if (!(how & 0x04) || m_strColumnOrder.isEmpty() || !m_bCursor || !m_pRecordset
        || !m_pRecordset->IsOpen() || !m_pRecordset->CanUpdate() || count <= 0)
        return LattixDbGridBase::RowAdd(row, count, how);
    if (!RowCanAdd(row, how))
        return 0;
    m_touched.clear();
    m_pendingIds.clear();
    const size_t before = m_bookmarks.size();
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        long value = InsertOrder(row, count, row);
        for (int i = 0; i < count; ++i) {
            m_pRecordset->AddNew();
            m_pRecordset->SetFieldValue(m_strColumnOrder, qlonglong(value++));
            m_pRecordset->Update();
            m_bookmarks.push_back(m_pRecordset->GetBookmark());
            m_pendingIds.push_back(long(m_bookmarks.size()));
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        m_pendingIds.clear();
        m_bookmarks.resize(before);
        // Records added and then rolled back are still among the rows the
        // recordset read: it reads them again, and the grid with it.
        m_touched.clear();
        try {
            m_pRecordset->Requery();
        } catch (const DException&) {
        }
        dbLoad(m_pRecordset, nullptr, m_nLoadFlags);
        EditError(e.GetErrorMessage());
        return 0;
    }
    const bool renumbered = !m_touched.empty();
    m_touched.clear();
    const int added = LattixDbGridBase::RowAdd(row, count, how);
    m_pendingIds.clear();
    if (renumbered)
        for (int r = RowFirst(); r <= RowLast(); ++r)
            if (r < row || r >= row + count)
                RowReload(r, false);
    return added;
}

void LattixDb::OnDataRowAddData(LattixDataRow* row)
{
    if (row && !m_pendingIds.empty()) {
        row->SetId(m_pendingIds.front());
        m_pendingIds.erase(m_pendingIds.begin());
        return;
    }
    LattixDbGridBase::OnDataRowAddData(row);
}

void LattixDb::RowReload(int row, bool requery)
{
    // A record changed by others is read again first; when it cannot be, the
    // row shows what the recordset holds.
    if (requery && !RowIsNull(row) && dbMove(row, 0)) {
        try {
            m_pRecordset->Resync();
        } catch (const DException&) {
        }
    }
    LattixDbGridBase::RowReload(row, requery);
}

void LattixDb::CellReload(int row, int col)
{
    if (!RowIsNull(row) && dbMove(row, 0)) {
        try {
            m_pRecordset->Resync();
        } catch (const DException&) {
        }
    }
    LattixDbGridBase::CellReload(row, col);
}

void LattixDb::RowReload(bool requery)
{
    if (requery && m_pRecordset && m_pRecordset->IsOpen()) {
        try {
            m_pRecordset->ResyncAll();
        } catch (const DException&) {
        }
    }
    LattixDbGridBase::RowReload(requery);
}

int LattixDb::RowCanMove(int row, int down)
{
    if (m_strColumnOrder.isEmpty() || !m_bConsecutive || !m_bCursor || !m_pRecordset)
        return 0;
    if (RowIsSelected() || RowIsNull(row) || !(RowGetAttrib() & rowEdit))
        return 0;
    if (!down && row == RowFirst())
        return 0;
    const int target = down ? row + 1 : row - 1;
    // A new row, the append row above all, has no order to exchange.
    if (RowIsNull(target) || dbGetBookmark(row).IsNull() || dbGetBookmark(target).IsNull())
        return 0;
    return 1;
}

int LattixDb::RowMove(int row, int down)
{
    if (!RowCanMove(row, down))
        return 0;
    const int target = down ? row + 1 : row - 1;
    MoveFocus(NoIndex, NoIndex, 1, 1, 0);
    m_touched.clear();
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        bool okRow = false;
        bool okTarget = false;
        const long a = ReadOrder(row, okRow);
        const long b = ReadOrder(target, okTarget);
        WriteOrder(target, a);
        WriteOrder(row, b);
        transaction.CommitTrans();
    } catch (const DException& e) {
        ResyncTouched();
        EditError(QStringLiteral("%1: nessuna modifica è stata salvata.\n%2")
                      .arg(LattixLoadString(LattixString::DbMoveFailed), e.GetErrorMessage()));
        return 0;
    }
    m_touched.clear();
    LattixDataRow* first = DataRowGet(row);
    LattixDataRow* second = DataRowGet(target);
    const long id = first->GetId();
    first->SetId(second->GetId());
    second->SetId(id);
    RowReload(row, false);
    RowReload(target, false);
    RowRedraw(row, 0);
    RowRedraw(target, 0);
    return 1;
}

// ---- sort orders ---------------------------------------------------------------------------

QString LattixDb::OrderParser(QStringView& text)
{
    const qsizetype bar = text.indexOf(u'|');
    if (bar < 0) {
        const QString field = text.toString();
        text = text.mid(text.size());
        return field;
    }
    const QString field = text.left(bar).toString();
    text = text.mid(bar + 1);
    return field;
}

int LattixDb::OrderIsDescent(QStringView direction)
{
    return direction.compare(u"descent", Qt::CaseInsensitive) == 0 ? 1 : 0;
}

QString LattixDb::dbGetOrder(const QString& order)
{
    QStringList choices;
    for (QStringView text(m_strCanOrder); !text.isEmpty();) {
        OrderParser(text);
        const QString name = OrderParser(text);
        if (!name.isEmpty())
            choices << name;
    }
    QString result;
    bool orderPresent = m_strColumnOrder.isEmpty();
    for (QStringView text(order); !text.isEmpty();) {
        const QString name = OrderParser(text);
        const QString direction = OrderParser(text);
        if (!choices.contains(name, Qt::CaseInsensitive) || !isPlainName(name))
            continue;
        if (!result.isEmpty())
            result += u',';
        result += bracketed(name);
        if (!orderPresent && name.compare(m_strColumnOrder, Qt::CaseInsensitive) == 0)
            orderPresent = true;
        if (OrderIsDescent(direction))
            result += QStringLiteral(" DESC");
    }
    if (!orderPresent && isPlainName(m_strColumnOrder)) {
        if (!result.isEmpty())
            result += u',';
        result += bracketed(m_strColumnOrder);
        if (!m_strOrder.isEmpty())
            m_strOrder += u'|';
        m_strOrder += m_strColumnOrder + QStringLiteral("|ascent");
    }
    return result;
}

void LattixDb::Reorder(const QString& openOrder, unsigned titleId)
{
    if (!m_pRecordset)
        return;
    DProgress progress(this);
    progress.SetTitle(LattixLoadString(titleId));
    try {
        if (!DataRowUnload())
            return;
        UnbindColumns();
        DataRowRemoveAll();
        m_pRecordset->Close();
        m_pRecordset->SetOpenOrder(openOrder);
        m_pRecordset->Open();
        dbLoad(m_pRecordset, &progress, m_nLoadFlags);
        RowSetFirstVisible(1, 1);
    } catch (const DException& e) {
        EditError(e.GetErrorMessage());
    }
}

void LattixDb::RowOrder(const QString& order)
{
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return;
    m_strOrder = order;
    Reorder(dbGetOrder(m_strOrder), LattixString::SortTitle);
}

void LattixDb::RowOrderInsert()
{
    if (m_strColumnOrder.isEmpty() || !isPlainName(m_strColumnOrder)
        || !MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return;
    Reorder(bracketed(m_strColumnOrder), LattixString::SortInsertTitle);
    m_strOrder = m_strColumnOrder + QStringLiteral("|Ascent");
}

int LattixDb::RowOrderSave()
{
    if (m_strColumnOrder.isEmpty() || !m_bCursor || !m_pRecordset || !m_pRecordset->IsOpen()
        || !m_pRecordset->CanUpdate())
        return 0;
    if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    DProgress progress(this);
    progress.SetTitle(LattixLoadString(LattixString::OrderSaveTitle));
    progress.EnableCancel(0);
    progress.AddCheck(LattixLoadString(LattixString::OrderSaveEdit));
    progress.AddCheck(LattixLoadString(LattixString::OrderSaveLoad));
    progress.SetCheck(0);
    m_touched.clear();
    try {
        TabexTransaction transaction(m_pRecordset->GetDatabase(), 0, 1);
        const int count = RowLast() - RowFirst() + 1;
        long order = 0;
        for (int row = RowFirst(); row <= RowLast(); ++row) {
            if (dbGetBookmark(row).IsNull())
                continue;
            WriteOrder(row, ++order);
            progress.SetPos(int(qint64(row - RowFirst() + 1) * 100 / std::max(count, 1)));
        }
        transaction.CommitTrans();
    } catch (const DException& e) {
        ResyncTouched();
        EditError(QStringLiteral("%1: nessuna modifica è stata salvata.\n%2")
                      .arg(LattixLoadString(LattixString::DbOrderSaveFailed), e.GetErrorMessage()));
        return 0;
    }
    m_touched.clear();
    progress.SetCheck(1);
    dbLoad(m_pRecordset, &progress, m_nLoadFlags);
    return 1;
}

// ---- state, menus and commands -------------------------------------------------------------

void LattixDb::OnPropertyExchange(LattixPropExchange& px)
{
    LattixDbGridBase::OnPropertyExchange(px);
    px.Exchange("dbOrder", m_strOrder, QString());
}

void LattixDb::OnHeadTrackMenuLoad(QMenu& menu)
{
    LoadMenu(menu, kMenuDbHead);
}

int LattixDb::OnHeadCanCommand(unsigned id, LattixCmdState& state)
{
    switch (id) {
    case cmdOrderCompose:
        state.enabled = !m_strCanOrder.isEmpty();
        return 1;
    case cmdOrderInsert:
    case cmdOrderSave:
        state.enabled = !m_strColumnOrder.isEmpty() && !m_strCanOrder.isEmpty();
        return 1;
    default:
        return LattixDbGridBase::OnHeadCanCommand(id, state);
    }
}

int LattixDb::OnHeadCommand(unsigned id)
{
    if (id != cmdOrderInsert && id != cmdOrderCompose && id != cmdOrderSave)
        return LattixDbGridBase::OnHeadCommand(id);
    if (!HeadCanCommand(id) || !MoveFocus(NoIndex, NoIndex, 1, 1, 0))
        return 0;
    switch (id) {
    case cmdOrderInsert:
        RowOrderInsert();
        break;
    case cmdOrderCompose: {
        COrder dialog(m_strCanOrder, m_strOrder, this);
        if (dialog.exec() == QDialog::Accepted)
            RowOrder(dialog.GetOrder());
        break;
    }
    default:
        RowOrderSave();
        break;
    }
    return 1;
}

int LattixDb::OnRowCanCommand(unsigned id, int row, LattixCmdState& state)
{
    // A row inserted after another is a row inserted before the next one.
    if (id == cmdAddRowAfter && !m_strColumnOrder.isEmpty() && m_bCursor) {
        state.enabled = RowCanAdd(row + 1, 4) != 0;
        return 1;
    }
    if ((id == cmdMoveUp || id == cmdMoveDown) && !m_strColumnOrder.isEmpty()) {
        state.enabled = RowCanMove(row, id == cmdMoveDown) != 0;
        return 1;
    }
    return LattixDbGridBase::OnRowCanCommand(id, row, state);
}

int LattixDb::OnRowCommand(unsigned id, int row)
{
    if (id == cmdAddRowAfter && !m_strColumnOrder.isEmpty() && m_bCursor) {
        const int col = ColGetPosition();
        if (!MoveFocus(NoIndex, NoIndex, 1, 1, 0) || RowAdd(row + 1, 1, 4) != 1)
            return 0;
        MoveFocus(row + 1, ColIsNull(col) ? 0 : col, 1, 1, 0);
        return 1;
    }
    if ((id == cmdMoveUp || id == cmdMoveDown) && !m_strColumnOrder.isEmpty()) {
        const int down = id == cmdMoveDown;
        const int col = ColGetPosition();
        if (!RowMove(row, down))
            return 0;
        // The focus follows the row the user moved.
        if (!ColIsNull(col))
            MoveFocus(down ? row + 1 : row - 1, col, 1, 1, 0);
        return 1;
    }
    return LattixDbGridBase::OnRowCommand(id, row);
}

// ---- the standard menus of the database grids ------------------------------------------------

int LattixDbTreeRowMenuLoad(QMenu& menu)
{
    return loadMenu(menu, kMenuRow, {});
}

int LattixDbListRowMenuLoad(QMenu& menu)
{
    return loadMenu(menu, kMenuRow, {49102, 49105, 49100, 49114, 49116});
}

int LattixDbTreeHeadMenuLoad(QMenu& menu)
{
    return loadMenu(menu, kMenuHead, {15071, 15070, 49614, 49613, 49615, 15060, 49131});
}

int LattixDbListHeadMenuLoad(QMenu& menu)
{
    return loadMenu(
        menu, kMenuHead, {49113, 49115, 15071, 15070, 49614, 49613, 49615, 15060, 49131});
}
