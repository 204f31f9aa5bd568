// Grid themes: the saved text of a colour, the exchange of colours with a
// standard, the per-user section of a theme and the shared look of two grids.

#include "LattixTestGrid.h"

#include <lattix/LattixPropExchange.h>

#include <kernix/DRegistry.h>

#include <QImage>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

TEST(Theme, ColourTextIsTheWindowsColourWord)
{
    EXPECT_EQ(LattixColorToText(QColor(255, 0, 0)), QStringLiteral("0000FF"));
    EXPECT_EQ(LattixColorToText(QColor(255, 255, 255)), QStringLiteral("FFFFFF"));
    EXPECT_EQ(LattixColorToText(QColor(0x12, 0x34, 0x56)), QStringLiteral("563412"));
    EXPECT_EQ(LattixColorToText(QColor()), QStringLiteral("-1"));

    const struct
    {
        const char* text;
        QColor color;
    } cases[] = {
        {"-1", QColor()},
        {" - 1", QColor()},
        {"0000FF", QColor(255, 0, 0)},
        {"00 FF 00", QColor(0, 255, 0)},
        {"FFzz", QColor(255, 0, 0)},
        {"zz", QColor(0, 0, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LattixColorFromText(QString::fromLatin1(c.text)), c.color) << c.text;
}

namespace {
// Stores one colour under "ColorBackError" and loads it back with red as standard.
LattixThemeColor RoundTrip(const QColor& stored)
{
    LattixThemeColor out(stored);
    LattixPropExchange store(false, DXMLDocumentPtr(), "Griglia");
    PX_Color(&store, "ColorBackError", out, QColor());
    LattixThemeColor in(QColor(1, 2, 3));
    LattixPropExchange load(true, store.GetDocument(), "Griglia");
    EXPECT_EQ(PX_Color(&load, "ColorBackError", in, QColor(255, 0, 0)), 1);
    return in;
}
} // namespace

TEST(Theme, ExchangeAgainstTheStandardColour)
{
    const LattixThemeColor red = RoundTrip(QColor(255, 0, 0));
    EXPECT_FALSE(red.IsCustomValue());
    EXPECT_EQ(QColor(red), QColor(255, 0, 0));
    const LattixThemeColor green = RoundTrip(QColor(0, 255, 0));
    EXPECT_TRUE(green.IsCustomValue());
    EXPECT_EQ(QColor(green), QColor(0, 255, 0));
    LattixThemeColor any;
    EXPECT_EQ(PX_Color(nullptr, "x", any, QColor()), 0);
}

TEST(Theme, SavedSectionHoldsEffectiveColoursAndLoadsThemAsCustom)
{
    LattixThemeView* theme = LattixThemeView::GetInstance();
    EXPECT_EQ(theme->GetSectionName(), QStringLiteral("GridThemeView"));
    EXPECT_EQ(
        LattixThemeDialog::GetInstance()->GetSectionName(), QStringLiteral("GridThemeDialog"));
    theme->clrSpace.SetCustomValue(QColor(255, 0, 0));
    theme->clrCellBorder.SetDefaultValue();
    const QColor border = theme->clrCellBorder;
    DRegistry registry;
    const QString gradient = QStringLiteral("GridThemeView\\grdHead");
    // A gradient's section is emptied before it is written.
    ASSERT_EQ(
        registry.WriteProfileStringA(gradient, QStringLiteral("Stale"), QStringLiteral("1")), 1);
    theme->Save();
    EXPECT_EQ(
        registry.GetProfileStringA(QStringLiteral("GridThemeView"), QStringLiteral("clrSpace")),
        QStringLiteral("0000FF"));
    EXPECT_EQ(registry.GetProfileStringA(
                  QStringLiteral("GridThemeView"), QStringLiteral("clrCellBorder")),
        LattixColorToText(border));
    EXPECT_EQ(registry.GetProfileStringA(gradient, QStringLiteral("LightColor")),
        LattixColorToText(theme->grdHead.from));
    EXPECT_EQ(registry.GetProfileStringA(gradient, QStringLiteral("Stale"), QStringLiteral("-")),
        QStringLiteral("-"));
    {
        // The same section and value names as the user's settings hold them.
        QSettings settings;
        EXPECT_EQ(settings.value(QStringLiteral("GridThemeView/grdHead/DarkColor")).toString(),
            LattixColorToText(theme->grdHead.to));
    }
    registry.WriteProfileStringA(
        QStringLiteral("GridThemeView"), QStringLiteral("clrTextHead"), QStringLiteral(" - 1"));
    theme->clrSpace.SetDefaultValue();
    theme->clrTextHead.SetCustomValue(QColor(9, 9, 9));
    theme->Load();
    EXPECT_EQ(QColor(theme->clrSpace), QColor(255, 0, 0));
    EXPECT_TRUE(theme->clrCellBorder.IsCustomValue());
    EXPECT_EQ(QColor(theme->clrCellBorder), border);
    EXPECT_FALSE(theme->clrTextHead.IsCustomValue());
    theme->clrSpace.SetDefaultValue();
    theme->clrCellBorder.SetDefaultValue();
    QSettings().remove(QStringLiteral("GridThemeView"));
}

TEST(Theme, ViewPaletteFollowsTheSystemScheme)
{
    const LattixThemeView* theme = LattixThemeView::GetInstance();
    const QColor expected
        = LattixThemeView::IsGreySystemScheme() ? QColor(64, 64, 64) : QColor(146, 179, 221);
    EXPECT_EQ(theme->clrSpace.GetStandardColor(), expected);
    EXPECT_EQ(QColor(theme->grdRowHeadFocused.from), QColor(255, 213, 141));
}

TEST(Theme, TwoGridsShareTheViewThemeAndRepaintWithIt)
{
    TestGrid first(2);
    TestGrid second(2);
    for (TestGrid* grid : {&first, &second}) {
        grid->SetThemeView();
        grid->resize(400, 240);
        grid->Fill(2);
        grid->Load(0);
        grid->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(grid));
    }
    EXPECT_EQ(first.GetTheme(), second.GetTheme());
    const QColor space(12, 200, 34);
    LattixThemeView::GetInstance()->clrSpace.SetCustomValue(space);
    for (TestGrid* grid : {&first, &second}) {
        const QImage image = grid->RenderImage();
        EXPECT_EQ(image.pixelColor(image.width() - 30, image.height() - 30), space);
    }
    // Changing the theme of a grid repaints it with the other colours.
    first.SetThemeDialog();
    const QImage image = first.RenderImage();
    EXPECT_EQ(image.pixelColor(image.width() - 30, image.height() - 30),
        QColor(LattixThemeDialog::GetInstance()->clrSpace));
    LattixThemeView::GetInstance()->clrSpace.SetDefaultValue();
}

TEST(Theme, ImagesAreCutFromTheirStrips)
{
    LattixTheme* themes[] = {LattixThemeView::GetInstance(), LattixThemeDialog::GetInstance()};
    for (LattixTheme* theme : themes) {
        theme->Init();
        EXPECT_EQ(theme->GetImage(0, 0), nullptr);
        EXPECT_EQ(theme->GetImage(12, 0), nullptr);
        for (unsigned id = 1; id <= 11; ++id) {
            const QIcon* icon = theme->GetImage(id, 0);
            ASSERT_NE(icon, nullptr) << id;
            const QSize size = LattixTheme::ImageSize(id);
            EXPECT_EQ(icon->pixmap(size).size(), size) << id;
        }
    }
    EXPECT_EQ(LattixTheme::ImageSize(1), QSize(10, 7));
    EXPECT_EQ(LattixTheme::ImageSize(7), QSize(11, 11));
    EXPECT_EQ(LattixTheme::ImageSize(11), QSize(14, 12));

    // The view's navigation buttons come from the grey strip exactly when the
    // system scheme is grey; the dialog's never do.
    const auto first = [](LattixTheme* theme) {
        return theme->GetImage(1, 0)
            ->pixmap(QSize(10, 7))
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    };
    const auto cut = [](int strip) {
        return LattixThemeStrip(strip).copy(0, 0, 10, 7).convertToFormat(QImage::Format_ARGB32);
    };
    const int viewStrip = LattixThemeView::IsGreySystemScheme() ? LattixTheme::stripNavigationGrey
                                                                : LattixTheme::stripNavigation;
    EXPECT_EQ(first(LattixThemeView::GetInstance()), cut(viewStrip));
    EXPECT_EQ(first(LattixThemeDialog::GetInstance()), cut(LattixTheme::stripNavigation));
    EXPECT_NE(cut(LattixTheme::stripNavigationGrey), cut(LattixTheme::stripNavigation));
    EXPECT_TRUE(LattixThemeStrip(1).isNull());
}
