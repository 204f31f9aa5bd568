#include <lattix/LattixCore.h>
#include <lattix/LattixOrderDialog.h>

#include <kernix/DResourceLanguage.h>

#include "core/LattixStrings.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

LattixOrderDialog::LattixOrderDialog(LattixCore* grid, QWidget* parent)
    : QDialog(parent)
    , m_pGrid(grid)
    , m_pSettable(new QListWidget(this))
    , m_pSet(new QListWidget(this))
    , m_pDirection(new QPushButton(QStringLiteral(">"), this))
{
    setWindowTitle(LattixLoadString(LattixString::OrderDialogTitle));
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(LattixLoadString(LattixString::OrderSettable), this), 0, 0);
    layout->addWidget(m_pSettable, 1, 0);
    auto* arrows = new QHBoxLayout;
    auto* down = new QPushButton(QStringLiteral("\u2193"), this);
    auto* up = new QPushButton(QStringLiteral("\u2191"), this);
    arrows->addWidget(down);
    arrows->addWidget(up);
    layout->addLayout(arrows, 2, 0);
    layout->addWidget(new QLabel(LattixLoadString(LattixString::OrderSet), this), 3, 0);
    layout->addWidget(m_pSet, 4, 0);
    auto* side = new QVBoxLayout;
    auto* setUp = new QPushButton(QStringLiteral("\u2191"), this);
    auto* setDown = new QPushButton(QStringLiteral("\u2193"), this);
    side->addWidget(setUp);
    side->addWidget(setDown);
    side->addWidget(m_pDirection);
    side->addStretch();
    layout->addLayout(side, 4, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    DResourceLanguage::SetPropertySheetText(buttons);
    layout->addWidget(buttons, 5, 0, 1, 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &LattixOrderDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LattixOrderDialog::reject);
    connect(down, &QPushButton::clicked, this, &LattixOrderDialog::MoveDown);
    connect(up, &QPushButton::clicked, this, &LattixOrderDialog::MoveUp);
    connect(setUp, &QPushButton::clicked, this, &LattixOrderDialog::MoveSetUp);
    connect(setDown, &QPushButton::clicked, this, &LattixOrderDialog::MoveSetDown);
    connect(m_pSettable, &QListWidget::itemDoubleClicked, this, &LattixOrderDialog::MoveDown);
    connect(m_pSet, &QListWidget::itemDoubleClicked, this, &LattixOrderDialog::MoveUp);
    connect(m_pDirection, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = m_pSet->currentItem();
        if (!item) {
            ChooseDirection(0);
            return;
        }
        const int id = item->data(Qt::UserRole).toInt();
        QList<int> list;
        if (id == 0)
            list << 1 << -1;
        else if (!m_pGrid->ColIsNull(m_pGrid->ColFindId(id)))
            m_pGrid->ColGetOrderList(m_pGrid->ColFindId(id), list);
        else
            return;
        QMenu menu(this);
        for (int direction : list) {
            const QString text = id == 0
                ? LattixCore::OrderInsertOrderName(direction, true)
                : m_pGrid->ColGetOrderName(m_pGrid->ColFindId(id), direction, true);
            menu.addAction(text)->setData(direction);
        }
        if (QAction* chosen
            = menu.exec(m_pDirection->mapToGlobal(QPoint(m_pDirection->width(), 0))))
            ChooseDirection(chosen->data().toInt());
    });

    LattixOrderState* state = m_pGrid->OrderGetState();
    for (int i = 0; state && i < state->Count(); ++i) {
        const LattixOrderState::OrderItem_t& key = (*state)[i];
        if (key.column == 0 && !m_pGrid->OrderCanInsert())
            continue;
        if (key.column != 0) {
            const int col = m_pGrid->ColFindId(key.column);
            if (m_pGrid->ColIsNull(col) || !m_pGrid->ColIsSortable(col))
                continue;
        }
        auto* item = new QListWidgetItem(SetText(key.column, key.type), m_pSet);
        item->setData(Qt::UserRole, key.column);
        m_directions[key.column] = key.type;
    }
    if (m_pGrid->OrderCanInsert() && !m_directions.contains(0))
        (new QListWidgetItem(PlainText(0), m_pSettable))->setData(Qt::UserRole, 0);
    for (int col = 0; col < m_pGrid->ColCount(); ++col) {
        const int id = m_pGrid->ColGet(col)->GetId();
        if (m_directions.contains(id) || !m_pGrid->ColIsSortable(col))
            continue;
        (new QListWidgetItem(PlainText(id), m_pSettable))->setData(Qt::UserRole, id);
    }
}

LattixOrderDialog::~LattixOrderDialog() = default;

QString LattixOrderDialog::PlainText(int id) const
{
    if (id == 0)
        return LattixCore::OrderInsertName();
    const int col = m_pGrid->ColFindId(id);
    return m_pGrid->ColIsNull(col) ? QString() : m_pGrid->ColGet(col)->GetTitleName();
}

QString LattixOrderDialog::SetText(int id, int direction) const
{
    QString name;
    if (id == 0) {
        name = LattixCore::OrderInsertOrderName(direction, false);
    } else {
        const int col = m_pGrid->ColFindId(id);
        if (m_pGrid->ColIsNull(col))
            return QString();
        name = m_pGrid->ColGetOrderName(col, direction, false);
    }
    return name.isEmpty() ? PlainText(id) : PlainText(id) + QStringLiteral(" [") + name + u']';
}

void LattixOrderDialog::MoveDown()
{
    QListWidgetItem* item = m_pSettable->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    delete item;
    auto* added = new QListWidgetItem(SetText(id, 1), m_pSet);
    added->setData(Qt::UserRole, id);
    m_directions[id] = 1;
    m_pSet->setCurrentItem(added);
}

void LattixOrderDialog::MoveUp()
{
    QListWidgetItem* item = m_pSet->currentItem();
    if (!item)
        return;
    const int id = item->data(Qt::UserRole).toInt();
    delete item;
    m_directions.remove(id);
    auto* added = new QListWidgetItem(PlainText(id), m_pSettable);
    added->setData(Qt::UserRole, id);
    m_pSettable->setCurrentItem(added);
}

void LattixOrderDialog::MoveSetUp()
{
    const int row = m_pSet->currentRow();
    if (row <= 0)
        return;
    QListWidgetItem* item = m_pSet->takeItem(row);
    m_pSet->insertItem(row - 1, item);
    m_pSet->setCurrentItem(item);
}

void LattixOrderDialog::MoveSetDown()
{
    const int row = m_pSet->currentRow();
    if (row < 0 || row >= m_pSet->count() - 1)
        return;
    QListWidgetItem* item = m_pSet->takeItem(row);
    m_pSet->insertItem(row + 1, item);
    m_pSet->setCurrentItem(item);
}

void LattixOrderDialog::ChooseDirection(int direction)
{
    QListWidgetItem* item = m_pSet->currentItem();
    if (!item) {
        LattixResourceLanguage().MessageBoxA(LattixString::OrderSelectSet, DMB::OK);
        return;
    }
    const int id = item->data(Qt::UserRole).toInt();
    if (direction == 0 || (id != 0 && m_pGrid->ColIsNull(m_pGrid->ColFindId(id))))
        return;
    m_directions[id] = direction;
    item->setText(SetText(id, direction));
}

void LattixOrderDialog::accept()
{
    LattixOrderState* state = m_pGrid->OrderGetState();
    if (state) {
        // Added from the last to the first: each Add goes in front.
        state->RemoveAll();
        for (int row = m_pSet->count() - 1; row >= 0; --row) {
            const int id = m_pSet->item(row)->data(Qt::UserRole).toInt();
            state->Add(id, m_directions.value(id, 1));
        }
        m_pGrid->Sort();
    }
    QDialog::accept();
}

// ---- The grid's side
// -----------------------------------------------------------------------------

void LattixCore::OrderView()
{
    if (!m_pOrderState)
        return;
    LoseFocusEdit();
    LattixOrderDialog dialog(this, m_pWnd);
    dialog.exec();
    SetFocusEdit();
}
