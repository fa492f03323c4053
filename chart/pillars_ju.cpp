/*
 * Computes the four pillars of a chart moment and the 局 facts taken from them. ComputePillars
 * takes the year and month pillars from the clock time and the day and hour pillars from the
 * corrected time. ComputeJu combines the accumulated years, the cycle rule chosen for the chart
 * kind and those pillars into a period 0..359. JuOfPeriod then splits that period into 纪, 元, 局 and
 * an optional gate. For the hour rule, yang or yin comes from where the clock day falls against
 * two term days of its year.
 */
#include "chart/pillars_ju.h"

#include "calendar/date_service.h"
#include "calendar/ganzhi_names.h"
#include "chart/deity_positions.h"

namespace taiyi {

namespace {
// Maps a sexagenary number into 1..60 instead of 0..59, so 0 → 60 and 61 → 1; the period formulas
// below need a count that starts at 1.
int Yn(int ganZhi) {
  const int n = static_cast<int>(Mod(ganZhi, 60));
  return n == 0 ? 60 : n;
}
}  // namespace

// The year pillar must come first, because the month pillar is derived from it; YearPillarOf also
// fills taiyiYear.
ChartPillars ComputePillars(MYiDateEx& dates, const YiDate& clock, const YiDate& corrected,
                            bool zishi) {
  ChartPillars out;
  Pillars& p = out.pillars;
  p.year = YearPillarOf(dates, clock, out.taiyiYear);
  p.month = MonthPillarOf(dates, clock, p.year);
  DayHourPillars(dates, corrected, zishi, p);
  return out;
}

// A clock time before the term date of TermDate(year, 2, true) still belongs to the previous year,
// and that year is also stored in taiyiYear; the result is the year reduced modulo 60 with a fixed
// offset.
int YearPillarOf(MYiDateEx& dates, const YiDate& clock, int& taiyiYear) {
  int y = clock.year;
  const YiDate spring = dates.TermDate(clock.year, 2, true);
  if (dates.ToJulianDay(clock) < dates.ToJulianDay(spring)) --y;
  taiyiYear = y;
  return static_cast<int>(Mod(y + 6897, 60));
}

// e is the terms branch shifted back by 3 and wrapped into 0..11; s folds the year stem digit into
// 1..5, with 0 counted as 10 and so as 5. For example b = 5 and year pillar 13 give e = 2 and s =
// 3, so stem (2 + 7) % 10 = 9 and branch (2 + 3) % 12 = 5.
int MonthPillarOf(MYiDateEx& dates, const YiDate& clock, int yearPillar) {
  const int b = dates.MonthTermsBranch(clock);
  int e = b - 3;
  if (e < 0) e += 12;
  int s = yearPillar % 10;
  if (s == 0) s = 10;
  if (s > 5) s -= 5;
  return dates.GanZhiIndex((e + (2 * s + 1) % 10) % 10, (e + 3) % 12);
}

// Without zishi, 23 o'clock already takes the next day's day pillar.
void DayHourPillars(const MYiDateEx& dates, const YiDate& corrected, bool zishi, Pillars& p) {
  p.day = dates.DayGanZhi(corrected);
  if (corrected.hour == 23 && !zishi) p.day = (p.day + 1) % 60;

  int h = corrected.hour;
  // Odd hours round up to the next even hour (23 → 0, 13 → 14), so k = 0..11 indexes the two-hour
  // branches. For hour 13, k = 7 and the branch is 8.
  if (h % 2 == 1) h = (h + 1) % 24;
  const int k = h / 2;
  int ds = p.day % 10;
  // A stem digit of 0 becomes 5 rather than 10; both give the same (2·ds) % 10, so nothing
  // changes.
  if (ds == 0) ds = 5;
  p.hour = dates.GanZhiIndex((2 * ds + k - 1) % 10, (k + 1) % 12);
  // With zishi, 23 o'clock keeps the same day but moves 12 ahead in the cycle: the branch stays
  // the same and the stem advances by two, which matches the stems of the following day.
  if (zishi && corrected.hour == 23) p.hour = (p.hour + 12) % 60;
}

// Kinds outside the four named ones pick the hour rule when iMingJu is 1 and the day rule
// otherwise.
CycleRule CycleRuleOf(ChartKind kind, int iMingJu) {
  switch (kind) {
    case ChartKind::kYear:
      return CycleRule::kYear;
    case ChartKind::kMonth:
      return CycleRule::kMonth;
    case ChartKind::kDay:
      return CycleRule::kDay;
    case ChartKind::kHour:
      return CycleRule::kHour;
    default:
      return iMingJu == 1 ? CycleRule::kHour : CycleRule::kDay;
  }
}

// Any index outside 0..7 gives an empty view.
std::string_view GateName(int gate) {
  static constexpr std::string_view kNames[8] = {"开", "休", "生", "伤", "杜", "景", "死", "惊"};
  return gate >= 0 && gate < 8 ? kNames[gate] : std::string_view{};
}

std::string_view YuanName(int yuan) {
  static constexpr std::string_view kNames[5] = {"甲子", "丙子", "戊子", "庚子", "壬子"};
  return yuan >= 0 && yuan < 5 ? kNames[yuan] : std::string_view{};
}

// Month: m = (month % 12 + 9) mod 12, so year pillar 1 with month pillar 3 gives m = 0 and period
// 12 + 0 − 10 = 2. Hour: day pillar 1 with hour pillar 1 gives h = 0 and period 0. The final
// return only covers values outside the enum.
int PeriodOf(CycleRule rule, int64_t accumulated, const Pillars& p, int dayCycle360) {
  switch (rule) {
    case CycleRule::kYear:
      return static_cast<int>(Mod(accumulated, 360));
    case CycleRule::kMonth: {
      const int m = static_cast<int>(Mod(p.month % 12 + 9, 12));
      return static_cast<int>(Mod(12 * Yn(p.year) + m - 10, 360));
    }
    case CycleRule::kDay:
      return static_cast<int>(Mod(dayCycle360, 360));
    case CycleRule::kHour: {
      const int h = static_cast<int>(Mod(p.hour % 12 + 11, 12));
      return static_cast<int>(Mod(12 * Yn(p.day) + h - 12, 360));
    }
  }
  return 0;
}

// Period 150 gives ji 2, yuan 2 and ju 7. A year chart takes its gate from gateYear. An hour-rule
// chart indexes 0..119 by day stem and hour branch, and each block of 30 picks one of four gates
// from the yang or the yin table. Every other chart leaves hasGate at its default.
JuFacts JuOfPeriod(CycleRule rule, ChartKind kind, int64_t accumulated, int period, bool yang,
                   const Pillars& p, int gateYear) {
  JuFacts j;
  j.accumulated = accumulated;
  j.taiyiNumber = static_cast<int>(Mod(accumulated, 72));
  j.period = period;
  j.yang = yang;
  j.ji = period / 60;
  j.yuan = period / 72;
  j.ju = period % 72 + 1;
  if (kind == ChartKind::kYear) {
    j.gate = static_cast<int>(Mod((static_cast<int64_t>(gateYear) + 5276) / 30, 8));
    j.hasGate = true;
  } else if (rule == CycleRule::kHour) {
    const int i = static_cast<int>(Mod(p.day % 10 + 9, 10)) * 12 +
                  static_cast<int>(Mod(p.hour % 12 + 11, 12));
    static constexpr int kYang[4] = {0, 2, 7, 1}, kYin[4] = {4, 6, 3, 5};
    j.gate = (yang ? kYang : kYin)[i / 30];
    j.hasGate = true;
  }
  // Five ganzhi share the branch ju % 12, and their stems step by two from ju % 10: ju 7 gives
  // stems 7, 9, 1, 3, 5 with branch 7.
  for (int k = 0; k < 5; ++k) j.juGanZhi[k] = GanZhiIndex((j.ju % 10 + 2 * k) % 10, j.ju % 12);
  return j;
}

SolsticeDays SolsticesOf(MYiDateEx& dates, int year) {
  // The year is narrowed to int16_t before the term look-ups.
  const auto y = static_cast<int16_t>(year);
  return {dates.ToJulianDay(dates.TermDate(y, 6, false)),
          dates.ToJulianDay(dates.TermDate(y, 12, false))};
}

bool HourYang(MYiDateEx& dates, const YiDate& clock) {
  return SolsticesOf(dates, clock.year).Yang(dates.ToJulianDay(clock));
}

int64_t AccumulatedYears(int clockYear, int yearPillar, int iJiNian) {
  int y = clockYear;
  // When the clock year's sexagenary number differs from the year pillar, the clock falls before
  // the year's turning term and counts as the previous year.
  if (Mod(y + 6897, 60) != yearPillar) --y;
  return static_cast<int64_t>(y) + iJiNian - 1;
}

JuFacts ComputeJu(MYiDateEx& dates, CycleRule rule, ChartKind kind, const ChartPillars& cp,
                  const YiDate& clock, const YiDate& corrected, int iJiNian) {
  const int64_t a = AccumulatedYears(clock.year, cp.pillars.year, iJiNian);
  // Only the hour rule can be yin; all other rules count as yang. The day cycle is looked up only
  // for the day rule, and the gate year is the corrected year.
  const bool yang = rule == CycleRule::kHour ? HourYang(dates, clock) : true;
  const int period =
      PeriodOf(rule, a, cp.pillars, rule == CycleRule::kDay ? dates.DayCycle360(corrected) : 0);
  return JuOfPeriod(rule, kind, a, period, yang, cp.pillars, corrected.year);
}

}  // namespace taiyi
