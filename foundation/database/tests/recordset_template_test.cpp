#include "RowsFixture.h"

#include <tabex/TabexListRecordset.h>

namespace {

struct Capitolo
{
    long lId = 0;
    QString strNome;
    int nLoads = 0;
};

// A module's tree table as modules declare it.
class CapitoliTable : public TabexTreeRecordset<Capitolo>, public TabexOpenList<CapitoliTable>
{
public:
    explicit CapitoliTable(TabexDatabase* database)
        : TabexTreeRecordset<Capitolo>(database)
    {
        AddColumnId(&m_id, QStringLiteral("Id"));
        AddColumnIdArchive(&m_archivio, QStringLiteral("IdArchivio"));
        AddColumnIdParent(&m_parent, QStringLiteral("IdParent"));
        AddColumnOrder(&m_order, QStringLiteral("InsOrder"));
        AddColumn(&m_nome, QStringLiteral("Nome"));
        SetOpenTable(QStringLiteral("Nodi"), 0);
    }
    ~CapitoliTable() override { RemoveFromOpenList(this); }
    int Register(long archive) { return AddToOpenList(this, archive); }

    void OnItemGetData(Item_t* item) override
    {
        item->lId = m_id;
        item->strNome = m_nome;
        ++item->nLoads;
    }
    int Compare(Item_t* a, Item_t* b) override { return a->strNome.compare(b->strNome); }

    TabexLongColumn m_id;
    TabexLongColumn m_archivio;
    TabexLongColumn m_parent;
    TabexLongColumn m_order;
    TabexTextColumn m_nome;
};

class VociList : public TabexListRecordset<Capitolo>
{
public:
    explicit VociList(TabexDatabase* database)
        : TabexListRecordset<Capitolo>(database)
    {
        AddColumnId(&m_id, QStringLiteral("Id"));
        AddColumnIdArchive(&m_archivio, QStringLiteral("IdArchivio"));
        AddColumnOrder(&m_order, QStringLiteral("InsOrder"));
        AddColumn(&m_nome, QStringLiteral("Nome"));
        SetOpenTable(QStringLiteral("Nodi"));
    }
    void OnItemGetData(Item_t* item) override { item->strNome = m_nome; }

    TabexLongColumn m_id;
    TabexLongColumn m_archivio;
    TabexLongColumn m_order;
    TabexTextColumn m_nome;
};

class RecordsetTemplateTest : public RowsTest
{
};

TEST_P(RecordsetTemplateTest, TreeOfRecords)
{
    Fill({{1, 0, 1, "P"}, {2, 1, 1, "Q"}, {3, 1, 51, "S"}, {4, 2, 1, "R"}});
    CapitoliTable table(&m_db);
    EXPECT_EQ(table.Open(1), 1);
    EXPECT_EQ(table.GetOpenText(),
        QStringLiteral("SELECT [Id], [IdArchivio], [IdParent], [InsOrder], [Nome] FROM "
                       "\"Nodi\" WHERE [IdArchivio]=? ORDER BY [IdParent], [InsOrder]"));
    EXPECT_EQ(table.GetCount(), 4);
    CapitoliTable::Item_t* p = table.GetFirst();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->strNome, QStringLiteral("P"));
    EXPECT_EQ(p->GetId(), 1);
    EXPECT_EQ(p->GetFirstChild()->strNome, QStringLiteral("Q"));
    EXPECT_EQ(p->GetLastChild()->strNome, QStringLiteral("S"));
    EXPECT_EQ(p->GetFirstChild()->GetFirstChild()->GetParent(), p->GetFirstChild());
    EXPECT_EQ(p->GetNext(), nullptr);
    EXPECT_EQ(p->CountAllChildren(), 3);
    EXPECT_EQ(table.Get(0L), nullptr);
    EXPECT_EQ(table.Get(99L), nullptr);
    QList<unsigned> path;
    table.GetItemPath(table.Get(4L), path);
    EXPECT_EQ(path, (QList<unsigned> {1, 1}));

    // After Update the record shows the saved row.
    CapitoliTable::Item_t* s = table.Get(3L);
    const int loads = s->nLoads;
    table.MoveItem(s);
    table.m_nome = QStringLiteral("A");
    table.Update();
    EXPECT_EQ(s->strNome, QStringLiteral("A"));
    EXPECT_EQ(s->nLoads, loads + 1);

    // Sorting in memory by the records: S ("A") before Q.
    table.Order(p);
    EXPECT_EQ(p->GetFirstChild()->GetId(), 3);
    EXPECT_EQ(Orders({2, 3}), (QList<long> {1, 51})) << "sorting touches no row";

    // Adding under a parent and deleting through the table.
    table.AddNewLast(1);
    table.m_nome = QStringLiteral("Nuovo");
    table.Update();
    EXPECT_EQ(p->CountChildren(), 3);
    EXPECT_EQ(p->GetLastChild()->strNome, QStringLiteral("Nuovo"));
    table.Delete(2);
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(Count(QStringLiteral("Nodi")), 3);
}

TEST_P(RecordsetTemplateTest, ListOfRecordsAndTheOpenList)
{
    VociList empty(&m_db);
    empty.Open(1);
    EXPECT_EQ(empty.GetFirst(), nullptr);

    Fill({{1, 0, 51, "b"}, {2, 0, 1, "a"}});
    Fill({{3, 0, 1, "altro archivio"}}, 2);
    VociList list(&m_db);
    list.Open(1);
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetFirst()->strNome, QStringLiteral("a"));
    EXPECT_EQ(list.GetFirst()->GetNext()->strNome, QStringLiteral("b"));
    EXPECT_EQ(list.GetLast()->GetPrev(), list.GetFirst());

    CapitoliTable table(&m_db);
    table.Open(1);
    EXPECT_EQ(table.Register(1), 1);
    EXPECT_EQ(table.Register(1), 0);
    TabexDatabase other;
    other.Open(m_db.GetName(), 0);
    EXPECT_EQ(CapitoliTable::GetFromOpenList(&other, 1), &table);
    EXPECT_EQ(CapitoliTable::GetFromOpenList(&other, 2), nullptr);
    other.Close();
}

} // namespace

TABEX_BACKENDS(RecordsetTemplateTest);
