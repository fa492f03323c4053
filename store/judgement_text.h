// How a judgement reads in lists and reports: its period, its basis as captions, its state
// with the date settled, and the whole of it as one line.
#pragma once

#include <string>
#include <vector>

#include "store/case_judgements.h"

namespace taiyi {

// "2030-01-01 至 2030-06-30", "2030-01-01 起", "至 2030-06-30", "（无应期）".
std::string JudgementPeriodText(const Judgement& judgement);
// The captions of the basis joined by "、" (a key that names no feature as it is).
std::string JudgementBasisText(const Judgement& judgement);
// "待验", "应验（2031-02-03）".
std::string JudgementStateText(const Judgement& judgement);
// "三年内迁居　应期：…　依据：…　结果：…　备注：…" (basis and note only when there are).
std::string JudgementLine(const Judgement& judgement);
// How far a due date is from today: "已过 3 天", "今天到期", "还有 10 天".
std::string DueWhenText(int days);
// The lines of a report: "1. " + JudgementLine of each.
std::vector<std::string> JudgementReportLines(const std::vector<Judgement>& judgements);

}  // namespace taiyi
