// What the earlier versions of the cases cost: 10 saves of every case of a store of 10,000
// and of 100,000 cases, each save keeping the case as it was (every other save also replaces
// the comment, so that version keeps the comment's bytes).  Reports the time of the saves
// and the database's size before and after (MB), with the growth per case.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/support/sample_store.h"
#include "platform/file_util.h"
#include "store/case_versions.h"
#include "store/comment_file.h"
#include "store/rtf_writer.h"

namespace {

using namespace taiyi;
using bench::AddSampleCases;
using bench::FreshAppFolder;

constexpr int kSaves = 10;
constexpr int kChunk = 2000;  // saves of this many cases in one transaction

double Megabytes(const std::string& path) {
  return static_cast<double>(FileSize(path)) / (1024.0 * 1024.0);
}

void BM_TenSavesOfEveryCase(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string dir = FreshAppFolder("taiyi-bench-versions");
    MRecordBase store;
    store.Open(CaseDatabasePath(dir), dir, false);
    AddSampleCases(store, 1, cases);
    // Every case's comment: a file of some 600 bytes (one file named by all cases: the bytes
    // kept are the same as with a file each).
    store.Connect(true);
    for (int id = 1; id <= cases; ++id) {
      TRecordData r;
      store.LoadCaseInBatch(id, r);
      r.remarkFile = "评语";
      store.UpdateCaseInBatch(id, r);
    }
    store.Disconnect();
    const std::string text =
        "命主一生平顺，早年辛劳，中年得贵人扶持，晚年有福。\n太乙在三宫，主客算俱和，"
        "文昌始击同宫，宜守不宜攻。\n大游小游皆不犯，岁计吉。";
    WriteFileAtomic(CommentFilePath(dir, "评语"), PlainTextToRtf(text));
    const std::string newComment = PlainTextToRtf(text + "\n又记。");
    const double before = Megabytes(store.DbPath());
    state.ResumeTiming();

    for (int first = 1; first <= cases; first += kChunk) {
      store.Connect(true);
      for (int id = first; id < first + kChunk && id <= cases; ++id) {
        TRecordData present;
        store.LoadCaseInBatch(id, present);
        for (int save = 0; save < kSaves; ++save) {
          TRecordData changed = present;
          changed.hour = static_cast<std::int16_t>(save);
          UpdateCaseKeepingVersionInBatch(store, present, changed,
                                          save % 2 == 0 ? &newComment : nullptr, 50);
          present = changed;
        }
      }
      store.Disconnect();
    }

    state.PauseTiming();
    const double after = Megabytes(store.DbPath());
    state.counters["MB_without_versions"] = before;
    state.counters["MB_with_versions"] = after;
    state.counters["bytes_per_case"] = (after - before) * 1024.0 * 1024.0 / cases;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TenSavesOfEveryCase)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
