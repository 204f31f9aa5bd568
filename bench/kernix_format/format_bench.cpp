// Formatting and reading numbers the way grids and prints do: one stored format
// text applied to a long column of values.

#include <kernix/DDate.h>
#include <kernix/DNumber.h>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kValues = 1000000;

std::vector<double> Values()
{
    std::vector<double> values;
    values.reserve(kValues);
    unsigned state = 12345;
    for (int i = 0; i < kValues; ++i) {
        state = state * 1103515245u + 12345u;
        const double magnitude = double(state % 100000000) / 100.0;
        values.push_back((i % 5 == 0) ? -magnitude : magnitude);
    }
    return values;
}

void SetItalian()
{
    DNumberInternationalInfo info;
    info.m_strDecimal = QStringLiteral(",");
    info.m_strThousand = QStringLiteral(".");
    info.m_nDecimals = 2;
    info.m_nNegativeFormat = 1;
    DNumberSetInternational(info);
}

// A million values through one stored format; items per second is the rate.
void FormatColumn(benchmark::State& state, const QString& format)
{
    SetItalian();
    const std::vector<double> values = Values();
    QString text;
    for (auto _ : state) {
        for (double value : values) {
            DNumber(value, format, text);
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}

void BM_FormatAmounts(benchmark::State& state)
{
    FormatColumn(state, QStringLiteral("#.##0,00 \"€\";[Rosso]-#.##0,00 \"€\";\"-\""));
}
BENCHMARK(BM_FormatAmounts)->Unit(benchmark::kMillisecond);

void BM_FormatQuantities(benchmark::State& state)
{
    FormatColumn(state, QStringLiteral("#.##0,000&D"));
}
BENCHMARK(BM_FormatQuantities)->Unit(benchmark::kMillisecond);

void BM_FormatVariable(benchmark::State& state)
{
    FormatColumn(state, QStringLiteral("0,?"));
}
BENCHMARK(BM_FormatVariable)->Unit(benchmark::kMillisecond);

void BM_ReadNumbers(benchmark::State& state)
{
    SetItalian();
    const std::vector<double> values = Values();
    std::vector<QString> texts;
    texts.reserve(values.size());
    QString text;
    for (double value : values) {
        DNumber(value, u"#.##0,00", text);
        texts.push_back(text);
    }
    for (auto _ : state) {
        for (const QString& t : texts)
            benchmark::DoNotOptimize(DNumber(t));
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadNumbers)->Unit(benchmark::kMillisecond);

void BM_WriteDates(benchmark::State& state)
{
    const CDate start(2000, 1, 1);
    const QString format = QStringLiteral("gg/MM/aaaa");
    QString text;
    for (auto _ : state) {
        for (int day = 0; day < 100000; ++day) {
            DDate(start + day % 300000, format, text);
            benchmark::DoNotOptimize(text.constData());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_WriteDates)->Unit(benchmark::kMillisecond);

} // namespace
