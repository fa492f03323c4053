/*
 * Turns chart features into keys and reads stored keys back. Each family has a builder that gives
 * the value's text after ':' together with its caption. MakeKey puts the optional flow name and
 * '·' before the family, and the flow name and a space before the caption. DescribeFeatureKey goes
 * the other way: it strips a flow prefix, finds the family in kFamilies, parses the value through
 * the selection-condition parsers into the same builders, and rebuilds the key with MakeKey.
 */
#include "chart/feature_keys.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "chart/analysis_texts.h"
#include "chart/flow_chart.h"
#include "chart/selection_conditions.h"

namespace taiyi {
namespace {

// The enumerators are indices into kFamilies, so both must keep the same order.
enum Family : int { kJu, kDun, kGate, kCondition, kPattern, kDeity, kHost, kGuest, kFixed };

constexpr std::array<std::string_view, 9> kFamilies = {"局", "遁",   "门",   "条件", "格局",
                                                       "神", "主算", "客算", "定算"};
constexpr std::array<std::string_view, 4> kFlowNames = {"流年", "流月", "流日", "流时"};
constexpr std::string_view kFlowJoin = "·";

// One feature: the family and the value in its typed form, with the caption.
struct Value {
  std::string text;
  std::string caption;
};

Value JuValue(int ju) {
  return {std::to_string(ju), "第" + std::to_string(ju) + "局"};
}

Value DunValue(bool yang) {
  const std::string name = yang ? "阳遁" : "阴遁";
  return {name, name};
}

Value GateValue(int gate) {
  const std::string name(GateName(gate));
  return {name, name + "门"};
}

// Palace 0 gives the bare condition name. Any other palace adds "@" and the number to the text,
// and the palace's name in brackets to the caption: "囚@1", "囚(一宫)".
Value ConditionValue(int condition, int palace) {
  std::string text(ConditionName(condition));
  std::string caption = text;
  if (palace != 0) {
    text += "@" + std::to_string(palace);
    caption += "(" + std::string(PalaceNumberName(palace)) + ")";
  }
  return {text, caption};
}

Value PatternValue(int pattern) {
  const std::string name(CountPatternName(pattern));
  return {name, name};
}

Value DeityValue(int deity, int position) {
  const std::string name(DeityFullName(static_cast<DeityCode>(deity)));
  const std::string place(PositionName(position));
  return {name + "@" + place, name + "在" + place};
}

// Used for the three count families: a host count of 23 gives "23" with the caption "主算23".
Value CountValue(int family, int count) {
  return {std::to_string(count), std::string(kFamilies[family]) + std::to_string(count)};
}

// Flow kind 1 with the condition family gives "流年·条件"; kind 0 gives the family name alone.
std::string FamilyName(int family, int flowKind) {
  const std::string_view flow = FlowKindName(flowKind);
  std::string out;
  if (!flow.empty()) out.append(flow).append(kFlowJoin);
  return out.append(kFamilies[family]);
}

FeatureKey MakeKey(int family, int flowKind, Value value) {
  FeatureKey k;
  k.family = FamilyName(family, flowKind);
  k.key = k.family + ":" + value.text;
  const std::string_view flow = FlowKindName(flowKind);
  k.caption = flow.empty() ? std::move(value.caption) : std::string(flow) + " " + value.caption;
  return k;
}

// The whole text must be a decimal number from low to high. Any trailing character leaves ptr
// short of end, and an empty text fails.
bool ParseCount(std::string_view text, int low, int high, int& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return !text.empty() && ec == std::errc{} && ptr == end && out >= low && out <= high;
}

// The value of a family read back from its typed form; nullopt when it is none.
std::optional<Value> ParseValue(int family, std::string_view text) {
  // The parsers' error texts are dropped; any value that fails to parse yields nullopt.
  std::string error;
  int n = 0;
  switch (family) {
    case kJu:
      // Ju numbers are accepted from 1 to 72.
      if (ParseCount(text, 1, 72, n)) return JuValue(n);
      break;
    case kDun:
      if (text == "阳遁" || text == "阴遁") return DunValue(text == "阳遁");
      break;
    case kGate:
      if (ParseGate(text, n, error)) return GateValue(n);
      break;
    case kCondition: {
      PlacedCondition c;
      if (ParsePlacedCondition(text, c, error)) return ConditionValue(c.condition, c.palace);
      break;
    }
    case kPattern:
      if (ParseCountPattern(text, n, error)) return PatternValue(n);
      break;
    case kDeity: {
      DeityPlace d;
      if (ParseDeityPlace(text, d, error)) return DeityValue(d.deity, d.position);
      break;
    }
    default:
      // The host, guest and fixed counts are accepted from 0 to 999.
      if (ParseCount(text, 0, 999, n)) return CountValue(family, n);
      break;
  }
  return std::nullopt;
}

}  // namespace

std::span<const std::string_view> FeatureFamilies() {
  return kFamilies;
}

std::string_view FlowKindName(int flowKind) {
  return flowKind >= 1 && flowKind <= 4 ? kFlowNames[flowKind - 1] : std::string_view{};
}

std::vector<FeatureKey> FeatureKeysOf(const ChartFeatures& f, int flowKind) {
  std::vector<FeatureKey> out;
  out.push_back(MakeKey(kJu, flowKind, JuValue(f.ju)));
  out.push_back(MakeKey(kDun, flowKind, DunValue(f.yang)));
  if (f.gate != kNoGate) out.push_back(MakeKey(kGate, flowKind, GateValue(f.gate)));
  for (int c = 0; c < kConditionCount; ++c)
    if (f.conditions[c].present)
      out.push_back(MakeKey(kCondition, flowKind, ConditionValue(c, f.conditions[c].palace)));
  for (int p = 0; p < kCountPatternCount; ++p)
    if (f.patterns[p]) out.push_back(MakeKey(kPattern, flowKind, PatternValue(p)));
  for (int d = 0; d < kDeityCount; ++d)
    if (f.positions[d] != kDeityAbsent)
      out.push_back(MakeKey(kDeity, flowKind, DeityValue(d, f.positions[d])));
  out.push_back(MakeKey(kHost, flowKind, CountValue(kHost, f.counts.host)));
  out.push_back(MakeKey(kGuest, flowKind, CountValue(kGuest, f.counts.guest)));
  out.push_back(MakeKey(kFixed, flowKind, CountValue(kFixed, f.counts.fixed)));
  return out;
}

ChartFeatures FlowFeatures(const FlowChart& flow) {
  ChartFeatures f;
  f.ju = flow.ju.ju;
  f.yang = flow.ju.yang;
  f.gate = flow.ju.hasGate ? flow.ju.gate : kNoGate;
  f.counts = flow.counts;
  f.conditions = PeriodConditions(flow.facts);
  // Count patterns are recomputed from the flow's host and guest counts and its kWenChang fact.
  f.patterns = ComputeCountPatterns(flow.counts.host, flow.counts.guest, flow.facts[kWenChang]);
  f.positions.fill(kDeityAbsent);
  // The flow entries of every position are scanned. A code at or past kDeityCount is skipped, and
  // a deity listed at several positions keeps the last one.
  for (int i = 0; i < kPositionCount; ++i)
    for (DeityCode code : FlowEntries(flow.positions[i]))
      if (code < kDeityCount) f.positions[code] = static_cast<int8_t>(i);
  return f;
}

std::string_view FamilyOfKey(std::string_view key) {
  // Without ':', find gives npos and substr returns the whole key.
  return key.substr(0, key.find(':'));
}

std::optional<FeatureKey> DescribeFeatureKey(std::string_view key) {
  // The first ':' splits the family from the value; any later ':' stays in the value.
  const std::size_t colon = key.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  std::string_view family = key.substr(0, colon);
  int flowKind = 0;
  // Every flow prefix found is stripped in turn. A key carrying two prefixes either leaves an
  // unknown family or fails the equality check below.
  for (int k = 1; k <= 4; ++k) {
    const std::string prefix = std::string(FlowKindName(k)) + std::string(kFlowJoin);
    if (family.starts_with(prefix)) {
      flowKind = k;
      family.remove_prefix(prefix.size());
    }
  }
  const auto found = std::find(kFamilies.begin(), kFamilies.end(), family);
  if (found == kFamilies.end()) return std::nullopt;
  std::optional<Value> value =
      ParseValue(static_cast<int>(found - kFamilies.begin()), key.substr(colon + 1));
  if (!value) return std::nullopt;
  FeatureKey out = MakeKey(static_cast<int>(found - kFamilies.begin()), flowKind, *value);
  // Only the form FeatureKeysOf writes ("门:开", not "门:开门") names a stored feature.
  if (out.key != key) return std::nullopt;
  return out;
}

}  // namespace taiyi
