// A grid written as a module writes one, on SQLite and PostgreSQL: a tree of
// articles over the table "Nodi" with its own tree images, a format of its own
// for rows (their names, one a line), a row command of its own and records
// copied from other archives through the copy hooks.

#include "RowsFixture.h"

#include <lattix/LattixDataObject.h>
#include <lattix/LattixDbList.h>
#include <lattix/LattixOleDropTarget.h>

#include <kernix/DResourceHandle.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

struct Articolo
{
};

using Tree = TabexTreeRecordset<Articolo>;

// The module's resources: the strip of tree images, red, green and blue on a
// magenta ground that does not show.
class ModuleResources
{
public:
    ModuleResources()
    {
        QDir(m_dir.path()).mkdir(QStringLiteral("BITMAP"));
        QImage strip(48, 16, QImage::Format_RGB32);
        strip.fill(QColor(255, 0, 255));
        const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i)
            for (int y = 2; y < 14; ++y)
                for (int x = 2; x < 14; ++x)
                    strip.setPixelColor(i * 16 + x, y, colours[i]);
        strip.save(m_dir.filePath(QStringLiteral("BITMAP/100")), "PNG");
        m_handle = std::make_unique<DResourceHandle>(m_dir.path());
    }
    const DResourceHandle* Get() const { return m_handle.get(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DResourceHandle> m_handle;
};

const ModuleResources& Resources()
{
    static const ModuleResources resources;
    return resources;
}

class ArticoliGrid : public LattixDbTree<Articolo>
{
public:
    static constexpr unsigned cmdSegna = 40001;
    static QString NamesFormat()
    {
        return LattixCore::RegisterClipboardFormat(QStringLiteral("ArticoliNomi"));
    }

    ArticoliGrid()
    {
        SetClipboardName(QStringLiteral("Articoli"));
        ColAddBound(1, new LattixDbTextColumn(QStringLiteral("Nome")), QStringLiteral("Nome"), 300);
        TreeSetCol(1);
        const DUseResource module(Resources().Get());
        TreeLoadImage(100, 16, qRgb(255, 0, 255));
    }

    // The names of the rows, one a line, besides the grid's own forms.
    void OnRowDataSaveBegin(ClipboardData_t& data) override
    {
        LattixDbTree<Articolo>::OnRowDataSaveBegin(data);
        if (data.CanCacheFormat(NamesFormat()))
            data.Add(NamesFormat(), new ClipboardFile_t);
    }
    void OnRowDataSave(int row, ClipboardData_t& data) override
    {
        LattixDbTree<Articolo>::OnRowDataSave(row, data);
        if (auto* file = data.GetData<ClipboardFile_t>(NamesFormat()))
            if (Item_t* item = GetItem(row)) {
                GetTreeRecordset()->MoveItem(item);
                file->GetArchive()
                    << GetTreeRecordset()->GetFieldValue(QStringLiteral("Nome")).toString();
            }
    }
    void OnRowDataSaveEnd(ClipboardData_t& data) override
    {
        if (ClipboardData_t::Format_t* entry = data.GetFormat(NamesFormat())) {
            if (entry->ready && !entry->delayed && entry->writer)
                entry->SetData(dynamic_cast<ClipboardFile_t*>(entry->writer));
            entry->DeleteWriter();
        }
        LattixDbTree<Articolo>::OnRowDataSaveEnd(data);
    }

    // The names come first: each becomes a new article before the row.
    void RowHasData(LattixDataObject& data) override
    {
        data.SetInsertDataAvailable(NamesFormat(), Qt::CopyAction, 1);
        LattixDbTree<Articolo>::RowHasData(data);
    }
    int RowDataLoad(LattixDataObject& data) override
    {
        if (!data.IsFormat(NamesFormat()))
            return LattixDbTree<Articolo>::RowDataLoad(data);
        const int effect = data.AskDropEffect();
        if (!effect || !data.OpenData())
            return 0;
        QStringList names;
        while (data.device()->bytesAvailable() > 0) {
            QString name;
            data >> name;
            names << name;
        }
        long after = 0;
        long parent = 0;
        GetPrevRecordId(data.GetRow(), after, parent);
        Tree* rs = GetTreeRecordset();
        for (const QString& name : names) {
            if (after)
                rs->AddNewAfter(after);
            else
                rs->AddNewFirst(parent);
            rs->SetFieldValue(QStringLiteral("Nome"), QVariant(QStringLiteral("Nuovo ") + name));
            rs->Update();
            after = rs->GetIdValue();
        }
        RefreshRows();
        return names.isEmpty() ? 0 : effect;
    }

    // "Segna" marks the row's article.
    int OnRowCanCommand(unsigned id, int row, LattixCmdState& state) override
    {
        if (id != cmdSegna)
            return LattixDbTree<Articolo>::OnRowCanCommand(id, row, state);
        state.enabled = GetItem(row) != nullptr;
        return 1;
    }
    int OnRowCommand(unsigned id, int row) override
    {
        if (id != cmdSegna)
            return LattixDbTree<Articolo>::OnRowCommand(id, row);
        Item_t* item = GetItem(row);
        if (!item)
            return 0;
        Tree* rs = GetTreeRecordset();
        rs->MoveItem(item);
        rs->Edit();
        rs->SetFieldValue(QStringLiteral("Nome"),
            QVariant(rs->GetFieldValue(QStringLiteral("Nome")).toString() + QStringLiteral(" !")));
        rs->Update();
        RowReload(row, false);
        return 1;
    }

    // Records of other archives are read through a tree of their own and
    // copied under a name that tells them apart.
    TabexRecordset* OnRowDataCopyOpen(
        DArchive& list, TabexDatabase* database, int mode, long archive, long& copyData) override
    {
        ++opened;
        modes << mode;
        if (mode != 0)
            return LattixDbTree<Articolo>::OnRowDataCopyOpen(
                list, database, mode, archive, copyData);
        source = std::make_unique<Tree>();
        source->SetDatabase(database);
        source->SetOpenTable(QStringLiteral("Nodi"));
        source->SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"),
            QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        source->Open(archive);
        copyData = archive;
        return source.get();
    }
    void OnRowDataCopyAnalize(long copyData, TabexRecordset* from) override
    {
        ++analized;
        LattixDbTree<Articolo>::OnRowDataCopyAnalize(copyData, from);
    }
    long OnRowDataCopy(long copyData, TabexBookmark record, long idAfter, long idParent,
        int asChild, int& flags) override
    {
        EXPECT_EQ(copyData, 2);
        children += asChild ? 1 : 0;
        TabexRecordset* from = GetRowDataCopySource();
        from->MoveBookmark(record);
        const QString name = from->GetFieldValue(QStringLiteral("Nome")).toString();
        Tree* rs = GetTreeRecordset();
        if (idAfter)
            rs->AddNewAfter(idAfter);
        else
            rs->AddNewFirst(idParent);
        rs->SetFieldValue(QStringLiteral("Nome"), QVariant(name + QStringLiteral(" (copia)")));
        rs->Update();
        (void)flags;
        return rs->GetIdValue();
    }
    void OnRowDataCopyClose(long, int failed) override
    {
        closedFailed << failed;
        source.reset();
    }

    std::unique_ptr<Tree> source;
    int opened = 0;
    int analized = 0;
    int children = 0;
    QList<int> modes;
    QList<int> closedFailed;
};

class ModuleGridTest : public RowsTest
{
protected:
    // Archive 1: T, U, V. Archive 2: P(Q), Z.
    void SetUp() override
    {
        RowsTest::SetUp();
        if (HasFailure() || IsSkipped())
            return;
        Fill({{1, 0, 1, "T"}, {2, 0, 51, "U"}, {3, 0, 101, "V"}});
        Fill({{10, 0, 1, "P"}, {11, 10, 1, "Q"}, {14, 0, 51, "Z"}}, 2);
    }
    void Open(Tree& rs, long archive)
    {
        rs.SetDatabase(&m_db);
        rs.SetOpenTable(QStringLiteral("Nodi"));
        rs.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
            QStringLiteral("IdArchivio"));
        rs.Open(archive);
    }
    void Show(ArticoliGrid& grid)
    {
        grid.resize(400, 300);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    // The names of archive 1 under a parent, each followed by its children.
    QString Names(long parent = 0)
    {
        QStringList names;
        QSqlQuery q = m_db.Query(QStringLiteral("SELECT [Id], [Nome] FROM [Nodi] WHERE "
                                                "[IdParent]=? AND [IdArchivio]=1 ORDER BY "
                                                "[InsOrder], [Id]"),
            {qlonglong(parent)});
        QList<QPair<long, QString>> rows;
        while (q.next())
            rows.append({long(q.value(0).toLongLong()), q.value(1).toString()});
        for (const auto& [id, name] : rows) {
            const QString children = Names(id);
            names << (children.isEmpty() ? name : name + u'(' + children + u')');
        }
        return names.join(u' ');
    }
};

} // namespace

TEST_P(ModuleGridTest, RecordsOfAnotherArchiveArePastedThroughTheCopyHooks)
{
    Tree target;
    Open(target, 1);
    ArticoliGrid to;
    Show(to);
    to.LoadRecordset(&target, 0x40F);
    Tree other;
    Open(other, 2);
    ArticoliGrid from;
    from.LoadRecordset(&other, 0x40F);
    ASSERT_EQ(from.RowDataSave(1, 2, 0), 1);
    // Without the module's names on the clipboard, the record list is chosen.
    QMimeData records;
    records.setData(
        from.GetRowFormat(), QGuiApplication::clipboard()->mimeData()->data(from.GetRowFormat()));
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    LattixDataObject object(
        &to, 2, LattixCore::NoIndex, &records, 0, Qt::CopyAction, Qt::CopyAction);
    ASSERT_TRUE(to.RowAskHasData(object));
    EXPECT_TRUE(object.IsFormat(from.GetRowFormat()));
    EXPECT_EQ(to.RowDataLoad(object), int(Qt::CopyAction));
    EXPECT_EQ(Names(), "T P (copia)(Q (copia)) Z (copia) U V");
    EXPECT_EQ(to.opened, 1);
    EXPECT_EQ(to.modes, QList<int> {0});
    EXPECT_EQ(to.analized, 1);
    EXPECT_EQ(to.children, 1) << "Q is copied under P's copy";
    EXPECT_EQ(to.closedFailed, QList<int> {0});
    // T, P's copy (collapsed over Q's), Z's copy, U, V and the append row.
    EXPECT_EQ(to.RowLast(), 6) << "the copies show at once";
}

TEST_P(ModuleGridTest, TheModulesFormatComesFirstAndMakesNewArticles)
{
    Tree target;
    Open(target, 1);
    ArticoliGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    std::unique_ptr<QMimeData> copied(grid.RowDataCreate(1, 2, 0));
    ASSERT_TRUE(copied->hasFormat(ArticoliGrid::NamesFormat()));
    ASSERT_TRUE(copied->hasFormat(LattixCore::ClipboardMime()));
    ASSERT_TRUE(copied->hasFormat(grid.GetRowFormat()));
    // Pasted: the names are the module's and come before the grid's forms.
    QGuiApplication::clipboard()->setMimeData(copied.release());
    grid.MoveFocus(3, 0, 1, 1, 0);
    LattixCmdState paste;
    ASSERT_EQ(grid.RowCmdMsg(LattixCore::cmdPaste, LattixCore::cmdMsgUpdate, &paste, 3), 1);
    EXPECT_TRUE(paste.enabled);
    EXPECT_EQ(grid.RowCmdMsg(LattixCore::cmdPaste, LattixCore::cmdMsgCommand, nullptr, 3), 1);
    EXPECT_EQ(Names(), "T U Nuovo T Nuovo U V");
    EXPECT_EQ(grid.opened, 0) << "no record list was read";
}

TEST_P(ModuleGridTest, RowsDroppedOnTheirOwnGridMove)
{
    Tree target;
    Open(target, 1);
    ArticoliGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    grid.RowSelect(LattixCore::selectRows, 3, 3, 0);
    std::unique_ptr<QMimeData> dragged(
        grid.RowDataCreate(LattixCore::NoIndex, LattixCore::NoIndex, 0));
    // The names of the module are left out: the drag carries the grid's rows.
    dragged->removeFormat(ArticoliGrid::NamesFormat());
    const QPoint onFirst = grid.CellGetPosition(1, 0, 0, 0).center();
    grid.SetDragSource(true);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(nullptr, dragged.get(), 0, onFirst), 1);
    EXPECT_EQ(grid.GetDropTarget()->OnDragOver(
                  nullptr, dragged.get(), 0, grid.CellGetPosition(3, 0, 0, 0).center()),
        0)
        << "not onto the rows dragged";
    const int effect = grid.GetDropTarget()->OnDropEx(
        nullptr, dragged.get(), Qt::MoveAction, Qt::MoveAction, onFirst);
    grid.SetDragSource(false);
    EXPECT_EQ(effect, int(Qt::CopyAction)) << "a move in place lets the source keep its rows";
    EXPECT_EQ(Names(), "V T U");
    EXPECT_EQ(grid.modes, QList<int> {2});
    EXPECT_EQ(grid.analized, 0) << "a move copies nothing";
    EXPECT_EQ(grid.RowGetFocus(), 1);
}

TEST_P(ModuleGridTest, TheModulesRowCommandGoesThroughTheCommandRouting)
{
    Tree target;
    Open(target, 1);
    ArticoliGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    struct Case
    {
        const char* name;
        unsigned id;
        int code;
        int row;
        int handled;
        bool enabled;
        const char* names;
    };
    const int append = grid.RowLast();
    const int nullRow = int(0x80000000);
    const Case cases[] = {
        {"state of a row", ArticoliGrid::cmdSegna, LattixCore::cmdMsgUpdate, 2, 1, true, "T U V"},
        {"state of the append row", ArticoliGrid::cmdSegna, LattixCore::cmdMsgUpdate, append, 1,
            false, "T U V"},
        {"run on a row", ArticoliGrid::cmdSegna, LattixCore::cmdMsgCommand, 2, 1, false, "T U ! V"},
        {"the command message in the high word", ArticoliGrid::cmdSegna, 0x111 << 16, 3, 1, false,
            "T U ! V !"},
        {"another message", ArticoliGrid::cmdSegna, 0x112 << 16, 1, 0, false, "T U ! V !"},
        {"the position row", ArticoliGrid::cmdSegna, LattixCore::cmdMsgCommand, nullRow, 1, false,
            "T ! U ! V !"},
        {"not a row command", 40999, LattixCore::cmdMsgUpdate, 1, 0, false, "T ! U ! V !"},
    };
    grid.MoveFocus(1, 0, 1, 1, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LattixCmdState state;
        EXPECT_EQ(grid.RowCmdMsg(c.id, c.code, &state, c.row), c.handled);
        EXPECT_EQ(state.enabled, c.enabled);
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_P(ModuleGridTest, TreeRowsShowTheModulesImages)
{
    Tree target;
    Open(target, 1);
    ArticoliGrid grid;
    Show(grid);
    grid.LoadRecordset(&target, 0x40F);
    ASSERT_EQ(grid.TreeGetImage().size(), 3);
    // The text of a tree cell starts after the image.
    EXPECT_EQ(grid.TreePosition(5, 0), 19 * 0 + 2 + 15 + 20);
    const QImage shot = grid.RenderImage();
    const QRect cell = grid.CellGetPosition(1, 0, 0, 0);
    const int mid = cell.top() + cell.height() / 2;
    const int x = cell.left() + grid.TreePosition(3, 0);
    // A row without children shows image 2 (blue); the ground shows through.
    EXPECT_EQ(shot.pixelColor(x + 8, mid), QColor(Qt::blue));
    EXPECT_NE(shot.pixelColor(x + 1, mid), QColor(255, 0, 255));
    // A missing bitmap leaves the tree without images.
    grid.TreeLoadImage(999, 16, qRgb(255, 0, 255));
    EXPECT_TRUE(grid.TreeGetImage().isEmpty());
    EXPECT_EQ(grid.TreePosition(5, 0), 17);
}

TABEX_BACKENDS(ModuleGridTest);
