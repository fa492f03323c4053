/*
 * Builds the JSON Schema properties for chart requests, birthplaces, flows and chart conditions,
 * and reads tool arguments back into the structures the command line fills. ReadChartOptions takes
 * from the arguments exactly the names of the properties it is given and parses them with
 * ReadRequestObject, so the schema passed in decides which arguments are read. ReadConditions
 * fills ConditionOptions as the command-line options would and runs the same parser. When that
 * parser refuses a value, ReadConditions rewrites the option name in the message into the
 * argument's name.
 */
#include "cli/mcp/chart_arguments.h"

#include "chart/conditions.h"
#include "chart/count_patterns.h"
#include "chart/pillars_ju.h"
#include "chart/places.h"
#include "cli/chart_batch.h"
#include "cli/chart_condition_options.h"
#include "cli/mcp/json_schema.h"

namespace taiyi::cli::mcp {
namespace {

// The names for indices 0..count-1, taken from a naming function, for enum lists and examples.
std::vector<std::string> Names(int count, std::string_view (*name)(int)) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.emplace_back(name(i));
  return names;
}

// Any key is allowed, with an integer or boolean value; the description lists the settings it
// knows.
Json SetProperty() {
  return {{"type", "object"},
          {"description",
           "覆盖 dat/set.ini 的排盘设置，如 {\"iDate\": 1, \"zishi\": 1}：bkcolor、iDate（0-2）、"
           "iJiNian、iMingJu（0-1）、zishi、bOldBk、bShiJing"},
          {"additionalProperties", {{"type", {"integer", "boolean"}}}}};
}

}  // namespace

Json RequestProperties(bool withKind) {
  Json p = Json::object();
  if (withKind) {
    std::vector<std::string> kinds;
    // The kind titles in enum order, 0 to kChartKindCount-1.
    for (int k = 0; k < kChartKindCount; ++k)
      kinds.emplace_back(ChartKindTitle(static_cast<ChartKind>(k)));
    p["kind"] = EnumProperty("局类型（默认命局）", kinds);
  }
  p["date"] = StringProperty("日期 YYYY-MM-DD，公元前用负数年份，如 -0120-03-01");
  p["time"] = StringProperty("时间 HH:MM（北京时间，默认 12:00）");
  p["lunar"] = BooleanProperty("日期为农历");
  p["leap"] = BooleanProperty("农历闰月");
  p["female"] = BooleanProperty("坤造（女命）；默认乾造");
  p["name"] = StringProperty("姓名");
  // The place properties are merged in, so a request also takes province, city, lon, lat and set.
  AddProperties(p, PlaceProperties());
  return p;
}

Json PlaceProperties() {
  Json p = Json::object();
  p["province"] =
      EnumProperty("省份（dat/dili.ini），与 city 一起给出出生地", NameList(kProvinces));
  p["city"] = StringProperty("城市（省份下的城市名）");
  p["lon"] = NumberProperty("经度，东经为正（未给省份时使用，默认 120）", -180, 180);
  p["lat"] = NumberProperty("纬度，北纬为正（默认 30）", -90, 90);
  p["set"] = SetProperty();
  return p;
}

Json FlowProperties() {
  Json p = Json::object();
  p["flow"] = EnumProperty("流年类型", {"年", "月", "日", "时"});
  p["flowDate"] = StringProperty("流年日期 YYYY-MM-DD");
  p["flowTime"] = StringProperty("流年时间 HH:MM（默认 12:00）");
  return p;
}

Json ConditionProperties() {
  const Json text = {{"type", "string"}};
  Json p = Json::object();
  p["ju"] = ArrayProperty("局数 N 或 N-M（1..72），任一即可", text);
  p["dun"] = EnumProperty("阴阳遁", {"阳遁", "阴遁"});
  p["host"] = ArrayProperty("主算 N 或 N-M，任一即可", text);
  p["guest"] = ArrayProperty("客算 N 或 N-M，任一即可", text);
  p["fixed"] = ArrayProperty("定算 N 或 N-M，任一即可", text);
  // The formations are offered only as examples, not as an enum, because an @宫 suffix makes the
  // values free text.
  p["with"] =
      ArrayProperty("须有的格局：掩 迫 关 囚 击 格 对，可加 @宫（1..9），如 囚@1",
                    {{"type", "string"}, {"examples", Names(kConditionCount, ConditionName)}});
  p["without"] = ArrayProperty("不得有的格局（写法同 with）", text);
  p["pattern"] = ArrayProperty("须有的断数",
                               EnumProperty("断数", Names(kCountPatternCount, CountPatternName)));
  p["noPattern"] = ArrayProperty("不得有的断数",
                                 EnumProperty("断数", Names(kCountPatternCount, CountPatternName)));
  p["gate"] = ArrayProperty("八门（任一即可）", EnumProperty("门", Names(8, GateName)));
  p["deity"] = ArrayProperty("星神@宫位，如 太乙@乾、文昌@中", text);
  return p;
}

// Only the property names are used; the arguments with those names are taken and parsed as one
// request object.
ChartOptions ReadChartOptions(Arguments& args, const Json& properties) {
  std::vector<std::string> names;
  for (const auto& [name, property] : properties.items()) names.push_back(name);
  ChartOptions options;
  const std::string error = ReadRequestObject(args.Take(names), options);
  if (!error.empty()) throw ToolError(error);
  return options;
}

ChartConditions ReadConditions(Arguments& args) {
  ConditionOptions o;
  o.ju = args.Texts("ju");
  o.host = args.Texts("host");
  o.guest = args.Texts("guest");
  o.fixed = args.Texts("fixed");
  o.with = args.Texts("with");
  o.without = args.Texts("without");
  o.patterns = args.Texts("pattern");
  o.noPatterns = args.Texts("noPattern");
  o.gates = args.Texts("gate");
  o.deities = args.Texts("deity");
  if (const std::optional<std::string> dun = args.Text("dun")) {
    if (*dun != "阳遁" && *dun != "阴遁") throw ToolError("参数 dun 应为 阳遁 或 阴遁");
    (*dun == "阳遁" ? o.yang : o.yin) = true;
  }
  try {
    return ReadConditionOptions(o);
  } catch (const CLI::ValidationError& e) {
    // The message names the command-line option; the argument has its name without dashes.
    std::string message = e.what();
    // "--no-pattern …" becomes "noPattern …"; 12 is the length of "--no-pattern". This runs before
    // the general rule because stripping the dashes alone would leave "no-pattern". Other options,
    // such as "--ju", only lose the dashes.
    if (message.rfind("--no-pattern", 0) == 0) message.replace(0, 12, "noPattern");
    if (message.rfind("--", 0) == 0) message.erase(0, 2);
    throw ToolError(message);
  }
}

}  // namespace taiyi::cli::mcp
