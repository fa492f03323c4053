// The statistics of the archive written out: one JSON document (what `case stats --json`
// prints and the 统计 window exports) and one CSV table (RFC 4180, a row per feature, the
// first column telling judgement rows from comparison rows).  Years are those users read.
#pragma once

#include <string>
#include <string_view>

#include "store/archive_statistics.h"

namespace taiyi {

// How the intervals and the p-values are computed, in words, as both exports state them.
inline constexpr std::string_view kIntervalMethod =
    "Wilson 95% 区间；严格：只算应验；宽松：部分应验也算应验；已验少于 5 条者标为样本太少";
inline constexpr std::string_view kBaseMethod =
    "同类盘在相同年份内均匀分布的时刻：年月日时局为每一局；命局为约 10 万个等间隔出生时刻的抽样";
inline constexpr std::string_view kTooFew = "样本太少";

// The document, indented by two spaces, with a final line break.
std::string StatisticsJsonText(const ArchiveStatistics& statistics, const StatisticsFilter& filter);
// The table with its header line; lines end with CR LF.
std::string StatisticsCsv(const ArchiveStatistics& statistics);

// A CSV field: the text as it is, or quoted with its quotes doubled when it holds a comma, a
// quote or a line break.
std::string CsvQuoted(std::string_view text);

}  // namespace taiyi
