// Base rates of chart features: for charts of one kind, the share of charts that have each
// feature among the charts of moments spread uniformly over a range of years.  A feature that
// a set of cases has far more or less often than its base rate is what is unusual about them.
//
// Year, month, day and hour charts: every period that begins in the years is counted once
// (the periods of one kind are of nearly equal length, so this is the share of moments).
// Life charts: a birth can fall at any minute, and the chart's features change with the day
// (or the two-hour period), so the moments are sampled systematically: about kLifeSamples
// minutes at one fixed step through the years, the step sharing no factor with 1440 so that
// every minute of the day is met equally often, men and women alternately.  With 100,000
// samples the standard error of a share is at most 0.16 percentage points: for any group of
// cases smaller than the sample the error of the expected count stays below the binomial
// spread of the group itself.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "chart/chart_features.h"
#include "chart/chart_request.h"

namespace taiyi {

inline constexpr std::int64_t kLifeSamples = 100000;

struct FeatureBaseRates {
  std::int64_t charts = 0;                     // charts counted
  std::map<std::string, std::int64_t> counts;  // feature key (feature_keys.h) -> charts with it

  // The share of charts with the feature; 0 when none has it or nothing was counted.
  double Share(const std::string& key) const;
};

// Called now and then with the share done (0..1); returning false stops the work, which then
// returns false.
using BaseRateProgress = std::function<bool(double done)>;

// The base rates of every feature of charts of the kind over the civil years fromYear ..
// toYear (astronomical numbering, both included, clamped to the calendar's range) under the
// settings; the clock moments are Beijing time at the standard meridian.  lifeSamples: about
// how many life charts are sampled.
bool ComputeBaseRates(ChartKind kind, int fromYear, int toYear, const ChartSettings& settings,
                      FeatureBaseRates& out, const BaseRateProgress& progress = {},
                      std::int64_t lifeSamples = kLifeSamples);

// The same counts for the given charts (those of a set of cases).
FeatureBaseRates CountFeatures(const std::vector<ChartFeatures>& charts);

}  // namespace taiyi
