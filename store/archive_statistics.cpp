/*
 * Counts the outcome of judgements per feature, and optionally how the charts of the counted cases
 * stand against base rates. When the filter, an id list or compare needs them, LoadPassing reads
 * the cases that pass. Only the judgements of those cases are then kept. Compare computes each
 * case's chart features and groups them by chart kind with the span of their years. It then checks
 * each group against the cached base rates for that kind and span.
 */
#include "store/archive_statistics.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "chart/feature_keys.h"
#include "store/base_rate_cache.h"
#include "store/chart_case_search.h"

namespace taiyi {
namespace {

// The stored cases of the given ids that pass the filter.
bool LoadPassing(MRecordBase& store, const std::vector<std::int32_t>& ids,
                 const StatisticsFilter& filter, std::vector<TRecordData>& out) {
  // Connect returns 0 on success. Cases that fail to load are skipped without error, and the
  // result is Disconnect's.
  if (store.Connect() != 0) return false;
  TRecordData r;
  for (std::int32_t id : ids)
    if (store.LoadCaseInBatch(id, r) && filter.Passes(r)) out.push_back(r);
  return store.Disconnect();
}

bool Compare(MRecordBase& store, const ChartSettings& settings, const StatisticsFilter& filter,
             const std::vector<TRecordData>& cases, ArchiveStatistics& out,
             const BaseRateProgress& progress) {
  out.compared = true;
  out.cases = static_cast<std::int64_t>(cases.size());
  const std::vector<ChartRequest> requests(cases.begin(), cases.end());
  std::vector<std::optional<ChartFeatures>> features;
  if (!ChartFeaturesOfCases(requests, settings, features, progress)) return false;
  struct Group {
    int fromYear = 0, toYear = 0;
    std::vector<ChartFeatures> charts;
  };
  std::map<ChartKind, Group> groups;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // A case whose chart features could not be computed is counted as uncharted and joins no
    // group.
    if (!features[i]) {
      ++out.uncharted;
      continue;
    }
    // The first case of a kind seeds the year span, and later ones widen it: years 1990, 1985,
    // 2001 give 1985..2001.
    const auto [it, fresh] =
        groups.try_emplace(cases[i].kind, Group{cases[i].year, cases[i].year, {}});
    Group& g = it->second;
    g.fromYear = std::min<int>(g.fromYear, cases[i].year);
    g.toYear = std::max<int>(g.toYear, cases[i].year);
    g.charts.push_back(*features[i]);
  }
  const std::string cache = BaseRateCachePath(store.DbPath());
  // std::map keeps kinds in order, which gives kinds its order. Any base-rate failure abandons the
  // whole comparison.
  for (const auto& [kind, g] : groups) {
    FeatureBaseRates base;
    if (!CachedBaseRates(cache, kind, g.fromYear, g.toYear, settings, base, progress)) return false;
    out.kinds.push_back(CompareWithBase(kind, g.fromYear, g.toYear, g.charts, base, filter.family));
  }
  return true;
}

}  // namespace

std::vector<std::string> StatisticsFamilies() {
  std::vector<std::string> out;
  for (int flow = 0; flow <= 4; ++flow)
    for (std::string_view family : FeatureFamilies()) {
      // With a flow name "流年" and family "局" the entry is "流年·局". A flow with an empty name yields
      // the bare family.
      const std::string_view name = FlowKindName(flow);
      out.push_back(name.empty() ? std::string(family)
                                 : std::string(name) + "·" + std::string(family));
    }
  return out;
}

bool StatisticsFilter::Passes(const TRecordData& r) const {
  if (!categories.empty() &&
      std::find(categories.begin(), categories.end(), r.className) == categories.end())
    return false;
  // sex 1 admits only male records and 2 only the others.
  if (sex != 0 && r.male != (sex == 1)) return false;
  return !yearOn || (r.year >= yearFrom && r.year <= yearTo);
}

bool ComputeArchiveStatistics(MRecordBase& store, const ChartSettings& settings,
                              const StatisticsFilter& filter, bool compare, ArchiveStatistics& out,
                              const BaseRateProgress& progress,
                              const std::vector<std::int32_t>* ids) {
  out = {};
  std::vector<Judgement> judgements;
  if (!LoadAllJudgements(store, judgements)) return false;
  // The cases counted: every case, or those of the list, that pass the filter.  They are
  // read only when something depends on them.
  const bool readCases = compare || ids || filter.LimitsCases();
  std::vector<TRecordData> cases;
  if (readCases) {
    std::vector<std::int32_t> all;
    if (!ids) {
      std::vector<int> stored;
      if (!store.CaseIds(stored)) return false;
      all.assign(stored.begin(), stored.end());
    }
    // With an id list, only those ids are read, and they are still filtered.
    if (!LoadPassing(store, ids ? *ids : all, filter, cases)) return false;
    std::unordered_set<int> counted;
    for (const TRecordData& r : cases) counted.insert(r.id);
    // Judgements whose case was not counted are dropped, so both totals and the feature statistics
    // cover only the counted cases.
    std::erase_if(judgements,
                  [&counted](const Judgement& j) { return !counted.contains(j.caseId); });
  }
  out.judgements = static_cast<int>(judgements.size());
  out.settled =
      static_cast<int>(std::count_if(judgements.begin(), judgements.end(), [](const Judgement& j) {
        return j.state != kJudgementPending;
      }));
  out.features = JudgementStatistics(judgements, filter.family);
  // Whatever made Compare fail, the store's message becomes kMsgStatisticsStopped.
  if (compare && !Compare(store, settings, filter, cases, out, progress)) {
    store.SetLastMessage(kMsgStatisticsStopped);
    return false;
  }
  return true;
}

}  // namespace taiyi
