// Testing rows against four applied filters (text, range, date, tree) by the
// running-result convention, beside a hand-written loop that makes the same
// comparisons. The filters should cost at most twice the loop.

#include <archivi/DFilter.h>

#include <benchmark/benchmark.h>

#include <QDate>
#include <QSet>
#include <QString>

#include <vector>

namespace {

struct Row
{
    QString text;
    double amount;
    QDate day;
    long category;
};

const std::vector<Row>& rows()
{
    static const std::vector<Row> all = [] {
        std::vector<Row> list;
        list.reserve(100000);
        for (int i = 0; i < 100000; ++i)
            list.push_back({i % 3 ? QStringLiteral("Muro in pietra %1").arg(i)
                                  : QStringLiteral("Scavo %1").arg(i),
                double(i % 1000), QDate(2020, 1, 1).addDays(i % 700), long(i % 7)});
        return list;
    }();
    return all;
}

void Filters(benchmark::State& state)
{
    DFilterTextData text;
    text.m_bApplied = 1;
    text.SetText(QStringLiteral("muro"));
    DFilterNumberRangeData range;
    range.m_bApplied = 1;
    range.m_bRange = 1;
    range.m_dFrom = 100;
    range.m_bFromNull = 0;
    range.m_dTo = 800;
    range.m_bToNull = 0;
    DFilterDateRangeData date;
    date.m_bApplied = 1;
    date.m_nType = DFilterDateRangeData::typeAnno;
    date.m_dateFrom = CDate(2020, 1, 1);
    DFilterTreeData tree;
    tree.Set(1);
    tree.Set(2);
    for (auto _ : state) {
        int passed = 0;
        for (const Row& row : rows()) {
            int result = 1;
            text.Select(result, row.text);
            range.Select(result, row.amount, 0);
            date.SelectDay(result, row.day);
            tree.Select(result, row.category);
            passed += result;
        }
        benchmark::DoNotOptimize(passed);
    }
}

void HandWritten(benchmark::State& state)
{
    const QString term = QStringLiteral("muro");
    QSet<long> categories {1, 2};
    for (auto _ : state) {
        int passed = 0;
        for (const Row& row : rows()) {
            if (!row.text.contains(term, Qt::CaseInsensitive))
                continue;
            if (row.amount < 100 || row.amount > 800)
                continue;
            if (row.day.year() != 2020)
                continue;
            if (!categories.contains(row.category))
                continue;
            ++passed;
        }
        benchmark::DoNotOptimize(passed);
    }
}

} // namespace

BENCHMARK(Filters)->Unit(benchmark::kMillisecond);
BENCHMARK(HandWritten)->Unit(benchmark::kMillisecond);
