// The column set: adding, removing, moving and ordering columns, and the
// registration of data objects in the row record.

#include <lattix/LattixCore.h>

#include <QWidget>

LattixColumn* LattixCore::ColFromId(int id)
{
    const int col = ColFindId(id);
    return col < 0 ? &m_nullColumn : m_columns[col];
}

int LattixCore::ColFindId(int id) const
{
    for (int i = 0; i < ColCount(); ++i)
        if (m_columns[i]->m_nId == id)
            return i;
    return -1;
}

LattixColumn* LattixCore::ColTake(int pos)
{
    auto* column = new LattixColumn;
    column->m_pGrid = this;
    m_columns.push_back(column);
    const int last = ColCount() - 1;
    column->m_nIndex = last;
    for (int i = last - 1; i >= pos; --i)
        OnColMove(i + 1, i);
    // The insertion order is kept in a byte, as in the stored grid states.
    column->m_nInsertOrder = last & 0xFF;
    return column;
}

LattixColumn* LattixCore::ColAddBase(int pos, int id, const QString& title, int width, int redraw)
{
    LattixColumn* column = ColTake(pos);
    column->m_strDefaultTitle = title;
    column->m_strTitle = title;
    column->m_strParserName = title;
    column->m_nId = id;
    column->m_nWidth = column->m_nDefaultWidth = width;
    column->m_nLeft = -1;
    if (width < 0)
        ++m_nColHidden;
    if (HasWindow() && width > 0 && redraw) {
        if (ColIsNull(m_nColFirstVisible))
            m_nColFirstVisible = std::min(m_nColFixed, ColCount() - 1);
        ColCalcolate(m_nColFirstVisible, 0);
        if (column->m_nLeft >= 0)
            ColScroll(width, column->m_nLeft, m_rectPosition.right() + 1);
        ColSetScroll();
    }
    return column;
}

LattixColumn* LattixCore::ColAdd(int id, const QString& title, int width, int redraw)
{
    return ColAddBase(ColCount(), id, title, width, redraw);
}

LattixColumn* LattixCore::ColAdd(
    int id, LattixDataColumn* data, const QString& title, int width, int redraw)
{
    LattixColumn* column = ColAdd(id, title, width, redraw);
    column->SetData(data);
    return column;
}

int LattixCore::ColAdd(LattixDataColumn* data)
{
    if (std::find(m_dataColumnsExtra.begin(), m_dataColumnsExtra.end(), data)
        != m_dataColumnsExtra.end())
        return 0;
    m_dataColumnsExtra.push_back(data);
    ColDataColumnRegister(data);
    return 1;
}

void LattixCore::ColDataColumnRegister(LattixDataColumn* data)
{
    if (data->m_pGrid)
        return;
    data->m_pGrid = this;
    // The value area after the state byte is aligned for the objects the data
    // objects build in it; the padding before a slice is never used.
    const int aligned = ((m_nRecordSize + 1 + 7) / 8) * 8;
    data->m_nRecordOffset = aligned - 1;
    m_nRecordSize = aligned + data->GetRecordSize();
    m_dataColumns.push_back(data);
    if (m_nRecordCount == -1)
        m_nRecordCount = 0;
}

void LattixCore::ColDataColumnUnregister(LattixDataColumn* data)
{
    if (data->m_pGrid != this)
        return;
    for (LattixColumn* column : m_columns)
        if (column->m_pData == data)
            column->m_pData = nullptr;
    m_dataColumns.erase(
        std::remove(m_dataColumns.begin(), m_dataColumns.end(), data), m_dataColumns.end());
    m_dataColumnsExtra.erase(
        std::remove(m_dataColumnsExtra.begin(), m_dataColumnsExtra.end(), data),
        m_dataColumnsExtra.end());
    // The slice is left as a gap: records already built keep their size.
    data->m_pGrid = nullptr;
    data->m_nRecordOffset = -1;
}

void LattixCore::ColDelete(int col)
{
    LattixColumn* column = m_columns[col];
    if (LattixDataColumn* data = column->m_pData) {
        bool shared = false;
        for (LattixColumn* other : m_columns)
            shared = shared || (other != column && other->m_pData == data);
        column->m_pData = nullptr;
        if (!shared) {
            ColDataColumnUnregister(data);
            if (data->IsAutoDelete())
                delete data;
        }
    }
    if (column->m_nWidth < 0)
        --m_nColHidden;
    for (int i = col; i < ColCount() - 1; ++i)
        OnColMove(i, i + 1);
    delete m_columns.back();
    m_columns.pop_back();
}

int LattixCore::ColRemove(int col, int redraw)
{
    const bool visible = ColIsVisible(col) && m_columns[col]->m_nWidth > 0;
    const int width = m_columns[col]->m_nWidth;
    const int start = m_columns[col]->m_nLeft;
    if (col < m_nColFixed) {
        --m_nColFixed;
        m_nColFixedWidth = -1;
    }
    if (m_nColFocus == col)
        m_nColFocus = NoIndex;
    if (m_nColLastFocus == col)
        m_nColLastFocus = NoIndex;
    ColDelete(col);
    if (HasWindow() && visible && redraw) {
        if (col == m_nColFirstVisible) {
            int next = (!ColIsNull(col) && m_columns[col]->m_nWidth > 0) ? col : ColNext(col);
            if (ColIsNull(next))
                next = ColIsNull(col) ? 0 : ColPrevious(col);
            if (ColIsNull(next)) {
                m_nColFirstVisible = 0;
                ColCalcolate(NoIndex, 1);
            } else {
                ColSetFirstVisible(next, 1);
            }
        } else if (start >= 0) {
            ColCalcolate(m_nColFirstVisible, 0);
            const int right = m_rectPosition.right() + 1;
            ColScroll(-(width + 1), start + width + 1, right);
            ColInvalidate(right - width - 1, right);
        }
        ColSetScroll();
    }
    return 1;
}

void LattixCore::ColDeleteAll()
{
    if (m_columns.empty() && m_dataColumnsExtra.empty())
        return;
    while (!m_columns.empty()) {
        m_columns.back()->SetData(nullptr);
        delete m_columns.back();
        m_columns.pop_back();
    }
    m_nColHidden = 0;
    m_nColFixed = 0;
    m_nColFixedWidth = -1;
    m_nColFocus = m_nColLastFocus = NoIndex;
    const std::vector<LattixDataColumn*> extra = m_dataColumnsExtra;
    for (LattixDataColumn* data : extra) {
        if (data->IsAutoDelete()) {
            ColDataColumnUnregister(data);
            delete data;
        }
    }
    m_dataColumnsExtra.clear();
    ColCalcolate(NoIndex, HasWindow());
}

void LattixCore::OnColMove(int from, int to)
{
    if (from == to)
        return;
    std::swap(m_columns[from], m_columns[to]);
    m_columns[from]->m_nIndex = from;
    m_columns[to]->m_nIndex = to;
    if (m_nHotCol == from)
        m_nHotCol = to;
    else if (m_nHotCol == to)
        m_nHotCol = from;
}

int LattixCore::ColMove(int from, int to)
{
    if (to >= from) {
        for (int i = from; i <= to - 2; ++i)
            OnColMove(i, i + 1);
    } else {
        for (int i = from - 1; i >= to; --i)
            OnColMove(i, i + 1);
    }
    ColCalcolate(m_nColFirstVisible, 0);
    InvalidateAll();
    return 1;
}

void LattixCore::ColOrder()
{
    int n = ColCount();
    while (n > 1) {
        int lastSwap = 0;
        for (int i = 0; i < n - 1; ++i) {
            if (m_columns[i]->m_nInsertOrder > m_columns[i + 1]->m_nInsertOrder) {
                OnColMove(i, i + 1);
                lastSwap = i + 1;
            }
        }
        n = lastSwap;
    }
    StateChange();
}
