#include <praedia/DDatiDataView.h>

#include <praedia/DDatiContenuto.h>
#include <praedia/DDatiGrid.h>
#include <praedia/DPraedia.h>
#include <praedia/Praedia.h>

#include <archivi/DArchivi.h>
#include <archivi/DDockingPaneFrameManager.h>
#include <archivi/Scriba.h>

#include <kernix/DException.h>
#include <kernix/Kernix.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QSignalBlocker>

DPraedia* DPraediaFromContext(const DDockingPaneCreateContext& context)
{
    return context.pManager
        ? static_cast<DPraedia*>(context.pManager->GetFrameData(&DPraedia::AltroFrame()))
        : nullptr;
}

namespace {

bool archiveReadOnly(DPraedia* praedia)
{
    DArchivi* archive = praedia ? praedia->GetArchive() : nullptr;
    return archive && archive->IsReadOnly();
}

long archiveProperty(DPraedia* praedia)
{
    return long(reinterpret_cast<std::intptr_t>(praedia ? praedia->GetArchive() : nullptr));
}

} // namespace

// ---- text drop target ---------------------------------------------------------

DDatiEditTxtDropTarget::DDatiEditTxtDropTarget(QObject* parent)
    : QObject(parent)
{
}

DDatiEditTxtDropTarget::~DDatiEditTxtDropTarget() = default;

void DDatiEditTxtDropTarget::Register(DDatiContenutoEdit* editor)
{
    m_pEditor = editor;
    editor->setAcceptDrops(true);
    editor->viewport()->setAcceptDrops(true);
    editor->viewport()->installEventFilter(this);
}

bool DDatiEditTxtDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (m_pEditor && !m_pEditor->isReadOnly() && drag->mimeData()
            && drag->mimeData()->hasText()) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!m_pEditor || m_pEditor->isReadOnly() || !drop->mimeData()
            || !drop->mimeData()->hasText()) {
            drop->ignore();
            return true;
        }
        // setPlainText sends the editor's own change notice, which marks the
        // component modified as typing would.
        m_pEditor->setPlainText(drop->mimeData()->text());
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

// ---- content pane -----------------------------------------------------------------

DDatiDataView::DDatiDataView(QWidget* parent, const DDockingPaneCreateContext& context)
    : DDatiDataView(parent, DPraediaFromContext(context))
{
}

DDatiDataView::DDatiDataView(QWidget* parent, DPraedia* praedia)
    : QWidget(parent)
    , m_pPraedia(praedia)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    Create();
}

DDatiDataView::~DDatiDataView() = default;

bool DDatiDataView::IsArchiveReadOnly() const
{
    return archiveReadOnly(m_pPraedia);
}

void DDatiDataView::Create()
{
    m_pRtf = new Scriba(this);
    m_pRtf->setObjectName(QStringLiteral("100"));
    m_pRtf->SetEditorProperty(Scriba::s_lpszPropertyPrint, archiveProperty(m_pPraedia));
    m_pRtf->SetEditorProperty(Scriba::s_lpszPropertyPraedia, archiveProperty(m_pPraedia));
    m_pRtf->SetEditorProperty(Scriba::s_lpszPropertyLanguage, 1);
    m_pRtf->SetReadOnly(IsArchiveReadOnly());
    m_pRtf->hide();
    connect(m_pRtf, &QTextEdit::textChanged, this, [this] {
        if (m_pPraedia && !m_pRtf->signalsBlocked())
            m_pPraedia->SetModify(1);
    });

    m_pKind = new DDatiContenutoDlg(m_pPraedia, this, this);
    m_nBarHeight = m_pKind->sizeHint().height();
    m_pNum = new DDatiContenutoNumDlg(m_pPraedia, this);
    m_pDate = new DDatiContenutoDataDlg(m_pPraedia, this);
    m_pCheck = new DDatiContenutoCheckDlg(m_pPraedia, this);
    m_pNum->hide();
    m_pDate->hide();
    m_pCheck->hide();

    m_pText = new DDatiContenutoEdit(this);
    m_pText->setObjectName(QStringLiteral("200"));
    m_pText->SetPraedia(m_pPraedia);
    m_pText->ApplyReadOnly();
    m_pText->setFont(m_pKind->font());
    m_dropTarget.Register(m_pText);
    m_pText->hide();

    m_pGrid = new DDatiGrid(this);
    m_pGrid->setObjectName(QStringLiteral("102"));
    m_pGrid->SetPraedia(m_pPraedia);
    m_pGrid->hide();
    ShowEditor();
}

QWidget* DDatiDataView::EditorOf(int kind) const
{
    switch (kind) {
    case DDatiTable::typeRtf:
        return m_pRtf;
    case DDatiTable::typeText:
        return m_pText;
    case DDatiTable::typeNum:
        return m_pNum;
    case DDatiTable::typeDate:
        return m_pDate;
    case DDatiTable::typeTable:
        return m_pGrid;
    case DDatiTable::typeCheck:
        return m_pCheck;
    default:
        return nullptr;
    }
}

void DDatiDataView::SetLocked(bool locked)
{
    m_pKind->SetLocked(locked);
    m_pRtf->SetReadOnly(locked || IsArchiveReadOnly());
    m_pText->setReadOnly(locked || IsArchiveReadOnly());
    m_pNum->SetLocked(locked);
    m_pDate->SetLocked(locked);
    m_pCheck->SetLocked(locked);
}

void DDatiDataView::LoadValue(DDatiTable* tree)
{
    m_pTable = tree;
    m_bDamaged = false;
    if (tree) {
        m_lItemId = tree->GetIdValue();
        m_pKind->setEnabled(true);
        m_pRtf->setEnabled(true);
        m_pText->setEnabled(true);
        m_pKind->SetName(tree->m_Name.GetValue());
        const int kind = tree->m_ValueType.IsNull() ? 0 : int(tree->m_ValueType.GetValue());
        m_bDamaged = tree->IsValueDamaged();
        if (m_pKind->SetKind(static_cast<unsigned char>(kind)) && kind <= 5) {
            switch (kind) {
            case DDatiTable::typeRtf: {
                DDatiTable::DataEditRtf value;
                tree->ReadValue(value);
                const QSignalBlocker block(m_pRtf);
                m_pRtf->SetData(value.rtf);
                m_pRtf->SetModify(0);
                break;
            }
            case DDatiTable::typeText: {
                QString text;
                tree->ReadValue(text);
                m_pText->SetText(text);
                break;
            }
            case DDatiTable::typeNum:
                m_pNum->Reset();
                tree->ReadValue(m_pNum->m_Data);
                m_pNum->ShowValue();
                break;
            case DDatiTable::typeDate:
                m_pDate->Reset();
                tree->ReadValue(m_pDate->m_Data);
                m_pDate->ShowValue();
                break;
            case DDatiTable::typeTable: {
                DDatiTable::DataEditTable value;
                tree->ReadValue(value);
                // A table that cannot be read shows without a tree: nothing to write to.
                m_pGrid->Load(value, m_bDamaged ? nullptr : tree, m_lItemId);
                break;
            }
            case DDatiTable::typeCheck:
                m_pCheck->Reset();
                tree->ReadValue(m_pCheck->m_Data);
                m_pCheck->UpdateData(false);
                break;
            default:
                break;
            }
        }
        SetLocked(m_bDamaged);
    } else {
        m_lItemId = 0;
        m_pKind->SetKind(0);
        const QSignalBlocker block(m_pRtf);
        m_pRtf->Empty();
        m_pKind->setEnabled(false);
        m_pRtf->setEnabled(false);
    }
    ShowEditor();
}

void DDatiDataView::ShowEditor()
{
    const bool enabled = m_pTable != nullptr;
    const int kind = m_pKind->GetKind();
    m_pKind->setVisible(enabled);
    for (int k = 0; k <= 5; ++k) {
        QWidget* editor = EditorOf(k);
        editor->setVisible(enabled && k == kind);
        if (!enabled || k == kind)
            continue;
        switch (k) {
        case DDatiTable::typeRtf: {
            const QSignalBlocker block(m_pRtf);
            m_pRtf->Empty();
            break;
        }
        case DDatiTable::typeText:
            m_pText->SetText(QString());
            break;
        case DDatiTable::typeNum:
            m_pNum->Reset();
            break;
        case DDatiTable::typeDate:
            m_pDate->Reset();
            break;
        case DDatiTable::typeTable: {
            // Only the grid empties: its loading never touches the stored cells.
            DDatiTable::DataEditTable empty;
            m_pGrid->Load(empty, m_pTable, m_lItemId);
            break;
        }
        case DDatiTable::typeCheck:
            m_pCheck->Reset();
            break;
        default:
            break;
        }
    }
    Layout();
    update();
}

int DDatiDataView::SaveValue()
{
    if (!m_pTable || m_bDamaged || IsArchiveReadOnly())
        return 0;
    const int old = m_pTable->m_ValueType.IsNull() ? 0 : int(m_pTable->m_ValueType.GetValue());
    const int kind = m_pKind->GetKind();
    if (old != kind) {
        // A kind change the user confirmed: the new kind starts from nothing.
        m_pTable->GetValue().RemoveAll();
        m_pTable->SetValue();
    }
    m_pTable->m_ValueType = quint8(kind);
    switch (kind) {
    case DDatiTable::typeRtf: {
        DDatiTable::DataEditRtf value;
        m_pRtf->GetDataRTF(value.rtf);
        m_pRtf->GetDataText(value.strText, 255);
        return m_pTable->WriteValue(value);
    }
    case DDatiTable::typeText:
        return m_pTable->WriteValue(m_pText->toPlainText());
    case DDatiTable::typeNum:
        m_pNum->Commit();
        return m_pTable->WriteValue(m_pNum->m_Data);
    case DDatiTable::typeDate:
        m_pDate->Commit();
        return m_pTable->WriteValue(m_pDate->m_Data);
    case DDatiTable::typeCheck:
        m_pCheck->UpdateData(true);
        return m_pTable->WriteValue(m_pCheck->m_Data);
    case DDatiTable::typeTable: {
        // Block 1 belongs to the documents: it travels unchanged.
        DDatiTable::DataEditTable value;
        if (old == DDatiTable::typeTable)
            m_pTable->ReadValue(value);
        m_pGrid->Save(value);
        return m_pTable->WriteValue(value);
    }
    default:
        return 1;
    }
}

int DDatiDataView::Save()
{
    if (!m_pTable || !m_lItemId || m_bDamaged || IsArchiveReadOnly())
        return 0;
    const bool table = m_pKind->GetKind() == DDatiTable::typeTable;
    if (table && !m_pGrid->MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        return 0;
    try {
        m_pTable->Move(m_lItemId);
        m_pTable->Edit();
        if (!SaveValue()) {
            m_pTable->CancelUpdate();
            return 0;
        }
        m_pTable->Update();
    } catch (const DException&) {
        m_pTable->CancelUpdate();
        throw;
    }
    if (table)
        m_pGrid->Tidy();
    m_pTable->Move(m_lItemId);
    if (m_pPraedia)
        m_pPraedia->SetModify(0);
    return 1;
}

void DDatiDataView::Layout()
{
    if (!m_pRtf || !m_pGrid)
        return;
    const int width = this->width();
    m_pKind->setGeometry(0, 0, width, m_nBarHeight);
    const QRect below(0, m_nBarHeight, width, std::max(height() - m_nBarHeight, 0));
    for (int k = 0; k <= 5; ++k)
        EditorOf(k)->setGeometry(below);
}

void DDatiDataView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Layout();
}

void DDatiDataView::paintEvent(QPaintEvent*)
{
    static const QString message = PraediaLoadString(PraediaString::NoItems);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const QRect area = rect().adjusted(8, 8, -8, -8);
    const QRect needed = painter.boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, message);
    painter.drawText(area.adjusted(0, (area.height() - needed.height()) / 2, 0, 0),
        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, message);
}

// ---- notes pane ----------------------------------------------------------------------

DDatiNameView::DDatiNameView(QWidget* parent, const DDockingPaneCreateContext& context)
    : DDatiNameView(parent, DPraediaFromContext(context))
{
}

DDatiNameView::DDatiNameView(QWidget* parent, DPraedia* praedia)
    : QWidget(parent)
    , m_pPraedia(praedia)
{
    Create();
}

DDatiNameView::~DDatiNameView()
{
    ModifyStructSinkRemove(this);
}

void DDatiNameView::Create()
{
    m_pRtf = new Scriba(this);
    m_pRtf->setObjectName(QStringLiteral("100"));
    m_pRtf->SetEditorProperty(Scriba::s_lpszPropertyCmdMsgParent, 1);
    connect(m_pRtf, &QTextEdit::textChanged, this, [this] {
        if (m_pPraedia && !m_pRtf->signalsBlocked())
            m_pPraedia->SetModify(1);
    });
    if (archiveReadOnly(m_pPraedia)) {
        m_pRtf->SetReadOnly(1);
    } else {
        ModifyStructSinkAdd(this);
        OnSinkUpdate(ModifyStructGetSinkServer(), 0);
    }
}

void DDatiNameView::OnSinkUpdate(DSinkServer* server, long)
{
    if (ModifyStructIsSinkServer(server))
        m_pRtf->SetReadOnly(ModifyStructGetState() ? 0 : 1);
}

void DDatiNameView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_pRtf->setGeometry(rect());
}
