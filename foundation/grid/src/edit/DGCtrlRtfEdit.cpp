// The two editors of rich-text cells. Both open the rich-text library's modal
// frame editor, between LoseFocusEdit and SetFocusEdit of the grid so that the
// grid neither saves nor closes the cell while the frame is up.
//
// Keys: each editor's own keys come first (the frame editor on F2; copy, cut
// and paste in the frame-editing cell), then the grid's keyboard table, so Tab
// and the grid's commands work from inside the cell. In the in-place editor,
// Enter, the arrows, Delete, Home and End stay with the text.

#include <lattix/DGRtfEditData.h>
#include <lattix/LattixCore.h>

#include <scriba/ScribaCore.h>
#include <scriba/ScribaDocument.h>
#include <scriba/ScribaFrameEdit.h>
#include <scriba/ScribaToolBar.h>

#include <kernix/DDataSource.h>
#include <kernix/DEdit.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QToolBar>

namespace {

QString FrameTitle(LattixCore* grid)
{
    const int col = grid->ColGetFocus();
    return grid->ColIsNull(col) ? QString() : grid->ColGetTextHead(col);
}

bool IsKey(const QKeyEvent* event, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == modifiers;
}

// The character a key types into the frame editor; 0 for none.
unsigned TypedCharacter(const QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    const QString text = event->text();
    if (text.size() != 1 || !text.at(0).isPrint())
        return 0;
    return text.at(0).unicode();
}

} // namespace

// ---- Frame editing ---------------------------------------------------------------------

DGCtrlRtfEdit::LattixEditCreateDGCtrlRtfEdit DGCtrlRtfEdit::s_create;

LattixEdit* DGCtrlRtfEdit::LattixEditCreateDGCtrlRtfEdit::Create(LattixCore* grid)
{
    auto* edit = new DGCtrlRtfEdit;
    edit->EditCreate(grid, GetNumber());
    return edit;
}

DGCtrlRtfEdit::DGCtrlRtfEdit()
{
    setObjectName(QStringLiteral("DGCtrlRtfEdit"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
}

DGCtrlRtfEdit::~DGCtrlRtfEdit() = default;

DGCtrlRtfEdit* DGCtrlRtfEdit::GetGridEdit(LattixCore* grid)
{
    return static_cast<DGCtrlRtfEdit*>(grid->GetEdit(s_create));
}

void DGCtrlRtfEdit::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
    setFont(grid->GetGridFont());
}

void DGCtrlRtfEdit::EditShow(QRect cell)
{
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlRtfEdit::EditHide()
{
    m_dragStart = QPoint(-1, -1);
    hide();
}

QWidget* DGCtrlRtfEdit::EditWindow()
{
    return this;
}

int DGCtrlRtfEdit::EditButtonGet()
{
    return LattixCore::buttonPush;
}

void DGCtrlRtfEdit::EditButtonEvent()
{
    ViewEdit();
}

QRgb DGCtrlRtfEdit::EditGetBackColor()
{
    return m_back;
}

int DGCtrlRtfEdit::EditWithKey()
{
    return 0;
}

void DGCtrlRtfEdit::SetData(
    LattixData& data, DByteBuffer& value, const QString& text, const DGRtfStyle* style)
{
    const DGRtfStyle resolved = style ? *style : DGRtfStyle();
    m_pValue = &value;
    m_strText = data.IsNull() ? QString() : text;
    m_nLimit = resolved.limit;
    m_nMultiLine = resolved.multiLine;
    m_pRuntime = resolved.runtime;
    m_back = resolved.back == 0xFFFFFFFF ? data.GetBackColor() : resolved.back;
    m_fore = resolved.text == 0xFFFFFFFF ? data.GetForeColor() : resolved.text;
    setFont(resolved.font ? *resolved.font : m_pGrid->GetGridFont());
    // A read-only rich text still opens, to be read in the frame editor.
    m_bReadOnly = data.IsEditReadOnly() != 0;
    data.SetEditSupportReadOnly();
    data.SetEdit(this);
    update();
}

int DGCtrlRtfEdit::ViewEdit(unsigned character)
{
    if (!m_pGrid || !m_pValue)
        return 0;
    m_pGrid->LoseFocusEdit();
    ScribaFrameInfo info;
    if (character && !m_bReadOnly)
        info.SetWM_CHAR(character, 1, 1);
    info.SetReadText(m_nLimit, m_nMultiLine);
    info.SetRuntime(m_pRuntime);
    if (m_bReadOnly)
        info.SetReadOnly();
    const int accepted = ScribaFrameEdit(*m_pValue, FrameTitle(m_pGrid), &info, m_pGrid->GetWnd());
    if (accepted) {
        m_strText = info.GetText();
        update();
        m_pGrid->SetEditModify(1);
    }
    m_pGrid->SetFocusEdit();
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    return accepted;
}

void DGCtrlRtfEdit::OnEditCopy()
{
    if (!m_pValue || m_pValue->IsEmpty())
        return;
    QApplication::clipboard()->setMimeData(DGRtfCreateMime(*m_pValue, m_strText));
}

void DGCtrlRtfEdit::OnEditCut()
{
    if (!m_pValue || m_bReadOnly || m_pValue->IsEmpty())
        return;
    OnEditCopy();
    m_pValue->RemoveAll();
    m_strText.clear();
    if (m_pGrid)
        m_pGrid->SetEditModify(1);
    update();
}

void DGCtrlRtfEdit::OnEditPaste()
{
    if (!m_pValue || m_bReadOnly)
        return;
    DByteBuffer value;
    QString text;
    if (!DGRtfReadMime(QApplication::clipboard()->mimeData(), value, text, m_nLimit, m_nMultiLine))
        return;
    *m_pValue = value;
    m_strText = text;
    if (m_pGrid)
        m_pGrid->SetEditModify(1);
    update();
}

int DGCtrlRtfEdit::OnCommand(unsigned id)
{
    switch (id) {
    case cmdEditCopy:
        OnEditCopy();
        return 1;
    case cmdEditCut:
        OnEditCut();
        return 1;
    case cmdEditPaste:
        OnEditPaste();
        return 1;
    case cmdOpenFrame:
        ViewEdit();
        return 1;
    default:
        return 0;
    }
}

void DGCtrlRtfEdit::EditPaint(
    QPainter& dc, const QString* text, const QRect& rect, const QFont& font, QRgb back, QRgb fore)
{
    dc.fillRect(rect, QColor::fromRgb(back));
    if (!text)
        return;
    dc.save();
    dc.setPen(QColor::fromRgb(fore));
    dc.setFont(font);
    dc.setClipRect(rect, Qt::IntersectClip);
    QString shown = *text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    dc.drawText(rect.adjusted(2, 0, -1, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    dc.restore();
}

void DGCtrlRtfEdit::EditPaint(LattixData& data, const QString* text, const DGRtfStyle* style)
{
    const DGRtfStyle resolved = style ? *style : DGRtfStyle();
    const QRgb back = resolved.back == 0xFFFFFFFF ? data.GetBackColor() : resolved.back;
    const QRgb fore = resolved.text == 0xFFFFFFFF ? data.GetForeColor() : resolved.text;
    const QFont& font = resolved.font ? *resolved.font : data.GetGrid()->GetGridFont();
    EditPaint(*data.GetDrawDC(), text, *data.GetDrawRect(), font, back, fore);
    data.SetDrawDone();
}

void DGCtrlRtfEdit::EditTooltip(LattixData& data, const QString* text)
{
    if (data.IsNull() || !text)
        return;
    if (text->contains(QLatin1Char('\r')) || text->contains(QLatin1Char('\n'))) {
        data.ShowTooltip();
        return;
    }
    const QRect* cell = data.GetTooltipRect();
    if (cell
        && QFontMetrics(data.GetGrid()->GetGridFont()).horizontalAdvance(*text) > cell->width())
        data.ShowTooltip();
}

void DGCtrlRtfEdit::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    EditPaint(painter, m_strText.isEmpty() ? nullptr : &m_strText, rect(), font(), m_back, m_fore);
}

void DGCtrlRtfEdit::keyPressEvent(QKeyEvent* event)
{
    unsigned command = 0;
    if (IsKey(event, Qt::Key_C, Qt::ControlModifier))
        command = cmdEditCopy;
    else if (IsKey(event, Qt::Key_V, Qt::ControlModifier))
        command = cmdEditPaste;
    else if (IsKey(event, Qt::Key_X, Qt::ControlModifier))
        command = cmdEditCut;
    else if (IsKey(event, Qt::Key_F2))
        command = cmdOpenFrame;
    if (command) {
        OnCommand(command);
        return;
    }
    if (!m_pGrid) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (m_pGrid->TranslateAccelerator(event))
        return;
    if (IsKey(event, Qt::Key_Escape)) {
        m_pGrid->UndoEdit();
        return;
    }
    if (const unsigned character = TypedCharacter(event)) {
        ViewEdit(character);
        return;
    }
    QWidget::keyPressEvent(event);
}

void DGCtrlRtfEdit::mouseDoubleClickEvent(QMouseEvent*)
{
    ViewEdit();
}

void DGCtrlRtfEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->position().toPoint();
    QWidget::mousePressEvent(event);
}

void DGCtrlRtfEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragStart.x() >= 0 && (event->buttons() & Qt::LeftButton)) {
        const QPoint moved = event->position().toPoint() - m_dragStart;
        if (std::abs(moved.x()) > QApplication::startDragDistance()
            || std::abs(moved.y()) > QApplication::startDragDistance()) {
            m_dragStart = QPoint(-1, -1);
            if (m_pValue && !m_pValue->IsEmpty() && m_pGrid) {
                // The value goes through the grid's cell drag, so that the grid
                // knows it is the source; it is offered as a copy only.
                DDataSource source;
                DGRtfCacheData(source, *m_pValue, m_strText);
                const int done = m_pGrid->CellDragDrop(source, Qt::CopyAction);
                if (done & Qt::MoveAction) {
                    m_pValue->RemoveAll();
                    m_strText.clear();
                    update();
                    m_pGrid->SetEditModify(1);
                }
            }
        }
    }
    QWidget::mouseMoveEvent(event);
}

void DGCtrlRtfEdit::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragStart = QPoint(-1, -1);
    QWidget::mouseReleaseEvent(event);
}

void DGCtrlRtfEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pGrid)
        m_pGrid->OnEditContextMenu(this, event->globalPos());
}

void DGCtrlRtfEdit::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (EDITIsErrorShowing())
        return;
    if (m_pGrid && m_pGrid->GetCurrentEdit() == this && event->reason() != Qt::PopupFocusReason)
        m_pGrid->EventOnEditFocusLeave(QApplication::focusWidget());
}

// ---- In-place editing --------------------------------------------------------------------

DGCtrlRtfEditInPlace::LattixEditCreateDGCtrlRtfEditInPlace DGCtrlRtfEditInPlace::s_create;

LattixEdit* DGCtrlRtfEditInPlace::LattixEditCreateDGCtrlRtfEditInPlace::Create(LattixCore* grid)
{
    auto* edit = new DGCtrlRtfEditInPlace;
    edit->EditCreate(grid, GetNumber());
    return edit;
}

DGCtrlRtfEditInPlace::DGCtrlRtfEditInPlace()
{
    setObjectName(QStringLiteral("DGCtrlRtfEditInPlace"));
    // The cell's tool bar stands apart, over or under the cell.
    ShowToolBar(false);
    setFrameShape(QFrame::NoFrame);
    connect(this, &QTextEdit::textChanged, this, [this]() {
        if (!m_bLoading && m_pGrid && m_pGrid->GetCurrentEdit() == this && GetModify())
            m_pGrid->SetEditModify(1);
    });
}

DGCtrlRtfEditInPlace::~DGCtrlRtfEditInPlace()
{
    delete m_pToolBar.data();
}

DGCtrlRtfEditInPlace* DGCtrlRtfEditInPlace::GetGridEdit(LattixCore* grid)
{
    return static_cast<DGCtrlRtfEditInPlace*>(grid->GetEdit(s_create));
}

void DGCtrlRtfEditInPlace::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
    BuildToolBar(grid->GetWnd());
}

void DGCtrlRtfEditInPlace::BuildToolBar(QWidget* parent)
{
    auto* bar = new QToolBar(parent);
    bar->setObjectName(QStringLiteral("DGCtrlRtfEditInPlaceBar"));
    bar->setIconSize(QSize(16, 15));
    bar->setFloatable(false);
    bar->setMovable(false);
    bar->setAutoFillBackground(true);
    ScribaCreateControlFontName(bar, this)->setProperty("commandId", idFontName);
    ScribaCreateControlFontSize(bar, this)->setProperty("commandId", idFontSize);
    bar->addSeparator();
    struct Style_t
    {
        unsigned id;
        const char* text;
        const char* name;
        void (ScribaCore::*apply)(bool);
    };
    const Style_t styles[] = {
        {idBold, "G", "DGRtfBold", &ScribaCore::SetBold},
        {idItalic, "C", "DGRtfItalic", &ScribaCore::SetItalic},
        {idUnderline, "S", "DGRtfUnderline", &ScribaCore::SetUnderline},
    };
    for (const Style_t& style : styles) {
        QAction* action = bar->addAction(QString::fromLatin1(style.text));
        action->setObjectName(QString::fromLatin1(style.name));
        action->setData(style.id);
        action->setCheckable(true);
        const auto apply = style.apply;
        connect(action, &QAction::triggered, this, [this, apply](bool on) {
            (this->*apply)(on);
            setFocus(Qt::OtherFocusReason);
        });
    }
    connect(this, &QTextEdit::currentCharFormatChanged, bar, [bar](const QTextCharFormat& format) {
        if (QAction* bold = bar->findChild<QAction*>(QStringLiteral("DGRtfBold")))
            bold->setChecked(format.fontWeight() >= QFont::Bold);
        if (QAction* italic = bar->findChild<QAction*>(QStringLiteral("DGRtfItalic")))
            italic->setChecked(format.fontItalic());
        if (QAction* underline = bar->findChild<QAction*>(QStringLiteral("DGRtfUnderline")))
            underline->setChecked(format.fontUnderline());
    });
    bar->addSeparator();
    ScribaCreateControlFontHilightPickColor(bar, this)->setData(idHilight);
    ScribaCreateControlFontPickColor(bar, this)->setData(idTextColor);
    bar->hide();
    m_pToolBar = bar;
}

void DGCtrlRtfEditInPlace::EditShow(QRect cell)
{
    if (m_pToolBar) {
        m_pToolBar->adjustSize();
        const QSize size = m_pToolBar->sizeHint();
        // Above the cell, left-aligned with it, when the window has room there;
        // else below it, right-aligned.
        if (cell.top() - size.height() >= 0)
            m_pToolBar->setGeometry(QRect(QPoint(cell.left(), cell.top() - size.height()), size));
        else
            m_pToolBar->setGeometry(
                QRect(QPoint(cell.right() + 1 - size.width(), cell.bottom() + 1), size));
        m_pToolBar->show();
        m_pToolBar->raise();
    }
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlRtfEditInPlace::EditHide()
{
    hide();
    if (m_pToolBar)
        m_pToolBar->hide();
}

QWidget* DGCtrlRtfEditInPlace::EditWindow()
{
    return this;
}

int DGCtrlRtfEditInPlace::EditButtonGet()
{
    return LattixCore::buttonPush;
}

void DGCtrlRtfEditInPlace::EditButtonEvent()
{
    ViewEdit();
}

QRgb DGCtrlRtfEditInPlace::EditGetBackColor()
{
    return m_back;
}

int DGCtrlRtfEditInPlace::EditWithKey()
{
    return 0;
}

void DGCtrlRtfEditInPlace::LoadValue(const DByteBuffer& value)
{
    m_bLoading = true;
    SetData(value);
    m_bLoading = false;
}

void DGCtrlRtfEditInPlace::SetStyle(LattixData& data, const DGRtfStyle* style)
{
    const DGRtfStyle resolved = style ? *style : DGRtfStyle();
    m_back = resolved.back == 0xFFFFFFFF ? data.GetBackColor() : resolved.back;
    m_pRuntime = resolved.runtime;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(m_back));
    setPalette(colours);
    SetReadOnly(data.IsEditReadOnly());
    if (m_pToolBar)
        m_pToolBar->setEnabled(!data.IsEditReadOnly());
    data.SetEditSupportReadOnly();
}

int DGCtrlRtfEditInPlace::ViewEdit(unsigned character)
{
    if (!m_pGrid)
        return 0;
    m_pGrid->LoseFocusEdit();
    const bool readOnly = IsReadOnly() != 0;
    ScribaFrameInfo info;
    if (character && !readOnly)
        info.SetWM_CHAR(character, 1, 1);
    info.SetRuntime(m_pRuntime);
    if (readOnly)
        info.SetReadOnly();
    DByteBuffer copy;
    GetDataRTF(copy);
    const int accepted = ScribaFrameEdit(copy, FrameTitle(m_pGrid), &info, m_pGrid->GetWnd());
    if (accepted) {
        LoadValue(copy);
        m_pGrid->SetEditModify(1);
    }
    m_pGrid->SetFocusEdit();
    if (isVisible())
        setFocus(Qt::OtherFocusReason);
    return accepted;
}

void DGCtrlRtfEditInPlace::EditPaint(LattixData& data, ScribaDocument& document, int& wrapWidth,
    const DByteBuffer* value, const DGRtfStyle* style)
{
    QPainter* dc = data.GetDrawDC();
    const QRect rect = *data.GetDrawRect();
    const QRgb back = style && style->back != 0xFFFFFFFF ? style->back : data.GetBackColor();
    dc->fillRect(rect, QColor::fromRgb(back));
    if (rect.width() != wrapWidth) {
        // The laid-out copy follows the column's width, once per new width.
        if (value)
            document.Load(*value);
        document.WordWrap(dc->device(), rect.width());
        wrapWidth = rect.width();
    }
    if (document.GetLineCount() > 0) {
        dc->save();
        dc->setClipRect(rect, Qt::IntersectClip);
        document.Draw(*dc, rect.adjusted(0, -1, 0, 0), 0, document.GetLineCount() - 1);
        dc->restore();
    }
    data.SetDrawDone();
}

void DGCtrlRtfEditInPlace::EditTooltip(LattixData& data, ScribaDocument& document)
{
    if (data.IsNull() || document.IsEmpty() || document.GetLineCount() < 2)
        return;
    if (document.GetLine(1).length > 0)
        data.ShowTooltip();
}

void DGCtrlRtfEditInPlace::keyPressEvent(QKeyEvent* event)
{
    if (IsKey(event, Qt::Key_F2)) {
        ViewEdit();
        return;
    }
    // Ctrl+Enter never breaks the line: it is the cell's command, left to the
    // grid's owner (a module grid answers it in its row commands).
    if (IsKey(event, Qt::Key_Return, Qt::ControlModifier)
        || IsKey(event, Qt::Key_Enter, Qt::ControlModifier)) {
        if (m_pGrid)
            m_pGrid->EventOnCommand(cmdCtrlEnter);
        return;
    }
    if (!m_pGrid) {
        ScribaWnd::keyPressEvent(event);
        return;
    }
    if (IsKey(event, Qt::Key_Escape)) {
        m_pGrid->UndoEdit();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        if (m_pGrid->TranslateAccelerator(event))
            return;
        break;
    }
    ScribaWnd::keyPressEvent(event);
}

void DGCtrlRtfEditInPlace::focusOutEvent(QFocusEvent* event)
{
    ScribaWnd::focusOutEvent(event);
    if (EDITIsErrorShowing())
        return;
    if (m_pGrid && m_pGrid->GetCurrentEdit() == this && event->reason() != Qt::PopupFocusReason)
        m_pGrid->EventOnEditFocusLeave(QApplication::focusWidget());
}

void DGCtrlRtfEditInPlace::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pGrid && m_pGrid->OnEditContextMenu(this, event->globalPos()))
        return;
    ScribaWnd::contextMenuEvent(event);
}
