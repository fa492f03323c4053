// Calendar look-ups of the command-line program: lunar and civil dates, solar terms, a
// day list, the four pillars and era names. Years are typed and printed as users write
// them (no year 0; -120 is 120 BC).
#include <climits>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include "calendar/date_service.h"
#include "calendar/era_names.h"
#include "calendar/ganzhi_names.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_fields.h"
#include "cli/user_years.h"

namespace taiyi::cli {
namespace {

// A date or moment read from the command line, or the exit code of its refusal: 2 when the
// text is not of the form, 1 when it names no date that can be looked up.
std::optional<YiDate> Typed(const TypedReading& reading, int& code) {
  // On failure the error goes to stderr and code is set; code is left untouched on success.
  if (reading) return reading.date;
  std::cerr << reading.error << "\n";
  code = reading.malformed ? 2 : 1;
  return std::nullopt;
}

std::optional<YiDate> CivilDate(const std::string& text, bool withTime, int& code) {
  // withTime chooses the reader that also takes hours and minutes.
  return Typed(withTime ? ReadTypedMoment(text) : ReadTypedDate(text), code);
}

std::string PillarName(int n) {
  return std::string(GanZhiName(n));
}

int RunLunar(const std::string& text, bool json) {
  int code = 0;
  const std::optional<YiDate> solar = CivilDate(text, false, code);
  if (!solar) return code;
  MYiDateEx service;
  YiDate lunar;
  const bool leap = service.SolarToLunar(*solar, lunar);
  if (json) {
    PrintJson(DayJson(service, *solar, lunar, leap));
  } else {
    // TypedYearOf turns the stored lunar year back into the form users type, so years BC print as
    // negative numbers without a year 0.
    std::cout << TypedYearOf(lunar.year) << "年" << LunarMonthName(lunar.month, leap)
              << LunarDayName(lunar.day) << "\n";
  }
  return 0;
}

// The text is read as a lunar date, and --leap states that its month is leap. A failed conversion
// prints the service's message through Fail.
int RunSolar(const std::string& text, bool leap, bool json) {
  int code = 0;
  const std::optional<YiDate> lunarDate = Typed(ReadTypedDate(text, TypedCalendar::kLunar), code);
  if (!lunarDate) return code;
  MYiDateEx service;
  YiDate solar;
  std::string message;
  if (!service.LunarToSolar(*lunarDate, solar, leap, &message)) return Fail(message);
  if (json) {
    YiDate lunar;
    // The JSON output converts the result back to lunar, so its leap flag comes from the service
    // and not from the option.
    const bool isLeap = service.SolarToLunar(solar, lunar);
    PrintJson(DayJson(service, solar, lunar, isLeap));
  } else {
    std::cout << DateText(solar) << "\n";
  }
  return 0;
}

int RunTerms(int typedYear, bool json) {
  // The typed year is mapped to the stored year; a value that has no mapping, such as 0, is
  // refused.
  const std::optional<int> year = StoredYearOf(typedYear);
  if (!year) return Fail(kTypedYearMessage);
  MYiDateEx service;
  TermEntry list[25];
  service.YearTerms(*year, list);
  // The loop stops at the entry whose year is kTermListEnd, so YearTerms has to write that end
  // mark within the 25 slots.
  for (int i = 0; list[i].date.year != kTermListEnd; ++i) {
    if (json) {
      PrintJsonLine(TermJson(list[i]));
      continue;
    }
    std::cout << DateText(list[i].date) << " " << TimeText(list[i].date) << "\t"
              << kSolarTermNames[list[i].index] << "\n";
  }
  return 0;
}

// from and to are read in order, and the first refusal decides the exit code. An equal from and to
// prints one day.
int RunDays(const std::string& fromText, const std::string& toText, bool json) {
  int code = 0;
  const std::optional<YiDate> from = CivilDate(fromText, false, code);
  if (!from) return code;
  const std::optional<YiDate> to = CivilDate(toText, false, code);
  if (!to) return code;
  MYiDateEx service;
  if (service.ToJulianDay(*to) < service.ToJulianDay(*from))
    return Fail("结束日期不能早于起始日期");
  YiDate day = *from;
  // Each day is set to noon, and the end is also taken at noon, so the Julian day comparison
  // advances by whole days and includes the last day.
  day.hour = 12;
  const double last = service.ToJulianDay(YiDate{to->year, to->month, to->day, 12, 0});
  std::string out;
  // Output is gathered in a 64 KiB buffer and written out whenever it nears that size, so long
  // ranges do not build one huge string.
  out.reserve(1 << 16);
  YiDate lunar;
  char line[96];
  while (service.ToJulianDay(day) <= last) {
    const bool leap = service.SolarToLunar(day, lunar);
    if (json) {
      Json line = DayJson(service, day, lunar, leap);
      out += JsonText(line);
      out += '\n';
      // JSON lines can be longer than text lines, so they keep a wider 512-byte margin than the
      // 128 bytes used for the 96-byte text lines.
      if (out.size() > (1 << 16) - 512) {
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
      }
      service.NextDay(day);
      continue;
    }
    const int pillar = service.DayGanZhi(day);
    const std::string_view name = GanZhiName(pillar);
    std::snprintf(line, sizeof line, "%s\t%d\t%d\t%d\t%d\t%.*s\n", DateText(day).c_str(),
                  TypedYearOf(lunar.year), lunar.month, leap ? 1 : 0, lunar.day,
                  static_cast<int>(name.size()), name.data());
    out += line;
    if (out.size() > (1 << 16) - 128) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    service.NextDay(day);
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  return 0;
}

int RunPillars(const std::string& text, bool splitZiHour, bool json) {
  int code = 0;
  const std::optional<YiDate> moment = CivilDate(text, true, code);
  if (!moment) return code;
  MYiDateEx service;
  // The one typed moment serves both as the clock time and as the corrected time.
  const FourPillarsResult p = service.FourPillars(*moment, *moment, splitZiHour);
  if (json) {
    Json doc;
    AddMoment(doc, *moment);
    doc["pillars"] = PillarsJson(p.year, p.month, p.day, p.hour);
    PrintJson(doc);
    return 0;
  }
  std::cout << PillarName(p.year) << " " << PillarName(p.month) << " " << PillarName(p.day) << " "
            << PillarName(p.hour) << "\n";
  return 0;
}

int RunEra(int typedYear, bool json) {
  const std::optional<int> year = StoredYearOf(typedYear);
  if (!year) return Fail(kTypedYearMessage);
  EraNames names;
  const std::string text = names.EraText(*year);
  if (!json) {
    std::cout << text << "\n";
    return 0;
  }
  // Periods of division give several eras joined by "；".
  static constexpr std::string_view kJoin = "；";
  // The text is split at each "；", so an era text without the separator gives one element and an
  // empty text gives an empty array. start moves past the separator, and a trailing separator adds
  // no empty element.
  Json eras = Json::array();
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find(kJoin, start);
    if (end == std::string::npos) end = text.size();
    eras.push_back(text.substr(start, end - start));
    start = end + kJoin.size();
  }
  // The JSON year is the year as typed, not the stored year.
  PrintJson({{"year", typedYear}, {"eras", eras}});
  return 0;
}

// Options live in shared_ptr objects captured by the lambdas, so they outlive this registration
// function. A callback only stores a run closure in ctx.run, and the command's work happens when
// ctx.run is called.
CommandRegistrar registrar{
    20, [](CLI::App& app, CliContext& ctx) {
      {
        auto* sub = app.add_subcommand("lunar", "公历日期的农历日期");
        auto date = std::make_shared<std::string>();
        auto json = std::make_shared<bool>(false);
        sub->add_option("DATE", *date, "公历日期 YYYY-MM-DD")->required();
        AddJsonFlag(sub, *json);
        sub->callback(
            [&ctx, date, json] { ctx.run = [date, json] { return RunLunar(*date, *json); }; });
      }
      {
        auto* sub = app.add_subcommand("solar", "农历日期的公历日期");
        auto date = std::make_shared<std::string>();
        auto leap = std::make_shared<bool>(false);
        sub->add_option("DATE", *date, "农历日期 YYYY-MM-DD（年、月、日）")->required();
        auto json = std::make_shared<bool>(false);
        sub->add_flag("--leap", *leap, "该月是闰月");
        AddJsonFlag(sub, *json);
        sub->callback([&ctx, date, leap, json] {
          ctx.run = [date, leap, json] { return RunSolar(*date, *leap, *json); };
        });
      }
      {
        auto* sub = app.add_subcommand("terms", "一个公历年的二十四节气");
        auto year = std::make_shared<int>(0);
        auto json = std::make_shared<bool>(false);
        sub->add_option("YEAR", *year, "公历年份")
            ->required()
            ->check(WholeNumber(INT_MIN, INT_MAX));
        AddJsonFlag(sub, *json);
        sub->callback(
            [&ctx, year, json] { ctx.run = [year, json] { return RunTerms(*year, *json); }; });
      }
      {
        auto* sub = app.add_subcommand("days", "一段日子每天的农历日期和日柱");
        auto from = std::make_shared<std::string>();
        auto to = std::make_shared<std::string>();
        sub->add_option("FROM", *from, "起始公历日期 YYYY-MM-DD")->required();
        auto json = std::make_shared<bool>(false);
        sub->add_option("TO", *to, "结束公历日期 YYYY-MM-DD")->required();
        AddJsonFlag(sub, *json);
        sub->callback([&ctx, from, to, json] {
          ctx.run = [from, to, json] { return RunDays(*from, *to, *json); };
        });
      }
      {
        auto* sub = app.add_subcommand("pillars", "一个时刻的四柱");
        auto moment = std::make_shared<std::string>();
        auto zishi = std::make_shared<bool>(false);
        sub->add_option("MOMENT", *moment, "\"YYYY-MM-DD HH:MM\"（北京时间）")->required();
        auto json = std::make_shared<bool>(false);
        // With --zishi, 23 o'clock stays on the same day, and the hour pillar is shifted within
        // it.
        sub->add_flag("--zishi", *zishi, "分早晚子时：23 点仍算当天");
        AddJsonFlag(sub, *json);
        sub->callback([&ctx, moment, zishi, json] {
          ctx.run = [moment, zishi, json] { return RunPillars(*moment, *zishi, *json); };
        });
      }
      {
        auto* sub = app.add_subcommand("era", "一年的年号");
        auto year = std::make_shared<int>(0);
        auto json = std::make_shared<bool>(false);
        sub->add_option("YEAR", *year, "年份")->required()->check(WholeNumber(INT_MIN, INT_MAX));
        AddJsonFlag(sub, *json);
        sub->callback(
            [&ctx, year, json] { ctx.run = [year, json] { return RunEra(*year, *json); }; });
      }
    }};

}  // namespace
}  // namespace taiyi::cli
