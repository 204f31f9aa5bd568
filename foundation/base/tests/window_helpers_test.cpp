// The tooltip window, the tree button, dialogs with bars, off-screen drawing,
// browse edits and the format fields of the dialog exchange.

#include <kernix/DBarDialog.h>
#include <kernix/DDateSelect.h>
#include <kernix/DException.h>
#include <kernix/DMenu.h>
#include <kernix/DNumber.h>
#include <kernix/DNumberControl.h>
#include <kernix/DNumberSelect.h>
#include <kernix/DResourceHandle.h>
#include <kernix/DTooltip.h>

#include <gtest/gtest.h>

#include "KernixTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

namespace {

TEST(Tooltip, GrowsButNeverShrinks)
{
    DTooltipEnd(); // before any begin: nothing happens
    EXPECT_FALSE(DTooltipIsVisible());
    DTooltipBegin(400, 300, QStringLiteral("Pagina 12"));
    ASSERT_TRUE(DTooltipIsVisible());
    const QSize need = DTooltipMeasure(QStringLiteral("Pagina 12"));
    QWidget* window = DTooltipWindow();
    EXPECT_EQ(window->geometry(),
        QRect(400 - need.width() - 10, 300 - need.height() / 2, need.width(), need.height()));

    DTooltipSet(QStringLiteral("Pagina 12 di 140, riga 33"));
    const QSize wide = window->size();
    EXPECT_GT(wide.width(), need.width());
    DTooltipSet(QStringLiteral("1"));
    EXPECT_EQ(window->size(), wide);

    // Begun near the left edge with a long text: it starts left of the screen.
    DTooltipBegin(20, 300, QString(60, QLatin1Char('x')));
    EXPECT_LT(window->x(), 0);
    // Set near the right edge: it is moved back onto the screen.
    const int screenWidth = QGuiApplication::primaryScreen()->geometry().width();
    DTooltipBegin(screenWidth - 5, 300, 10, 10);
    DTooltipSet(QString(40, QLatin1Char('y')));
    EXPECT_LE(window->geometry().right(), screenWidth);
    DTooltipEnd();
    EXPECT_FALSE(DTooltipIsVisible());
    DTooltipUnitialize();
    EXPECT_EQ(DTooltipWindow(), nullptr);
}

TEST(TreeButton, SitsAtTheEndOfTheCurrentLine)
{
    QTreeView tree;
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("Capitolo 1")));
    model.appendRow(new QStandardItem(QStringLiteral("Capitolo 2")));
    tree.setModel(&model);
    tree.resize(300, 200);
    tree.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tree));

    DTreeButton button;
    ASSERT_TRUE(button.Create(&tree, 7));
    button.SetButtonChoose(42);
    EXPECT_EQ(button.text(), QStringLiteral("..."));
    EXPECT_EQ(button.GetButtonData(), 42);
    EXPECT_FALSE(button.isVisible());
    tree.setCurrentIndex(QModelIndex());
    button.Reposition(); // no current line: hidden
    EXPECT_FALSE(button.isVisible());

    tree.setCurrentIndex(model.index(1, 0));
    button.Reposition();
    EXPECT_TRUE(button.isVisible());
    const QRect line = tree.visualRect(model.index(1, 0));
    EXPECT_EQ(button.geometry(),
        QRect(tree.viewport()->width() - line.height(), line.top(), line.height(), line.height()));
    button.SetButtonMenu();
    EXPECT_TRUE(button.text().isEmpty() || button.text() == QStringLiteral("..."));
    button.SetButtonNone();
    EXPECT_FALSE(button.isVisible());
}

TEST(BarDialog, MakesRoomForItsBars)
{
    DBarDialog dialog;
    dialog.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("Voce"), &dialog);
    label->move(10, 10);
    dialog.RecalcBarLayout(); // no bars: nothing moves
    EXPECT_EQ(label->pos(), QPoint(10, 10));
    EXPECT_EQ(dialog.height(), 200);

    QToolBar* bar = dialog.AddToolBar(QStringLiteral("Strumenti"));
    bar->addAction(QStringLiteral("Salva"));
    dialog.RecalcBarLayout();
    const int h = bar->sizeHint().height();
    EXPECT_EQ(label->pos(), QPoint(10, 10 + h));
    EXPECT_EQ(dialog.height(), 200 + h);
    EXPECT_EQ(bar->geometry().top(), 0);
}

TEST(BarDialog, BitmapDrawing)
{
    DBitmapDC dc;
    ASSERT_TRUE(dc.CreateBitmap(20, 10));
    dc.fillRect(QRect(0, 0, 10, 10), Qt::red);
    dc.DeleteDC();
    QImage& image = dc;
    EXPECT_EQ(image.size(), QSize(20, 10));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::white));
}

TEST(BrowseEdit, MenuCommandsGoToTheParent)
{
    DMenu::RegisterMenu(77, [](QWidget* parent) {
        auto* top = new QMenu(parent);
        QMenu* sub = top->addMenu(QStringLiteral("Sfoglia"));
        sub->addAction(QStringLiteral("Uno"))->setData(501u);
        sub->addAction(QStringLiteral("Due"))->setData(502u);
        return top;
    });
    CommandSink parent;
    auto* edit = new DBrowseEdit(&parent);
    edit->Initialize(&parent, DBrowseEdit::PopupMenu, 77, 0);
    parent.show();

    int nested = -1;
    QTimer::singleShot(0, [edit, &nested] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        // A second browse while the menu is open is ignored.
        EXPECT_TRUE(edit->IsBrowsing());
        edit->OnBrowse();
        nested = QApplication::activePopupWidget() == popup ? 1 : 0;
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Down);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    edit->GetBrowseAction()->trigger();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(parent.commands, QList<unsigned> {502u});
    EXPECT_FALSE(edit->IsBrowsing());

    // A dismissed menu sends nothing.
    QTimer::singleShot(0, [] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    edit->OnBrowse();
    EXPECT_EQ(parent.commands.size(), 1);
}

TEST(BrowseEdit, TheDialogExchangeSetsTheEditUpOnceWithTheLibrarysResources)
{
    const DResourceHandle program(QStringLiteral(":/no-program"));
    const DResourceHandle module(QStringLiteral(":/no-module"));
    const DUseResource current(&program);
    DMenu::RegisterMenu(78, [](QWidget* parent) {
        auto* top = new QMenu(parent);
        top->addMenu(QStringLiteral("Sfoglia"))->addAction(QStringLiteral("Uno"))->setData(601u);
        return top;
    });
    struct Case
    {
        const char* name;
        const DResourceHandle* module;
        const DResourceHandle* expected;
    };
    const Case cases[] = {
        {"the current resources", nullptr, &program},
        {"the module's resources", &module, &module},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandSink parent;
        auto* edit = new DBrowseEdit(&parent);
        DDataExchange save;
        save.m_bSaveAndValidate = 1;
        DDataExchange load;
        const auto exchange = [&](DDataExchange* dx) {
            if (c.module)
                DDX_EditBrowse_Control(dx, *edit, DBrowseEdit::PopupMenu, c.module, 78, 0);
            else
                DDX_EditBrowse_Control(dx, *edit, DBrowseEdit::PopupMenu, 78, 0);
        };
        // Saving sets nothing up; loading does, once.
        exchange(&save);
        EXPECT_FALSE(edit->IsInitialized());
        exchange(&load);
        ASSERT_TRUE(edit->IsInitialized());
        EXPECT_EQ(edit->GetResource(), c.expected);
        EXPECT_EQ(DGetResourceHandle(), &program) << "the current resources stay";
        {
            const DUseResource other(&module);
            exchange(&load);
        }
        EXPECT_EQ(edit->GetResource(), c.expected) << "set up once";
        // The menu's command reaches the parent of the edit.
        QTimer::singleShot(0, [] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            QTest::keyClick(popup, Qt::Key_Down);
            QTest::keyClick(popup, Qt::Key_Return);
        });
        edit->OnBrowse();
        EXPECT_EQ(parent.commands, QList<unsigned> {601u});
    }
}

TEST(FormatFields, ButtonsAndBrowseEditsOpenTheFormatDialogs)
{
    QWidget dialog;
    auto* button = new QPushButton(QStringLiteral("Formato..."), &dialog);
    auto* edit = new DBrowseEdit(&dialog);
    QString numberFormat = QStringLiteral("0,00");
    QString dateFormat = QStringLiteral("gg/MM/aaaa");
    DDataExchange load;
    DDX_NumberFormat(&load, button, numberFormat);
    DDX_DateFormat(&load, edit, dateFormat);
    EXPECT_EQ(edit->text(), QStringLiteral("gg/MM/aaaa"));

    QTimer::singleShot(0, [] {
        auto* select = qobject_cast<DNumberFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        select->GetEdit()->setText(QStringLiteral("0,000"));
        select->accept();
    });
    button->click();
    EXPECT_EQ(button->text(), QStringLiteral("Formato..."));

    QTimer::singleShot(0, [] {
        auto* select = qobject_cast<DDateFormatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        select->GetEdit()->setText(QStringLiteral("aaaa"));
        select->accept();
    });
    edit->GetBrowseAction()->trigger();

    DDataExchange save;
    save.m_bSaveAndValidate = 1;
    DDX_NumberFormat(&save, button, numberFormat);
    DDX_DateFormat(&save, edit, dateFormat);
    EXPECT_EQ(numberFormat, QStringLiteral("0,000"));
    EXPECT_EQ(dateFormat, QStringLiteral("aaaa"));
    EXPECT_THROW(DDX_NumberFormat(&save, nullptr, numberFormat), DException);
}

} // namespace
