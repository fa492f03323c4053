/*
 * Finds the stored cases whose computed chart meets a set of conditions. LoadCharts reads every
 * case from id 1 to PrimaryId over one connection, keeping each id with its chart inputs.
 * ChartFeaturesOfCases computes the features of those inputs in date order, on up to four threads
 * that each keep their own date service, while the calling thread reports progress and acts on
 * stop requests. SearchByChart then keeps the ids whose features meet the conditions, matching
 * results to ids by position.
 */
#include "store/chart_case_search.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <numeric>
#include <thread>
#include <tuple>

#include "calendar/date_service.h"

namespace taiyi {
namespace {

// Keeps each id beside its inputs, since the feature results are matched back to cases only by
// position.
struct StoredChart {
  std::int32_t id = 0;
  ChartRequest request;
};

// Ids that fail to load, such as gaps left by removed cases, are skipped, so out is in ascending
// id order but may be shorter than PrimaryId; a negative PrimaryId gives an empty list.
std::vector<StoredChart> LoadCharts(MRecordBase& store) {
  std::vector<StoredChart> out;
  const int n = store.PrimaryId();
  out.reserve(static_cast<std::size_t>(std::max(n, 0)));
  store.Connect();
  TRecordData r;
  for (int id = 1; id <= n; ++id)
    if (store.LoadCaseInBatch(id, r)) out.push_back({id, static_cast<const ChartRequest&>(r)});
  store.Disconnect();
  return out;
}

}  // namespace

bool ChartFeaturesOfCases(const std::vector<ChartRequest>& requests, const ChartSettings& settings,
                          std::vector<std::optional<ChartFeatures>>& features,
                          const ChartSearchProgress& progress, WorkProgress* work) {
  // Every slot starts as nullopt, so a case whose chart failed, or that was never reached because
  // of a stop, reads as having no features.
  features.assign(requests.size(), std::nullopt);
  if (work) work->Begin(static_cast<int>(requests.size()));
  // Charts in time order, so that each thread's date service keeps meeting the lunar years
  // it has just built.
  std::vector<std::size_t> order(requests.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // order holds request indices sorted by date: dates 1990-5-1, 1850-3-2 and 1990-1-9 give order
  // {1, 2, 0}. Equal dates may come in any order, which does not matter because each index is
  // written exactly once.
  std::sort(order.begin(), order.end(), [&requests](std::size_t a, std::size_t b) {
    const ChartRequest &x = requests[a], &y = requests[b];
    return std::tie(x.year, x.month, x.day) < std::tie(y.year, y.month, y.day);
  });
  std::atomic<std::size_t> done{0};
  std::atomic<bool> stop{false};
  // Works through positions begin..end of order and stores each result at the request's own index,
  // so the threads write disjoint slots. The stop flag is checked before each case.
  const auto run = [&](std::size_t begin, std::size_t end, MYiDateEx& dates) {
    for (std::size_t i = begin; i < end && !stop.load(std::memory_order_relaxed); ++i) {
      const ChartResult chart = ComputeChart(requests[order[i]], settings, dates);
      if (chart.ok) features[order[i]] = FeaturesOf(chart.chart);
      done.fetch_add(1, std::memory_order_relaxed);
    }
  };
  // hardware_concurrency may report 0, hence the floor of 1. Under 2000 cases one thread is used;
  // otherwise at most 4, so 10000 cases on 8 cores use 4.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = requests.size() < 2000 ? 1 : std::min<std::size_t>(cores, 4);
  std::vector<std::thread> workers;
  // One date service per thread, kept for all its cases: the terms and lunar years it
  // remembers serve the next ones.
  std::deque<MYiDateEx> dates(threads);
  // Thread t takes positions size*t/threads up to size*(t+1)/threads. With 10000 cases and 4
  // threads, thread 1 gets 2500..5000 and thread 3 gets 7500..10000, so the shares are contiguous
  // and cover every position.
  for (std::size_t t = 1; t < threads; ++t)
    workers.emplace_back(run, requests.size() * t / threads, requests.size() * (t + 1) / threads,
                         std::ref(dates[t]));
  // The calling thread takes the first share and reports the progress of all.
  const std::size_t firstEnd = requests.size() / threads;
  constexpr std::size_t kStep = 512;
  // The caller works in steps of 512 so that progress and stop are checked between steps; the
  // reported share counts cases finished by all threads.
  for (std::size_t b = 0; b < firstEnd && !stop; b += kStep) {
    run(b, std::min(firstEnd, b + kStep), dates[0]);
    if (progress && !progress(requests.empty() ? 1.0 : double(done) / double(requests.size())))
      stop = true;
    if (work) {
      // A stop request arriving through work sets the shared flag, which the other threads see
      // before their next case.
      work->done.store(static_cast<int>(done.load()));
      if (work->stop.load()) stop = true;
    }
  }
  // The workers refer to requests, features and dates in this frame, so they must be joined before
  // returning.
  for (std::thread& w : workers) w.join();
  return !stop;
}

bool SearchByChart(MRecordBase& store, const ChartSettings& settings,
                   const ChartConditions& conditions, std::vector<std::int32_t>& ids,
                   const ChartSearchProgress& progress, WorkProgress* work) {
  ids.clear();
  // Begin is called again with the case count inside ChartFeaturesOfCases.
  if (work) work->Begin(0);  // reading the cases: not counted
  const std::vector<StoredChart> cases = LoadCharts(store);
  std::vector<ChartRequest> requests;
  requests.reserve(cases.size());
  for (const StoredChart& c : cases) requests.push_back(c.request);
  std::vector<std::optional<ChartFeatures>> features;
  // When stopped, ids stays empty because it was cleared above.
  if (!ChartFeaturesOfCases(requests, settings, features, progress, work)) return false;
  // requests was built in cases' order, so features[i] belongs to cases[i] and ids come out
  // ascending.
  for (std::size_t i = 0; i < cases.size(); ++i)
    if (features[i] && Meets(*features[i], conditions)) ids.push_back(cases[i].id);
  return true;
}

}  // namespace taiyi
