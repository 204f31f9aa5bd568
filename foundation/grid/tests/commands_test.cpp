// Row, column and head commands and their menus: what the menus offer in the
// interface language, and the commands a user gives through them.

#include "LattixTestGrid.h"

#include <kernix/DResourceLanguage.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList Items(QMenu& menu)
{
    QStringList items;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << QLatin1Char('>') + action->text();
        else
            items << action->text();
    }
    return items;
}

struct SortableGrid
{
    LattixOrderState order;
    TestGrid grid {3};
    explicit SortableGrid(const std::vector<QStringList>& rows)
    {
        grid.ColSetAllSortable(&order);
        grid.OrderSetCanInsert(true);
        LattixDataRow* after = nullptr;
        for (const QStringList& cells : rows) {
            grid.table.push_back(cells);
            after = grid.DataRowAdd(after, nullptr);
            after->SetId(static_cast<long>(grid.table.size()) - 1);
        }
        grid.Load();
        grid.EventOnSize(400, 300);
    }
    QStringList Rows()
    {
        QStringList rows;
        for (int r = 1; r <= grid.DataRowVisibleCount(); ++r)
            if (grid.DataRowGet(r))
                rows << grid.table[grid.DataRowGet(r)->GetId()].join(QLatin1Char(' '));
        return rows;
    }
};

} // namespace

TEST(Commands, RowMenuOffersTheGridsFeatures)
{
    SortableGrid g({{"a", "1", "x"}});
    QMenu menu;
    g.grid.OnRowTrackMenuLoad(menu, 1);
    EXPECT_EQ(Items(menu),
        (QStringList {">Inserisci", "Elimina", ">Sposta", "-", "&Copia", "Copia con intestazioni",
            "&Incolla", "-", "Salva modifiche", "Annulla modifiche", "-", "Seleziona tutto",
            "Annulla selezione", "-"}));
    DResourceLanguage::SetLanguage(QStringLiteral("EN"));
    QMenu english;
    g.grid.OnRowTrackMenuLoad(english, 1);
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    EXPECT_EQ(Items(english).at(1), QStringLiteral("Delete"));
}

TEST(Commands, SortByTwoColumnsFromTheColumnMenu)
{
    SortableGrid g({{"b", "2", "p"}, {"a", "9", "q"}, {"b", "1", "r"}, {"a", "3", "s"}});
    ASSERT_TRUE(g.grid.ColCanCommand(LattixCore::cmdColSortDesc, 1));
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColSortDesc, 1));
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColSortAsc, 0));
    EXPECT_EQ(g.Rows(), (QStringList {"a 9 q", "a 3 s", "b 2 p", "b 1 r"}));
    LattixCmdState state;
    g.grid.OnColCanCommand(LattixCore::cmdColSortAsc, 0, state);
    EXPECT_TRUE(state.checked);
    g.grid.OnColCanCommand(LattixCore::cmdColSortAsc, 1, state = {});
    EXPECT_FALSE(state.checked);
    // Clearing the orders brings the stored order back.
    ASSERT_TRUE(g.grid.HeadCanCommand(LattixCore::cmdOrderReset));
    EXPECT_TRUE(g.grid.HeadCommand(LattixCore::cmdOrderReset));
    EXPECT_EQ(g.Rows(), (QStringList {"b 2 p", "a 9 q", "b 1 r", "a 3 s"}));
}

TEST(Commands, HideAndShowColumns)
{
    SortableGrid g({{"a", "1", "x"}});
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColHide, 1));
    EXPECT_LT(g.grid.ColGetSize(1), 0);
    QMenu menu;
    g.grid.OnColTrackMenuLoad(menu, 0);
    QMenu* shows = nullptr;
    for (QAction* action : menu.actions())
        if (action->menu())
            shows = action->menu();
    ASSERT_NE(shows, nullptr);
    ASSERT_EQ(shows->actions().size(), 1);
    EXPECT_EQ(shows->actions().front()->text(), QStringLiteral("Colonna 2"));
    EXPECT_EQ(shows->actions().front()->data().toUInt(), LattixCore::cmdColShowFirst + 1);
    // One column always stays shown.
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColHide, 0));
    EXPECT_FALSE(g.grid.ColCanCommand(LattixCore::cmdColHide, 2));
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColShowFirst, 2));
    EXPECT_TRUE(g.grid.ColCommand(LattixCore::cmdColShowFirst + 1, 0));
    EXPECT_GT(g.grid.ColGetSize(1), 0);
    EXPECT_FALSE(g.grid.ColCommand(LattixCore::cmdColShowFirst + 1, 0)) << "shown already";
}

TEST(Commands, CopyAndPasteRowsThroughTheCommands)
{
    SortableGrid from({{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}});
    SortableGrid to({{"k", "0", "w"}});
    from.grid.RowSelect(LattixCore::selectRows, 1, 2, 0);
    ASSERT_TRUE(from.grid.RowCommand(LattixCore::cmdCopyHeadings, LattixCore::NoIndex));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
        QStringLiteral("Colonna 1\tColonna 2\tColonna 3\r\na\t1\tx\r\nb\t2\ty"));
    ASSERT_TRUE(from.grid.RowCommand(LattixCore::cmdCopy, LattixCore::NoIndex));
    // The test grid's text cells take no pasted value, but the rows come.
    ASSERT_TRUE(to.grid.RowCanCommand(LattixCore::cmdPaste, 1));
    EXPECT_TRUE(to.grid.RowCommand(LattixCore::cmdPaste, 1));
    EXPECT_EQ(to.grid.DataRowVisibleCount(), 4) << "two pasted rows, the old one, the append row";
    to.grid.SetReadOnly(true);
    EXPECT_FALSE(to.grid.RowCanCommand(LattixCore::cmdPaste, 1));
}

TEST(Commands, DisabledCommandsDoNothing)
{
    SortableGrid g({{"a", "1", "x"}});
    g.grid.OrderSetCanInsert(false);
    EXPECT_FALSE(g.grid.HeadCommand(LattixCore::cmdOrderInsertAsc)) << "no insertion order";
    EXPECT_FALSE(g.grid.RowCommand(LattixCore::cmdExpandAll, 1)) << "no tree";
    EXPECT_FALSE(g.grid.RowCommand(LattixCore::cmdDeselectAll, 1)) << "nothing selected";
    EXPECT_EQ(g.grid.RowCommand(12345, 1), 0) << "not a grid command";
}

TEST(CommandsWidget, SortByTwoColumnsFromTheHeadMenus)
{
    SortableGrid g({{"b", "2", "p"}, {"a", "9", "q"}, {"b", "1", "r"}, {"a", "3", "s"}});
    g.grid.resize(400, 200);
    g.grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g.grid));
    auto choose = [](const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == text) {
                    menu->setActiveAction(action);
                    QTest::keyClick(menu, Qt::Key_Return);
                    return;
                }
            ADD_FAILURE() << "no item " << text.toStdString();
            menu->close();
        });
    };
    auto head = [&](int col) {
        return QPoint(
            g.grid.ColGetStart(col) + g.grid.ColGetSize(col) / 2, g.grid.RowGetHeadSize() / 2);
    };
    choose(QStringLiteral("Ordina dalla Z alla A"));
    QTest::mouseClick(g.grid.viewport(), Qt::RightButton, {}, head(1));
    choose(QStringLiteral("Ordina dalla A alla Z"));
    QTest::mouseClick(g.grid.viewport(), Qt::RightButton, {}, head(0));
    EXPECT_EQ(g.Rows(), (QStringList {"a 9 q", "a 3 s", "b 2 p", "b 1 r"}));
}
