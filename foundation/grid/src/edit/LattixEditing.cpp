// Cell editing and focus: one focus cell, at most one open editor, the enter
// and leave hooks asked when the focus moves, and the save of a modified row
// when the focus leaves it. A refused value keeps the editor open; a refused
// move leaves the focus where it was.

#include <lattix/LattixCore.h>
#include <lattix/LattixMouseTrack.h>

#include <kernix/DRegistry.h>

#include <QMessageBox>
#include <QToolTip>
#include <QWidget>

LattixEdit* LattixCore::GetEdit(LattixEdit::LattixEditCreate& kind)
{
    const size_t index = kind.GetNumber() - 100;
    if (index >= m_edits.size())
        m_edits.resize(((index / 10) + 1) * 10, nullptr);
    if (!m_edits[index]) {
        m_edits[index] = kind.Create(this);
        if (!m_edits[index])
            throw LattixData::Error(QString());
    }
    return m_edits[index];
}

void LattixCore::EditDestroyAll()
{
    // The editors' windows are children of the grid window, which outlives the
    // grid's engine: left there, one that loses the focus while the window
    // closes would report to a grid that is gone. They go while the grid is
    // whole; an editor is deleted with its window.
    std::vector<LattixEdit*> edits;
    edits.swap(m_edits);
    m_pEdit = nullptr;
    for (LattixEdit* edit : edits) {
        if (!edit)
            continue;
        QWidget* window = dynamic_cast<QWidget*>(edit);
        if (!window)
            window = edit->EditWindow();
        if (window && m_pWnd && m_pWnd->isAncestorOf(window))
            delete window;
    }
}

void LattixCore::EditError(const QString& message)
{
    m_strLastEditError = message;
    if (message.isEmpty() || !m_pWnd || !m_pWnd->isVisible())
        return;
    QPoint at(0, 0);
    if (!IsFocusNull())
        at = CellGetPosition(m_nRowFocus, m_nColFocus, 0, 1).bottomLeft();
    QToolTip::showText(m_pWnd->mapToGlobal(at), message, m_pWnd);
}

int LattixCore::MoveFocus(int row, int col, int redraw, int makeVisible, int byMouse)
{
    if (RowIsNull(row) || ColIsNull(col))
        row = col = NoIndex;
    const bool oldNull = IsFocusNull();
    const bool newNull = row == NoIndex;
    const bool rowChange = !(oldNull && newNull) && row != m_nRowFocus;
    const bool colChange = !(oldNull && newNull) && col != m_nColFocus;
    if (!rowChange && !colChange) {
        if (newNull)
            return 1;
        if (redraw)
            ShowEditFocus(1, makeVisible);
        if (IsEdit() || BeginEdit(byMouse, 1))
            return 1;
        SetWindowFocus();
        return 1;
    }
    const bool hadEditor = m_pEdit != nullptr;
    if (!SaveEdit())
        return 0;
    if (m_nEditSuspend > 0)
        m_nEditSuspend = 0;
    const int oldRow = m_nRowFocus;
    const int oldCol = m_nColFocus;
    if (!oldNull) {
        bool ok = OnKillCell(oldRow, oldCol);
        if (ok && colChange)
            ok = OnKillColumn(oldCol);
        if (ok && rowChange) {
            ok = OnKillRow(oldRow);
            if (ok && RowGetState(oldRow, stateModified))
                ok = DataSave(oldRow, &m_pRecordFocus, 1, 0);
        }
        if (!ok) {
            ShowEditFocus(1, makeVisible);
            return 0;
        }
    }
    if (!newNull) {
        bool ok = true;
        if (rowChange)
            ok = OnSetRow(row);
        if (ok && colChange)
            ok = OnSetColumn(col);
        if (ok)
            ok = OnSetCell(row, col);
        if (!ok) {
            ShowEditFocus(1, makeVisible);
            return 0;
        }
    }
    if (hadEditor)
        UndoEdit();
    if (RowIsSelected() && !newNull)
        RowSelect(deselectAll, NoIndex, NoIndex, 1);
    if (oldNull) {
        if (RowIsVisible(m_nRowLastFocus))
            RowRedraw(m_nRowLastFocus, 0);
        m_nRowLastFocus = m_nColLastFocus = NoIndex;
    } else if (redraw) {
        RedrawFocus(oldRow, oldCol);
    }
    if (newNull && HasAttrib(attribKeepLastFocus) && !oldNull) {
        m_nRowLastFocus = oldRow;
        m_nColLastFocus = oldCol;
        RowRedraw(oldRow, 0);
    }
    Rollover(nullptr);
    if (rowChange) {
        if (!RowSetFocus(row, makeVisible)) {
            // The old row could not be saved: the focus stays on it.
            if (m_nRowFocus == oldRow) {
                ShowEditFocus(1, makeVisible);
                return 0;
            }
        }
        RowRedrawHead(oldRow, 0);
        RowRedraw(oldRow, 0);
        RowRedrawHead(row, 0);
        RowRedraw(row, 0);
        OnViewRowData(row);
    }
    if (colChange) {
        ColSetFocus(col, makeVisible);
        ColRedrawHead(oldCol, 0);
        ColRedrawHead(col, 0);
    }
    if (!newNull)
        RedrawFocus(row, col);
    UpdateGrid(1);
    if (newNull)
        return 1;
    if (!BeginEdit(byMouse, 1))
        SetWindowFocus();
    return 1;
}

int LattixCore::BeginEdit(int byMouse, int automatic)
{
    if (m_pEdit || IsFocusNull())
        return 0;
    if (!RowIsVisible(m_nRowFocus) || !ColIsVisible(m_nColFocus))
        return 0;
    LattixData data(this, LattixData::typeEditBegin, m_nRowFocus, m_nColFocus, m_pRecordFocus);
    data.SetEdit(nullptr);
    data.SetArg(8, byMouse);
    const bool readOnly = !(
        RowHasAttrib(rowEdit) && RowCanUpdate(m_nRowFocus) && OnEditCell(m_nRowFocus, m_nColFocus));
    data.SetArg(9, readOnly ? 1 : 0);
    data.SetArg(10, 0);
    data.SetBackColor(m_pTheme->clrCellRowFocused.rgb());
    data.SetForeColor(m_pTheme->clrCellRowFocusedText.rgb());
    LattixEdit* edit = nullptr;
    try {
        OnPaintRow(data);
        DataExchange(data);
        edit = data.GetEdit();
    } catch (const LattixData::Error& e) {
        if (!e.GetErrorMessage().isEmpty())
            EditError(e.GetErrorMessage());
        edit = nullptr;
    }
    const bool mayOpen = !readOnly || data.IsEditSupportReadOnly();
    const bool opens = mayOpen && edit && (!automatic || !edit->EditWithKey());
    if (opens) {
        m_bEditModify = 0;
        m_pEdit = edit;
        ShowEditFocus(1, 1);
        ShowEdit();
        return 1;
    }
    // The editor was loaded for nothing: it stays hidden, the cell repaints.
    if (edit)
        edit->EditHide();
    CellRedraw(m_nRowFocus, m_nColFocus, 0);
    return 0;
}

void LattixCore::ShowEdit()
{
    if (!m_pEdit || IsFocusNull())
        return;
    QRect rest;
    ButtonDraw(nullptr, &rest, nullptr);
    m_pEdit->EditShow(rest);
}

int LattixCore::SaveEdit()
{
    if (!m_pEdit)
        return 1;
    LattixData data(this, LattixData::typeEditSave, m_nRowFocus, m_nColFocus, m_pRecordFocus);
    data.SetFlags(m_bEditModify ? 1 : 0);
    try {
        DataExchange(data);
    } catch (const LattixData::Error& e) {
        EditError(e.GetErrorMessage());
        if (QWidget* window = m_pEdit->EditWindow())
            window->setFocus();
        return 0;
    }
    m_strLastEditError.clear();
    if (data.IsModified() && !RowIsNull(m_nRowFocus))
        RowSetModify(m_nRowFocus, 1);
    CellRedraw(m_nRowFocus, m_nColFocus, 0);
    return 1;
}

int LattixCore::EndEdit()
{
    if (!m_pEdit)
        return 1;
    const int saved = SaveEdit();
    if (saved)
        UndoEdit();
    return saved;
}

void LattixCore::UndoEdit()
{
    if (!m_pEdit)
        return;
    LattixEdit* edit = m_pEdit;
    m_pEdit = nullptr;
    SetWindowFocus();
    edit->EditHide();
    if (!IsFocusNull())
        CellRedraw(m_nRowFocus, m_nColFocus, 0);
}

void LattixCore::SetEditModify(int modified)
{
    if (RowIsNull(m_nRowFocus)) {
        SetWindowFocus();
        return;
    }
    m_bEditModify = modified;
    RowSetModify(m_nRowFocus, modified);
}

void LattixCore::LoseFocusEdit()
{
    CancelMouseTrack();
    if (!IsFocusNull() && m_nEditSuspend <= 0)
        m_nEditSuspend = 0;
    ++m_nEditSuspend;
}

void LattixCore::SetFocusEdit()
{
    if (m_nEditSuspend > 0)
        --m_nEditSuspend;
    if (m_nEditSuspend == 0 && m_pEdit && IsFocusVisible())
        ShowEdit();
}

int LattixCore::Fail(const QString* message)
{
    LoseFocusEdit();
    if (message && m_pWnd)
        QMessageBox::warning(m_pWnd, QString(), *message);
    SetFocusEdit();
    return 0;
}

void LattixCore::SetReadOnly(bool readOnly)
{
    const bool hadAppend = RowHasAttrib(rowAppend);
    m_bReadOnly = false;
    if (readOnly) {
        m_nRowAttrib &= ~rowEditBits;
        m_nRowDefaultAttrib &= ~rowEditBits;
    } else {
        m_nRowAttrib |= rowEditBits;
        m_nRowDefaultAttrib |= rowEditBits;
    }
    m_bReadOnly = readOnly;
    if (readOnly && hadAppend && !RowIsNull(m_nRowLast)) {
        if (m_nRowFocus == m_nRowLast)
            MoveFocus(NoIndex, NoIndex, 1, 1, 0);
        RowSetState(m_nRowLast, 0);
        RowRemoveFields(m_nRowLast, 1);
        if (m_bDataRowUsed && !m_dataRowIndex.empty() && !m_dataRowIndex.back())
            m_dataRowIndex.pop_back();
        RowCalcolate(m_nRowFirstVisible, 0);
        RowSetScroll();
        InvalidateAll();
    } else if (!readOnly && !hadAppend) {
        m_nRowLast += 1;
        StateRange(m_nRowFirst, m_nRowLast);
        RowSetState(m_nRowLast, stateAppend);
        if (m_bDataRowUsed)
            m_dataRowIndex.push_back(nullptr);
        RowCalcolate(RowIsNull(m_nRowFirstVisible) ? m_nRowFirst : m_nRowFirstVisible, 0);
        if (RowIsNull(m_nRowFirstVisible))
            m_nRowFirstVisible = m_nRowFirst;
        RowSetScroll();
        InvalidateAll();
    }
}

long LattixCore::OnEditEvent(unsigned code, unsigned a, long b)
{
    if (ColIsNull(m_nColFocus))
        return 0;
    if (LattixDataColumn* data = m_columns[m_nColFocus]->m_pData)
        return data->OnEditEvent(this, code, a, b);
    return 0;
}

DParserExpression* LattixCore::OnColParserGet(LattixDataParserColumn*, void*)
{
    return nullptr;
}

int LattixCore::OnEditContextMenu(QWidget*, QPoint)
{
    return 0;
}
int LattixCore::OnSetCell(int, int)
{
    return 1;
}
int LattixCore::OnKillCell(int, int)
{
    return 1;
}
int LattixCore::OnSetRow(int)
{
    return 1;
}
int LattixCore::OnKillRow(int)
{
    return 1;
}
int LattixCore::OnSetColumn(int)
{
    return 1;
}
int LattixCore::OnKillColumn(int)
{
    return 1;
}

int LattixCore::OnEditCell(int row, int col)
{
    LattixDataColumn* data = m_columns[col]->m_pData;
    if (!data)
        return 1;
    if (!data->IsUpdatable() || data->IsReadOnly())
        return 0;
    if (void* record = RecordGet(row))
        if (data->GetState(record) & LattixDataColumn::stateReadOnly)
            return 0;
    return 1;
}

void LattixCore::OnSetGrid()
{
    // The program's configuration, where the property dialog writes it.
    const int inPlace = DConfigRegistry().GetProfileIntA(
        QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), 1);
    const bool separate = ColHasAttrib(colRtfSeparate);
    if ((inPlace == 0) != separate) {
        if (inPlace == 0)
            m_nColAttrib |= colRtfSeparate;
        else
            m_nColAttrib &= ~colRtfSeparate;
        StateChange();
        Redraw(0, 1);
    }
}

void LattixCore::OnKillGrid()
{
}

void LattixCore::DataExchange(LattixData& data)
{
    if (ColIsNull(data.GetColumn()))
        return;
    if (LattixDataColumn* column = m_columns[data.GetColumn()]->m_pData)
        column->DataExchange(data);
}

int LattixCore::OnCellLDblClick(int, int)
{
    if (!m_pEdit && !IsFocusNull()) {
        BeginEdit(1, 0);
        return 1;
    }
    return 0;
}
