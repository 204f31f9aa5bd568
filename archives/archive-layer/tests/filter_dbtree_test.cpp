// Database tree filters on both back ends: loading, inserting, moving,
// deleting (also refused), copying and pasting, rows taken from another
// archive through the copy wizard, and rebuilding on notifications; radio
// filters restoring recycle-bin drops and copying or moving their rows.

#include "ArchiviTestFixture.h"

#include <archivi/DArchiviTipologie.h>
#include <archivi/DFilter.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DClipboard.h>
#include <kernix/DDataSource.h>
#include <kernix/Kernix.h>

#include <tabex/TabexException.h>
#include <tabex/TabexRecordset.h>
#include <tabex/TabexRecordsetDeleteCheck.h>
#include <tabex/TabexRecycled.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

namespace {

bool refuse(const QString&, const QStringList&)
{
    return false;
}

// A tree filter whose rows are renamed in place (no dialog).
class CodeFilter : public DFilterDBTree
{
public:
    CodeFilter()
    {
        SetRecordsetColumns(QStringLiteral("Codice"));
        SetLabelProperty(1);
        SetClipFormat(QStringLiteral("application/x-quarvel-TestCodici"));
    }
    int WriteTextItem(const QString& text) override
    {
        GetRecordset()->SetFieldValue(QStringLiteral("Codice"), text);
        return 1;
    }
    long OnDataItem(CommandType type, QTreeWidgetItem* item) override
    {
        const long id = DFilterDBTree::OnDataItem(type, item);
        if (id) {
            GetRecordset()->Move(id);
            GetRecordset()->Edit();
            GetRecordset()->SetFieldValue(QStringLiteral("Codice"), next);
            GetRecordset()->Update();
        }
        return id;
    }
    QString next = QStringLiteral("N");
};

class Listener : public DSinkClient
{
public:
    void OnSinkUpdate(DSinkServer* server, long) override
    {
        if (server->SinkGetItemData())
            events << int(server->SinkGetItemEvent());
    }
    QList<int> events;
};

QStringList texts(QTreeWidgetItem* parent)
{
    QStringList list;
    for (int i = 0; i < parent->childCount(); ++i)
        list << parent->child(i)->text(0);
    return list;
}

} // namespace

class FilterTreeTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        WizardSetState(0);
        TabexSetDeleteCheckShowProcedure(&refuse);
    }
    void TearDown() override
    {
        TabexSetDeleteCheckShowProcedure(nullptr);
        WizardSetState(1);
        ArchiviBackendTest::TearDown();
    }

    long AddTypology(long parent, const QString& code)
    {
        DArchiviTipologieTable table(m_db);
        table.Open();
        table.AddNewLast(parent);
        table.SetFieldValue(QStringLiteral("Codice"), code);
        table.Update();
        return table.GetIdValue();
    }
};

TEST_P(FilterTreeTest, LoadsInsertsMovesAndDeletes)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    const long c = AddTypology(a, QStringLiteral("C"));
    const long b = AddTypology(0, QStringLiteral("B"));
    DArchiviTipologieTable table(m_db);
    table.Open();
    DFilterView pane;
    CodeFilter filter;
    DFilterTreeData data;
    DSinkServer server;
    Listener other;
    server.SinkAddClient(&other);
    filter.SetFilterData(&data, &table, 1);
    filter.SinkSetServer(&server);
    filter.SetNullItem(QStringLiteral("Nessuna"));
    pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    QTreeWidgetItem* root = filter.GetRootItem();
    EXPECT_EQ(texts(root),
        (QStringList {QStringLiteral("Nessuna"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(texts(filter.GetItemOfId(a)), QStringList {QStringLiteral("C")});
    EXPECT_TRUE(filter.IsDataTree());

    // Insert after B; the other views hear of it.
    ASSERT_EQ(filter.AddItem(filter.GetItemOfId(b), DFilterDBTree::cmdInsertAfter, 1), 1);
    EXPECT_EQ(texts(root).last(), QStringLiteral("N"));
    EXPECT_EQ(other.events, QList<int>({DSinkServer::SinkItemAdd}));
    // The null item takes no insertion in its place; the root none once filled.
    EXPECT_EQ(filter.AddItem(filter.GetNullItem(), DFilterDBTree::cmdInsertAt, 0), 0);
    EXPECT_EQ(filter.AddItem(root, DFilterDBTree::cmdInsertAt, 0), 0);

    // "Sposta sopra" on B: it swaps with A, after the null item.
    ASSERT_EQ(filter.MoveItem(filter.GetItemOfId(b), DFilterDBTree::moveUp, 1), 1);
    EXPECT_EQ(texts(root).mid(0, 3),
        (QStringList {QStringLiteral("Nessuna"), QStringLiteral("B"), QStringLiteral("A")}));
    TabexRecordset& rows = table;
    EXPECT_EQ(rows.GetId(rows.GetFirst()), b);
    EXPECT_EQ(filter.MoveItem(filter.GetItemOfId(b), DFilterDBTree::moveUp, 0), 0);
    // "Aumenta livello" on A: the last child of B.
    ASSERT_EQ(filter.MoveItem(filter.GetItemOfId(a), DFilterDBTree::moveLevelDown, 1), 1);
    EXPECT_EQ(filter.GetItemOfId(a)->parent(), filter.GetItemOfId(b));
    EXPECT_EQ(filter.GetItemOfId(c)->parent(), filter.GetItemOfId(a));

    // A refused deletion leaves the checked ids; a done one drops the subtree's.
    data.Set(a);
    data.Set(c);
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [IdTipologia]=? WHERE [Id]=?"),
        {qlonglong(c), qlonglong(AddRow(0, 250, QStringLiteral("Usa C")))});
    other.events.clear();
    EXPECT_EQ(filter.DeleteItem(filter.GetItemOfId(a), 1), 0);
    EXPECT_EQ(data.GetCount(), 2);
    EXPECT_TRUE(filter.GetItemOfId(c));
    EXPECT_EQ(other.events, QList<int>({DSinkServer::SinkItemRemove, DSinkServer::SinkItemAdd}));
    m_db->Execute(QStringLiteral("UPDATE [Archivi] SET [IdTipologia]=NULL"));
    EXPECT_EQ(filter.DeleteItem(filter.GetItemOfId(a), 1), 1);
    EXPECT_EQ(data.GetCount(), 0);
    EXPECT_EQ(filter.GetItemOfId(c), nullptr);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 2);
    EXPECT_EQ(filter.GetItemOfId(b)->childCount(), 0);
}

TEST_P(FilterTreeTest, CopyAndPasteCopyTheSubtree)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    AddTypology(a, QStringLiteral("A1"));
    const long b = AddTypology(0, QStringLiteral("B"));
    DArchiviTipologieTable table(m_db);
    table.Open();
    DFilterView pane;
    CodeFilter filter;
    DFilterTreeData data;
    filter.SetFilterData(&data, &table, 1);
    pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    ASSERT_EQ(filter.CopyItem(filter.GetItemOfId(a), 1), 1);
    ASSERT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(filter.GetClipFormat()));
    ASSERT_EQ(filter.PasteItem(filter.GetItemOfId(b), 1), 1);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 5);
    EXPECT_EQ(texts(filter.GetRootItem()),
        (QStringList {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(texts(filter.GetRootItem()->child(1)), QStringList {QStringLiteral("A1")});
}

TEST_P(FilterTreeTest, RowsOfAnotherArchiveComeThroughTheWizard)
{
    const long first = AddRow(0, 1, QStringLiteral("Primo"));
    const long second = AddRow(0, 1, QStringLiteral("Secondo"));
    auto open = [&](TabexRecordset& rs, long archive) {
        rs.SetDatabase(m_db);
        rs.SetOpenTable(QStringLiteral("Evidenziatori"));
        rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
        rs.SetArchiveDefault(archive);
        rs.Open();
    };
    TabexRecordset source;
    open(source, first);
    source.AddNewLast(0);
    source.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Rosso"));
    source.SetFieldValue(QStringLiteral("Color"), 255);
    source.Update();
    const long red = source.GetIdValue();
    TabexRecordset target;
    open(target, second);
    target.AddNewLast(0);
    target.SetFieldValue(QStringLiteral("Nome"), QStringLiteral("Verde"));
    target.Update();
    const long green = target.GetIdValue();

    DFilterView pane;
    DFilterDBTree from;
    DFilterDBTree to;
    DFilterTreeData fromData;
    DFilterTreeData toData;
    for (DFilterDBTree* f : {&from, &to}) {
        f->SetRecordsetColumns(QString(), QStringLiteral("Nome"));
        f->SetClipFormat(QStringLiteral("application/x-quarvel-TestEvidenziatori"));
    }
    from.SetFilterData(&fromData, &source, 1);
    to.SetFilterData(&toData, &target, 1);
    pane.Add(&from, QStringLiteral("Da"));
    pane.Add(&to, QStringLiteral("A"));
    from.Load();
    to.Load();
    ASSERT_EQ(texts(to.GetRootItem()), QStringList {QStringLiteral("Verde")});
    ASSERT_EQ(from.CopyItem(from.GetItemOfId(red), 1), 1);
    ASSERT_TRUE(to.GetItemOfId(green));
    EXPECT_EQ(to.IsReadOnly(), 0);
    EXPECT_EQ(DClipboard::IsFormatAvailable(to.GetClipFormat()), 1);
    ASSERT_EQ(to.PasteItem(to.GetItemOfId(green), 1), 1)
        << m_messages->texts.join(QStringLiteral("|")).toStdString();
    EXPECT_EQ(
        texts(to.GetRootItem()), (QStringList {QStringLiteral("Rosso"), QStringLiteral("Verde")}));
    EXPECT_EQ(Count(QStringLiteral("Evidenziatori"),
                  QStringLiteral("[IdArchivio]=? AND [Color]=255"), {qlonglong(second)}),
        1);

    // A reference to a database the program has not open is not followed.
    TabexDatabase elsewhere;
    elsewhere.SetName(QStringLiteral("Provider=QSQLITE;Data Source=/nonexistent/altro.db"));
    auto* mime = new QMimeData;
    {
        DDataSource writer;
        writer.Attach(mime);
        writer << elsewhere << qint32(first) << qint32(1) << qint32(red);
        writer.CloseData(to.GetClipFormat());
    }
    DDataObject object(mime);
    int moved = 0;
    EXPECT_EQ(to.CopyData(object, to.GetItemOfId(green), 0, moved), 0);
    EXPECT_EQ(Count(QStringLiteral("Evidenziatori")), 3);
    delete mime;
}

TEST_P(FilterTreeTest, NotificationsRebuildTheTree)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    DArchiviTipologieTable table(m_db);
    table.Open();
    DFilterView pane;
    CodeFilter filter;
    DFilterTreeData data;
    DSinkServer server;
    filter.SetFilterData(&data, &table, 1);
    filter.SinkSetServer(&server);
    pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    ASSERT_EQ(texts(filter.GetRootItem()), QStringList {QStringLiteral("A")});

    // A row written elsewhere: begin empties, the update reads the table again
    // and the end rebuilds the tree.
    {
        DArchiviTipologieTable other(m_db);
        other.Open();
        other.AddNewLast(a);
        other.SetFieldValue(QStringLiteral("Codice"), QStringLiteral("A1"));
        other.Update();
    }
    EXPECT_TRUE(table.GetFirstChildren(table.GetBookmark(a)).IsNull());
    server.SinkAdviseUpdate();
    ASSERT_TRUE(filter.GetItemOfId(a));
    EXPECT_EQ(texts(filter.GetItemOfId(a)), QStringList {QStringLiteral("A1")});

    // A plain notice rebuilds from the recordset at once.
    table.AddNewLast(0);
    table.SetFieldValue(QStringLiteral("Codice"), QStringLiteral("B"));
    table.Update();
    EXPECT_EQ(texts(filter.GetRootItem()), QStringList {QStringLiteral("A")});
    server.SinkAdvise(long(0));
    EXPECT_EQ(
        texts(filter.GetRootItem()), (QStringList {QStringLiteral("A"), QStringLiteral("B")}));
}

TEST_P(FilterTreeTest, RadioRestoresADropFromItsRecycleBin)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    const long b = AddTypology(0, QStringLiteral("B"));
    const long c = AddTypology(0, QStringLiteral("C"));
    DArchiviTipologieTable table(m_db);
    table.Open();
    DFilterView pane;
    DFilterDBRadio filter;
    DFilterDBRadioData data;
    DSinkServer server;
    Listener other;
    server.SinkAddClient(&other);
    filter.SetRecordsetColumns(QStringLiteral("Codice"));
    filter.SetFilterData(&data, &table, 1);
    filter.SinkSetServer(&server);
    pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    ASSERT_TRUE(filter.IsRecycledSupported());
    EXPECT_EQ(data.m_lId, a);
    table.Delete(b);
    filter.Load();
    ASSERT_EQ(
        texts(filter.GetRootItem()), (QStringList {QStringLiteral("A"), QStringLiteral("C")}));
    TabexRecycled* bin = table.GetRecycled();
    bin->ForceOpen();
    const QList<long> entries = bin->GetIds();
    ASSERT_EQ(entries.size(), 1);

    QMimeData mime;
    mime.setData(filter.GetRecycledFormat(), bin->DragData(entries));
    EXPECT_EQ(filter.OnDragOver(&mime, filter.GetItemOfId(c)), int(Qt::CopyAction));
    // Dropped on C: back after C's preceding row, told to the other views.
    EXPECT_EQ(
        filter.OnDropEx(&mime, 0, int(Qt::CopyAction), filter.GetItemOfId(c)), int(Qt::CopyAction));
    EXPECT_EQ(texts(filter.GetRootItem()),
        (QStringList {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 3);
    EXPECT_EQ(other.events, QList<int> {DSinkServer::SinkItemAdd});
    EXPECT_EQ(data.m_lId, a);

    // The bin of another archive is refused with its message.
    QMimeData foreign;
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        DArchive ar(&buffer, DArchive::store);
        ar << *m_db << qint32(77) << qint32(entries.first()) << qint32(0);
        ar.Flush();
        foreign.setData(filter.GetRecycledFormat(), buffer.data());
    }
    m_messages->texts.clear();
    EXPECT_EQ(filter.OnDropEx(&foreign, 0, int(Qt::CopyAction), filter.GetRootItem()), 0);
    EXPECT_EQ(m_messages->texts.size(), 1);
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 3);
}

TEST_P(FilterTreeTest, RadioCopiesAndMovesItsOwnRows)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    AddTypology(0, QStringLiteral("B"));
    const long c = AddTypology(0, QStringLiteral("C"));
    DArchiviTipologieTable table(m_db);
    table.Open();
    DFilterView pane;
    DFilterDBRadio filter;
    DFilterDBRadioData data;
    filter.SetRecordsetColumns(QStringLiteral("Codice"));
    filter.SetClipFormat(QStringLiteral("application/x-quarvel-TestRadio"));
    filter.SetFilterData(&data, &table, 1);
    pane.Add(&filter, QStringLiteral("Tipologie"));
    filter.Load();
    auto reference = [&](long id) {
        auto* mime = new QMimeData;
        DDataSource writer;
        writer.Attach(mime);
        filter.SerializeItem(writer, id);
        writer.CloseData(filter.GetClipFormat());
        return mime;
    };
    // A copy of C lands after the root's last row; a move of C goes before A.
    std::unique_ptr<QMimeData> copy(reference(c));
    EXPECT_EQ(filter.OnDropEx(copy.get(), 0, int(Qt::CopyAction), filter.GetRootItem()),
        int(Qt::CopyAction));
    EXPECT_EQ(texts(filter.GetRootItem()),
        (QStringList {
            QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("C")}));
    std::unique_ptr<QMimeData> move(reference(c));
    DDataObject object(move.get());
    int moved = 0;
    EXPECT_EQ(filter.CopyData(object, filter.GetItemOfId(a), 1, moved), c);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(texts(filter.GetRootItem()),
        (QStringList {
            QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), 4);
}

namespace {

// Fails on the row of one code, by answering 0 or by an error of the database.
class FailingWizard : public TabexCopyWizard
{
public:
    QString OnTextItem(TabexRecordset* source, const TabexBookmark& bookmark) override
    {
        source->MoveBookmark(bookmark);
        return source->GetFieldValue(QStringLiteral("Codice")).toString();
    }
    long OnCopy(const TabexBookmark& source, TabexRecordset* destination, long after, long parent,
        int top) override
    {
        if (OnTextItem(GetSource(), source) == failing) {
            if (throwing)
                TabexThrowText(QStringLiteral("Disco pieno"));
            return 0;
        }
        return TabexCopyWizard::OnCopy(source, destination, after, parent, top);
    }
    QString failing;
    bool throwing = false;
};

} // namespace

TEST_P(FilterTreeTest, CopyWizardUndoesTheWholeCopyAndNamesTheRow)
{
    const long a = AddTypology(0, QStringLiteral("A"));
    AddTypology(a, QStringLiteral("A1"));
    const long a2 = AddTypology(a, QStringLiteral("A2"));
    AddTypology(a2, QStringLiteral("A2x"));
    const long b = AddTypology(0, QStringLiteral("B"));
    struct Case
    {
        const char* failing;
        bool throwing;
        int copied;
    };
    // A row half-way (after A and A1 are written) by a refusal and by an error;
    // then none failing.
    for (const Case& c : {Case {"A2", false, 0}, Case {"A2", true, 0}, Case {"", false, 4}}) {
        SCOPED_TRACE(std::string(c.failing) + (c.throwing ? " error" : ""));
        const long before = Count(QStringLiteral("ArchiviTipologie"));
        DArchiviTipologieTable source(m_db);
        source.Open();
        DArchiviTipologieTable destination(m_db);
        destination.Open();
        source.ResetSelect();
        source.SetSelected(source.GetBookmark(a));
        source.AnalizeSelect(TabexRecordset::analizeBranch);
        FailingWizard wizard;
        wizard.failing = QString::fromLatin1(c.failing);
        wizard.throwing = c.throwing;
        ASSERT_EQ(wizard.LoadData(&source), 1);
        m_messages->texts.clear();
        const int result = wizard.Copy(&destination, b, 0, nullptr);
        if (!c.copied) {
            EXPECT_LE(result, 0);
            EXPECT_EQ(wizard.GetFailedItem(), QStringLiteral("A2"));
            EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), before);
            ASSERT_EQ(m_messages->texts.size(), 1);
            EXPECT_TRUE(m_messages->texts.first().contains(QStringLiteral("\"A2\"")))
                << m_messages->texts.first().toStdString();
            EXPECT_EQ(
                m_messages->texts.first().contains(QStringLiteral("Disco pieno")), c.throwing);
            // Nothing of the undone rows stays in memory either.
            EXPECT_EQ(destination.GetCount(), before);
            EXPECT_TRUE(destination.GetNext(destination.GetBookmark(b)).IsNull());
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_TRUE(wizard.GetFailedItem().isEmpty());
            EXPECT_TRUE(m_messages->texts.isEmpty());
            EXPECT_EQ(Count(QStringLiteral("ArchiviTipologie")), before + c.copied);
            const long first = wizard.GetIdFirstItemCopyed();
            ASSERT_NE(first, 0);
            EXPECT_EQ(destination.GetId(destination.GetNext(destination.GetBookmark(b))), first);
            EXPECT_EQ(destination.CountAllChildren(destination.GetBookmark(first)), 3);
        }
    }
}

ARCHIVI_BACKENDS(FilterTreeTest);
