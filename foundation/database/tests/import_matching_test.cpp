#include "RowsFixture.h"

#include <tabex/TabexListRecordset.h>
#include <tabex/TabexRecordsetUpgrade.h>

#include <kernix/DArchive.h>

#include <QBuffer>
#include <QSqlQuery>

namespace {

struct Voce
{
    QString strNome;
    long lOrder = 0;
};

class VociTree : public TabexTreeRecordset<Voce>
{
public:
    explicit VociTree(TabexDatabase* db)
        : TabexTreeRecordset<Voce>(db)
    {
        AddColumnId(&m_id, QStringLiteral("Id"));
        AddColumnIdArchive(&m_archivio, QStringLiteral("IdArchivio"));
        AddColumnIdParent(&m_parent, QStringLiteral("IdParent"));
        AddColumnOrder(&m_order, QStringLiteral("InsOrder"));
        AddColumn(&m_nome, QStringLiteral("Nome"));
        SetOpenTable(QStringLiteral("Nodi"));
    }
    void OnItemGetData(Item_t* item) override
    {
        item->strNome = m_nome;
        item->lOrder = m_order;
    }
    TabexLongColumn m_id, m_archivio, m_parent, m_order;
    TabexTextColumn m_nome;
};

// Records are a code and a price written into the name as "code:price".
class VociUpgrade : public TabexTreeRecordsetUpgrade<Voce>
{
public:
    QString code, price;
    void Load(unsigned, DArchive& ar, long) override { ar >> code >> price; }
    QString GetCode(int) override { return code; }
    QString GetSearchCode(Item_t* item) override { return item->strNome.section(u':', 0, 0); }
    void Save(unsigned, DArchive&, long) override
    {
        auto* table = static_cast<VociTree*>(GetRecordset());
        table->m_nome = code + u':' + price;
        table->Update();
    }
};

QByteArray records(const QList<QPair<QString, QString>>& rows)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        DArchive ar(&buffer, DArchive::store);
        for (const auto& r : rows)
            ar << qint32(1) << r.first << r.second << qint32(0);
        ar << qint32(0);
        ar.Flush();
    }
    return buffer.data();
}

class ImportMatchingTest : public RowsTest
{
protected:
    QStringList Names()
    {
        QStringList names;
        QSqlQuery q = m_db.Query(QStringLiteral("SELECT [Nome] FROM [Nodi] ORDER BY [Id]"));
        while (q.next())
            names << q.value(0).toString();
        return names;
    }
    void Merge(VociTree& table, VociUpgrade& upgrade, const QByteArray& bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        DArchive ar(&buffer, DArchive::load);
        EXPECT_EQ(table.Import(1, ar, 0, 0, 0, nullptr, &upgrade, 1), 1);
    }
};

TEST_P(ImportMatchingTest, RecordsUpdateTheRowsWithTheirCode)
{
    // A(B:deep), A again, C.
    Fill({{1, 0, 1, "A:1"}, {2, 1, 1, "B:1"}, {3, 0, 51, "A:2"}, {4, 0, 101, "C:1"}});
    struct Case
    {
        int topOnly;
        QList<QPair<QString, QString>> rows;
        QStringList names;
    };
    const Case cases[] = {
        // The first of two rows with the code is updated; another case adds a row.
        {0, {{"A", "9"}, {"c", "9"}}, {"A:9", "B:1", "A:2", "C:1", "c:9"}},
        // A match deep in the tree is found...
        {0, {{"B", "9"}}, {"A:1", "B:9", "A:2", "C:1"}},
        // ...unless only the top level is searched.
        {1, {{"B", "9"}}, {"A:1", "B:1", "A:2", "C:1", "B:9"}},
    };
    for (const Case& c : cases) {
        m_db.Execute(QStringLiteral("DELETE FROM [Nodi]"));
        Fill({{1, 0, 1, "A:1"}, {2, 1, 1, "B:1"}, {3, 0, 51, "A:2"}, {4, 0, 101, "C:1"}});
        VociTree table(&m_db);
        table.Open(1);
        VociUpgrade upgrade;
        upgrade.SetTopLevelOnly(c.topOnly);
        Merge(table, upgrade, records(c.rows));
        EXPECT_EQ(Names(), c.names);
    }
}

TEST_P(ImportMatchingTest, AnEmptyTableAddsEveryRecord)
{
    VociTree table(&m_db);
    table.Open(1);
    VociUpgrade upgrade;
    Merge(table, upgrade, records({{"A", "1"}, {"B", "2"}}));
    EXPECT_EQ(Names(), (QStringList {QStringLiteral("A:1"), QStringLiteral("B:2")}));
    EXPECT_EQ(table.GetCount(), 2);
}

} // namespace

TABEX_BACKENDS(ImportMatchingTest);
