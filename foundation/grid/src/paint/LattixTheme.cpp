// The two shared colour sets, their standard values and the saved custom colours.

#include <lattix/LattixPropExchange.h>
#include <lattix/LattixTheme.h>

#include <kernix/DEdit.h>
#include <kernix/DException.h>
#include <kernix/DRegistry.h>
#include <kernix/DResourceLanguage.h>

#include <QApplication>
#include <QPainter>
#include <QPalette>

#include <exception>

void LattixThemeColor::SetStandardValue(const QColor& color)
{
    m_standard = color;
    Refresh();
}

void LattixThemeColor::SetCustomValue(const QColor& color)
{
    m_custom = color;
    Refresh();
}

void LattixThemeColor::SetDefaultValue()
{
    m_custom = QColor();
    Refresh();
}

QString LattixColorToText(const QColor& color)
{
    if (!color.isValid())
        return QStringLiteral("-1");
    const unsigned word
        = unsigned(color.red()) | (unsigned(color.green()) << 8) | (unsigned(color.blue()) << 16);
    return QStringLiteral("%1").arg(word, 6, 16, QLatin1Char('0')).toUpper();
}

QColor LattixColorFromText(const QString& text)
{
    QString clean = text;
    clean.remove(QLatin1Char(' ')).remove(QLatin1Char('\t'));
    if (clean == QLatin1String("-1"))
        return QColor();
    // Like the standard signed parsing: hexadecimal digits up to the first other one.
    long long word = 0;
    for (const QChar ch : clean) {
        const int digit = ch.isDigit() ? ch.unicode() - '0'
            : (ch.toLower() >= QLatin1Char('a') && ch.toLower() <= QLatin1Char('f'))
            ? ch.toLower().unicode() - 'a' + 10
            : -1;
        if (digit < 0)
            break;
        word = (word * 16 + digit) & 0xFFFFFFFF;
    }
    return QColor(int(word & 0xFF), int((word >> 8) & 0xFF), int((word >> 16) & 0xFF));
}

namespace {

// A loaded text: "-1" is no custom value, the standard colour resets the custom
// value, anything else becomes it.
void ApplyLoaded(LattixThemeColor& color, const QString& text, const QColor& standard)
{
    if (standard.isValid())
        color.SetStandardValue(standard);
    const QColor loaded = LattixColorFromText(text);
    if (!loaded.isValid() || (standard.isValid() && loaded.rgb() == standard.rgb()))
        color.SetDefaultValue();
    else
        color.SetCustomValue(loaded);
}

struct ThemeKey
{
    const char* key;
    LattixThemeColor LattixTheme::*color;
    LattixTheme::Gradient LattixTheme::*gradient;
};

#define C(name)                                                                                    \
    {                                                                                              \
#name, &LattixTheme::name, nullptr                                                         \
    }
#define G(name)                                                                                    \
    {                                                                                              \
#name, nullptr, &LattixTheme::name                                                         \
    }
const ThemeKey kThemeKeys[] = {C(clrBorderGrid), C(clrSpace), G(grdHead), G(grdHeadSelected),
    C(clrBorderHead), C(clrBorderHeadFocused), C(clrBorderHeadSelected), C(clrTextHead),
    G(grdRowHead), G(grdRowHeadSelected), G(grdRowHeadFocused), G(grdRowHeadFocusedSelected),
    G(grdColHead), G(grdColHeadSelected), G(grdColHeadFocused), G(grdColHeadFocusedSelected),
    C(clrCellRowEven), C(clrCelleRowOdd), C(clrCellBorder), C(clrCellRowEvenText),
    C(clrCellRowOddText), C(clrCellRowEvenDisabledText), C(clrCellRowOddDisabledText),
    C(clrCellRowFocused), C(clrCellRowKillFocused), C(clrCellFocusedBorder),
    C(clrCellKillFocusedBorder), C(clrCellRowFocusedText), C(clrCellRowKillFocusedText),
    C(clrCellEdit), C(clrCellEditText), G(grdStatusBarTop), G(grdStatusBarBottom),
    C(clrStatusBarShadow), C(clrStatusBarText), G(grdStatusBarTopSelected),
    G(grdStatusBarBottomSelected), G(grdStatusBarTopFocusedSelected),
    G(grdStatusBarBottomFocusedSelected), C(clrStatusBarBorderSelected),
    C(clrStatusBarBorderFocusedSelected), C(clrStatusBarBorderFocused), C(clrStatusBarBorderNumber),
    C(clrStatusBarNumber), G(grdStatusBarTopFilter), G(grdStatusBarBottomFilter),
    C(clrStatusBarTextFilter), C(clrStatusBarTextFilterDisabled), G(grdStatusBarTopOrder),
    G(grdStatusBarBottomOrder), C(clrStatusBarTextOrder), C(clrStatusBarTextOrderDisabled)};
#undef C
#undef G
static_assert(sizeof(kThemeKeys) / sizeof(kThemeKeys[0]) == 52);

// The system colours the dialog theme is built on.
QColor Sys(QPalette::ColorRole role, QPalette::ColorGroup group = QPalette::Active)
{
    // Saved colours are 8 bits a channel; so is every standard one.
    return QColor(QApplication::palette().color(group, role).rgb());
}

void Set(LattixThemeColor& color, const QColor& value)
{
    color.SetStandardValue(value);
}

void Set(LattixTheme::Gradient& gradient, const QColor& light, const QColor& dark)
{
    gradient.from.SetStandardValue(light);
    gradient.to.SetStandardValue(dark);
}

void Set(LattixTheme::Gradient& gradient, const QColor& both)
{
    Set(gradient, both, both);
}

QColor Rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

} // namespace

int PX_Color(
    LattixPropExchange* px, const char* key, LattixThemeColor& color, const QColor& standard)
{
    if (!px || !key)
        return 0;
    if (px->IsLoading()) {
        QString text;
        px->Exchange(key, text, QStringLiteral("-1"));
        ApplyLoaded(color, text, standard);
        return 1;
    }
    QString text = LattixColorToText(color);
    px->Exchange(key, text, QString());
    return 1;
}

int PX_Color(LattixPropExchange* px, const char* key, LattixTheme::Gradient& gradient,
    const QColor& standardLight, const QColor& standardDark)
{
    if (!px || !key)
        return 0;
    px->OpenSection(key);
    PX_Color(px, "LightColor", gradient.from, standardLight);
    PX_Color(px, "DarkColor", gradient.to, standardDark);
    px->CloseSection();
    return 1;
}

LattixTheme::LattixTheme()
    : m_strName(QStringLiteral("GridThemeDialog"))
{
    const QColor face = Sys(QPalette::Button);
    const QColor window = Sys(QPalette::Base);
    const QColor text = Sys(QPalette::Text);
    const QColor grey = Rgb(128, 128, 128);
    Set(grdHead, face);
    Set(grdHeadSelected, face);
    Set(grdRowHead, face);
    Set(grdRowHeadSelected, face);
    Set(grdRowHeadFocused, Rgb(255, 213, 141));
    Set(grdRowHeadFocusedSelected, Rgb(241, 192, 92));
    Set(grdColHead, face);
    Set(grdColHeadSelected, face);
    Set(grdColHeadFocused, Rgb(249, 217, 159), Rgb(241, 193, 95));
    Set(grdColHeadFocusedSelected, Rgb(254, 210, 137), Rgb(243, 146, 58));
    Set(clrBorderHead, grey);
    Set(clrBorderHeadFocused, grey);
    Set(clrBorderHeadSelected, grey);
    Set(clrTextHead, Sys(QPalette::ButtonText));
    for (LattixThemeColor* c : {&clrCellRowEven, &clrCelleRowOdd, &clrCellRowFocused,
             &clrCellRowKillFocused, &clrCellEdit})
        Set(*c, window);
    Set(clrCellBorder, face);
    Set(clrCellFocusedBorder, Rgb(255, 189, 109));
    Set(clrCellKillFocusedBorder, Rgb(0, 0, 0));
    for (LattixThemeColor* c : {&clrCellRowEvenText, &clrCellRowOddText, &clrCellRowKillFocusedText,
             &clrCellRowFocusedText, &clrCellEditText, &clrStatusBarText, &clrStatusBarTextFilter,
             &clrStatusBarTextOrder})
        Set(*c, text);
    Set(clrBorderGrid, grey);
    Set(clrSpace, Sys(QPalette::Dark));
    Set(clrCellRowEvenDisabledText, Sys(QPalette::Dark));
    Set(clrCellRowOddDisabledText, Sys(QPalette::Dark));
    Set(clrStatusBarShadow, Sys(QPalette::Dark));
    Set(grdStatusBarTop, face);
    Set(grdStatusBarBottom, face);
    Set(grdStatusBarTopSelected, Rgb(255, 254, 228), Rgb(255, 220, 120));
    Set(grdStatusBarBottomSelected, Rgb(255, 215, 103), Rgb(255, 228, 153));
    Set(grdStatusBarTopFocusedSelected, Rgb(255, 189, 105));
    Set(grdStatusBarBottomFocusedSelected, Rgb(255, 189, 105), Rgb(251, 147, 66));
    Set(clrStatusBarBorderSelected, Rgb(215, 201, 144));
    Set(clrStatusBarBorderFocusedSelected, Rgb(149, 119, 74));
    Set(clrStatusBarBorderFocused, Rgb(0, 0, 0));
    Set(clrStatusBarBorderNumber, face);
    Set(clrStatusBarNumber, window);
    for (Gradient* g : {&grdStatusBarTopFilter, &grdStatusBarTopOrder})
        Set(*g, Rgb(255, 217, 170), Rgb(255, 176, 76));
    for (Gradient* g : {&grdStatusBarBottomFilter, &grdStatusBarBottomOrder})
        Set(*g, Rgb(255, 171, 63), Rgb(254, 221, 119));
    for (Gradient* g : {&grdStatusBarTopFilterHotPressed, &grdStatusBarTopOrderHotPressed})
        Set(*g, Rgb(255, 189, 105));
    for (Gradient* g : {&grdStatusBarBottomFilterHotPressed, &grdStatusBarBottomOrderHotPressed})
        Set(*g, Rgb(255, 189, 105), Rgb(251, 145, 65));
    for (Gradient* g : {&grdStatusBarTopFilterHot, &grdStatusBarTopOrderHot})
        Set(*g, Rgb(255, 189, 105), Rgb(251, 146, 65));
    for (Gradient* g : {&grdStatusBarBottomFilterHot, &grdStatusBarBottomOrderHot})
        Set(*g, Rgb(251, 140, 60), Rgb(254, 206, 98));
    const QColor disabled = Sys(QPalette::Text, QPalette::Disabled);
    Set(clrStatusBarTextFilterDisabled, disabled);
    Set(clrStatusBarTextOrderDisabled, disabled);
}

LattixTheme::~LattixTheme() = default;

void LattixTheme::Init()
{
}

void LattixTheme::DrawLine(QPainter* painter, int x, int y, int cx, int cy, QColor color)
{
    painter->fillRect(QRect(x, y, std::max(cx, 1), std::max(cy, 1)), color);
}

void LattixTheme::GradientFill(QPainter* painter, const QRect& rect, const Gradient& gradient)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, gradient.from);
    fill.setColorAt(1, gradient.to);
    painter->fillRect(rect, fill);
}

void LattixTheme::OnPropertyExchange(LattixPropExchange& px)
{
    for (const ThemeKey& key : kThemeKeys) {
        if (key.color)
            PX_Color(&px, key.key, this->*key.color, QColor());
        else
            PX_Color(&px, key.key, this->*key.gradient, QColor(), QColor());
    }
}

bool LattixTheme::ExchangeSettings(DRegistry& registry, const QString& section, bool loading)
{
    bool written = true;
    const auto one = [&](const QString& group, const QString& key, LattixThemeColor& color) {
        if (loading)
            ApplyLoaded(
                color, registry.GetProfileStringA(group, key, QStringLiteral("-1")), QColor());
        else
            written = registry.WriteProfileStringA(group, key, LattixColorToText(color)) != 0
                && written;
    };
    for (const ThemeKey& key : kThemeKeys) {
        const QString name = QString::fromLatin1(key.key);
        if (key.color) {
            one(section, name, this->*key.color);
            continue;
        }
        // A gradient is a section of its own below the theme's, emptied before it is
        // written so nothing stale is left in it.
        Gradient& gradient = this->*key.gradient;
        const QString group = section + QLatin1Char('\\') + name;
        if (!loading)
            registry.WriteProfileStringA(group, QString(), QString());
        one(group, QStringLiteral("LightColor"), gradient.from);
        one(group, QStringLiteral("DarkColor"), gradient.to);
    }
    return written;
}

QString LattixTheme::GetSectionName() const
{
    return m_strName + DResourceLanguage::GetLanguage(true);
}

void LattixTheme::Save()
{
    try {
        DRegistry registry;
        if (!ExchangeSettings(registry, GetSectionName(), false))
            EDITError(QStringLiteral("Impossibile salvare i colori della griglia \"%1\".")
                          .arg(GetSectionName()));
    } catch (const DException& e) {
        EDITError(e);
    } catch (const std::exception& e) {
        EDITError(QString::fromLocal8Bit(e.what()));
    }
}

void LattixTheme::Load()
{
    try {
        DRegistry registry;
        ExchangeSettings(registry, GetSectionName(), true);
    } catch (const DException& e) {
        EDITError(e);
    } catch (const std::exception& e) {
        EDITError(QString::fromLocal8Bit(e.what()));
    }
}

LattixThemeDialog* LattixThemeDialog::GetInstance()
{
    static LattixThemeDialog theme;
    return &theme;
}

void LattixThemeDialog::Init()
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    LoadImages(m_nNavigationStrip);
    Load();
}

bool LattixThemeView::IsGreySystemScheme()
{
    // A scheme whose window colour carries almost no hue is the grey one.
    return Sys(QPalette::Window).hsvSaturation() < 24;
}

LattixThemeView::LattixThemeView()
{
    m_strName = QStringLiteral("GridThemeView");
    const bool a = IsGreySystemScheme();
    m_nNavigationStrip = a ? stripNavigationGrey : stripNavigation;
    const auto pick = [a](QColor ca, QColor cb) { return a ? ca : cb; };
    Set(grdHead, pick(Rgb(201, 201, 201), Rgb(169, 196, 233)));
    Set(grdHeadSelected, pick(Rgb(191, 191, 191), Rgb(140, 161, 182)));
    Set(grdRowHead, pick(Rgb(237, 237, 237), Rgb(228, 236, 247)));
    Set(grdRowHeadSelected, pick(Rgb(196, 196, 196), Rgb(187, 196, 209)));
    if (a) {
        Set(grdColHead, Rgb(246, 246, 246), Rgb(223, 223, 223));
        Set(grdColHeadSelected, Rgb(221, 221, 221), Rgb(197, 197, 197));
        Set(grdColHeadFocused, Rgb(249, 215, 156), Rgb(242, 194, 95));
    } else {
        Set(grdColHead, Rgb(249, 252, 253), Rgb(211, 219, 233));
        Set(grdColHeadSelected, Rgb(223, 226, 228), Rgb(188, 197, 210));
    }
    Set(clrBorderHead, pick(Rgb(182, 182, 182), Rgb(158, 182, 206)));
    Set(clrBorderHeadFocused, pick(Rgb(242, 149, 54), Rgb(241, 149, 54)));
    Set(clrBorderHeadSelected, pick(Rgb(255, 255, 255), Rgb(135, 159, 183)));
    Set(clrTextHead, pick(Rgb(52, 52, 52), Rgb(39, 65, 62)));
    Set(clrCellRowEven, Rgb(255, 255, 255));
    Set(clrCelleRowOdd, Rgb(244, 244, 244));
    Set(clrCellRowFocused, Rgb(234, 236, 245));
    Set(clrCellRowKillFocused, Rgb(234, 236, 245));
    Set(clrCellBorder, Rgb(208, 215, 229));
    Set(clrCellFocusedBorder, pick(Rgb(255, 189, 105), Rgb(255, 189, 109)));
    for (LattixThemeColor* c :
        {&clrCellRowEvenText, &clrCellRowOddText, &clrCellRowKillFocusedText})
        Set(*c, Rgb(51, 51, 51));
    Set(clrCellRowFocusedText, pick(Rgb(0, 0, 0), Rgb(51, 51, 51)));
    Set(clrBorderGrid, pick(Rgb(139, 139, 139), Rgb(104, 140, 175)));
    Set(clrSpace, pick(Rgb(64, 64, 64), Rgb(146, 179, 221)));
    Set(clrStatusBarText, pick(Rgb(0, 0, 0), Rgb(8, 55, 114)));
    Set(clrStatusBarShadow, pick(Rgb(76, 83, 92), Rgb(101, 147, 207)));
    Set(grdStatusBarTop, pick(Rgb(221, 224, 227), Rgb(227, 239, 255)));
    Set(grdStatusBarBottom, pick(Rgb(199, 203, 209), Rgb(214, 232, 255)));
    if (a) {
        Set(clrStatusBarBorderSelected, Rgb(61, 61, 61));
        Set(clrStatusBarBorderFocusedSelected, Rgb(61, 61, 61));
    }
    Set(clrStatusBarBorderNumber, pick(Rgb(137, 137, 137), Rgb(171, 193, 222)));
    Set(clrStatusBarNumber, pick(Rgb(232, 232, 232), Rgb(234, 242, 251)));
    // The toolkit colours the view takes from the current palette.
    Set(clrCellEdit, Sys(QPalette::Base));
    Set(clrCellEditText, Sys(QPalette::Text));
    Set(clrCellRowEvenDisabledText, Sys(QPalette::Text, QPalette::Disabled));
    Set(clrCellRowOddDisabledText, Sys(QPalette::Text, QPalette::Disabled));
    Set(clrStatusBarTextFilter, Sys(QPalette::Text));
    Set(clrStatusBarTextOrder, Sys(QPalette::Text));
}

LattixThemeView* LattixThemeView::GetInstance()
{
    static LattixThemeView theme;
    return &theme;
}

void LattixThemeView::Init()
{
    if (m_bLoaded)
        return;
    m_bLoaded = true;
    LoadImages(m_nNavigationStrip);
    Load();
}
