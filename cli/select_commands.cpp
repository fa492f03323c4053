// taiyi-cli select: 择时, every year, month, day or two-hour chart of a range that meets the
// chart conditions, one line (or one JSON line) per period.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "calendar/date_service.h"
#include "calendar/ganzhi_names.h"
#include "chart/analysis_lines.h"
#include "chart/period_selection.h"
#include "chart/places.h"
#include "cli/chart_condition_options.h"
#include "cli/chart_options.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/locale_output.h"
#include "cli/period_charts.h"
#include "cli/user_years.h"

namespace taiyi::cli {
namespace {

inline constexpr char kNothingSelected[] = "没有符合条件的局。";

struct SelectCommand {
  std::string kind;
  std::string from, to;
  ChartOptions place;  // --province --city --lon --lat --set
  ConditionOptions conditions;
  std::size_t limit = 0;
  bool json = false;
};

// A kind of chart that has periods: every kind but the life chart.
bool ParsePeriodKind(const std::string& text, ChartKind& kind) {
  ChartKind parsed;
  if (!ParseKind(text, parsed) || parsed == ChartKind::kLife) return false;
  kind = parsed;
  return true;
}

// A typed "YYYY-MM-DD" at the given time; throws a usage error when malformed.  A date that
// is well formed but refused keeps its message, told when the command runs.
TypedReading DateOption(const char* option, const std::string& text, int hour, int minute) {
  TypedReading reading = ReadTypedDate(text);
  if (reading.malformed) throw CLI::ValidationError(option, reading.error);
  reading.date.hour = static_cast<int16_t>(hour);
  reading.date.minute = static_cast<int16_t>(minute);
  return reading;
}

std::string Moment(const YiDate& d) {
  return MomentText(d.year, d.month, d.day, d.hour, d.minute);
}

// One period as a line: moment, pillars, 遁 and ju, counts, gate, conditions, patterns.
std::string Line(const ComputedChart& c) {
  const Pillars& p = c.pillars.pillars;
  std::string line = Moment(c.moments.clockMoment);
  line += "  " + std::string(GanZhiName(p.year)) + "年 " + std::string(GanZhiName(p.month)) +
          "月 " + std::string(GanZhiName(p.day)) + "日 " + std::string(GanZhiName(p.hour)) + "时";
  line += std::string("  ") + (c.ju.yang ? "阳遁" : "阴遁") + std::to_string(c.ju.ju) + "局";
  line += "  主算" + std::to_string(c.counts.host) + " 客算" + std::to_string(c.counts.guest) +
          " 定算" + std::to_string(c.counts.fixed);
  if (c.ju.hasGate) line += "  " + std::string(GateName(c.ju.gate)) + "门";
  std::string conditions = ConditionsLine(c.conditions, false);
  conditions.erase(conditions.find("。"));
  std::string patterns = PatternLine(c.patterns);
  patterns.erase(patterns.find("。"));
  return line + "  " + conditions + "  " + patterns + "\n";
}

int RunSelect(const CliContext& ctx, const SelectCommand& command, PeriodSelection selection,
              const TypedReading& from, const TypedReading& to) {
  if (!from) return Fail(from.error);
  if (!to) return Fail(to.error);
  selection.from = from.date;
  selection.to = to.date;
  const AppFolder folder = LocateFolder(ctx);
  std::string out, error;
  std::size_t printed = 0;
  bool cancelled = false;
  // JSON Lines go out as they are made; text lines in the locale's encoding.
  const auto write = [&out, &command] {
    if (command.json)
      WriteRawStdout(out);
    else
      std::cout << out;
    std::cout.flush();
    out.clear();
  };
  const bool selected = SelectCharts(
      selection, command.place, folder,
      [&](double) {
        write();  // each stretch's lines go out before the next stretch is scanned
        return true;
      },
      [&](const ComputedChart& chart) {
        out += command.json ? JsonText(PeriodChartJson(chart)) + "\n" : Line(chart);
        ++printed;
        if (out.size() > (1 << 16)) write();
      },
      cancelled, error);
  write();
  if (!selected) return Fail(error);
  if (printed == 0 && !command.json) std::cerr << kNothingSelected << "\n";
  return 0;
}

CommandRegistrar reg{
    32, [](CLI::App& app, CliContext& ctx) {
      auto* command = new SelectCommand;  // lives as long as the program
      auto* sub = app.add_subcommand("select", "择时：一段时间中符合条件的年局、月局、日局或时局");
      sub->add_option("--kind", command->kind, "年局|月局|日局|时局（或 年 月 日 时，1-4）")
          ->required();
      sub->add_option("--from", command->from, "起始日 YYYY-MM-DD（从 00:00 起）")->required();
      sub->add_option("--to", command->to, "结束日 YYYY-MM-DD（到 23:59 止）")->required();
      sub->add_option("--limit", command->limit, "至多输出 N 个局（0 为全部）")
          ->check(WholeNumber(0, LLONG_MAX));
      sub->add_flag("--json", command->json, "每行输出一个 JSON 文档");
      ChartOptions& o = command->place;
      o.provinceOpt = sub->add_option("--province", o.province,
                                      "省份（dat/dili.ini 中的，用于真太阳时和地方时）");
      sub->add_option("--city", o.city, "该省的城市");
      o.lonOpt = sub->add_option("--lon", o.lon, "经度，东经为正")
                     ->check(Coordinate(180, kLongitudeMessage));
      sub->add_option("--lat", o.lat, "纬度，北纬为正")->check(Coordinate(90, kLatitudeMessage));
      AddSettingOptions(sub, o);
      AddConditionOptions(sub, command->conditions);
      sub->callback([&ctx, command] {
        PeriodSelection selection;
        if (!ParsePeriodKind(command->kind, selection.kind))
          throw CLI::ValidationError(
              "--kind", "未知的局类型 " + command->kind + "（可用：年局 月局 日局 时局）");
        const TypedReading from = DateOption("--from", command->from, 0, 0);
        const TypedReading to = DateOption("--to", command->to, 23, 59);
        selection.conditions = ReadConditionOptions(command->conditions);
        selection.limit = command->limit;
        ctx.run = [&ctx, command, selection, from, to] {
          return RunSelect(ctx, *command, selection, from, to);
        };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
