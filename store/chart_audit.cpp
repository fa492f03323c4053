/*
 * Recomputes every stored case's chart and compares it with the fingerprint stored for the same
 * inputs. LoadAuditCases reads the cases and the fingerprint rows in one read batch. AuditAll
 * computes the charts on up to four threads, each case filling its own AuditCase. AuditCharts then
 * sorts the results into the report, and when some cases had no fingerprint,
 * StoreFirstFingerprints writes theirs in one write batch. AuditSummary and AuditReportText turn a
 * report into text.
 */
#include "store/chart_audit.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <numeric>
#include <thread>
#include <tuple>
#include <unordered_map>

#include "calendar/date_service.h"
#include "store/record_base.h"
#include "store/store_messages.h"
#include "store/work_progress.h"

namespace taiyi {
namespace {

// One case_fingerprint row: the program version, settings key and request key it was made with,
// and the fingerprint text.
struct StoredFingerprint {
  std::string version;
  std::string settings;
  std::string request;
  std::string fingerprint;
};

struct AuditCase {
  int id = 0;
  TRecordData record;
  // The pointer points into the map that LoadAuditCases filled, so that map must outlive the
  // cases.
  const StoredFingerprint* stored = nullptr;  // null when it has none for its inputs
  // Results.
  std::string error;
  std::vector<FieldChange> changes;
  std::string fresh;  // the fingerprint to store, for a case that had none
};

bool LoadAuditCases(MRecordBase& store, std::vector<AuditCase>& cases,
                    std::unordered_map<int, StoredFingerprint>& stored) {
  if (store.Connect() != SQLITE_OK) {
    store.Disconnect();
    store.SetLastMessage(kMsgCannotOpenDatabase);
    return false;
  }
  std::vector<int> ids;
  TContentValues rows;
  bool ok = store.CaseIds(ids);
  // A store of an older version has no fingerprints yet.
  if (ok && store.TableExists(kFingerprintTable))
    ok = store.Query(
        "select case_id, version, settings, request, fingerprint from "
        "case_fingerprint order by row_id;",
        {}, rows);
  for (TMapValue& row : rows) {
    // Rows come in row_id order, so a case with several rows ends up with its last written one.
    StoredFingerprint& f = stored[std::atoi(row["case_id"].c_str())];
    f = {std::move(row["version"]), std::move(row["settings"]), std::move(row["request"]),
         std::move(row["fingerprint"])};
  }
  cases.reserve(ids.size());
  for (const int id : ids) {
    AuditCase c;
    c.id = id;
    if (!store.LoadCaseInBatch(id, c.record)) continue;
    const auto it = stored.find(id);
    // A fingerprint made for other inputs is ignored: the case is audited as one without a
    // fingerprint and gets a fresh one.
    if (it != stored.end() && it->second.request == RequestKey(c.record)) c.stored = &it->second;
    cases.push_back(std::move(c));
  }
  store.Disconnect();
  return ok;
}

void AuditOne(AuditCase& c, const ChartSettings& current, MYiDateEx& dates) {
  // When a fingerprint exists, its own settings are used, so a change of the current settings is
  // not reported as a change of the chart.
  const ChartSettings settings = c.stored ? SettingsFromKey(c.stored->settings) : current;
  const ChartResult chart = ComputeChart(c.record, settings, dates);
  if (!chart.ok) {
    c.error = chart.error;
    return;
  }
  const ChartFingerprint now = FingerprintOf(chart.chart);
  if (c.stored)
    c.changes = CompareFingerprints(ParseFingerprint(c.stored->fingerprint), now);
  else
    c.fresh = FormatFingerprint(now);
}

// The charts computed on up to four threads, in time order (each thread's date service keeps
// meeting the lunar years it has just built).  False when a stop was asked for.
bool AuditAll(std::vector<AuditCase>& cases, const ChartSettings& current, WorkProgress* work) {
  std::vector<std::size_t> order(cases.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Only the index order is sorted; cases keeps its own order, which the report follows.
  std::sort(order.begin(), order.end(), [&cases](std::size_t a, std::size_t b) {
    const TRecordData &x = cases[a].record, &y = cases[b].record;
    return std::tie(x.year, x.month, x.day) < std::tie(y.year, y.month, y.day);
  });
  std::atomic<bool> stop{false};
  const auto run = [&](std::size_t begin, std::size_t end, MYiDateEx& dates) {
    for (std::size_t i = begin; i < end && !stop.load(std::memory_order_relaxed); ++i) {
      AuditOne(cases[order[i]], current, dates);
      if (work) work->Step();
      // A thread that sees the work's stop sets the shared flag, and every thread then ends before
      // its next case.
      if (work && work->stop.load()) stop = true;
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  // Fewer than 2000 cases run on the calling thread alone. With 5000 cases and 4 threads, this
  // thread takes 0–1250 and the workers take 1250–2500, 2500–3750 and 3750–5000, each with its own
  // date service.
  const std::size_t threads = cases.size() < 2000 ? 1 : std::min<std::size_t>(cores, 4);
  std::deque<MYiDateEx> dates(threads);
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(run, cases.size() * t / threads, cases.size() * (t + 1) / threads,
                         std::ref(dates[t]));
  run(0, cases.size() / threads, dates[0]);
  for (std::thread& w : workers) w.join();
  return !stop;
}

// The first fingerprints, in one transaction; only for cases still stored, and not at all when
// the store was renumbered meanwhile.
bool StoreFirstFingerprints(MRecordBase& store, const std::vector<AuditCase>& cases,
                            const ChartSettings& current) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  if (store.Connect(true) != SQLITE_OK) {
    store.Abandon();
    return false;
  }
  // After a renumbering the ids may name other cases, so nothing is written and the call still
  // returns true.
  if (store.GenerationChanged()) {
    store.Disconnect();
    return true;
  }
  // Fresh fingerprints were computed with the current settings, so that key is stored with them.
  const std::string settings = SettingsKey(current);
  for (const AuditCase& c : cases) {
    if (c.fresh.empty()) continue;
    if (!WriteFingerprintRow(store, c.id, settings, RequestKey(c.record), c.fresh)) {
      store.Abandon();
      return false;
    }
  }
  return store.Disconnect();
}

}  // namespace

bool AuditCharts(MRecordBase& store, AuditReport& report, WorkProgress* work) {
  report = AuditReport{};
  store.SetLastMessage("");
  if (work) work->Begin(0);
  std::vector<AuditCase> cases;
  std::unordered_map<int, StoredFingerprint> stored;
  if (!LoadAuditCases(store, cases, stored)) return false;
  const ChartSettings current = ReadChartSettings(store.AppDir() + "dat/set.ini");
  if (work) work->Begin(static_cast<int>(cases.size()));
  if (!AuditAll(cases, current, work)) {
    store.SetLastMessage(kMsgWorkStopped);
    return false;
  }
  for (AuditCase& c : cases) {
    ++report.checked;
    // A case without a matching fingerprint is reported with this program's version.
    const std::string version = c.stored ? c.stored->version : std::string(ProgramVersion());
    // An error puts a case in failed, changes put it in changed, and a fresh fingerprint counts
    // it; a case matching its fingerprint adds only to checked.
    if (!c.error.empty())
      report.failed.push_back({c.id, c.record.name, version, {}, c.error});
    else if (!c.changes.empty())
      report.changed.push_back({c.id, c.record.name, version, std::move(c.changes), {}});
    else if (!c.fresh.empty())
      ++report.fingerprinted;
  }
  if (report.fingerprinted > 0 && !StoreFirstFingerprints(store, cases, current)) {
    // A failure that set no message gets the save message.
    if (store.LastMessage().empty()) store.SetLastMessage(kMsgCannotSaveCase);
    return false;
  }
  return true;
}

std::string AuditSummary(const AuditReport& report) {
  // With 120 checked, 3 changed and 5 fingerprinted, the text is 共核对 120 个案例：3 个案例的星盘与保存时不同；5
  // 个案例第一次记下星盘。
  std::string text = "共核对 " + std::to_string(report.checked) + " 个案例：";
  if (report.changed.empty())
    text += "星盘都与保存时相同";
  else
    text += std::to_string(report.changed.size()) + " 个案例的星盘与保存时不同";
  if (report.fingerprinted > 0)
    text += "；" + std::to_string(report.fingerprinted) + " 个案例第一次记下星盘";
  if (!report.failed.empty())
    text += "；" + std::to_string(report.failed.size()) + " 个案例无法起盘";
  return text + "。";
}

std::string AuditReportText(const AuditReport& report) {
  std::string text;
  for (const AuditEntry& e : report.changed) {
    text += std::to_string(e.id) + "\t" + e.name + "（" + e.version + " 版保存）\n";
    for (const FieldChange& c : e.changes)
      text += "    " + c.field + "：" + c.before + " → " + c.after + "\n";
  }
  for (const AuditEntry& e : report.failed)
    text += std::to_string(e.id) + "\t" + e.name + "：" + e.error + "\n";
  return text + AuditSummary(report) + "\n";
}

}  // namespace taiyi
