/*
 * Compares how often each chart feature occurs in a set of cases with its share among base charts.
 * CompareWithBase counts the cases' features and pairs each with its base share, expected count
 * and two-sided binomial p-value, then orders them by p-value. Ratio sets observed against
 * expected.
 */
#include "store/feature_representation.h"

#include <algorithm>
#include <limits>
#include <map>

#include "chart/feature_keys.h"
#include "store/share_statistics.h"

namespace taiyi {

// Observed 6 against expected 3 gives 2. With nothing expected, none observed gives 1 and any
// observed gives infinity.
double FeatureRepresentation::Ratio() const {
  if (expected > 0) return static_cast<double>(observed) / expected;
  return observed > 0 ? std::numeric_limits<double>::infinity() : 1.0;
}

KindRepresentation CompareWithBase(ChartKind kind, int fromYear, int toYear,
                                   const std::vector<ChartFeatures>& charts,
                                   const FeatureBaseRates& base, std::string_view family) {
  KindRepresentation out;
  out.kind = kind;
  out.fromYear = fromYear;
  out.toYear = toYear;
  out.cases = static_cast<std::int64_t>(charts.size());
  out.baseCharts = base.charts;
  const auto wanted = [family](std::string_view key) {
    return family.empty() || FamilyOfKey(key) == family;
  };
  // Every wanted base key starts at 0, so features the cases never show are tested too; the case
  // counts then fill in or add keys the base lacks. Keys are in map order, which stable_sort keeps
  // among equal p-values.
  std::map<std::string, std::int64_t> observed;
  for (const auto& [key, count] : base.counts)
    if (wanted(key)) observed[key] = 0;
  for (const auto& [key, count] : CountFeatures(charts).counts)
    if (wanted(key)) observed[key] = count;
  for (const auto& [key, count] : observed) {
    FeatureRepresentation f;
    f.key = key;
    const std::optional<FeatureKey> described = DescribeFeatureKey(key);
    f.family = described ? described->family : std::string(FamilyOfKey(key));
    f.caption = described ? described->caption : key;
    f.observed = count;
    f.baseShare = base.Share(key);
    // 200 cases and a base share of 0.05 give expected 10.
    f.expected = static_cast<double>(out.cases) * f.baseShare;
    f.pValue = BinomialTwoSidedP(count, out.cases, f.baseShare);
    out.features.push_back(std::move(f));
  }
  std::stable_sort(out.features.begin(), out.features.end(),
                   [](const auto& a, const auto& b) { return a.pValue < b.pValue; });
  return out;
}

}  // namespace taiyi
