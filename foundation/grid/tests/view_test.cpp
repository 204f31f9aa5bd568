// The grid view: the view look wherever it is held, the status line's shared
// metrics built by the library's start, and the editor kinds' numbers.

#include "LattixTestGrid.h"

#include <lattix/DGCtrlButton.h>
#include <lattix/DGCtrlColor.h>
#include <lattix/DGCtrlCombo.h>
#include <lattix/DGStaticData.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

TEST(View, TakesTheViewThemeEvenInsideADialog)
{
    QDialog dialog;
    LattixView view(&dialog);
    EXPECT_EQ(view.GetTheme(), LattixThemeView::GetInstance());
    EXPECT_EQ(view.objectName(), QStringLiteral("LattixView"));
    Lattix inDialog(&dialog);
    EXPECT_EQ(inDialog.GetTheme(), LattixThemeDialog::GetInstance());
    // On its own it paints the space beside the columns in the view look.
    LattixView top;
    top.ColAdd(1, QStringLiteral("A"), 60, 0);
    top.resize(300, 200);
    top.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
    const QImage image = top.RenderImage();
    EXPECT_EQ(
        image.pixelColor(image.width() - 3, 40), QColor(LattixThemeView::GetInstance()->clrSpace));
}

TEST(View, LibraryStartBuildsTheSharedObjects)
{
    EXPECT_TRUE(LattixCore::Init());
    EXPECT_EQ(LattixCore::StatusInit(), 1);
    EXPECT_EQ(LattixCore::StatusButtonSize(), LattixCore::StatusHeight() - 4);
    // The library's editors keep their fixed numbers whatever order they were
    // built in; the list reads in number order.
    EXPECT_EQ(DGCtrlButton::s_create.GetNumber(), 100u);
    EXPECT_EQ(DGCtrlColor::s_create.GetNumber(), 101u);
    EXPECT_EQ(DGCtrlCombo::s_create.GetNumber(), 102u);
    EXPECT_EQ(DGCtrlEdit::s_create.GetNumber(), 103u);
    EXPECT_EQ(DGCtrlHyperLink::s_create.GetNumber(), 104u);
    for (int i = 1; i < LattixEdit::CreateCount(); ++i)
        EXPECT_LT(LattixEdit::CreateAt(i - 1)->GetNumber(), LattixEdit::CreateAt(i)->GetNumber());
    // A module's kind comes after every number the library keeps.
    {
        LattixEdit::LattixEditCreate moduleKind;
        EXPECT_GE(moduleKind.GetNumber(), 107u);
        EXPECT_EQ(LattixEdit::CreateAt(LattixEdit::CreateCount() - 1), &moduleKind);
    }
    // The formats and the row-link event are known by their registered names.
    EXPECT_EQ(LattixCore::GetClipboardName(QStringLiteral("TempiUtilizzo")),
        QStringLiteral("TempiUtilizzoClipboard"));
    EXPECT_EQ(LattixCore::GetClipboardName(QString()), QStringLiteral("Clipboard"));
    EXPECT_EQ(LattixCore::ClipboardMime(),
        LattixCore::RegisterClipboardFormat(QStringLiteral("LattixClipboard")));
    EXPECT_EQ(LattixCore::ClipboardXmlMime(),
        LattixCore::RegisterClipboardFormat(QStringLiteral("LattixXMLClipboard")));
    EXPECT_NE(LattixCore::ClipboardMime(), LattixCore::ClipboardXmlMime());
    EXPECT_EQ(LattixRowDataLink::RowDataLinkEvent(), LattixRowDataLink::RowDataLinkEvent());
}

TEST(View, RowLinksAreAnsweredOnlyByTheSourceOfADrag)
{
    struct LinkGrid : TestGrid
    {
        LinkGrid()
            : TestGrid(1)
        {
        }
        int RowCanDataLink(LattixRowDataLink&) override { return 1; }
        int RowDataLink(LattixRowDataLink&) override { return 7; }
    } grid;
    grid.Fill(3);
    grid.Load(LattixCore::rowSelect);
    LattixRowDataLink link {&grid, 1, nullptr, 0};
    const auto ask = [&](unsigned apply) {
        LattixRowDataLinkEvent event(apply, &link);
        QApplication::sendEvent(grid.viewport(), &event);
        return event.result;
    };
    EXPECT_EQ(ask(0), 0) << "no drag running";
    grid.SetDragSource(true);
    EXPECT_EQ(ask(0), 0) << "no row selected";
    grid.RowSelect(LattixCore::selectRows, 1, 1, 0);
    EXPECT_EQ(ask(0), 1);
    EXPECT_EQ(ask(1), 7);
    LattixRowDataLinkEvent toFrame(1, &link);
    QApplication::sendEvent(&grid, &toFrame);
    EXPECT_EQ(toFrame.result, 7);
    grid.SetDragSource(false);
}

TEST(View, CommandBarRequestsGoToTheOwner)
{
    struct Owner : QWidget
    {
        DRibbonControl made;
        unsigned asked = 0;
        bool event(QEvent* event) override
        {
            if (event->type() != DCreateControlEvent::EventType())
                return QWidget::event(event);
            auto* request = static_cast<DCreateControlEvent*>(event);
            asked = request->id;
            request->control = &made;
            return true;
        }
    } owner;
    LattixView view;
    DCreateControlEvent unowned(nullptr, 4711);
    QApplication::sendEvent(&view, &unowned);
    EXPECT_EQ(unowned.control, nullptr);
    view.SetOwner(&owner);
    DCreateControlEvent owned(nullptr, 4711);
    QApplication::sendEvent(&view, &owned);
    EXPECT_EQ(owner.asked, 4711u);
    EXPECT_EQ(owned.control, &owner.made);
}

TEST(View, EditorCommandsComeBeforeRowCommands)
{
    TestGrid grid(2);
    grid.Fill(3);
    grid.Load(LattixCore::rowEdit | LattixCore::rowCopy);
    grid.resize(300, 200);
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));

    LattixCmdState state;
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy, &state), 1) << "the rows take copy";
    EXPECT_EQ(grid.OnCmdMsg(1, &state), 0) << "nobody takes an unknown command";

    if (!grid.GetCurrentEdit())
        grid.BeginEdit(0, 0);
    ASSERT_NE(grid.GetCurrentEdit(), nullptr);
    QWidget* editor = grid.GetCurrentEdit()->EditWindow();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(editor, "selectAll"));
    QApplication::clipboard()->clear();
    state = LattixCmdState();
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy, &state), 1);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(grid.OnCmdMsg(LattixCore::cmdCopy), 1);
    // The editor's text alone, not the row's copy with its columns.
    EXPECT_EQ(QApplication::clipboard()->text(), grid.Text(2, 0));
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QLatin1Char('\t')));
}

TEST(View, GridKeysComeBeforeTheWindowsShortcuts)
{
    QWidget frame;
    QAction toEnd(QStringLiteral("Fine"), &frame);
    toEnd.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_End));
    QAction quit(QStringLiteral("Esci"), &frame);
    quit.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    frame.addAction(&toEnd);
    frame.addAction(&quit);
    int ends = 0;
    int quits = 0;
    QObject::connect(&toEnd, &QAction::triggered, [&] { ++ends; });
    QObject::connect(&quit, &QAction::triggered, [&] { ++quits; });
    auto* grid = new TestGrid(2);
    grid->setParent(&frame);
    grid->setGeometry(0, 0, 300, 200);
    grid->Fill(5);
    grid->Load(0);
    frame.resize(300, 200);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    grid->setFocus();
    ASSERT_TRUE(grid->MoveFocus(1, 0, 1, 1, 0));
    QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(grid->ColGetFocus(), grid->ColLast()) << "the grid took the key";
    QTest::keyClick(grid, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1) << "a key the grid does not know reaches the window";
}

TEST(View, TheColumnThumbTipIsTheHeadAsTheModuleShowsIt)
{
    struct HeadGrid : TestGrid
    {
        HeadGrid()
            : TestGrid(2)
        {
        }
        void OnColTextHeadReplace(int, QString& text, bool menu) override
        {
            if (menu)
                text += QStringLiteral(" (m)");
        }
    } grid;
    grid.ColSetTextHead(1, QStringLiteral("Codice\tIl codice della voce"));
    EXPECT_EQ(grid.ColPaintWindowThumb(0), QStringLiteral("Codice (m)"));
    EXPECT_EQ(grid.ColPaintWindowThumb(7), QString());
}
