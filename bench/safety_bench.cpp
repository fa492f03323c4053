// The safety net's figures: a daily automatic backup when nothing changed since the last one
// (time, and the disk it takes beyond the earlier backup), and the check of every stored chart
// against its fingerprint; each at 10,000 and 100,000 cases.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/support/sample_store.h"
#include "store/automatic_backup.h"
#include "store/chart_audit.h"
#include "store/comment_file.h"

namespace {

using namespace taiyi;
using bench::AddSampleCases;
using bench::FreshAppFolder;

// A store of n cases, the first n / 5 with a comment file.
std::string Filled(const std::string& name, int n) {
  const std::string dir = FreshAppFolder(name);
  MRecordBase store;
  store.Open(CaseDatabasePath(dir), dir, false);
  AddSampleCases(store, 0, n - 1);
  store.Connect();
  TRecordData r;
  for (int id = 1; id <= n / 5; ++id)
    if (store.LoadCaseInBatch(id, r))
      WriteCommentFromPlainText(store.CommentPath(r), r.remarkText, FileSync::kLater);
  store.Disconnect();
  return dir;
}

// Bytes of the files under dir that no other backup shares (a single link).
double OwnBytes(const std::string& dir) {
  namespace fs = std::filesystem;
  double bytes = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file() && fs::hard_link_count(entry.path()) == 1)
      bytes += static_cast<double>(entry.file_size());
  return bytes;
}

void BM_DailyBackupUnchanged(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string dir = Filled("taiyi-bench-autobackup", n);
  MRecordBase store;
  store.Open(CaseDatabasePath(dir), dir, false);
  const std::string root = dir + "自动备份/";
  std::time_t day = 1767225600;  // 2026-01-01
  MakeAutomaticBackup(store, root, BackupReason::kDaily, day);
  AutoBackupInfo made;
  for (auto _ : state) {
    day += 86400;
    MakeAutomaticBackup(store, root, BackupReason::kDaily, day, &made);
  }
  state.counters["comments"] = n / 5;
  state.counters["db_MB"] = static_cast<double>(FileSize(CaseDatabasePath(dir))) / 1e6;
  state.counters["extra_MB"] = OwnBytes(made.folder) / 1e6;
}
BENCHMARK(BM_DailyBackupUnchanged)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_AuditEveryChart(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::string dir = FreshAppFolder("taiyi-bench-audit");
  MRecordBase store;
  store.Open(CaseDatabasePath(dir), dir, false);
  AddSampleCases(store, 0, n - 1);
  AuditReport report;
  AuditCharts(store, report);  // the first fingerprints
  for (auto _ : state) AuditCharts(store, report);
  state.counters["changed"] = static_cast<double>(report.changed.size());
}
BENCHMARK(BM_AuditEveryChart)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
