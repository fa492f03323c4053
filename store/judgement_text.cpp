/*
 * Turns a judgement into the text that lists and reports show. The period, basis and state texts
 * are each built on their own, and JudgementLine joins them into one line. Parts that are empty
 * are left out. JudgementReportLines puts a number before each line.
 */
#include "store/judgement_text.h"

#include <optional>

#include "chart/feature_keys.h"

namespace taiyi {

std::string JudgementPeriodText(const Judgement& j) {
  // If both ends are empty, a fixed marker is shown. If only one end is empty, the period reads as
  // open on that side.
  if (j.periodFrom.empty() && j.periodTo.empty()) return "（无应期）";
  if (j.periodTo.empty()) return j.periodFrom + " 起";
  if (j.periodFrom.empty()) return "至 " + j.periodTo;
  return j.periodFrom + " 至 " + j.periodTo;
}

std::string JudgementBasisText(const Judgement& j) {
  std::string out;
  for (const std::string& key : j.basis) {
    if (!out.empty()) out += "、";
    // A key that DescribeFeatureKey does not recognise is shown as it is, so no basis entry drops
    // out of the text.
    const std::optional<FeatureKey> feature = DescribeFeatureKey(key);
    out += feature ? feature->caption : key;
  }
  return out;
}

std::string JudgementStateText(const Judgement& j) {
  std::string out(JudgementStateName(j.state));
  if (!j.settledOn.empty()) out += "（" + j.settledOn + "）";
  return out;
}

std::string JudgementLine(const Judgement& j) {
  std::string out = j.text + "　应期：" + JudgementPeriodText(j);
  if (!j.basis.empty()) out += "　依据：" + JudgementBasisText(j);
  out += "　结果：" + JudgementStateText(j);
  if (!j.note.empty()) out += "　备注：" + j.note;
  return out;
}

std::string DueWhenText(int days) {
  // A negative count means the date has passed: -3 gives "已过 3 天".
  if (days < 0) return "已过 " + std::to_string(-days) + " 天";
  return days == 0 ? "今天到期" : "还有 " + std::to_string(days) + " 天";
}

std::vector<std::string> JudgementReportLines(const std::vector<Judgement>& judgements) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < judgements.size(); ++i)
    out.push_back(std::to_string(i + 1) + ". " + JudgementLine(judgements[i]));
  return out;
}

}  // namespace taiyi
