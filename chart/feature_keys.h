// The features of one chart as stable keys: what a judgement rests on and what the statistics
// group by.  A key is "family:value", the value in the typed form the selection conditions
// read ("条件:囚@1", "神:太乙@乾", "格局:无天之算", "门:开", "局:12", "遁:阳遁", "主算:23");
// a flow's features carry the flow kind in the family ("流年·条件:囚@1").  Keys are stored in
// the database, so their texts never change.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_features.h"

namespace taiyi {

struct FlowChart;

struct FeatureKey {
  std::string family;   // "条件", "流年·条件"
  std::string key;      // "条件:囚@1"
  std::string caption;  // "囚(一宫)", "流年 囚(一宫)"
  friend bool operator==(const FeatureKey&, const FeatureKey&) = default;
};

// The families of a chart's own features, in the order FeatureKeysOf lists them:
// 局 遁 门 条件 格局 神 主算 客算 定算.
std::span<const std::string_view> FeatureFamilies();

// "流年" … "流时" for flow kinds 1..4; empty otherwise.
std::string_view FlowKindName(int flowKind);

// Every feature of the chart, family by family in FeatureFamilies order; flowKind 1..4 puts
// the flow's name before each family (0: the chart itself).  The gate only when the chart has
// one; a deity only where it stands.
std::vector<FeatureKey> FeatureKeysOf(const ChartFeatures& features, int flowKind = 0);

// The features of a flow chart as one chart: its ju, 遁, gate and counts, and the conditions,
// count patterns and positions of the flow's own deities.
ChartFeatures FlowFeatures(const FlowChart& flow);

// Family and caption of a stored key; nullopt when the key is not one FeatureKeysOf makes.
std::optional<FeatureKey> DescribeFeatureKey(std::string_view key);

// The family part of a key ("流年·条件" of "流年·条件:囚@1"); the whole text without ':'.
std::string_view FamilyOfKey(std::string_view key);

}  // namespace taiyi
