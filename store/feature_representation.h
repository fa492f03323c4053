// Which chart features a set of cases has more or less often than charts at large: for every
// feature of one family (or all), the cases observed with it against the number expected from
// its base rate (feature_base_rates.h), their ratio and the exact binomial p-value.  Every
// feature the base rates or the cases know is tested, and the count tested is kept, so that a
// reader can weigh the smallest p-values against the number of comparisons.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_features.h"
#include "chart/feature_base_rates.h"

namespace taiyi {

struct FeatureRepresentation {
  std::string key;
  std::string family;
  std::string caption;
  std::int64_t observed = 0;  // cases with the feature
  double baseShare = 0;       // share of the base charts with it
  double expected = 0;        // cases × baseShare
  double pValue = 1;          // BinomialTwoSidedP(observed, cases, baseShare)

  // observed / expected; infinity when a feature the base never has is observed.
  double Ratio() const;
};

struct KindRepresentation {
  ChartKind kind = ChartKind::kLife;
  int fromYear = 0;  // the years of the cases and of the base charts (astronomical)
  int toYear = 0;
  std::int64_t cases = 0;
  std::int64_t baseCharts = 0;
  // Every feature tested, smallest p-value first.
  std::vector<FeatureRepresentation> features;
};

// The cases' charts (all of the kind) against the base rates of that kind over their years.
KindRepresentation CompareWithBase(ChartKind kind, int fromYear, int toYear,
                                   const std::vector<ChartFeatures>& charts,
                                   const FeatureBaseRates& base, std::string_view family = {});

}  // namespace taiyi
