/*
 * Offers two prompts, reading a life chart and choosing times, and builds each into one user
 * message for the assistant. ListPrompts describes their arguments; GetPrompt matches the name and
 * hands the arguments to a builder, which reads them, calls NoOthers and assembles the text. The
 * reading prompt charts a stored case or a given moment through the same request, settings and run
 * steps as the chart tool, while the selecting prompt only writes instructions for calling
 * select_times.
 */
#include "cli/mcp/prompts.h"

#include "cli/case_json.h"
#include "cli/chart_run.h"
#include "cli/text_output.h"
#include "store/case_actions.h"
#include "store/case_caption.h"
#include "store/store_messages.h"

namespace taiyi::cli::mcp {
namespace {

// These names are both listed by ListPrompts and matched by GetPrompt, so changing one changes the
// name clients must send.
constexpr char kReading[] = "解读命局";
constexpr char kSelecting[] = "择时";

Json Argument(const char* name, const char* description, bool required) {
  return {{"name", name}, {"description", description}, {"required", required}};
}

Json UserMessage(const std::string& text) {
  return {{"role", "user"}, {"content", {{"type", "text"}, {"text", text}}}};
}

constexpr char kReadingQuestions[] =
    "请据此解读，并回答习者常问的问题：\n"
    "1. 此局阴阳遁、局数与主客定三算如何？属何断数，吉凶大要如何？\n"
    "2. 太乙、文昌、始击、主客大小将等所落宫位，有无掩、迫、关、囚、击、格、对？\n"
    "3. 命宫、身宫与出身卦、立业卦说明什么？\n"
    "4. 一生行运的要点：阳九、百六大限在何时，宜注意哪些年份？\n"
    "5. 事业、财帛、婚姻、健康各有何提示？\n"
    "如需流年，请调用 flow_chart 工具；引用星神或局文时可读取 taiyi://star/{key} 与 "
    "taiyi://ju/{number} 资源。";

Json ReadingPrompt(const ToolContext& context, Arguments& args) {
  std::string text, error;
  ChartRequest request;
  ChartOptions options;
  std::string comment;
  // Prompt arguments arrive as text, so the case number is converted with std::stoi; text that
  // does not begin with a number is refused, as is a number below 1 or one not in the store.
  if (const std::optional<std::string> id = args.Text("case")) {
    int number = 0;
    try {
      number = std::stoi(*id);
    } catch (const std::exception&) {
      throw ToolError("参数 case 应为案例编号");
    }
    MRecordBase store;
    OpenCaseStore(context.folder, store);
    TRecordData record;
    CaseComment stored;
    std::string commentPath;
    if (number < 1 || !ShowCase(store, number, record, stored, commentPath))
      throw ToolError(kMsgNoSuchCase);
    // Only a stored case brings a comment, taken from the comment field of the shown case's JSON.
    comment = ShownCaseJson(record, stored, context.dates)["comment"].get<std::string>();
    request = record;
    text = "这是案例库中的第 " + *id + " 号案例（" + CaseCaption(record) + "）。\n";
  } else {
    options.date = args.RequiredText("date");
    // A missing time defaults to 12:00, and a missing sex leaves options.female as it is; only 男
    // and 女 are accepted.
    options.time = args.Text("time").value_or("12:00");
    if (const std::optional<std::string> sex = args.Text("sex")) {
      if (*sex != "男" && *sex != "女") throw ToolError("参数 sex 应为 男 或 女");
      options.female = *sex == "女";
    }
    options.name = args.Text("name").value_or("");
    if (!ApplyRequestOptions(options, context.folder, false, request, error))
      throw ToolError(error);
    text = "这是一个命局。\n";
  }
  args.NoOthers();
  ChartSettings settings;
  ChartRun run;
  // Both branches end with a request, and the settings and run are built the same way for either;
  // a failure in either step is raised with its message as a ToolError.
  if (!ReadSettingsWithOverrides(options, context.folder, settings, error) ||
      !MakeChartRun(request, settings, options, context.dates, run, error))
    throw ToolError(error);
  ChartTexts texts;
  context.texts.Write(run.result.chart, context.dates, texts);
  // The message is assembled in a fixed order: the source line, the analysis, the comment when
  // there is one, the chart JSON, then the questions.
  text += "\n【命局摘要与分析】\n" + ParagraphsToTerminal(texts.whole, false);
  if (!comment.empty()) text += "\n【批注】\n" + comment + "\n";
  text += "\n【命盘数据（JSON）】\n" + JsonText(ChartDocument(run, texts)) + "\n\n";
  text += kReadingQuestions;
  return {{"description", "解读命局：命盘、分析与批注"},
          {"messages", Json::array({UserMessage(text)})}};
}

Json SelectingPrompt(Arguments& args) {
  const std::string purpose = args.RequiredText("purpose");
  const std::string kind = args.Text("kind").value_or("日局");
  const std::string from = args.RequiredText("from");
  const std::string to = args.RequiredText("to");
  const std::string conditions = args.Text("conditions").value_or("");
  args.NoOthers();
  // kind is checked after NoOthers, so an unexpected key is reported before a bad kind.
  if (kind != "年局" && kind != "月局" && kind != "日局" && kind != "时局")
    throw ToolError("未知的局类型 " + kind + "（可用：年局 月局 日局 时局）");
  std::string text = "请为以下事项择时：" + purpose + "\n";
  // Each accepted kind is two characters of three UTF-8 bytes each, so dropping the last three
  // bytes leaves the unit: 日局 gives 逐日起日局.
  text += "范围：" + from + " 至 " + to + "，逐" + kind.substr(0, kind.size() - 3) + "起" + kind +
          "。\n";
  if (!conditions.empty()) text += "条件：" + conditions + "\n";
  text +=
      "\n请先把条件写成 select_times 工具的参数（ju 局数、dun 阴阳遁、host/guest/fixed 主客定算、"
      "with/without 格局、pattern/noPattern 断数、gate 八门、deity 星神@宫位），以 kind=\"" +
      kind + "\"、from=\"" + from + "\"、to=\"" + to +
      "\" 调用；再就找到的局比较主客定算、格局与八门，说明哪几个时段最宜此事、为什么，"
      "以及应当避开的时段。";
  return {{"description", "择时：" + purpose}, {"messages", Json::array({UserMessage(text)})}};
}

}  // namespace

Json ListPrompts() {
  Json list = Json::array();
  list.push_back(
      {{"name", kReading},
       {"title", "解读命局"},
       {"description", "把一个已存案例或一个时刻的命盘、分析与批注交给助手，并列出习者常问的问题"},
       {"arguments",
        Json::array({Argument("case", "已存案例的编号（给出时不用下列时刻参数）", false),
                     Argument("date", "出生日期 YYYY-MM-DD（公历）", false),
                     Argument("time", "出生时间 HH:MM（默认 12:00）", false),
                     Argument("sex", "男 或 女（默认 男）", false),
                     Argument("name", "姓名", false)})}});
  list.push_back(
      {{"name", kSelecting},
       {"title", "择时"},
       {"description", "为一件事在一段日期内择时：目的、范围与条件"},
       {"arguments",
        Json::array({Argument("purpose", "要做的事，如 开业、出行", true),
                     Argument("kind", "年局 月局 日局 时局（默认 日局）", false),
                     Argument("from", "起始日 YYYY-MM-DD", true),
                     Argument("to", "结束日 YYYY-MM-DD", true),
                     Argument("conditions", "条件（自然语言），如 主算大于客算、开门", false)})}});
  return {{"prompts", std::move(list)}};
}

// An unknown name throws ToolError, which Dispatch answers as invalid params.
Json GetPrompt(const ToolContext& context, const std::string& name, const nlohmann::json& args) {
  Arguments arguments(args);
  if (name == kReading) return ReadingPrompt(context, arguments);
  if (name == kSelecting) return SelectingPrompt(arguments);
  throw ToolError("没有这个提示：" + name);
}

}  // namespace taiyi::cli::mcp
