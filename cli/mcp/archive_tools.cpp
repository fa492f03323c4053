// The archive tools: list, keyword search, condition search, chart-condition search, a case
// with its comment, a case's report, a case's judgements and the due ones; and, when the server
// allows writes, adding a case and changing a case's comment.
#include <climits>

#include "chart/places.h"
#include "cli/case_json.h"
#include "cli/case_saving.h"
#include "cli/case_search_run.h"
#include "cli/case_store_access.h"
#include "cli/chart_report_output.h"
#include "cli/chart_run.h"
#include "cli/judgement_json.h"
#include "cli/mcp/chart_arguments.h"
#include "cli/mcp/json_schema.h"
#include "cli/mcp/tools.h"
#include "cli/text_output.h"
#include "store/case_actions.h"
#include "store/case_judgements.h"
#include "store/case_search.h"
#include "store/store_messages.h"

namespace taiyi::cli::mcp {
namespace {

// Used by Limit when the client gives no limit; the schema text in LimitProperty states the same
// 100.
constexpr int kDefaultCaseLimit = 100;
// The bound appears in both the schema and Limit, so what the schema offers and what the handler
// accepts stay the same.
constexpr int kMaxCaseLimit = 10000;

Json LimitProperty() {
  return IntegerProperty("最多返回的案例数（默认 100）", 1, kMaxCaseLimit);
}

// The schema range for an id, which CaseId checks again because a client may send any integer.
Json IdProperty() {
  return IntegerProperty("案例编号", 1, INT_MAX);
}

// A missing id is a missing-argument error, but an id outside 1..INT_MAX is reported as no such
// case, because no case can have it: 0 or 2147483648 both give kMsgNoSuchCase. The cast to int
// comes only after the range check, so it cannot truncate.
int CaseId(Arguments& args) {
  const std::optional<std::int64_t> id = args.Integer("id");
  if (!id) throw ToolError("缺少参数 id");
  if (*id < 1 || *id > INT_MAX) throw ToolError(kMsgNoSuchCase);
  return static_cast<int>(*id);
}

// {"total", "cases"}: the first limit of the found cases, in the order of ids.
ToolResult FoundCases(MRecordBase& store, std::vector<int> ids, std::size_t limit,
                      MYiDateEx& dates) {
  // total counts every found id before the list is cut, so a caller can tell that more matched:
  // 250 found with limit 100 gives total 250 and 100 cases.
  ToolResult result;
  result.structured["total"] = ids.size();
  if (ids.size() > limit) ids.resize(limit);
  Json cases = Json::array();
  // Each kept id becomes the same JSON that CaseJson writes for the command line's --json output.
  ForEachCase(store, ids, [&](const TRecordData& r) { cases.push_back(CaseJson(r, dates)); });
  result.structured["cases"] = std::move(cases);
  return result;
}

// The limit within 1..kMaxCaseLimit, or kDefaultCaseLimit when it is absent.
std::size_t Limit(Arguments& args) {
  return static_cast<std::size_t>(args.IntegerIn("limit", 1, kMaxCaseLimit, kDefaultCaseLimit));
}

ToolResult CallListCases(Arguments& args, const ToolContext& context) {
  const std::size_t limit = Limit(args);
  // In every tool here NoOthers comes after all of the tool's own arguments are read and before
  // the store is opened, so a leftover argument is refused without touching the store.
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::vector<int> ids;
  // The store itself is asked for at most limit ids. total is erased below because it would only
  // count this capped list, not the cases in the store.
  if (!store.CaseIds(ids, true, static_cast<int>(limit))) throw ToolError(store.LastMessage());
  ToolResult result = FoundCases(store, ids, limit, context.dates);
  result.structured.erase("total");
  return result;
}

ToolResult CallFindCases(Arguments& args, const ToolContext& context) {
  std::string input;
  // The keyword elements are joined with spaces and split again by SplitKeywords, so each element
  // is split as a typed line of keywords would be.
  for (const std::string& word : args.Texts("keywords")) input += word + ' ';
  const std::size_t limit = Limit(args);
  args.NoOthers();
  const std::vector<std::string> keywords = SplitKeywords(input);
  // An empty keyword list, including one made only of blanks, is refused before the store is
  // opened.
  if (keywords.empty()) throw ToolError(kMsgNoKeywords);
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::vector<std::int32_t> ids;
  FuzzySearch(store, keywords, ids);
  return FoundCases(store, ids, limit, context.dates);
}

// Shared by the condition search and the chart search: the caller must have read all its own
// arguments first, because NoOthers here refuses whatever is left.
ToolResult Search(Arguments& args, const ToolContext& context, CaseSearch& search) {
  const std::size_t limit = Limit(args);
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::vector<std::int32_t> ids;
  std::string error;
  if (!SearchCases(store, context.folder, search, ids, error)) throw ToolError(error);
  return FoundCases(store, ids, limit, context.dates);
}

// The year bounds -850..2100 live only in this schema; CallSearchCases passes the years on as text
// without checking them.
Json SearchProperties() {
  Json p = Json::object();
  p["name"] = StringProperty("姓名中的文字");
  p["nameExact"] = BooleanProperty("姓名须完全相同");
  p["category"] = StringProperty("类别中的文字");
  p["categoryExact"] = BooleanProperty("类别须完全相同");
  p["comment"] = StringProperty("批注中的关键字");
  p["sex"] = EnumProperty("性别", {"男", "女"});
  p["fromYear"] = IntegerProperty("出生年起（含），公元前用负数", -850, 2100);
  p["toYear"] = IntegerProperty("出生年止（含）", -850, 2100);
  p["province"] = EnumProperty(
      "省份", NameList(std::vector<std::string_view>(kProvinces.begin(), kProvinces.end())));
  p["limit"] = LimitProperty();
  return p;
}

// Fills the same input the search dialog fills; a field whose argument is absent gets an empty
// text or false.
ToolResult CallSearchCases(Arguments& args, const ToolContext& context) {
  CaseSearch search;
  SearchDialogInput& in = search.input;
  in.name = args.Text("name").value_or("");
  in.nameExact = args.Flag("nameExact").value_or(false);
  in.className = args.Text("category").value_or("");
  in.classExact = args.Flag("categoryExact").value_or(false);
  in.comment = args.Text("comment").value_or("");
  if (const std::optional<std::string> sex = args.Text("sex")) {
    if (*sex != "男" && *sex != "女") throw ToolError("参数 sex 应为 男 或 女");
    // 男 gives 1 and 女 gives 2. The schema already lists both values, but the check is repeated
    // because a client may ignore the schema.
    in.sexItem = *sex == "男" ? 1 : 2;
  }
  const std::optional<std::int64_t> from = args.Integer("fromYear"), to = args.Integer("toYear");
  // A year range needs both ends: fromYear alone is refused. The years go to the search as decimal
  // text, so -120 becomes "-120".
  if (from.has_value() != to.has_value()) throw ToolError("fromYear 与 toYear 须一起给出");
  if (from) {
    in.yearFrom = std::to_string(*from);
    in.yearTo = std::to_string(*to);
  }
  if (const std::optional<std::string> province = args.Text("province")) {
    // The item is the index plus one (the first province gives 1), because the check below takes 0
    // to mean no match.
    for (std::size_t i = 0; i < kProvinces.size(); ++i)
      if (kProvinces[i] == *province) in.provinceItem = static_cast<int>(i) + 1;
    if (in.provinceItem == 0) throw ToolError("没有这个省份：" + *province);
  }
  return Search(args, context, search);
}

// The condition properties plus only the set entry of the place properties: the chart search
// charts each case from its stored moment and only takes settings overrides.
Json ChartSearchProperties() {
  Json p = ConditionProperties();
  p["set"] = PlaceProperties()["set"];
  p["limit"] = LimitProperty();
  return p;
}

ToolResult CallSearchByChart(Arguments& args, const ToolContext& context) {
  CaseSearch search;
  search.chart = true;
  search.chartConditions = ReadConditions(args);
  // Only the set argument is taken here; the conditions were read above, so Search sees no
  // leftover chart arguments.
  search.sets = ReadChartOptions(args, {{"set", nullptr}}).sets;
  return Search(args, context, search);
}

// The case and its comment; throws when there is no such case.
void LoadShownCase(const ToolContext& context, int id, MRecordBase& store, TRecordData& record,
                   CaseComment& comment) {
  OpenCaseStore(context.folder, store);
  std::string commentPath;
  if (!ShowCase(store, id, record, comment, commentPath)) throw ToolError(kMsgNoSuchCase);
}

ToolResult CallShowCase(Arguments& args, const ToolContext& context) {
  const int id = CaseId(args);
  args.NoOthers();
  MRecordBase store;
  TRecordData record;
  CaseComment comment;
  LoadShownCase(context, id, store, record, comment);
  ToolResult result;
  result.structured = ShownCaseJson(record, comment, context.dates);
  std::string text;
  // Every field except the comment becomes a "key: value" line, with strings unquoted and other
  // values as JSON text. The comment comes last under its own heading because it can span several
  // lines.
  for (const auto& [key, value] : result.structured.items())
    if (key != "comment")
      text += key + ": " + (value.is_string() ? value.get<std::string>() : JsonText(value)) + "\n";
  text += "批注:\n" + result.structured["comment"].get<std::string>();
  result.more.push_back(TextContent(text));
  return result;
}

ToolResult CallCaseReport(Arguments& args, const ToolContext& context) {
  const int id = CaseId(args);
  // Only the set argument is read. It is used twice: to override dat/set.ini and again when the
  // chart is run.
  const ChartOptions settingsOnly = ReadChartOptions(args, {{"set", nullptr}});
  args.NoOthers();
  MRecordBase store;
  TRecordData record;
  CaseComment comment;
  LoadShownCase(context, id, store, record, comment);
  std::string error, pdf;
  ChartSettings settings;
  // The settings are read before the chart run, and the chart texts and judgements are ready
  // before the report is made from them.
  if (!ReadSettingsWithOverrides(settingsOnly, context.folder, settings, error))
    throw ToolError(error);
  ChartRun run;
  if (!MakeChartRun(record, settings, settingsOnly, context.dates, run, error))
    throw ToolError(error);
  ChartTexts texts;
  context.texts.Write(run.result.chart, context.dates, texts);
  std::vector<Judgement> judgements;
  if (!LoadJudgements(store, id, judgements)) throw ToolError(store.LastMessage());
  if (!MakeChartReport(context.folder, run, texts, &comment, 0, pdf, error, judgements))
    throw ToolError(error);
  ToolResult result;
  result.structured = ShownCaseJson(record, comment, context.dates);
  result.structured["summary"] = PartText(texts.summary);
  result.structured["analysis"] = PartText(texts.analysis);
  result.structured["pdfBytes"] = pdf.size();
  result.more.push_back(TextContent(ParagraphsToTerminal(texts.whole, false) + "\n批注:\n" +
                                    result.structured["comment"].get<std::string>()));
  result.more.push_back(
      FileContent("taiyi://case/" + std::to_string(id) + "/report.pdf", "application/pdf", pdf));
  return result;
}

ToolResult CallListJudgements(Arguments& args, const ToolContext& context) {
  const int id = CaseId(args);
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  TRecordData record;
  // The case is loaded first so that an unknown id gives no-such-case instead of an empty list of
  // judgements.
  if (!store.LoadCase(id, record)) throw ToolError(kMsgNoSuchCase);
  std::vector<Judgement> list;
  if (!LoadJudgements(store, id, list)) throw ToolError(store.LastMessage());
  ToolResult result;
  result.structured["judgements"] = Json::array();
  for (const Judgement& j : list) result.structured["judgements"].push_back(JudgementJson(j));
  return result;
}

ToolResult CallDueJudgements(Arguments& args, const ToolContext& context) {
  // The window is 0..36500 days, with 30 by default. The same today is used for the query and for
  // each entry's days, so the two always agree.
  const int within = static_cast<int>(args.IntegerIn("within", 0, 36500, 30));
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  const std::string today = TodayDate();
  std::vector<DueJudgement> due;
  if (!LoadDueJudgements(store, today, within, due)) throw ToolError(store.LastMessage());
  ToolResult result;
  result.structured["judgements"] = Json::array();
  for (const DueJudgement& each : due)
    result.structured["judgements"].push_back(DueJudgementJson(each, today));
  return result;
}

ToolResult CallAddCase(Arguments& args, const ToolContext& context) {
  // All request properties, including kind, are taken here, so only category and comment are left
  // to read.
  const ChartOptions options = ReadChartOptions(args, RequestProperties(true));
  const std::string category = args.RequiredText("category");
  const std::string comment = args.Text("comment").value_or(kEmptyComment);
  // A case needs a date; its absence is reported by name here.
  if (!args.Has("date")) throw ToolError("缺少参数 date");
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::string error;
  const int id =
      AddCaseFromOptions(store, context.folder, options, category, PlainComment(comment), error);
  // A negative id means the case was not added, and error holds the message.
  if (id < 0) throw ToolError(error);
  ToolResult result;
  result.structured["id"] = id;
  return result;
}

ToolResult CallUpdateComment(Arguments& args, const ToolContext& context) {
  const int id = CaseId(args);
  const std::optional<std::string> comment = args.Text("comment");
  if (!comment) throw ToolError("缺少参数 comment");
  args.NoOthers();
  MRecordBase store;
  OpenCaseStore(context.folder, store);
  std::string error;
  const CommentTexts texts = PlainComment(*comment);
  // The empty options and the null pointer leave the chart fields as they are, so only the comment
  // is replaced.
  if (!UpdateCaseFromOptions(store, context.folder, id, ChartOptions(), nullptr, &texts, error))
    throw ToolError(error);
  ToolResult result;
  result.structured["id"] = id;
  return result;
}

// The request properties with kind, plus category and comment; the schema requires date and
// category.
Json AddCaseProperties() {
  Json p = RequestProperties(true);
  p["category"] = StringProperty("类别（须为案例库类别表中的一项，见资源 taiyi://categories）");
  p["comment"] = StringProperty("批注（纯文本）");
  return p;
}

}  // namespace

// The boolean in each entry is true only for add_case and update_case_comment, the two tools whose
// descriptions say they need a server started with --allow-write.
std::vector<Tool> ArchiveTools() {
  return {
      {"list_cases", "案例列表",
       "案例库中的案例，新者在前；每项与 taiyi-cli case list --json 相同。",
       ObjectSchema({{"limit", LimitProperty()}}), false, CallListCases},
      {"find_cases", "模糊查找",
       "查找每个关键字都出现的案例：姓名、男/女、地点、类别、1990年、5月、12日、子时或批注中的词。",
       ObjectSchema({{"keywords", ArrayProperty("关键字", {{"type", "string"}})},
                     {"limit", LimitProperty()}},
                    {"keywords"}),
       false, CallFindCases},
      {"search_cases", "条件查找",
       "按条件查找案例（所给条件须全部满足）：姓名、类别、批注关键字、性别、出生年范围、省份；与 "
       "taiyi-cli case search --json 相同。",
       ObjectSchema(SearchProperties()), false, CallSearchCases},
      {"search_cases_by_chart", "按盘查找",
       "为每个案例按其存储的时刻排盘，找出符合盘面条件（局数、阴阳遁、主客定算、格局、断数、八门、"
       "星神宫位）的案例；与 taiyi-cli case search --chart --json 相同。",
       ObjectSchema(ChartSearchProperties()), false, CallSearchByChart},
      {"show_case", "查看案例",
       "一个案例的全部字段与批注（纯文本）；与 taiyi-cli case show --json 相同。",
       ObjectSchema({{"id", IdProperty()}}, {"id"}), false, CallShowCase},
      {"case_report", "案例报告",
       "一个案例的报告：命盘摘要、分析与批注的文字，并附 A4 PDF 报告（星图、摘要、分析、批注），与 "
       "taiyi-cli case report 相同。",
       ObjectSchema({{"id", IdProperty()}, {"set", PlaceProperties()["set"]}}, {"id"}), false,
       CallCaseReport},
      {"list_judgements", "案例的判断",
       "一个案例的判断：内容、应期、依据的盘面特征、结果（待验/应验/部分应验/未应验）；与 "
       "taiyi-cli case judge ID list --json 相同。",
       ObjectSchema({{"id", IdProperty()}}, {"id"}), false, CallListJudgements},
      {"due_judgements", "到期判断",
       "全部案例中仍待验、应期已过或将在 within 天内到期的判断，早者在前；与 taiyi-cli case due "
       "--json 相同。",
       ObjectSchema({{"within", IntegerProperty("包括这么多天内到期的（默认 30）", 0, 36500)}}),
       false, CallDueJudgements},
      {"add_case", "添加案例",
       "把一个命盘存为新案例（须以 --allow-write 启动服务）；与 taiyi-cli case add "
       "相同，返回新案例编号。",
       ObjectSchema(AddCaseProperties(), {"date", "category"}), true, CallAddCase},
      {"update_case_comment", "修改批注",
       "以纯文本替换一个案例的批注（须以 --allow-write 启动服务）；与 taiyi-cli case update "
       "--comment "
       "相同。",
       ObjectSchema({{"id", IdProperty()}, {"comment", StringProperty("新的批注（纯文本）")}},
                    {"id", "comment"}),
       true, CallUpdateComment},
  };
}

}  // namespace taiyi::cli::mcp
