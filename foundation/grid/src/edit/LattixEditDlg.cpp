#include <lattix/LattixCore.h>
#include <lattix/LattixEditDlg.h>

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QVBoxLayout>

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
    const QByteArray geometry
        = QSettings().value(QStringLiteral("LattixEditDlg/Geometry")).toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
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
    QSettings().setValue(QStringLiteral("LattixEditDlg/Geometry"), saveGeometry());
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
