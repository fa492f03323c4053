/*
 * Tests that FeatureKeysOf turns a ChartFeatures record into an ordered list of FeatureKey entries
 * (family, key, caption), that DescribeFeatureKey reads every such key back to the same entry and
 * refuses malformed keys, and that keys taken from a computed natal chart and its flow chart,
 * parsed as selection conditions, are met by the features they came from. Known supplies the fixed
 * feature set for the first two tests, and Keys reduces a list to its key strings so a whole list
 * compares in one expectation.
 */
#include "chart/feature_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "chart/flow_chart.h"
#include "chart/selection_conditions.h"

namespace taiyi {
namespace {

// 阴遁 12 局, gate 开, 囚 and 格 in palace 1, 无天之算, 太乙 on 乾 and 文昌 in the centre.
ChartFeatures Known() {
  ChartFeatures f;
  f.ju = 12;
  f.yang = false;
  f.gate = 0;
  // The three counts come out in this order as 主算:23, 客算:7 and 定算:15.
  f.counts = {23, 7, 15};
  // Each condition slot is {present, palace, life palace}; palace 1 shows as "@1" in the key and
  // "(一宫)" in the caption.
  f.conditions[kCondQiu] = {true, 1, kNoLifePalace};
  f.conditions[kCondGe] = {true, 1, kNoLifePalace};
  f.patterns[kNoHeaven] = true;
  // Every deity starts absent, so only 太乙 and 文昌 yield 神 keys.
  f.positions.fill(kDeityAbsent);
  f.positions[kTaiYi] = kPosQian;
  f.positions[kWenChang] = kPosCentre;
  return f;
}

std::vector<std::string> Keys(const std::vector<FeatureKey>& list) {
  std::vector<std::string> out;
  for (const FeatureKey& k : list) out.push_back(k.key);
  return out;
}

TEST(FeatureKeys, EveryFeatureOfAChartInFamilyOrder) {
  // Families come in a fixed order: 局, 遁, 门, conditions, patterns, deities, then the three counts.
  const std::vector<FeatureKey> keys = FeatureKeysOf(Known());
  EXPECT_EQ(Keys(keys), (std::vector<std::string>{"局:12", "遁:阴遁", "门:开", "条件:囚@1",
                                                  "条件:格@1", "格局:无天之算", "神:太乙@乾",
                                                  "神:文昌@中", "主算:23", "客算:7", "定算:15"}));
  // FeatureKey compares as {family, key, caption}, so these entries must match exactly.
  const FeatureKey want[] = {{"局", "局:12", "第12局"},
                             {"门", "门:开", "开门"},
                             {"条件", "条件:囚@1", "囚(一宫)"},
                             {"神", "神:太乙@乾", "太乙在乾"},
                             {"客算", "客算:7", "客算7"}};
  for (const FeatureKey& w : want) EXPECT_NE(std::find(keys.begin(), keys.end(), w), keys.end());

  // Without a gate there is no gate feature; a flow names its kind in the family.
  ChartFeatures noGate = Known();
  noGate.gate = kNoGate;
  // Dropping the gate removes the one 门 key, so the first condition moves from index 3 to index 2;
  // flow kind 1 prefixes the family with 流年· and the caption with "流年 ".
  const std::vector<FeatureKey> flow = FeatureKeysOf(noGate, 1);
  EXPECT_EQ(flow.size(), keys.size() - 1);
  EXPECT_EQ(flow[2], (FeatureKey{"流年·条件", "流年·条件:囚@1", "流年 囚(一宫)"}));
  // The family is recovered from the key string alone, prefix included.
  EXPECT_EQ(FamilyOfKey(flow[2].key), "流年·条件");
}

TEST(FeatureKeys, KeysReadBackToTheirFamilyAndCaption) {
  for (int flowKind = 0; flowKind <= 4; ++flowKind)
    for (const FeatureKey& k : FeatureKeysOf(Known(), flowKind)) {
      const std::optional<FeatureKey> back = DescribeFeatureKey(k.key);
      ASSERT_TRUE(back) << k.key;
      EXPECT_EQ(*back, k);
    }
  // Every deity at every position, every pattern and condition reads back.
  ChartFeatures all = Known();
  all.patterns.fill(true);
  // Each condition gets its own palace c + 1, so every palace number from 1 to kConditionCount is
  // read back.
  for (int c = 0; c < kConditionCount; ++c) all.conditions[c] = {true, c + 1, kNoLifePalace};
  for (int position = 0; position < kPositionCount; ++position) {
    // All deities share one position per pass, so the loop covers every deity at every position.
    for (int d = 0; d < kDeityCount; ++d) all.positions[d] = static_cast<int8_t>(position);
    for (const FeatureKey& k : FeatureKeysOf(all)) EXPECT_EQ(DescribeFeatureKey(k.key), k);
  }
  // Malformed keys: out-of-range ju numbers 0 and 73, a missing value, a place or palace outside
  // the tables, an unknown family or flow prefix, a trailing blank and a negative count.
  for (const char* bad : {"", "局", "局:0", "局:73", "门:开门", "条件:囚@0", "神:太乙",
                          "神:太乙@西", "流岁·局:3", "局:3 ", "星:太乙@乾", "主算:-1"})
    EXPECT_FALSE(DescribeFeatureKey(bad)) << bad;
  // The nine families are exactly those in Known's key list: 局, 遁, 门, 条件, 格局, 神, 主算, 客算 and 定算.
  EXPECT_EQ(FeatureFamilies().size(), 9u);
}

// On computed charts each condition, pattern, gate and deity key, read as the selection
// condition of its typed form, is met by the chart it came from.
TEST(FeatureKeys, ComputedChartsMeetTheirOwnKeys) {
  MYiDateEx dates;
  ChartRequest request;
  request.kind = ChartKind::kLife;
  request.SetDate(YiDate{1980, 5, 5, 10, 30});
  const ChartResult natal = ComputeChart(request, {}, dates);
  ASSERT_TRUE(natal.ok);
  // The flow chart is taken 9000 days after the natal chart's clock Julian day, with flow kind 1.
  const FlowResult flow =
      MakeFlowChart(natal.chart, natal.chart.moments.clockJulianDay + 9000, 1, dates);
  ASSERT_TRUE(flow.ok);
  for (const ChartFeatures& f : {FeaturesOf(natal.chart), FlowFeatures(flow.flow)}) {
    int deities = 0;
    for (const FeatureKey& k : FeatureKeysOf(f)) {
      // The value is everything after the first ':', e.g. "囚@1" from "条件:囚@1".
      const std::string value = k.key.substr(k.key.find(':') + 1);
      std::string error;
      ChartConditions c;
      bool parsed = true;
      // emplace_back adds a default condition, which the parser fills in place inside c.
      if (k.family == "条件") parsed = ParsePlacedCondition(value, c.with.emplace_back(), error);
      if (k.family == "门") parsed = ParseGate(value, c.gates.emplace_back(), error);
      if (k.family == "格局") parsed = ParseCountPattern(value, c.patterns.emplace_back(), error);
      if (k.family == "神") {
        parsed = ParseDeityPlace(value, c.deities.emplace_back(), error);
        ++deities;
      }
      ASSERT_TRUE(parsed) << k.key << error;
      EXPECT_TRUE(Meets(f, c)) << k.key;
    }
    // Each chart must yield more than ten deity keys, so the check cannot pass on an almost empty
    // chart.
    EXPECT_GT(deities, 10);
  }
}

}  // namespace
}  // namespace taiyi
