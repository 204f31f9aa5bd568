// The keyboard dialog and its key-capture box.

#include <lattix/LattixKeyboard.h>

#include "core/LattixStrings.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The Qt key of a virtual-key code, for its name.
int QtKeyOf(unsigned short vk)
{
    switch (vk) {
    case 0x08:
        return Qt::Key_Backspace;
    case 0x09:
        return Qt::Key_Tab;
    case 0x0D:
        return Qt::Key_Return;
    case 0x1B:
        return Qt::Key_Escape;
    case 0x20:
        return Qt::Key_Space;
    case 0x21:
        return Qt::Key_PageUp;
    case 0x22:
        return Qt::Key_PageDown;
    case 0x23:
        return Qt::Key_End;
    case 0x24:
        return Qt::Key_Home;
    case 0x25:
        return Qt::Key_Left;
    case 0x26:
        return Qt::Key_Up;
    case 0x27:
        return Qt::Key_Right;
    case 0x28:
        return Qt::Key_Down;
    case 0x2D:
        return Qt::Key_Insert;
    case 0x2E:
        return Qt::Key_Delete;
    case 0x6A:
    case 0x6B:
    case 0x6D:
    case 0x6F:
    case 0xBB:
    case 0xBD:
    case 0xBF:
        return 0;
    default:
        break;
    }
    if (vk >= 0x70 && vk <= 0x87)
        return Qt::Key_F1 + (vk - 0x70);
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    return -1;
}

QString VirtualKeyName(unsigned short vk)
{
    switch (vk) {
    case 0x6A:
        return QStringLiteral("Num *");
    case 0x6B:
        return QStringLiteral("Num +");
    case 0x6D:
        return QStringLiteral("Num -");
    case 0x6F:
        return QStringLiteral("Num /");
    case 0xBB:
        return QStringLiteral("+");
    case 0xBD:
        return QStringLiteral("-");
    case 0xBF:
        return QStringLiteral("/");
    default:
        break;
    }
    const int key = QtKeyOf(vk);
    return key > 0 ? QKeySequence(key).toString(QKeySequence::NativeText) : QString();
}

QString ModifierNames(bool shift, bool ctrl, bool alt)
{
    QString name;
    if (shift)
        name += QKeySequence(Qt::Key_Shift).toString(QKeySequence::NativeText) + QLatin1Char('+');
    if (ctrl)
        name += QKeySequence(Qt::Key_Control).toString(QKeySequence::NativeText) + QLatin1Char('+');
    if (alt)
        name += QKeySequence(Qt::Key_Alt).toString(QKeySequence::NativeText) + QLatin1Char('+');
    return name;
}

bool SameKeys(const LattixCore::Accel& a, const LattixCore::Accel& b)
{
    return a.key == b.key && (a.flags & 0x1C) == (b.flags & 0x1C);
}

} // namespace

// ---- LattixHotKey ------------------------------------------------------------------------

LattixHotKey::LattixHotKey(QWidget* parent)
    : QLineEdit(parent)
{
}

void LattixHotKey::Clear()
{
    m_accel = LattixCore::Accel();
    clear();
}

bool LattixHotKey::event(QEvent* event)
{
    // Tab is a key to capture here, not a move to the next control.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LattixHotKey::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool alt = mods & Qt::AltModifier;
    const int key = event->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt) {
        m_accel = LattixCore::Accel();
        setText(ModifierNames(shift, ctrl, alt));
        Q_EMIT AccelChanged();
        return;
    }
    LattixCore::Accel accel;
    accel.flags = static_cast<unsigned char>(
        0x03 | (shift || key == Qt::Key_Backtab ? 0x04 : 0) | (ctrl ? 0x08 : 0) | (alt ? 0x10 : 0));
    accel.key = LattixCore::KeyVirtualKey(event);
    if (!accel.key || VirtualKeyName(accel.key).isEmpty()) {
        m_accel = LattixCore::Accel();
        clear();
        Q_EMIT AccelChanged();
        return;
    }
    m_accel = accel;
    setText(LattixKeyboard::KeyName(accel));
    Q_EMIT AccelChanged();
}

void LattixHotKey::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_accel.key) {
        const Qt::KeyboardModifiers mods = event->modifiers();
        setText(ModifierNames(
            mods & Qt::ShiftModifier, mods & Qt::ControlModifier, mods & Qt::AltModifier));
    }
}

// ---- LattixKeyboard -----------------------------------------------------------------------

const std::vector<LattixKeyboard::Command_t>& LattixKeyboard::Commands()
{
    static const std::vector<Command_t> commands = {
        {49601, 1527, 1542},
        {49602, 1528, 1543},
        {49608, 1530, 1545},
        {49606, 1529, 1544},
        {49600, 1531, 1546},
        {49603, 1532, 1547},
        {49607, 1533, 1548},
        {49609, 1534, 1549},
        {49610, 1536, 1551},
        {49605, 1535, 1550},
        {49632, 4030, 4032},
        {49103, 1538, 1553},
        {49104, 1539, 1554},
        {57643, 1540, 1555},
        {49114, 4034, 4039},
        {49116, 4038, 4040},
    };
    return commands;
}

QString LattixKeyboard::KeyName(const LattixCore::Accel& accel)
{
    return ModifierNames(accel.flags & 0x04, accel.flags & 0x08, accel.flags & 0x10)
        + VirtualKeyName(accel.key);
}

LattixKeyboard::LattixKeyboard(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Tastiera"));
    m_pCategory = new QComboBox(this);
    m_pCategory->addItem(LattixLoadString(1526), 0);
    m_pCommands = new QListWidget(this);
    m_pKeys = new QListWidget(this);
    m_pKeys->setSortingEnabled(true);
    m_pHotKey = new LattixHotKey(this);
    m_pCurrent = new QLabel(this);
    m_pDescription = new QLabel(this);
    m_pDescription->setWordWrap(true);
    m_pAssign = new QPushButton(QStringLiteral("Assegna"), this);
    m_pRemove = new QPushButton(QStringLiteral("Rimuovi"), this);
    m_pReset = new QPushButton(QStringLiteral("Ripristina"), this);
    m_pAssign->setEnabled(false);
    m_pRemove->setEnabled(false);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Categoria:"), this), 0, 0);
    grid->addWidget(m_pCategory, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Comandi:"), this), 2, 0);
    grid->addWidget(m_pCommands, 3, 0, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Tasti assegnati:"), this), 0, 1);
    grid->addWidget(m_pKeys, 1, 1, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nuovo Tasto:"), this), 4, 1);
    grid->addWidget(m_pHotKey, 5, 1);
    grid->addWidget(m_pCurrent, 6, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(m_pAssign);
    side->addWidget(m_pRemove);
    side->addWidget(m_pReset);
    side->addStretch();
    grid->addLayout(side, 1, 2, 6, 1);
    auto* description = new QGroupBox(QStringLiteral("Descrizione"), this);
    auto* descriptionLayout = new QVBoxLayout(description);
    descriptionLayout->addWidget(m_pDescription);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Annulla"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(description);
    layout->addWidget(buttons);

    for (const LattixCore::Accel& accel : LattixCore::GetAccelerator()) {
        m_table.push_back(accel);
        m_numbers.push_back(++m_nLastNumber);
    }
    for (size_t i = 0; i < Commands().size(); ++i) {
        auto* item = new QListWidgetItem(LattixLoadString(Commands()[i].name), m_pCommands);
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    connect(m_pCommands, &QListWidget::currentRowChanged, this, [this](int) { FillKeys(); });
    connect(m_pKeys, &QListWidget::currentRowChanged, this,
        [this](int row) { m_pRemove->setEnabled(row >= 0); });
    connect(m_pHotKey, &LattixHotKey::AccelChanged, this, &LattixKeyboard::OnHotKey);
    connect(m_pAssign, &QPushButton::clicked, this, &LattixKeyboard::OnAssign);
    connect(m_pRemove, &QPushButton::clicked, this, &LattixKeyboard::OnRemove);
    connect(m_pReset, &QPushButton::clicked, this, &LattixKeyboard::OnReset);
    m_pCommands->setCurrentRow(0);
}

LattixKeyboard::~LattixKeyboard() = default;

void LattixKeyboard::FillKeys()
{
    m_pKeys->clear();
    m_pRemove->setEnabled(false);
    const int row = m_pCommands->currentRow();
    if (row < 0)
        return;
    const Command_t& command = Commands()[row];
    for (size_t i = 0; i < m_table.size(); ++i) {
        if (m_table[i].cmd != command.id)
            continue;
        auto* item = new QListWidgetItem(KeyName(m_table[i]), m_pKeys);
        item->setData(Qt::UserRole, m_numbers[i]);
    }
    m_pKeys->setCurrentRow(-1);
    m_pDescription->setText(LattixLoadString(command.description));
}

void LattixKeyboard::OnHotKey()
{
    if (!m_pHotKey->HasAccel()) {
        m_pCurrent->clear();
        m_pAssign->setEnabled(false);
        return;
    }
    QString names;
    for (const LattixCore::Accel& accel : m_table) {
        if (!SameKeys(accel, m_pHotKey->GetAccel()))
            continue;
        for (const Command_t& command : Commands())
            if (command.id == accel.cmd)
                names += LattixLoadString(command.name);
    }
    if (!names.isEmpty()) {
        m_pCurrent->setText(QStringLiteral("Assegnamento Corrente:\n") + names);
        m_pAssign->setEnabled(false);
    } else {
        m_pCurrent->setText(QStringLiteral("[Non Assegnato]"));
        m_pAssign->setEnabled(true);
    }
}

void LattixKeyboard::OnAssign()
{
    const int row = m_pCommands->currentRow();
    if (row < 0 || !m_pHotKey->HasAccel())
        return;
    LattixCore::Accel accel = m_pHotKey->GetAccel();
    accel.cmd = static_cast<unsigned short>(Commands()[row].id);
    m_table.push_back(accel);
    m_numbers.push_back(++m_nLastNumber);
    auto* item = new QListWidgetItem(KeyName(accel), m_pKeys);
    item->setData(Qt::UserRole, m_nLastNumber);
    m_pHotKey->Clear();
    m_pCurrent->clear();
    m_pAssign->setEnabled(false);
}

void LattixKeyboard::OnRemove()
{
    QListWidgetItem* item = m_pKeys->currentItem();
    if (!item)
        return;
    const int number = item->data(Qt::UserRole).toInt();
    for (size_t i = 0; i < m_numbers.size(); ++i) {
        if (m_numbers[i] == number) {
            m_numbers.erase(m_numbers.begin() + static_cast<std::ptrdiff_t>(i));
            m_table.erase(m_table.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    delete item;
    m_pRemove->setEnabled(false);
}

void LattixKeyboard::OnReset()
{
    m_table.clear();
    m_numbers.clear();
    for (const LattixCore::Accel& accel : LattixCore::KeyDefaultTable()) {
        m_table.push_back(accel);
        m_numbers.push_back(++m_nLastNumber);
    }
    m_pHotKey->Clear();
    m_pCurrent->clear();
    m_pAssign->setEnabled(false);
    FillKeys();
}

void LattixKeyboard::accept()
{
    LattixCore::SetAccelerator(m_table);
    LattixCore::KeySave();
    QDialog::accept();
}
