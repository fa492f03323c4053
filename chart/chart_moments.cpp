/*
 * Turns a chart request into its three moments through the date service. A lunar request is first
 * converted to a solar date and its year checked; a solar one must name an existing date. The
 * solar moment then gets its Julian day, a time correction chosen by settings.iDate, and a lunar
 * date. The first failing check returns with out.error set and ok left false.
 */
#include "calendar/date_service.h"
#include "chart/chart_request.h"

namespace taiyi {

namespace {
bool YearInRange(int year) {
  // Stored years, so -4712 is 4713 BC, as kYearOutOfRange states.
  return year >= -4712 && year <= 9999;
}
}  // namespace

ResolvedMoments ResolveMoments(const ChartRequest& request, const ChartSettings& settings,
                               MYiDateEx& dates) {
  ResolvedMoments out;
  YiDate solar = request.Date();
  if (request.lunar) {
    std::string message;
    if (!dates.LunarToSolar(request.Date(), solar, request.leapMonth, &message)) {
      out.error = message.empty() ? std::string(kNoSuchLunarDateMessage) : message;
      return out;
    }
    if (!YearInRange(solar.year)) {
      out.error = kYearOutOfRange;
      return out;
    }
  } else if (!dates.IsValidSolarDate(solar)) {
    out.error = kNoSuchDate;
    return out;
  }
  ChartMoments& m = out.moments;
  m.clockMoment = solar;
  m.clockJulianDay = dates.ToJulianDay(solar);
  m.correctedMoment = solar;
  // iDate 0 means Beijing time, so no correction is applied.
  if (settings.iDate != 0) dates.CorrectTime(request.longitude, m.correctedMoment, settings.iDate);
  YiDate day = m.correctedMoment;
  if (day.hour == 23) dates.NextDay(day);
  // Checked after the correction and the day step, which can carry 9999-12-31 23:30 into year
  // 10000.
  if (!YearInRange(day.year)) {
    out.error = kYearOutOfRange;
    return out;
  }
  m.lunarLeap = dates.SolarToLunar(day, m.lunarDate);
  out.ok = true;
  return out;
}

ResolvedMoments ResolveMoments(const ChartRequest& request, const ChartSettings& settings) {
  MYiDateEx dates;
  return ResolveMoments(request, settings, dates);
}

}  // namespace taiyi
