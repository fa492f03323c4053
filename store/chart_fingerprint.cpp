/*
 * Builds, stores and compares the fingerprints of case charts. FingerprintOf turns a computed
 * chart into ordered field and value pairs; FormatFingerprint writes them as tab-separated lines
 * and ParseFingerprint reads them back. RequestKey and SettingsKey record the inputs and settings
 * a fingerprint came from, and SettingsFromKey restores the settings. RecordChartFingerprint
 * computes a case's chart with the settings in the application's set.ini and writes the row
 * through WriteFingerprintRow, either inside the caller's open batch or in a batch of its own
 * under the shared lock.
 */
#include "store/chart_fingerprint.h"

#include <cstdio>
#include <map>
#include <sstream>

#include "calendar/date_service.h"
#include "chart/conditions.h"
#include "chart/count_patterns.h"
#include "chart/life_palaces.h"
#include "platform/ini_file.h"
#include "program_version.h"
#include "store/record_base.h"
#include "store/store_messages.h"

namespace taiyi {
namespace {

// kNone is the value of an empty list or an absent condition, so no field ends up with an empty
// value.
constexpr char kListSeparator[] = "、";
constexpr char kNone[] = "无";

// For {"a", "b"} this gives a, the separator, then b; a single part stands alone, and an empty
// list gives kNone.
std::string Joined(const std::vector<std::string>& parts) {
  if (parts.empty()) return kNone;
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : kListSeparator) + part;
  return text;
}

// Gives the palace number with the palace suffix, followed by the life palace name only when one
// is set.
std::string ConditionText(const ConditionFact& fact) {
  if (!fact.present) return kNone;
  std::string text = std::to_string(fact.palace) + "宫";
  if (fact.lifePalace != kNoLifePalace) text += std::string(LifePalaceName(fact.lifePalace));
  return text;
}

}  // namespace

std::string_view ProgramVersion() {
  return TAIYI_VERSION;
}

// The field order set here is the order FormatFingerprint writes and CompareFingerprints reports
// in: ju, three counts, one field per position, one per condition, then the patterns.
ChartFingerprint FingerprintOf(const ComputedChart& chart) {
  ChartFingerprint f;
  f.emplace_back("局",
                 std::string(chart.ju.yang ? "阳遁" : "阴遁") + std::to_string(chart.ju.ju) + "局");
  f.emplace_back("主算", std::to_string(chart.counts.host));
  f.emplace_back("客算", std::to_string(chart.counts.guest));
  f.emplace_back("定算", std::to_string(chart.counts.fixed));
  for (int p = 0; p < kPositionCount; ++p) {
    std::vector<std::string> deities;
    for (const DeityCode code : NatalEntries(chart.natal[p]))
      deities.emplace_back(DeityFullName(code));
    f.emplace_back("位置：" + std::string(PositionName(p)), Joined(deities));
  }
  for (int c = 0; c < kConditionCount; ++c)
    f.emplace_back("条件：" + std::string(ConditionName(c)), ConditionText(chart.conditions[c]));
  std::vector<std::string> patterns;
  for (int p = 0; p < kCountPatternCount; ++p)
    if (chart.patterns[p]) patterns.emplace_back(CountPatternName(p));
  f.emplace_back("格局", Joined(patterns));
  return f;
}

// ParseFingerprint splits at newlines and at the first tab, so a field name holding a tab or a
// value holding a newline would not read back the same.
std::string FormatFingerprint(const ChartFingerprint& fingerprint) {
  std::string text;
  for (const auto& [field, value] : fingerprint) text += field + "\t" + value + "\n";
  return text;
}

// "a\tb\nc\td" gives (a, b) and (c, d). Lines without a tab, blank ones included, are dropped;
// later tabs stay in the value; a last line without a newline is still read.
ChartFingerprint ParseFingerprint(std::string_view text) {
  ChartFingerprint fingerprint;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    const std::size_t tab = line.find('\t');
    if (tab != std::string_view::npos)
      fingerprint.emplace_back(std::string(line.substr(0, tab)), std::string(line.substr(tab + 1)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fingerprint;
}

std::string RequestKey(const ChartRequest& r) {
  char text[160];
  std::snprintf(text, sizeof text, "%d %d-%d-%d %d:%d %d%d%d %.4f %.4f", static_cast<int>(r.kind),
                r.year, r.month, r.day, r.hour, r.minute, r.lunar ? 1 : 0, r.leapMonth ? 1 : 0,
                r.male ? 1 : 0, static_cast<double>(r.longitude), static_cast<double>(r.latitude));
  return text;
}

std::string SettingsKey(const ChartSettings& s) {
  return std::to_string(s.iDate) + " " + std::to_string(s.iJiNian) + " " +
         std::to_string(s.iMingJu) + " " + (s.zishi ? "1" : "0");
}

// All four numbers must read or none is taken, so a damaged key yields the default settings rather
// than a mix; any text after them is ignored.
ChartSettings SettingsFromKey(std::string_view key) {
  ChartSettings s;
  std::istringstream in{std::string(key)};
  int iDate = s.iDate, iJiNian = s.iJiNian, iMingJu = s.iMingJu, zishi = 0;
  if (in >> iDate >> iJiNian >> iMingJu >> zishi) {
    s.iDate = iDate;
    s.iJiNian = iJiNian;
    s.iMingJu = iMingJu;
    s.zishi = zishi != 0;
  }
  return s;
}

// Before {A:1, B:2} and after {A:1, C:3} give (C, "", 3) and then (B, 2, ""). Matched fields are
// erased from old, so the second loop finds only those that after lacks. A missing field and an
// empty value look alike in a change.
std::vector<FieldChange> CompareFingerprints(const ChartFingerprint& before,
                                             const ChartFingerprint& after) {
  std::map<std::string, std::string> old(before.begin(), before.end());
  std::vector<FieldChange> changes;
  for (const auto& [field, value] : after) {
    const auto it = old.find(field);
    const std::string was = it == old.end() ? std::string() : it->second;
    if (it == old.end() || was != value) changes.push_back({field, was, value});
    if (it != old.end()) old.erase(it);
  }
  for (const auto& [field, value] : before)
    if (old.count(field) != 0) changes.push_back({field, value, std::string()});
  return changes;
}

// The delete runs before the conditional insert, so the earlier row is gone even when the insert
// adds none because the case no longer exists.
bool WriteFingerprintRow(MRecordBase& store, int id, const std::string& settings,
                         const std::string& request, const std::string& fingerprint) {
  // Only for a case that is still stored (another program may have removed it meanwhile).
  return store.Execute("delete from case_fingerprint where case_id = ?;",
                       {SqlValue::Integer(id)}) &&
         store.Execute(
             "insert into case_fingerprint (case_id, version, settings, request, fingerprint) "
             "select ?, ?, ?, ?, ? where exists (select 1 from case_data where id = ?);",
             {SqlValue::Integer(id), SqlValue::Text(std::string(ProgramVersion())),
              SqlValue::Text(settings), SqlValue::Text(request), SqlValue::Text(fingerprint),
              SqlValue::Integer(id)});
}

// The settings file is read and a fresh date service made on every call.
bool RecordChartFingerprint(MRecordBase& store, int id, const TRecordData& record) {
  const ChartSettings settings = ReadChartSettings(store.AppDir() + "dat/set.ini");
  MYiDateEx dates;
  const ChartResult chart = ComputeChart(record, settings, dates);
  if (!chart.ok) {
    store.SetLastMessage(chart.error);
    return false;
  }
  const auto write = [&] {
    return WriteFingerprintRow(store, id, SettingsKey(settings), RequestKey(record),
                               FormatFingerprint(FingerprintOf(chart.chart)));
  };
  // Inside a caller's batch the row goes with the batch.
  if (store.IsConnected()) return write();
  // Otherwise a shared write lock is taken and a batch opened; any failure abandons it, and the
  // row is committed only through Disconnect, whose result is returned.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  if (store.Connect(true) != SQLITE_OK || !write()) {
    store.Abandon();
    store.SetLastMessage(kMsgCannotSaveCase);
    return false;
  }
  return store.Disconnect();
}

}  // namespace taiyi
