#include <lattix/LattixCore.h>
#include <lattix/LattixEditDlg.h>

#include <kernix/DDate.h>
#include <kernix/DDateSelect.h>
#include <kernix/DNumberSelect.h>

#include <kernix/DRegistry.h>

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <climits>

LattixEditDlg::LattixEditDlg(QWidget* parent)
    : QDialog(parent)
    , m_pEdit(new QPlainTextEdit(this))
{
    setWindowTitle(QStringLiteral("Editazione"));
    setSizeGripEnabled(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pEdit);
    m_pEdit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_pEdit->installEventFilter(this);
    if (!DLoadWindowPlacement(this, QStringLiteral("LattixEditDlg")))
        resize(420, 260);
    m_pEdit->setFocus();
}

LattixEditDlg::~LattixEditDlg() = default;

void LattixEditDlg::SetText(const QString& text)
{
    m_strText = text;
    m_pEdit->setPlainText(text);
}

void LattixEditDlg::SetEditFont(const QFont& font)
{
    m_pEdit->setFont(font);
}

void LattixEditDlg::SetReadOnly(bool readOnly)
{
    m_pEdit->setReadOnly(readOnly);
}

void LattixEditDlg::Leave()
{
    m_strText = m_pEdit->toPlainText();
    DSaveWindowPlacement(this, QStringLiteral("LattixEditDlg"));
    QDialog::accept();
}

void LattixEditDlg::reject()
{
    Leave();
}

void LattixEditDlg::accept()
{
    Leave();
}

bool LattixEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pEdit && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad's decimal key types the cell's decimal separator.
        if (key->key() == Qt::Key_Period && (key->modifiers() & Qt::KeypadModifier)
            && !m_strDecimal.isEmpty() && !m_pEdit->isReadOnly()) {
            m_pEdit->insertPlainText(m_strDecimal);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Opening it from the text editor ------------------------------------------------------------

int DGCtrlEdit::OpenEdit()
{
    if (!m_pGrid)
        return 0;
    // A password never shows in clear, not even in the larger box.
    if (m_style.flags & DGEditStyle::flagPassword)
        return 0;
    m_pGrid->LoseFocusEdit();
    LattixEditDlg dialog(this);
    const int col = m_pGrid->ColGetFocus();
    if (!m_pGrid->ColIsNull(col))
        dialog.SetCaption(m_pGrid->ColGet(col)->GetTitleName());
    dialog.SetReadOnly(isReadOnly());
    dialog.SetText(toPlainText());
    dialog.SetEditFont(font());
    dialog.exec();
    if (dialog.GetText() != toPlainText()) {
        setPlainText(dialog.GetText());
        m_pGrid->SetEditModify(1);
    }
    m_pGrid->SetFocusEdit();
    setFocus();
    return 1;
}

// ---- The editor's own menu
// -----------------------------------------------------------------------

void DGCtrlEdit::SetFormat(int kind, const QString& format, int formatLimit, bool textOnly)
{
    m_nKind = kind;
    m_strFormat = format;
    m_nFormatLimit = formatLimit;
    m_bTextOnly = textOnly;
}

void DGCtrlEdit::LoadContextMenu(QMenu& menu)
{
    LattixCore::LoadMenu(menu, 4011);
    // The format is chosen for numbers and dates whose column lets it change;
    // the calendar is for dates only.
    const bool format = (m_nKind == 1 || m_nKind == 2) && m_nFormatLimit != 0;
    for (QAction* action : menu.actions()) {
        const unsigned id = action->data().toUInt();
        if ((id == 32792 && !format) || (id == 32793 && m_nKind != 2))
            menu.removeAction(action);
    }
    if (!menu.actions().isEmpty() && menu.actions().last()->isSeparator())
        menu.removeAction(menu.actions().last());
    const bool selection = textCursor().hasSelection();
    for (QAction* action : menu.actions()) {
        switch (action->data().toUInt()) {
        case 57643:
            action->setEnabled(document()->isUndoAvailable());
            break;
        case 57635:
        case 57632:
            action->setEnabled(selection && !isReadOnly());
            break;
        case 57634:
            action->setEnabled(selection);
            break;
        case 57637:
            action->setEnabled(!isReadOnly() && QGuiApplication::clipboard()->mimeData()
                && QGuiApplication::clipboard()->mimeData()->hasText());
            break;
        case 57642:
            action->setEnabled(!toPlainText().isEmpty());
            break;
        case 32792:
        case 32793:
            action->setEnabled(!isReadOnly());
            break;
        default:
            break;
        }
    }
}

int DGCtrlEdit::EditCommand(unsigned id)
{
    if (!m_pGrid)
        return 0;
    QMenu probe;
    LoadContextMenu(probe);
    QAction* found = nullptr;
    for (QAction* action : probe.actions())
        if (action->data().toUInt() == id)
            found = action;
    if (!found || !found->isEnabled())
        return 0;
    switch (id) {
    case 57643:
        m_pGrid->UndoEdit();
        m_pGrid->BeginEdit(0, 0);
        return 1;
    case 57635:
        cut();
        m_pGrid->SetEditModify(1);
        return 1;
    case 57634:
        copy();
        return 1;
    case 57637:
        // The grid takes rows of a grid; the edit box takes any other text.
        if (m_pGrid->CellPaste())
            return 1;
        paste();
        m_pGrid->SetEditModify(1);
        return 1;
    case 57632:
        m_pGrid->SetEditModify(1);
        textCursor().removeSelectedText();
        return 1;
    case 57642:
        selectAll();
        return 1;
    case 32792: {
        // The chooser yields one character less than the column keeps; a limit
        // below 0 or at the largest int is none.
        const bool limited = m_nFormatLimit > 0 && m_nFormatLimit != INT_MAX;
        QString format = m_strFormat;
        m_pGrid->LoseFocusEdit();
        const int chosen = m_nKind == 1
            ? DNumberSelect(this, format, limited ? m_nFormatLimit - 1 : 0)
            : DDateSelect(this, format, limited ? m_nFormatLimit - 1 : -1);
        if (chosen && format != m_strFormat) {
            m_pGrid->SetEditModify(1);
            m_strFormat = format;
            m_pGrid->OnEditEvent(1, 0, 0);
        }
        m_pGrid->SetFocusEdit();
        setFocus();
        return 1;
    }
    case 32793: {
        // A calendar below the cell; the chosen day comes back as the cell's text.
        QDialog popup(this, Qt::Popup);
        auto* calendar = new QCalendarWidget(&popup);
        auto* layout = new QVBoxLayout(&popup);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(calendar);
        CDate current;
        if (!toPlainText().trimmed().isEmpty()
            && DDateEdit(toPlainText().trimmed(), m_strFormat, current))
            calendar->setSelectedDate(current.ToQDate());
        connect(calendar, &QCalendarWidget::activated, &popup, [&](QDate date) {
            ChooseDate(date);
            popup.accept();
        });
        connect(calendar, &QCalendarWidget::clicked, &popup, [&](QDate date) {
            ChooseDate(date);
            popup.accept();
        });
        popup.move(mapToGlobal(QPoint(0, height())));
        m_pGrid->LoseFocusEdit();
        popup.exec();
        m_pGrid->SetFocusEdit();
        return 1;
    }
    default:
        return 0;
    }
}

void DGCtrlEdit::ChooseDate(const QDate& date)
{
    QString text;
    DDateEdit(CDate::FromQDate(date), m_strFormat, text);
    if (text == toPlainText())
        return;
    setPlainText(text);
    selectAll();
    if (m_pGrid)
        m_pGrid->SetEditModify(1);
}

void DGCtrlEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_pGrid) {
        QPlainTextEdit::contextMenuEvent(event);
        return;
    }
    if (m_pGrid->OnEditContextMenu(this, event->globalPos()))
        return;
    QMenu menu(this);
    LoadContextMenu(menu);
    m_pGrid->LoseFocusEdit();
    QAction* chosen = menu.exec(event->globalPos());
    m_pGrid->SetFocusEdit();
    if (chosen && chosen->data().isValid())
        EditCommand(chosen->data().toUInt());
}
