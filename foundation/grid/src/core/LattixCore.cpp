// Construction, font and size scheme, attributes, state bits, library start-up
// and the plain defaults of the hooks whose behaviour is built by later work.

#include <lattix/LattixCore.h>
#include <lattix/LattixMouseTrack.h>
#include <lattix/LattixOleDataSource.h>
#include <lattix/LattixOleDropTarget.h>

#include <kernix/DProgress.h>

#include "core/LattixMulDiv.h"
#include "core/LattixStrings.h"

#include <kernix/DResourceHandle.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScrollBar>
#include <QSettings>
#include <QWidget>

int LattixCore::m_HeadColumnButtonWidth = 19;
bool LattixCore::s_bRollover = true;
const char* const LattixCore::s_lpszStateSection = "LattixState";

namespace {
bool g_bInitDone = false;

int MulDiv(int a, int b, int c)
{
    return LattixMulDiv(a, b, c);
}
} // namespace

LattixCore::LattixCore()
{
    m_nullColumn.m_pGrid = nullptr;
    // The dialog look until a window is made; its saved colours load on first use.
    m_pTheme = LattixThemeDialog::GetInstance();
    m_font = QFont(QStringLiteral("Sans Serif"), m_nDefaultFontSize);
    m_pDropTarget = std::make_unique<LattixOleDropTarget>(this);
}

LattixCore::~LattixCore()
{
    // The columns of a module grid are gone by now: a copy of this grid still on
    // the clipboard can no longer be written and gives nothing.
    if (LattixOleDataSource* source = LattixOleDataSource::GetClipboardSource();
        source && source->GetGrid() == this)
        source->DetachGrid();
    delete m_pRemoveProgress;
    CancelMouseTrack();
    if (RecordIsUsed()) {
        if (m_pRecordFocus && !RowIsNull(m_nRowFocus) && m_pRecordFocus != m_pRecordExchange)
            RecordDestroy(m_nRowFocus, m_pRecordFocus);
        if (m_pRecordExchange && !RowIsNull(m_nRecordExchangeRow))
            RecordDestroy(m_nRecordExchangeRow, m_pRecordExchange);
    }
    m_pRecordFocus = nullptr;
    m_pRecordExchange = nullptr;
    m_nRowFocus = m_nRowLastFocus = m_nColFocus = m_nColLastFocus = NoIndex;
    RecordDestroyAll();
    m_records.clear();
    m_nRecordCount = -1;
    // Every column lets go of its data object before any column is freed: a data
    // object shared by several columns is deleted by the last one to let go,
    // which looks at all the others.
    for (LattixColumn* column : m_columns)
        column->SetData(nullptr);
    for (LattixColumn* column : m_columns)
        delete column;
    m_columns.clear();
    for (LattixDataColumn* data : m_dataColumns) {
        data->m_pGrid = nullptr;
        data->m_nRecordOffset = -1;
    }
    m_dataColumns.clear();
    m_dataColumnsExtra.clear();
    EditDestroyAll();
    m_dataRowIndex.clear();
    // The buffers are freed without the module's hooks: the module part of
    // the object is already gone.
    delete[] m_pExchangeA;
    delete[] m_pExchangeB;
    m_pExchangeA = m_pExchangeB = nullptr;
    DataRowRemoveAll();
}

bool LattixCore::Init()
{
    if (g_bInitDone)
        return true;
    bool ok = !LattixResources().LoadString(LattixString::InitError).isEmpty();
    for (int i = 0; ok && i < LattixEdit::CreateCount(); ++i)
        ok = LattixEdit::CreateAt(i)->Init();
    ok = ok && StatusInit() != 0;
    if (!ok) {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QMessageBox::critical(nullptr, QString(), LattixLoadString(LattixString::InitError));
        return false;
    }
    g_bInitDone = true;
    KeyInit();
    QSettings settings;
    s_bRollover = settings.value(QStringLiteral("Grid/Rollover"), 1).toInt() != 0;
    return true;
}

void LattixCore::Uninit()
{
    KeyUninit();
    g_bInitDone = false;
}

void LattixCore::SetScrollBars(QScrollBar* vertical, QScrollBar* horizontal)
{
    m_pVScroll = vertical;
    m_pHScroll = horizontal;
}

// ---- Font and sizes ------------------------------------------------------------

void LattixCore::SetGridFont(const QString& face, int pointSize, int bold, int italic)
{
    QFont font(face, pointSize, bold ? QFont::Bold : QFont::Normal, italic != 0);
    SetGridFont(font);
}

void LattixCore::SetGridFont(const QFont& font)
{
    m_font = font;
    const QFontMetrics metrics(m_font);
    SetGridFontHeight(metrics.height() + metrics.leading());
    for (LattixEdit* edit : m_edits)
        if (edit && edit->EditWindow())
            edit->EditWindow()->setFont(m_font);
    StateChange();
}

void LattixCore::SetGridFontHeight(int lineHeight)
{
    const int old = m_nFontHeight;
    if (lineHeight <= 0 || old <= 0)
        return;
    m_nHeadSizeRow = MulDiv(m_nHeadSizeRow, lineHeight, old);
    m_nHeadSizeRowDefaultValue = MulDiv(m_nHeadSizeRowDefaultValue, lineHeight, old);
    m_nHeadSizeCol = MulDiv(m_nHeadSizeCol, lineHeight, old);
    m_nHeadSizeColDefaultValue = MulDiv(m_nHeadSizeColDefaultValue, lineHeight, old);
    m_nSizeRow = MulDiv(m_nSizeRow, lineHeight + 2, old + 2);
    m_nSizeRowDefaultValue = MulDiv(m_nSizeRowDefaultValue, lineHeight + 2, old + 2);
    m_nFontHeight = lineHeight;
    m_nColFixedWidth = -1;
    if (HasWindow()) {
        RowCalcolate(m_nRowFirstVisible, 0);
        ColCalcolate(m_nColFirstVisible, 0);
        RowSetScroll();
        ColSetScroll();
        InvalidateAll();
    }
}

void LattixCore::SetTheme(LattixTheme* theme)
{
    if (!theme)
        return;
    m_pTheme = theme;
    m_pTheme->Init();
    InvalidateAll();
}

void LattixCore::SetThemeDialog()
{
    SetTheme(LattixThemeDialog::GetInstance());
}

void LattixCore::SetThemeView()
{
    SetTheme(LattixThemeView::GetInstance());
}

void LattixCore::Redraw(int update, int recalc)
{
    if (recalc) {
        RowCalcolate(m_nRowFirstVisible, 0);
        ColCalcolate(m_nColFirstVisible, 0);
    }
    InvalidateAll();
    if (update)
        UpdateGrid(1);
}

Qt::CursorShape LattixCore::GetCursor(CursorType_e type)
{
    switch (type) {
    case cursorResizeRow:
        return Qt::SplitVCursor;
    case cursorResizeCol:
        return Qt::SplitHCursor;
    case cursorRowHead:
        return Qt::PointingHandCursor;
    case cursorColHead:
        return Qt::OpenHandCursor;
    case cursorMoveCol:
        return Qt::ClosedHandCursor;
    case cursorLink:
        return Qt::PointingHandCursor;
    case cursorUnused:
    case cursorArrow:
        break;
    }
    return Qt::ArrowCursor;
}

void LattixCore::Invalidate(const QRect& rect)
{
    if (m_pWnd && rect.isValid())
        m_pWnd->update(rect);
}

void LattixCore::InvalidateAll()
{
    if (m_pWnd)
        m_pWnd->update();
}

// ---- Attributes and state --------------------------------------------------------

void LattixCore::RowSetAttrib(unsigned bits)
{
    if (m_bReadOnly)
        bits &= ~rowEditBits;
    if (m_nRowAttrib == 0 && bits == 0)
        return;
    m_nRowAttrib |= bits;
    StateChange();
}

void LattixCore::RowResetAttrib(unsigned bits)
{
    if (m_nRowAttrib & bits) {
        m_nRowAttrib &= ~bits;
        StateChange();
    }
}

void LattixCore::RowSetDefaultAttrib(unsigned bits)
{
    if (m_bReadOnly)
        bits &= ~rowEditBits;
    m_nRowDefaultAttrib |= bits;
}

void LattixCore::RowResetDefaultAttrib(unsigned bits)
{
    m_nRowDefaultAttrib &= ~bits;
}

void LattixCore::ColSetAttrib(unsigned bits)
{
    if (bits && (m_nColAttrib | bits) != m_nColAttrib) {
        m_nColAttrib |= bits;
        StateChange();
    }
}

void LattixCore::ColResetAttrib(unsigned bits)
{
    if (m_nColAttrib & bits) {
        m_nColAttrib &= ~bits;
        StateChange();
    }
}

void LattixCore::ColSetDefaultAttrib(unsigned bits)
{
    m_nColDefaultAttrib |= bits;
}

void LattixCore::ColResetDefaultAttrib(unsigned bits)
{
    m_nColDefaultAttrib &= ~bits;
}

void LattixCore::StateChange()
{
    m_nStateBits |= 4;
    if (!IsStateLock())
        OnStateChange();
}

void LattixCore::OnStateChange()
{
}

// ---- Hooks with plain defaults -----------------------------------------------------

bool LattixCore::dbIsUsed() const
{
    return false;
}
int LattixCore::dbMove(int, int)
{
    return 0;
}
int LattixCore::dbEdit()
{
    return 0;
}
int LattixCore::dbAddNewAfter(long)
{
    return 0;
}
int LattixCore::dbUpdate()
{
    return 0;
}
int LattixCore::dbCancelUpdate()
{
    return 0;
}
int LattixCore::dbDelete()
{
    return 0;
}
int LattixCore::dbCanUpdate()
{
    return 1;
}
void LattixCore::OnLoad()
{
}
QString LattixCore::OnRowTooltipText(int)
{
    return QString();
}
void LattixCore::OnColTextHeadReplace(int, QString&, bool)
{
}
