#include <praedia/DDatiContenuto.h>

#include <praedia/DDatiDataView.h>
#include <praedia/DDatiGrid.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/Scriba.h>

#include <scriba/ScribaDialogs.h>

#include <kernix/DDateControl.h>
#include <kernix/DDateSelect.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DNumberSelect.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/Kernix.h>

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

bool readOnly(DPraedia* praedia)
{
    DArchivi* archive = praedia ? praedia->GetArchive() : nullptr;
    return archive && archive->IsReadOnly();
}

void setModify(DPraedia* praedia)
{
    if (praedia)
        praedia->SetModify(1);
}

QHBoxLayout* rowLayout(QWidget* owner)
{
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(4, 4, 4, 4);
    return layout;
}

} // namespace

// ---- kind bar --------------------------------------------------------------

DDatiContenutoDlg::DDatiContenutoDlg(DPraedia* praedia, DDatiDataView* view, QWidget* parent)
    : DDockingPaneDialog(parent)
    , m_pPraedia(praedia)
    , m_pView(view)
    , m_pKindList(new QComboBox(this))
    , m_pName(new QLineEdit(this))
{
    setWindowFlags(Qt::Widget);
    for (int kind = 0; kind <= 5; ++kind)
        m_pKindList->addItem(DDatiTable::GetTypeName(kind), kind);
    m_pKindList->setCurrentIndex(m_nKind);
    m_pName->setReadOnly(true);
    m_pName->setFrame(false);
    auto* layout = rowLayout(this);
    layout->addWidget(new QLabel(PraediaLoadString(PraediaString::TipoContenuto), this));
    layout->addWidget(m_pKindList);
    layout->addWidget(new QLabel(PraediaLoadString(PraediaString::DatoGenerale), this));
    layout->addWidget(m_pName, 1);
    connect(m_pKindList, &QComboBox::currentIndexChanged, this, [this] { OnSelChange(); });
    if (IsArchiveReadOnly()) {
        m_pKindList->setEnabled(false);
    } else {
        ModifyStructSinkAdd(this);
        OnSinkUpdate(ModifyStructGetSinkServer(), 0);
    }
}

DDatiContenutoDlg::~DDatiContenutoDlg()
{
    ModifyStructSinkRemove(this);
}

bool DDatiContenutoDlg::IsArchiveReadOnly() const
{
    return readOnly(m_pPraedia);
}

int DDatiContenutoDlg::SetKind(unsigned char kind)
{
    const int index = m_pKindList->findData(int(kind));
    if (index < 0)
        return 0;
    m_nKind = kind;
    const QSignalBlocker block(m_pKindList);
    m_pKindList->setCurrentIndex(index);
    return 1;
}

void DDatiContenutoDlg::SetName(const QString& name)
{
    m_pName->setText(name);
}

void DDatiContenutoDlg::SetLocked(bool locked)
{
    m_bLocked = locked;
    OnSinkUpdate(ModifyStructGetSinkServer(), 0);
}

void DDatiContenutoDlg::OnSinkUpdate(DSinkServer* server, long)
{
    if (ModifyStructIsSinkServer(server))
        m_pKindList->setEnabled(!m_bLocked && !IsArchiveReadOnly() && ModifyStructGetState());
}

void DDatiContenutoDlg::OnSelChange()
{
    const int index = m_pKindList->currentIndex();
    if (index < 0)
        return;
    const int kind = m_pKindList->itemData(index).toInt();
    if (kind == m_nKind)
        return;
    if (PraediaResourceLanguage().MessageBoxA(PraediaString::ChangeType, DMB::OKCANCEL)
        != DID::OK) {
        SetKind(m_nKind);
        return;
    }
    const int old = m_nKind;
    m_nKind = static_cast<unsigned char>(kind);
    if (m_pView) {
        if (old == DDatiTable::typeRtf && kind == DDatiTable::typeText) {
            QString text;
            m_pView->GetRtf()->GetDataText(text);
            m_pView->ShowEditor();
            m_pView->GetText()->SetText(text);
        } else if (old == DDatiTable::typeText && kind == DDatiTable::typeRtf) {
            const QString text = m_pView->GetText()->toPlainText();
            m_pView->ShowEditor();
            const QSignalBlocker block(m_pView->GetRtf());
            m_pView->GetRtf()->setPlainText(text);
        } else {
            m_pView->ShowEditor();
        }
    }
    setModify(m_pPraedia);
}

// ---- number ------------------------------------------------------------------

DDatiContenutoNumDlg::DDatiContenutoNumDlg(DPraedia* praedia, QWidget* parent)
    : DDockingPaneDialog(parent)
    , m_pPraedia(praedia)
    , m_pEdit(new DNumberControl(this))
    , m_pFormat(new QPushButton(PraediaLoadString(PraediaString::FormatoBreve), this))
{
    setWindowFlags(Qt::Widget);
    m_Data.strFormat = DNumberNumber();
    m_pEdit->Data(&m_Data.dValue, &m_Data.strFormat);
    auto* layout = rowLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pFormat);
    layout->addStretch(1);
    connect(m_pEdit, &QLineEdit::textEdited, this, [this] { setModify(m_pPraedia); });
    connect(m_pFormat, &QPushButton::clicked, this, [this] { OnFormat(); });
    SetLocked(false);
}

DDatiContenutoNumDlg::~DDatiContenutoNumDlg() = default;

void DDatiContenutoNumDlg::SetLocked(bool locked)
{
    const bool enabled = !locked && !readOnly(m_pPraedia);
    m_pEdit->setEnabled(enabled);
    m_pFormat->setEnabled(enabled);
}

void DDatiContenutoNumDlg::ShowValue()
{
    m_pEdit->SetNumber(m_Data.dValue, m_Data.strFormat);
}

void DDatiContenutoNumDlg::Commit()
{
    m_pEdit->Parse(1);
    m_Data.dValue = m_pEdit->GetNumber();
    m_Data.strFormat = m_pEdit->GetFormat();
}

void DDatiContenutoNumDlg::Reset()
{
    m_Data.strFormat = DNumberNumber();
    m_Data.dValue = 0.0;
    ShowValue();
}

void DDatiContenutoNumDlg::OnFormat()
{
    Commit();
    QString format = m_Data.strFormat;
    if (!DNumberSelect(this, format))
        return;
    m_Data.strFormat = format;
    ShowValue();
    setModify(m_pPraedia);
}

// ---- date --------------------------------------------------------------------

DDatiContenutoDataDlg::DDatiContenutoDataDlg(DPraedia* praedia, QWidget* parent)
    : DDockingPaneDialog(parent)
    , m_pPraedia(praedia)
    , m_pEdit(new DOleDateTimeControl(this))
    , m_pFormat(new QPushButton(PraediaLoadString(PraediaString::FormatoBreve), this))
{
    setWindowFlags(Qt::Widget);
    m_Data.strFormat = DDateShort(0);
    m_Data.date = DDateTimeNow();
    m_date = CDate::FromQDateTime(m_Data.date);
    m_pEdit->Data(&m_date, &m_Data.strFormat);
    auto* layout = rowLayout(this);
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pFormat);
    layout->addStretch(1);
    connect(m_pEdit, &QLineEdit::textEdited, this, [this] { setModify(m_pPraedia); });
    connect(m_pEdit, &DDateEditBase::DateChanged, this, [this] { setModify(m_pPraedia); });
    connect(m_pFormat, &QPushButton::clicked, this, [this] { OnFormat(); });
    SetLocked(false);
}

DDatiContenutoDataDlg::~DDatiContenutoDataDlg() = default;

void DDatiContenutoDataDlg::SetLocked(bool locked)
{
    const bool enabled = !locked && !readOnly(m_pPraedia);
    m_pEdit->setEnabled(enabled);
    m_pFormat->setEnabled(enabled);
}

void DDatiContenutoDataDlg::ShowValue()
{
    m_date = m_Data.date.isValid() ? CDate::FromQDateTime(m_Data.date) : CDate();
    m_pEdit->SetDate(m_date, m_Data.strFormat);
}

void DDatiContenutoDataDlg::Commit()
{
    m_pEdit->Parse(1);
    m_date = m_pEdit->GetDate();
    m_Data.date = m_date.IsValid() ? m_date.ToQDateTime() : QDateTime();
    m_Data.strFormat = m_pEdit->GetFormat();
}

void DDatiContenutoDataDlg::Reset()
{
    m_Data.strFormat = DDateShort(0);
    m_Data.date = DDateTimeNow();
    ShowValue();
}

void DDatiContenutoDataDlg::OnFormat()
{
    Commit();
    QString format = m_Data.strFormat;
    if (!DDateSelect(this, format))
        return;
    m_Data.strFormat = format;
    ShowValue();
    setModify(m_pPraedia);
}

// ---- check box -----------------------------------------------------------------

DDatiContenutoCheckDlg::DDatiContenutoCheckDlg(DPraedia* praedia, QWidget* parent)
    : DDockingPaneDialog(parent)
    , m_pPraedia(praedia)
    , m_pCheck(new QCheckBox(this))
{
    setWindowFlags(Qt::Widget);
    auto* layout = rowLayout(this);
    layout->addWidget(m_pCheck);
    layout->addStretch(1);
    connect(m_pCheck, &QCheckBox::clicked, this, [this] { setModify(m_pPraedia); });
    SetLocked(false);
}

DDatiContenutoCheckDlg::~DDatiContenutoCheckDlg() = default;

void DDatiContenutoCheckDlg::SetLocked(bool locked)
{
    m_pCheck->setEnabled(!locked && !readOnly(m_pPraedia));
}

void DDatiContenutoCheckDlg::UpdateData(bool fromControls)
{
    if (fromControls)
        m_Data.nCheck = m_pCheck->isChecked() ? 1 : 0;
    else
        m_pCheck->setChecked(m_Data.nCheck != 0);
}

void DDatiContenutoCheckDlg::Reset()
{
    m_Data.nCheck = 0;
    UpdateData(false);
}

// ---- plain text -------------------------------------------------------------------

DDatiContenutoEdit::DDatiContenutoEdit(QWidget* parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_bLoading)
            setModify(m_pPraedia);
    });
}

DDatiContenutoEdit::~DDatiContenutoEdit() = default;

int DDatiContenutoEdit::ApplyReadOnly()
{
    if (readOnly(m_pPraedia))
        setReadOnly(true);
    return 0;
}

void DDatiContenutoEdit::SetText(const QString& text)
{
    m_bLoading = true;
    setPlainText(text);
    m_bLoading = false;
}

void DDatiContenutoEdit::WrapLanguage(const QString& language)
{
    DDatiGrid::WrapLanguage(this, language);
}

void DDatiContenutoEdit::OnLanguage()
{
    if (isReadOnly())
        return;
    const QString language = SelectLanguage(this);
    if (!language.isEmpty())
        WrapLanguage(language);
}

void DDatiContenutoEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    const unsigned items[] = {57643, 0, 57635, 57634, 57637, 57632, 0, 57642, 0, 9071};
    for (unsigned id : items) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(PraediaLoadString(id));
        action->setData(id);
        const bool editing = !isReadOnly();
        switch (id) {
        case 57643:
            action->setEnabled(editing && document()->isUndoAvailable());
            break;
        case 57635:
        case 57632:
            action->setEnabled(editing && textCursor().hasSelection());
            break;
        case 57634:
            action->setEnabled(textCursor().hasSelection());
            break;
        case 57637:
            action->setEnabled(editing && canPaste());
            break;
        case 9071:
            action->setEnabled(editing);
            break;
        default:
            break;
        }
    }
    QAction* chosen = menu.exec(event->globalPos());
    switch (chosen ? chosen->data().toUInt() : 0u) {
    case 57643:
        undo();
        break;
    case 57635:
        cut();
        break;
    case 57634:
        copy();
        break;
    case 57637:
        paste();
        break;
    case 57632:
        textCursor().removeSelectedText();
        break;
    case 57642:
        selectAll();
        break;
    case 9071:
        OnLanguage();
        break;
    default:
        break;
    }
}
