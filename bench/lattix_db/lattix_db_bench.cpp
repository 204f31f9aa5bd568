// Opening a list grid over a 100,000-record list recordset and painting its
// first screen, against loading the recordset alone (the same open each time).
// The grid's part is the difference: one row of the row store per record and
// the records of the rows on screen. A delete in one view of a large table is
// measured with and without a second view following it.

#include <lattix/LattixDbList.h>

#include <tabex/TabexColumn.h>
#include <tabex/TabexConnectionString.h>
#include <tabex/TabexDatabase.h>
#include <tabex/TabexListRecordset.h>

#include <kernix/DSinkServer.h>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>

namespace {

constexpr int kRows = 100000;

const TabexFieldDef kFields[] = {
    {"Id", TabexFieldDef::typeLong, 0, TabexFieldDef::flagIdentity, nullptr, nullptr, 0, 0},
    {"IdArchivio", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"InsOrder", TabexFieldDef::typeLong, 0, 0, nullptr, nullptr, 0, 0},
    {"Codice", TabexFieldDef::typeText, 20, 0, nullptr, nullptr, 0, 0},
    {"Descrizione", TabexFieldDef::typeText, 80, 0, nullptr, nullptr, 0, 0},
    {"Prezzo", TabexFieldDef::typeDouble, 0, 0, nullptr, nullptr, 0, 0},
    {nullptr, TabexFieldDef::typeNone, 0, 0, nullptr, nullptr, 0, 0},
};
const TabexIndexDef kIndexes[] = {
    {0, "PrimaryKey", 1, 1, 0, 0, {{"Id", 0}}},
    {0, nullptr, 0, 0, 0, 0, {}},
};

struct Data
{
    QTemporaryDir dir;
    TabexDatabase db;
};

// A database file whose table "Voci" holds `rows` records, made once per size.
Data& data(long rows = kRows)
{
    static std::map<long, Data*> made;
    Data*& d = made[rows];
    if (d)
        return *d;
    d = new Data;
    TabexConnectionString cs;
    cs.SetDataSource(d->dir.filePath(QStringLiteral("bench.qvl")));
    d->db.Create(cs.GetText(), 0);
    d->db.CheckSchema(QStringLiteral("Voci"), kFields, kIndexes);
    QSqlQuery q(d->db.Connection());
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("INSERT INTO \"Voci\" VALUES (?,?,?,?,?,?)"));
    for (long id = 1; id <= rows; ++id) {
        const QVariantList values {qlonglong(id), qlonglong(1), qlonglong(id * 50),
            QStringLiteral("A%1").arg(id, 6, 10, QChar(u'0')),
            QStringLiteral("Voce di prova numero %1 per il calcolo").arg(id), 1.25 * id};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
    }
    q.exec(QStringLiteral("COMMIT"));
    return *d;
}

struct Voce
{
};
using Voci = TabexListRecordset<Voce>;

void open(Voci& rs, long rows = kRows)
{
    rs.SetDatabase(&data(rows).db);
    rs.SetOpenTable(QStringLiteral("Voci"));
    rs.SetList(QStringLiteral("Id"), QStringLiteral("InsOrder"), QStringLiteral("IdArchivio"));
    rs.Open(1);
}

class VociGrid : public LattixDbList<Voce>
{
public:
    VociGrid()
    {
        ColAddBound(
            1, new LattixDbTextColumn(QStringLiteral("Codice")), QStringLiteral("Codice"), 120);
        ColAddBound(2, new LattixDbTextColumn(QStringLiteral("Descrizione")),
            QStringLiteral("Descrizione"), 400);
        ColAddBound(
            3, new LattixDbDoubleColumn(QStringLiteral("Prezzo")), QStringLiteral("Prezzo"), 120);
        resize(900, 700);
    }
};

void BM_RecordsetLoad(benchmark::State& state)
{
    data();
    for (auto _ : state) {
        Voci rs;
        open(rs);
        benchmark::DoNotOptimize(rs.GetCount());
    }
    state.counters["records"] = kRows;
}
BENCHMARK(BM_RecordsetLoad)->Unit(benchmark::kMillisecond);

void BM_GridOpenFirstScreen(benchmark::State& state)
{
    data();
    QImage image(900, 700, QImage::Format_RGB32);
    int rows = 0;
    for (auto _ : state) {
        Voci rs;
        open(rs);
        VociGrid grid;
        grid.LoadRecordset(&rs, 0x40F);
        grid.SetSize(image.width(), image.height());
        QPainter painter(&image);
        grid.EventOnPaint(painter, image.rect());
        painter.end();
        rows = grid.RowGetVisible();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows_on_screen"] = rows;
}
BENCHMARK(BM_GridOpenFirstScreen)->Unit(benchmark::kMillisecond);

// Deleting 1,000 rows in one view of a 200,000-record table while a second
// view of the same table follows the deletions, against the same delete with
// no other view: the second view should add little (ratio near 1). The
// records are written back after each run.
class DeletingGrid : public VociGrid
{
public:
    int OnRowRemoveConfirm() override { return 1; }
};

double DeleteThousand(bool followed)
{
    constexpr long kTable = 200000;
    constexpr int kDeleted = 1000;
    Voci first;
    open(first, kTable);
    Voci second;
    open(second, kTable);
    DSinkServer server;
    DeletingGrid view;
    DeletingGrid other;
    view.LoadRecordset(&first, 0x40F);
    other.LoadRecordset(&second, 0x40F);
    view.RowSetSinkServer(&server);
    if (followed)
        other.RowSetSinkServer(&server);
    const int before = other.RowLast();
    const auto start = std::chrono::steady_clock::now();
    const int removed = view.RowRemove(1, kDeleted, 1);
    const double ms
        = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
    const bool ok = removed == kDeleted && (!followed || other.RowLast() == before - kDeleted);
    // The deleted records come back for the next run.
    TabexDatabase& db = data(kTable).db;
    QSqlQuery q(db.Connection());
    q.exec(QStringLiteral("BEGIN"));
    q.prepare(QStringLiteral("INSERT INTO \"Voci\" VALUES (?,?,?,?,?,?)"));
    for (long id = 1; id <= kDeleted; ++id) {
        const QVariantList values {qlonglong(id), qlonglong(1), qlonglong(id * 50),
            QStringLiteral("A%1").arg(id, 6, 10, QChar(u'0')),
            QStringLiteral("Voce di prova numero %1 per il calcolo").arg(id), 1.25 * id};
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
    }
    q.exec(QStringLiteral("COMMIT"));
    return ok ? ms : -1;
}

void BM_DeleteSeenByAnotherView(benchmark::State& state)
{
    data(200000);
    double followed = 0;
    double alone = 0;
    for (auto _ : state) {
        const double with = DeleteThousand(true);
        const double without = DeleteThousand(false);
        if (with < 0 || without < 0)
            state.SkipWithError("the rows shown are not the records left");
        followed += with;
        alone += without;
        state.SetIterationTime(with / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["followed_ms"] = followed / n;
    state.counters["alone_ms"] = alone / n;
    state.counters["followed_per_alone"] = followed / alone;
}
BENCHMARK(BM_DeleteSeenByAnotherView)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
