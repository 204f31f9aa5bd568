// The highlighter dialog with its grid, the property dialog of one highlighter
// and the highlighter filter.

#include <archivi/DEvidenziatori.h>

#include <archivi/Archivi.h>
#include <archivi/DArchiviRegisteredNames.h>
#include <archivi/DFilterView.h>

#include "FilterInternal.h"

#include <kernix/DException.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DRibbonControl.h>

#include <tabex/TabexDatabase.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace archivi_filters;

namespace {

enum : int { imageVisible = 0, imageHidden = 1, imageRoot = 2 };
constexpr long kRed = 255;

// The filter's images: a mark, the mark crossed out for a hidden highlighter,
// and the root's stack of marks.
QList<QPixmap> images()
{
    auto paint = [](int kind) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::darkGray, 1));
        if (kind == imageRoot) {
            p.setBrush(QColor(255, 230, 0));
            p.drawRect(2, 2, 10, 5);
            p.setBrush(QColor(120, 220, 80));
            p.drawRect(4, 8, 10, 5);
        } else {
            p.setBrush(QColor(255, 230, 0));
            p.drawRect(2, 4, 12, 8);
            if (kind == imageHidden) {
                p.setPen(QPen(Qt::red, 2));
                p.drawLine(2, 14, 14, 2);
            }
        }
        return pixmap;
    };
    return {paint(imageVisible), paint(imageHidden), paint(imageRoot)};
}

} // namespace

// ---- the grid and the dialog ----

DEvidenziatoriGrid::DEvidenziatoriGrid(QWidget* parent)
    : LattixDB(parent)
{
    auto* color = new LattixDBColorColumn;
    color->dbSetColumn(QStringLiteral("Color"), 0);
    auto* name = new LattixDBTextColumn;
    name->dbSetColumn(QStringLiteral("Nome"), 0);
    auto* visible = new LattixDBBoolColumn;
    visible->dbSetColumn(QStringLiteral("Visible"), 0);
    auto* lock = new LattixDBBoolColumn;
    lock->dbSetColumn(QStringLiteral("Lock"), 0);
    auto* print = new LattixDBBoolColumn;
    print->dbSetColumn(QStringLiteral("Print"), 0);
    ColAddBound(1, color, ArchiviLoadString(strColore), 50);
    ColAddBound(2, name, ArchiviLoadString(15005), 70);
    ColAddBound(3, visible, ArchiviLoadString(strVisibile), 40);
    ColAddBound(4, lock, ArchiviLoadString(strBloccato), 40);
    ColAddBound(5, print, ArchiviLoadString(strStampa), 40);
    ColSetAutoResize(true);
}

DEvidenziatoriGrid::~DEvidenziatoriGrid() = default;

DEvidenziatoriDlg::DEvidenziatoriDlg(
    TabexDatabase* database, long archive, unsigned char listType, QWidget* parent)
    : QDialog(parent)
    , m_table(database)
{
    setWindowTitle(ArchiviLoadString(strEvidenziatori));
    m_pGrid = new DEvidenziatoriGrid(this);
    m_pGrid->setObjectName(QStringLiteral("grid"));
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pGrid, 1);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    resize(420, 300);
    m_table.Open(archive, listType);
    m_pGrid->dbLoad(&m_table, 0x40F);
}

DEvidenziatoriDlg::~DEvidenziatoriDlg()
{
    // The grid lets go of the table before the table closes.
    delete m_pGrid;
    m_pGrid = nullptr;
}

int DEvidenziatori::Show(
    TabexDatabase* database, long archive, unsigned char listType, QWidget* parent)
{
    try {
        DEvidenziatoriDlg dialog(database, archive, listType, parent);
        dialog.exec();
    } catch (const DException&) {
    }
    return 1;
}

// ---- the property dialog ----

DEvidenziatoriFilterPropDlg::DEvidenziatoriFilterPropDlg(
    DEvidenziatoriFilter* filter, DFilterDBTree::CommandType type)
    : QDialog(filter ? filter->GetView() : nullptr)
    , m_pFilter(filter)
    , m_nType(type)
{
    if (filter && filter->GetRecordset())
        m_bReadOnly = filter->IsReadOnly() != 0;
    m_pColor = new QPushButton(this);
    m_pColor->setObjectName(QStringLiteral("color"));
    connect(m_pColor, &QPushButton::clicked, this, &DEvidenziatoriFilterPropDlg::OnColor);
    m_pName = new QLineEdit(this);
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->setMaxLength(80);
    m_pVisible = new QCheckBox(ArchiviLoadString(strVisibile), this);
    m_pLock = new QCheckBox(ArchiviLoadString(strBloccato), this);
    m_pPrint = new QCheckBox(ArchiviLoadString(strStampa), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Colore:"), m_pColor);
    form->addRow(QStringLiteral("Nome:"), m_pName);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pVisible);
    layout->addWidget(m_pLock);
    layout->addWidget(m_pPrint);
    layout->addWidget(buttons);
}

DEvidenziatoriFilterPropDlg::~DEvidenziatoriFilterPropDlg() = default;

void DEvidenziatoriFilterPropDlg::SetColor(long color)
{
    m_lColor = color;
    if (!m_pColor)
        return;
    QPixmap swatch(32, 12);
    swatch.fill(color < 0 ? QColor(Qt::white) : DEvidenziatori::ToColor(color));
    m_pColor->setIcon(QIcon(swatch));
}

void DEvidenziatoriFilterPropDlg::OnColor()
{
    const QColor chosen = QColorDialog::getColor(
        m_lColor < 0 ? QColor(Qt::white) : DEvidenziatori::ToColor(m_lColor), this);
    if (chosen.isValid())
        SetColor(DEvidenziatori::FromColor(chosen));
}

void DEvidenziatoriFilterPropDlg::showEvent(QShowEvent* event)
{
    setWindowTitle(
        ArchiviLoadString(m_nType == DFilterDBTree::cmdEdit ? strProprietaDi : strInserimentoDi)
        + (m_pFilter ? m_pFilter->GetTitle() : QString()));
    SetColor(m_lColor);
    m_pName->setText(m_strName);
    m_pVisible->setChecked(m_bVisible != 0);
    m_pLock->setChecked(m_bLock != 0);
    m_pPrint->setChecked(m_bPrint != 0);
    for (QWidget* w :
        std::initializer_list<QWidget*> {m_pColor, m_pName, m_pVisible, m_pLock, m_pPrint, m_pOk})
        w->setEnabled(!m_bReadOnly);
    QDialog::showEvent(event);
}

void DEvidenziatoriFilterPropDlg::accept()
{
    m_strName = m_pName->text();
    m_bVisible = m_pVisible->isChecked() ? 1 : 0;
    m_bLock = m_pLock->isChecked() ? 1 : 0;
    m_bPrint = m_pPrint->isChecked() ? 1 : 0;
    QDialog::accept();
}

// ---- the filter ----

DEvidenziatoriFilter::DEvidenziatoriFilter()
{
    SetImageList(images());
    SetImageInfo(1, imageVisible);
    SetRecordsetColumns(QString(), QStringLiteral("Nome"), QString());
    SetDefaultNullItem();
    SetClipFormat(DRegisterClipboardFormat(QStringLiteral("BrontelEvidenziatori")));
}

DEvidenziatoriFilter::~DEvidenziatoriFilter() = default;

void DEvidenziatoriFilter::SetFilterData(DFilterTreeData* data, TabexDatabase* database,
    long archive, unsigned char listType, int editable)
{
    if (GetRecordset() && (archive != m_lArchive || listType != m_nListType))
        CloseRecordset();
    m_lArchive = archive;
    m_nListType = listType;
    DFilterDBTree::SetFilterData(data, database, editable);
}

void DEvidenziatoriFilter::OnCreate()
{
    DFilterDBTree::OnCreate();
    GetView()->SetItemImage(GetRootItem(), imageRoot);
    GetView()->SetItemCommand(GetRootItem(), menuRoot);
}

int DEvidenziatoriFilter::OpenRecordset()
{
    if (GetRecordset())
        return 1;
    if (!GetDatabase())
        return 0;
    auto table = std::make_unique<DEvidenziatoriTable>(GetDatabase());
    try {
        table->Open(m_lArchive, m_nListType);
    } catch (const DException& e) {
        ReportError(e);
        return 0;
    }
    SetRecordset(std::move(table));
    return 1;
}

void DEvidenziatoriFilter::OnItemSetAttrib(QTreeWidgetItem* item)
{
    if (!item || !GetView())
        return;
    const long id = GetIdItem(item);
    bool visible = true;
    auto* table = dynamic_cast<DEvidenziatoriTable*>(GetRecordset());
    if (id && table) {
        try {
            table->Move(id);
            DEvidenziatori::Evidenziatore record;
            table->GetEvidenziatore(record);
            visible = record.bVisible != 0;
            if (record.lColor >= 0)
                GetView()->SetItemBackColor(item, DEvidenziatori::ToColor(record.lColor));
            // Red text marks a hidden highlighter, except on its own red.
            if (!visible && record.lColor != kRed) {
                m_setRedText.insert(id);
                GetView()->SetItemColor(item, DEvidenziatori::ToColor(kRed));
            } else {
                m_setRedText.remove(id);
            }
        } catch (const DException&) {
        }
    }
    GetView()->SetItemImage(item, GetImage(0) + (visible ? 0 : 1));
}

void DEvidenziatoriFilter::SetTreeItemColor()
{
    DFilterDBTree::SetTreeItemColor();
    if (!GetView())
        return;
    for (long id : std::as_const(m_setRedText))
        if (QTreeWidgetItem* item = GetItemOfId(id))
            if (!GetView()->GetItemColor(item).isValid())
                GetView()->SetItemColor(item, DEvidenziatori::ToColor(kRed));
}

QDialog* DEvidenziatoriFilter::GetEditDialog(CommandType type, long id)
{
    auto dialog = std::make_unique<DEvidenziatoriFilterPropDlg>(this, type);
    auto* table = dynamic_cast<DEvidenziatoriTable*>(GetRecordset());
    if (type == cmdEdit && table) {
        try {
            table->Move(id);
            DEvidenziatori::Evidenziatore record;
            table->GetEvidenziatore(record);
            dialog->m_lColor = record.lColor;
            dialog->m_strName = record.strName;
            dialog->m_bVisible = record.bVisible;
            dialog->m_bLock = record.bLock;
            dialog->m_bPrint = record.bPrint;
        } catch (const DException& e) {
            ReportError(e);
            return nullptr;
        }
    }
    return dialog.release();
}

void DEvidenziatoriFilter::WriteEditDialog(QDialog* dialog)
{
    auto* property = dynamic_cast<DEvidenziatoriFilterPropDlg*>(dialog);
    auto* table = dynamic_cast<DEvidenziatoriTable*>(GetRecordset());
    if (!property || !table)
        return;
    DEvidenziatori::Evidenziatore record;
    record.lColor = property->m_lColor;
    record.strName = property->m_strName;
    record.bVisible = property->m_bVisible;
    record.bLock = property->m_bLock;
    record.bPrint = property->m_bPrint;
    table->SetEvidenziatore(record);
}

void DEvidenziatoriFilter::Show()
{
    DEvidenziatori::Show(GetDatabase(), m_lArchive, m_nListType, GetView());
    // Always: the dialog edits the table without telling anyone.
    Load();
    OnDataChange();
    if (DSinkServer* server = GetSinkServer())
        server->SinkAdvise(long(0), this);
}

int DEvidenziatoriFilter::OnItemCommand(QTreeWidgetItem* item, unsigned id)
{
    if (id == idShow) {
        if (!IsReadOnly())
            Show();
        return 1;
    }
    return DFilterDBTree::OnItemCommand(item, id);
}

int DEvidenziatoriFilter::OnItemCommandUpdate(
    QTreeWidgetItem* item, unsigned id, DCommandUpdateEvent* update)
{
    if (id == idShow) {
        if (update)
            update->Enable(!IsReadOnly());
        return 1;
    }
    return DFilterDBTree::OnItemCommandUpdate(item, id, update);
}
