// Time to compute the base rates of every chart feature over 200 years: life charts (about
// 100,000 sampled births, and a tenth and ten times as many to show how the time grows) and
// hour charts (every two-hour period, about 876,000).
#include <benchmark/benchmark.h>

#include "chart/feature_base_rates.h"

namespace {

void BM_LifeBaseRates200Years(benchmark::State& state) {
  for (auto _ : state) {
    taiyi::FeatureBaseRates rates;
    taiyi::ComputeBaseRates(taiyi::ChartKind::kLife, 1900, 2099, {}, rates, {}, state.range(0));
    state.counters["charts"] = static_cast<double>(rates.charts);
    state.counters["features"] = static_cast<double>(rates.counts.size());
  }
}
BENCHMARK(BM_LifeBaseRates200Years)
    ->Arg(10000)
    ->Arg(taiyi::kLifeSamples)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

void BM_HourBaseRates200Years(benchmark::State& state) {
  for (auto _ : state) {
    taiyi::FeatureBaseRates rates;
    taiyi::ComputeBaseRates(taiyi::ChartKind::kHour, 1900, 2099, {}, rates);
    state.counters["charts"] = static_cast<double>(rates.charts);
  }
}
BENCHMARK(BM_HourBaseRates200Years)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
