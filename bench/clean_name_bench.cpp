// Cleaning a typed name: the work grows with the length of the text, whatever the text holds
// (a name of forbidden characters only, a long name cut to ten characters).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/clean_name.h"

namespace {

// A name of n characters: Chinese characters with a forbidden character every fifth.
std::string LongName(std::size_t n) {
  std::string name;
  for (std::size_t i = 0; i < n; ++i) name += i % 5 == 4 ? "/" : "张";
  return name;
}

void BM_CleanName(benchmark::State& state) {
  const std::string name = LongName(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(taiyi::CleanName(name, 10));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CleanName)
    ->Arg(25'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Arg(200'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
