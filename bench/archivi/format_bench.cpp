// Writing 1,000,000 amounts through an archive's format object beside the
// foundation's formatting with the same format text: the format object should
// cost at most 1.2 times the direct call.

#include <archivi/DArchiviFormat.h>

#include <kernix/DNumber.h>

#include <benchmark/benchmark.h>

#include <QString>

namespace {

constexpr int amounts = 1000000;

double amount(int i)
{
    return (i % 20000) * 13.37 - 50000.0;
}

void Direct(benchmark::State& state)
{
    const QString format = DArchiviFormat().Get(1);
    QString text;
    for (auto _ : state) {
        for (int i = 0; i < amounts; ++i) {
            DNumber(amount(i), format, text);
            benchmark::DoNotOptimize(text);
        }
    }
}

void ThroughFormat(benchmark::State& state)
{
    const DArchiviFormat formats;
    for (auto _ : state) {
        for (int i = 0; i < amounts; ++i) {
            QString text = formats.Format(amount(i), 1);
            benchmark::DoNotOptimize(text);
        }
    }
}

} // namespace

BENCHMARK(Direct)->Unit(benchmark::kMillisecond);
BENCHMARK(ThroughFormat)->Unit(benchmark::kMillisecond);
