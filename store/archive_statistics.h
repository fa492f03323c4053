// The statistics of the archive as the 统计 window and `case stats` show them: what came of
// the judgements, feature by feature, and what is unusual about the charts of a set of cases
// against the base rates of their kind over their years.  Both are limited to the cases that
// pass the filter (and, when given, to a list of cases such as a search result).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/feature_representation.h"
#include "store/judgement_statistics.h"
#include "store/record_base.h"

namespace taiyi {

struct StatisticsFilter {
  std::vector<std::string> categories;  // exact category names; empty: every category
  int sex = 0;                          // 0 both, 1 男, 2 女
  bool yearOn = false;                  // stored years yearFrom..yearTo (astronomical)
  int yearFrom = 0;
  int yearTo = 0;
  std::string family;  // one feature family; empty for every family

  // Whether it limits the cases at all.
  bool LimitsCases() const { return !categories.empty() || sex != 0 || yearOn; }
  bool Passes(const TRecordData& record) const;
};

struct ArchiveStatistics {
  int judgements = 0;  // judgements of the cases counted, settled or not
  int settled = 0;
  std::vector<FeatureJudgementStats> features;
  bool compared = false;                  // whether the cases were compared with the base rates
  std::int64_t cases = 0;                 // cases compared
  std::int64_t uncharted = 0;             // of them, cases whose chart cannot be computed
  std::vector<KindRepresentation> kinds;  // one per chart kind among them, in kind order
};

// Every family the statistics can be limited to: the chart's own (局 遁 门 …) and then those
// of the four flows (流年·局 …).
std::vector<std::string> StatisticsFamilies();

inline constexpr char kMsgStatisticsStopped[] = "统计已取消。";

// Computes the statistics.  compare: also compare the cases' charts (under settings) with the
// base rates, remembered in the cache file beside the database.  ids: only these cases (a
// search result), nullptr for every case.  False with the store's LastMessage set when the
// store cannot be read or progress stopped the work (kMsgStatisticsStopped).
bool ComputeArchiveStatistics(MRecordBase& store, const ChartSettings& settings,
                              const StatisticsFilter& filter, bool compare, ArchiveStatistics& out,
                              const BaseRateProgress& progress = {},
                              const std::vector<std::int32_t>* ids = nullptr);

}  // namespace taiyi
