// The grid over a recordset walked by its cursor, with an insertion order, on
// SQLite and PostgreSQL: rows inserted by the user take their place in the
// order, rows move by exchanging their orders, the rows are read again sorted
// by an order the user composed or by the insertion order, the order shown is
// stored, and the chosen order lives in the grid's saved state. Stored orders
// are outside input: only the grid's own sort choices reach the SQL.

#include "RowsFixture.h"

#include <lattix/COrder.h>
#include <lattix/LattixDb.h>

#include <tabex/TabexSchema.h>

#include <kernix/DProgress.h>
#include <kernix/DState.h>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <set>

namespace {

using F = TabexFieldDef;
const F kVoci[] = {
    {"Id", F::typeLong, 0, F::flagIdentity, nullptr, nullptr, 0, 0},
    {"Codice", F::typeText, 20, F::flagNullable, nullptr, nullptr, 0, 0},
    {"Descrizione", F::typeText, 40, F::flagNullable, nullptr, nullptr, 0, 0},
    {"InsOrder", F::typeLong, 0, F::flagNullable, nullptr, nullptr, 0, 0},
    {nullptr, F::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kVociIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

constexpr unsigned kEditFlags = 0xF;
const QString kChoices = QStringLiteral("Codice|Codice|Descrizione|Descrizione|Ordine|InsOrder");

class VociGrid : public LattixDb
{
public:
    VociGrid()
    {
        ColTextAdd(1, QStringLiteral("Codice"), QStringLiteral("Codice"), 120);
        ColTextAdd(2, QStringLiteral("Descrizione"), QStringLiteral("Descrizione"), 160);
        SetColumnOrder(QStringLiteral("InsOrder"));
        RowSetCanOrder(kChoices);
    }
    int OnRowRemoveConfirm() override { return 1; }
    // Records with this code are left out of the rows.
    QString hidden;

protected:
    int dbLoadFilterRecord(const TabexBookmark&) override
    {
        return hidden.isEmpty()
            || GetRecordset()->GetFieldValue(QStringLiteral("Codice")).toString() != hidden;
    }
};

class DbOrderTest : public RowsTest
{
protected:
    void SetUp() override
    {
        RowsTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_db.CheckSchema(QStringLiteral("Voci"), kVoci, kVociIndexes);
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Voci"));
        rs.SetIdName(QString());
    }
    void TearDown() override
    {
        if (rs.IsOpen())
            rs.Close();
        RowsTest::TearDown();
    }
    // Records A, B, C... with the given insertion orders, ids in that order.
    void FillOrders(const QList<long>& orders)
    {
        long id = 0;
        for (const long order : orders) {
            ++id;
            const QString code(QChar(u'A' + int(id) - 1));
            m_db.Execute(QStringLiteral("INSERT INTO [Voci] ([Id], [Codice], [Descrizione], "
                                        "[InsOrder]) VALUES (?, ?, ?, ?)"),
                QVariantList {qlonglong(id), code, QString(QStringLiteral("Voce ") + code),
                    qlonglong(order)});
        }
        m_db.SyncIdentity(QStringLiteral("Voci"), QStringLiteral("Id"));
    }
    // Opens the records in the order they were written, whatever their
    // insertion order, and shows them.
    void LoadById(VociGrid& grid, unsigned flags = kEditFlags)
    {
        rs.SetOpenOrder(QStringLiteral("[Id]"));
        rs.Open();
        ASSERT_EQ(grid.dbLoad(&rs, nullptr, flags), 1);
    }
    void Show(VociGrid& grid)
    {
        grid.resize(400, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // "A1 B2 ..." : the codes and insertion orders as the database holds them.
    QString Stored()
    {
        QStringList out;
        QSqlQuery q = m_db.Query(
            QStringLiteral("SELECT [Codice], [InsOrder] FROM [Voci] ORDER BY [Codice]"));
        while (q.next())
            out << q.value(0).toString() + q.value(1).toString();
        return out.join(u' ');
    }
    // The codes of the rows shown, from the first; "-" for a row without record.
    QString Shown(VociGrid& grid)
    {
        QStringList out;
        for (int row = grid.RowFirst(); row <= grid.RowLast(); ++row) {
            const TabexBookmark bookmark = grid.dbGetBookmark(row);
            if (bookmark.IsNull()) {
                out << QStringLiteral("-");
                continue;
            }
            rs.MoveBookmark(bookmark);
            out << rs.GetFieldValue(QStringLiteral("Codice")).toString();
        }
        return out.join(u' ');
    }
    // Clicks the code cell of the row, types the text and presses Enter, then
    // leaves the row.
    void Type(VociGrid& grid, int row, const QString& text)
    {
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(row, 0, 0, 0).center());
        if (!dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit()))
            grid.BeginEdit(0, 0);
        auto* editor = dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        EXPECT_EQ(grid.GetLastEditError(), QString());
    }
    TabexRecordset rs;
};

std::set<unsigned> Commands(const QMenu& menu)
{
    std::set<unsigned> ids;
    for (QAction* action : menu.actions()) {
        if (action->menu())
            for (unsigned id : Commands(*action->menu()))
                ids.insert(id);
        else if (action->data().isValid())
            ids.insert(action->data().toUInt());
    }
    return ids;
}

} // namespace

TEST(DbOrderText, FieldsAndDirectionsAreReadAsStored)
{
    struct Case
    {
        const char* text;
        QStringList fields;
    };
    const Case cases[] = {
        {"A|B", {"A", "B"}},
        {"A|", {"A", ""}},
        {"", {""}},
        {"Codice|descent|Nome", {"Codice", "descent", "Nome"}},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringView rest(text);
        QStringList got;
        do
            got << LattixDb::OrderParser(rest);
        while (!rest.isEmpty());
        // A trailing bar leaves one empty field to read.
        if (text.endsWith(u'|'))
            got << LattixDb::OrderParser(rest);
        EXPECT_EQ(got, c.fields) << c.text;
    }
    QStringView empty;
    EXPECT_EQ(LattixDb::OrderParser(empty), QString());
    EXPECT_TRUE(empty.isEmpty());
    for (const char* descent : {"descent", "DESCENT", "Descent"})
        EXPECT_NE(LattixDb::OrderIsDescent(QString::fromUtf8(descent)), 0) << descent;
    for (const char* ascent : {"ascent", "Ascent", "", "desc", "descending"})
        EXPECT_EQ(LattixDb::OrderIsDescent(QString::fromUtf8(ascent)), 0) << ascent;
}

TEST(DbOrderText, OnlyTheGridsOwnChoicesReachTheOrderBy)
{
    struct Case
    {
        const char* order;
        const char* orderBy;
        const char* stored;
    };
    const Case cases[] = {
        {"Descrizione|descent", "[Descrizione] DESC,[InsOrder]",
            "Descrizione|descent|InsOrder|ascent"},
        {"codice|Ascent|InsOrder|descent", "[codice],[InsOrder] DESC",
            "codice|Ascent|InsOrder|descent"},
        // Names outside the choices go with their direction.
        {"Nome|descent", "[InsOrder]", "Nome|descent|InsOrder|ascent"},
        {"Descrizione; DELETE FROM Voci|descent", "[InsOrder]",
            "Descrizione; DELETE FROM Voci|descent|InsOrder|ascent"},
        {"", "[InsOrder]", "InsOrder|ascent"},
    };
    VociGrid grid;
    for (const Case& c : cases) {
        grid.RowSetOrder(QString::fromUtf8(c.order));
        EXPECT_EQ(grid.dbGetOrder(grid.RowGetOrder()), QString::fromUtf8(c.orderBy)) << c.order;
        EXPECT_EQ(grid.RowGetOrder(), QString::fromUtf8(c.stored)) << c.order;
    }
    // A choice that is no plain name never reaches the SQL either.
    grid.RowSetCanOrder(QStringLiteral("Cattivo|X]; DROP TABLE [Voci|Codice|Codice"));
    EXPECT_EQ(grid.dbGetOrder(QStringLiteral("X]; DROP TABLE [Voci|ascent|Codice|descent")),
        "[Codice] DESC,[InsOrder]");
}

TEST(DbOrderText, TheDialogComposesTheOrderFromTheChoices)
{
    {
        // A column that no choice has is shown nowhere and not kept.
        COrder dialog(kChoices, QStringLiteral("X|descent"));
        EXPECT_EQ(dialog.GetColumns()->count(), 3);
        EXPECT_EQ(dialog.GetOrdered()->count(), 0);
        EXPECT_FALSE(dialog.GetClearButton()->isEnabled());
        dialog.accept();
        EXPECT_EQ(dialog.GetOrder(), QString());
    }
    COrder dialog(kChoices, QStringLiteral("descrizione|DESCENT|Codice|ascent"));
    ASSERT_EQ(dialog.GetOrdered()->count(), 2);
    EXPECT_EQ(dialog.GetOrdered()->item(0)->text(), "Descrizione");
    EXPECT_EQ(dialog.GetOrdered()->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.GetOrdered()->item(1)->checkState(), Qt::Unchecked);
    ASSERT_EQ(dialog.GetColumns()->count(), 1);
    EXPECT_FALSE(dialog.GetAddButton()->isEnabled());
    EXPECT_FALSE(dialog.GetRemoveButton()->isEnabled());
    // The user takes Codice out, adds Ordine and ticks it descending.
    dialog.GetOrdered()->setCurrentRow(1);
    EXPECT_TRUE(dialog.GetRemoveButton()->isEnabled());
    QTest::mouseClick(dialog.GetRemoveButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetColumns()->count(), 2);
    dialog.GetColumns()->setCurrentRow(1);
    EXPECT_EQ(dialog.GetColumns()->currentItem()->text(), "Ordine");
    EXPECT_TRUE(dialog.GetAddButton()->isEnabled());
    QTest::mouseClick(dialog.GetAddButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.GetAddButton()->isEnabled());
    ASSERT_EQ(dialog.GetOrdered()->count(), 2);
    dialog.GetOrdered()->item(1)->setCheckState(Qt::Checked);
    dialog.accept();
    EXPECT_EQ(dialog.GetOrder(), "Descrizione|descent|InsOrder|descent");
    // "<<" empties the composed order.
    QTest::mouseClick(dialog.GetClearButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.GetOrdered()->count(), 0);
    EXPECT_EQ(dialog.GetColumns()->count(), 3);
    dialog.accept();
    EXPECT_EQ(dialog.GetOrder(), QString());
}

TEST(DbOrderText, StandardMenusDropWhatTheGridDoesNotOffer)
{
    QMenu treeRow, listRow, treeHead, listHead;
    ASSERT_EQ(LattixDbTreeRowMenuLoad(treeRow), 1);
    ASSERT_EQ(LattixDbListRowMenuLoad(listRow), 1);
    ASSERT_EQ(LattixDbTreeHeadMenuLoad(treeHead), 1);
    ASSERT_EQ(LattixDbListHeadMenuLoad(listHead), 1);
    for (unsigned id :
        {49101u, 49103u, 49102u, 49104u, 49105u, 49100u, 49107u, 49106u, 49114u, 49116u})
        EXPECT_TRUE(Commands(treeRow).count(id)) << id;
    for (unsigned id : {49102u, 49105u, 49100u, 49114u, 49116u})
        EXPECT_FALSE(Commands(listRow).count(id)) << id;
    for (unsigned id : {49101u, 49103u, 49104u, 49107u, 49106u, 49108u})
        EXPECT_TRUE(Commands(listRow).count(id)) << id;
    for (unsigned id : {15071u, 15070u, 49614u, 49613u, 49615u, 15060u, 49131u}) {
        EXPECT_FALSE(Commands(treeHead).count(id)) << id;
        EXPECT_FALSE(Commands(listHead).count(id)) << id;
    }
    EXPECT_TRUE(Commands(treeHead).count(49113u));
    EXPECT_FALSE(Commands(listHead).count(49113u));
    EXPECT_FALSE(Commands(listHead).count(49115u));
    EXPECT_TRUE(Commands(listHead).count(49630u));
    // The sort sub-menu of the grid's own head menu.
    VociGrid grid;
    QMenu head;
    grid.OnHeadTrackMenuLoad(head);
    EXPECT_EQ(
        Commands(head), (std::set<unsigned> {57642, 49117, 32776, 32777, 32778, 49631, 49630}));
}

TEST_P(DbOrderTest, TheLoadTellsWhetherTheInsertionOrderRises)
{
    struct Case
    {
        QList<long> orders;
        bool consecutive;
    };
    const Case cases[] = {
        {{1, 2, 5, 7}, true},
        {{1, 3, 3}, false},
        {{4, 2}, false},
    };
    for (const Case& c : cases) {
        m_db.Execute(QStringLiteral("DELETE FROM [Voci]"));
        FillOrders(c.orders);
        VociGrid grid;
        LoadById(grid);
        EXPECT_EQ(grid.IsOrderConsecutive(), c.consecutive) << c.orders.size();
        EXPECT_EQ(grid.RowLast(), int(c.orders.size()) + 1);
        // The append row has no record yet.
        EXPECT_TRUE(grid.dbGetBookmark(grid.RowLast()).IsNull());
        rs.Close();
    }
}

TEST_P(DbOrderTest, InsertedRowsTakeTheirPlaceInTheInsertionOrder)
{
    struct Case
    {
        QList<long> orders;
        int row; // inserted before this row
        const char* stored; // N is the new record
    };
    const Case cases[] = {
        {{1, 2, 3}, 2, "A1 B3 C4 N2"},
        {{1, 5, 9}, 2, "A1 B5 C9 N2"},
        {{1, 2, 3}, 1, "A2 B3 C4 N1"},
        // Not rising: every record after the place moves up by one.
        {{7, 3, 9}, 2, "A7 B3 C10 N8"},
    };
    for (const Case& c : cases) {
        m_db.Execute(QStringLiteral("DELETE FROM [Voci]"));
        FillOrders(c.orders);
        VociGrid grid;
        Show(grid);
        LoadById(grid);
        grid.MoveFocus(c.row, 0, 1, 1, 0);
        ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdAddRow, c.row)) << c.stored;
        Type(grid, c.row, QStringLiteral("N"));
        EXPECT_EQ(Stored(), QString::fromUtf8(c.stored));
        EXPECT_EQ(grid.RowLast(), int(c.orders.size()) + 2);
        rs.Close();
    }
}

TEST_P(DbOrderTest, TheAppendRowTakesTheNextOrderAndPushesNothing)
{
    FillOrders({1, 2, 3});
    // Records pushed to make room never share an order on the way.
    m_db.Execute(QStringLiteral("CREATE UNIQUE INDEX [VociOrdine] ON [Voci] ([InsOrder])"));
    VociGrid grid;
    Show(grid);
    LoadById(grid);
    Type(grid, 4, QStringLiteral("N"));
    EXPECT_EQ(Stored(), "A1 B2 C3 N4");
    EXPECT_EQ(Shown(grid), "A B C N -");
    // A row inserted after the first one by command.
    grid.MoveFocus(1, 0, 1, 1, 0);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdAddRowAfter, 1));
    Type(grid, 2, QStringLiteral("M"));
    EXPECT_EQ(Stored(), "A1 B3 C4 M2 N5");
    EXPECT_EQ(Shown(grid), "A M B C N -");
    // Deleting leaves the others as they are.
    grid.MoveFocus(2, 0, 1, 1, 0);
    EXPECT_EQ(grid.RowRemove(2, 1, 1), 1);
    EXPECT_EQ(Stored(), "A1 B3 C4 N5");
}

TEST_P(DbOrderTest, RowsMoveByExchangingTheirOrders)
{
    FillOrders({1, 2, 3});
    VociGrid grid;
    Show(grid);
    LoadById(grid);
    EXPECT_EQ(grid.RowCanMove(1, 0), 0);
    EXPECT_EQ(grid.RowCanMove(1, 1), 1);
    EXPECT_EQ(grid.RowCanMove(3, 0), 1);
    // The append row neither moves nor lets the row above it move down.
    EXPECT_EQ(grid.RowCanMove(3, 1), 0);
    EXPECT_EQ(grid.RowCanMove(4, 0), 0);
    grid.MoveFocus(2, 0, 1, 1, 0);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdMoveUp, 2));
    EXPECT_EQ(Shown(grid), "B A C -");
    EXPECT_EQ(Stored(), "A2 B1 C3");
    EXPECT_EQ(grid.RowGetFocus(), 1);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdMoveDown, 2));
    EXPECT_EQ(Shown(grid), "B C A -");
    EXPECT_EQ(Stored(), "A3 B1 C2");
    // No move while rows are selected.
    grid.RowSelect(LattixCore::selectRows, 1, 1, 0);
    ASSERT_TRUE(grid.RowIsSelected());
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.RowCanMove(row, 0) + grid.RowCanMove(row, 1), 0);
}

TEST_P(DbOrderTest, NoMovesWithoutARisingInsertionOrder)
{
    FillOrders({3, 1, 2});
    VociGrid grid;
    LoadById(grid);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(grid.RowCanMove(row, 0) + grid.RowCanMove(row, 1), 0);
    VociGrid plain;
    plain.SetColumnOrder(QString());
    plain.dbLoad(&rs, nullptr, kEditFlags);
    EXPECT_EQ(plain.RowCanMove(2, 0), 0);
}

TEST_P(DbOrderTest, ASortedOrderIsShownStoredAndReadBackByInsertion)
{
    FillOrders({1, 2, 3});
    // Descriptions that sort the other way round.
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Descrizione]=[Codice]"));
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.dbOpen(&rs, nullptr, kEditFlags), 1);
    EXPECT_EQ(Shown(grid), "A B C -");
    grid.RowOrder(QStringLiteral("Descrizione|descent"));
    EXPECT_EQ(Shown(grid), "C B A -");
    EXPECT_EQ(grid.RowGetOrder(), "Descrizione|descent|InsOrder|ascent");
    EXPECT_EQ(Stored(), "A1 B2 C3");
    // Storing the order shown numbers the records from 1 as shown.
    EXPECT_EQ(grid.HeadCommand(LattixDb::cmdOrderSave), 1);
    EXPECT_EQ(Stored(), "A3 B2 C1");
    EXPECT_EQ(grid.GetLastEditError(), QString());
    EXPECT_TRUE(grid.IsOrderConsecutive());
    EXPECT_EQ(grid.HeadCommand(LattixDb::cmdOrderInsert), 1);
    EXPECT_EQ(Shown(grid), "C B A -");
    EXPECT_EQ(grid.RowGetOrder(), "InsOrder|Ascent");
    EXPECT_TRUE(grid.IsOrderConsecutive());
    // A stored order naming something else than a choice sorts by insertion.
    grid.RowOrder(QStringLiteral("Descrizione DESC; DELETE FROM [Voci]|descent"));
    EXPECT_EQ(Shown(grid), "C B A -");
    EXPECT_EQ(Count(QStringLiteral("Voci")), 3);
}

TEST_P(DbOrderTest, TheChosenOrderIsSavedWithTheGridState)
{
    FillOrders({1, 2, 3});
    DState state;
    {
        VociGrid grid;
        ASSERT_EQ(grid.dbOpen(&rs, nullptr, kEditFlags), 1);
        grid.RowOrder(QStringLiteral("Codice|descent"));
        grid.StateSave(state);
    }
    rs.Close();
    VociGrid restored;
    ASSERT_EQ(restored.StateLoad(state), 1);
    EXPECT_EQ(restored.RowGetOrder(), "Codice|descent|InsOrder|ascent");
    ASSERT_EQ(restored.dbOpen(&rs, nullptr, kEditFlags), 1);
    EXPECT_EQ(Shown(restored), "C B A -");
}

TEST_P(DbOrderTest, AFailedMoveOrStoreWritesNothingAndTellsTheUser)
{
    FillOrders({1, 2, 3});
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Descrizione]=[Codice]"));
    // Two records may not share an order: exchanging them in place fails.
    m_db.Execute(QStringLiteral("CREATE UNIQUE INDEX [VociOrdine] ON [Voci] ([InsOrder])"));
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.dbOpen(&rs, nullptr, kEditFlags), 1);
    EXPECT_EQ(grid.RowMove(2, 0), 0);
    EXPECT_NE(grid.GetLastEditError(), QString());
    EXPECT_EQ(Stored(), "A1 B2 C3");
    EXPECT_EQ(Shown(grid), "A B C -");
    grid.RowOrder(QStringLiteral("Descrizione|descent"));
    EXPECT_EQ(grid.RowOrderSave(), 0);
    EXPECT_NE(grid.GetLastEditError(), QString());
    EXPECT_EQ(Stored(), "A1 B2 C3");
    // The rows still hold what the database kept.
    for (int row = 1; row <= 3; ++row) {
        rs.MoveBookmark(grid.dbGetBookmark(row));
        EXPECT_EQ(rs.GetFieldValue(QStringLiteral("InsOrder")).toLongLong(), 4 - row);
    }
}

TEST_P(DbOrderTest, AnInsertionThatCannotMakeRoomWritesNothing)
{
    FillOrders({1, 2, 3, 4});
    m_db.Execute(QStringLiteral("CREATE UNIQUE INDEX [VociOrdine] ON [Voci] ([InsOrder])"));
    VociGrid grid;
    // D holds the order that C would be pushed to, out of sight.
    grid.hidden = QStringLiteral("D");
    Show(grid);
    LoadById(grid);
    ASSERT_EQ(Shown(grid), "A B C -");
    grid.MoveFocus(2, 0, 1, 1, 0);
    grid.OnRowCommand(LattixCore::cmdAddRow, 2);
    EXPECT_NE(grid.GetLastEditError(), QString());
    EXPECT_EQ(Stored(), "A1 B2 C3 D4");
    EXPECT_EQ(Shown(grid), "A B C -");
    // The rows read what the database kept.
    rs.MoveBookmark(grid.dbGetBookmark(3));
    EXPECT_EQ(rs.GetFieldValue(QStringLiteral("InsOrder")).toLongLong(), 3);
}

TEST_P(DbOrderTest, ARowReadAgainShowsWhatOthersWrote)
{
    FillOrders({1, 2, 3});
    VociGrid grid;
    Show(grid);
    LoadById(grid);
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Codice]='Z' WHERE [Id]=2"));
    grid.RowReload(2, false);
    EXPECT_EQ(Shown(grid), "A B C -");
    grid.RowReload(2, true);
    EXPECT_EQ(Shown(grid), "A Z C -");
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Codice]='Y' WHERE [Id]=3"));
    grid.RowReload(true);
    EXPECT_EQ(Shown(grid), "A Z Y -");
    m_db.Execute(QStringLiteral("UPDATE [Voci] SET [Codice]='X' WHERE [Id]=1"));
    grid.CellReload(1, 0);
    EXPECT_EQ(Shown(grid), "X Z Y -");
}

TEST_P(DbOrderTest, TheUserComposesTheOrderFromTheHeadMenu)
{
    FillOrders({1, 2, 3});
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.dbOpen(&rs, nullptr, kEditFlags), 1);
    for (unsigned id :
        {LattixDb::cmdOrderInsert, LattixDb::cmdOrderCompose, LattixDb::cmdOrderSave})
        EXPECT_TRUE(grid.HeadCanCommand(id)) << id;
    // In the dialog the user adds Codice and ticks it descending.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<COrder*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        dialog->GetOrdered()->setCurrentRow(0);
        QTest::mouseClick(dialog->GetRemoveButton(), Qt::LeftButton);
        dialog->GetColumns()->setCurrentRow(0);
        QTest::mouseClick(dialog->GetAddButton(), Qt::LeftButton);
        dialog->GetOrdered()->item(0)->setCheckState(Qt::Checked);
        dialog->accept();
    });
    EXPECT_EQ(grid.HeadCommand(LattixDb::cmdOrderCompose), 1);
    EXPECT_TRUE(seen);
    EXPECT_EQ(grid.RowGetOrder(), "Codice|descent|InsOrder|ascent");
    EXPECT_EQ(Shown(grid), "C B A -");
    // Cancelled, the dialog changes nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            qobject_cast<QDialog*>(dialog)->reject();
    });
    EXPECT_EQ(grid.HeadCommand(LattixDb::cmdOrderCompose), 1);
    EXPECT_EQ(grid.RowGetOrder(), "Codice|descent|InsOrder|ascent");
    // Without sort choices or insertion order the commands are off.
    VociGrid bare;
    bare.RowSetCanOrder(QString());
    bare.SetColumnOrder(QString());
    for (unsigned id :
        {LattixDb::cmdOrderInsert, LattixDb::cmdOrderCompose, LattixDb::cmdOrderSave})
        EXPECT_FALSE(bare.HeadCanCommand(id)) << id;
    VociGrid unordered;
    unordered.SetColumnOrder(QString());
    EXPECT_TRUE(unordered.HeadCanCommand(LattixDb::cmdOrderCompose));
    EXPECT_FALSE(unordered.HeadCanCommand(LattixDb::cmdOrderInsert));
    EXPECT_FALSE(unordered.HeadCanCommand(LattixDb::cmdOrderSave));
}

TEST_P(DbOrderTest, ALoadTheUserStopsLeavesTheGridEmpty)
{
    FillOrders({1, 2, 3});
    VociGrid grid;
    Show(grid);
    rs.Open();
    {
        DProgress progress(&grid);
        progress.EnableCancel(1);
        QCoreApplication::postEvent(&grid, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        EXPECT_EQ(grid.dbLoad(&rs, &progress, kEditFlags), 0);
    }
    EXPECT_EQ(grid.RowLast(), 0);
    EXPECT_EQ(grid.GetLastEditError(), QString());
    DProgress progress(&grid);
    EXPECT_EQ(grid.dbLoad(&rs, &progress, kEditFlags), 1);
    EXPECT_EQ(Shown(grid), "A B C -");
}

TABEX_BACKENDS(DbOrderTest);

TEST_P(DbOrderTest, SeveralInsertedRowsGetTheirRecordsAtOnceInTheirPlace)
{
    FillOrders({1, 2, 3});
    VociGrid grid;
    Show(grid);
    LoadById(grid);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0));
    ASSERT_EQ(grid.RowAdd(2, 2, 0x04), 2);
    // Two records before anything is typed, with the orders of their place;
    // the rows after them make room.
    QSqlQuery q = m_db.Query(
        QStringLiteral("SELECT [InsOrder] FROM [Voci] WHERE [Codice] IS NULL ORDER BY [InsOrder]"));
    QList<long> made;
    while (q.next())
        made << long(q.value(0).toLongLong());
    EXPECT_EQ(made, (QList<long> {2, 3}));
    QStringList coded = Stored().split(u' ');
    coded.removeIf([](const QString& entry) { return !entry.front().isLetter(); });
    EXPECT_EQ(coded.join(u' '), "A1 B4 C5");
    EXPECT_EQ(Shown(grid), "A   B C -");
    EXPECT_FALSE(grid.dbGetBookmark(2).IsNull());
    EXPECT_FALSE(grid.dbGetBookmark(3).IsNull());
}

namespace {

// A cursor whose records cannot be marked.
class NoBookmarks : public TabexRecordset
{
public:
    TabexBookmark GetBookmark() const override { return TabexBookmark(); }
};

} // namespace

TEST_P(DbOrderTest, ACursorWithoutBookmarksIsRefusedAndTheRowsStay)
{
    FillOrders({1, 2});
    VociGrid grid;
    LoadById(grid);
    ASSERT_EQ(grid.RowLast(), 3);
    NoBookmarks cursor;
    cursor.SetDatabase(&m_db);
    cursor.SetOpenTable(QStringLiteral("Voci"));
    cursor.SetIdName(QString());
    cursor.Open();
    try {
        grid.dbLoad(&cursor, nullptr, kEditFlags);
        ADD_FAILURE() << "loaded";
    } catch (const DException& e) {
        EXPECT_TRUE(
            e.GetErrorMessage().endsWith(QStringLiteral("Il database non supporta i bookmark")))
            << e.GetErrorMessage().toStdString();
    }
    EXPECT_EQ(grid.RowLast(), 3);
    EXPECT_EQ(grid.GetRecordset(), &rs);
    // Through dbOpen the user is told.
    EXPECT_EQ(grid.dbOpen(&cursor, nullptr, kEditFlags), 0);
    EXPECT_TRUE(
        grid.GetLastEditError().endsWith(QStringLiteral("Il database non supporta i bookmark")));
    cursor.Close();
}
