// The editor framework (kinds registered once per process, one editor object
// per kind and grid) and the text editor: an edit box placed over the cell.
//
// Keys: Left, Right, Delete, Home and End without modifiers (and Up and Down in
// a multi-line editor) belong to the edit box; every other key goes through
// the grid's keyboard table first, so Tab, Enter and the arrows move the focus
// while a cell is being edited.

#include <lattix/LattixCore.h>
#include <lattix/LattixEdit.h>
#include <lattix/LattixMouseTrack.h>
#include <lattix/LattixPopup.h>

#include <kernix/DDataSource.h>
#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>

#include <algorithm>
#include <cstdlib>

namespace {
std::vector<LattixEdit::LattixEditCreate*>& EditKinds()
{
    static std::vector<LattixEdit::LattixEditCreate*> kinds;
    return kinds;
}
} // namespace

LattixEdit::LattixEditCreate::LattixEditCreate()
{
    unsigned number = numberFirstFree;
    for (const LattixEditCreate* kind : EditKinds())
        number = std::max(number, kind->m_nNumber + 1);
    m_nNumber = number;
    Register();
}

LattixEdit::LattixEditCreate::LattixEditCreate(unsigned number)
    : m_nNumber(number)
{
    Register();
}

void LattixEdit::LattixEditCreate::Register()
{
    auto& kinds = EditKinds();
    if (kinds.size() == kinds.capacity())
        kinds.reserve(kinds.size() + 10);
    // Kept in number order, so that the list reads as the editors' numbers.
    const auto at = std::find_if(kinds.begin(), kinds.end(),
        [this](const LattixEditCreate* kind) { return kind->m_nNumber > m_nNumber; });
    kinds.insert(at, this);
}

LattixEdit::LattixEditCreate::~LattixEditCreate()
{
    auto& kinds = EditKinds();
    kinds.erase(std::remove(kinds.begin(), kinds.end(), this), kinds.end());
}

LattixEdit* LattixEdit::LattixEditCreate::Create(LattixCore*)
{
    return nullptr;
}

bool LattixEdit::LattixEditCreate::Init()
{
    return true;
}

int LattixEdit::CreateCount()
{
    return static_cast<int>(EditKinds().size());
}

LattixEdit::LattixEditCreate* LattixEdit::CreateAt(int index)
{
    return EditKinds()[index];
}

LattixEdit::~LattixEdit() = default;
void LattixEdit::EditShow(QRect)
{
}
void LattixEdit::EditHide()
{
}
QWidget* LattixEdit::EditWindow()
{
    return nullptr;
}
void LattixEdit::EditCreate(LattixCore* grid, unsigned)
{
    m_pGrid = grid;
}
int LattixEdit::EditButtonGet()
{
    return -1;
}
void LattixEdit::EditButtonEvent()
{
}
QRgb LattixEdit::EditGetBackColor()
{
    return QPalette().color(QPalette::Base).rgb();
}
int LattixEdit::EditWithKey()
{
    return 0;
}

// ---- DGCtrlEdit -------------------------------------------------------------------------

DGCtrlEdit::LattixEditCreateDGCtrlEdit DGCtrlEdit::s_create;

LattixEdit* DGCtrlEdit::LattixEditCreateDGCtrlEdit::Create(LattixCore* grid)
{
    auto* edit = new DGCtrlEdit;
    edit->EditCreate(grid, GetNumber());
    return edit;
}

DGCtrlEdit::DGCtrlEdit()
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(false);
    document()->setDocumentMargin(1);
    connect(this, &QPlainTextEdit::textChanged, this, [this]() {
        if (!m_bLoading && m_pGrid && m_pGrid->GetCurrentEdit() == this)
            m_pGrid->SetEditModify(1);
    });
}

DGCtrlEdit::~DGCtrlEdit() = default;

DGCtrlEdit* DGCtrlEdit::Get(LattixCore* grid)
{
    return static_cast<DGCtrlEdit*>(grid->GetEdit(s_create));
}

void DGCtrlEdit::EditCreate(LattixCore* grid, unsigned kind)
{
    LattixEdit::EditCreate(grid, kind);
    setParent(grid->GetWnd());
    hide();
    setFont(grid->GetGridFont());
}

void DGCtrlEdit::EditShow(QRect cell)
{
    setGeometry(cell);
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
}

void DGCtrlEdit::EditHide()
{
    if (m_pDropDown)
        m_pDropDown->close();
    hide();
}

QWidget* DGCtrlEdit::EditWindow()
{
    return this;
}

int DGCtrlEdit::EditButtonGet()
{
    if (m_nKind == kindDate || m_nKind == kindListBox || m_nKind == kindTreeBox)
        return LattixCore::buttonDropDown;
    return (m_style.flags & DGEditStyle::flagOpenEdit) ? LattixCore::buttonPush
                                                       : LattixCore::buttonNone;
}

void DGCtrlEdit::EditButtonEvent()
{
    if (m_nKind == kindDate) {
        if (m_pDropDown)
            m_pDropDown->close();
        auto* calendar = new LattixMonthCal;
        if (!calendar->Popup(this))
            delete calendar;
        return;
    }
    if (m_nKind == kindListBox || m_nKind == kindTreeBox) {
        if (m_pDropDown)
            m_pDropDown->close();
        // A popup that opened owns itself and ends with its window.
        bool opened = false;
        if (m_nKind == kindListBox) {
            auto* list = new LattixPopupListBox;
            opened = list->Create(this);
            if (!opened)
                delete list;
        } else {
            auto* tree = new LattixPopupTreeBox;
            opened = tree->Create(this);
            if (!opened)
                delete tree;
        }
        if (!opened && m_pGrid)
            m_pGrid->SetFocusEdit();
        return;
    }
    if (m_style.flags & DGEditStyle::flagOpenEdit) {
        OpenEdit();
        return;
    }
    if (m_pGrid)
        m_pGrid->OnEditEvent(2, 0, 0);
}

QRgb DGCtrlEdit::EditGetBackColor()
{
    return m_back;
}

int DGCtrlEdit::EditWithKey()
{
    for (const LattixCore::Accel& accel : LattixCore::GetAccelerator())
        if (accel.flags == 0x01 || accel.flags == 0x03)
            if (accel.key == 0x25 || accel.key == 0x27)
                return 1;
    return 0;
}

void DGCtrlEdit::SetText(LattixData& data, const QString& text, const DGEditStyle* style)
{
    m_style = style ? *style : DGEditStyle();
    m_nKind = 0;
    m_strFormat.clear();
    m_nFormatLimit = 0;
    m_strDecimal.clear();
    m_back = m_style.back == 0xFFFFFFFF ? data.GetBackColor() : m_style.back;
    const QRgb fore = m_style.text == 0xFFFFFFFF ? data.GetForeColor() : m_style.text;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, QColor::fromRgb(m_back));
    colours.setColor(QPalette::Text, QColor::fromRgb(fore));
    setPalette(colours);
    setFont(m_pGrid->GetGridFont());
    setLineWrapMode(IsMultiLine() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_bLoading = true;
    setPlainText(IsMultiLine() ? text : text.section(QLatin1Char('\n'), 0, 0));
    m_bLoading = false;
    document()->setModified(false);
    if (!data.IsEditMouse())
        selectAll();
    else
        moveCursor(QTextCursor::End);
    if (m_style.flags & DGEditStyle::flagReadOnlyView) {
        m_bReadOnly = data.IsEditReadOnly() != 0;
        data.SetEditSupportReadOnly();
    } else {
        m_bReadOnly = false;
    }
    setReadOnly(m_bReadOnly);
    data.SetEdit(this);
}

QString DGCtrlEdit::GetText() const
{
    return toPlainText();
}

bool DGCtrlEdit::KeyBelongsToEdit(const QKeyEvent* event) const
{
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        return IsMultiLine();
    default:
        return false;
    }
}

void DGCtrlEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_pGrid || KeyBelongsToEdit(event)) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_F2 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        OpenEdit();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Escape drops the changes of the cell and leaves the editor.
        m_pGrid->UndoEdit();
        return;
    }
    if (event->matches(QKeySequence::Paste) && m_pGrid->CellPaste())
        return;
    if (m_pGrid->TranslateAccelerator(event))
        return;
    if (!IsMultiLine() && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        return;
    if (!m_strDecimal.isEmpty() && (event->modifiers() & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma)) {
        insertPlainText(m_strDecimal);
        return;
    }
    if (m_style.maxLength > 0 && !event->text().isEmpty() && event->text().at(0).isPrint()
        && toPlainText().size() - textCursor().selectedText().size() >= m_style.maxLength)
        return;
    QPlainTextEdit::keyPressEvent(event);
}

void DGCtrlEdit::mousePressEvent(QMouseEvent* event)
{
    const QTextCursor selection = textCursor();
    const int at = cursorForPosition(event->position().toPoint()).position();
    const bool inside = m_pGrid && selection.hasSelection() && at >= selection.selectionStart()
        && at < selection.selectionEnd();
    if (inside && (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)) {
        // The press may start a drag of the selection: the edit box waits.
        m_nDragState = event->button() == Qt::LeftButton ? 1 : 2;
        m_dragStart = event->position().toPoint();
        event->accept();
        return;
    }
    m_nDragState = 0;
    QPlainTextEdit::mousePressEvent(event);
}

void DGCtrlEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (m_nDragState) {
        const QPoint moved = event->position().toPoint() - m_dragStart;
        if (std::abs(moved.x()) > QApplication::startDragDistance()
            || std::abs(moved.y()) > QApplication::startDragDistance()) {
            const Qt::DropActions effects
                = m_nDragState == 2 ? Qt::CopyAction | Qt::MoveAction : Qt::CopyAction;
            m_nDragState = 0;
            DoDragDrop(effects);
        }
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void DGCtrlEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_nDragState) {
        QPlainTextEdit::mouseReleaseEvent(event);
        return;
    }
    const int state = m_nDragState;
    m_nDragState = 0;
    event->accept();
    if (state == 1) {
        // A click inside the selection without a drag puts the caret there.
        setTextCursor(cursorForPosition(event->position().toPoint()));
    } else {
        QContextMenuEvent menu(QContextMenuEvent::Mouse, event->position().toPoint(),
            event->globalPosition().toPoint());
        contextMenuEvent(&menu);
    }
}

int DGCtrlEdit::DoDragDrop(Qt::DropActions effects)
{
    QTextCursor selection = textCursor();
    if (!m_pGrid || !selection.hasSelection())
        return 0;
    const QString text
        = selection.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    DDataSource source;
    source.CacheTEXTData(text);
    const QString whole = toPlainText();
    if ((m_nKind == 1 || m_nKind == 2) && text.size() >= whole.size() && !m_bTextOnly) {
        if (double value = 0.0; m_nKind == 1 && DNumberEdit(text, m_strFormat, value))
            source.CacheNUMBERData(value, m_strFormat);
        if (CDate date; m_nKind == 2 && DDateEdit(text, m_strFormat, date))
            source.CacheDATEData(date, m_strFormat);
    }
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    // The editor is no place for its own text while it drags it out.
    const bool accepts = acceptDrops();
    setAcceptDrops(false);
    const int done = m_pGrid->CellDragDrop(source, effects);
    setAcceptDrops(accepts);
    if (done == int(Qt::MoveAction)) {
        // The characters went elsewhere: they leave the cell.
        QTextCursor cut(document());
        cut.setPosition(start);
        cut.setPosition(std::min(end, int(toPlainText().size())), QTextCursor::KeepAnchor);
        cut.removeSelectedText();
        m_pGrid->SetEditModify(1);
    }
    return done;
}

void DGCtrlEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click handed on by the grid's click track was offered to the
    // grid's hook already.
    if (m_pGrid && !LattixEditCell::IsForwarding()
        && m_pGrid->OnCellLDblClick(m_pGrid->RowGetFocus(), m_pGrid->ColGetFocus()))
        return;
    QPlainTextEdit::mouseDoubleClickEvent(event);
}

void DGCtrlEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    if (m_pGrid && m_pGrid->GetCurrentEdit() == this && event->reason() != Qt::PopupFocusReason)
        m_pGrid->EventOnEditFocusLeave(QApplication::focusWidget());
}

bool DGCtrlEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source && source->hasText() && !isReadOnly();
}

void DGCtrlEdit::insertFromMimeData(const QMimeData* source)
{
    if (!canInsertFromMimeData(source))
        return;
    QString text = source->text();
    if (!IsMultiLine()) {
        const qsizetype cut = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (cut >= 0)
            text.truncate(cut);
    } else {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    }
    if (m_style.maxLength > 0) {
        const qsizetype room
            = m_style.maxLength - (toPlainText().size() - textCursor().selectedText().size());
        text.truncate(std::max<qsizetype>(room, 0));
    }
    // The change itself tells the grid the cell is modified.
    textCursor().insertText(text);
    ensureCursorVisible();
}

void DGCtrlEdit::EditPaint(LattixData& data, const QString* text, const DGEditStyle* styleIn)
{
    const DGEditStyle style = styleIn ? *styleIn : DGEditStyle();
    QPainter* dc = data.GetDrawDC();
    const QRect rect = *data.GetDrawRect();
    const QRgb back = style.back == 0xFFFFFFFF ? data.GetBackColor() : style.back;
    const QRgb fore = style.text == 0xFFFFFFFF ? data.GetForeColor() : style.text;
    dc->fillRect(rect, QColor::fromRgb(back));
    const bool password = style.flags & DGEditStyle::flagPassword;
    if (!text && !password) {
        data.SetDrawDone();
        return;
    }
    dc->setPen(QColor::fromRgb(fore));
    dc->setFont(data.GetGrid()->GetGridFont());
    int align = Qt::AlignVCenter;
    if (style.flags & DGEditStyle::flagCenter)
        align |= Qt::AlignHCenter;
    else if (style.flags & DGEditStyle::flagRight)
        align |= Qt::AlignRight;
    else
        align |= Qt::AlignLeft;
    if (style.flags & DGEditStyle::flagMultiLine)
        align = (align & ~Qt::AlignVCenter) | Qt::AlignTop | Qt::TextWordWrap;
    const QString shown = password ? QString(15, QLatin1Char('*')) : *text;
    dc->drawText(rect.adjusted(2, 0, -1, 0), align, shown);
    data.SetDrawDone();
}
