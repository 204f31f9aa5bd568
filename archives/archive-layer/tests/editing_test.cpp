#include "ArchiviTestFixture.h"

#include <archivi/DArchiviAbout.h>
#include <archivi/DArchiviCreate.h>
#include <archivi/DEditGroups.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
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
