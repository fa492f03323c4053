// Years, dates, times and moments as users type them: "2024", "YYYY-MM-DD", "HH:MM" and
// "YYYY-MM-DD HH:MM", the year as users number it (no year 0, -120 is 120 BC).  Every
// number is read whole before it is narrowed, so text that does not fit (4294969320-05-12)
// is refused instead of wrapping; the work is linear in the text.
#pragma once

#include <string>
#include <string_view>

#include "calendar/yi_date.h"

namespace taiyi {

inline constexpr char kDateFormMessage[] = "日期格式应为 YYYY-MM-DD（公元前用负数）";
inline constexpr char kTimeFormMessage[] = "时间格式应为 HH:MM（时 0-23，分 0-59）";
inline constexpr char kMomentFormMessage[] = "时刻格式应为 \"YYYY-MM-DD HH:MM\"";
inline constexpr char kTypedYearMessage[] =
    "年份必须在-4713到9999年之间，并且没有公元0年\r\n"
    "注意：公元前用负数，比如公元前120年，就输入-120";
inline constexpr char kNoSuchDate[] = "不存在这个日期";
inline constexpr char kNoSuchLunarDateMessage[] = "不存在这个农历日期，无法转换到公历！";

enum class TypedCalendar { kSolar, kLunar };

// The result of reading typed text.  date holds the stored (astronomical) year and the
// fields read; error is empty when the text was read.  malformed tells a text that is not of
// the form at all (a usage error) from a well-formed one that names no valid date.
struct TypedReading {
  YiDate date;
  std::string error;
  bool malformed = false;
  explicit operator bool() const { return error.empty(); }
};

// A year: an optional sign and digits, blanks around allowed; date.year is the stored year.
TypedReading ReadTypedYear(std::string_view text);

// "YYYY-MM-DD", blanks around allowed.  A civil date must exist (month length, the ten days
// dropped in October 1582); a lunar date needs month 1 … 13 and day 1 … 30, its existence
// being the lunar conversion's to tell.
TypedReading ReadTypedDate(std::string_view text, TypedCalendar calendar = TypedCalendar::kSolar);

// "HH:MM", hour 0 … 23 and minute 0 … 59, blanks around allowed; sets date.hour and minute.
TypedReading ReadTypedTime(std::string_view text);

// "YYYY-MM-DD HH:MM" (or with a T between date and time), blanks around allowed.
TypedReading ReadTypedMoment(std::string_view text, TypedCalendar calendar = TypedCalendar::kSolar);

}  // namespace taiyi
