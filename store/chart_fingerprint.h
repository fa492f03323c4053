// The fingerprint of a saved case's chart: its ju, the three counts, the deities of every
// position, the seven conditions and the count patterns, as computed when the case was saved,
// with the chart settings and the program version that computed it.  It is kept in the
// case-linked table case_fingerprint, so that a later version can show what it computes
// differently for the same case (chart_audit.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart/chart_computation.h"
#include "store/record_data.h"

namespace taiyi {

class MRecordBase;

// The table's name: one row per case (the newest replaces the earlier one).
inline constexpr char kFingerprintTable[] = "case_fingerprint";

// The version of this program ("1.3").
std::string_view ProgramVersion();

// Named fields in a fixed order: ("局", "阳遁12局"), ("主算", "25"), ("位置：子", "太乙、…"),
// ("条件：掩", "3宫"), ("格局", "上和数、…").
using ChartFingerprint = std::vector<std::pair<std::string, std::string>>;
ChartFingerprint FingerprintOf(const ComputedChart& chart);
std::string FormatFingerprint(const ChartFingerprint& fingerprint);
ChartFingerprint ParseFingerprint(std::string_view text);

// The chart inputs of a case (kind, moment, calendar, sex, place coordinates) as one text: a
// stored fingerprint counts only while its case still has these inputs.
std::string RequestKey(const ChartRequest& request);
// The chart settings that change a chart, as one text, and back (defaults where unreadable).
std::string SettingsKey(const ChartSettings& settings);
ChartSettings SettingsFromKey(std::string_view key);

struct FieldChange {
  std::string field;
  std::string before;
  std::string after;
};
// The fields whose values differ, in the order of after (fields only one side has count too).
std::vector<FieldChange> CompareFingerprints(const ChartFingerprint& before,
                                             const ChartFingerprint& after);

// Writes the fingerprint row of the stored case id (replacing its earlier one) inside the
// store's open write batch, with this program's version.  Nothing for an id no case has.
bool WriteFingerprintRow(MRecordBase& store, int id, const std::string& settings,
                         const std::string& request, const std::string& fingerprint);

// Remembers the chart of the stored case id as computed now, with the store's chart settings
// (dat/set.ini of its application folder).  False, with LastMessage set, when the chart
// cannot be computed or the row cannot be written; the case itself is not touched.
bool RecordChartFingerprint(MRecordBase& store, int id, const TRecordData& record);

}  // namespace taiyi
