// What came of the judgements, feature by feature: for every chart feature that settled
// judgements rest on, how many held (应验), held in part (部分应验) and failed (未应验), with
// 95 % Wilson intervals for the share that held.  A judgement resting on several features
// counts once for each of them.  The share that held is given twice, since a part is neither:
// strictly (部分应验 counted as not held) and leniently (部分应验 counted as held).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/case_judgements.h"
#include "store/share_statistics.h"

namespace taiyi {

// Below this many settled judgements a feature's share is marked as resting on too few.
inline constexpr int kFewSettled = 5;

struct FeatureJudgementStats {
  std::string key;        // feature key (chart/feature_keys.h)
  std::string family;     // its family
  std::string caption;    // as a reader names it; the key when it names no feature
  int held = 0;           // 应验
  int partly = 0;         // 部分应验
  int failed = 0;         // 未应验
  int pending = 0;        // 待验, not counted in the shares
  ShareInterval strict;   // share of 应验 among the settled
  ShareInterval lenient;  // share of 应验 or 部分应验 among the settled

  int Settled() const { return held + partly + failed; }
  bool TooFew() const { return Settled() < kFewSettled; }
};

// The statistics of the judgements' features whose family is family (every family when
// empty), most settled judgements first, then by key.
std::vector<FeatureJudgementStats> JudgementStatistics(const std::vector<Judgement>& judgements,
                                                       std::string_view family = {});

}  // namespace taiyi
