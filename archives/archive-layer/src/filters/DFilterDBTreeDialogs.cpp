// The dialog of a row's code and description, and the radio filters.

#include <archivi/DFilterDBTree.h>

#include <archivi/Archivi.h>
#include <archivi/DFilterView.h>
#include <archivi/ScribaChange.h>

#include "FilterInternal.h"

#include <kernix/DArchive.h>
#include <kernix/DByteBuffer.h>
#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>
#include <kernix/DStringBuffer.h>

#include <scriba/ScribaFrameEdit.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexRecordset.h>

#include <archivi/DArchiviDatabase.h>

#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/DMenu.h>

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

using namespace archivi_filters;

// ---- property dialog ----

DFilterDBTreePropertyDlg::DFilterDBTreePropertyDlg(
    DFilterDBTree* filter, DFilterDBTree::CommandType type, long id)
    : QDialog(filter ? filter->GetView() : nullptr)
    , m_pRtf(new DByteBuffer)
    , m_pFilter(filter)
    , m_nType(type)
    , m_lId(id)
{
    m_strCaption
        = ArchiviLoadString(type == DFilterDBTree::cmdEdit ? strProprietaDi : strInserimentoDi)
        + (filter ? filter->GetTitle() : QString());
    if (filter && filter->GetRecordset() && !filter->GetRecordset()->CanUpdate())
        m_bReadOnly = true;
    Build();
}

DFilterDBTreePropertyDlg::DFilterDBTreePropertyDlg(QWidget* parent)
    : QDialog(parent)
    , m_pRtf(new DByteBuffer)
{
    m_strCaption = ArchiviLoadString(strProprieta);
    Build();
}

DFilterDBTreePropertyDlg::~DFilterDBTreePropertyDlg()
{
    delete m_pRtf;
}

void DFilterDBTreePropertyDlg::Build()
{
    m_pCode = new QLineEdit(this);
    m_pCode->setObjectName(QStringLiteral("code"));
    m_pDescription = new QLineEdit(this);
    m_pDescription->setObjectName(QStringLiteral("description"));
    m_pEdita = new QPushButton(QStringLiteral("Edita"), this);
    m_pEdita->setObjectName(QStringLiteral("edita"));
    connect(m_pEdita, &QPushButton::clicked, this, &DFilterDBTreePropertyDlg::OnEdita);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Codice:"), m_pCode);
    auto* row = new QHBoxLayout;
    row->addWidget(m_pDescription, 1);
    row->addWidget(m_pEdita);
    form->addRow(QStringLiteral("Descrizione:"), row);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void DFilterDBTreePropertyDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(m_strCaption);
    m_pCode->setText(m_strCodice);
    m_pDescription->setText(m_strDescrizione);
    m_pCode->setEnabled(!m_bReadOnly);
    m_pOk->setEnabled(!m_bReadOnly);
    m_pEdita->setEnabled(!m_bReadOnly);
    if (m_bRtf) {
        m_pEdita->show();
        m_pDescription->setEnabled(false);
    } else {
        m_pEdita->hide();
        m_pDescription->setEnabled(!m_bReadOnly);
        m_pDescription->setMaxLength(m_nLimit > 0 ? m_nLimit : 32767);
    }
    QDialog::showEvent(event);
}

int DFilterDBTreePropertyDlg::DoModal()
{
    return exec();
}

void DFilterDBTreePropertyDlg::OnEdita()
{
    ScribaFrameInfo info;
    info.SetReadText(m_nLimit > 0 ? unsigned(m_nLimit) : 0xFFFFFFFF, 0);
    if (m_bReadOnly)
        info.SetReadOnly();
    if (ScribaFrameEdit(*m_pRtf, ArchiviLoadString(strDescrizione), &info, this)) {
        m_strDescrizione = info.GetText();
        m_pDescription->setText(m_strDescrizione);
    }
}

void DFilterDBTreePropertyDlg::accept()
{
    m_strCodice = m_pCode->text();
    m_strDescrizione = m_pDescription->text();
    if (m_pFilter && !m_pFilter->CheckEditDialog(this, m_nType, m_lId))
        return;
    QDialog::accept();
}

int DEditCodeAndDescription(QWidget* parent, const QString& caption, QString& code,
    DByteBuffer& rtf, QString* description, int limit)
{
    DFilterDBTreePropertyDlg dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_strCodice = code;
    if (description)
        dialog.m_strDescrizione = *description;
    *dialog.m_pRtf = rtf;
    dialog.m_bRtf = 1;
    dialog.SetDescrizioneLimit(limit);
    if (dialog.DoModal() == QDialog::Rejected)
        return 0;
    rtf = *dialog.m_pRtf;
    code = dialog.m_strCodice;
    if (description)
        *description = dialog.m_strDescrizione;
    return 1;
}

int DEditCodeAndDescription(
    QWidget* parent, const QString& caption, QString& code, QString& description, int limit)
{
    DFilterDBTreePropertyDlg dialog(parent);
    dialog.m_strCaption = caption;
    dialog.m_strCodice = code;
    dialog.m_strDescrizione = description;
    dialog.m_bRtf = 0;
    dialog.SetDescrizioneLimit(limit);
    if (dialog.DoModal() == QDialog::Rejected)
        return 0;
    code = dialog.m_strCodice;
    description = dialog.m_strDescrizione;
    return 1;
}

// ---- radio filters ----

int DFilterDBRadioData::Select(int& result, long id)
{
    if (!result || !IsApplied())
        return 0;
    result = id == m_lId ? 1 : 0;
    return 1;
}

int DFilterDBRadioData::Select(int& result, TabexLongColumn& column)
{
    column.Load(1);
    return Select(result, column.GetValue());
}

DArchive& operator<<(DArchive& ar, const DFilterDBRadioData& data)
{
    ar << quint8(10) << qint32(data.m_lId);
    return ar;
}

DArchive& operator>>(DArchive& ar, DFilterDBRadioData& data)
{
    quint8 version = 0;
    qint32 id = 0;
    try {
        ar >> version >> id;
    } catch (...) {
        data.Reset();
        throw;
    }
    data.m_lId = id;
    return ar;
}

DFilterDBRadio::DFilterDBRadio()
{
    RegisterMenus();
}

DFilterDBRadio::~DFilterDBRadio() = default;

void DFilterDBRadio::SetFilterData(
    DFilterDBRadioData* data, TabexRecordset* recordset, int editable)
{
    SetFilterDataInternal(data);
    m_pRecordset = recordset;
    m_nFlags = editable ? (m_nFlags | 1) : (m_nFlags & ~1);
}

void DFilterDBRadio::SetRecordsetColumns(
    const QString& code, const QString& description, const QString& rtf)
{
    m_strCodeColumn = code;
    m_strDescriptionColumn = description;
    m_strRtfColumn = rtf;
    if (!code.isEmpty() && !description.isEmpty())
        m_strTextItem = QStringLiteral("#%1# - #%2#").arg(code, description);
    else if (!code.isEmpty() || !description.isEmpty())
        m_strTextItem = QStringLiteral("#%1#").arg(code.isEmpty() ? description : code);
}

void DFilterDBRadio::SinkSetServer(DSinkServer* server)
{
    if (m_pSinkServer)
        m_pSinkServer->SinkRemoveClient(this);
    m_pSinkServer = server;
    if (server)
        server->SinkAddClient(this);
}

void DFilterDBRadio::SetClipFormat(const QString& format)
{
    m_strClipFormat = format;
}

int DFilterDBRadio::IsReadOnly()
{
    return !m_pRecordset || !m_pRecordset->GetDatabase()
            || m_pRecordset->GetDatabase()->IsReadOnly()
        ? 1
        : 0;
}

unsigned DFilterDBRadio::CommandItem(long)
{
    return IsEditable() ? unsigned(menuItem) : 0u;
}

QString DFilterDBRadio::TextItem(TabexRecordset* recordset, const TabexBookmark& bookmark)
{
    if (m_strTextItem.isEmpty() || !recordset)
        return QString();
    recordset->MoveBookmark(bookmark);
    QString text = m_strTextItem;
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = text.indexOf(QLatin1Char('#'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('#'), open + 1);
        if (close < 0)
            break;
        const QVariant value = recordset->GetFieldValue(text.mid(open + 1, close - open - 1));
        const QString shown = value.isNull() ? QString() : value.toString();
        text.replace(open, close - open + 1, shown);
        from = open + shown.size();
    }
    return text.section(QLatin1Char('\n'), 0, 0).section(QLatin1Char('\r'), 0, 0);
}

void DFilterDBRadio::OnCreate()
{
    if (const unsigned menu = CommandItem(0))
        GetView()->SetItemCommand(GetRootItem(), menu);
}

void DFilterDBRadio::GetTooltip(DStringBuffer& text)
{
    if (!GetFilterData()->IsApplied() || !GetView())
        return;
    DFilterItem::GetTooltip(text);
    int index = 0;
    QTreeWidgetItem* chosen = nullptr;
    if (GetView()->GetRadioButton(GetRootItem(), index, chosen) && chosen)
        text += chosen->text(0);
}

void DFilterDBRadio::Load()
{
    DeleteAllItems();
    m_mapItems.clear();
    if (!GetView() || !m_pRecordset)
        return;
    try {
        if (m_pRecordset->IsRecycledSupported())
            m_strRecycledFormat = m_pRecordset->GetRecycledClipboardFormat();
        AddTreeItem(0);
        LoadData();
    } catch (const DException& e) {
        Report(e);
    }
}

void DFilterDBRadio::AddTreeItem(long id)
{
    if (!GetView() || !m_pRecordset)
        return;
    TabexRecordset* rs = m_pRecordset;
    auto insert = [&](const TabexBookmark& b, QTreeWidgetItem* after) {
        QString text;
        try {
            text = TextItem(rs, b);
        } catch (const DException&) {
        }
        const long rowId = rs->GetId(b);
        QTreeWidgetItem* item = GetView()->InsertItemRadioButton(
            text, GetRootItem(), 0, rowId, GetImageLeaf(rowId), after);
        m_mapItems.insert(rowId, item);
        if (const unsigned menu = CommandItem(rowId))
            GetView()->SetItemCommand(item, menu);
        return item;
    };
    const TabexBookmark one = id ? rs->GetBookmark(id) : TabexBookmark();
    if (!one.IsNull()) {
        const TabexBookmark prev = rs->GetPrev(one);
        QTreeWidgetItem* after = prev.IsNull()
            ? DFilterView::ItemFirst
            : m_mapItems.value(rs->GetId(prev), DFilterView::ItemFirst);
        insert(one, after);
        return;
    }
    QTreeWidgetItem* after = DFilterView::ItemFirst;
    for (TabexBookmark b = rs->GetFirst(); !b.IsNull(); b = rs->GetNext(b))
        after = insert(b, after);
}

void DFilterDBRadio::DeleteTreeItem(long id)
{
    QTreeWidgetItem* item = m_mapItems.take(id);
    if (item && GetView())
        GetView()->DeleteItem(item);
}

void DFilterDBRadio::LoadData()
{
    DFilterView* view = GetView();
    if (!view || !GetRootItem())
        return;
    DFilterDBRadioData* data = GetFilterData();
    QTreeWidgetItem* item = data->m_lId ? m_mapItems.value(data->m_lId) : nullptr;
    if (!item)
        item = GetRootItem()->childCount() ? GetRootItem()->child(0) : nullptr;
    if (!item)
        return;
    view->SetRadioButton(item, nullptr);
    if (GetIdItem(item) != data->m_lId) {
        data->m_lId = GetIdItem(item);
        OnFilterChange();
    }
}

int DFilterDBRadio::OnButtonChanged(QTreeWidgetItem* item)
{
    if (!item || item == GetRootItem())
        return 0;
    GetFilterData()->m_lId = GetIdItem(item);
    OnFilterChange();
    return 1;
}

long DFilterDBRadio::OnDataItem(CommandType type, QTreeWidgetItem* item)
{
    if (!m_pRecordset)
        return 0;
    const long id = item && item != GetRootItem() ? GetIdItem(item) : 0;
    std::unique_ptr<QDialog> dialog(GetEditDialog(type, id));
    if (dialog && dialog->exec() != QDialog::Accepted)
        return 0;
    if (type == cmdEdit) {
        m_pRecordset->Move(id);
        m_pRecordset->Edit();
    } else if (type == cmdInsertAt) {
        m_pRecordset->AddNewAt(id);
    } else if (id == 0) {
        m_pRecordset->AddNewFirst(0);
    } else {
        m_pRecordset->AddNewAfter(id);
    }
    try {
        if (dialog)
            WriteEditDialog(dialog.get());
        m_pRecordset->Update();
    } catch (...) {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        throw;
    }
    return m_pRecordset->GetIdValue();
}

QDialog* DFilterDBRadio::GetEditDialog(CommandType type, long id)
{
    if (type != cmdEdit || !m_pRecordset
        || (m_strCodeColumn.isEmpty() && m_strDescriptionColumn.isEmpty()
            && m_strRtfColumn.isEmpty()))
        return nullptr;
    auto* dialog = new DFilterDBTreePropertyDlg(GetView());
    dialog->m_strCaption = ArchiviLoadString(strProprietaDi) + GetTitle();
    dialog->SetReadOnly(!m_pRecordset->CanUpdate());
    dialog->m_bRtf = m_strRtfColumn.isEmpty() ? 0 : 1;
    m_pRecordset->Move(id);
    if (!m_strCodeColumn.isEmpty())
        dialog->m_strCodice = m_pRecordset->GetFieldValue(m_strCodeColumn).toString();
    if (!m_strDescriptionColumn.isEmpty()) {
        dialog->m_strDescrizione = m_pRecordset->GetFieldValue(m_strDescriptionColumn).toString();
        const unsigned limit = DescriptionLimit(*m_pRecordset, m_strDescriptionColumn);
        dialog->SetDescrizioneLimit(limit == 0xFFFFFFFFu ? -1 : int(limit));
    }
    if (!m_strRtfColumn.isEmpty()) {
        const QByteArray bytes = m_pRecordset->GetFieldValue(m_strRtfColumn).toByteArray();
        dialog->m_pRtf->SetData(bytes.constData(), unsigned(bytes.size()));
    }
    return dialog;
}

void DFilterDBRadio::WriteEditDialog(QDialog* dialog)
{
    auto* property = dynamic_cast<DFilterDBTreePropertyDlg*>(dialog);
    if (!property || !m_pRecordset)
        return;
    if (!m_strCodeColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strCodeColumn, property->m_strCodice);
    if (!m_strDescriptionColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strDescriptionColumn, property->m_strDescrizione);
    if (!m_strRtfColumn.isEmpty())
        m_pRecordset->SetFieldValue(m_strRtfColumn, property->m_pRtf->ToByteArray());
}

int DFilterDBRadio::WriteTextItem(const QString&)
{
    return 0;
}

int DFilterDBRadio::PropertyItem(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem() || IsLabelProperty())
        return 0;
    if (!run)
        return 1;
    long id = 0;
    try {
        id = OnDataItem(cmdEdit, item);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
    if (!id)
        return 0;
    SetItemTextOf(item, id);
    OnDataChange();
    OnItemSetAttrib(item);
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemEdit, id, m_pRecordset, this);
    return 1;
}

void DFilterDBRadio::SetItemTextOf(QTreeWidgetItem* item, long id)
{
    QString text;
    try {
        text = TextItem(m_pRecordset, m_pRecordset->GetBookmark(id));
    } catch (const DException&) {
    }
    GetView()->SetItemText(item, text);
}

int DFilterDBRadio::OnBeginLabelEdit(QTreeWidgetItem* item)
{
    return IsLabelProperty() && IsEditable() && !IsReadOnly() && item && item != GetRootItem() ? 1
                                                                                               : 0;
}

int DFilterDBRadio::OnEndLabelEdit(QTreeWidgetItem* item, const QString& text)
{
    if (!OnBeginLabelEdit(item))
        return 0;
    const long id = GetIdItem(item);
    try {
        m_pRecordset->Move(id);
        m_pRecordset->Edit();
        if (!WriteTextItem(text)) {
            m_pRecordset->CancelUpdate();
            return 0;
        }
        m_pRecordset->Update();
        SetItemTextOf(item, id);
    } catch (const DException& e) {
        if (m_pRecordset->IsUpdate())
            m_pRecordset->CancelUpdate();
        Report(e);
        return 0;
    }
    OnDataChange();
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemEdit, id, m_pRecordset, this);
    // The tree already holds the text the row gives.
    return 0;
}

int DFilterDBRadio::RtfFormatAllFont(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || m_strRtfColumn.isEmpty())
        return 0;
    if (!run)
        return 1;
    try {
        if (!m_pRecordset && !OpenRecordset())
            return 0;
        return OnRtfFormatAllFont(item && item != GetRootItem() ? GetIdItem(item) : 0);
    } catch (const DException&) {
        return 0;
    }
}

int DFilterDBRadio::OnRtfFormatAllFont(long id)
{
    // One kind of row only: no element to choose.
    ScribaChange change(GetView());
    if (id)
        change.SetSelect(1, 0);
    if (!change.Ask())
        return 0;
    return ApplyRtfFormatAllFont(change, id);
}

int DFilterDBRadio::ApplyRtfFormatAllFont(ScribaChange& change, long id)
{
    if (!m_pRecordset || m_strRtfColumn.isEmpty())
        return 0;
    QList<long> ids;
    if (change.IsSelect()) {
        if (!id)
            return 0;
        ids << id;
    } else {
        for (TabexBookmark b = m_pRecordset->GetFirst(); !b.IsNull(); b = m_pRecordset->GetNext(b))
            ids << m_pRecordset->GetId(b);
    }
    if (!change.BeginChange(int(ids.size())))
        return 0;
    for (long row : ids) {
        ChangeRichRow(*m_pRecordset, row, m_strRtfColumn, m_strDescriptionColumn, change);
        if (ids.size() > 1 && !change.StepIt())
            return 0;
    }
    change.EndChange();
    return 1;
}

int DFilterDBRadio::AddItem(QTreeWidgetItem* item, CommandType type, int run)
{
    if (!IsEditable() || IsReadOnly() || !item)
        return 0;
    const bool root = item == GetRootItem();
    if (type == cmdInsertAt && root && GetRootItem()->childCount() > 0)
        return 0;
    if (type == cmdInsertAfter && root)
        return 0;
    if (type == cmdEdit)
        return 0;
    if (!run)
        return 1;
    try {
        const long id = OnDataItem(type, item);
        if (!id)
            return 0;
        AddTreeItem(id);
        OnDataChange();
        LoadData();
        if (m_pSinkServer)
            m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, id, m_pRecordset, this);
        if (IsLabelProperty())
            if (QTreeWidgetItem* added = m_mapItems.value(id))
                GetView()->EditLabel(added);
        return 1;
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
}

int DFilterDBRadio::DeleteItem(QTreeWidgetItem* item, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem())
        return 0;
    if (!run)
        return 1;
    if (DResourceLanguage::MessageBoxA(
            ArchiviLoadString(strElimino), DMB::OKCANCEL | DMB::ICONQUESTION)
        != DID::OK)
        return 0;
    const long id = GetIdItem(item);
    try {
        if (m_pSinkServer)
            m_pSinkServer->SinkAdvise(DSinkServer::SinkItemRemove, id, m_pRecordset, this);
        m_pRecordset->Move(id);
        m_pRecordset->Delete();
    } catch (const DException& e) {
        Report(e);
        if (m_pSinkServer)
            m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, id, m_pRecordset, this);
        return 0;
    }
    DeleteTreeItem(id);
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemRemoveEnd, 0, m_pRecordset, this);
    OnDataChange();
    LoadData();
    return 1;
}

int DFilterDBRadio::MoveItem(QTreeWidgetItem* item, MoveType type, int run)
{
    if (!IsEditable() || IsReadOnly() || !item || item == GetRootItem() || !GetIdItem(item))
        return 0;
    DFilterView* view = GetView();
    QTreeWidgetItem* prev = view->GetPrevSiblingItem(item);
    QTreeWidgetItem* next = view->GetNextSiblingItem(item);
    if (type == moveUp ? !prev : !(next && GetIdItem(next)))
        return 0;
    if (!run)
        return 1;
    const long id = GetIdItem(item);
    long after = 0;
    if (type == moveUp) {
        QTreeWidgetItem* two = view->GetPrevSiblingItem(prev);
        after = two ? GetIdItem(two) : 0;
    } else {
        after = GetIdItem(next);
    }
    try {
        if (!m_pRecordset->ReParent(id, after, 0))
            return 0;
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
    DeleteTreeItem(id);
    AddTreeItem(id);
    if (QTreeWidgetItem* moved = m_mapItems.value(id))
        view->SelectItem(moved);
    OnDataChange();
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemReparent, id, m_pRecordset, this);
    LoadData();
    return 1;
}

long DFilterDBRadio::OnCopy(
    TabexRecordset* source, const TabexBookmark& bookmark, TabexRecordset* target, long after)
{
    source->MoveBookmark(bookmark);
    const QStringList skip {source->GetIdName(), source->GetInsOrderName(),
        source->GetIdParentName(), source->GetArchiveName()};
    QList<QPair<QString, QVariant>> values;
    for (long i = 0; i < source->CountField(); ++i) {
        TabexFieldInfo info;
        source->GetFieldInfo(i, info, 0xFFFFFFFF);
        bool special = false;
        for (const QString& s : skip)
            if (!s.isEmpty() && s.compare(info.name, Qt::CaseInsensitive) == 0)
                special = true;
        if (!special)
            values.append({info.name, source->GetFieldValue(i)});
    }
    if (after == 0)
        target->AddNewFirst(0);
    else
        target->AddNewAfter(after);
    for (const auto& [name, value] : values)
        if (target->GetFieldIndex(name) >= 0)
            target->SetFieldValue(name, value);
    target->Update();
    return target->GetIdValue();
}

int DFilterDBRadio::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    switch (id) {
    case DFilterDBTree::idInsert:
        AddItem(item, cmdInsertAt, 1);
        return 1;
    case DFilterDBTree::idInsertAfter:
        AddItem(item, cmdInsertAfter, 1);
        return 1;
    case DFilterDBTree::idDelete:
        DeleteItem(item, 1);
        return 1;
    case DFilterDBTree::idMoveUp:
        MoveItem(item, moveUp, 1);
        return 1;
    case DFilterDBTree::idMoveDown:
        MoveItem(item, moveDown, 1);
        return 1;
    case DFilterDBTree::idCopy:
        CopyItem(item, 1);
        return 1;
    case DFilterDBTree::idPaste:
        PasteItem(item, 1);
        return 1;
    case DFilterDBTree::idRecycled:
        RecycledItem(item, 1);
        return 1;
    case DFilterDBTree::idRtfFormat:
        RtfFormatAllFont(item, 1);
        return 1;
    case DFilterDBTree::idProperty:
        PropertyItem(item, 1);
        return 1;
    default:
        return DFilterItem::OnItemCommand(item, id);
    }
}

int DFilterDBRadio::OnItemCommandMenu(QTreeWidgetItem* item, DMenu& menu, QPoint&)
{
    if (!RecycledItem(item, 0))
        menu.DeleteItem(DFilterDBTree::idRecycled);
    if (!RtfFormatAllFont(item, 0))
        menu.DeleteItem(DFilterDBTree::idRtfFormat);
    if (IsLabelProperty())
        menu.DeleteItem(DFilterDBTree::idProperty);
    return 1;
}

int DFilterDBRadio::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    int enable = -1;
    switch (id) {
    case DFilterDBTree::idInsert:
        enable = AddItem(item, cmdInsertAt, 0);
        break;
    case DFilterDBTree::idInsertAfter:
        enable = AddItem(item, cmdInsertAfter, 0);
        break;
    case DFilterDBTree::idDelete:
        enable = DeleteItem(item, 0);
        break;
    case DFilterDBTree::idMoveUp:
        enable = MoveItem(item, moveUp, 0);
        break;
    case DFilterDBTree::idMoveDown:
        enable = MoveItem(item, moveDown, 0);
        break;
    case DFilterDBTree::idCopy:
        enable = CopyItem(item, 0);
        break;
    case DFilterDBTree::idPaste:
        enable = PasteItem(item, 0);
        break;
    case DFilterDBTree::idRecycled:
        enable = RecycledItem(item, 0);
        if (update && enable && m_pRecordset)
            update->SetCheck(m_pRecordset->IsRecycledDialogShow());
        break;
    case DFilterDBTree::idRtfFormat:
        enable = RtfFormatAllFont(item, 0);
        break;
    case DFilterDBTree::idProperty:
        enable = PropertyItem(item, 0);
        break;
    default:
        return DFilterItem::OnItemCommandUpdate(item, id, update);
    }
    if (update)
        update->Enable(enable != 0);
    return 1;
}

void DFilterDBRadio::OnSinkUpdate(DSinkServer* server, long hint)
{
    if (!GetView())
        return;
    const DSinkServer::SinkItemData_t* item = server ? server->SinkGetItemData() : nullptr;
    if (!item) {
        if (hint == 0)
            Load();
        return;
    }
    switch (item->event) {
    case DSinkServer::SinkItemRemove:
        DeleteTreeItem(item->id);
        LoadData();
        break;
    case DSinkServer::SinkItemAdd:
        AddTreeItem(item->id);
        break;
    case DSinkServer::SinkItemEdit:
        if (QTreeWidgetItem* i = m_mapItems.value(item->id))
            GetView()->SetItemText(i, TextItem(m_pRecordset, m_pRecordset->GetBookmark(item->id)));
        break;
    case DSinkServer::SinkItemReparent:
        DeleteTreeItem(item->id);
        AddTreeItem(item->id);
        LoadData();
        break;
    default:
        break;
    }
}

// ---- clipboard, drag and drop, recycle bin ----

void DFilterDBRadio::SerializeItem(DDataSource& source, long id)
{
    TabexDatabase* database = m_pRecordset ? m_pRecordset->GetDatabase() : nullptr;
    if (database)
        source << *database;
    else
        source << TabexDatabase();
    source << qint32(m_pRecordset ? m_pRecordset->GetArchiveDefault() : 0) << qint32(1)
           << qint32(id);
}

int DFilterDBRadio::DeserializeItem(
    DDataObject& data, TabexDatabase& database, long& archive, long& id)
{
    qint32 value = 0;
    qint32 kind = 0;
    data >> database >> value;
    archive = value;
    data >> kind >> value;
    id = value;
    return 1;
}

TabexDatabase* DFilterDBRadio::OnFindOpenDatabase(const TabexDatabase& identity)
{
    for (TabexDatabase* database : DArchiviGetDatabaseList())
        if (database && database->IsOpen() && database->IsSame(identity))
            return database;
    return nullptr;
}

int DFilterDBRadio::CopyItem(QTreeWidgetItem* item, int run)
{
    if (!item || item == GetRootItem() || !GetIdItem(item) || m_strClipFormat.isEmpty()
        || !m_pRecordset)
        return 0;
    if (!run)
        return 1;
    DDataSource source(1, GetRootItem()->text(0) + QStringLiteral(": ") + item->text(0));
    SerializeItem(source, GetIdItem(item));
    source.CloseData(m_strClipFormat);
    return 1;
}

int DFilterDBRadio::PasteItem(QTreeWidgetItem* item, int run)
{
    if (m_strClipFormat.isEmpty() || !item || !IsEditable() || IsReadOnly()
        || !DClipboard::IsFormatAvailable(m_strClipFormat))
        return 0;
    if (!run)
        return 1;
    DDataObject data;
    data.AttachClipboard();
    int moved = 0;
    long id = 0;
    try {
        id = CopyData(data, item, 0, moved);
    } catch (const DException& e) {
        Report(e);
        return 0;
    }
    if (QTreeWidgetItem* pasted = id ? m_mapItems.value(id) : nullptr)
        GetView()->SelectItem(pasted);
    return id ? 1 : 0;
}

int DFilterDBRadio::RecycledItem(QTreeWidgetItem*, int run)
{
    if (!IsEditable() || IsReadOnly() || !IsRecycledSupported() || !m_pRecordset)
        return 0;
    if (!run)
        return 1;
    try {
        return m_pRecordset->ShowRecycledDialog(GetView());
    } catch (const DException&) {
        return 0;
    }
}

void DFilterDBRadio::OnBeginDrag(QTreeWidgetItem* item)
{
    if (m_strClipFormat.isEmpty() || !item || item == GetRootItem() || !GetView() || !m_pRecordset)
        return;
    const long id = GetIdItem(item);
    if (!id)
        return;
    DDataSource source;
    SerializeItem(source, id);
    source.CloseData(m_strClipFormat);
    source.DoDragDrop(GetView(), Qt::CopyAction);
}

int DFilterDBRadio::OnDragOver(const QMimeData* data, QTreeWidgetItem* item)
{
    if (!data || !item || !IsEditable() || IsReadOnly())
        return 0;
    const bool own = !m_strClipFormat.isEmpty() && data->hasFormat(m_strClipFormat);
    const bool bin = !m_strRecycledFormat.isEmpty() && data->hasFormat(m_strRecycledFormat);
    if (own || bin)
        return int(Qt::CopyAction);
    return DFilterItem::OnDragOver(data, item);
}

int DFilterDBRadio::OnDropEx(const QMimeData* data, int, int allowed, QTreeWidgetItem* item)
{
    if (!data || !item || !IsEditable() || IsReadOnly())
        return 0;
    if (!m_strClipFormat.isEmpty() && data->hasFormat(m_strClipFormat)) {
        const Qt::DropAction effect = DAskDropEffect(Qt::DropActions(allowed));
        if (effect == Qt::IgnoreAction)
            return 0;
        DDataObject object(data);
        int moved = 0;
        long id = 0;
        try {
            id = CopyData(object, item, effect == Qt::MoveAction ? 1 : 0, moved);
        } catch (const DException& e) {
            Report(e);
            return 0;
        }
        if (!id)
            return 0;
        if (QTreeWidgetItem* dropped = m_mapItems.value(id)) {
            GetView()->scrollToItem(dropped);
            GetView()->SelectItem(dropped);
        }
        return moved ? 0 : int(effect);
    }
    if (!m_strRecycledFormat.isEmpty() && data->hasFormat(m_strRecycledFormat))
        return RecycledDrop(data, allowed, item);
    return DFilterItem::OnDropEx(data, 0, allowed, item);
}

bool DFilterDBRadio::Destination(QTreeWidgetItem* target, long& after)
{
    after = 0;
    if (target == GetRootItem()) {
        const TabexBookmark last = m_pRecordset->GetLast();
        after = last.IsNull() ? 0 : m_pRecordset->GetId(last);
        return true;
    }
    if (AddItem(target, cmdInsertAt, 0)) {
        const TabexBookmark prev
            = m_pRecordset->GetPrev(m_pRecordset->GetBookmark(GetIdItem(target)));
        after = prev.IsNull() ? 0 : m_pRecordset->GetId(prev);
        return true;
    }
    DResourceLanguage::MessageBoxA(
        ArchiviLoadString(strNonConsentita), DMB::OK | DMB::ICONEXCLAMATION);
    return false;
}

int DFilterDBRadio::RecycledDrop(const QMimeData* data, int allowed, QTreeWidgetItem* target)
{
    if (!m_pRecordset || !target)
        return 0;
    const Qt::DropAction effect = DAskDropEffect(Qt::DropActions(allowed));
    if (effect == Qt::IgnoreAction)
        return 0;
    DDataObject object(data);
    if (!object.OpenData(m_strRecycledFormat))
        return 0;
    try {
        long after = 0;
        if (!Destination(target, after))
            return 0;
        TabexDatabase identity;
        qint32 archive = 0;
        object >> identity >> archive;
        // Only this recordset's own bin: the drop names rows, not where to
        // take them from.
        if (!m_pRecordset->GetDatabase() || !m_pRecordset->GetDatabase()->IsSame(identity)
            || archive != m_pRecordset->GetArchiveDefault()) {
            DResourceLanguage::MessageBoxA(
                ArchiviLoadString(strAltroCestino), DMB::OK | DMB::ICONEXCLAMATION);
            return 0;
        }
        for (;;) {
            qint32 id = 0;
            object >> id;
            if (id == 0)
                break;
            const long restored = m_pRecordset->RecycledRestore(id, 0, after, 0);
            if (!restored)
                continue;
            after = restored;
            AddTreeItem(restored);
            if (m_pSinkServer)
                m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, restored, m_pRecordset, this);
        }
    } catch (const DException& e) {
        Report(e);
        OnDataChange();
        LoadData();
        return 0;
    }
    OnDataChange();
    LoadData();
    return int(effect);
}

long DFilterDBRadio::CopyData(DDataObject& data, QTreeWidgetItem* target, int move, int& moved)
{
    moved = 0;
    if (m_strClipFormat.isEmpty() || !IsEditable() || IsReadOnly() || !m_pRecordset
        || !data.OpenData(m_strClipFormat))
        return 0;
    TabexDatabase identity;
    long archive = 0;
    long sourceId = 0;
    try {
        if (!DeserializeItem(data, identity, archive, sourceId))
            return 0;
    } catch (const DException&) {
        return 0;
    }
    TabexDatabase* own = m_pRecordset->GetDatabase();
    TabexDatabase* database = own && own->IsSame(identity) ? own : OnFindOpenDatabase(identity);
    // The data names a database; it does not get to open one.
    if (!database || !database->IsOpen())
        return 0;
    long after = 0;
    if (database == own && archive == m_pRecordset->GetArchiveDefault()) {
        if (m_pRecordset->GetBookmark(sourceId).IsNull() || !Destination(target, after))
            return 0;
        if (move) {
            if (after == sourceId)
                return 0;
            if (!m_pRecordset->ReParent(sourceId, after, 0))
                return 0;
            DeleteTreeItem(sourceId);
            AddTreeItem(sourceId);
            if (m_pSinkServer)
                m_pSinkServer->SinkAdvise(
                    DSinkServer::SinkItemReparent, sourceId, m_pRecordset, this);
            OnDataChange();
            LoadData();
            moved = 1;
            return sourceId;
        }
        const long id
            = OnCopy(m_pRecordset, m_pRecordset->GetBookmark(sourceId), m_pRecordset, after);
        AddTreeItem(id);
        if (m_pSinkServer)
            m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, id, m_pRecordset, this);
        OnDataChange();
        LoadData();
        return id;
    }
    // A row of another archive or database: read through a recordset of the
    // same table there.
    TabexRecordset source(database);
    if (!m_pRecordset->GetOpenQuery().isEmpty())
        source.SetOpenQuery(m_pRecordset->GetOpenQuery());
    else
        source.SetOpenTable(m_pRecordset->GetTableName());
    QVariantList parameters = m_pRecordset->GetOpenParameters();
    if (!m_pRecordset->GetArchiveName().isEmpty() && m_pRecordset->GetArchiveDefault()
        && !parameters.isEmpty())
        parameters.removeFirst();
    source.SetOpenFilter(m_pRecordset->GetOpenFilter(), parameters);
    source.SetOpenOrder(m_pRecordset->GetOpenOrder());
    source.SetTree(m_pRecordset->GetIdName(), m_pRecordset->GetIdParentName(),
        m_pRecordset->GetInsOrderName(), m_pRecordset->GetArchiveName());
    if (archive != 0)
        source.SetArchiveDefault(archive);
    source.Open();
    auto close = qScopeGuard([&] {
        try {
            source.Close();
        } catch (const DException&) {
        }
    });
    const TabexBookmark bookmark = source.GetBookmark(sourceId);
    if (bookmark.IsNull() || !Destination(target, after))
        return 0;
    const long id = OnCopy(&source, bookmark, m_pRecordset, after);
    AddTreeItem(id);
    if (m_pSinkServer)
        m_pSinkServer->SinkAdvise(DSinkServer::SinkItemAdd, id, m_pRecordset, this);
    OnDataChange();
    LoadData();
    return id;
}
