// Reading a 100,000-row, 10-column SQLite table into a list recordset and into a
// tree recordset (depth 6), against a bare forward-only query that reads the
// same values. The counters give the memory the rows hold against the raw size
// of the values (8 bytes a number, the UTF-8 bytes of a text).

#include <tabex/TabexColumn.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexListRecordset.h>
#include <tabex/TabexRecordset.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <malloc.h>

namespace {

constexpr int kRows = 100000;

struct Data
{
    QTemporaryDir dir;
    TabexDatabase db;
    double rawBytes = 0;
};

const TabexFieldDef kFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"IdParent", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Codice", TabexFieldDef::typeText, 20, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", TabexFieldDef::typeText, 80, 0, nullptr, nullptr, 0, 0},
    {"Unita", TabexFieldDef::typeText, 10, 0, nullptr, nullptr, 0, 0},
    {"Prezzo", TabexFieldDef::typeDouble, 0, 0, nullptr, nullptr, 0, 0},
    {"Quantita", TabexFieldDef::typeDouble, 0, 0, nullptr, nullptr, 0, 0},
    {"Livello", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, "Ordine", 0, 0, 0, 0, {{"IdArchivio", 0}, {"IdParent", 0}, {"InsOrder", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

// Archive 1: a list; archive 2: a tree of six levels (6 top rows, 7 children
// a row, the last level cut at the row count).
Data& data()
{
    static Data* d = [] {
        auto* d = new Data;
        TabexConnectionString cs;
        cs.SetDataSource(d->dir.filePath(QStringLiteral("bench.qvl")));
        d->db.Create(cs.GetText(), 0);
        d->db.CheckSchema(QStringLiteral("Voci"), kFields, kIndexes);
        QSqlQuery q(d->db.Connection());
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO \"Voci\" VALUES (?,?,?,?,?,?,?,?,?,?)"));
        auto row = [&](long id, long archive, long parent, long order) {
            const QString code = QStringLiteral("A%1.%2").arg(archive).arg(id, 6, 10, QChar(u'0'));
            const QString text = QStringLiteral("Voce di prova numero %1 per il calcolo").arg(id);
            const QString unit = QStringLiteral("m²");
            const QVariantList values {qlonglong(id), qlonglong(archive), qlonglong(parent),
                qlonglong(order), code, text, unit, 1.25 * id, 0.5 * (id % 97), qlonglong(id % 6)};
            for (int i = 0; i < values.size(); ++i)
                q.bindValue(i, values[i]);
            q.exec();
            if (archive == 1)
                d->rawBytes
                    += 7 * 8 + code.toUtf8().size() + text.toUtf8().size() + unit.toUtf8().size();
        };
        for (long i = 1; i <= kRows; ++i)
            row(i, 1, 0, i * 50);
        long id = kRows;
        QList<long> level;
        for (long i = 0; i < 6; ++i) {
            row(++id, 2, 0, i);
            level << id;
        }
        long made = 6;
        while (made < kRows) {
            QList<long> next;
            for (long parent : level) {
                for (long c = 0; c < 7 && made < kRows; ++c, ++made) {
                    row(++id, 2, parent, c);
                    next << id;
                }
            }
            level = next;
        }
        q.exec(QStringLiteral("COMMIT"));
        return d;
    }();
    return *d;
}

// The text the recordsets run.
QString selectOf(long archive)
{
    return archive == 2 ? QStringLiteral("SELECT * FROM \"Voci\" WHERE \"IdArchivio\"=? ORDER BY "
                                         "\"IdParent\", \"InsOrder\"")
                        : QStringLiteral("SELECT * FROM \"Voci\" WHERE \"IdArchivio\"=? ORDER BY "
                                         "\"InsOrder\"");
}

void bareScan(benchmark::State& state, long archive)
{
    Data& d = data();
    for (auto _ : state) {
        QSqlQuery q(d.db.Connection());
        q.setForwardOnly(true);
        q.prepare(selectOf(archive));
        q.bindValue(0, qlonglong(archive));
        q.exec();
        qint64 n = 0;
        while (q.next()) {
            for (int i = 0; i < 10; ++i) {
                const QVariant v = q.value(i);
                benchmark::DoNotOptimize(v);
            }
            ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}

void BM_BareScanList(benchmark::State& state)
{
    bareScan(state, 1);
}
void BM_BareScanTree(benchmark::State& state)
{
    bareScan(state, 2);
}

void openRecordset(benchmark::State& state, long archive, bool tree)
{
    Data& d = data();
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        TabexRecordset rs(&d.db);
        rs.SetOpenTable(QStringLiteral("Voci"));
        if (tree)
            rs.SetTree(QStringLiteral("Id"), QStringLiteral("IdParent"), QStringLiteral("InsOrder"),
                QStringLiteral("IdArchivio"));
        else
            rs.SetTree(QStringLiteral("Id"), QString(), QStringLiteral("InsOrder"),
                QStringLiteral("IdArchivio"));
        rs.SetOpenOrder(QString());
        rs.SetArchiveDefault(archive);
        rs.Open();
        if (rs.GetCount() != kRows)
            state.SkipWithError("rows missing");
        held = mallinfo2().uordblks - before;
        benchmark::DoNotOptimize(rs.GetFirst());
    }
    state.counters["held_MB"] = double(held) / 1e6;
    state.counters["raw_MB"] = d.rawBytes / 1e6;
    state.counters["held_per_raw"] = double(held) / d.rawBytes;
}

void BM_ListRecordset(benchmark::State& state)
{
    openRecordset(state, 1, false);
}
void BM_TreeRecordset(benchmark::State& state)
{
    openRecordset(state, 2, true);
}

// A module's table: every value copied into its record as the rows are read.
struct Voce
{
    long lId, lParent, lOrder, lLivello;
    QString strCodice, strDescrizione, strUnita;
    double dPrezzo, dQuantita;
};

class VociTable : public TabexTreeRecordset<Voce>
{
public:
    explicit VociTable(TabexDatabase* db)
        : TabexTreeRecordset<Voce>(db)
    {
        AddColumnId(&m_id, QStringLiteral("Id"));
        AddColumnIdArchive(&m_archivio, QStringLiteral("IdArchivio"));
        AddColumnIdParent(&m_parent, QStringLiteral("IdParent"));
        AddColumnOrder(&m_order, QStringLiteral("InsOrder"));
        AddColumn(&m_codice, QStringLiteral("Codice"));
        AddColumn(&m_descrizione, QStringLiteral("Descrizione"));
        AddColumn(&m_unita, QStringLiteral("Unita"));
        AddColumn(&m_prezzo, QStringLiteral("Prezzo"));
        AddColumn(&m_quantita, QStringLiteral("Quantita"));
        AddColumn(&m_livello, QStringLiteral("Livello"));
        SetOpenTable(QStringLiteral("Voci"));
    }
    void OnItemGetData(Item_t* item) override
    {
        item->lId = m_id;
        item->lParent = m_parent;
        item->lOrder = m_order;
        item->lLivello = m_livello;
        item->strCodice = m_codice;
        item->strDescrizione = m_descrizione;
        item->strUnita = m_unita;
        item->dPrezzo = m_prezzo;
        item->dQuantita = m_quantita;
    }
    TabexLongColumn m_id, m_archivio, m_parent, m_order, m_livello;
    TabexTextColumn m_codice, m_descrizione, m_unita;
    TabexDoubleColumn m_prezzo, m_quantita;
};

void BM_TreeTableWithRecords(benchmark::State& state)
{
    Data& d = data();
    for (auto _ : state) {
        VociTable table(&d.db);
        table.Open(2);
        if (table.GetCount() != kRows)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(table.GetFirst());
    }
}

} // namespace

BENCHMARK(BM_BareScanList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScanTree)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeRecordset)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TreeTableWithRecords)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
