// Reading and evaluating a typical measurement formula, as a grid does for every
// row it recalculates. The target is 500,000 formulas a second on one core.
//
//   build/bin/kernix_formula_bench --benchmark_min_time=1

#include <kernix/DParserExpression.h>

#include <benchmark/benchmark.h>

namespace {

DParserString measurement(const char* text)
{
    DParserString formula;
    formula.m_strDecimal = QStringLiteral(",");
    formula.m_strThousand = QStringLiteral(".");
    formula.m_nDateFormat = 1;
    formula.m_strFormula = QString::fromUtf8(text);
    return formula;
}

void evaluate(benchmark::State& state, const char* text)
{
    const DParserString formula = measurement(text);
    DParserExpression parser;
    DParserResult result;
    for (auto _ : state) {
        parser.Evaluate(formula, result);
        benchmark::DoNotOptimize(result.m_dValue);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Measurement(benchmark::State& state)
{
    evaluate(state, "2*(3,50+1,20)*0,30+4,5%");
}
BENCHMARK(BM_Measurement);

void BM_MeasurementWithComment(benchmark::State& state)
{
    evaluate(state, "2 [travi] * (3,50+1,20) * 0,30 + 4,5%");
}
BENCHMARK(BM_MeasurementWithComment);

void BM_Functions(benchmark::State& state)
{
    evaluate(state, "se(3,5>2;radq(16)*pi.greco();0)");
}
BENCHMARK(BM_Functions);

} // namespace
