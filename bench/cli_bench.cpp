// The command line measured as a user runs it, whole process: chart --batch of 10,000 life
// charts with their full JSON, case dump of 100,000 cases, case show on stores of one and of
// 100,000 cases, case load of 10,000 and 100,000 cases, one PDF case report, and case stats
// over 10,000 and 100,000 cases with a judgement on every fifth.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/sample_store.h"
#include "platform/file_util.h"
#include "store/comment_file.h"

namespace taiyi {
namespace {

void RunQuietly(benchmark::State& state, const std::string& args) {
  const std::string command = std::string(TAIYI_CLI_PATH) + " " + args + " > /dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(command.c_str());
    if (status == -1) state.SkipWithError("the program did not run");
  }
}

void BM_ChartBatch10000LifeCharts(benchmark::State& state) {
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_batch");
  std::string input;
  char line[128];
  for (int i = 0; i < 10000; ++i) {
    std::snprintf(line, sizeof line,
                  "{\"date\":\"%d-%02d-%02d\",\"time\":\"%02d:%02d\",\"female\":%s}\n",
                  1900 + i % 120, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 2 ? "true" : "false");
    input += line;
  }
  WriteFileAtomic(dir + "requests.jsonl", input);
  RunQuietly(state, "--data-dir " + dir + " chart --batch " + dir + "requests.jsonl");
}
BENCHMARK(BM_ChartBatch10000LifeCharts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CaseDump100000Cases(benchmark::State& state) {
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_dump");
  {
    MRecordBase store;
    store.Open(CaseDatabasePath(dir), dir, false);
    bench::AddSampleCases(store, 1, 100000);
    for (int i = 1; i <= 100000; ++i) {
      const TRecordData r = bench::SampleCase(i);
      WriteCommentFromPlainText(store.CommentPath(r), r.remarkText, FileSync::kLater);
    }
  }
  RunQuietly(state, "--data-dir " + dir + " case dump");
}
BENCHMARK(BM_CaseDump100000Cases)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cost of opening the store: case show 1 on a store of state.range(0) cases with their
// comment files should take as long as on a store of one.
void BM_CaseShowOne(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_show" + std::to_string(cases));
  {
    MRecordBase store;
    store.Open(CaseDatabasePath(dir), dir, false);
    bench::AddSampleCases(store, 1, cases);
    for (int i = 1; i <= cases; ++i) {
      const TRecordData r = bench::SampleCase(i);
      WriteCommentFromPlainText(store.CommentPath(r), r.remarkText, FileSync::kLater);
    }
  }
  RunQuietly(state, "--data-dir " + dir + " case show 1");
}
BENCHMARK(BM_CaseShowOne)->Arg(1)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);

// case load of a dump of state.range(0) cases into an empty store (each run a new one): the
// time should grow with the number of cases, not with its square.
void BM_CaseLoad(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_load");
  std::string dump;
  char line[512];
  for (int i = 1; i <= cases; ++i) {
    const TRecordData r = bench::SampleCase(i);
    std::snprintf(line, sizeof line,
                  "{\"category\":\"%s\",\"kind\":0,\"name\":\"%s\",\"date\":\"%d-%02d-%02d\","
                  "\"time\":\"%02d:%02d\",\"lunar\":false,\"leap\":false,\"female\":false,"
                  "\"place\":\"福建省-福州市\",\"lon\":119.3,\"lat\":26.08,\"provinceIndex\":0,"
                  "\"cityIndex\":3,\"remarkText\":\"命例%d的评语\"}\n",
                  r.className.c_str(), r.name.c_str(), r.year, r.month, r.day, i % 24, i % 60, i);
    dump += line;
  }
  WriteFileAtomic(dir + "dump.jsonl", dump);
  const std::string store = dir + "store/";
  const std::string command = std::string(TAIYI_CLI_PATH) + " --data-dir " + store + " case load " +
                              dir + "dump.jsonl > /dev/null 2>&1";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(store);
    CreateDirs(store + "dat");
    CreateDirs(store + "TaiYi_f");
    state.ResumeTiming();
    if (std::system(command.c_str()) != 0) state.SkipWithError("case load failed");
  }
}
BENCHMARK(BM_CaseLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CaseReportPdf(benchmark::State& state) {
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_report");
  const std::string add = std::string(TAIYI_CLI_PATH) + " --data-dir " + dir +
                          " case add --name 张三 --date 1980-05-05 --time 10:30 --category 家人 "
                          "--comment 一生平顺 > /dev/null";
  if (std::system(add.c_str()) != 0) state.SkipWithError("case add failed");
  RunQuietly(state, "--data-dir " + dir + " case report 1 --pdf " + dir + "report.pdf");
}
BENCHMARK(BM_CaseReportPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

// case stats on state.range(0) cases with a judgement on every fifth (two features each, the
// states in turn): the judgements alone (/0), and with the cases of one category of four
// charted and compared with the base rates of 120 years of life charts (/1; the first run
// computes and remembers the base rates, the later ones read them).
void BM_CaseStats(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  const std::string dir = bench::FreshAppFolder("taiyi_cli_bench_stats" + std::to_string(cases));
  {
    MRecordBase store;
    store.Open(CaseDatabasePath(dir), dir, false);
    bench::AddSampleCases(store, 1, cases);
    static const char* const kBasis[] = {"条件:囚@1\n局:12", "遁:阳遁\n神:太乙@乾",
                                         "格局:无天之算\n主算:23"};
    store.Connect(true);
    for (int id = 5; id <= cases; id += 5) {
      const int n = id / 5;
      store.Execute(
          "insert into case_judgement(case_id, text, basis, state, settled_on, created, changed) "
          "values (?, '三年内迁居', ?, ?, '2024-01-01', '2024-01-01 00:00:00', "
          "'2024-01-01 00:00:00');",
          {SqlValue{true, id, {}}, SqlValue{false, 0, kBasis[n % 3]}, SqlValue{true, n % 4, {}}});
    }
    store.Disconnect();
  }
  RunQuietly(state, "--data-dir " + dir + " case stats" +
                        (state.range(1) != 0 ? " --category 文学家" : ""));
}
BENCHMARK(BM_CaseStats)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace taiyi
