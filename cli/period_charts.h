// The charts of 择时 as `select` gives them: every period of a range that meets the chart
// conditions, charted at the place of the options as `chart` charts it.
#pragma once

#include <functional>
#include <string>

#include "chart/chart_computation.h"
#include "chart/period_selection.h"
#include "cli/chart_options.h"
#include "cli/json_output.h"
#include "platform/app_folder.h"

namespace taiyi::cli {

// Reads the place (--province --city --lon --lat) and the --set overrides of the options,
// scans the range and hands each period's chart that meets the conditions to each, in time
// order, a stretch of the range at a time (memory stays bounded however long the range).
// progress is told the share of the range done, at least once a stretch; it may stop the scan
// (cancelled is then set).  False with the message when
// the options or the range are refused.
bool SelectCharts(PeriodSelection selection, const ChartOptions& place, const AppFolder& folder,
                  const SelectionProgress& progress,
                  const std::function<void(const ComputedChart&)>& each, bool& cancelled,
                  std::string& error);

// The keys of `chart --json` that describe a period's chart, without the hexagrams and the
// per-deity facts.
Json PeriodChartJson(const ComputedChart& chart);

}  // namespace taiyi::cli
