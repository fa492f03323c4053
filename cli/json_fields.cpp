/*
 * Formats YiDate values into the fields that every JSON document shares. DateText and TimeText
 * give the forms the options read back, and IsoDate and IsoMoment give the ISO 8601 forms. The
 * Add* and *Json builders put these under fixed keys, so each command writes a date the same way.
 * DayJson is the only builder here that asks the date service for anything: the day pillar.
 */
#include "cli/json_fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "calendar/ganzhi_names.h"
#include "cli/user_years.h"

namespace taiyi::cli {

std::string DateText(const YiDate& d) {
  char text[16];
  // The year comes from YearText in the form users type it; only the month and day are zero-padded
  // here.
  std::snprintf(text, sizeof text, "-%02d-%02d", d.month, d.day);
  return YearText(d.year) + text;
}

std::string TimeText(const YiDate& d) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", d.hour, d.minute);
  return text;
}

std::string IsoDate(const YiDate& d) {
  char text[24];
  // %04d of -119 would give "-119", because the sign counts toward the width; writing the sign
  // apart and padding the magnitude gives "-0119".
  std::snprintf(text, sizeof text, "%s%04d-%02d-%02d", d.year < 0 ? "-" : "", std::abs(d.year),
                d.month, d.day);
  return text;
}

std::string IsoMoment(const YiDate& d) {
  char text[24];
  // Every moment gets 00 seconds and the fixed +08:00 offset.
  std::snprintf(text, sizeof text, "T%02d:%02d:00+08:00", d.hour, d.minute);
  return IsoDate(d) + text;
}

void AddCivilDate(Json& j, const YiDate& d) {
  j["date"] = DateText(d);
  j["iso"] = IsoDate(d);
}

void AddMoment(Json& j, const YiDate& d) {
  j["date"] = DateText(d);
  j["time"] = TimeText(d);
  j["iso"] = IsoMoment(d);
}

Json MomentJson(const YiDate& d) {
  Json j;
  AddMoment(j, d);
  return j;
}

Json LunarDateJson(const YiDate& lunar, bool leap) {
  return {{"date", DateText(lunar)},
          {"year", TypedYearOf(lunar.year)},
          {"month", lunar.month},
          {"day", lunar.day},
          {"leap", leap},
          {"name", LunarMonthName(lunar.month, leap) + LunarDayName(lunar.day)}};
}

Json PillarsJson(int year, int month, int day, int hour) {
  return {{"year", GanZhiName(year)},
          {"month", GanZhiName(month)},
          {"day", GanZhiName(day)},
          {"hour", GanZhiName(hour)}};
}

double CoordinateValue(float value) {
  if (!std::isfinite(value)) return value;  // written as null
  char text[32];
  // One byte is held back for the terminator, because strtod reads up to a NUL.
  const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
  *end = '\0';
  const double typed = std::strtod(text, nullptr);
  // Rounding to six decimals turns 31.1234567 into 31.123457.
  return std::round(typed * 1e6) / 1e6;
}

Json DayJson(MYiDateEx& service, const YiDate& civil, const YiDate& lunar, bool leap) {
  Json doc;
  AddCivilDate(doc, civil);
  doc["lunarDate"] = LunarDateJson(lunar, leap);
  doc["dayPillar"] = GanZhiName(service.DayGanZhi(civil));
  return doc;
}

Json TermJson(const TermEntry& term) {
  Json line{{"name", kSolarTermNames[term.index]}};
  AddMoment(line, term.date);
  return line;
}

}  // namespace taiyi::cli
