#include "cli/period_charts.h"

#include "calendar/date_service.h"
#include "chart/places.h"
#include "cli/chart_json.h"
#include "cli/user_years.h"

namespace taiyi::cli {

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
  const SelectionResult found = SelectPeriods(selection, progress);
  cancelled = found.cancelled;
  for (const SelectedPeriod& period : found.periods) {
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
    if (progress && !progress(1.0)) cancelled = true;
  }
  return true;
}

Json PeriodChartJson(const ComputedChart& chart) {
  Json j = ChartJson(chart);
  for (const char* key : {"hexagrams", "facts", "lifePalaces"}) j.erase(key);
  return j;
}

}  // namespace taiyi::cli
