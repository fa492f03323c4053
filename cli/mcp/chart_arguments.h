// The chart arguments shared by the tools: the request (kind, moment, sex, name, place and
// setting overrides), the flow moment, the place of 择时 and the chart conditions, with their
// schemas and their readers.  They have the keys of a `chart --batch` line, so that one
// reader serves both.
#pragma once

#include "chart/selection_conditions.h"
#include "cli/chart_options.h"
#include "cli/json_output.h"
#include "cli/mcp/tool_arguments.h"

namespace taiyi::cli::mcp {

// kind (withKind), date, time, lunar, leap, female, name, province, city, lon, lat, set.
Json RequestProperties(bool withKind);
// province, city, lon, lat, set: where periods are charted.
Json PlaceProperties();
// flow, flowDate, flowTime.
Json FlowProperties();
// ju, dun, host, guest, fixed, with, without, pattern, noPattern, gate, deity.
Json ConditionProperties();

// The chart options of the arguments named by properties (made of the property sets above);
// throws ToolError with the program's message when one is malformed.
ChartOptions ReadChartOptions(Arguments& args, const Json& properties);

// The chart conditions of the condition arguments; throws ToolError naming the accepted
// forms when a text names nothing a chart can have.
ChartConditions ReadConditions(Arguments& args);

}  // namespace taiyi::cli::mcp
