#include "ArchiviTestFixture.h"

#include <archivi/DArchiviAbout.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DEditGroups.h>

#include <kernix/DClipboard.h>
#include <kernix/DMenu.h>
#include <kernix/DRibbonBar.h>
#include <kernix/DRibbonControl.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QTest>
#include <QTimer>

namespace {

class Site : public QWidget, public DEditControlFindSite
{
public:
    bool handles = false;
    QList<int> notices;
    QList<unsigned> commands;

    bool OnFindNotify(DEditControlFind*, int code) override
    {
        notices << code;
        return handles;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == DEditCommandEvent::EventType()) {
            commands << static_cast<DEditCommandEvent*>(e)->GetId();
            return true;
        }
        return QWidget::event(e);
    }
};

} // namespace

TEST(EditingGroups, TheGroupsHoldTheirCommandsWithTheirTexts)
{
    const QList<DEditGroup_t> item = DEditGroupItem();
    ASSERT_EQ(item.size(), 2);
    EXPECT_EQ(item[0].nCaption, 8002u);
    EXPECT_EQ(item[1].nCaption, 8032u);
    EXPECT_TRUE(item[1].bControlsGrouping);
    QList<unsigned> ids;
    QList<unsigned> begins;
    for (const DEditControl_t& c : item[1].controls) {
        ids << c.nId;
        if (c.bBeginGroup)
            begins << c.nId;
    }
    EXPECT_EQ(ids,
        (QList<unsigned> {49101, 49103, 49102, 49104, 49131, 49108, 49113, 49115, 49105, 49100,
            49107, 49106, 49110, 57642, 49613, 49614}));
    EXPECT_EQ(begins, (QList<unsigned> {49104, 49108, 49113, 49105, 49110, 57642, 49613}));
    EXPECT_EQ(item[1].controls[13].popup, (QList<unsigned> {49123, 57642, 49117}));
    // Two builds of the group are independent of each other.
    QList<DEditGroup_t> second = DEditGroupItem();
    second[1].controls.clear();
    EXPECT_EQ(DEditGroupItem()[1].controls.size(), 16);

    EXPECT_EQ(DEditGroupModify()[0].controls[0].popup, (QList<unsigned> {57636, 49243, 57640}));
    EXPECT_EQ(DEditGroupClipboard()[0].controls[0].nId, 57637u);
    EXPECT_EQ(DEditCommandCaption(49104), QStringLiteral("Elimina"));
    EXPECT_EQ(DEditCommandTooltip(49104), QStringLiteral("Elimina il corrente elemento"));
    EXPECT_EQ(DEditCommandCaption(49121), QStringLiteral("Sostituisci"));
    std::unique_ptr<QAction> action(DEditCreateAction(57639, nullptr));
    EXPECT_EQ(action->text(), QStringLiteral("Incolla speciale"));
    EXPECT_EQ(action->data().toUInt(), 57639u);
}

TEST(FindBox, TheSiteIsToldFirstAndTheCommandGoesOnce)
{
    Site site;
    DEditControlFind box(57636);
    box.SetSite(&site);
    QList<unsigned> idsDuringExecution;
    QObject::connect(&box, &DEditControlFind::Executed, [&] { idsDuringExecution << box.GetId(); });
    box.setText(QStringLiteral("muratura"));
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(site.notices, QList<int> {100});
    EXPECT_EQ(site.commands, QList<unsigned> {57636});
    EXPECT_EQ(idsDuringExecution, QList<unsigned> {0u});
    EXPECT_EQ(box.GetId(), 57636u);

    site.handles = true;
    box.OnExecute();
    EXPECT_EQ(site.commands.size(), 1) << "a site that handles the notice gets no command";

    std::unique_ptr<DEditControlFind> clone(box.Clone(true));
    EXPECT_EQ(clone->GetId(), 57636u);
    EXPECT_EQ(clone->GetSite(), &site);
    EXPECT_EQ(clone->text(), QStringLiteral("muratura"));
    std::unique_ptr<DEditControlFind> made(DEditControlFind::CreateObject());
    EXPECT_EQ(made->GetId(), 57636u);
}

TEST(AboutBox, TheBoxListsTheTypesWithTheirVersions)
{
    CAboutDlg box;
    box.OnInitDialog();
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Informazioni su QUARVEL"));
    EXPECT_TRUE(box.m_pTitle->text().startsWith(QStringLiteral("QUARVEL 19.6 del ")));
    ASSERT_EQ(box.m_pList->count(), int(DArchiviCreate::s_aArchiviCreate().size()));
    QString version;
    DArchiviCreate::s_aArchiviCreate()[1]->GetVersion(version);
    EXPECT_EQ(box.m_pList->item(1)->text(), version);
    EXPECT_EQ(box.m_pList->item(1)->data(Qt::UserRole).toInt(), 11);

    CAboutDlg admin;
    admin.m_strCaption = QStringLiteral("Administrator ");
    admin.OnInitDialog();
    EXPECT_EQ(admin.windowTitle(), QStringLiteral("Informazioni su QUARVELAdministrator "));

    QString shown;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            shown = dialog->windowTitle();
            dialog->accept();
        }
    });
    DArchiviAbout();
    EXPECT_EQ(shown, QStringLiteral("Informazioni su QUARVEL"));
}

namespace {

// The owner of a ribbon: answers the paste update with the clipboard's rule and
// records the commands it receives with what the clipboard held then.
class RibbonOwner : public QObject
{
public:
    QStringList pasted;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == DCommandUpdateEvent::EventType()) {
            auto* update = static_cast<DCommandUpdateEvent*>(e);
            if (update->GetId() == DClipboard::IdPaste)
                update->Enable(DClipboard::IsFormatAvailable(QStringLiteral("text/x-prova")));
            return true;
        }
        if (e->type() == DMenuCommandEvent::EventType()) {
            auto* command = static_cast<DMenuCommandEvent*>(e);
            if (command->GetId() == DClipboard::IdPaste)
                pasted << QApplication::clipboard()->text();
            return true;
        }
        return QObject::event(e);
    }
};

QList<unsigned> idsOf(const DRibbonControls* controls)
{
    QList<unsigned> ids;
    for (const DRibbonControl* control : controls->GetList()) {
        if (control->IsVisible())
            ids << control->GetID();
    }
    return ids;
}

} // namespace

TEST(EditingGroups, BuiltOnARibbonTabWithTheLibraryTexts)
{
    RibbonOwner owner;
    DRibbonBar bar;
    bar.SetOwner(&owner);
    DRibbonTab* tab = bar.AddTab(QStringLiteral("Elementi"));

    DRibbonGroup* items = DEditCreateGroupItem(tab);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->GetID(), 8032u);
    EXPECT_EQ(items->GetCaption(), QStringLiteral("Elementi"));
    EXPECT_TRUE(items->IsControlsGrouping());
    EXPECT_EQ(tab->GetGroup(0)->GetCaption(), QStringLiteral("Aggiorna"));
    DRibbonControl* insert = items->FindControl(49101);
    ASSERT_NE(insert, nullptr);
    EXPECT_EQ(insert->GetCaption(), QStringLiteral("Inserisci"));
    EXPECT_EQ(insert->GetDescription(), QStringLiteral("Inserice un elemento"));
    DRibbonControl* select = items->FindControl(57642);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->GetType(), int(DControlSplitButtonPopup));
    EXPECT_TRUE(select->GetBeginGroup());
    EXPECT_EQ(idsOf(select->GetCommandBar()), (QList<unsigned> {49123, 57642, 49117}));

    DRibbonGroup* modify = DEditCreateGroupModify(tab);
    EXPECT_EQ(modify->GetCaption(), QStringLiteral("Modifica"));
    EXPECT_EQ(idsOf(modify), (QList<unsigned> {57636, 57641}));

    DRibbonGroup* clipboard = DEditCreateGroupClipboard(tab);
    EXPECT_EQ(clipboard->GetCaption(), QStringLiteral("Appunti"));
    EXPECT_EQ(idsOf(clipboard), (QList<unsigned> {57637, 57635, 57634}));
    EXPECT_EQ(clipboard->GetAt(0)->GetCaption(), QStringLiteral("Incolla"));
    EXPECT_EQ(tab->GetGroupCount(), 4);
}

// The paste button's pop-up lists the clipboard history before paste special,
// each item enabled as the owner's paste update answers for it; an item put
// back on the clipboard is pasted.
TEST(EditingGroups, ThePastePopupListsTheHistory)
{
    DClipboard::ResetList();
    RibbonOwner owner;
    DRibbonBar bar;
    bar.SetOwner(&owner);
    DRibbonGroup* clipboard = DEditCreateGroupClipboard(bar.AddTab(QStringLiteral("Home")));
    DRibbonControl* paste = clipboard->FindControl(DClipboard::IdPaste);
    ASSERT_NE(paste, nullptr);
    DRibbonPopupBar* popup = paste->GetCommandBar();
    ASSERT_NE(popup, nullptr);

    auto put = [](const QString& text, bool ours) {
        auto* data = new QMimeData;
        data->setText(text);
        if (ours)
            data->setData(QStringLiteral("text/x-prova"), text.toUtf8());
        QApplication::clipboard()->setMimeData(data);
        DClipboard::Render(QStringLiteral("Voce: {cftext}"));
    };
    put(QStringLiteral("primo"), true);
    put(QStringLiteral("secondo"), false);

    for (int pass = 0; pass < 2; ++pass) { // laid out again, the items are not doubled
        popup->CalcDynamicSize();
        EXPECT_EQ(idsOf(popup), (QList<unsigned> {49124, 49125, 57639}));
    }
    EXPECT_EQ(popup->GetAt(0)->GetCaption(), QStringLiteral("Voce: secondo"));
    EXPECT_FALSE(popup->GetAt(0)->GetEnabled());
    EXPECT_TRUE(popup->GetAt(1)->GetEnabled());
    EXPECT_TRUE(popup->FindControl(57639)->GetBeginGroup());
    bar.UpdateCommands(popup); // the ribbon's pass keeps the items' own state
    EXPECT_FALSE(popup->GetAt(0)->GetEnabled());

    popup->GetAt(1)->Execute();
    EXPECT_EQ(owner.pasted, QStringList {QStringLiteral("primo")});
    EXPECT_EQ(DClipboard::GetProbePosition(), 0);
    DClipboard::ResetList();
}
