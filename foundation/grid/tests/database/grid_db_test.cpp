// List and tree grids over recordsets of the table "Nodi", edited as a user
// would (typing, Enter, insert, delete, moves, level changes) and checked in the
// database afterwards, on SQLite and on PostgreSQL.

#include "../LattixStoreCheck.h"
#include "../LattixTestPaste.h"
#include "RowsFixture.h"

#include <lattix/DGCtrlCombo.h>
#include <lattix/LattixDataObject.h>
#include <lattix/LattixDb.h>
#include <lattix/LattixDbList.h>

#include <tabex/TabexSchema.h>

#include <kernix/DArchive.h>
#include <kernix/DResourceLanguage.h>
#include <kernix/DSinkServer.h>
#include <kernix/DVariant.h>

#include <tabex/TabexRecycled.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct Voce
{
};

// The list of the tests lives in the tree table: its new rows are top-level.
class VociRecordset : public TabexListRecordset<Voce>
{
public:
    void AddNewAfter(long id) override
    {
        TabexListRecordset<Voce>::AddNewAfter(id);
        TabexColumn* parent = GetColumn(QStringLiteral("IdParent"));
        if (!parent)
            parent = Bind(static_cast<TabexColumn*>(nullptr), QStringLiteral("IdParent"));
        DVariant top;
        top = 0L;
        parent->SetValue(top);
    }
};

constexpr unsigned kEditFlags = 0x40F;

class VociGrid : public LattixDbList<Voce>
{
public:
    VociGrid()
    {
        ColAddBound(1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 300);
    }
    QStringList refused;
    int OnRowRemoveConfirm() override { return 1; }
    int dbLoadFilter(Item_t* item) override
    {
        return !refused.contains(QString::number(item->GetId()));
    }
};

// A list grid that reads pasted records of any archive of its database, and
// counts how often its copy source was closed.
class CopyGrid : public VociGrid
{
public:
    int opened = 0;
    int closed = 0;
    CopyGrid() { SetClipboardName(QStringLiteral("Voci")); }
    TabexRecordset* OnRowDataCopyOpen(
        DArchive&, TabexDatabase* database, int, long archive, long& copyData) override
    {
        auto* rs = new VociRecordset;
        rs->SetDatabase(database);
        rs->SetOpenTable(QStringLiteral("Nodi"));
        rs->SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs->Open(archive);
        copyData = reinterpret_cast<long>(rs);
        ++opened;
        return rs;
    }
    void OnRowDataCopyClose(long copyData, int) override
    {
        delete reinterpret_cast<VociRecordset*>(copyData);
        ++closed;
    }
    // A record list dropped before the row: moved when the grid drags it itself.
    int DropRecords(const QByteArray& list, int row, bool own)
    {
        QMimeData mime;
        mime.setData(GetRowFormat(), list);
        LattixDataObject object(this, row, NoIndex, &mime, 0, Qt::CopyAction, Qt::CopyAction);
        RowAskHasData(object);
        SetDragSource(own);
        const int effect = dbRowDataLoad(object);
        SetDragSource(false);
        return effect;
    }
};

// A tree whose deleted records wait in the recycle bin with their names.
class BinTree : public TabexTreeRecordset<Voce>
{
public:
    void OnExport(DArchive& ar, long) override
    {
        ar << GetFieldValue(QStringLiteral("Nome")).toString();
    }
    void OnImport(unsigned, DArchive& ar, long) override
    {
        QString name;
        ar >> name;
        SetFieldValue(QStringLiteral("Nome"), QVariant(name));
        Update();
    }
};

class NodiGrid : public LattixDbTree<Voce>
{
public:
    NodiGrid()
    {
        SetClipboardName(QStringLiteral("Nodi"));
        ColAddBound(1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 300);
        TreeSetCol(1);
    }
    int OnRowRemoveConfirm() override { return 1; }
};

// Records every item notice of the change server as "event:id".
class Listener : public DSinkClient
{
public:
    QStringList heard;
    void OnSinkUpdate(DSinkServer* server, long) override
    {
        if (const auto* item = server->SinkGetItemData())
            heard << QStringLiteral("%1:%2").arg(int(item->event)).arg(item->id);
    }
};

// A list whose moves fail after their first write.
class FailingMoves : public VociRecordset
{
public:
    int ReParent(long id, long afterId, long parentId) override
    {
        TabexRecordset::ReParent(id, afterId, parentId);
        TabexThrowException(9);
    }
};

// A list whose third update fails.
class FailingUpdates : public VociRecordset
{
public:
    int left = -1;
    void Update() override
    {
        if (left >= 0 && left-- == 0)
            TabexThrowException(9);
        VociRecordset::Update();
    }
};

// A list whose records refuse to be deleted.
class RefusingDeletes : public VociRecordset
{
public:
    int OnDelete(Item_t*) override { return 0; }
};

class GridDbTest : public RowsTest
{
protected:
    template <typename Grid> void Show(Grid& grid)
    {
        grid.resize(400, 300);
        grid.show();
        QApplication::setActiveWindow(&grid);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QPlainTextEdit* Editor(LattixCore& grid)
    {
        return dynamic_cast<QPlainTextEdit*>(grid.GetCurrentEdit());
    }
    // Clicks the cell, types the text and presses Enter.
    template <typename Grid> void Type(Grid& grid, int row, const QString& text)
    {
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(row, 0, 0, 0).center());
        if (!Editor(grid))
            grid.BeginEdit(0, 0);
        ASSERT_NE(Editor(grid), nullptr);
        Editor(grid)->selectAll();
        QTest::keyClicks(Editor(grid), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Leaving the row saves its record.
        grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        EXPECT_EQ(grid.GetLastEditError(), QString());
    }
    QString Name(long id)
    {
        QString name;
        m_db.Lookup(name, QStringLiteral("[Nome]"), QStringLiteral("Nodi"),
            QStringLiteral("[Id]=?"), {qlonglong(id)});
        return name;
    }
    // The names of the rows of archive 1 in database order (parent, order).
    QString NamesByOrder(long parent = 0, long archive = 1)
    {
        QStringList names;
        QSqlQuery q = m_db.Query(QStringLiteral("SELECT [Nome] FROM [Nodi] WHERE [IdParent]=? AND "
                                                "[IdArchivio]=? ORDER BY [InsOrder], [Id]"),
            {qlonglong(parent), qlonglong(archive)});
        while (q.next())
            names << q.value(0).toString();
        return names.join(u' ');
    }
    // The names of the records the rows stand for ("-" for a row without one).
    QString ShownById(LattixDbGridBase& grid)
    {
        QStringList names;
        for (int row = grid.RowFirst(); row <= grid.RowLast(); ++row) {
            const long id = grid.dbGetId(row);
            names << (id ? Name(id) : QStringLiteral("-"));
        }
        return names.join(u' ');
    }
    template <typename Grid> QString Shown(Grid& grid)
    {
        QStringList names;
        for (int row = grid.RowFirst(); row <= grid.RowLast(); ++row)
            if (auto* item = grid.GetItem(row))
                names << Name(item->GetId());
        return names.join(u' ');
    }
    void OpenList(TabexListRecordset<Voce>& rs, long archive = 1)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Nodi"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.Open(archive);
    }
    void OpenTree(TabexTreeRecordset<Voce>& rs)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Nodi"));
        rs.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
            QStringLiteral("IdArchivio"));
        rs.Open(1);
    }
};

} // namespace

TEST_P(GridDbTest, ListGridShowsRecordsInOrderAndFollowsItsFilter)
{
    Fill({{1, 0, 101, "Tre"}, {2, 0, 1, "Uno"}, {3, 0, 51, "Due"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    EXPECT_EQ(grid.LoadRecordset(nullptr, kEditFlags), 0);
    EXPECT_EQ(grid.RowLast(), 0);
    EXPECT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    EXPECT_EQ(Shown(grid), "Uno Due Tre");
    grid.refused << QStringLiteral("3");
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(Shown(grid), "Uno Tre");
}

TEST_P(GridDbTest, ListGridSavesTypedValuesAndNewRowsInTheDatabase)
{
    Fill({{1, 0, 1, "Uno"}, {2, 0, 51, "Due"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(grid.RowLast(), 3); // two records and the append row
    Type(grid, 2, QStringLiteral("Secondo"));
    EXPECT_EQ(Name(2), "Secondo");
    // The append row after the last row becomes a new record.
    Type(grid, 3, QStringLiteral("Terzo"));
    EXPECT_EQ(NamesByOrder(), "Uno Secondo Terzo");
    EXPECT_EQ(Shown(grid), "Uno Secondo Terzo");
    // Insert on the second row places a record there, in the grid and in the
    // database, before anything is typed.
    grid.MoveFocus(2, 0, 1, 1, 0);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdAddRow, 2));
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 4);
    Type(grid, 2, QStringLiteral("Inserito"));
    EXPECT_EQ(NamesByOrder(), "Uno Inserito Secondo Terzo");
    EXPECT_EQ(Shown(grid), "Uno Inserito Secondo Terzo");
}

// After an edit is saved, rows inserted by command get records of their own,
// whatever grid shows the list.
TEST_P(GridDbTest, RowsInsertedAfterAnEditGetNewRecordsAndLeaveTheEditedOneAlone)
{
    class DbGrid : public LattixDb
    {
    public:
        DbGrid()
        {
            ColAddBound(
                1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 300);
        }
        int OnRowRemoveConfirm() override { return 1; }
    };
    // Each grid made and loaded over the list as its module would.
    const std::vector<std::function<std::unique_ptr<LattixDbGridBase>(TabexRecordset&)>> grids = {
        [](TabexRecordset& rs) {
            auto grid = std::make_unique<VociGrid>();
            EXPECT_EQ(grid->dbLoad(&rs, kEditFlags), 1);
            return std::unique_ptr<LattixDbGridBase>(std::move(grid));
        },
        [](TabexRecordset& rs) {
            auto grid = std::make_unique<DbGrid>();
            EXPECT_EQ(grid->dbLoad(&rs, nullptr, kEditFlags), 1);
            return std::unique_ptr<LattixDbGridBase>(std::move(grid));
        },
    };
    for (size_t g = 0; g < grids.size(); ++g) {
        SCOPED_TRACE(g);
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
        Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
        VociRecordset rs;
        OpenList(rs);
        std::unique_ptr<LattixDbGridBase> grid = grids[g](rs);
        Show(*grid);
        Type(*grid, 2, QStringLiteral("B2"));
        grid->MoveFocus(3, 0, 1, 1, 0);
        ASSERT_TRUE(grid->OnRowCommand(LattixCore::cmdAddRow, 3));
        Type(*grid, 3, QStringLiteral("N"));
        grid->MoveFocus(4, 0, 1, 1, 0);
        ASSERT_TRUE(grid->OnRowCommand(LattixCore::cmdAddRow, 4));
        Type(*grid, 4, QStringLiteral("M"));
        EXPECT_EQ(Name(2), "B2");
        EXPECT_EQ(Count(QStringLiteral("Nodi")), 5);
        EXPECT_EQ(NamesByOrder(), "A B2 N M C");
        EXPECT_EQ(ShownById(*grid), "A B2 N M C -");
        grid.reset();
        rs.Close();
    }
}

TEST_P(GridDbTest, ListGridDeletesAndMovesRecords)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}, {4, 0, 151, "D"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    DSinkServer server;
    Listener listener;
    server.SinkAddClient(&listener);
    grid.SetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(grid.RowRemove(2, 1, 1), 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi"), QStringLiteral("[Id]=2")), 0);
    EXPECT_EQ(Shown(grid), "A C D");
    grid.MoveFocus(3, 0, 1, 1, 0);
    EXPECT_TRUE(grid.OnRowCommand(LattixCore::cmdMoveUp, 3));
    EXPECT_EQ(Shown(grid), "A D C");
    EXPECT_EQ(NamesByOrder(), "A D C");
    grid.MoveFocus(1, 0, 1, 1, 0);
    EXPECT_TRUE(grid.OnRowCommand(LattixCore::cmdMoveDown, 1));
    EXPECT_EQ(Shown(grid), "D A C");
    EXPECT_EQ(NamesByOrder(), "D A C");
    EXPECT_FALSE(listener.heard.isEmpty());
    server.SinkRemoveClient(&listener);
}

TEST_P(GridDbTest, TreeGridKeepsSubtreesThroughMovesLevelsAndDeletes)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 1, 51, "P2"}, {4, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    // Collapsed: only the top level shows.
    EXPECT_EQ(Shown(grid), "P Q");
    grid.RowExpandAll(1);
    EXPECT_EQ(Shown(grid), "P P1 P2 Q");
    // P2 out of P: it follows P at the top level.
    grid.MoveFocus(3, 0, 1, 1, 0);
    ASSERT_TRUE(grid.RowLeft(3));
    EXPECT_EQ(Parent(3), 0);
    EXPECT_EQ(NamesByOrder(0), "P P2 Q");
    // Q into P2 (the row above it).
    const int q = grid.dbGetRow(4);
    ASSERT_TRUE(grid.RowRight(q));
    EXPECT_EQ(Parent(4), 3);
    // Removing P removes its child P1 with it.
    EXPECT_EQ(grid.RowRemove(grid.dbGetRow(1), 1, 1), 2);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    EXPECT_EQ(NamesByOrder(0), "P2");
}

// Tree edits keep the rows shown, the row store and the database alike: a row
// out of its parent and back in, a move past a row the filter hides, a delete
// of a parent with part of its children selected.
TEST_P(GridDbTest, TreeEditsKeepTheViewTheStoreAndTheDatabaseAlike)
{
    {
        Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}});
        TabexTreeRecordset<Voce> rs;
        OpenTree(rs);
        NodiGrid grid;
        Show(grid);
        grid.LoadRecordset(&rs, kEditFlags);
        grid.RowExpandAll(1);
        ASSERT_TRUE(grid.RowLeft(grid.dbGetRow(2)));
        EXPECT_TRUE(IndexMatchesStore(grid));
        EXPECT_EQ(Parent(2), 0);
        ASSERT_TRUE(grid.RowRight(grid.dbGetRow(2)));
        EXPECT_TRUE(IndexMatchesStore(grid));
        EXPECT_EQ(Parent(2), 1);
        EXPECT_EQ(Shown(grid), "P P1 Q");
        EXPECT_EQ(NamesByOrder(0), "P Q");

        grid.RowSelect(LattixCore::selectRows, 1, 2, 0);
        grid.RowRemoveSelected();
        EXPECT_TRUE(IndexMatchesStore(grid));
        EXPECT_EQ(Shown(grid), "Q");
        EXPECT_EQ(Count(QStringLiteral("Nodi")), 1);
        rs.Close();
    }
    m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "H"}, {3, 0, 101, "B"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    grid.refused << QStringLiteral("2");
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "A B");
    ASSERT_TRUE(grid.RowUp(2));
    EXPECT_TRUE(IndexMatchesStore(grid));
    EXPECT_EQ(Shown(grid), "B A");
    EXPECT_EQ(NamesByOrder(), "B A H");
}

TEST_P(GridDbTest, TreeGridAddsAChildUnderItsParent)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    grid.RowExpandAll(1);
    ASSERT_EQ(Shown(grid), "P P1");
    grid.MoveFocus(1, 0, 1, 1, 0);
    ASSERT_TRUE(grid.OnRowCommand(LattixCore::cmdAddRowSub, 1));
    Type(grid, 2, QStringLiteral("P0"));
    EXPECT_EQ(NamesByOrder(1), "P0 P1");
    EXPECT_EQ(Shown(grid), "P P0 P1");
}

TEST_P(GridDbTest, AFailedMoveWritesNothingAndShowsTheStoredOrder)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    FailingMoves rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    grid.MoveFocus(3, 0, 1, 1, 0);
    grid.OnRowCommand(LattixCore::cmdMoveUp, 3);
    EXPECT_EQ(Orders({1, 2, 3}), (QList<long> {1, 51, 101}));
    EXPECT_EQ(Shown(grid), "A B C");
    EXPECT_TRUE(grid.GetLastEditError().startsWith(QStringLiteral("Spostamento non riuscito")));
}

TEST_P(GridDbTest, AFailedRemoveTellsTheViewsTheRecordIsBack)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    RefusingDeletes rs;
    OpenList(rs);
    VociGrid grid;
    DSinkServer server;
    Listener listener;
    server.SinkAddClient(&listener);
    grid.SetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(grid.RowRemove(2, 1, 1), 0);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    EXPECT_EQ(Shown(grid), "A B");
    EXPECT_EQ(listener.heard, (QStringList {"1:2", "2:2"}));
    server.SinkRemoveClient(&listener);
}

TEST_P(GridDbTest, TwoGridsOverOneRecordsetFollowEachOther)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid first;
    VociGrid second;
    DSinkServer server;
    first.SetSinkServer(&server);
    second.SetSinkServer(&server);
    server.SinkAddClient(&first);
    server.SinkAddClient(&second);
    Show(first);
    first.LoadRecordset(&rs, kEditFlags);
    second.LoadRecordset(&rs, kEditFlags);
    first.MoveFocus(2, 0, 1, 1, 0);
    ASSERT_TRUE(first.OnRowCommand(LattixCore::cmdAddRow, 2));
    EXPECT_EQ(second.RowLast() - 1, 4); // four records and the append row
    EXPECT_EQ(first.RowRemove(first.dbGetRow(3), 1, 1), 1);
    EXPECT_EQ(Shown(second), Shown(first));
    first.MoveFocus(3, 0, 1, 1, 0);
    ASSERT_TRUE(first.OnRowCommand(LattixCore::cmdMoveUp, 3));
    EXPECT_EQ(NamesByOrder(), "A B ");
    EXPECT_EQ(Shown(second), Shown(first));
    EXPECT_EQ(Shown(second), "A B ");
}

TEST_P(GridDbTest, RowsCopiedInOneGridArePastedAsRecordsOfAnother)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    Fill({{4, 0, 1, "X"}}, 2);
    VociRecordset first;
    OpenList(first, 1);
    VociRecordset second;
    OpenList(second, 2);
    CopyGrid from;
    CopyGrid to;
    Show(to);
    from.LoadRecordset(&first, kEditFlags);
    to.LoadRecordset(&second, kEditFlags);
    ASSERT_TRUE(from.RowDataSave(1, 2, 0));
    to.MoveFocus(1, 0, 1, 1, 0);
    EXPECT_EQ(to.RowPaste(), 2);
    EXPECT_EQ(NamesByOrder(0, 2), "A B X");
    EXPECT_EQ(NamesByOrder(0, 1), "A B C");
    EXPECT_EQ(Shown(to), "A B X");
    EXPECT_EQ(to.closed, 1);
}

TEST_P(GridDbTest, CopyDataFromElsewhereOrDamagedCopiesNothing)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    VociRecordset rs;
    OpenList(rs);
    CopyGrid grid;
    grid.LoadRecordset(&rs, kEditFlags);
    const QByteArray good = grid.RecordDataCreate(1, 2);
    // The identity carries no password.
    EXPECT_FALSE(good.contains("Password"));
    // Another database named by the data is never opened nor read.
    TabexDatabase other;
    other.SetName(NewConnection());
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        ar << other << qint32(1) << qint32(1) << qint32(0);
        ar.Flush();
    }
    EXPECT_EQ(grid.DropRecords(buffer.data(), 1, false), 0);
    EXPECT_FALSE(other.IsOpen());
    // Cut short, or with no end mark.
    EXPECT_EQ(grid.DropRecords(good.left(good.size() - 2), 1, false), 0);
    EXPECT_EQ(grid.DropRecords(good.left(good.size() - 4), 1, false), 0);
    EXPECT_EQ(grid.DropRecords(QByteArray(), 1, false), 0);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    // A record that is no longer there is not copied, and nothing is reported.
    rs.Move(2);
    rs.Delete();
    grid.LoadRecordset(&rs, kEditFlags);
    QBuffer stale;
    stale.open(QIODevice::WriteOnly);
    {
        DArchive ar(&stale, DArchive::store);
        ar << m_db << qint32(1) << qint32(2) << qint32(0);
        ar.Flush();
    }
    EXPECT_EQ(grid.DropRecords(stale.data(), 1, false), 0);
    EXPECT_EQ(grid.closed, grid.opened);
    EXPECT_GE(grid.closed, 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 1);
}

TEST_P(GridDbTest, ADropWithinTheArchiveMovesRecordsAndDeletesNothing)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    VociRecordset rs;
    OpenList(rs);
    CopyGrid grid;
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(grid.DropRecords(grid.RecordDataCreate(3, 3), 1, true), 1);
    EXPECT_EQ(NamesByOrder(), "C A B");
    EXPECT_EQ(Shown(grid), "C A B");
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 3);
}

TEST_P(GridDbTest, RecordsDroppedFromTheRecycleBinComeBackWithTheirSubtree)
{
    m_db.CheckSchema(QStringLiteral("RecycledNodi"), TabexRecycledRecordset::s_fieldDef,
        TabexRecycledRecordset::s_indexDef);
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}});
    BinTree rs;
    rs.DefineRecycled(QStringLiteral("RecycledNodi"));
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(grid.RowRemove(1, 1, 1), 1);
    EXPECT_EQ(NamesByOrder(), "Q");
    long entry = 0;
    m_db.Lookup(entry, QStringLiteral("[Id]"), QStringLiteral("RecycledNodi"));
    ASSERT_NE(entry, 0);
    QMimeData mime;
    mime.setData(rs.GetRecycledClipboardFormat(), rs.GetRecycled()->DragData({entry}));
    // Dropped on the append row: after Q.
    EXPECT_EQ(LattixPasteRows(grid, &mime, grid.RowLast()), 1);
    EXPECT_EQ(NamesByOrder(), "Q P");
    EXPECT_EQ(Count(QStringLiteral("Nodi"), QStringLiteral("[Nome]='P1'")), 1);
    EXPECT_EQ(Shown(grid), "Q P");
}

TEST_P(GridDbTest, FiltersTakeTheUsersValuesAsParameters)
{
    Fill({{1, 0, 1, "O'Brien"}, {2, 0, 51, "B"}, {3, 0, 101, "x' OR '1'='1"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    grid.LoadRecordset(&rs, kEditFlags);
    struct Case
    {
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"O'Brien", "O'Brien"},
        {"x' OR '1'='1", "x' OR '1'='1"},
        {"' OR 1=1 --", ""},
        {"B", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid.dbSetFilter(QStringLiteral("[Nome]=?"), {QString::fromUtf8(c.typed)});
        EXPECT_EQ(Shown(grid), QString::fromUtf8(c.shown));
    }
    grid.dbSetFilter(QString());
    EXPECT_EQ(Shown(grid), "O'Brien B x' OR '1'='1");
    // The open filter applies when the recordset is read again.
    grid.dbSetOpenFilter(QStringLiteral("[Nome]<>?"), {QStringLiteral("B")});
    rs.Requery();
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(Shown(grid), "O'Brien x' OR '1'='1");
}

TEST_P(GridDbTest, TheShownOrderIsSavedWholeOrNotAtAll)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    FailingUpdates rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    // Another program reorders the records behind the grid.
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [InsOrder]=200-[InsOrder]"));
    ASSERT_EQ(NamesByOrder(), "C B A");
    rs.left = 2;
    EXPECT_EQ(grid.RowOrderSave(), 0);
    EXPECT_EQ(Orders({1, 2, 3}), (QList<long> {199, 149, 99}));
    EXPECT_TRUE(grid.GetLastEditError().startsWith(QStringLiteral("Salvataggio ordinamento")));
    EXPECT_EQ(Shown(grid), "C B A");
    // Saved whole: the order shown, numbered from 1.
    grid.RowDown(1);
    rs.left = -1;
    EXPECT_EQ(grid.RowOrderSave(), 1);
    EXPECT_EQ(NamesByOrder(), "B C A");
    EXPECT_EQ(Orders({2, 3, 1}), (QList<long> {1, 2, 3}));
    EXPECT_EQ(grid.dbOptimizeInsOrder(), 1);
    EXPECT_EQ(Orders({2, 3, 1}), (QList<long> {1, 51, 101}));
    // A renumbering that fails keeps the numbers it found.
    rs.left = 1;
    m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [InsOrder]=[InsOrder]+1"));
    rs.Requery();
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(grid.dbOptimizeInsOrder(), 0);
    EXPECT_EQ(Orders({2, 3, 1}), (QList<long> {2, 52, 102}));
}

// Rows pasted into a database grid are written in one transaction: a paste that
// breaks off, on a failed write or on data cut short, writes nothing and the
// grid shows the records as they are; other views hear only of what was kept.
TEST_P(GridDbTest, APasteIsWrittenWholeOrNotAtAll)
{
    // Three rows of the grid's own copy form, taken from a plain grid.
    QByteArray rows;
    {
        Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}}, 2);
        VociRecordset other;
        OpenList(other, 2);
        VociGrid source;
        source.LoadRecordset(&other, kEditFlags);
        std::unique_ptr<QMimeData> mime(source.RowDataCreate(1, 3, 0));
        rows = mime->data(LattixCore::ClipboardMime());
        ASSERT_FALSE(rows.isEmpty());
    }
    struct Case
    {
        const char* name;
        int failingUpdate; // -1: none
        int cut; // bytes taken off the end of the rows
        int inserted;
        const char* stored;
    };
    const Case cases[] = {
        {"whole", -1, 0, 3, "X A B C Y"},
        {"third write fails", 2, 0, 0, "X Y"},
        {"last write fails", 5, 0, 0, "X Y"},
        {"cut short", -1, 3, 0, "X Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi] WHERE [IdArchivio]=1"));
        Fill({{11, 0, 1, "X"}, {12, 0, 51, "Y"}});
        FailingUpdates rs;
        OpenList(rs);
        VociGrid grid;
        DSinkServer server;
        Listener listener;
        server.SinkAddClient(&listener);
        grid.SetSinkServer(&server);
        Show(grid);
        grid.LoadRecordset(&rs, kEditFlags);
        rs.left = c.failingUpdate;
        QMimeData mime;
        mime.setData(LattixCore::ClipboardMime(), rows.left(rows.size() - c.cut));
        EXPECT_EQ(LattixPasteRows(grid, &mime, 2), c.inserted);
        EXPECT_EQ(NamesByOrder(), QString::fromLatin1(c.stored));
        EXPECT_EQ(Shown(grid), QString::fromLatin1(c.stored));
        EXPECT_EQ(grid.RowLast(), c.inserted + 3);
        if (c.inserted) {
            EXPECT_EQ(grid.GetLastEditError(), QString());
            EXPECT_EQ(listener.heard.size(), 2 * c.inserted)
                << listener.heard.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(grid.GetLastEditError().startsWith(
                QStringLiteral("Incolla non riuscito: nessuna modifica è stata salvata.")))
                << grid.GetLastEditError().toStdString();
            EXPECT_TRUE(listener.heard.isEmpty()) << listener.heard.join(u' ').toStdString();
        }
        server.SinkRemoveClient(&listener);
        rs.Close();
    }
}

TEST_P(GridDbTest, TreeRowsArePastedWithTheirSubtreeEvenInsideThemselves)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 2, 1, "P11"}, {4, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    grid.RowExpandAll(1);
    ASSERT_EQ(Shown(grid), "P P1 P11 Q");
    // P copied, pasted before P11 (inside its own subtree).
    ASSERT_TRUE(grid.RowDataSave(1, 1, 0));
    const int target = grid.dbGetRow(3);
    grid.MoveFocus(target, 0, 1, 1, 0);
    EXPECT_EQ(grid.RowPaste(), 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 7);
    EXPECT_EQ(NamesByOrder(2), "P P11");
    long copy = 0;
    m_db.Lookup(copy, QStringLiteral("[Id]"), QStringLiteral("Nodi"),
        QStringLiteral("[Nome]='P' AND [IdParent]=2"));
    EXPECT_EQ(NamesByOrder(copy), "P1");
    long copyChild = 0;
    m_db.Lookup(copyChild, QStringLiteral("[Id]"), QStringLiteral("Nodi"),
        QStringLiteral("[Nome]='P1' AND [IdParent]=?"), {qlonglong(copy)});
    EXPECT_EQ(NamesByOrder(copyChild), "P11");
}

TEST_P(GridDbTest, ARecordsetWithoutIdIsWalkedThroughItsCursor)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    TabexRecordset rs(&m_db);
    rs.SetIdName(QString());
    rs.SetOpenTable(QStringLiteral("Nodi"));
    rs.SetOpenOrder(QStringLiteral("[InsOrder]"));
    rs.Open();
    class CursorGrid : public LattixDbGridBase
    {
    public:
        LattixDbTextColumn* name = new LattixDbTextColumn(QStringLiteral("Nome"));
        CursorGrid() { ColAddBound(1, name, QStringLiteral("Nome"), 300); }
        int OnRowRemoveConfirm() override { return 1; }
        QString Text(int row) { return name->GetValue(RecordGet(row)); }
    } grid;
    Show(grid);
    ASSERT_EQ(grid.dbLoad(&rs, kEditFlags), 1);
    EXPECT_TRUE(grid.dbIsCursor());
    ASSERT_EQ(grid.RowLast(), 4); // three records and the append row
    EXPECT_EQ(grid.Text(1) + grid.Text(2) + grid.Text(3), "ABC");
    EXPECT_FALSE(grid.RowHasAttrib(LattixCore::rowInsert));
    EXPECT_FALSE(grid.RowCanUp(2));
    EXPECT_EQ(grid.dbGetId(2), 0);
    // The row still names its record by bookmark.
    EXPECT_TRUE(rs.IsSameBookmark(grid.dbGetBookmark(3), grid.dbGetBookmark(3)));
    EXPECT_FALSE(rs.IsSameBookmark(grid.dbGetBookmark(2), grid.dbGetBookmark(3)));
    EXPECT_TRUE(grid.dbGetBookmark(4).IsNull()); // the append row
    Type(grid, 2, QStringLiteral("Bi"));
    EXPECT_EQ(Name(2), "Bi");
    EXPECT_EQ(grid.RowRemove(1, 1, 1), 1);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    // The rows after a removed one still reach their own records.
    Type(grid, 2, QStringLiteral("Ci"));
    EXPECT_EQ(Name(3), "Ci");
    EXPECT_EQ(Name(2), "Bi");
}

TEST_P(GridDbTest, TreeBranchesOpenAgainAfterAReload)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}, {4, 3, 1, "Q1"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "P Q");
    ASSERT_TRUE(grid.RowExpand(2, 1));
    EXPECT_EQ(Shown(grid), "P Q Q1");
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(Shown(grid), "P Q Q1");
    grid.RowExpandAll(1);
    grid.RowCollapse(grid.dbGetRow(3), 1);
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_EQ(Shown(grid), "P P1 Q");
}

TEST_P(GridDbTest, ARecordInCollapsedBranchesIsShownOnlyWhenAsked)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 2, 1, "P11"}, {4, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "P Q");
    EXPECT_EQ(grid.dbGetRow(3, 0), LattixCore::NoIndex);
    EXPECT_EQ(Shown(grid), "P Q");
    EXPECT_EQ(grid.dbGetRow(99, 1), LattixCore::NoIndex);
    EXPECT_EQ(grid.dbGetRow(3, 1), 3);
    EXPECT_EQ(rs.GetId(grid.dbGetBookmark(3)), 3);
    EXPECT_EQ(Shown(grid), "P P1 P11 Q");
    EXPECT_EQ(grid.dbGetRow(4, 1), 4);
}

TEST_P(GridDbTest, SelectionsOfTheGridMarkRecordsOfAnyRecordset)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}, {4, 0, 101, "R"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    TabexTreeRecordset<Voce> other;
    OpenTree(other);
    NodiGrid grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "P Q R");
    auto marked = [](TabexRecordset& recordset) {
        QStringList ids;
        for (long id = 1; id <= 4; ++id)
            if (recordset.IsSelected(recordset.GetBookmark(id)))
                ids << QString::number(id);
        return ids.join(' ');
    };
    rs.ResetSelect();
    other.ResetSelect();
    // Nothing selected in the grid: nothing marked.
    EXPECT_EQ(grid.dbRecordsetSelect(nullptr, 1), 0);
    EXPECT_EQ(marked(rs), "");
    // Rows selected: their records, in the grid's recordset and, by id, in another.
    grid.RowSelect(LattixCore::selectRows, 2, 3, 0);
    EXPECT_EQ(grid.dbRecordsetSelect(nullptr, 1), 1);
    EXPECT_EQ(marked(rs), "3 4");
    EXPECT_EQ(grid.dbRecordsetSelect(&other, 1), 1);
    EXPECT_EQ(marked(other), "3 4");
    // The loaded rows are no choice outside the select mode.
    other.ResetSelect();
    EXPECT_EQ(grid.dbRecordsetSelect(&other, 0), 0);
    EXPECT_EQ(marked(other), "");
    // Loaded in select mode, the grid shows the marked records and the
    // ancestors that lead to them; a plain load shows everything again.
    rs.ResetSelect();
    rs.SetSelected(rs.GetBookmark(2));
    rs.SetSelected(rs.GetBookmark(4));
    EXPECT_EQ(marked(rs), "2 4");
    ASSERT_EQ(grid.dbLoad(&rs, kEditFlags, true), 1);
    EXPECT_EQ(marked(rs), "1 2 4");
    EXPECT_TRUE(grid.dbIsSelectMode());
    // Every loaded row, the collapsed child included; marks are only added.
    other.ResetSelect();
    other.SetSelected(other.GetBookmark(3));
    EXPECT_EQ(grid.dbRecordsetSelect(&other, 0), 1);
    EXPECT_EQ(marked(other), "1 2 3 4");
    grid.RowExpandAll(1);
    EXPECT_EQ(Shown(grid), "P P1 R");
    ASSERT_EQ(grid.dbLoad(&rs, kEditFlags), 1);
    EXPECT_FALSE(grid.dbIsSelectMode());
    EXPECT_EQ(Shown(grid), "P P1 Q R"); // P stays expanded
}

TEST_P(GridDbTest, SecondaryRecordsetsFollowTheRowsLinkField)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 1, 51, "P2"}, {4, 0, 51, "Q"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    class ParentGrid : public LattixDbGridBase
    {
    public:
        LattixDbTextColumn* name = new LattixDbTextColumn(QStringLiteral("Nome"));
        LattixDbTextColumn* parent = new LattixDbTextColumn(QStringLiteral("Nome"), 1);
        ParentGrid()
        {
            ColAddBound(1, name, QStringLiteral("Nome"), 200);
            ColAddBound(2, parent, QStringLiteral("Padre"), 200);
        }
        QString Parent(long id)
        {
            void* record = RecordGet(dbGetRow(id));
            return record && !parent->IsNull(record) ? parent->GetValue(record)
                                                     : QStringLiteral("-");
        }
    };
    // The parents looked up through an index of the recordset, and through its
    // key field when it has no index.
    for (const bool indexed : {true, false}) {
        SCOPED_TRACE(indexed ? "index" : "field");
        TabexRecordset parents(&m_db);
        parents.SetIdName(QString());
        parents.SetOpenTable(QStringLiteral("Nodi"));
        if (indexed)
            parents.AddIndex(QStringLiteral("Id"));
        parents.Open();
        ParentGrid grid;
        Show(grid);
        const int index
            = grid.dbAddRecordset(QStringLiteral("IdParent"), QStringLiteral("Id"), &parents);
        EXPECT_EQ(index, 1);
        EXPECT_EQ(
            grid.dbAddRecordset(QStringLiteral("IdParent"), QStringLiteral("Id"), &parents), 1);
        ASSERT_EQ(grid.dbLoad(&rs, kEditFlags), 1);
        EXPECT_EQ(grid.Parent(2), "P");
        EXPECT_EQ(grid.Parent(3), "P");
        // A row without a linked record shows nothing, not the previous row's parent.
        EXPECT_EQ(grid.Parent(4), "-");
        EXPECT_EQ(grid.Parent(1), "-");
        // A removed entry keeps its place; the recordset it held is not the grid's.
        EXPECT_EQ(grid.dbRemoveRecordset(&parents), 1);
        EXPECT_EQ(grid.dbRemoveRecordset(&parents), -1);
        EXPECT_EQ(grid.dbGetRecordsetCount(), 2);
        EXPECT_TRUE(parents.IsOpen());
    }
    // A recordset the grid creates is its own, deleted with the grid.
    ParentGrid grid;
    EXPECT_EQ(grid.dbAddRecordset(QStringLiteral("IdParent"), QStringLiteral("Id")), 1);
    EXPECT_NE(grid.dbGetSourceRecordset(1), nullptr);
    EXPECT_EQ(grid.dbGetSourceRecordset(2), nullptr);
}

TEST_P(GridDbTest, ColumnAddersBindTheirFieldsByName)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    class AddedGrid : public LattixDbGridBase
    {
    public:
        AddedGrid()
        {
            ColTextAdd(1, QStringLiteral("Nome"), QStringLiteral("Nome"), 200);
            ColLongAdd(2, QStringLiteral("InsOrder"), QStringLiteral("Ordine"), 80);
        }
        int OnRowRemoveConfirm() override { return 1; }
    } grid;
    Show(grid);
    ASSERT_EQ(grid.dbLoad(&rs, kEditFlags), 1);
    auto* name = dynamic_cast<LattixDbTextColumn*>(grid.ColFromId(1)->GetData());
    auto* order = dynamic_cast<LattixDbLongColumn*>(grid.ColFromId(2)->GetData());
    ASSERT_TRUE(name && order);
    EXPECT_TRUE(name->dbIsBind() && order->dbIsBind());
    void* record = grid.RecordGet(grid.dbGetRow(2));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(name->GetValue(record), "B");
    EXPECT_EQ(order->GetValue(record), 51);
    Type(grid, grid.dbGetRow(1), QStringLiteral("Alfa"));
    EXPECT_EQ(Name(1), "Alfa");
}

TEST_P(GridDbTest, TheGridOpensAndClosesTheRecordsetsItMade)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}});
    class OwnGrid : public LattixDbGridBase
    {
    public:
        LattixDbTextColumn* parent = new LattixDbTextColumn(QStringLiteral("Nome"), 1);
        OwnGrid()
        {
            ColTextAdd(1, QStringLiteral("Nome"), QStringLiteral("Nome"), 200);
            ColAddBound(2, parent, QStringLiteral("Padre"), 200);
        }
    } grid;
    Show(grid);
    TabexRecordset* main = grid.dbGetRecordset(0);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(grid.dbGetRecordset(0), main);
    EXPECT_EQ(grid.dbGetRecordset(1), nullptr);
    ASSERT_EQ(grid.dbAddRecordset(QStringLiteral("IdParent"), QStringLiteral("Id")), 1);
    TabexRecordset* parents = grid.dbGetRecordset(1);
    ASSERT_NE(parents, nullptr);
    for (TabexRecordset* recordset : {main, parents}) {
        recordset->SetIdName(QString());
        recordset->SetOpenTable(QStringLiteral("Nodi"));
    }
    main->SetOpenOrder(QStringLiteral("[Id]"));
    grid.dbSetDatabase(&m_db);
    grid.dbOpen();
    EXPECT_TRUE(main->IsOpen() && parents->IsOpen());
    ASSERT_EQ(grid.dbLoad(main, kEditFlags), 1);
    void* record = grid.RecordGet(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid.parent->GetValue(record), "P");
    // The secondary recordset the grid made is read again in a bulk update.
    class RenameServer : public DSinkServer
    {
    public:
        std::function<void()> work;

    protected:
        void OnSinkAdviseUpdate() override
        {
            work();
            DSinkServer::OnSinkAdviseUpdate();
        }
    } server;
    server.work
        = [&] { m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [Nome]='PP' WHERE [Id]=1")); };
    grid.RowSetSinkServer(&server);
    server.SinkAdviseUpdate();
    grid.RowSetSinkServer(nullptr);
    record = grid.RecordGet(2);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(grid.parent->GetValue(record), "PP");
    grid.dbClose();
    EXPECT_FALSE(main->IsOpen() || parents->IsOpen());
    EXPECT_TRUE(grid.RowIsNull(grid.RowFirst()));
}

TEST_P(GridDbTest, ATableBoundColumnChoosesTheIdByName)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}});
    TabexRecordset names(&m_db);
    names.SetIdName(QString());
    names.SetOpenTable(QStringLiteral("Nodi"));
    names.SetOpenFilter(QStringLiteral("[IdParent]=0"));
    names.SetOpenOrder(QStringLiteral("[Id]"));
    names.Open();
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    class BindGrid : public LattixDbGridBase
    {
    public:
        LattixDbTableBindColumn* parent = new LattixDbTableBindColumn(QStringLiteral("IdParent"));
        BindGrid() { ColAddBound(1, parent, QStringLiteral("Padre"), 200); }
    } grid;
    grid.parent->Load(&names, QStringLiteral("Id"), QStringLiteral("Nome"), QStringLiteral("Nome"));
    EXPECT_EQ(grid.parent->GetNames(), QStringList({"P - P", "Q - Q"}));
    EXPECT_EQ(grid.parent->GetIds(), QList<long>({1, 3}));
    grid.show();
    QApplication::setActiveWindow(&grid);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_EQ(grid.dbLoad(&rs, kEditFlags), 1);
    const int row = grid.dbGetRow(2);
    QString tip;
    LattixData ask(&grid, LattixData::typeTooltipText, row, 0, grid.RecordGet(row));
    ask.SetArg(7, reinterpret_cast<std::intptr_t>(&tip));
    grid.DataExchange(ask);
    EXPECT_EQ(tip, "P - P");
    // Q chosen in the combo editor becomes P1's parent.
    QTest::mouseClick(
        grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(row, 0, 0, 0).center());
    auto* combo = dynamic_cast<DGCtrlCombo*>(grid.GetCurrentEdit());
    if (!combo) {
        grid.BeginEdit(0, 0);
        combo = dynamic_cast<DGCtrlCombo*>(grid.GetCurrentEdit());
    }
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 0);
    combo->setCurrentIndex(1);
    ASSERT_TRUE(grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
        << grid.GetLastEditError().toStdString();
    EXPECT_EQ(Parent(2), 3);
}

TEST_P(GridDbTest, ReferencesAreTypedAsCodesAndShownWithTheirText)
{
    const TabexFieldDef categorie[] = {
        {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
        {"Codice", TabexFieldDef::typeText, 10, 0, nullptr, nullptr, 0, 0},
        {"Descrizione", TabexFieldDef::typeText, 50, 0, nullptr, nullptr, 0, 0},
        {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
    };
    const TabexIndexDef indexes[] = {
        {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
        {0, nullptr, 0, 0, 0, 0, {}},
    };
    m_db.CheckSchema(QStringLiteral("Categorie"), categorie, indexes);
    m_db.Execute(QStringLiteral("INSERT INTO [Categorie] ([Id], [Codice], [Descrizione]) VALUES "
                                "(10, 'C1', 'Muri'), (20, 'C2', 'Solai')"));
    Fill({{1, 0, 1, "A"}});
    VociRecordset rs;
    OpenList(rs);
    class RefGrid : public VociGrid
    {
    public:
        LattixDbReferenceColumn* ref = new LattixDbReferenceColumn(QStringLiteral("IdParent"));
        RefGrid() { ColAddBound(2, ref, QStringLiteral("Categoria"), 200); }
    } grid;
    grid.ref->Load(&m_db,
        QStringLiteral("SELECT [Id], [Codice], [Descrizione] FROM [Categorie] ORDER BY [Codice]"),
        QStringLiteral("Id"), QStringLiteral("Codice"), QStringLiteral("Descrizione"));
    ASSERT_EQ(grid.ref->GetItems().size(), 2);
    EXPECT_EQ(grid.ref->GetText(20), "C2 - Solai");
    EXPECT_EQ(grid.ref->GetText(0), "");
    EXPECT_EQ(grid.ref->FindId(QStringLiteral("C1")), 10);
    EXPECT_EQ(grid.ref->FindId(QStringLiteral("c1")), 0) << "codes are compared exactly";
    EXPECT_EQ(grid.ref->FindCodice(QStringLiteral("c1")), 1);
    grid.ColSetSize(0, 100);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    auto typeCode = [&](const QString& code) {
        QTest::mouseClick(
            grid.viewport(), Qt::LeftButton, {}, grid.CellGetPosition(1, 1, 0, 0).center());
        auto* editor = Editor(grid);
        if (!editor)
            return false;
        editor->selectAll();
        QTest::keyClicks(editor, code);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0))
            return true;
        grid.UndoEdit();
        grid.MoveFocus(LattixCore::NoIndex, LattixCore::NoIndex, 1, 1, 0);
        return false;
    };
    EXPECT_TRUE(typeCode(QStringLiteral("C2")));
    EXPECT_EQ(Parent(1), 20);
    EXPECT_FALSE(typeCode(QStringLiteral("XX")));
    EXPECT_EQ(grid.GetLastEditError(), "Il codice \"XX\" non esiste.");
    EXPECT_EQ(Parent(1), 20);
    // The message comes from the library's table in the interface language.
    DResourceLanguage::SetLanguage(QStringLiteral("EN"));
    EXPECT_FALSE(typeCode(QStringLiteral("YY")));
    DResourceLanguage::SetLanguage(QStringLiteral("IT"));
    EXPECT_EQ(grid.GetLastEditError(), "The code \"YY\" does not exist.");
    EXPECT_EQ(Parent(1), 20);
}

TEST_P(GridDbTest, RowsDraggedAwayAreNeverDeletedByTheirGrid)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    VociRecordset rs;
    OpenList(rs);
    // A drop target that takes the move and places nothing.
    class DragGrid : public CopyGrid
    {
    public:
        QStringList formats;
        int RowDragDrop(QMimeData* data, Qt::DropActions) override
        {
            formats = data->formats();
            delete data;
            return Qt::MoveAction;
        }
    } grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    grid.RowSelect(LattixCore::selectRows, 1, 2, 1);
    grid.RowDragBegin(QPoint(), Qt::RightButton);
    EXPECT_TRUE(grid.formats.contains(grid.GetRowFormat()));
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 2);
    EXPECT_EQ(Shown(grid), "A B");
}

TEST_P(GridDbTest, ABulkUpdateEmptiesTheGridAndReloadsTheRequeriedRecords)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    // A server whose bulk work changes the table behind the grid.
    class BulkServer : public DSinkServer
    {
    public:
        std::function<void()> work;
        LattixCore* grid = nullptr;
        int rowsDuring = -1;

    protected:
        void OnSinkAdviseUpdateBegin() override
        {
            DSinkServer::OnSinkAdviseUpdateBegin();
            rowsDuring = grid->RowLast() - grid->RowFirst() + 1;
        }
        void OnSinkAdviseUpdate() override
        {
            work();
            DSinkServer::OnSinkAdviseUpdate();
        }
    } server;
    server.grid = &grid;
    server.work = [&] {
        m_db.Execute(QStringLiteral("UPDATE [Nodi] SET [Nome]='Z' WHERE [Id]=1"));
        Fill({{3, 0, 101, "C"}});
    };
    grid.RowSetSinkServer(&server);
    grid.dbSetAutoRequery(true);
    grid.LoadRecordset(&rs, kEditFlags);
    server.SinkAdviseUpdate();
    EXPECT_EQ(server.rowsDuring, 0);
    EXPECT_EQ(Shown(grid), "Z B C");
    EXPECT_EQ(grid.RowLast(), 4);
    grid.RowSetSinkServer(nullptr);
}

// Tells what happens to the items of its rows as "add:id", "edit:id" and
// "remove:id".
template <typename Base> class Telling : public Base
{
public:
    using Item_t = typename Base::Item_t;
    QStringList told;
    void OnItemAdd(Item_t* item) override { told << QStringLiteral("add:%1").arg(item->GetId()); }
    void OnItemEdit(Item_t* item) override { told << QStringLiteral("edit:%1").arg(item->GetId()); }
    void OnItemRemove(Item_t* item) override
    {
        told << QStringLiteral("remove:%1").arg(item->GetId());
    }
};

TEST_P(GridDbTest, TheTemplatesTellWhatHappensToTheItemsOfTheirRows)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    VociRecordset rs;
    OpenList(rs);
    Telling<VociGrid> grid;
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    Type(grid, 2, QStringLiteral("B2"));
    EXPECT_EQ(grid.told, QStringList {"edit:2"});
    grid.told.clear();
    ASSERT_EQ(grid.RowAdd(1, 1, 4), 1);
    const long added = grid.dbGetId(1);
    ASSERT_NE(added, 0);
    EXPECT_EQ(grid.told, QStringList {QStringLiteral("add:%1").arg(added)});
    grid.told.clear();
    EXPECT_EQ(grid.RowRemove(2, 1, 1), 1);
    EXPECT_EQ(grid.told, QStringList {"remove:1"}) << "told before the record goes";
    EXPECT_EQ(Name(1), QString()) << "A is gone";

    // A removal the recordset refuses keeps the row: no item is added.
    RefusingDeletes refusing;
    OpenList(refusing);
    Telling<VociGrid> kept;
    Show(kept);
    kept.LoadRecordset(&refusing, kEditFlags);
    kept.RowRemove(1, 1, 1);
    EXPECT_EQ(kept.told.size(), 1);
    EXPECT_TRUE(kept.told.value(0).startsWith(QStringLiteral("remove:")));
}

TEST_P(GridDbTest, TheTemplatesPlaceNewRecordsAsThePartsOfTheirTreeSay)
{
    // A, B, C on one level.
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}, {3, 0, 101, "C"}});
    VociRecordset list;
    OpenList(list);
    VociGrid flat;
    flat.LoadRecordset(&list, kEditFlags);
    long id = -1;
    const auto after = [&](int row) {
        flat.GetInsertAfterId(row, &id);
        return id;
    };
    EXPECT_EQ(after(1), 0) << "nothing before the first";
    EXPECT_EQ(after(3), 2) << "the item above";
    EXPECT_EQ(after(flat.RowLast()), 3) << "a new row: after the last item";
}

TEST_P(GridDbTest, DropsOnATreeGoAfterTheBranchesThatEndThere)
{
    FillTree();
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(grid.RowExpand(1, 0), 1);
    // Rows: 1 P (expanded), 2 Q, 3 S, 4 T, 5 the append row.
    struct Case
    {
        int row;
        long parent;
        long after;
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 2}, {4, 1, 3}, {5, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        long parent = -1;
        long after = -1;
        grid.GetInsertPosition(c.row, &parent, &after);
        EXPECT_EQ(parent, c.parent);
        EXPECT_EQ(after, c.after);
    }
}

TEST_P(GridDbTest, ARecordOnlyColumnIsReadWithTheRow)
{
    Fill({{1, 0, 1, "A"}, {2, 0, 51, "B"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    // Added, as the other columns, before the rows are loaded.
    auto* order = new LattixDbLongColumn(QStringLiteral("InsOrder"));
    const int size = grid.RecordGetSize();
    EXPECT_EQ(grid.ColRecordAdd(order), 1);
    EXPECT_EQ(grid.ColRecordAdd(order), 0) << "added once";
    EXPECT_TRUE(order->IsRecordable());
    EXPECT_GT(grid.RecordGetSize(), size);
    grid.LoadRecordset(&rs, kEditFlags);
    EXPECT_TRUE(order->dbIsBind());
    EXPECT_EQ(grid.ColCount(), 1) << "no grid column";
    grid.MoveFocus(2, 0, 1, 1, 0);
    ASSERT_NE(grid.GetEditRecord(), nullptr);
    EXPECT_EQ(order->GetValue(grid.GetEditRecord()), 51);
}

TABEX_BACKENDS(GridDbTest);

TEST_P(GridDbTest, ARowIsFoundByItsRecordOnlyAmongTheRowsItsRecordsAreHeldFor)
{
    QList<RowSpec> rows;
    for (long id = 1; id <= 30; ++id)
        rows.append({id, 0, id, "Riga"});
    Fill(rows);
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    grid.resize(400, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    ASSERT_TRUE(grid.RecordIsUsed());
    ASSERT_EQ(grid.RecordGet(25), nullptr) << "the row is held";
    EXPECT_EQ(grid.dbGetRowRecord(2L), 2);
    EXPECT_EQ(grid.dbGetRowRecord(rs.GetBookmark(3)), 3);
    // Shown, but its record is not held: the grid is not walked for it.
    EXPECT_EQ(grid.dbGetRow(25), 25);
    EXPECT_EQ(grid.dbGetRowRecord(25L), LattixCore::NoIndex);
    // The focus row holds its record wherever it is.
    ASSERT_TRUE(grid.MoveFocus(25, 0, 1, 1, 0));
    grid.RowSetFirstVisible(1, 1);
    EXPECT_EQ(grid.dbGetRowRecord(25L), 25);
    EXPECT_EQ(grid.dbGetRowRecord(999L), LattixCore::NoIndex);
    EXPECT_EQ(grid.dbGetRowRecord(TabexBookmark()), LattixCore::NoIndex);
}

TEST_P(GridDbTest, AFilterUpdateReadsTheRecordsAgainThroughTheGridsFilter)
{
    Fill({{1, 0, 1, "Uno"}, {2, 0, 51, "Due"}, {3, 0, 101, "Tre"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    grid.refused << QStringLiteral("2");
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(Shown(grid), "Uno Tre");
    EXPECT_TRUE(grid.RowHasAttrib(LattixCore::rowAppend)) << "the editing rows stay";
    grid.refused.clear();
    EXPECT_EQ(grid.RowFilterUpdate(), 1);
    EXPECT_EQ(Shown(grid), "Uno Due Tre");
}

TEST_P(GridDbTest, ATextColumnEditsNoMoreThanItsFieldHolds)
{
    Fill({{1, 0, 1, "Uno"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    Type(grid, 1, QString(60, u'a'));
    EXPECT_EQ(Name(1), QString(50, u'a'));
}

TEST_P(GridDbTest, SingleRecordsChangedElsewhereAreFollowedOneByOne)
{
    Fill({{1, 0, 1, "Uno"}, {2, 0, 51, "Due"}, {3, 0, 101, "Tre"}});
    TabexListRecordset<Voce> rs;
    OpenList(rs);
    VociGrid grid;
    Show(grid);
    ASSERT_EQ(grid.LoadRecordset(&rs, kEditFlags), 1);
    ASSERT_TRUE(grid.MoveFocus(3, 0, 1, 1, 0));
    grid.RowSinkRemove(2);
    EXPECT_EQ(Shown(grid), "Uno Tre");
    EXPECT_EQ(grid.dbGetId(grid.RowGetPosition()), 3) << "the focus stays on its record";
    grid.RowSinkAdd(2);
    EXPECT_EQ(Shown(grid), "Uno Due Tre");
    // Ids of nothing change nothing.
    grid.RowSinkRemove(0);
    grid.RowSinkRemove(999);
    grid.RowSinkAdd(999);
    EXPECT_EQ(Shown(grid), "Uno Due Tre");

    rs.Move(2);
    rs.Edit();
    DVariant name;
    name = QStringLiteral("Secondo");
    rs.GetColumn(QStringLiteral("Nome"))->SetValue(name);
    rs.Update();
    grid.RowSinkEdit(2);
    auto* text = dynamic_cast<LattixDbTextColumn*>(grid.ColGet(0)->GetData());
    ASSERT_NE(text, nullptr);
    ASSERT_NE(grid.RecordGet(2), nullptr);
    EXPECT_EQ(text->GetValue(grid.RecordGet(2)), QStringLiteral("Secondo"));
}

// Notices find their rows through a map of the rows by id, which follows what
// the grid itself does to its rows in between: rows it adds, removes or
// reads again.
TEST_P(GridDbTest, NoticesFindTheirRowsAfterTheGridChangedItsRows)
{
    Fill({{1, 0, 1, "Uno"}, {2, 0, 51, "Due"}, {3, 0, 101, "Tre"}, {4, 0, 151, "Quattro"}});
    VociRecordset rs;
    OpenList(rs);
    VociGrid grid;
    DSinkServer server;
    grid.RowSetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    server.SinkAdviseItemRemove(2, &rs);
    EXPECT_EQ(Shown(grid), "Uno Tre Quattro");
    // A record typed in the grid is found by its new id.
    Type(grid, 4, QStringLiteral("Cinque"));
    const long added = grid.dbGetId(4);
    ASSERT_NE(added, 0);
    server.SinkAdviseItemRemove(added, &rs);
    EXPECT_EQ(Shown(grid), "Uno Tre Quattro");
    // A row the grid removed itself is no longer found; the others still are.
    ASSERT_EQ(grid.RowRemove(1, 1, 1), 1);
    server.SinkAdviseItemRemove(1, &rs);
    server.SinkAdviseItemRemove(4, &rs);
    EXPECT_EQ(Shown(grid), "Tre");
    // After the rows are read again (the recordset still holds the records
    // that only the notices took away).
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "Due Tre Quattro Cinque");
    server.SinkAdviseItemRemove(3, &rs);
    EXPECT_EQ(Shown(grid), "Due Quattro Cinque");
    grid.RowSetSinkServer(nullptr);
}

namespace {

// A tree whose leave hooks can refuse, as a cell holding a value that cannot
// be saved does.
class GuardedTree : public NodiGrid
{
public:
    bool refuse = false;
    int OnKillCell(int row, int col) override
    {
        return refuse ? 0 : NodiGrid::OnKillCell(row, col);
    }
};

// A record of the tree written elsewhere: first under its parent, or after a
// sibling.
long AddNode(TabexRecordset& rs, const QString& name, long parent, long after = 0)
{
    if (after)
        rs.AddNewAfter(after);
    else
        rs.AddNewFirst(parent);
    rs.SetFieldValue(QStringLiteral("Nome"), QVariant(name));
    rs.Update();
    return rs.GetIdValue();
}

} // namespace

TEST_P(GridDbTest, TreeNoticesAreFollowedInPlaceKeepingTheFocusRecord)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    DSinkServer server;
    grid.RowSetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_EQ(Shown(grid), "P Q");
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));

    // A top-level record with no earlier sibling goes first; the focus follows Q.
    const long a = AddNode(rs, QStringLiteral("A"), 0);
    server.SinkAdviseItemAdd(a, &rs);
    EXPECT_EQ(Shown(grid), "A P Q");
    EXPECT_EQ(grid.dbGetId(grid.RowGetFocus()), 3);

    // Under a collapsed parent nothing shows until the parent opens.
    const long p0 = AddNode(rs, QStringLiteral("P0"), 1);
    server.SinkAdviseItemAdd(p0, &rs);
    EXPECT_EQ(Shown(grid), "A P Q");
    ASSERT_TRUE(grid.RowExpand(grid.dbGetRow(1), 1));
    EXPECT_EQ(Shown(grid), "A P P0 P1 Q");

    // A record after an expanded sibling goes below the sibling's subtree.
    const long b = AddNode(rs, QStringLiteral("B"), 0, 1);
    server.SinkAdviseItemAdd(b, &rs);
    EXPECT_EQ(Shown(grid), "A P P0 P1 B Q");
    EXPECT_EQ(grid.dbGetId(grid.RowGetFocus()), 3);

    // The removal of an expanded record takes its subtree with it.
    server.SinkAdviseItemRemove(1, &rs);
    EXPECT_EQ(Shown(grid), "A B Q");
    EXPECT_EQ(grid.dbGetId(grid.RowGetFocus()), 3);
    server.SinkAdviseItemAdd(1, &rs);
    EXPECT_EQ(Shown(grid), "A P B Q") << "back collapsed, after its earlier sibling";

    // A moved record shows at its new place.
    ASSERT_TRUE(rs.ReParent(3, 0, 0));
    server.SinkAdviseItemReparent(3, &rs);
    EXPECT_EQ(Shown(grid), "Q A P B");
    EXPECT_EQ(grid.dbGetId(grid.RowGetFocus()), 3);

    // The end of a removal, unknown events and unknown ids change nothing.
    server.SinkAdviseItemRemoveEnd(&rs);
    server.SinkAdvise(DSinkServer::SinkItemEvent(9), 1, &rs);
    server.SinkAdviseItemAdd(999, &rs);
    server.SinkAdviseItemRemove(0, &rs);
    EXPECT_EQ(Shown(grid), "Q A P B");
    grid.RowSetSinkServer(nullptr);
}

TEST_P(GridDbTest, AddedSubtreesComeCollapsedAndHiddenParentsKeepTheirChildren)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "P1"}, {3, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    NodiGrid grid;
    DSinkServer server;
    grid.RowSetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    // A child of P1, which lies inside the collapsed P: nothing shows.
    const long deep = AddNode(rs, QStringLiteral("P1a"), 2);
    server.SinkAdviseItemAdd(deep, &rs);
    EXPECT_EQ(Shown(grid), "P Q");
    grid.RowExpandAll(1);
    EXPECT_EQ(Shown(grid), "P P1 P1a Q");

    // A record that arrives with children of its own shows alone, collapsed.
    grid.RowSetSinkServer(nullptr);
    const long r = AddNode(rs, QStringLiteral("R"), 0, 3);
    AddNode(rs, QStringLiteral("R1"), r);
    grid.RowSetSinkServer(&server);
    server.SinkAdviseItemAdd(r, &rs);
    EXPECT_EQ(Shown(grid), "P P1 P1a Q R");
    ASSERT_TRUE(grid.RowExpand(grid.dbGetRow(r), 1));
    EXPECT_EQ(Shown(grid), "P P1 P1a Q R R1");
    grid.RowSetSinkServer(nullptr);
}

TEST_P(GridDbTest, NoticesLeaveTheRowsAloneWhileTheFocusCannotLeaveItsCell)
{
    Fill({{1, 0, 1, "P"}, {2, 0, 51, "Q"}});
    TabexTreeRecordset<Voce> rs;
    OpenTree(rs);
    GuardedTree grid;
    DSinkServer server;
    grid.RowSetSinkServer(&server);
    Show(grid);
    grid.LoadRecordset(&rs, kEditFlags);
    ASSERT_TRUE(grid.MoveFocus(2, 0, 1, 1, 0));
    grid.refuse = true;
    const long a = AddNode(rs, QStringLiteral("A"), 0);
    server.SinkAdviseItemAdd(a, &rs);
    server.SinkAdviseItemRemove(1, &rs);
    EXPECT_EQ(Shown(grid), "P Q");
    grid.refuse = false;
    server.SinkAdviseItemRemove(1, &rs);
    EXPECT_EQ(Shown(grid), "Q");
    grid.RowSetSinkServer(nullptr);
}
