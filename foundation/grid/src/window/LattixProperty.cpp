// The property dialog works on copies: every item holds its own value, the grid
// and its theme are touched only by accept(), in one state-locked pass that ends
// with a single state change, so "Annulla" (and colours picked in the popup)
// leave the grid as it was.

#include <lattix/LattixProperty.h>

#include <kernix/DRegistry.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DResourceLanguage.h>
#include <lattix/LattixColumn.h>
#include <lattix/LattixCore.h>
#include <lattix/LattixKeyboard.h>

#include "core/LattixStrings.h"

#include <QActionGroup>
#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// One attribute item: caption id, whether it reads the row (else the column)
// attributes, and its bit.
struct AttribItem
{
    int id;
    bool row;
    unsigned bit;
};

constexpr AttribItem kRowItems[] = {
    {4121, true, 0x40},
    {4122, true, 0x100},
    {4123, false, 0x200},
};

constexpr AttribItem kColItems[] = {
    {4125, false, 0x100},
    {4124, true, 0x200},
    {4126, false, 0x400},
    {4127, false, 0x20},
};

// A theme colour of the "Colori" category: caption id, the sub-category it sits
// in (0: the category itself) and the colour.
struct ColourItem
{
    unsigned id;
    unsigned category;
    LattixThemeColor LattixTheme::*colour;
};

constexpr unsigned kCurrentCell = 15030;
constexpr unsigned kLastCurrentCell = 15031;

const ColourItem kColourItems[] = {
    {4046, 0, &LattixTheme::clrSpace},
    {4047, 0, &LattixTheme::clrCellRowEven},
    {4050, 0, &LattixTheme::clrCellRowEvenText},
    {4058, 0, &LattixTheme::clrCellRowEvenDisabledText},
    {4048, 0, &LattixTheme::clrCelleRowOdd},
    {4051, 0, &LattixTheme::clrCellRowOddText},
    {4059, 0, &LattixTheme::clrCellRowOddDisabledText},
    {4049, 0, &LattixTheme::clrCellBorder},
    {4044, kCurrentCell, &LattixTheme::clrCellRowFocused},
    {4045, kCurrentCell, &LattixTheme::clrCellRowFocusedText},
    {4052, kCurrentCell, &LattixTheme::clrCellFocusedBorder},
    {4056, kCurrentCell, &LattixTheme::clrCellEdit},
    {4057, kCurrentCell, &LattixTheme::clrCellEditText},
    {4053, kLastCurrentCell, &LattixTheme::clrCellRowKillFocused},
    {4054, kLastCurrentCell, &LattixTheme::clrCellRowKillFocusedText},
    {4055, kLastCurrentCell, &LattixTheme::clrCellKillFocusedBorder},
};

// A string of the library split into the item's caption and description.
void SetCaption(QTreeWidgetItem* item, unsigned id)
{
    const QString text = LattixLoadString(id);
    const int cut = text.indexOf(QLatin1Char('\n'));
    item->setText(0, cut < 0 ? text : text.left(cut));
    if (cut >= 0)
        item->setToolTip(0, text.mid(cut + 1));
    item->setData(0, LattixPropertyIdRole, id);
}

// The gradient of a gradient item's swatch, top to bottom, as the grid paints it.
QPixmap GradientSwatch(const QColor& light, const QColor& dark, const QColor& frame, int height)
{
    QPixmap pixmap(20, std::max(height, 8));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QLinearGradient fill(0, 1, 0, pixmap.height() - 2);
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    painter.setPen(frame);
    painter.setBrush(fill);
    painter.drawRect(0, 1, pixmap.width() - 1, pixmap.height() - 3);
    return pixmap;
}

// A small tool-bar picture: the text drawn in the palette's text colour.
QIcon ToolIcon(const QString& text)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(text.size() > 1 ? 8 : 12);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QApplication::palette().color(QPalette::WindowText));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

} // namespace

// ---- Yes/no items ----------------------------------------------------------------

CPropertyItemSiNo::CPropertyItemSiNo(QTreeWidgetItem* parent, unsigned id, bool value)
    : QTreeWidgetItem(parent, Type)
{
    SetCaption(this, id);
    SetValue(value);
    SetReadOnly(false);
}

void CPropertyItemSiNo::SetReadOnly(bool readOnly)
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable;
    if (!readOnly)
        flags |= Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
    setFlags(flags);
}

// ---- Colour items ----------------------------------------------------------------

CPropertyItemColor::CPropertyItemColor(
    QTreeWidgetItem* parent, unsigned id, const LattixThemeColor& colour)
    : CPropertyItemColor(parent, QString(), colour, static_cast<int>(id))
{
    SetCaption(this, id);
}

CPropertyItemColor::CPropertyItemColor(
    QTreeWidgetItem* parent, const QString& caption, const LattixThemeColor& colour, int id)
    : QTreeWidgetItem(parent, Type)
    , m_color(colour)
    , m_standard(colour.GetStandardColor())
{
    setText(0, caption);
    setData(0, LattixPropertyIdRole, id);
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    setText(1, RGBToString(m_color));
    Attach();
}

void CPropertyItemColor::Attach()
{
    QTreeWidget* tree = treeWidget();
    if (!tree || m_pButton)
        return;
    m_pButton = new QToolButton;
    m_pButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_pButton->setAutoRaise(true);
    m_pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QObject::connect(
        m_pButton, &QToolButton::clicked, m_pButton, [this] { OnInplaceButtonDown(); });
    tree->setItemWidget(this, 1, m_pButton);
    Refresh();
}

void CPropertyItemColor::Detach()
{
    if (QTreeWidget* tree = treeWidget(); tree && m_pButton)
        tree->removeItemWidget(this, 1);
    m_pButton = nullptr;
}

void CPropertyItemColor::Refresh()
{
    const QString text = RGBToString(m_color);
    setText(1, text);
    if (!m_pButton)
        return;
    const QColor frame = m_pButton->palette().color(QPalette::WindowText);
    m_pButton->setIcon(QIcon(Swatch(
        m_color.isValid() ? m_color : m_standard, frame, m_pButton->fontMetrics().height())));
    m_pButton->setIconSize(QSize(20, std::max(m_pButton->fontMetrics().height(), 8)));
    m_pButton->setText(text + QStringLiteral("  \u25BE"));
    m_pButton->setEnabled(!m_bReadOnly);
}

void CPropertyItemColor::SetColor(const QColor& colour)
{
    m_color = colour;
    Refresh(); // the text change is the property grid's itemChanged notice
}

void CPropertyItemColor::SetValue(const QString& text)
{
    SetColor(StringToRGB(text));
}

void CPropertyItemColor::ReadBack(LattixThemeColor& colour) const
{
    if (!m_color.isValid() || m_color.rgb() == colour.GetStandardColor().rgb())
        colour.SetDefaultValue();
    else
        colour.SetCustomValue(m_color);
}

void CPropertyItemColor::SetReadOnly(bool readOnly)
{
    m_bReadOnly = readOnly;
    Refresh();
}

void CPropertyItemColor::OnInplaceButtonDown()
{
    QTreeWidget* tree = treeWidget();
    if (m_bReadOnly || !tree)
        return;
    QRect below = tree->visualItemRect(this);
    below.setLeft(tree->header()->sectionPosition(1));
    below.moveTopLeft(tree->viewport()->mapToGlobal(below.topLeft()));
    CPropertyInplaceColor::Show(this, tree->viewport(), below);
    tree->viewport()->update();
}

QString CPropertyItemColor::RGBToString(const QColor& colour)
{
    if (!colour.isValid())
        return QString();
    return QStringLiteral("%1; %2; %3").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

QColor CPropertyItemColor::StringToRGB(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,3})\\s*;\\s*(\\d{1,3})\\s*;\\s*(\\d{1,3})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return QColor();
    int part[3];
    for (int i = 0; i < 3; ++i) {
        part[i] = match.captured(i + 1).toInt();
        if (part[i] > 255)
            return QColor();
    }
    return QColor(part[0], part[1], part[2]);
}

QPixmap CPropertyItemColor::Swatch(const QColor& colour, const QColor& frame, int height)
{
    QPixmap pixmap(20, std::max(height, 8));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(frame);
    painter.setBrush(colour.isValid() ? QBrush(colour) : QBrush());
    painter.drawRect(0, 1, pixmap.width() - 1, pixmap.height() - 3);
    return pixmap;
}

// ---- Gradient items ----------------------------------------------------------------

CPropertyItemGradient::CPropertyItemGradient(
    QTreeWidgetItem* parent, unsigned id, const LattixTheme::Gradient& gradient)
    : QTreeWidgetItem(parent, Type)
    , m_gradient(gradient)
{
    SetCaption(this, id);
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    m_pFrom = new CPropertyItemColor(this, 15024, gradient.from);
    m_pTo = new CPropertyItemColor(this, 15025, gradient.to);
    Attach();
}

void CPropertyItemGradient::Attach()
{
    m_pFrom->Attach();
    m_pTo->Attach();
    Refresh();
}

LattixTheme::Gradient CPropertyItemGradient::GetGradient() const
{
    LattixTheme::Gradient gradient = m_gradient;
    ReadBack(gradient);
    return gradient;
}

void CPropertyItemGradient::ReadBack(LattixTheme::Gradient& gradient) const
{
    m_pFrom->ReadBack(gradient.from);
    m_pTo->ReadBack(gradient.to);
}

void CPropertyItemGradient::Refresh()
{
    const LattixTheme::Gradient gradient = GetGradient();
    QTreeWidget* tree = treeWidget();
    const QColor frame = tree ? tree->palette().color(QPalette::Text) : QColor(Qt::black);
    const int height = tree ? tree->fontMetrics().height() : 12;
    setIcon(1, QIcon(GradientSwatch(gradient.from, gradient.to, frame, height)));
}

// ---- The colour popup ------------------------------------------------------------------

namespace {
QPointer<CPropertyInplaceColor> g_popup;

// The palette of the popup, row by row.
constexpr QRgb kPalette[] = {
    0x000000,
    0x993300,
    0x333300,
    0x003300,
    0x003366,
    0x000080,
    0x333399,
    0x333333,
    0x800000,
    0xFF6600,
    0x808000,
    0x008000,
    0x008080,
    0x0000FF,
    0x666699,
    0x808080,
    0xFF0000,
    0xFF9900,
    0x99CC00,
    0x339966,
    0x33CCCC,
    0x3366FF,
    0x800080,
    0x999999,
    0xFF00FF,
    0xFFCC00,
    0xFFFF00,
    0x00FF00,
    0x00FFFF,
    0x00CCFF,
    0x993366,
    0xC0C0C0,
    0xFF99CC,
    0xFFCC99,
    0xFFFF99,
    0xCCFFCC,
    0xCCFFFF,
    0x99CCFF,
    0xCC99FF,
    0xFFFFFF,
};
} // namespace

CPropertyInplaceColor::CPropertyInplaceColor(CPropertyItemColor* item, QWidget* view)
    : QFrame(view, Qt::Popup)
    , m_pItem(item)
    , m_pView(view)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setFont(view->font());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);

    const QColor standard = item->GetStandardColor();
    auto* automatic = new QToolButton(this);
    automatic->setObjectName(QStringLiteral("automatic"));
    automatic->setText(LattixLoadString(LattixString::PropertyColorAutomatic));
    automatic->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    automatic->setIcon(
        QIcon(CPropertyItemColor::Swatch(standard, palette().color(QPalette::WindowText), 14)));
    automatic->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(automatic, &QToolButton::clicked, this, [this, standard] { Choose(standard); });
    layout->addWidget(automatic);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    int index = 0;
    for (const QRgb rgb : kPalette) {
        const QColor colour = QColor::fromRgb(rgb);
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("colour"));
        button->setToolTip(CPropertyItemColor::RGBToString(colour));
        button->setAutoRaise(true);
        button->setIconSize(QSize(14, 14));
        button->setIcon(QIcon(CPropertyItemColor::Swatch(colour, Qt::darkGray, 14)));
        connect(button, &QToolButton::clicked, this, [this, colour] { Choose(colour); });
        grid->addWidget(button, index / 8, index % 8);
        ++index;
    }
    layout->addLayout(grid);

    auto* other = new QToolButton(this);
    other->setObjectName(QStringLiteral("other"));
    other->setText(LattixLoadString(LattixString::PropertyColorOther));
    other->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(other, &QToolButton::clicked, this, &CPropertyInplaceColor::ChooseOther);
    layout->addWidget(other);
}

CPropertyInplaceColor::~CPropertyInplaceColor() = default;

CPropertyInplaceColor* CPropertyInplaceColor::Show(
    CPropertyItemColor* item, QWidget* view, const QRect& below)
{
    if (g_popup)
        delete g_popup.data();
    auto* popup = new CPropertyInplaceColor(item, view);
    g_popup = popup;
    popup->adjustSize();
    QPoint at = below.bottomLeft() + QPoint(0, 1);
    if (const QScreen* screen = view->screen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + popup->height() > area.bottom())
            at.setY(below.top() - popup->height());
        at.setX(
            std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup->width())));
    }
    popup->move(at);
    popup->show();
    popup->setFocus();
    return popup;
}

CPropertyInplaceColor* CPropertyInplaceColor::Current()
{
    return g_popup.data();
}

void CPropertyInplaceColor::Choose(const QColor& colour)
{
    CPropertyItemColor* item = m_pItem;
    close();
    item->OnValueChanged(CPropertyItemColor::RGBToString(colour));
}

void CPropertyInplaceColor::ChooseOther()
{
    CPropertyItemColor* item = m_pItem;
    QWidget* view = m_pView;
    const QColor initial = item->GetColor().isValid() ? item->GetColor() : item->GetStandardColor();
    close();
    // The chooser belongs to the property grid's view, so it goes with the dialog.
    auto* chooser = new QColorDialog(initial, view);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    chooser->setObjectName(QStringLiteral("LattixPropertyColorChooser"));
    QObject::connect(chooser, &QColorDialog::colorSelected, view, [item](const QColor& colour) {
        item->OnValueChanged(CPropertyItemColor::RGBToString(colour));
    });
    chooser->open();
}

// ---- The dialog ----------------------------------------------------------------------

LattixProperty::LattixProperty(LattixCore* grid, QWidget* parent)
    : QDialog(parent)
    , m_pGrid(grid)
    , m_pPropertyGrid(new QTreeWidget(this))
{
    setWindowTitle(LattixLoadString(LattixString::PropertyCaption));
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
        return AddYesNo(category, a.id, (value & a.bit) != 0, (defaults & a.bit) != 0);
    };

    QTreeWidgetItem* general = AddCategory(15026);
    auto* version = new QTreeWidgetItem(general);
    SetCaption(version, 4120);
    version->setText(1, QStringLiteral("2.0"));
    version->setFlags(Qt::ItemIsEnabled);
    auto* font = new QTreeWidgetItem(general);
    SetCaption(font, 4119);
    m_font = grid->GetGridFont();
    AttachFont();
    SetFont(m_font);
    DConfigRegistry config;
    AddYesNo(general, 4041, LattixCore::s_bRollover,
        config.GetProfileIntA(QStringLiteral("Grid"), QStringLiteral("Rollover"), 1) != 0);

    QTreeWidgetItem* rows = AddCategory(15027);
    for (const AttribItem& a : kRowItems)
        addAttrib(rows, a);
    QTreeWidgetItem* copy = AddYesNo(rows, 4128, (row & 0x20) != 0, (rowDef & 0x20) != 0);
    AddYesNo(copy, 4129, (row & 0x4000) != 0, (rowDef & 0x4000) != 0 && (row & 0x20) != 0);
    QTreeWidgetItem* select = AddYesNo(rows, 4130, (row & 0x10) != 0, (rowDef & 0x10) != 0);
    AddYesNo(select, 4131, (row & 0x80) != 0, (rowDef & 0x80) != 0 && (row & 0x10) != 0);
    AddYesNo(rows, 4140, false, true);
    AddYesNo(rows, 4141, false, true);

    QTreeWidgetItem* cols = AddCategory(15028);
    for (const AttribItem& a : kColItems)
        addAttrib(cols, a);
    AddYesNo(cols, 1038, (col & 0x8000) == 0, true);
    AddYesNo(cols, 4142, m_bAutoResize, true);
    auto* fixed = new QTreeWidgetItem(cols);
    SetCaption(fixed, 1048);
    AttachFixed(fixed, grid->ColGetFixed(), !m_bAutoResize);
    AddYesNo(cols, 4136, false, true);
    AddYesNo(cols, 4137, false, true);
    AddYesNo(cols, 4138, false, true);
    AddYesNo(cols, 4139, false, true);

    QTreeWidgetItem* colours = AddCategory(15029);
    LattixTheme* theme = grid->GetTheme();
    QTreeWidgetItem* current = nullptr;
    QTreeWidgetItem* lastCurrent = nullptr;
    for (const ColourItem& c : kColourItems) {
        QTreeWidgetItem* parentItem = colours;
        if (c.category == kCurrentCell) {
            if (!current)
                current = AddCategory(kCurrentCell, colours);
            parentItem = current;
        } else if (c.category == kLastCurrentCell) {
            if (!lastCurrent)
                lastCurrent = AddCategory(kLastCurrentCell, colours);
            parentItem = lastCurrent;
        }
        if (theme)
            grid->PropertyColorAdd(parentItem, c.id, theme->*c.colour);
    }
    grid->OnPropertyColorSet(colours);

    m_pPropertyGrid->expandAll();
    connect(m_pPropertyGrid, &QTreeWidget::itemChanged, this, &LattixProperty::OnItemChanged);
    connect(m_pPropertyGrid, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem* item) { ShowHelpOf(item); });

    // The tool bar above the property grid: by category or in alphabetical
    // order, and the description pane below the grid.
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setIconSize(QSize(16, 16));
    auto* order = new QActionGroup(this);
    m_pCategorized = m_pToolBar->addAction(
        ToolIcon(QStringLiteral("\u2630")), LattixLoadString(LattixString::PropertyCategorized));
    m_pCategorized->setObjectName(QStringLiteral("LattixPropertyCategorized"));
    m_pAlphabetical = m_pToolBar->addAction(
        ToolIcon(QStringLiteral("AZ")), LattixLoadString(LattixString::PropertyAlphabetical));
    m_pAlphabetical->setObjectName(QStringLiteral("LattixPropertyAlphabetical"));
    for (QAction* action : {m_pCategorized, m_pAlphabetical}) {
        action->setCheckable(true);
        order->addAction(action);
    }
    m_pCategorized->setChecked(true);
    connect(m_pAlphabetical, &QAction::toggled, this, &LattixProperty::SetAlphabetical);
    m_pToolBar->addSeparator();
    m_pHelpAction = m_pToolBar->addAction(
        ToolIcon(QStringLiteral("?")), LattixLoadString(LattixString::PropertyDescription));
    m_pHelpAction->setObjectName(QStringLiteral("LattixPropertyHelp"));
    m_pHelpAction->setCheckable(true);
    connect(m_pHelpAction, &QAction::toggled, this, &LattixProperty::ShowHelp);

    m_pHelp = new QFrame(this);
    m_pHelp->setFrameShape(QFrame::StyledPanel);
    m_pHelpTitle = new QLabel(m_pHelp);
    QFont bold = m_pHelpTitle->font();
    bold.setBold(true);
    m_pHelpTitle->setFont(bold);
    m_pHelpText = new QLabel(m_pHelp);
    m_pHelpText->setWordWrap(true);
    m_pHelpText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* help = new QVBoxLayout(m_pHelp);
    help->addWidget(m_pHelpTitle);
    help->addWidget(m_pHelpText, 1);
    m_pHelp->setMinimumHeight(m_pHelpTitle->fontMetrics().height() * 4);
    // The grid opens without the pane; the tool bar shows it on demand.
    m_pHelp->hide();

    // The buttons stand in a column at the right: "Tastiera..." at the top, OK
    // and "Annulla" at the bottom, while the property grid takes the rest.
    auto* ok = new QPushButton(LattixLoadString(LattixString::PropertyOk), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(LattixLoadString(LattixString::PropertyCancel), this);
    m_pKeyboardButton = new QPushButton(LattixLoadString(LattixString::PropertyKeyboard), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pKeyboardButton, &QPushButton::clicked, this, [this] {
        DUseResource use(LattixResourceLanguage().GetResourceHandle());
        LattixKeyboard dialog(this);
        dialog.exec();
    });
    auto* column = new QVBoxLayout;
    column->addWidget(m_pKeyboardButton);
    column->addStretch(1);
    column->addWidget(ok);
    column->addWidget(cancel);
    auto* left = new QVBoxLayout;
    left->addWidget(m_pToolBar);
    left->addWidget(m_pPropertyGrid, 1);
    left->addWidget(m_pHelp);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(column);
    if (!DLoadWindowPlacement(this, QStringLiteral("LattixProperty")))
        resize(560, 520);
}

// The captions take 65% of the width, the values the rest.
void LattixProperty::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int width = m_pPropertyGrid->viewport()->width();
    if (width > 0)
        m_pPropertyGrid->header()->resizeSection(0, width * 65 / 100);
}

void LattixProperty::done(int result)
{
    DSaveWindowPlacement(this, QStringLiteral("LattixProperty"));
    QDialog::done(result);
}

LattixProperty::~LattixProperty() = default;

void LattixProperty::AttachFont()
{
    QTreeWidgetItem* font = FindItem(4119);
    if (!font)
        return;
    m_pFontButton = new QPushButton(m_pPropertyGrid);
    m_pFontButton->setFlat(true);
    m_pFontButton->setStyleSheet(QStringLiteral("text-align: left"));
    connect(m_pFontButton, &QPushButton::clicked, this, [this] {
        auto* chooser = new QFontDialog(m_font, this);
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        connect(chooser, &QFontDialog::fontSelected, this, &LattixProperty::SetFont);
        chooser->open();
    });
    m_pPropertyGrid->setItemWidget(font, 1, m_pFontButton);
}

void LattixProperty::AttachFixed(QTreeWidgetItem* item, int value, bool enabled)
{
    m_pFixed = new QSpinBox(m_pPropertyGrid);
    m_pFixed->setRange(0, 9999);
    m_pFixed->setValue(value);
    m_pFixed->setEnabled(enabled);
    m_pPropertyGrid->setItemWidget(item, 1, m_pFixed);
}

bool LattixProperty::IsCategory(const QTreeWidgetItem* item)
{
    // The dialog marks its own; a plain item with children that a module grid
    // adds under "Colori" is one too.
    return item->data(0, LattixPropertyCategoryRole).toBool()
        || (item->type() == QTreeWidgetItem::Type && item->childCount() > 0);
}

// Items move between the categories and the top level: their value widgets
// cannot move with them, so they are let go first and made again afterwards
// from what the items and the dialog hold (the values edited so far).
void LattixProperty::SetAlphabetical(bool alphabetical)
{
    if (alphabetical == m_bAlphabetical)
        return;
    m_bAlphabetical = alphabetical;
    QTreeWidgetItem* current = m_pPropertyGrid->currentItem();
    QTreeWidgetItem* fixedItem = FindItem(1048);
    const int fixedValue = m_pFixed ? m_pFixed->value() : 0;
    const bool fixedEnabled = m_pFixed ? m_pFixed->isEnabled() : false;
    for (QTreeWidgetItemIterator it(m_pPropertyGrid); *it; ++it)
        if ((*it)->type() == CPropertyItemColor::Type)
            static_cast<CPropertyItemColor*>(*it)->Detach();
    if (QTreeWidgetItem* font = FindItem(4119))
        m_pPropertyGrid->removeItemWidget(font, 1);
    if (fixedItem)
        m_pPropertyGrid->removeItemWidget(fixedItem, 1);
    m_pFontButton = nullptr;
    m_pFixed = nullptr;

    const QSignalBlocker quiet(m_pPropertyGrid);
    if (alphabetical) {
        m_placed.clear();
        m_categories.clear();
        std::function<void(QTreeWidgetItem*)> collect = [&](QTreeWidgetItem* parent) {
            m_categories.push_back(parent);
            for (int i = 0; i < parent->childCount(); ++i) {
                QTreeWidgetItem* child = parent->child(i);
                if (IsCategory(child))
                    collect(child);
                else
                    m_placed.push_back({child, parent, i});
            }
        };
        for (int i = 0; i < m_pPropertyGrid->topLevelItemCount(); ++i)
            collect(m_pPropertyGrid->topLevelItem(i));
        QList<QTreeWidgetItem*> items;
        for (auto it = m_placed.rbegin(); it != m_placed.rend(); ++it)
            it->parent->takeChild(it->index);
        for (const Placed& placed : m_placed)
            items.push_back(placed.item);
        std::stable_sort(items.begin(), items.end(), [](QTreeWidgetItem* a, QTreeWidgetItem* b) {
            return QString::localeAwareCompare(a->text(0).toLower(), b->text(0).toLower()) < 0;
        });
        for (QTreeWidgetItem* category : m_categories)
            category->setHidden(true);
        m_pPropertyGrid->addTopLevelItems(items);
    } else {
        for (const Placed& placed : m_placed)
            m_pPropertyGrid->takeTopLevelItem(m_pPropertyGrid->indexOfTopLevelItem(placed.item));
        for (const Placed& placed : m_placed)
            placed.parent->insertChild(placed.index, placed.item);
        for (QTreeWidgetItem* category : m_categories)
            category->setHidden(false);
        m_placed.clear();
        m_categories.clear();
    }

    for (QTreeWidgetItemIterator it(m_pPropertyGrid); *it; ++it) {
        if ((*it)->type() == CPropertyItemColor::Type)
            static_cast<CPropertyItemColor*>(*it)->Attach();
        else if ((*it)->type() == CPropertyItemGradient::Type)
            static_cast<CPropertyItemGradient*>(*it)->Refresh();
    }
    AttachFont();
    SetFont(m_font);
    if (fixedItem)
        AttachFixed(fixedItem, fixedValue, fixedEnabled);
    m_pPropertyGrid->expandAll();
    if (current && !current->isHidden())
        m_pPropertyGrid->setCurrentItem(current);
    if (m_pAlphabetical->isChecked() != alphabetical)
        (alphabetical ? m_pAlphabetical : m_pCategorized)->setChecked(true);
}

void LattixProperty::ShowHelp(bool show)
{
    m_pHelp->setVisible(show);
    if (m_pHelpAction->isChecked() != show)
        m_pHelpAction->setChecked(show);
    ShowHelpOf(m_pPropertyGrid->currentItem());
}

void LattixProperty::ShowHelpOf(QTreeWidgetItem* item)
{
    m_pHelpTitle->setText(item ? item->text(0) : QString());
    m_pHelpText->setText(item ? item->toolTip(0) : QString());
}

QString LattixProperty::GetHelpTitle() const
{
    return m_pHelpTitle->text();
}

QString LattixProperty::GetHelpText() const
{
    return m_pHelpText->text();
}

QTreeWidgetItem* LattixProperty::AddCategory(unsigned id, QTreeWidgetItem* parent)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pPropertyGrid);
    SetCaption(item, id);
    item->setData(0, LattixPropertyCategoryRole, true);
    item->setFlags(Qt::ItemIsEnabled);
    QFont bold = item->font(0);
    bold.setBold(true);
    item->setFont(0, bold);
    return item;
}

CPropertyItemSiNo* LattixProperty::AddYesNo(
    QTreeWidgetItem* parent, int id, bool value, bool editable)
{
    auto* item = new CPropertyItemSiNo(parent, static_cast<unsigned>(id), value);
    item->SetReadOnly(!editable);
    return item;
}

void LattixProperty::SetFont(const QFont& font)
{
    m_font = font;
    QString text = m_font.family();
    const int points = m_font.pointSize();
    if (points > 0)
        text += QStringLiteral(", %1").arg(points);
    if (m_font.bold())
        text += QStringLiteral(", ") + LattixLoadString(LattixString::PropertyFontBold);
    if (m_font.italic())
        text += QStringLiteral(", ") + LattixLoadString(LattixString::PropertyFontItalic);
    if (m_pFontButton)
        m_pFontButton->setText(text);
    if (QTreeWidgetItem* item = FindItem(4119))
        item->setText(1, text);
}

QTreeWidgetItem* LattixProperty::FindItem(QTreeWidget* propertyGrid, int id)
{
    if (!propertyGrid)
        return nullptr;
    for (QTreeWidgetItemIterator it(propertyGrid); *it; ++it)
        if ((*it)->data(0, LattixPropertyIdRole).toInt() == id)
            return *it;
    return nullptr;
}

CPropertyItemColor* LattixProperty::FindColor(QTreeWidget* propertyGrid, int id)
{
    QTreeWidgetItem* item = FindItem(propertyGrid, id);
    return item && item->type() == CPropertyItemColor::Type ? static_cast<CPropertyItemColor*>(item)
                                                            : nullptr;
}

QTreeWidgetItem* LattixProperty::FindItem(int id) const
{
    return FindItem(m_pPropertyGrid, id);
}

bool LattixProperty::IsOn(int id) const
{
    QTreeWidgetItem* item = FindItem(id);
    return item && item->checkState(0) == Qt::Checked;
}

// Children that depend on a parent option follow it at once.
void LattixProperty::OnItemChanged(QTreeWidgetItem* item, int column)
{
    if (column != 0 || item->type() != CPropertyItemSiNo::Type)
        return;
    const int id = item->data(0, LattixPropertyIdRole).toInt();
    const bool on = item->checkState(0) == Qt::Checked;
    auto setReadOnly = [this](int child, bool readOnly) {
        if (QTreeWidgetItem* found = FindItem(child);
            found && found->type() == CPropertyItemSiNo::Type)
            static_cast<CPropertyItemSiNo*>(found)->SetReadOnly(readOnly);
    };
    if (id == 4128 && m_pGrid->RowHasDefaultAttrib(0x4000))
        setReadOnly(4129, !on);
    else if (id == 4130 && m_pGrid->RowHasDefaultAttrib(0x80))
        setReadOnly(4131, !on);
    else if (id == 4142)
        if (m_pFixed)
            m_pFixed->setEnabled(!on);
}

void LattixProperty::accept()
{
    LattixCore* grid = m_pGrid;
    grid->StateLock();
    QDialog::accept();

    // A font given in pixels is turned into points at the grid window's resolution.
    int points = m_font.pointSize();
    if (points <= 0 && m_font.pixelSize() > 0) {
        const int dpi = grid->GetWnd() ? grid->GetWnd()->logicalDpiY() : 96;
        points = std::max(1, (m_font.pixelSize() * 72 + dpi / 2) / std::max(dpi, 1));
    }
    if (points <= 0)
        points = LattixCore::m_nDefaultFontSize;
    grid->SetGridFont(
        m_font.family(), points, m_font.weight() >= QFont::Bold ? 1 : 0, m_font.italic() ? 1 : 0);

    DConfigRegistry config;
    if (config.GetProfileIntA(QStringLiteral("Grid"), QStringLiteral("Rollover"), 1) != 0) {
        const bool rollover = IsOn(4041);
        LattixCore::s_bRollover = rollover;
        DRegistry(DRegistry::CurrentUser)
            .WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("Rollover"), rollover ? 1 : 0);
    }

    if (LattixTheme* theme = grid->GetTheme()) {
        for (const ColourItem& c : kColourItems)
            grid->PropertyColorGet(m_pPropertyGrid, c.id, theme->*c.colour);
        grid->OnPropertyColorGet(m_pPropertyGrid);
        theme->Save();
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
        // Cutting goes with copying: switched off with it. While copying stays
        // on, a cut item the owner did not grant is read-only and keeps its bit.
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
    // The declared sizes follow the font (SetGridFont rescales them), so they are
    // the grid's own sizes at the font just applied.
    if (IsOn(4140))
        grid->RowSetSize(grid->RowGetDefaultSize());
    grid->ColResetAttrib(0xFFFF);
    grid->ColSetAttrib(col);
    if (IsOn(4137))
        grid->RowSetHeadSize(grid->RowGetDefaultHeadSize(), 0);
    if (IsOn(4138))
        grid->ColOrder();
    if (IsOn(4136))
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->ColSetSize(c, grid->ColGet(c)->GetDefaultWidth());
    if (IsOn(4141))
        grid->ColSetHeadSize(grid->ColGetDefaultHeadSize(), 0);
    if (IsOn(4139))
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->ColGet(c)->SetTitle(grid->ColGet(c)->GetDefaultTitle());
    grid->ColSetAutoResize(IsOn(4142));
    const int fixed = m_pFixed->value();
    if (fixed >= 0 && fixed < grid->ColCount() && fixed != grid->ColGetFixed())
        grid->ColSetFixed(fixed);

    grid->StateUnlock();
    grid->StateChange();

    grid->RowCalcolate(grid->RowGetFirstVisible(), 0);
    grid->RowSetScroll();
    grid->ColAutoResize(-1, -1);
    grid->ColCalcolate(grid->ColGetFirstVisible(), 0);
    grid->ColSetScroll();
    grid->RowReload(true);
    grid->InvalidateAll();
}

// ---- The grid's side -------------------------------------------------------------------

int LattixCore::Property()
{
    DUseResource use(LattixResourceLanguage().GetResourceHandle());
    LattixProperty dialog(this, m_pWnd);
    return dialog.exec();
}

void LattixCore::OnPropertyColorGet(QTreeWidget*)
{
}

void LattixCore::OnPropertyColorSet(QTreeWidgetItem*)
{
}

void LattixCore::PropertyColorAdd(QTreeWidgetItem* parent, unsigned id, LattixThemeColor& colour)
{
    const DResourceHandle* current = DGetResourceHandle();
    const QString text = current ? current->LoadString(id) : QString();
    if (text.isEmpty())
        new CPropertyItemColor(parent, id, colour);
    else
        PropertyColorAdd(parent, id, text, colour);
}

void LattixCore::PropertyColorAdd(
    QTreeWidgetItem* parent, unsigned id, const QString& caption, LattixThemeColor& colour)
{
    auto* item = new CPropertyItemColor(
        parent, caption.section(QLatin1Char('\n'), 0, 0), colour, static_cast<int>(id));
    if (caption.contains(QLatin1Char('\n')))
        item->setToolTip(0, caption.section(QLatin1Char('\n'), 1));
}

void LattixCore::PropertyColorGet(QTreeWidget* propertyGrid, unsigned id, LattixThemeColor& colour)
{
    if (CPropertyItemColor* item = LattixProperty::FindColor(propertyGrid, static_cast<int>(id)))
        item->ReadBack(colour);
}

int LattixPropertyRun(LattixCore* grid)
{
    return grid->Property();
}
