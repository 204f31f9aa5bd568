// Painting a frame and scrolling cost what the rows on screen cost, not what
// the grid holds: a grid over a row store of 1,000,000 rows is repainted whole
// and jumped to its last row. Deleting many rows and expanding or collapsing a
// whole tree are measured against loading the rows and against the tree's
// size. Runs on Qt's offscreen platform.

#include <lattix/Lattix.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <new>

namespace {

// A text column whose slice holds a QString, loaded from the row's number.
class BenchColumn : public LattixDataColumn
{
public:
    void DataExchange(LattixData& data) override
    {
        if (data.GetType() != LattixData::typePaint)
            return;
        void* record = data.GetRecord();
        const QString* value = record && !IsNull(record) ? Value(record) : nullptr;
        DGCtrlEdit::EditPaint(data, value);
    }
    void ConstructRecord(void* record) override { new (GetValue(record)) QString; }
    void DestructRecord(void* record) override { Value(record)->~QString(); }
    int GetRecordSize() override { return sizeof(QString); }
    void NewRecord(void* record) override { ModifyState(record, stateNotLoaded, stateNull); }
    QString* Value(void* record) const { return static_cast<QString*>(GetValue(record)); }
};

class BenchGrid : public Lattix
{
public:
    BenchColumn columns[6];

    BenchGrid()
    {
        for (int c = 0; c < 6; ++c)
            ColAdd(c + 1, &columns[c], QStringLiteral("Colonna %1").arg(c + 1), 110);
        LattixDataRow* after = nullptr;
        for (long r = 0; r < 1000000; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowRemove | rowInsert | rowAppend | rowEdit, 1);
    }

    int OnRecordLoad(LattixDataRow* dataRow, int, void* record) override
    {
        if (!dataRow || !record)
            return 1;
        for (int c = 0; c < 6; ++c) {
            *columns[c].Value(record)
                = QString::number(dataRow->GetId()) + QLatin1Char('.') + QString::number(c);
            columns[c].ModifyState(record, stateNull, 0);
        }
        return 1;
    }

private:
    enum : unsigned char { stateNull = LattixDataColumn::stateNull };
};

BenchGrid& Grid()
{
    static BenchGrid* grid = [] {
        auto* g = new BenchGrid;
        g->resize(900, 700);
        g->show();
        QApplication::processEvents();
        return g;
    }();
    return *grid;
}

void BM_FullRepaint(benchmark::State& state)
{
    BenchGrid& grid = Grid();
    grid.RowSetFirstVisible(500000, 0);
    QImage image(grid.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        grid.EventOnPaint(painter, image.rect());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["rows_on_screen"] = grid.RowGetVisible();
    state.counters["rows_in_grid"] = grid.RowLast() - grid.RowFirst() + 1;
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

// A jump from the top to the last row and back: the layout loads only the
// records of the rows that come on screen.
void BM_JumpToLastRow(benchmark::State& state)
{
    BenchGrid& grid = Grid();
    grid.RowSetFirstVisible(grid.RowFirst(), 0);
    bool down = true;
    for (auto _ : state) {
        grid.EventOnVScroll(down ? LattixCore::SB_BOTTOM : LattixCore::SB_TOP, 0);
        down = !down;
    }
    state.counters["rows_on_screen"] = grid.RowGetVisible();
}
BENCHMARK(BM_JumpToLastRow)->Unit(benchmark::kMicrosecond);

// The same jump made by the user: Ctrl+PgDown and Ctrl+PgUp move the focus cell.
void BM_FocusToLastRow(benchmark::State& state)
{
    BenchGrid& grid = Grid();
    grid.RowSetFirstVisible(grid.RowFirst(), 0);
    grid.MoveFocus(grid.RowFirst(), 0, 1, 1, 0);
    grid.UndoEdit();
    bool down = true;
    for (auto _ : state) {
        grid.EventOnCommand(down ? LattixCore::cmdLastRow : LattixCore::cmdFirstRow);
        down = !down;
    }
}
BENCHMARK(BM_FocusToLastRow)->Unit(benchmark::kMicrosecond);

// Sorting 1,000,000 rows by two keys: a number with many equal values, then a
// text. Each run turns the primary key's direction, so every run reorders the
// whole store.
class SortColumn : public LattixDataColumn
{
public:
    bool text = false;
    void DataExchange(LattixData& data) override
    {
        if (data.GetType() != LattixData::typeOrderValue)
            return;
        const LattixDataRow* row = data.GetGrid()->DataRowGet(data.GetRow());
        if (!row)
            return;
        const long id = row->GetId();
        if (text)
            data.SetOrderValue(
                QStringLiteral("t%1").arg((id * 104729) % 1000000, 6, 10, QLatin1Char('0')));
        else
            data.SetOrderValue(static_cast<long>((id * 7919) % 1000));
    }
    void ConstructRecord(void*) override { }
    void DestructRecord(void*) override { }
    int GetRecordSize() override { return 0; }
    void NewRecord(void*) override { }
};

class SortGrid : public Lattix
{
public:
    SortColumn number;
    SortColumn text;
    LattixOrderState order;

    SortGrid()
    {
        text.text = true;
        ColAdd(1, &number, QStringLiteral("Numero"), 80);
        ColAdd(2, &text, QStringLiteral("Testo"), 80);
        ColSetAllSortable(&order);
        LattixDataRow* after = nullptr;
        for (long r = 0; r < 1000000; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowEdit, 0);
    }
};

void BM_SortTwoKeys(benchmark::State& state)
{
    static SortGrid* grid = new SortGrid;
    bool ascending = true;
    for (auto _ : state) {
        grid->ColSetOrder(2, 1);
        grid->ColSetOrder(1, ascending ? 1 : -1);
        grid->Sort();
        ascending = !ascending;
    }
    state.counters["rows"] = grid->DataRowVisibleCount();
}
BENCHMARK(BM_SortTwoKeys)->Unit(benchmark::kMillisecond)->Iterations(4);

// Deleting 100,000 selected rows against reading them again: the removal
// (with its progress shown) should cost no more than twice the load.
class DeleteGrid : public Lattix
{
public:
    BenchColumn column;

    DeleteGrid()
    {
        ColAdd(1, &column, QStringLiteral("Colonna"), 110);
        resize(600, 400);
    }
    void Reload(long rows)
    {
        DataRowRemoveAll();
        LattixDataRow* after = nullptr;
        for (long r = 0; r < rows; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(r);
        }
        DataRowLoad(rowRemove | rowInsert | rowEdit, 1);
    }
    int OnRowRemoveConfirm() override { return 1; }
};

double Milliseconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void BM_DeleteSelectedAgainstReload(benchmark::State& state)
{
    constexpr long kRows = 100000;
    DeleteGrid grid;
    grid.show();
    QApplication::processEvents();
    double reload = 0;
    double remove = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        grid.Reload(kRows);
        const double loaded = Milliseconds(start);
        grid.RowSelect(LattixCore::selectAll, LattixCore::NoIndex, LattixCore::NoIndex, 0);
        start = std::chrono::steady_clock::now();
        grid.RowRemoveSelected();
        const double removed = Milliseconds(start);
        if (grid.RowLast() >= grid.RowFirst())
            state.SkipWithError("rows left after the removal");
        reload += loaded;
        remove += removed;
        state.SetIterationTime(removed / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["reload_ms"] = reload / n;
    state.counters["delete_ms"] = remove / n;
    state.counters["delete_per_reload"] = remove / reload;
}
BENCHMARK(BM_DeleteSelectedAgainstReload)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

// "Espandi tutto" and "Collassa tutto" over a tree of N rows (N / 2 parents with
// one child each), at 200,000 and 400,000 rows: the time per row should not
// grow with the rows (ratio near 1).
class TreeBenchGrid : public Lattix
{
public:
    BenchColumn column;

    explicit TreeBenchGrid(long rows)
    {
        ColAdd(1, &column, QStringLiteral("Colonna"), 110);
        TreeSetCol(1);
        LattixDataRow* after = nullptr;
        for (long r = 0; r < rows / 2; ++r) {
            after = DataRowAdd(after, nullptr);
            after->SetId(2 * r);
            DataRowAdd(nullptr, after)->SetId(2 * r + 1);
        }
        DataRowLoad(rowEdit, 1);
        resize(600, 400);
    }
};

double ExpandCollapseNsPerRow(long rows, double& expandMs, double& collapseMs)
{
    TreeBenchGrid grid(rows);
    grid.EventOnSize(600, 400);
    auto start = std::chrono::steady_clock::now();
    grid.RowExpandAll(1);
    expandMs = Milliseconds(start);
    if (grid.RowLast() != rows)
        return -1;
    start = std::chrono::steady_clock::now();
    grid.RowCollapseAll(1);
    collapseMs = Milliseconds(start);
    if (grid.RowLast() != rows / 2)
        return -1;
    return (expandMs + collapseMs) * 1e6 / double(rows);
}

void BM_ExpandCollapseAllScale(benchmark::State& state)
{
    double small = 0;
    double large = 0;
    double expand[2] = {};
    double collapse[2] = {};
    for (auto _ : state) {
        small = ExpandCollapseNsPerRow(200000, expand[0], collapse[0]);
        large = ExpandCollapseNsPerRow(400000, expand[1], collapse[1]);
        if (small < 0 || large < 0)
            state.SkipWithError("the rows shown are not the tree's");
        state.SetIterationTime((expand[1] + collapse[1]) / 1000.0);
    }
    state.counters["expand_200k_ms"] = expand[0];
    state.counters["collapse_200k_ms"] = collapse[0];
    state.counters["expand_400k_ms"] = expand[1];
    state.counters["collapse_400k_ms"] = collapse[1];
    state.counters["per_row_400k_per_200k"] = large / small;
}
BENCHMARK(BM_ExpandCollapseAllScale)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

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
