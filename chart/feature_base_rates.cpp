/*
 * Counts, for charts of one kind over a span of years, how many charts carry each feature key.
 * Period charts come from SelectPeriods. Life charts are sampled at a fixed minute step by up to
 * four threads, each with its own date service and tally, and the tallies are merged only after
 * every thread has joined. FeatureTally groups identical charts under a byte string of their
 * features, so FeatureKeysOf runs once per distinct chart and not once per sample. A cancelled run
 * leaves the output reset and the caller's tally untouched.
 */
#include "chart/feature_base_rates.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <numeric>
#include <thread>
#include <unordered_map>
#include <vector>

#include "calendar/date_service.h"
#include "chart/chart_computation.h"
#include "chart/feature_keys.h"
#include "chart/period_selection.h"

namespace taiyi {
namespace {

constexpr int kFirstYear = -4712, kLastYear = 9999;

// Charts repeat: they are counted by what their feature keys are made of, and the keys are
// made once per distinct chart.
class FeatureTally {
 public:
  // The id packs every field FeatureKeysOf reads: each count takes two bytes, low then high (300
  // gives 0x2C, 0x01). A condition's palace is stored plus one, so an absent condition (0) differs
  // from one present at palace 0.
  void Add(const ChartFeatures& f) {
    std::string id;
    id.reserve(80);
    id.push_back(static_cast<char>(f.ju));
    id.push_back(static_cast<char>(f.yang));
    id.push_back(static_cast<char>(f.gate + 1));
    for (int count : {f.counts.host, f.counts.guest, f.counts.fixed}) {
      id.push_back(static_cast<char>(count & 0xff));
      id.push_back(static_cast<char>(count >> 8));
    }
    for (const ConditionFact& c : f.conditions)
      id.push_back(static_cast<char>(c.present ? c.palace + 1 : 0));
    for (bool p : f.patterns) id.push_back(static_cast<char>(p));
    for (int8_t p : f.positions) id.push_back(static_cast<char>(p));
    // The features are kept from the first chart with this id; later ones only raise its count.
    auto [it, added] = charts_.try_emplace(std::move(id), f, 0);
    ++it->second.second;
    ++total_;
  }
  void Merge(const FeatureTally& other) {
    for (const auto& [id, entry] : other.charts_) {
      auto [it, added] = charts_.try_emplace(id, entry.first, 0);
      it->second.second += entry.second;
    }
    total_ += other.total_;
  }
  // Each distinct chart adds its count to every one of its keys, so a chart seen 5 times adds 5 to
  // each. counts is cleared first, so out holds only this tally.
  void Into(FeatureBaseRates& out) const {
    out.charts = total_;
    out.counts.clear();
    for (const auto& [id, entry] : charts_)
      for (const FeatureKey& k : FeatureKeysOf(entry.first)) out.counts[k.key] += entry.second;
  }

 private:
  std::unordered_map<std::string, std::pair<ChartFeatures, std::int64_t>> charts_;
  std::int64_t total_ = 0;
};

bool PeriodRates(ChartKind kind, const YiDate& from, const YiDate& to,
                 const ChartSettings& settings, FeatureTally& tally,
                 const BaseRateProgress& progress) {
  PeriodSelection s;
  s.kind = kind;
  s.from = from;
  s.to = to;
  s.settings = settings;
  const SelectionResult r = SelectPeriods(s, progress);
  if (r.cancelled) return false;
  for (const SelectedPeriod& p : r.periods) tally.Add(p.features);
  return true;
}

// The sampling step in minutes: about that many samples, and no factor shared with 1440.
std::int64_t LifeStep(std::int64_t minutes, std::int64_t samples) {
  // 1440 is 2^5·3^2·5, so the step is raised until it is odd and no multiple of 3 or 5. For
  // example, 1000 minutes with 100 samples gives 10, which is raised to 11.
  std::int64_t step = std::max<std::int64_t>(1, minutes / std::max<std::int64_t>(1, samples));
  while (std::gcd(step, std::int64_t{1440}) != 1) ++step;
  return step;
}

bool LifeRates(std::int64_t first, std::int64_t last, std::int64_t wanted,
               const ChartSettings& settings, FeatureTally& tally,
               const BaseRateProgress& progress) {
  // The samples are first, first+step, … up to last; there is always at least one, because
  // ComputeBaseRates passes last ≥ first.
  const std::int64_t step = LifeStep(last - first + 1, wanted);
  const std::int64_t samples = (last - first) / step + 1;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::int64_t threads = std::min<std::int64_t>({cores, 4, samples});
  // One tally per thread, written only by that thread, so the loop needs no lock.
  std::deque<FeatureTally> tallies(threads);
  std::atomic<std::int64_t> done{0};
  std::atomic<bool> stop{false};
  // Each thread takes one stretch of time with its own date service, which keeps the lunar
  // years it has built for the next sample; the calling thread takes the first stretch and
  // reports the progress of all.
  const auto run = [&](std::int64_t t) {
    MYiDateEx dates;
    ChartRequest r;
    r.kind = ChartKind::kLife;
    // Thread t takes indices samples*t/threads up to samples*(t+1)/threads: 10 samples over 4
    // threads give 0–2, 2–5, 5–7 and 7–10.
    for (std::int64_t i = samples * t / threads, end = samples * (t + 1) / threads;
         i < end && !stop.load(std::memory_order_relaxed); ++i) {
      r.SetDate(MomentOfMinute(first + i * step));
      // The sex follows the sample index, not the thread, so the split does not change which
      // samples are male.
      r.male = i % 2 == 0;
      const ChartResult c = ComputeChart(r, settings, dates);
      // A chart that cannot be computed still advances progress but not the tally, so out.charts
      // counts only computed charts.
      if (c.ok) tallies[t].Add(FeaturesOf(c.chart));
      const std::int64_t n = done.fetch_add(1, std::memory_order_relaxed) + 1;
      // Only thread 0 calls progress, at its indices that are multiples of 1024, with the share
      // done by all threads. Returning false sets stop, which every thread reads before its next
      // sample.
      if (t == 0 && progress && i % 1024 == 0 && !progress(double(n) / double(samples)))
        stop = true;
    }
  };
  std::vector<std::thread> workers;
  for (std::int64_t t = 1; t < threads; ++t) workers.emplace_back(run, t);
  run(0);
  for (std::thread& w : workers) w.join();
  if (stop) return false;
  for (const FeatureTally& t : tallies) tally.Merge(t);
  return true;
}

}  // namespace

double FeatureBaseRates::Share(const std::string& key) const {
  const auto it = counts.find(key);
  return it == counts.end() || charts == 0 ? 0.0 : static_cast<double>(it->second) / double(charts);
}

FeatureBaseRates CountFeatures(const std::vector<ChartFeatures>& charts) {
  FeatureTally tally;
  for (const ChartFeatures& f : charts) tally.Add(f);
  FeatureBaseRates out;
  tally.Into(out);
  return out;
}

bool ComputeBaseRates(ChartKind kind, int fromYear, int toYear, const ChartSettings& settings,
                      FeatureBaseRates& out, const BaseRateProgress& progress,
                      std::int64_t lifeSamples) {
  // out is reset first, so it is empty on a false return. Years still reversed after clamping
  // return true with nothing counted.
  out = {};
  fromYear = std::clamp(fromYear, kFirstYear, kLastYear);
  toYear = std::clamp(toYear, kFirstYear, kLastYear);
  if (toYear < fromYear) return true;
  // The range runs from 1 January 00:00 of the first year to 31 December 23:59 of the last; life
  // sampling works in the minute numbers of these two moments.
  const YiDate from{static_cast<int16_t>(fromYear), 1, 1, 0, 0};
  const YiDate to{static_cast<int16_t>(toYear), 12, 31, 23, 59};
  FeatureTally tally;
  const bool finished =
      kind == ChartKind::kLife
          ? LifeRates(MinuteNumber(from), MinuteNumber(to), lifeSamples, settings, tally, progress)
          : PeriodRates(kind, from, to, settings, tally, progress);
  if (!finished) return false;
  tally.Into(out);
  return true;
}

}  // namespace taiyi
