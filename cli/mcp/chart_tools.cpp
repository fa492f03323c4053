// The chart tools: a chart of any kind, a flow chart over a life chart, and 择时.
#include "chart/period_selection.h"
#include "cli/chart_image_output.h"
#include "cli/chart_run.h"
#include "cli/mcp/chart_arguments.h"
#include "cli/mcp/json_schema.h"
#include "cli/mcp/tools.h"
#include "cli/period_charts.h"
#include "cli/text_output.h"
#include "store/store_messages.h"

namespace taiyi::cli::mcp {
namespace {

// The same ceiling is used for the schema's maximum and for the range passed to IntegerIn, so the
// two cannot disagree.
constexpr int kDefaultSelectLimit = 100;
constexpr int kMaxSelectLimit = 1000;

// The chart options of the tool: a request of any kind, or of a life chart with its flow.
Json OptionProperties(bool flow) {
  // A flow chart is built on a life chart, so its request has no kind property and takes the flow,
  // flowDate and flowTime keys instead.
  Json p = RequestProperties(!flow);
  if (flow) AddProperties(p, FlowProperties());
  return p;
}

// case and image are added on top of the option keys but read separately (case in RequestOf, image
// in CallChart), which is why CallChart passes OptionProperties, not this, to ReadChartOptions.
Json ChartProperties(bool flow) {
  Json p = OptionProperties(flow);
  p["case"] = IntegerProperty("排已存案例的命盘（案例编号），代替 date 等起盘参数", 1, 2147483647);
  p["image"] = BooleanProperty("同时返回星图 PNG 图像");
  return p;
}

// The request of a stored case, or of the arguments.
ChartRequest RequestOf(Arguments& args, const ChartOptions& options, const ToolContext& context) {
  std::string error;
  ChartRequest request;
  // A stored case replaces every moment, sex, name and place key, so giving one of them with case
  // is an error; set is not in the list, so setting overrides still apply to a stored case.
  if (const std::optional<std::int64_t> id = args.Integer("case")) {
    for (const char* key : {"kind", "date", "time", "lunar", "leap", "female", "name", "province",
                            "city", "lon", "lat"})
      if (args.Has(key)) throw ToolError(std::string("case 不能与 ") + key + " 同时给出");
    MRecordBase store;
    OpenCaseStore(context.folder, store);
    TRecordData record;
    // The range check runs before the narrowing cast, so an id such as 4294967297 is refused
    // rather than narrowed to a small int that could load another case.
    if (*id < 1 || *id > 2147483647 || !store.LoadCase(static_cast<int>(*id), record))
      throw ToolError(kMsgNoSuchCase);
    return record;
  }
  // Without case, date is the one key that must be given here; the rest of the request comes from
  // the options already read.
  if (!args.Has("date")) throw ToolError("缺少参数 date（或以 case 给出已存案例）");
  if (!ApplyRequestOptions(options, context.folder, false, request, error)) throw ToolError(error);
  return request;
}

ToolResult CallChart(Arguments& args, const ToolContext& context, bool flow) {
  // Every key the tool accepts (the options, image and, inside RequestOf, case) is read before
  // NoOthers, which comes last.
  const ChartOptions options = ReadChartOptions(args, OptionProperties(flow));
  const bool image = args.Flag("image").value_or(false);
  if (flow && options.flow.empty()) throw ToolError("缺少参数 flow");
  if (flow && options.flowDate.empty()) throw ToolError("缺少参数 flowDate");
  const ChartRequest request = RequestOf(args, options, context);
  args.NoOthers();

  std::string error;
  ChartSettings settings;
  // Settings are read once per call with the set overrides applied; the run then builds the chart
  // from the request and those settings.
  if (!ReadSettingsWithOverrides(options, context.folder, settings, error)) throw ToolError(error);
  ChartRun run;
  if (!MakeChartRun(request, settings, options, context.dates, run, error)) throw ToolError(error);
  ChartTexts texts;
  context.texts.Write(run.result.chart, context.dates, texts);
  ToolResult result;
  // CallTool puts the structured document first as JSON text; the terminal-style paragraphs and
  // then the optional PNG follow it from more, in that order.
  result.structured = ChartDocument(run, texts);
  result.more.push_back(TextContent(ParagraphsToTerminal(texts.whole, false)));
  if (image) {
    std::string png;
    if (!ChartPng(context.folder, run.result.chart, run.Flow(), png, error)) throw ToolError(error);
    result.more.push_back(ImageContent(png));
  }
  return result;
}

// Kind numbers run from 1 to kChartKindCount - 1, skipping 0; the titles become the enum of
// select_times, and CallSelect still refuses kLife after parsing.
std::vector<std::string> PeriodKindNames() {
  std::vector<std::string> names;
  for (int k = 1; k < kChartKindCount; ++k)
    names.emplace_back(ChartKindTitle(static_cast<ChartKind>(k)));
  return names;
}

Json SelectProperties() {
  Json p = Json::object();
  p["kind"] = EnumProperty("局类型", PeriodKindNames());
  p["from"] = StringProperty("起始日 YYYY-MM-DD（从 00:00 起）");
  p["to"] = StringProperty("结束日 YYYY-MM-DD（到 23:59）");
  p["limit"] = IntegerProperty("最多返回的局数（默认 100）", 1, kMaxSelectLimit);
  AddProperties(p, PlaceProperties());
  AddProperties(p, ConditionProperties());
  return p;
}

// A typed day at the given time of day.
YiDate DayAt(Arguments& args, const char* name, int hour, int minute) {
  YiDate date;
  std::string error;
  if (!DateOf(args.RequiredText(name), TypedCalendar::kSolar, date, error)) throw ToolError(error);
  date.hour = static_cast<int16_t>(hour);
  date.minute = static_cast<int16_t>(minute);
  return date;
}

ToolResult CallSelect(Arguments& args, const ToolContext& context) {
  PeriodSelection selection;
  const std::string kind = args.RequiredText("kind");
  if (!ParseKind(kind, selection.kind) || selection.kind == ChartKind::kLife)
    throw ToolError("未知的局类型 " + kind + "（可用：年局 月局 日局 时局）");
  // from starts at 00:00 and to ends at 23:59, both read as solar dates, so from = to covers that
  // one whole day.
  selection.from = DayAt(args, "from", 0, 0);
  selection.to = DayAt(args, "to", 23, 59);
  selection.limit =
      static_cast<std::size_t>(args.IntegerIn("limit", 1, kMaxSelectLimit, kDefaultSelectLimit));
  selection.conditions = ReadConditions(args);
  const ChartOptions place = ReadChartOptions(args, PlaceProperties());
  args.NoOthers();

  Json periods = Json::array();
  bool cancelled = false;
  std::string error;
  // SelectCharts calls this with the fraction done; it forwards the fraction to the client's
  // progress callback when there is one and returns false once context.cancelled is set.
  const SelectionProgress progress = [&context](double done) {
    if (context.progress) context.progress(done);
    return !context.cancelled;
  };
  // Each matching chart is turned into JSON as SelectCharts yields it, so periods keeps its order.
  if (!SelectCharts(
          selection, place, context.folder, progress,
          [&periods](const ComputedChart& chart) { periods.push_back(PeriodChartJson(chart)); },
          cancelled, error))
    throw ToolError(error);
  ToolResult result;
  // count is the number of periods returned, at most limit; when nothing matched, a short text
  // follows so the assistant gets a plain answer as well as the empty list.
  result.structured["count"] = periods.size();
  result.structured["limit"] = selection.limit;
  result.structured["periods"] = std::move(periods);
  if (result.structured["count"] == 0) result.more.push_back(TextContent("没有符合条件的局。"));
  return result;
}

}  // namespace

// chart and flow_chart share CallChart and differ only in the flow flag, while flow_chart's schema
// also lists flow and flowDate as required.
std::vector<Tool> ChartTools() {
  return {
      {"chart", "排盘",
       "排一个太乙局（命局、年局、月局、日局、时局）：给出时刻、性别与地点，或一个已存案例的编号。"
       "结果与 taiyi-cli chart --json "
       "相同（局、星神位置、主客定算、卦、格局），并附命局摘要与分析文字；"
       "image 为 true 时另附星图 PNG。",
       ObjectSchema(ChartProperties(false)), false,
       [](Arguments& args, const ToolContext& context) { return CallChart(args, context, false); }},
      {"flow_chart", "流年盘",
       "在一个命局上排流年、流月、流日或流时（flow 与 flowDate 必填）：结果为命局连同 "
       "flow（流年局、"
       "流年星神、阳九百六、流年卦），与 taiyi-cli chart --flow … --json 相同；image 为 true "
       "时另附星图。",
       ObjectSchema(ChartProperties(true), {"flow", "flowDate"}), false,
       [](Arguments& args, const ToolContext& context) { return CallChart(args, context, true); }},
      {"select_times", "择时",
       "在一段日期内逐年、逐月、逐日或逐时起局，列出符合条件（局数、阴阳遁、主客定算、格局、断数、"
       "八门、"
       "星神宫位）的局，按时间先后，至多 limit 个；与 taiyi-cli select --json "
       "相同。范围大时耗时较长，"
       "可随时取消。",
       ObjectSchema(SelectProperties(), {"kind", "from", "to"}), false, CallSelect},
  };
}

}  // namespace taiyi::cli::mcp
