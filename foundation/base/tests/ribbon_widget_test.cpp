// The ribbon's window on the offscreen platform: the selected tab with its
// groups and controls, tabs chosen with the mouse, contextual tabs, controls
// that run their commands, pop-ups rebuilt when they open, and a picture of a
// sample ribbon kept as a build artefact (build/artifacts/kernix_ribbon.png).

#include "RibbonTestSupport.h"

#include <kernix/DImageManager.h>
#include <kernix/DRibbonBarWidget.h>
#include <kernix/Kernix.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Icons drawn for the sample: a coloured tile with the command's initial.
void RegisterSampleIcons(const QList<unsigned>& commands, int size)
{
    static const QColor colours[]
        = {QColor(0x2E, 0x75, 0xB6), QColor(0xC0, 0x50, 0x4D), QColor(0x6A, 0x9F, 0x3A),
            QColor(0x8E, 0x6A, 0xB8), QColor(0xD9, 0x8C, 0x1F), QColor(0x3F, 0xA9, 0xBF)};
    QImage strip(size * int(commands.size()), size, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < commands.size(); ++i) {
        const QRectF tile(i * size + size * 0.1, size * 0.1, size * 0.8, size * 0.8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colours[commands.at(i) % 6]);
        painter.drawRoundedRect(tile, size * 0.15, size * 0.15);
        painter.setPen(Qt::white);
        QFont font = painter.font();
        font.setPixelSize(int(size * 0.55));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(tile, Qt::AlignCenter, QString::number(commands.at(i) % 10));
    }
    painter.end();
    DImageManager::SetIcons(strip, commands, QSize(size, size));
}

// A ribbon like the print preview's in a main window: Home and Insert, the
// preview tab with its four groups, a contextual tab of a module frame and a
// hidden one, a system button, a quick-access row and a help button.
struct SampleRibbon
{
    DRibbonBar bar;
    RibbonOwner owner;
    DRibbonTab* preview = nullptr;
    DRibbonTab* articles = nullptr;
    DRibbonTab* table = nullptr;

    SampleRibbon()
    {
        KernixInitialize();
        RegisterRibbonTestMenus();
        RegisterSampleIcons({57607, 6198, 40013, 6065}, 32);
        RegisterSampleIcons({57606, 40020, 40021, 40024, 6172, 40003, 40014, 40015, 40018, 6061,
                                6060, 49507, 11000, 57643, 57644},
            16);
        bar.SetOwner(&owner);
        owner.onCreate = [](DCreateControlEvent* request) {
            if (request->id == 49507) {
                DControlCreate(request, DControlSplitButtonPopup, RibbonTestMenu::Filters, 0);
                return true;
            }
            if (request->id == 6200 || request->id == 6201) {
                request->type = DControlRadioButton;
                return false;
            }
            if (request->id == 6205 || request->id == 6207 || request->id == 32772
                || request->id == 40019) {
                request->type = DControlCheckBox;
                return false;
            }
            return false;
        };

        bar.LockRedraw();
        auto* system = new DRibbonControl(DControlPopup, 11000);
        system->SetCaption(QStringLiteral("Archivi"));
        system->SetStyle(DButtonCaption);
        bar.SetSystemButton(system);
        bar.GetQuickAccessControls()->Add(DControlButton, 57643)->SetStyle(DButtonIcon);
        bar.GetQuickAccessControls()->Add(DControlButton, 57644)->SetStyle(DButtonIcon);
        bar.GetTabRowControls()->Add(DControlButton, 57664, QStringLiteral("Informazioni su"));

        bar.AddTab(11100);
        bar.AddTab(11101);
        preview = bar.AddTab(11111);
        DRibbonGroup* print = preview->AddGroup(6208);
        for (unsigned id : {57607u, 57606u, 40020u, 40021u, 40024u})
            DControlAdd(&owner, print, id, 0);
        DRibbonGroup* properties = preview->AddGroup(6210);
        for (unsigned id : {6172u, 40003u})
            DControlAdd(&owner, properties, id, 0);
        DRibbonGroup* zoom = preview->AddGroup(6211);
        for (unsigned id : {6198u, 40013u, 40014u, 40015u, 40018u})
            DControlAdd(&owner, zoom, id, 0);
        DRibbonGroup* view = preview->AddGroup(6209);
        for (unsigned id : {6205u, 6207u, 32772u, 40019u, 6200u, 6201u, 6061u, 6060u, 6065u})
            DControlAdd(&owner, view, id, 0);
        view->FindControl(6061)->SetBeginGroup(true);
        view->FindControl(6065)->SetBeginGroup(true);
        DRibbonGroup* filters = preview->AddGroup(QStringLiteral("Filtri"), 6212);
        DControlAdd(&owner, filters, 49507, 0);

        articles = bar.AddTab(QStringLiteral("Articoli"), 12214);
        articles->SetContextTab(DRibbonTabContextColorOrange, QStringLiteral("Listini"));
        DRibbonGroup* items = articles->AddGroup(8032);
        items->SetControlsGrouping(true);
        for (unsigned id : {49101u, 49103u, 49102u, 49104u, 49131u, 49108u, 49105u, 49100u})
            DControlAdd(&owner, items, id, 0);
        items->FindControl(49104)->SetBeginGroup(true);
        items->FindControl(49105)->SetBeginGroup(true);

        table = bar.AddTab(QStringLiteral("Layout"), 49277);
        table->SetContextTab(DRibbonTabContextColorYellow, QStringLiteral("Tabella"));
        table->SetVisible(false);
        preview->Select();
        bar.UnlockRedraw();

        owner.onUpdate = [](DCommandUpdateEvent* update) {
            switch (update->GetId()) {
            case 6205:
            case 6200:
            case 40019:
                update->SetCheck(1);
                return true;
            case 40003:
            case 6061:
                update->Enable(false);
                return true;
            default:
                return false;
            }
        };
    }
};

template <class T> T* ControlWidget(const DRibbonBarWidget& widget, const DRibbonControl* control)
{
    return qobject_cast<T*>(widget.GetControlWidget(control));
}

} // namespace

TEST(RibbonWidget, ShowsTheSelectedTabWithItsGroupsAndControls)
{
    RibbonStrings strings;
    SampleRibbon sample;
    DRibbonBarWidget widget(&sample.bar);
    widget.resize(1400, 140);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    ASSERT_NE(widget.findChild<QWidget*>(QStringLiteral("DRibbonPage11111")), nullptr);
    QStringList captions;
    for (QLabel* label : widget.findChildren<QLabel*>(QStringLiteral("DRibbonGroupCaption")))
        captions << label->text();
    EXPECT_EQ(captions,
        (QStringList {QStringLiteral("Stampa"), QStringLiteral("Proprietà"), QStringLiteral("Zoom"),
            QStringLiteral("Anteprima"), QStringLiteral("Filtri")}));

    DRibbonGroup* print = sample.preview->FindGroup(6208);
    auto* large = ControlWidget<QToolButton>(widget, print->FindControl(57607));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->toolButtonStyle(), Qt::ToolButtonTextUnderIcon) << "a large icon";
    EXPECT_EQ(large->text(), QStringLiteral("Stampa"));
    auto* small = ControlWidget<QToolButton>(widget, print->FindControl(40021));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    EXPECT_EQ(small->text(), QStringLiteral("Crea PDF"));
    EXPECT_EQ(small->toolTip(), QStringLiteral("Crea un file PDF del documento"));
    EXPECT_EQ(small->iconSize(), QSize(16, 16));
    // Small controls stand three to a column.
    auto* archive = ControlWidget<QToolButton>(widget, print->FindControl(40020));
    auto* rtf = ControlWidget<QToolButton>(widget, print->FindControl(40024));
    EXPECT_EQ(small->x(), archive->x());
    EXPECT_GT(rtf->x(), small->x());
    auto* map
        = ControlWidget<QCheckBox>(widget, sample.preview->FindGroup(6209)->FindControl(6205));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->text(), QStringLiteral("Riquadro Mappa dell'elaborato"));
    EXPECT_NE(
        ControlWidget<QRadioButton>(widget, sample.preview->FindGroup(6209)->FindControl(6200)),
        nullptr);
    EXPECT_NE(widget.findChild<QToolButton*>(QStringLiteral("DRibbonSystemButton")), nullptr);

    // The hidden contextual tab takes no place until it is shown.
    const int tableIndex = sample.bar.IndexOf(sample.table);
    EXPECT_TRUE(widget.GetTabRect(tableIndex).isNull());
    sample.table->SetVisible(true);
    QApplication::processEvents();
    EXPECT_FALSE(widget.GetTabRect(tableIndex).isNull());

    // A click on a tab shows its groups, a double click folds the ribbon.
    const QRect home = widget.GetTabRect(0);
    auto* strip = widget.findChild<QWidget*>(QStringLiteral("DRibbonTabStrip"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, strip->mapFrom(&widget, home.center()));
    EXPECT_EQ(sample.bar.GetSelectedTab(), sample.bar.GetTab(0));
    QApplication::processEvents();
    EXPECT_NE(widget.findChild<QWidget*>(QStringLiteral("DRibbonPage11100")), nullptr);
    EXPECT_EQ(widget.GetControlWidget(print->FindControl(57607)), nullptr);
    QTest::mouseDClick(strip, Qt::LeftButton, {}, strip->mapFrom(&widget, home.center()));
    EXPECT_FALSE(sample.bar.IsGroupsVisible());
}

TEST(RibbonWidget, ChangesWaitForTheRedrawUnlock)
{
    RibbonStrings strings;
    SampleRibbon sample;
    DRibbonBarWidget widget(&sample.bar);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    sample.bar.LockRedraw();
    DRibbonGroup* group = sample.preview->AddGroup(QStringLiteral("Nuovo"), 7000);
    DRibbonControl* control = group->Add(DControlButton, 6065);
    QApplication::processEvents();
    EXPECT_EQ(widget.findChild<QWidget*>(QStringLiteral("DRibbonGroup7000")), nullptr);
    widget.RecalcLayout();
    EXPECT_EQ(widget.GetControlWidget(control), nullptr);
    sample.bar.UnlockRedraw();
    QApplication::processEvents();
    EXPECT_NE(widget.findChild<QWidget*>(QStringLiteral("DRibbonGroup7000")), nullptr);
    EXPECT_NE(widget.GetControlWidget(control), nullptr);
}

TEST(RibbonWidget, ControlsRunTheirCommandsAndShowTheOwnersState)
{
    RibbonStrings strings;
    SampleRibbon sample;
    DRibbonBarWidget widget(&sample.bar);
    widget.resize(1400, 140);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    sample.bar.UpdateCommands();

    DRibbonGroup* view = sample.preview->FindGroup(6209);
    auto* previous = ControlWidget<QToolButton>(widget, view->FindControl(6061));
    auto* next = ControlWidget<QToolButton>(widget, view->FindControl(6060));
    auto* ruler = ControlWidget<QCheckBox>(widget, view->FindControl(40019));
    ASSERT_TRUE(previous && next && ruler);
    EXPECT_FALSE(previous->isEnabled()) << "the owner disables it";
    EXPECT_TRUE(ruler->isChecked()) << "the owner checks it";

    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(sample.owner.commands.size(), 1);
    EXPECT_EQ(sample.owner.commands[0].id, 6060u);
    EXPECT_TRUE(sample.owner.commands[0].withControl);

    // A check box shows what the owner says, not what the click made of it.
    sample.owner.onUpdate = nullptr;
    QTest::mouseClick(ruler, Qt::LeftButton);
    EXPECT_EQ(sample.owner.commands.last().id, 40019u);
    EXPECT_TRUE(ruler->isChecked());
    view->FindControl(40019)->SetChecked(0);
    EXPECT_FALSE(ruler->isChecked());
    QTest::mouseClick(previous, Qt::LeftButton);
    EXPECT_EQ(sample.owner.commands.size(), 2) << "a disabled control runs nothing";
}

TEST(RibbonWidget, PopupsAreBuiltFromTheirMenusEachTimeTheyOpen)
{
    RibbonStrings strings;
    SampleRibbon sample;
    DRibbonGroup* group = sample.preview->FindGroup(6211);
    DCreateControlEvent request(group, 6199);
    DRibbonControl* zoom
        = group->Add(DControlCreate(&request, DControlSplitButtonPopup, RibbonTestMenu::Zoom, 0));
    auto* list = new ListControl;
    list->count = 2;
    zoom->GetCommandBar()->Add(list, 0);
    DRibbonBarWidget widget(&sample.bar);
    widget.resize(1400, 140);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));

    auto* button = ControlWidget<QToolButton>(widget, zoom);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    QMenu* menu = button->menu();
    ASSERT_NE(menu, nullptr);
    sample.owner.onUpdate = [](DCommandUpdateEvent* update) {
        if (update->GetId() != 40013)
            return false;
        update->Enable(false);
        return true;
    };
    auto items = [menu] {
        QStringList texts;
        for (const QAction* action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return texts;
    };
    const QStringList expected {QStringLiteral("Sezione 1"), QStringLiteral("Sezione 2"),
        QStringLiteral("&Zoom"), QStringLiteral("Una pagina"), QStringLiteral("-"),
        QStringLiteral("Due pagine"), QStringLiteral("Altro")};
    for (int opening = 0; opening < 2; ++opening) {
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
        EXPECT_EQ(items(), expected) << "opening " << opening;
        menu->hide();
    }
    menu->popup(button->mapToGlobal(QPoint(0, button->height())));
    const QList<QAction*> actions = menu->actions();
    EXPECT_FALSE(actions.at(3)->isEnabled()) << "updated as it opens";
    ASSERT_NE(actions.at(6)->menu(), nullptr);
    actions.at(1)->trigger();
    menu->hide();
    ASSERT_EQ(sample.owner.commands.size(), 1);
    EXPECT_EQ(sample.owner.commands[0].id, 11127u);
    EXPECT_EQ(sample.owner.commands[0].tag, 2) << "the entry's control comes with its command";
}

TEST(RibbonWidget, SampleRibbonPicture)
{
    RibbonStrings strings;
    SampleRibbon sample;
    sample.table->SetVisible(true);
    DRibbonBarWidget widget(&sample.bar);
    widget.resize(1400, widget.sizeHint().height());
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    sample.bar.UpdateCommands();
    QApplication::processEvents();

    const QImage image = widget.grab().toImage();
    const QString folder = QStringLiteral(KERNIX_ARTIFACT_DIR);
    QDir().mkpath(folder);
    ASSERT_TRUE(image.save(folder + QStringLiteral("/kernix_ribbon.png")));

    // The contextual heading carries its colour over its tab.
    const QRect articles = widget.GetTabRect(sample.bar.IndexOf(sample.articles));
    ASSERT_FALSE(articles.isNull());
    const QColor band = image.pixelColor(articles.center().x(), 3);
    EXPECT_GT(band.red(), band.blue()) << "orange";
    // The page of the selected tab runs under it, in the page colour.
    const QRect preview = widget.GetTabRect(sample.bar.IndexOf(sample.preview));
    EXPECT_EQ(image.pixelColor(preview.center().x(), preview.bottom()),
        image.pixelColor(preview.center().x(), preview.bottom() + 3));
    EXPECT_GE(image.height(), 110);
}
