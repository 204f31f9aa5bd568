// Opening a data tree of 10,000 general-data items (three levels, values and
// notes stored) against loading the same rows into a bare tree recordset of
// the database layer with the same columns. The target: the data tree takes at
// most 1.5 times the bare recordset.

#include <praedia/DDatiTable.h>
#include <praedia/Praedia.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexListRecordset.h>
#include <tabex/TabexSchema.h>

#include <benchmark/benchmark.h>

#include <QSqlQuery>
#include <QTemporaryDir>

namespace {

constexpr int kItems = 10000;

struct Data
{
    QTemporaryDir dir;
    TabexDatabase db;
};

Data& data()
{
    static Data* d = [] {
        auto* d = new Data;
        TabexConnectionString cs;
        cs.SetDataSource(d->dir.filePath(QStringLiteral("bench.qvl")));
        d->db.Create(cs.GetText(), 0);
        for (const TabexTableDef& table : PraediaGetDatabaseSchema()->m_aTable)
            d->db.CheckSchema(table);
        QSqlQuery q(d->db.Connection());
        q.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral(
            "INSERT INTO \"Praedia\" (\"Id\", \"IdParent\", \"IdArchivio\", "
            "\"Order\", \"Name\", \"Value\", \"ValueType\") VALUES (?,?,?,?,?,?,?)"));
        const QByteArray value("\x04Roma", 5);
        long id = 0;
        auto add = [&](long parent, long order) {
            q.bindValue(0, qlonglong(++id));
            q.bindValue(1, parent ? QVariant(qlonglong(parent)) : QVariant());
            q.bindValue(2, 1);
            q.bindValue(3, qlonglong(order));
            q.bindValue(4, QStringLiteral("Voce %1").arg(id));
            q.bindValue(5, value);
            q.bindValue(6, 1);
            q.exec();
            return id;
        };
        // 10 roots, 30 children each, the rest spread as grandchildren.
        QList<long> middle;
        for (long r = 0; r < 10; ++r) {
            const long root = add(0, r * 50);
            for (long c = 0; c < 30; ++c)
                middle << add(root, c * 50);
        }
        for (long i = 0; id < kItems; ++i)
            add(middle[i % middle.size()], i * 50);
        q.exec(QStringLiteral("COMMIT"));
        return d;
    }();
    return *d;
}

struct BareItem
{
    QString name;
    unsigned char type = 0;
};

class BareTree : public TabexTreeRecordset<BareItem>
{
public:
    explicit BareTree(TabexDatabase* db)
        : TabexTreeRecordset<BareItem>(db)
    {
        AddColumnId(&m_Id, QStringLiteral("Id"));
        AddColumnIdParent(&m_IdParent, QStringLiteral("IdParent"));
        AddColumnIdArchive(&m_IdArchivio, QStringLiteral("IdArchivio"));
        AddColumnOrder(&m_Order, QStringLiteral("Order"));
        AddColumn(&m_Name, QStringLiteral("Name"));
        AddColumn(&m_Description, QStringLiteral("Description"));
        AddColumn(&m_Value, QStringLiteral("Value"));
        AddColumn(&m_ValueType, QStringLiteral("ValueType"));
        m_Description.SetLoadOnUse();
        m_Value.SetLoadOnUse();
        SetOpenTable(QStringLiteral("Praedia"), 1);
    }
    void OnItemGetData(Item_t* item) override
    {
        item->name = m_Name.GetValue();
        item->type = m_ValueType.GetValue();
    }
    TabexLongColumn m_Id, m_IdParent, m_IdArchivio, m_Order;
    TabexTextColumn m_Name;
    TabexLongBinaryColumn m_Description, m_Value;
    TabexByteColumn m_ValueType;
};

void BM_BareTreeRecordset(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        BareTree tree(&d.db);
        tree.Open(1);
        benchmark::DoNotOptimize(tree.GetCount());
        tree.Close();
    }
}
BENCHMARK(BM_BareTreeRecordset)->Unit(benchmark::kMillisecond);

void BM_DatiTableOpen(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        DDatiTable tree(&d.db);
        tree.Open(1);
        benchmark::DoNotOptimize(tree.GetCount());
        tree.Close();
    }
}
BENCHMARK(BM_DatiTableOpen)->Unit(benchmark::kMillisecond);

} // namespace
