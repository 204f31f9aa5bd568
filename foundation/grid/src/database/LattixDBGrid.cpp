#include <lattix/LattixDBGrid.h>

#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetBase.h>

#include <kernix/DException.h>
#include <kernix/DVariant.h>

#include <functional>

// ---- grids ----

LattixDB::LattixDB(QWidget* parent)
    : LattixDbGridBase(parent)
{
}

LattixDB::~LattixDB() = default;

LattixDBView::LattixDBView(QWidget* parent)
    : LattixDbGridBase(parent)
{
    setObjectName(QStringLiteral("LattixView"));
    SetThemeView();
}

LattixDBView::~LattixDBView() = default;

LattixDBCore::LattixDBCore() = default;

LattixDBCore::~LattixDBCore() = default;

LattixDBLongColumn::~LattixDBLongColumn() = default;

// ---- walker ----

LattixSelectedForEach::LattixSelectedForEach(LattixCore* grid, int row)
    : m_nRow(row)
{
    start(grid, row);
}

LattixSelectedForEach::~LattixSelectedForEach() = default;

void LattixSelectedForEach::start(LattixCore* grid, int row)
{
    m_nRow = row;
    m_pGrid = grid;
    m_nPhase = 0;
}

bool LattixSelectedForEach::next()
{
    if (m_nPhase == 2 || !m_pGrid)
        return false;
    if (m_nPhase == 0) {
        if (!m_pGrid->RowIsNull(m_nRow)) {
            m_nPhase = 2;
            return true;
        }
        m_nPhase = 1;
    }
    const int last = m_pGrid->RowLast();
    if (m_nRow > last) {
        m_nPhase = 2;
        return false;
    }
    m_nRow = m_nRow < m_pGrid->RowFirst() ? m_pGrid->RowFirst() : m_nRow + 1;
    while (m_nRow <= last && !m_pGrid->RowIsSelected(m_nRow))
        ++m_nRow;
    if (m_nRow > last) {
        m_nPhase = 2;
        return false;
    }
    return true;
}

long LattixSelectedForEach::GetId() const
{
    const auto* grid = dynamic_cast<const LattixDbGridBase*>(m_pGrid);
    return grid ? grid->dbGetId(m_nRow) : 0;
}

TabexBookmark LattixSelectedForEach::GetBookmark() const
{
    const auto* grid = dynamic_cast<const LattixDbGridBase*>(m_pGrid);
    return grid ? grid->dbGetBookmark(m_nRow) : TabexBookmark();
}

void LattixSelectedForEach::MoveRecordset()
{
    if (!m_pGrid || !m_pGrid->dbMove(m_nRow, 1))
        TabexThrowException(6);
}

// ---- typed columns without a bound form of their own ----

namespace {

// The field of the current record into the row's slice; null when the field
// is null or the column is not bound.
template <typename V, typename Column>
void loadField(Column* data, TabexColumn* column, void* record)
{
    DVariant value;
    const bool have = column && LattixDbBinding::Read(column, value);
    if (have) {
        V typed {};
        value.GetValue(typed);
        data->SetValue(record, typed);
    } else {
        data->SetNull(record);
    }
    data->ModifyState(record,
        LattixDataColumn::stateModified | LattixDataColumn::stateNull
            | LattixDataColumn::stateNotLoaded,
        have ? 0 : LattixDataColumn::stateNull);
}

template <typename V, typename Column>
void saveField(Column* data, TabexColumn* column, void* record)
{
    if (!column)
        return;
    if (data->IsNull(record)) {
        LattixDbBinding::WriteNull(column);
        return;
    }
    DVariant value;
    value = V(data->GetValue(record));
    LattixDbBinding::Write(column, value);
}

} // namespace

void LattixDBBoolColumn::LoadRecord(void* record)
{
    loadField<bool>(this, m_pColumn, record);
}

void LattixDBBoolColumn::SaveRecord(void* record)
{
    DVariant value;
    if (m_pColumn && !IsNull(record)) {
        value = GetValue(record) != 0;
        LattixDbBinding::Write(m_pColumn, value);
    } else {
        saveField<long>(this, m_pColumn, record);
    }
    LattixDataColumn::SaveRecord(record);
}

void LattixDBByteColumn::LoadRecord(void* record)
{
    loadField<unsigned char>(this, m_pColumn, record);
}

void LattixDBByteColumn::SaveRecord(void* record)
{
    saveField<unsigned char>(this, m_pColumn, record);
    LattixDataColumn::SaveRecord(record);
}

void LattixDBColorColumn::LoadRecord(void* record)
{
    loadField<long>(this, m_pColumn, record);
}

void LattixDBColorColumn::SaveRecord(void* record)
{
    saveField<long>(this, m_pColumn, record);
    LattixDataColumn::SaveRecord(record);
}

// ---- combo column ----

void LattixDBComboColumn::Load(TabexRecordsetBase* recordset, const QString& idField,
    const QString& textField, const QString& extraField, LattixCore* grid)
{
    LattixDbTableBindColumn::Load(recordset, idField, textField, extraField, grid);
    m_levels = QList<int>(GetIds().size(), 0);
}

void LattixDBComboColumn::Load(TabexDatabase* database, const QString& sql, const QString& idField,
    const QString& textField, LattixCore* grid, const QVariantList& parameters)
{
    TabexRecordsetBase recordset;
    try {
        recordset.Open(database, sql, 0, parameters);
    } catch (const DException&) {
        Load(static_cast<TabexRecordsetBase*>(nullptr), idField, textField, QString(), grid);
        return;
    }
    Load(&recordset, idField, textField, QString(), grid);
}

void LattixDBComboColumn::LoadTree(TabexRecordset* recordset, const QString& textField,
    const QString& extraField, LattixCore* grid)
{
    QStringList names;
    QList<long> ids;
    m_levels.clear();
    if (recordset && recordset->IsData()) {
        try {
            const std::function<void(TabexBookmark, int)> walk = [&](TabexBookmark b, int level) {
                for (; !b.IsNull(); b = recordset->GetNext(b)) {
                    recordset->MoveBookmark(b);
                    QString name = recordset->GetFieldValue(textField).toString();
                    if (!extraField.isEmpty())
                        name += QStringLiteral(" - ")
                            + recordset->GetFieldValue(extraField).toString();
                    const int shown = m_bTree ? level : 0;
                    names << QString(shown * 2, u' ') + name;
                    ids << recordset->GetId(b);
                    m_levels << shown;
                    walk(recordset->GetFirstChildren(b), level + 1);
                }
            };
            walk(recordset->GetFirst(), 0);
        } catch (const DException&) {
            // What was read stays; the list simply ends there.
        }
    }
    SetEntries(names, ids, grid);
}
