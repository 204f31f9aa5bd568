#include <lattix/LattixProperty.h>

#include <kernix/DRegistry.h>
#include <lattix/LattixColumn.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixKeyboard.h>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kIdRole = Qt::UserRole + 1;

// One attribute item: caption id, caption, whether it reads the row (else the
// column) attributes, and its bit.
struct AttribItem
{
    int id;
    const char* caption;
    bool row;
    unsigned bit;
};

constexpr AttribItem kRowItems[] = {
    {4121, "Visualizza numeri", true, 0x40},
    {4122, "Ridimensiona righe", true, 0x100},
    {4123, "Ridimensiona intestazione righe", false, 0x200},
};

constexpr AttribItem kColItems[] = {
    {4125, "Ridimensiona colonne", false, 0x100},
    {4124, "Ridimensiona intestazione colonne", true, 0x200},
    {4126, "Sposta colonne", false, 0x400},
    {4127, "Copia/incolla colonne", false, 0x20},
};

} // namespace

LattixProperty::LattixProperty(LattixCore* grid, QWidget* parent)
    : QDialog(parent)
    , m_pGrid(grid)
    , m_pPropertyGrid(new QTreeWidget(this))
{
    setWindowTitle(QString::fromUtf8("Proprietà"));
    setSizeGripEnabled(true);
    m_bAutoResize = grid->ColIsAutoResize();
    m_pPropertyGrid->setHeaderHidden(true);
    m_pPropertyGrid->setColumnCount(2);

    const unsigned row = grid->RowGetAttrib();
    const unsigned col = grid->ColGetAttrib();
    const unsigned rowDef = grid->RowGetDefaultAttrib();
    const unsigned colDef = grid->ColGetDefaultAttrib();
    auto addAttrib = [&](QTreeWidgetItem* category, const AttribItem& a) {
        const unsigned value = a.row ? row : col;
        const unsigned defaults = a.row ? rowDef : colDef;
        return AddYesNo(category, a.id, QString::fromUtf8(a.caption), (value & a.bit) != 0,
            (defaults & a.bit) != 0);
    };

    QTreeWidgetItem* general = AddCategory(QStringLiteral("Generale"));
    auto* version
        = new QTreeWidgetItem(general, {QStringLiteral("Versione"), QStringLiteral("2.0")});
    version->setData(0, kIdRole, 4120);
    version->setFlags(Qt::ItemIsEnabled);
    DConfigRegistry config;
    AddYesNo(general, 4041, QStringLiteral("Abilita rollover"), LattixCore::s_bRollover,
        config.GetProfileIntA(QStringLiteral("Grid"), QStringLiteral("Rollover"), 1) != 0);

    QTreeWidgetItem* rows = AddCategory(QStringLiteral("Righe"));
    for (const AttribItem& a : kRowItems)
        addAttrib(rows, a);
    QTreeWidgetItem* copy
        = AddYesNo(rows, 4128, QStringLiteral("Copia/incolla righe"), (row & 0x20) != 0,
            (rowDef & 0x20) != 0, QStringLiteral("Abilita la copia e l'incolla di righe."));
    AddYesNo(copy, 4129, QStringLiteral("Taglia righe"), (row & 0x4000) != 0,
        (rowDef & 0x4000) != 0 && (row & 0x20) != 0, QStringLiteral("Abilita il taglia di righe."));
    QTreeWidgetItem* select = AddYesNo(
        rows, 4130, QStringLiteral("Seleziona righe"), (row & 0x10) != 0, (rowDef & 0x10) != 0);
    AddYesNo(select, 4131, QStringLiteral("Drag&Drop righe"), (row & 0x80) != 0,
        (rowDef & 0x80) != 0 && (row & 0x10) != 0);

    QTreeWidgetItem* cols = AddCategory(QStringLiteral("Colonne"));
    for (const AttribItem& a : kColItems)
        addAttrib(cols, a);
    AddYesNo(cols, 1038, QStringLiteral("Edita RTF nella cella"), (col & 0x8000) == 0, true);
    AddYesNo(cols, 4142, QStringLiteral("Autoridimensiona le colonne"), m_bAutoResize, true);
    auto* fixed = new QTreeWidgetItem(cols, {QStringLiteral("Colonne iniziali fisse")});
    fixed->setData(0, kIdRole, 1048);
    m_pFixed = new QSpinBox(m_pPropertyGrid);
    m_pFixed->setRange(0, 9999);
    m_pFixed->setValue(grid->ColGetFixed());
    m_pFixed->setEnabled(!m_bAutoResize);
    m_pPropertyGrid->setItemWidget(fixed, 1, m_pFixed);
    AddYesNo(cols, 4136, QStringLiteral("Ripristina dimensioni colonne"), false, true);
    AddYesNo(cols, 4138, QStringLiteral("Ripristina ordine colonne"), false, true);
    AddYesNo(cols, 4139, QStringLiteral("Ripristina nomi colonne"), false, true);

    m_pPropertyGrid->expandAll();
    m_pPropertyGrid->resizeColumnToContents(0);
    connect(m_pPropertyGrid, &QTreeWidget::itemChanged, this, &LattixProperty::OnItemChanged);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annulla"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QPushButton* keyboard
        = buttons->addButton(QStringLiteral("Tastiera..."), QDialogButtonBox::ActionRole);
    connect(keyboard, &QPushButton::clicked, this, [this] {
        LattixKeyboard dialog(this);
        dialog.exec();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pPropertyGrid);
    layout->addWidget(buttons);
    if (!DLoadWindowPlacement(this, QStringLiteral("LattixProperty")))
        resize(560, 420);
}

void LattixProperty::done(int result)
{
    DSaveWindowPlacement(this, QStringLiteral("LattixProperty"));
    QDialog::done(result);
}

LattixProperty::~LattixProperty() = default;

QTreeWidgetItem* LattixProperty::AddCategory(const QString& caption)
{
    auto* item = new QTreeWidgetItem(m_pPropertyGrid, {caption});
    item->setFlags(Qt::ItemIsEnabled);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

QTreeWidgetItem* LattixProperty::AddYesNo(QTreeWidgetItem* parent, int id, const QString& caption,
    bool value, bool editable, const QString& description)
{
    auto* item = new QTreeWidgetItem(parent, {caption});
    item->setData(0, kIdRole, id);
    item->setCheckState(0, value ? Qt::Checked : Qt::Unchecked);
    if (!description.isEmpty())
        item->setToolTip(0, description);
    SetEditable(item, editable);
    return item;
}

void LattixProperty::SetEditable(QTreeWidgetItem* item, bool editable)
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    item->setFlags(flags);
}

QTreeWidgetItem* LattixProperty::FindItem(int id) const
{
    for (QTreeWidgetItemIterator it(m_pPropertyGrid); *it; ++it)
        if ((*it)->data(0, kIdRole).toInt() == id)
            return *it;
    return nullptr;
}

bool LattixProperty::IsOn(int id) const
{
    QTreeWidgetItem* item = FindItem(id);
    return item && item->checkState(0) == Qt::Checked;
}

// Children that depend on a parent option follow it at once.
void LattixProperty::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0)
        return;
    const int id = item->data(0, kIdRole).toInt();
    const bool on = item->checkState(0) == Qt::Checked;
    if (id == 4128 && m_pGrid->RowHasDefaultAttrib(0x4000))
        SetEditable(FindItem(4129), on);
    else if (id == 4130 && m_pGrid->RowHasDefaultAttrib(0x80))
        SetEditable(FindItem(4131), on);
    else if (id == 4142)
        m_pFixed->setEnabled(!on);
}

void LattixProperty::accept()
{
    LattixCore* grid = m_pGrid;
    grid->StateLock();
    QDialog::accept();

    DConfigRegistry config;
    if (config.GetProfileIntA(QStringLiteral("Grid"), QStringLiteral("Rollover"), 1) != 0) {
        const bool rollover = IsOn(4041);
        LattixCore::s_bRollover = rollover;
        DRegistry(DRegistry::CurrentUser)
            .WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("Rollover"), rollover ? 1 : 0);
    }

    unsigned row = grid->RowGetAttrib();
    unsigned col = grid->ColGetAttrib();
    const unsigned rowDef = grid->RowGetDefaultAttrib();
    const unsigned colDef = grid->ColGetDefaultAttrib();
    auto put = [](unsigned& attrib, unsigned bit, bool on) {
        attrib = on ? (attrib | bit) : (attrib & ~bit);
    };
    // Options the owner did not grant are never written, whatever the item shows.
    auto apply = [&](const AttribItem& a) {
        if (((a.row ? rowDef : colDef) & a.bit) != 0)
            put(a.row ? row : col, a.bit, IsOn(a.id));
    };
    for (const AttribItem& a : kRowItems)
        apply(a);
    for (const AttribItem& a : kColItems)
        apply(a);
    if (rowDef & 0x20) {
        put(row, 0x20, IsOn(4128));
        put(row, 0x4000, IsOn(4128) && IsOn(4129));
    }
    if (rowDef & 0x10) {
        put(row, 0x10, IsOn(4130));
        put(row, 0x80, IsOn(4130) && IsOn(4131));
    }
    const bool rtfInPlace = IsOn(1038);
    put(col, 0x8000, !rtfInPlace);
    config.WriteProfileInt(
        QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), rtfInPlace ? 1 : 0);

    grid->RowResetAttrib(0xFFFF);
    grid->RowSetAttrib(row);
    grid->ColResetAttrib(0xFFFF);
    grid->ColSetAttrib(col);
    if (IsOn(4138))
        grid->ColOrder();
    if (IsOn(4136))
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->ColSetSize(c, grid->ColGet(c)->GetDefaultWidth());
    if (IsOn(4139))
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->ColGet(c)->SetTitle(grid->ColGet(c)->GetDefaultTitle());
    grid->ColSetAutoResize(IsOn(4142));
    const int fixed = m_pFixed->value();
    if (fixed >= 0 && fixed < grid->ColCount() && fixed != grid->ColGetFixed())
        grid->ColSetFixed(fixed);

    grid->StateUnlock();
    grid->StateChange();
    grid->RowReload(true);
    if (QWidget* window = grid->GetWnd())
        window->update();
}

int LattixPropertyRun(LattixCore* grid)
{
    LattixProperty dialog(grid, grid->GetWnd());
    return dialog.exec();
}
