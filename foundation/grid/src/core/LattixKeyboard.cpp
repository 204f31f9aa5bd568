// The keyboard table shared by every grid: key combinations that become the
// grid's navigation and editing commands. The user's own table is kept under
// "Grid"/"Accel" as the table's entries back to back, six bytes each (flags,
// a filler byte, the virtual-key code and the command id, both 16-bit little
// endian); without it the built-in table applies.
//
// Keys are named by their virtual-key codes so that a stored table means the
// same keys on every platform; VirtualKey() maps Qt's keys onto them.

#include <lattix/LattixCore.h>

#include <QKeyEvent>
#include <QSettings>

namespace {

enum : unsigned char {
    FVIRTKEY = 0x01,
    FNOINVERT = 0x02,
    FSHIFT = 0x04,
    FCONTROL = 0x08,
    FALT = 0x10
};

std::vector<LattixCore::Accel> g_table;
bool g_bCustom = false;
bool g_bLoaded = false;

unsigned short VirtualKey(const QKeyEvent* event)
{
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0x09;
    case Qt::Key_Backspace:
        return 0x08;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 0x0D;
    case Qt::Key_Escape:
        return 0x1B;
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_PageUp:
        return 0x21;
    case Qt::Key_PageDown:
        return 0x22;
    case Qt::Key_End:
        return 0x23;
    case Qt::Key_Home:
        return 0x24;
    case Qt::Key_Left:
        return 0x25;
    case Qt::Key_Up:
        return 0x26;
    case Qt::Key_Right:
        return 0x27;
    case Qt::Key_Down:
        return 0x28;
    case Qt::Key_Insert:
        return 0x2D;
    case Qt::Key_Delete:
        return 0x2E;
    case Qt::Key_Plus:
        return keypad ? 0x6B : 0xBB;
    case Qt::Key_Minus:
        return keypad ? 0x6D : 0xBD;
    case Qt::Key_Asterisk:
        return keypad ? 0x6A : 0;
    case Qt::Key_Slash:
        return keypad ? 0x6F : 0xBF;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return static_cast<unsigned short>(0x70 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return static_cast<unsigned short>(key);
    return 0;
}

void LoadTable()
{
    if (g_bLoaded)
        return;
    LattixCore::KeyInit();
}

} // namespace

std::vector<LattixCore::Accel> LattixCore::KeyDefaultTable()
{
    const unsigned char v = FVIRTKEY | FNOINVERT;
    return {
        {static_cast<unsigned char>(v | FCONTROL), 0x6D, cmdCollapseRow},
        {static_cast<unsigned char>(v | FCONTROL), 0x6B, cmdExpandRow},
        {v, 0x0D, cmdEdit},
        {static_cast<unsigned char>(v | FCONTROL), 0x23, cmdLastCell},
        {static_cast<unsigned char>(v | FCONTROL), 0x24, cmdFirstCell},
        {v, 0x09, cmdNextCell},
        {static_cast<unsigned char>(v | FSHIFT), 0x09, cmdPrevCell},
        {static_cast<unsigned char>(v | FCONTROL), 0x22, cmdLastRow},
        {static_cast<unsigned char>(v | FCONTROL), 0x21, cmdFirstRow},
        {v, 0x28, cmdNextRow},
        {v, 0x22, cmdNextPage},
        {v, 0x21, cmdPrevPage},
        {v, 0x26, cmdPrevRow},
    };
}

void LattixCore::KeyInit()
{
    g_bLoaded = true;
    const QByteArray stored = QSettings().value(QStringLiteral("Grid/Accel")).toByteArray();
    if (!stored.isEmpty() && stored.size() % 6 == 0) {
        g_table.clear();
        const auto* bytes = reinterpret_cast<const unsigned char*>(stored.constData());
        for (qsizetype i = 0; i < stored.size(); i += 6) {
            Accel accel;
            accel.flags = static_cast<unsigned char>(bytes[i] & 0x7F);
            accel.key = static_cast<unsigned short>(bytes[i + 2] | (bytes[i + 3] << 8));
            accel.cmd = static_cast<unsigned short>(bytes[i + 4] | (bytes[i + 5] << 8));
            g_table.push_back(accel);
        }
        g_bCustom = true;
    } else {
        g_table = KeyDefaultTable();
        g_bCustom = false;
    }
}

void LattixCore::KeySave()
{
    QSettings settings;
    // An emptied table cannot stand: the next start takes the built-in keys.
    if (!g_bCustom || g_table.empty()) {
        settings.remove(QStringLiteral("Grid/Accel"));
        return;
    }
    QByteArray bytes;
    for (const Accel& accel : g_table) {
        bytes.append(static_cast<char>(accel.flags));
        bytes.append('\0');
        bytes.append(static_cast<char>(accel.key & 0xFF));
        bytes.append(static_cast<char>(accel.key >> 8));
        bytes.append(static_cast<char>(accel.cmd & 0xFF));
        bytes.append(static_cast<char>(accel.cmd >> 8));
    }
    settings.setValue(QStringLiteral("Grid/Accel"), bytes);
}

void LattixCore::KeyUninit()
{
    if (g_bLoaded)
        KeySave();
    g_table.clear();
    g_bCustom = false;
    g_bLoaded = false;
}

const std::vector<LattixCore::Accel>& LattixCore::GetAccelerator()
{
    LoadTable();
    return g_table;
}

void LattixCore::SetAccelerator(const std::vector<Accel>& table)
{
    g_bLoaded = true;
    g_table = table;
    g_bCustom = true;
}

bool LattixCore::IsAcceleratorCustom()
{
    return g_bCustom;
}

unsigned short LattixCore::KeyVirtualKey(const QKeyEvent* event)
{
    return VirtualKey(event);
}

unsigned LattixCore::KeyTranslate(const QKeyEvent* event)
{
    LoadTable();
    const unsigned short key = VirtualKey(event);
    if (!key)
        return 0;
    unsigned char flags = FVIRTKEY;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if ((mods & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab)
        flags |= FSHIFT;
    if (mods & Qt::ControlModifier)
        flags |= FCONTROL;
    if (mods & Qt::AltModifier)
        flags |= FALT;
    for (const Accel& accel : g_table)
        if (accel.key == key && (accel.flags & (FVIRTKEY | FSHIFT | FCONTROL | FALT)) == flags)
            return accel.cmd;
    return 0;
}

int LattixCore::TranslateAccelerator(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return 0;
    if (const unsigned cmd = KeyTranslate(event)) {
        EventOnCommand(cmd);
        return 1;
    }
    const int key = event->key();
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (!IsFocusNull() && !m_pEdit && !modifierOnly && !(event->modifiers() & Qt::AltModifier))
        BeginEdit(0, 0);
    return 0;
}
