#include "calendar/typed_date.h"

#include <cstdint>
#include <optional>

#include "calendar/calendar_date.h"
#include "calendar/typed_years.h"

namespace taiyi {
namespace {

// A number that no field can hold; every value above it reads as this one, so digits
// beyond any range are still read whole and refused, never wrapped.
constexpr std::int64_t kTooLarge = 1'000'000'000'000;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Reads the text from the front: digits, signs and separators, one at a time.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ == text_.size(); }

  bool Take(char c) {
    if (AtEnd() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // One or more digits as a number, kTooLarge for any value above it.
  bool Digits(std::int64_t& value) {
    const std::size_t start = pos_;
    value = 0;
    for (; !AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9'; ++pos_)
      value = value >= kTooLarge ? kTooLarge : value * 10 + (text_[pos_] - '0');
    if (value > kTooLarge) value = kTooLarge;
    return pos_ > start;
  }

  // An optional sign followed by digits.
  bool Signed(std::int64_t& value) {
    const bool minus = Take('-');
    if (!minus) Take('+');
    if (!Digits(value)) return false;
    if (minus) value = -value;
    return true;
  }

  // At least one blank or a 'T': what parts a date from its time.
  bool DateTimeSeparator() {
    const std::size_t start = pos_;
    while (!AtEnd() && (text_[pos_] == ' ' || text_[pos_] == 'T')) ++pos_;
    return pos_ > start;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

TypedReading Malformed(const char* message) {
  TypedReading r;
  r.error = message;
  r.malformed = true;
  return r;
}

TypedReading Refused(const char* message) {
  TypedReading r;
  r.error = message;
  return r;
}

// The year, month and day fields of a date read from the cursor; the form only.
bool DateFields(Cursor& in, std::int64_t& year, std::int64_t& month, std::int64_t& day) {
  return in.Signed(year) && in.Take('-') && in.Digits(month) && in.Take('-') && in.Digits(day);
}

bool TimeFields(Cursor& in, std::int64_t& hour, std::int64_t& minute) {
  return in.Digits(hour) && in.Take(':') && in.Digits(minute);
}

// The checks of a well-formed date: the year's range, then the month and day.
TypedReading CheckedDate(std::int64_t year, std::int64_t month, std::int64_t day,
                         TypedCalendar calendar) {
  const std::optional<int> stored =
      year >= -4713 && year <= 9999 ? StoredYearOf(static_cast<int>(year)) : std::nullopt;
  if (!stored) return Refused(kTypedYearMessage);
  TypedReading r;
  if (calendar == TypedCalendar::kLunar) {
    // Month 13 is the extra month of the ancient calendars.
    if (month < 1 || month > 13 || day < 1 || day > 30) return Refused(kNoSuchLunarDateMessage);
  } else if (month < 1 || month > 12 || day < 1 || day > 31 ||
             !IsValidSolarDate(*stored, static_cast<int>(month), static_cast<int>(day))) {
    return Refused(kNoSuchDate);
  }
  r.date.year = static_cast<int16_t>(*stored);
  r.date.month = static_cast<int16_t>(month);  // 1 … 13
  r.date.day = static_cast<int16_t>(day);      // 1 … 31
  return r;
}

bool TimeInRange(std::int64_t hour, std::int64_t minute) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

}  // namespace

TypedReading ReadTypedYear(std::string_view text) {
  Cursor in(Trimmed(text));
  std::int64_t year = 0;
  if (!in.Signed(year) || !in.AtEnd()) return Malformed(kTypedYearMessage);
  const std::optional<int> stored =
      year >= -4713 && year <= 9999 ? StoredYearOf(static_cast<int>(year)) : std::nullopt;
  if (!stored) return Refused(kTypedYearMessage);
  TypedReading r;
  r.date.year = static_cast<int16_t>(*stored);
  return r;
}

TypedReading ReadTypedDate(std::string_view text, TypedCalendar calendar) {
  Cursor in(Trimmed(text));
  std::int64_t year = 0, month = 0, day = 0;
  if (!DateFields(in, year, month, day) || !in.AtEnd()) return Malformed(kDateFormMessage);
  return CheckedDate(year, month, day, calendar);
}

TypedReading ReadTypedTime(std::string_view text) {
  Cursor in(Trimmed(text));
  std::int64_t hour = 0, minute = 0;
  if (!TimeFields(in, hour, minute) || !in.AtEnd() || !TimeInRange(hour, minute))
    return Malformed(kTimeFormMessage);
  TypedReading r;
  r.date.hour = static_cast<int16_t>(hour);
  r.date.minute = static_cast<int16_t>(minute);
  return r;
}

TypedReading ReadTypedMoment(std::string_view text, TypedCalendar calendar) {
  Cursor in(Trimmed(text));
  std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (!DateFields(in, year, month, day) || !in.DateTimeSeparator() ||
      !TimeFields(in, hour, minute) || !in.AtEnd())
    return Malformed(kMomentFormMessage);
  if (!TimeInRange(hour, minute)) return Malformed(kTimeFormMessage);
  TypedReading r = CheckedDate(year, month, day, calendar);
  r.date.hour = static_cast<int16_t>(hour);
  r.date.minute = static_cast<int16_t>(minute);
  return r;
}

}  // namespace taiyi
