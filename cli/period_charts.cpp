#include "cli/period_charts.h"

#include <algorithm>
#include <cstdint>

#include "calendar/date_service.h"
#include "chart/places.h"
#include "cli/chart_json.h"
#include "cli/user_years.h"

namespace taiyi::cli {
namespace {

// The longest stretch of the range scanned at a time, in days: a few thousand candidate
// moments of the kind, so that the periods of one stretch take little memory.
std::int64_t LongestStretchDays(ChartKind kind) {
  switch (kind) {
    case ChartKind::kHour:
      return 366;
    case ChartKind::kDay:
      return 3660;
    case ChartKind::kMonth:
      return 36600;
    default:
      return 366000;
  }
}

}  // namespace

bool SelectCharts(PeriodSelection selection, const ChartOptions& place, const AppFolder& folder,
                  const SelectionProgress& progress,
                  const std::function<void(const ComputedChart&)>& each, bool& cancelled,
                  std::string& error) {
  cancelled = false;
  ChartRequest request;
  request.kind = selection.kind;
  if (!ApplyRequestOptions(place, folder, true, request, error)) return false;
  // Without a place the periods are charted at the default coordinates, an unknown place.
  if (request.place.empty()) request.SetPlace(std::string(kUnknownPlace));
  if (!ReadSettingsWithOverrides(place, folder, selection.settings, error)) return false;
  selection.longitude = request.longitude;

  MYiDateEx dates;
  if (!dates.IsValidSolarDate(selection.from) || !dates.IsValidSolarDate(selection.to)) {
    error = kNoSuchDate;
    return false;
  }
  if (MinuteNumber(selection.to) < MinuteNumber(selection.from)) {
    error = "结束日期不能早于起始日期";
    return false;
  }
  // The range is scanned a stretch at a time and each stretch's charts are handed on before
  // the next is scanned: memory stays bounded however long the range, and the first charts
  // come at once.  A period that begins in a stretch is found there whatever came before, so
  // the stretches together find what one scan of the whole range would.  Stretches start at
  // a day and double up to the kind's longest.
  const std::int64_t start = MinuteNumber(selection.from);
  const std::int64_t last = MinuteNumber(selection.to);
  const double whole = static_cast<double>(last - start + 1);
  const std::int64_t longest = LongestStretchDays(selection.kind) * 1440;
  std::int64_t stretch = 1440;
  std::size_t found = 0;
  for (std::int64_t first = start; first <= last && !cancelled;) {
    const std::int64_t end = std::min(last, first + stretch - 1);
    PeriodSelection part = selection;
    part.from = MomentOfMinute(first);
    part.to = MomentOfMinute(end);
    part.limit = selection.limit == 0 ? 0 : selection.limit - found;
    const double before = static_cast<double>(first - start) / whole;
    const double share = static_cast<double>(end - first + 1) / whole;
    SelectionProgress partProgress;
    if (progress) partProgress = [&](double done) { return progress(before + done * share); };
    const SelectionResult result = SelectPeriods(part, partProgress);
    if (result.cancelled) cancelled = true;
    for (const SelectedPeriod& period : result.periods) {
      if (cancelled) break;
      request.SetDate(period.start);
      const ChartResult chart = ComputeChart(request, selection.settings, dates);
      if (!chart.ok) {
        const YiDate& d = period.start;
        error = MomentText(d.year, d.month, d.day, d.hour, d.minute) + " " + chart.error;
        return false;
      }
      // The scan placed each chart once; the result shows the chart as `chart` computes it.
      if (!Meets(FeaturesOf(chart.chart), selection.conditions)) continue;
      each(chart.chart);
    }
    if (progress && !cancelled && !progress(before + share)) cancelled = true;
    found += result.periods.size();
    if (selection.limit != 0 && found >= selection.limit) break;
    first = end + 1;
    stretch = std::min(longest, stretch * 2);
  }
  return true;
}

Json PeriodChartJson(const ComputedChart& chart) {
  Json j = ChartJson(chart);
  for (const char* key : {"hexagrams", "facts", "lifePalaces"}) j.erase(key);
  return j;
}

}  // namespace taiyi::cli
