// Any bytes as a typed year, date, time or moment: the reader never crashes, and whatever it
// reads is a date the calendar has, a time of the day and a year of the range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calendar/calendar_date.h"
#include "calendar/typed_date.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  using taiyi::TypedCalendar;
  for (const taiyi::TypedReading& r :
       {taiyi::ReadTypedDate(text), taiyi::ReadTypedMoment(text), taiyi::ReadTypedTime(text)}) {
    if (!r) continue;
    if (r.date.year < -4712 || r.date.year > 9999 || r.date.hour < 0 || r.date.hour > 23 ||
        r.date.minute < 0 || r.date.minute > 59)
      std::abort();
  }
  for (const taiyi::TypedReading& r : {taiyi::ReadTypedDate(text), taiyi::ReadTypedMoment(text)})
    if (r && !taiyi::IsValidSolarDate(r.date.year, r.date.month, r.date.day)) std::abort();
  const taiyi::TypedReading lunar = taiyi::ReadTypedDate(text, TypedCalendar::kLunar);
  if (lunar &&
      (lunar.date.month < 1 || lunar.date.month > 13 || lunar.date.day < 1 || lunar.date.day > 30))
    std::abort();
  const taiyi::TypedReading year = taiyi::ReadTypedYear(text);
  if (year && (year.date.year < -4712 || year.date.year > 9999)) std::abort();
  return 0;
}
