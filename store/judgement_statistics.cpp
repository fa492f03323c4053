/*
 * Tallies judgement outcomes for each feature key named in a judgement's basis, optionally within
 * one family, and gives Wilson intervals for the share held. A judgement counts once for each key
 * it names, so the totals over all keys can exceed the number of judgements.
 */
#include "store/judgement_statistics.h"

#include <algorithm>
#include <map>

#include "chart/feature_keys.h"

namespace taiyi {

std::vector<FeatureJudgementStats> JudgementStatistics(const std::vector<Judgement>& judgements,
                                                       std::string_view family) {
  std::map<std::string, FeatureJudgementStats> byKey;
  for (const Judgement& j : judgements)
    for (const std::string& key : j.basis) {
      if (!family.empty() && FamilyOfKey(key) != family) continue;
      FeatureJudgementStats& s = byKey[key];
      // Any state other than held, partly or failed counts as pending.
      switch (j.state) {
        case kJudgementHeld:
          ++s.held;
          break;
        case kJudgementPartly:
          ++s.partly;
          break;
        case kJudgementFailed:
          ++s.failed;
          break;
        default:
          ++s.pending;
          break;
      }
    }
  std::vector<FeatureJudgementStats> out;
  out.reserve(byKey.size());
  for (auto& [key, s] : byKey) {
    s.key = key;
    const std::optional<FeatureKey> described = DescribeFeatureKey(key);
    s.family = described ? described->family : std::string(FamilyOfKey(key));
    s.caption = described ? described->caption : key;
    // The strict interval counts only held outcomes and the lenient one held plus partly, both
    // over the same Settled total.
    s.strict = WilsonInterval(s.held, s.Settled());
    s.lenient = WilsonInterval(s.held + s.partly, s.Settled());
    out.push_back(std::move(s));
  }
  // Most settled keys come first; stable_sort keeps the keys' alphabetical order among ties.
  std::stable_sort(out.begin(), out.end(),
                   [](const auto& a, const auto& b) { return a.Settled() > b.Settled(); });
  return out;
}

}  // namespace taiyi
