// The calendar tools: civil and lunar dates, the solar terms of a year, the four pillars of
// a moment and the reverse search of four pillars.
#include <optional>

#include "calendar/ganzhi_names.h"
#include "chart/chart_request.h"
#include "cli/chart_options.h"
#include "cli/json_fields.h"
#include "cli/mcp/json_schema.h"
#include "cli/mcp/tools.h"
#include "cli/reverse_pillars.h"
#include "cli/user_years.h"

namespace taiyi::cli::mcp {
namespace {

// A typed date as stored (the year in the program's numbering): a civil date that exists,
// or a lunar date whose existence the lunar conversion tells.
YiDate TypedDate(Arguments& args, const char* name, TypedCalendar calendar) {
  // Hour and minute are zeroed because only a day is meant. A date that DateOf refuses is reported
  // with DateOf's own message.
  YiDate date;
  std::string error;
  if (!DateOf(args.RequiredText(name), calendar, date, error)) throw ToolError(error);
  date.hour = date.minute = 0;
  return date;
}

YiDate CivilDate(Arguments& args, const char* name) {
  return TypedDate(args, name, TypedCalendar::kSolar);
}

// The range check comes before the cast to int, so a 64-bit value such as 2^40 cannot wrap into a
// valid year. StoredYearOf then maps the year into the program's numbering, and no result means
// out of range.
int StoredYearArgument(std::int64_t typed) {
  const std::optional<int> year =
      typed >= -100000 && typed <= 100000 ? StoredYearOf(static_cast<int>(typed)) : std::nullopt;
  if (!year) throw ToolError(kYearOutOfRange);
  return *year;
}

ToolResult CallLunarDate(Arguments& args, const ToolContext& context) {
  const YiDate civil = CivilDate(args, "date");
  args.NoOthers();
  YiDate lunar;
  // The returned flag says whether the lunar month is a leap month.
  const bool leap = context.dates.SolarToLunar(civil, lunar);
  return {DayJson(context.dates, civil, lunar, leap), {}};
}

ToolResult CallSolarDate(Arguments& args, const ToolContext& context) {
  const YiDate lunar = TypedDate(args, "date", TypedCalendar::kLunar);
  const bool leap = args.Flag("leap").value_or(false);
  args.NoOthers();
  YiDate civil;
  std::string message;
  // A day over 30 is refused before conversion because no lunar month is longer. The converter's
  // own message is preferred, with the generic one used when it gives none.
  if (lunar.day > 30 || !context.dates.LunarToSolar(lunar, civil, leap, &message))
    throw ToolError(message.empty() ? kNoSuchLunarDateMessage : message);
  // The civil date is converted back, so the reply shows the lunar date and leap flag as the
  // program computes them, not as they were typed.
  YiDate again;
  const bool isLeap = context.dates.SolarToLunar(civil, again);
  return {DayJson(context.dates, civil, again, isLeap), {}};
}

ToolResult CallSolarTerms(Arguments& args, const ToolContext& context) {
  const std::optional<std::int64_t> typed = args.Integer("year");
  if (!typed) throw ToolError("缺少参数 year");
  args.NoOthers();
  // Room for 24 terms plus the end entry whose year is kTermListEnd, where the loop below stops.
  TermEntry list[25];
  context.dates.YearTerms(StoredYearArgument(*typed), list);
  Json terms = Json::array();
  for (int i = 0; list[i].date.year != kTermListEnd; ++i) terms.push_back(TermJson(list[i]));
  ToolResult result;
  // The year is echoed as typed, not in the stored numbering.
  result.structured["year"] = *typed;
  result.structured["terms"] = std::move(terms);
  return result;
}

ToolResult CallFourPillars(Arguments& args, const ToolContext& context) {
  YiDate moment = CivilDate(args, "date");
  // Without a time the pillars are those of noon; without zishi the late zi hour is not split.
  const std::string time = args.Text("time").value_or("12:00");
  const bool zishi = args.Flag("zishi").value_or(false);
  args.NoOthers();
  int hour = 0, minute = 0;
  std::string error;
  if (!TimeOf(time, hour, minute, error)) throw ToolError(error);
  moment.hour = static_cast<int16_t>(hour);
  moment.minute = static_cast<int16_t>(minute);
  const FourPillarsResult p = context.dates.FourPillars(moment, moment, zishi);
  ToolResult result;
  AddMoment(result.structured, moment);
  result.structured["pillars"] = PillarsJson(p.year, p.month, p.day, p.hour);
  return result;
}

ToolResult CallReversePillars(Arguments& args, const ToolContext&) {
  const std::string names[4] = {args.RequiredText("year"), args.RequiredText("month"),
                                args.RequiredText("day"), args.RequiredText("hour")};
  // The start year, -4713..9999, is 1950 when none is given.
  const std::int64_t from = args.IntegerIn("from", -4713, 9999, 1950);
  args.NoOthers();
  const PillarsMoment found = FindPillarsMoment(names, static_cast<int>(from));
  // badForm is the index of the first pillar that is not a stem plus a branch, so 2 names the day
  // pillar; it is negative when all four are well formed.
  if (found.badForm >= 0)
    throw ToolError("四柱应为一个天干加一个地支，如 甲子：" + names[found.badForm]);
  if (!found.moment) throw ToolError(found.error);
  return {PillarsMomentJson(names, static_cast<int>(from), *found.moment), {}};
}

// The date property plus any extra properties merged in, as the lunar and pillars tools need.
Json DateSchema(const std::string& description, Json more = Json::object()) {
  Json p = {{"date", StringProperty(description)}};
  AddProperties(p, more);
  return p;
}

Json PillarProperty(const std::string& description) {
  return {{"type", "string"}, {"description", description + "，一个天干加一个地支，如 甲子"}};
}

}  // namespace

std::vector<Tool> CalendarTools() {
  return {
      {"lunar_date", "公历转农历", "公历日期的农历日期与日柱；与 taiyi-cli lunar --json 相同。",
       ObjectSchema(DateSchema("公历日期 YYYY-MM-DD，公元前用负数年份"), {"date"}), false,
       CallLunarDate},
      {"solar_date", "农历转公历",
       "农历日期（年-月-日）的公历日期；与 taiyi-cli solar --json 相同。",
       ObjectSchema(
           DateSchema("农历日期 YYYY-MM-DD（年、月、日）", {{"leap", BooleanProperty("闰月")}}),
           {"date"}),
       false, CallSolarDate},
      {"solar_terms", "节气",
       "一个公历年的二十四节气时刻（北京时间）；与 taiyi-cli terms --json 相同。",
       ObjectSchema({{"year", IntegerProperty("公历年，公元前用负数，没有公元0年", -4713, 9999)}},
                    {"year"}),
       false, CallSolarTerms},
      {"four_pillars", "四柱",
       "一个时刻（北京时间）的年、月、日、时四柱；与 taiyi-cli pillars --json 相同。",
       ObjectSchema(DateSchema("公历日期 YYYY-MM-DD",
                               {{"time", StringProperty("时间 HH:MM（默认 12:00）")},
                                {"zishi", BooleanProperty("分早晚子时：23 点后仍属当日")}}),
                    {"date"}),
       false, CallFourPillars},
      {"reverse_pillars", "反推四柱",
       "从起始年起找出第一个四柱相符的时刻；与 taiyi-cli reverse-pillars --json 相同。",
       ObjectSchema({{"year", PillarProperty("年柱")},
                     {"month", PillarProperty("月柱")},
                     {"day", PillarProperty("日柱")},
                     {"hour", PillarProperty("时柱")},
                     {"from", IntegerProperty("起始年（默认 1950）", -4713, 9999)}},
                    {"year", "month", "day", "hour"}),
       false, CallReversePillars},
  };
}

}  // namespace taiyi::cli::mcp
