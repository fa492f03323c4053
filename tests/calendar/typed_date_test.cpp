// Typed years, dates, times and moments: what reads, what is refused with which message, and
// numbers too large for any field refused whole instead of wrapping.
#include "calendar/typed_date.h"

#include <gtest/gtest.h>

#include <string>

namespace taiyi {
namespace {

// Short aliases for the two calendars, so that each row of the tables below fits on one line.
constexpr TypedCalendar kSolar = TypedCalendar::kSolar;
constexpr TypedCalendar kLunar = TypedCalendar::kLunar;

// Each row is read under its calendar and checked for the exact message; a typed year below 1 is
// stored one higher, so "-120" becomes -119 and "-4713" becomes -4712.
TEST(TypedDate, ReadsDatesAndRefusesEachFaultWithItsMessage) {
  struct Row {
    std::string text;
    TypedCalendar calendar;
    // Compared only when the reading succeeds, so refused rows leave it empty.
    YiDate want;          // stored year; compared when message is empty
    const char* message;  // empty when the text reads
    // Set only for faults of form: a year, month or day out of range is refused with malformed
    // false.
    bool malformed;
  };
  const Row rows[] = {
      {"2024-02-29", kSolar, {2024, 2, 29}, "", false},
      {"  2024-2-4  ", kSolar, {2024, 2, 4}, "", false},
      {"2024-02-04" + std::string(30000, ' '), kSolar, {2024, 2, 4}, "", false},
      {"-120-03-01", kSolar, {-119, 3, 1}, "", false},
      {"-4713-01-01", kSolar, {-4712, 1, 1}, "", false},
      {"9999-12-31", kSolar, {9999, 12, 31}, "", false},
      {"1582-10-15", kSolar, {1582, 10, 15}, "", false},
      {"2023-13-01", kLunar, {2023, 13, 1}, "", false},  // checked by the lunar conversion
      {"2023-02-30", kLunar, {2023, 2, 30}, "", false},
      // The form.
      {"20240210", kSolar, {}, kDateFormMessage, true},
      {"2024-02", kSolar, {}, kDateFormMessage, true},
      {"2024-02-04x", kSolar, {}, kDateFormMessage, true},
      {"2024- 02-04", kSolar, {}, kDateFormMessage, true},
      {"", kSolar, {}, kDateFormMessage, true},
      {"2024-02-04 12:00", kSolar, {}, kDateFormMessage, true},
      // The year, read whole.
      {"0-01-01", kSolar, {}, kTypedYearMessage, false},
      {"-4714-12-31", kSolar, {}, kTypedYearMessage, false},
      {"10000-01-01", kSolar, {}, kTypedYearMessage, false},
      {"4294969320-05-12", kSolar, {}, kTypedYearMessage, false},
      {"4294969287-05-12", kSolar, {}, kTypedYearMessage, false},
      {std::string(100000, '9') + "-01-01", kSolar, {}, kTypedYearMessage, false},
      // Month and day, read whole.
      {"1990-02-31", kSolar, {}, kNoSuchDate, false},
      {"1990-13-01", kSolar, {}, kNoSuchDate, false},
      {"1990-00-12", kSolar, {}, kNoSuchDate, false},
      {"1990-65537-12", kSolar, {}, kNoSuchDate, false},
      {"1990-01-4294967297", kSolar, {}, kNoSuchDate, false},
      {"1582-10-10", kSolar, {}, kNoSuchDate, false},
      {"2023-14-01", kLunar, {}, kNoSuchLunarDateMessage, false},
      {"2023-01-31", kLunar, {}, kNoSuchLunarDateMessage, false},
  };
  for (const Row& row : rows) {
    const TypedReading r = ReadTypedDate(row.text, row.calendar);
    // Only the first 40 characters label a failure, so the rows of 30000 spaces or 100000 nines do
    // not flood the output.
    const std::string shown = row.text.substr(0, 40);
    EXPECT_EQ(r.error, row.message) << shown;
    EXPECT_EQ(r.malformed, row.malformed) << shown;
    // A TypedReading tests true when the text read; only then is its date compared.
    if (r) {
      EXPECT_EQ(r.date, row.want) << shown;
    }
  }
}

// Times, moments and years share one table: YiDate holds year, month, day, hour and minute in that
// order, and a time alone leaves the date fields at 0.
TEST(TypedDate, ReadsTimesMomentsAndYears) {
  struct Row {
    std::string text;
    // Chooses the reader for the row.
    char what;  // 't' time, 'm' moment, 'y' year
    YiDate want;
    const char* message;
  };
  // A moment takes a space or a 'T' between date and time, and the failing part decides the
  // message: "25:00" gives the time message, "2024-02-30" the date message, a missing time the
  // moment message.
  const Row rows[] = {
      {"12:00", 't', {0, 0, 0, 12, 0}, ""},
      {" 0:05 ", 't', {0, 0, 0, 0, 5}, ""},
      {"23:59", 't', {0, 0, 0, 23, 59}, ""},
      {"24:00", 't', {}, kTimeFormMessage},
      {"12:60", 't', {}, kTimeFormMessage},
      {"4294967308:00", 't', {}, kTimeFormMessage},
      {"-1:00", 't', {}, kTimeFormMessage},
      {"12", 't', {}, kTimeFormMessage},
      {"2024-02-04 16:27", 'm', {2024, 2, 4, 16, 27}, ""},
      {"2024-02-04T16:27", 'm', {2024, 2, 4, 16, 27}, ""},
      {"-120-03-01   08:00", 'm', {-119, 3, 1, 8, 0}, ""},
      {"2024-02-04", 'm', {}, kMomentFormMessage},
      {"2024-02-04 16", 'm', {}, kMomentFormMessage},
      {"2024-02-04 25:00", 'm', {}, kTimeFormMessage},
      {"2024-02-30 12:00", 'm', {}, kNoSuchDate},
      {"0-01-01 12:00", 'm', {}, kTypedYearMessage},
      {"2024", 'y', {2024}, ""},
      {" -120 ", 'y', {-119}, ""},
      {"+99", 'y', {99}, ""},
      {"0", 'y', {}, kTypedYearMessage},
      {"99999999999999999999", 'y', {}, kTypedYearMessage},
      {"二〇二四", 'y', {}, kTypedYearMessage},
  };
  for (const Row& row : rows) {
    // The chained conditional picks ReadTypedTime, ReadTypedMoment or ReadTypedYear by the row's
    // letter.
    const TypedReading r = row.what == 't'   ? ReadTypedTime(row.text)
                           : row.what == 'm' ? ReadTypedMoment(row.text)
                                             : ReadTypedYear(row.text);
    // Unlike the date table, no malformed flag is checked here.
    EXPECT_EQ(r.error, row.message) << row.text;
    if (r) {
      EXPECT_EQ(r.date, row.want) << row.text;
    }
  }
}

}  // namespace
}  // namespace taiyi
