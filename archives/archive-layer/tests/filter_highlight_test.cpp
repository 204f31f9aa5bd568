// Highlighters on both back ends: the in-memory set, export and import with
// their id map, copy with the archive copy map, the refused deletion of a
// highlighter still in use, and the filter over them with its colours, images,
// property dialog and highlighter dialog.

#include "ArchiviTestFixture.h"

#include <archivi/DArchiviDialogs.h>
#include <archivi/DEvidenziatori.h>
#include <archivi/DFilterView.h>

#include <kernix/DArchive.h>
#include <kernix/DException.h>

#include <tabex/TabexRecordsetDeleteCheck.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QLineEdit>
#include <QTimer>

namespace {

QStringList g_refused;

bool capture(const QString& name, const QStringList& lines)
{
    g_refused = QStringList {name} + lines;
    return true;
}

class Listener : public DSinkClient
{
public:
    void OnSinkUpdate(DSinkServer* server, long hint) override
    {
        if (!server->SinkGetItemData())
            plain << hint;
    }
    QList<long> plain;
};

// Answers the next dialog of the type with `act` once it is shown.
template <typename D, typename F> void answerNext(F act)
{
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start(10);
}

} // namespace

class HighlightTest : public ArchiviBackendTest
{
protected:
    void SetUp() override
    {
        ArchiviBackendTest::SetUp();
        m_first = AddRow(0, 1, QStringLiteral("Primo"));
        m_second = AddRow(0, 1, QStringLiteral("Secondo"));
    }

    DEvidenziatori::Evidenziatore Make(
        const QString& name, long color, int visible = 1, int lock = 0, int print = 1)
    {
        DEvidenziatori::Evidenziatore e;
        e.strName = name;
        e.lColor = color;
        e.bVisible = visible;
        e.bLock = lock;
        e.bPrint = print;
        return e;
    }

    // Three highlighters of list type 1 in the first archive, one of type 2.
    void Fill()
    {
        DEvidenziatori set;
        set.Load(m_db, m_first, 1);
        for (auto e : {Make(QStringLiteral("Rosso"), 0x0000FF, 1, 1, 0),
                 Make(QStringLiteral("Verde"), 0x00FF00, 0), Make(QStringLiteral("rosso"), 7)})
            ASSERT_GE(set.Add(e), 0);
        DEvidenziatori other;
        other.Load(m_db, m_first, 2);
        auto blue = Make(QStringLiteral("Blu"), 0xFF0000);
        ASSERT_GE(other.Add(blue), 0);
    }

    QList<DEvidenziatori::Evidenziatore> Read(long archive, unsigned char type)
    {
        DEvidenziatori set;
        set.Load(m_db, archive, type);
        QList<DEvidenziatori::Evidenziatore> list;
        for (int i = 0; i < set.GetSize(); ++i)
            list << set.Get(i);
        return list;
    }

    long m_first = 0;
    long m_second = 0;
};

TEST_P(HighlightTest, SetAddsFindsAndAnswersForUnknownIds)
{
    Fill();
    DEvidenziatori set;
    set.Load(m_db, m_first, 1);
    ASSERT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.Get(0).strName, QStringLiteral("Rosso"));
    EXPECT_EQ(set.Get(1).strName, QStringLiteral("Verde"));
    // Names ignoring case, the first of equal ones.
    EXPECT_EQ(set.Find(QStringLiteral("ROSSO")), 0);
    EXPECT_EQ(set.Find(QStringLiteral("Giallo")), -1);
    // No highlighter (id 0) and unknown ids count as visible, locked, printed.
    for (long id : {0L, 99999L}) {
        EXPECT_EQ(set.IsVisible(id), 1);
        EXPECT_EQ(set.IsLock(id), 1);
        EXPECT_EQ(set.IsPrint(id), 1);
    }
    const long red = set.Get(0).Id;
    EXPECT_EQ(set.IsLock(red), 1);
    EXPECT_EQ(set.IsPrint(red), 0);
    EXPECT_EQ(set.IsVisible(set.Get(1).Id), 0);
    EXPECT_EQ(set.IsHidden(), 1);
    EXPECT_EQ(DEvidenziatori::IsHidden(m_db, m_first, 1), 1);
    EXPECT_EQ(DEvidenziatori::IsHidden(m_db, m_first, 2), 0);
    EXPECT_EQ(DEvidenziatori::IsHidden(m_db, m_second, 1), 0);

    // After Add, Lookup of the new id gives what was stored.
    auto yellow = Make(QStringLiteral("Giallo"), 0x00FFFF, 1, 0, 1);
    const int at = set.Add(yellow);
    ASSERT_EQ(at, 3);
    DEvidenziatori::Evidenziatore found;
    ASSERT_EQ(set.Lookup(yellow.Id, found), 1);
    EXPECT_NE(found.Id, 0);
    EXPECT_EQ(found.strName, QStringLiteral("Giallo"));
    EXPECT_EQ(found.lColor, 0x00FFFF);
    EXPECT_EQ(set.Lookup(0, found), 0);
    set.RemoveAll();
    EXPECT_EQ(set.GetSize(), 0);
    EXPECT_EQ(set.Add(yellow), -1);
}

TEST_P(HighlightTest, ExportThenImportKeepsOrderAndMapsIds)
{
    Fill();
    QByteArray bytes;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::WriteOnly);
        DArchive ar(&file, DArchive::store);
        ASSERT_EQ(DEvidenziatori::Export(ar, m_db, m_first, 1), 1);
        ar.Flush();
    }
    ASSERT_EQ(bytes.left(4), QByteArray::fromHex("64000000"));
    QHash<long, long> map;
    {
        QBuffer file(&bytes);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        ASSERT_EQ(DEvidenziatori::Import(ar, m_db, m_second, 1, &map), 1);
    }
    const auto from = Read(m_first, 1);
    const auto to = Read(m_second, 1);
    ASSERT_EQ(to.size(), from.size());
    for (int i = 0; i < from.size(); ++i) {
        EXPECT_EQ(to[i].strName, from[i].strName);
        EXPECT_EQ(to[i].lColor, from[i].lColor);
        EXPECT_EQ(to[i].bVisible, from[i].bVisible);
        EXPECT_EQ(to[i].bLock, from[i].bLock);
        EXPECT_EQ(to[i].bPrint, from[i].bPrint);
        EXPECT_EQ(map.value(from[i].Id), to[i].Id);
    }
    EXPECT_EQ(Count(QStringLiteral("Evidenziatori"),
                  QStringLiteral("[IdArchivio]=? AND [ListType]=1"), {qlonglong(m_second)}),
        3);

    // A cut stream or a later version writes nothing.
    for (const QByteArray& damaged : QList<QByteArray> {
             bytes.left(bytes.size() - 3), QByteArray::fromHex("65000000") + bytes.mid(4)}) {
        QByteArray copy = damaged;
        QBuffer file(&copy);
        file.open(QIODevice::ReadOnly);
        DArchive ar(&file, DArchive::load);
        QHash<long, long> none;
        EXPECT_EQ(DEvidenziatori::Import(ar, m_db, m_second, 2, &none), 0);
        EXPECT_TRUE(none.isEmpty());
    }
    EXPECT_EQ(Read(m_second, 2).size(), 0);
}

TEST_P(HighlightTest, CopyRecordsTheIdsInTheArchiveCopyMap)
{
    Fill();
    DArchiviCopyMap map;
    ASSERT_EQ(DEvidenziatori::Copy(m_db, m_second, m_db, m_first, 1, &map), 1);
    const auto from = Read(m_first, 1);
    const auto to = Read(m_second, 1);
    ASSERT_EQ(to.size(), 3);
    for (int i = 0; i < from.size(); ++i) {
        EXPECT_EQ(to[i].strName, from[i].strName);
        EXPECT_EQ(to[i].lColor, from[i].lColor);
        long mapped = 0;
        EXPECT_EQ(map.Get(QStringLiteral("Evidenziatori"), from[i].Id, mapped), 1);
        EXPECT_EQ(mapped, to[i].Id);
    }
    // The other list type stays behind.
    EXPECT_EQ(Read(m_second, 2).size(), 0);
}

TEST_P(HighlightTest, DeletionOfAHighlighterInUseIsRefusedAndNamed)
{
    Fill();
    m_db->Execute(QStringLiteral(
        "CREATE TABLE [Misure] ([Id] INTEGER PRIMARY KEY, [IdEvidenziatore] INTEGER)"));
    const auto list = Read(m_first, 1);
    m_db->Execute(QStringLiteral("INSERT INTO [Misure] ([Id], [IdEvidenziatore]) VALUES (5, ?)"),
        {qlonglong(list[0].Id)});
    TabexSetDeleteCheckShowProcedure(&capture);
    g_refused.clear();
    DEvidenziatoriTable table(m_db);
    table.Open(m_first, 1);
    table.Move(list[0].Id);
    EXPECT_THROW(table.Delete(), DException);
    TabexSetDeleteCheckShowProcedure(nullptr);
    ASSERT_EQ(g_refused.size(), 2);
    EXPECT_EQ(g_refused[0], QStringLiteral("evidenziatore \"Rosso\""));
    EXPECT_EQ(g_refused[1], QStringLiteral("misure"));
    EXPECT_EQ(Read(m_first, 1).size(), 3);
    // One nobody refers to goes.
    table.Move(list[1].Id);
    table.Delete();
    EXPECT_EQ(Read(m_first, 1).size(), 2);
}

TEST_P(HighlightTest, FilterPaintsItemsEditsAndReloadsAfterTheDialog)
{
    Fill();
    auto red = Make(QStringLiteral("Nascosto rosso"), 255, 0);
    DEvidenziatori set;
    set.Load(m_db, m_first, 1);
    ASSERT_GE(set.Add(red), 0);

    DFilterView pane;
    DEvidenziatoriFilter filter;
    DFilterTreeData data;
    DSinkServer server;
    Listener other;
    server.SinkAddClient(&other);
    filter.SetFilterData(&data, m_db, m_first, 1, 1);
    filter.SinkSetServer(&server);
    pane.Add(&filter, QStringLiteral("Evidenziatori"));
    filter.Load();
    // Opened on demand: closed again after the load.
    EXPECT_EQ(filter.GetRecordset(), nullptr);
    QTreeWidgetItem* root = filter.GetRootItem();
    ASSERT_EQ(root->childCount(), 5);
    EXPECT_EQ(root->child(0), filter.GetNullItem());
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Rosso"));
    EXPECT_EQ(pane.GetItemImage(root), 2);

    struct Case
    {
        int child;
        QColor back;
        bool redText;
        int image;
    };
    for (const Case& c : {Case {1, QColor(255, 0, 0), false, 0},
             Case {2, QColor(0, 255, 0), true, 1}, Case {4, QColor(255, 0, 0), false, 1}}) {
        QTreeWidgetItem* item = root->child(c.child);
        SCOPED_TRACE(item->text(0).toStdString());
        EXPECT_EQ(pane.GetItemBackColor(item), c.back);
        EXPECT_EQ(pane.GetItemColor(item) == QColor(255, 0, 0), c.redText);
        EXPECT_EQ(pane.GetItemImage(item), c.image);
    }
    EXPECT_EQ(pane.GetItemImage(filter.GetNullItem()), 0);

    // Insert after "Rosso" through the property dialog.
    answerNext<DEvidenziatoriFilterPropDlg>([](DEvidenziatoriFilterPropDlg* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("name"))->setText(QStringLiteral("Nuovo"));
        dialog->SetColor(0x123456);
        dialog->accept();
    });
    ASSERT_EQ(filter.AddItem(root->child(1), DFilterDBTree::cmdInsertAfter, 1), 1);
    ASSERT_EQ(root->childCount(), 6);
    EXPECT_EQ(root->child(2)->text(0), QStringLiteral("Nuovo"));
    const auto stored = Read(m_first, 1);
    EXPECT_EQ(stored[1].strName, QStringLiteral("Nuovo"));
    EXPECT_EQ(stored[1].lColor, 0x123456);
    EXPECT_EQ(Read(m_first, 2).size(), 1);

    // The highlighter dialog always reloads the tree and tells the others.
    m_db->Execute(QStringLiteral("UPDATE [Evidenziatori] SET [Nome]='Cambiato' WHERE [Id]=?"),
        {qlonglong(stored[0].Id)});
    answerNext<DEvidenziatoriDlg>([](DEvidenziatoriDlg* dialog) {
        EXPECT_EQ(dialog->GetTable().GetCount(), 5);
        dialog->accept();
    });
    ASSERT_EQ(filter.OnItemCommand(root, DEvidenziatoriFilter::idShow), 1);
    EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Cambiato"));
    EXPECT_EQ(other.plain, QList<long> {0});
}

ARCHIVI_BACKENDS(HighlightTest);
