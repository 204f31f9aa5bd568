#include "LattixTestGrid.h"

#include <kernix/DRegistry.h>
#include <lattix/Lattix.h>
#include <lattix/LattixColumn.h>
#include <lattix/LattixProperty.h>

#include <kernix/DResourceLanguage.h>

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

void Toggle(LattixProperty& dialog, int id)
{
    QTreeWidgetItem* item = dialog.FindItem(id);
    ASSERT_NE(item, nullptr);
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

TEST(GridProperty, OpensChangesAndConfirms)
{
    TestGrid grid(3);
    grid.Fill(5);
    grid.Load();
    grid.RowSetAttrib(0x40 | 0x20 | 0x4000);
    grid.RowResetDefaultAttrib(0x40);
    grid.RowSetDefaultAttrib(0x4000);

    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    ASSERT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Proprietà"));

    // Not granted by the owner: shown read-only, never written.
    QTreeWidgetItem* numbers = dialog.FindItem(4121);
    ASSERT_NE(numbers, nullptr);
    EXPECT_FALSE(numbers->flags() & Qt::ItemIsUserCheckable);
    Toggle(dialog, 4121);

    // Switching copy/paste off makes cut read-only at once and clears it on OK.
    EXPECT_TRUE(dialog.FindItem(4129)->flags() & Qt::ItemIsUserCheckable);
    Toggle(dialog, 4128);
    EXPECT_FALSE(dialog.FindItem(4129)->flags() & Qt::ItemIsUserCheckable);

    // Auto-resize on locks the fixed-column count.
    Toggle(dialog, 4142);
    EXPECT_FALSE(dialog.GetFixedBox()->isEnabled());
    Toggle(dialog, 4142);
    dialog.GetFixedBox()->setValue(2);

    // Columns may no longer be moved.
    ASSERT_TRUE(grid.ColGetAttrib() & 0x400);
    Toggle(dialog, 4126);

    // One-shot restore of the titles.
    grid.ColGet(0)->SetTitle(QStringLiteral("Altro"));
    Toggle(dialog, 4139);

    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    QTest::qWait(20);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(grid.RowGetAttrib() & 0x40);
    EXPECT_FALSE(grid.RowGetAttrib() & 0x20);
    EXPECT_FALSE(grid.RowGetAttrib() & 0x4000);
    EXPECT_FALSE(grid.ColGetAttrib() & 0x400);
    EXPECT_EQ(grid.ColGetFixed(), 2);
    EXPECT_FALSE(grid.ColIsAutoResize());
    EXPECT_EQ(grid.ColGetTextHead(0), QStringLiteral("Colonna 1"));
}

TEST(GridProperty, CancelChangesNothing)
{
    TestGrid grid(3);
    const unsigned col = grid.ColGetAttrib();
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    Toggle(dialog, 4126);
    dialog.reject();
    EXPECT_EQ(grid.ColGetAttrib(), col);
}

} // namespace

TEST(GridProperty, RichTextInPlaceFollowsTheConfiguration)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("quarvel.ini")));
    Lattix grid;
    DConfigRegistry config;
    for (const int inPlace : {0, 1, 0}) {
        config.WriteProfileInt(QStringLiteral("Grid"), QStringLiteral("EditRtfInPlace"), inPlace);
        grid.OnSetGrid();
        EXPECT_EQ(grid.ColHasAttrib(LattixCore::colRtfSeparate), inPlace == 0) << inPlace;
    }
    DConfigRegistry::SetConfigFileName(QString());
}

namespace {

// Counts the owner's notices of a changed layout and adds a colour of its own.
class ColourGrid : public TestGrid
{
public:
    int stateChanges = 0;
    LattixThemeColor own {QColor(10, 20, 30)};
    void OnStateChange() override { ++stateChanges; }
    void OnPropertyColorSet(QTreeWidgetItem* colours) override
    {
        PropertyColorAdd(colours, 90001, QStringLiteral("Colore del modulo"), own);
    }
    void OnPropertyColorGet(QTreeWidget* propertyGrid) override
    {
        PropertyColorGet(propertyGrid, 90001, own);
    }
};

// Opens the item's popup and clicks the button the test picks in it.
void PickInPopup(CPropertyItemColor* item, const std::function<QToolButton*(QWidget*)>& pick)
{
    item->GetButton()->click();
    CPropertyInplaceColor* popup = CPropertyInplaceColor::Current();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetItem(), item);
    QToolButton* button = pick(popup);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

QToolButton* ColourButton(QWidget* popup, const QString& text)
{
    for (QToolButton* button : popup->findChildren<QToolButton*>(QStringLiteral("colour")))
        if (button->toolTip() == text)
            return button;
    return nullptr;
}

void Confirm(LattixProperty& dialog)
{
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
    QTest::qWait(20);
}

} // namespace

TEST(GridProperty, CaptionsAndDescriptionsComeFromTheStringTable)
{
    TestGrid grid(2);
    LattixProperty dialog(&grid, nullptr);
    const struct
    {
        int id;
        const char* caption;
        const char* description;
    } cases[] = {
        {15026, "Generale", ""},
        {4120, "Versione", ""},
        {4119, "Carattere", ""},
        {4128, "Copia/incolla righe", "Abilita la copia e l'incolla di righe."},
        {4129, "Taglia righe", "Abilita il taglia di righe."},
        {4141, "Ripristina dimensione intestazione righe", ""},
        {1048, "Colonne iniziali fisse", ""},
        {15029, "Colori", ""},
        {15030, "Cella corrente", ""},
        {4055, "Bordo dell'ultima cella corrente", ""},
    };
    for (const auto& c : cases) {
        QTreeWidgetItem* item = dialog.FindItem(c.id);
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->text(0), QString::fromUtf8(c.caption)) << c.id;
        EXPECT_EQ(item->toolTip(0), QString::fromUtf8(c.description)) << c.id;
    }
    EXPECT_EQ(dialog.FindItem(4120)->text(1), QStringLiteral("2.0"));
    // "Cella corrente" holds its five colours, "Ultima cella corrente" its three.
    EXPECT_EQ(dialog.FindItem(15030)->childCount(), 5);
    EXPECT_EQ(dialog.FindItem(15031)->childCount(), 3);
    EXPECT_EQ(dialog.FindItem(4044)->parent(), dialog.FindItem(15030));
}

TEST(GridProperty, DialogTextsFollowTheInterfaceLanguage)
{
    const struct
    {
        const char* language;
        QStringList texts; // caption, tool bar, buttons
    } cases[] = {
        {"IT",
            {QString::fromUtf8("Proprietà"), "Per categoria", "Ordine alfabetico", "Descrizione",
                "OK", "Annulla", "Tastiera..."}},
        {"EN",
            {"Properties", "Categorized", "Alphabetical", "Description", "OK", "Cancel",
                "Keyboard..."}},
    };
    for (const auto& c : cases) {
        DResourceLanguage::SetLanguage(QString::fromLatin1(c.language));
        TestGrid grid(2);
        LattixProperty dialog(&grid, nullptr);
        QStringList texts {dialog.windowTitle()};
        for (const char* name :
            {"LattixPropertyCategorized", "LattixPropertyAlphabetical", "LattixPropertyHelp"})
            texts << dialog.GetToolBar()->findChild<QAction*>(QString::fromLatin1(name))->text();
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button != dialog.GetFontButton() && button->parent() == &dialog)
                texts << button->text();
        EXPECT_EQ(texts, c.texts) << c.language;
    }
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
}

TEST(GridProperty, ColoursPickedAreWrittenToTheThemeOnlyOnOk)
{
    LattixTheme* theme = LattixThemeDialog::GetInstance();
    ColourGrid grid;
    grid.SetThemeDialog();
    // The dialog theme is shared by every grid of the process: start from its
    // standard colour whatever earlier tests picked.
    theme->clrCellRowEven.SetDefaultValue();
    theme->clrSpace.SetCustomValue(QColor(1, 2, 3));
    const QColor standardEven = theme->clrCellRowEven.GetStandardColor();

    {
        LattixProperty dialog(&grid, nullptr);
        dialog.open();
        CPropertyItemColor* even = LattixProperty::FindColor(dialog.GetPropertyGrid(), 4047);
        ASSERT_NE(even, nullptr);
        PickInPopup(even, [](QWidget* p) { return ColourButton(p, QStringLiteral("255; 0; 0")); });
        EXPECT_EQ(even->GetColor(), QColor(255, 0, 0));
        EXPECT_EQ(even->text(1), QStringLiteral("255; 0; 0"));
        dialog.reject();
    }
    EXPECT_FALSE(theme->clrCellRowEven.IsCustomValue()) << "Annulla discards picked colours";

    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    QTreeWidget* tree = dialog.GetPropertyGrid();
    CPropertyItemColor* space = LattixProperty::FindColor(tree, 4046);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->GetColor(), QColor(1, 2, 3));
    // "Automatico" is the standard colour: the custom value goes.
    PickInPopup(
        space, [](QWidget* p) { return p->findChild<QToolButton*>(QStringLiteral("automatic")); });
    PickInPopup(LattixProperty::FindColor(tree, 4047),
        [](QWidget* p) { return ColourButton(p, QStringLiteral("0; 0; 255")); });
    // The module's own colour, added through its hook.
    CPropertyItemColor* own = LattixProperty::FindColor(tree, 90001);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->text(0), QStringLiteral("Colore del modulo"));
    EXPECT_EQ(own->parent(), dialog.FindItem(15029));
    own->SetValue(QStringLiteral("7; 8; 9"));
    Confirm(dialog);

    EXPECT_FALSE(theme->clrSpace.IsCustomValue());
    EXPECT_EQ(theme->clrCellRowEven.GetCustomColor(), QColor(0, 0, 255));
    EXPECT_EQ(grid.own.GetCustomColor(), QColor(7, 8, 9));
    EXPECT_EQ(QSettings().value(QStringLiteral("GridThemeDialog/clrCellRowEven")).toString(),
        QStringLiteral("FF0000"));
    theme->clrCellRowEven.SetDefaultValue();
    EXPECT_EQ(QColor(theme->clrCellRowEven), standardEven);
    theme->Save();
}

TEST(GridProperty, ColourTextForms)
{
    const struct
    {
        const char* text;
        QColor colour;
    } cases[] = {
        {"255; 0; 0", QColor(255, 0, 0)},
        {" 1 ;2;  3 ", QColor(1, 2, 3)},
        {"256; 0; 0", QColor()},
        {"1; 2", QColor()},
        {"", QColor()},
        {"a; b; c", QColor()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPropertyItemColor::StringToRGB(QString::fromUtf8(c.text)), c.colour) << c.text;
    EXPECT_EQ(CPropertyItemColor::RGBToString(QColor(12, 34, 56)), QStringLiteral("12; 34; 56"));
}

TEST(GridProperty, ReadOnlyColourOpensNoPopup)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto* root = new QTreeWidgetItem(&tree);
    LattixThemeColor colour(QColor(9, 9, 9));
    auto* item = new CPropertyItemColor(root, 4046, colour);
    item->SetReadOnly(true);
    item->OnInplaceButtonDown();
    EXPECT_EQ(CPropertyInplaceColor::Current(), nullptr);
    EXPECT_FALSE(item->GetButton()->isEnabled());
}

TEST(GridProperty, GradientChildrenFollowTheReadBackRule)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    auto* root = new QTreeWidgetItem(&tree);
    LattixTheme::Gradient gradient {QColor(200, 200, 200), QColor(50, 50, 50)};
    gradient.to.SetCustomValue(QColor(1, 1, 1));
    auto* item = new CPropertyItemGradient(root, 4046, gradient);
    EXPECT_EQ(item->childCount(), 2);
    EXPECT_EQ(item->GetFrom()->text(0), QStringLiteral("Da"));
    EXPECT_EQ(item->GetTo()->text(0), QStringLiteral("A"));
    item->GetFrom()->SetValue(QStringLiteral("10; 20; 30"));
    item->GetTo()->SetValue(QStringLiteral("50; 50; 50"));
    item->ReadBack(gradient);
    EXPECT_EQ(gradient.from.GetCustomColor(), QColor(10, 20, 30));
    EXPECT_FALSE(gradient.to.IsCustomValue()) << "equal to its standard colour";
}

TEST(GridProperty, RestoresSizesAndAppliesTheFont)
{
    TestGrid grid(3);
    grid.Fill(3);
    grid.Load();
    grid.EventOnSize(400, 300);
    const int row = grid.RowGetDefaultSize();
    const int headRow = grid.RowGetDefaultHeadSize();
    const int headCol = grid.ColGetDefaultHeadSize();
    grid.RowSetSize(row + 7);
    grid.RowSetHeadSize(headRow + 5, 0);
    grid.ColSetHeadSize(headCol + 9, 0);

    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    for (const int id : {4140, 4141, 4137}) {
        ASSERT_NE(dialog.FindItem(id), nullptr) << id;
        EXPECT_EQ(dialog.FindItem(id)->checkState(0), Qt::Unchecked) << id;
        Toggle(dialog, id);
    }
    Confirm(dialog);
    EXPECT_EQ(grid.RowGetSize(), row);
    EXPECT_EQ(grid.RowGetHeadSize(), headRow);
    EXPECT_EQ(grid.ColGetHeadSize(), headCol);

    // A larger font grows the sizes with it.
    LattixProperty bigger(&grid, nullptr);
    bigger.open();
    QFont font = grid.GetGridFont();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    bigger.SetFont(font);
    EXPECT_TRUE(bigger.GetFontButton()->text().contains(QString::number(font.pointSize())));
    Confirm(bigger);
    EXPECT_EQ(grid.GetGridFont().pointSize(), font.pointSize());
    EXPECT_TRUE(grid.GetGridFont().bold());
    EXPECT_GT(grid.RowGetSize(), row);

    // A font given in pixels reaches the grid in points at the window's resolution.
    LattixProperty pixels(&grid, nullptr);
    pixels.open();
    QFont pixelFont(grid.GetGridFont().family());
    pixelFont.setPixelSize(24);
    pixels.SetFont(pixelFont);
    Confirm(pixels);
    EXPECT_EQ(
        grid.GetGridFont().pointSize(), (24 * 72 + grid.logicalDpiY() / 2) / grid.logicalDpiY());
    EXPECT_FALSE(grid.GetGridFont().bold());
}

TEST(GridProperty, ConfirmingUntouchedKeepsTheGridAndTellsTheOwnerOnce)
{
    ColourGrid grid;
    grid.Fill(2);
    grid.Load();
    grid.StateUnlock();
    const unsigned row = grid.RowGetAttrib();
    const unsigned col = grid.ColGetAttrib();
    const int size = grid.RowGetSize();
    grid.stateChanges = 0;
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    Confirm(dialog);
    EXPECT_EQ(grid.stateChanges, 1);
    EXPECT_EQ(grid.RowGetAttrib(), row);
    EXPECT_EQ(grid.ColGetAttrib(), col);
    EXPECT_EQ(grid.RowGetSize(), size);
}

TEST(GridProperty, HeadMenuCommandOpensTheDialog)
{
    TestGrid grid(2);
    grid.Fill(2);
    grid.Load();
    EXPECT_TRUE(grid.HeadCanCommand(LattixCore::cmdProperty));
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* dialog = qobject_cast<LattixProperty*>(QApplication::activeModalWidget());
        seen = dialog != nullptr;
        if (QWidget* modal = QApplication::activeModalWidget())
            static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(grid.HeadCommand(LattixCore::cmdProperty), 1);
    EXPECT_TRUE(seen);
}

TEST(GridProperty, ConfigurationRulesRolloverAndRichTextInPlace)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DConfigRegistry::SetConfigFileName(dir.filePath(QStringLiteral("quarvel.ini")));
    DConfigRegistry config;
    DRegistry user(DRegistry::CurrentUser);
    const QString grid_ = QStringLiteral("Grid");
    const struct
    {
        int allowed; // the configuration's "Rollover"
        bool rtfGranted; // the owner's default column bit 0x8000
    } cases[] = {{1, true}, {0, false}};
    for (const auto& c : cases) {
        config.WriteProfileInt(grid_, QStringLiteral("Rollover"), c.allowed);
        user.WriteProfileInt(grid_, QStringLiteral("Rollover"), 7);
        LattixCore::s_bRollover = true;
        TestGrid grid(3);
        if (!c.rtfGranted)
            grid.ColResetDefaultAttrib(LattixCore::colRtfSeparate);
        const bool separate = grid.ColHasAttrib(LattixCore::colRtfSeparate);
        LattixProperty dialog(&grid, nullptr);
        dialog.open();
        auto* rollover = static_cast<CPropertyItemSiNo*>(dialog.FindItem(4041));
        EXPECT_EQ(rollover->IsReadOnly(), c.allowed == 0);
        rollover->SetValue(false);
        Toggle(dialog, 1038);
        // A fixed count of every column or more is ignored.
        dialog.GetFixedBox()->setValue(grid.ColCount());
        Confirm(dialog);

        EXPECT_EQ(LattixCore::s_bRollover, c.allowed == 0) << c.allowed;
        EXPECT_EQ(static_cast<int>(user.GetProfileIntA(grid_, QStringLiteral("Rollover"), -1)),
            c.allowed ? 0 : 7);
        // Written whatever the owner granted, and the configuration follows it.
        EXPECT_NE(grid.ColHasAttrib(LattixCore::colRtfSeparate), separate);
        EXPECT_EQ(
            static_cast<int>(config.GetProfileIntA(grid_, QStringLiteral("EditRtfInPlace"), -1)),
            grid.ColHasAttrib(LattixCore::colRtfSeparate) ? 0 : 1);
        EXPECT_EQ(grid.ColGetFixed(), 0);
    }
    LattixCore::s_bRollover = true;
    DConfigRegistry::SetConfigFileName(QString());
}

TEST(GridProperty, KeyboardButtonOpensTheKeyboardDialog)
{
    TestGrid grid(2);
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    QString title;
    QTimer::singleShot(0, [&title] {
        if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            title = modal->windowTitle();
            modal->reject();
        }
    });
    QTest::mouseClick(dialog.GetKeyboardButton(), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Tastiera"));
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

TEST(GridProperty, OtherColoursComeFromTheFullChooser)
{
    QTreeWidget tree;
    tree.setColumnCount(2);
    tree.show();
    auto* root = new QTreeWidgetItem(&tree);
    LattixThemeColor colour(QColor(9, 9, 9));
    auto* item = new CPropertyItemColor(root, 4046, colour);
    QString changed;
    QObject::connect(
        &tree, &QTreeWidget::itemChanged, &tree, [&changed](QTreeWidgetItem* which, int column) {
            if (column == 1)
                changed = which->text(1);
        });
    PickInPopup(
        item, [](QWidget* p) { return p->findChild<QToolButton*>(QStringLiteral("other")); });
    auto* chooser = tree.findChild<QColorDialog*>(QStringLiteral("LattixPropertyColorChooser"));
    ASSERT_NE(chooser, nullptr);
    chooser->setCurrentColor(QColor(40, 50, 60));
    chooser->accept();
    EXPECT_EQ(item->GetColor(), QColor(40, 50, 60));
    EXPECT_EQ(changed, QStringLiteral("40; 50; 60")) << "the property grid tells its listeners";
}

TEST(GridProperty, AlphabeticalOrderKeepsWhatWasEdited)
{
    TestGrid grid(3);
    grid.Fill(5);
    grid.Load();
    grid.RowSetAttrib(0x20 | 0x4000);
    grid.RowSetDefaultAttrib(0x20 | 0x4000);
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    QTreeWidget* tree = dialog.GetPropertyGrid();
    EXPECT_FALSE(dialog.IsAlphabetical());
    auto* alphabetical
        = dialog.GetToolBar()->findChild<QAction*>(QStringLiteral("LattixPropertyAlphabetical"));
    auto* categorized
        = dialog.GetToolBar()->findChild<QAction*>(QStringLiteral("LattixPropertyCategorized"));
    ASSERT_NE(alphabetical, nullptr);
    ASSERT_NE(categorized, nullptr);
    EXPECT_TRUE(categorized->isChecked());

    // Values edited before the change of order.
    dialog.GetFixedBox()->setValue(2);
    Toggle(dialog, 4129);
    QFont font = dialog.GetFont();
    font.setItalic(true);
    dialog.SetFont(font);
    CPropertyItemColor* space = LattixProperty::FindColor(tree, 4046);
    ASSERT_NE(space, nullptr);
    space->SetValue(QStringLiteral("10; 20; 30"));

    alphabetical->trigger();
    EXPECT_TRUE(dialog.IsAlphabetical());
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (!tree->topLevelItem(i)->isHidden())
            shown << tree->topLevelItem(i)->text(0);
    ASSERT_GT(shown.size(), 20);
    QStringList sorted = shown;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(a.toLower(), b.toLower()) < 0;
    });
    EXPECT_EQ(shown, sorted);
    EXPECT_FALSE(shown.contains(QStringLiteral("Righe"))) << "no categories";
    EXPECT_EQ(dialog.FindItem(4129)->parent(), dialog.FindItem(4128)) << "children stay under";
    EXPECT_EQ(dialog.FindItem(4128)->parent(), nullptr);
    ASSERT_NE(dialog.GetFixedBox(), nullptr);
    EXPECT_EQ(dialog.GetFixedBox()->value(), 2);
    ASSERT_NE(space->GetButton(), nullptr);
    EXPECT_EQ(tree->itemWidget(space, 1), space->GetButton());
    ASSERT_NE(dialog.GetFontButton(), nullptr);
    EXPECT_TRUE(dialog.GetFontButton()->text().contains(QStringLiteral("corsivo")));

    dialog.GetFixedBox()->setValue(1);
    categorized->trigger();
    EXPECT_FALSE(dialog.IsAlphabetical());
    EXPECT_EQ(dialog.FindItem(4128)->parent(), dialog.FindItem(15027));
    EXPECT_EQ(dialog.FindItem(15027)->indexOfChild(dialog.FindItem(4140)),
        dialog.FindItem(15027)->childCount() - 2)
        << "back in its place";
    EXPECT_EQ(space->parent(), dialog.FindItem(15029));
    EXPECT_EQ(dialog.FindItem(15029)->indexOfChild(space), 0);
    EXPECT_EQ(dialog.GetFixedBox()->value(), 1);

    Confirm(dialog);
    EXPECT_EQ(grid.ColGetFixed(), 1);
    EXPECT_FALSE(grid.RowGetAttrib() & 0x4000);
    EXPECT_TRUE(grid.GetGridFont().italic());
}

TEST(GridProperty, TheHelpPaneDescribesTheCurrentItem)
{
    TestGrid grid(2);
    grid.Fill(2);
    grid.Load();
    LattixProperty dialog(&grid, nullptr);
    dialog.open();
    EXPECT_FALSE(dialog.IsHelpShown()) << "the grid opens without the pane";
    auto* help = dialog.GetToolBar()->findChild<QAction*>(QStringLiteral("LattixPropertyHelp"));
    ASSERT_NE(help, nullptr);
    help->trigger();
    EXPECT_TRUE(dialog.IsHelpShown());
    struct Case
    {
        int id;
        QString title;
        QString text;
    };
    const Case cases[] = {
        {4128, QStringLiteral("Copia/incolla righe"),
            QStringLiteral("Abilita la copia e l'incolla di righe.")},
        {1048, QStringLiteral("Colonne iniziali fisse"), QString()},
    };
    for (const Case& c : cases) {
        dialog.GetPropertyGrid()->setCurrentItem(dialog.FindItem(c.id));
        EXPECT_EQ(dialog.GetHelpTitle(), c.title) << c.id;
        EXPECT_EQ(dialog.GetHelpText(), c.text) << c.id;
    }
    dialog.SetAlphabetical(true);
    EXPECT_EQ(dialog.GetHelpTitle(), QStringLiteral("Colonne iniziali fisse"))
        << "the current item stays current";
    help->trigger();
    EXPECT_FALSE(dialog.IsHelpShown());
    dialog.reject();
}
