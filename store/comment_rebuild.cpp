/*
 * Recreates lost cases from comment files whose names have the program's stem form.
 * CaseFromCommentStem turns a stem into a record with name, solar moment, the fallback category
 * and the stem as its comment file. Under the exclusive lock, RebuildCasesFromComments adds one
 * case for each comment file no case names, all within one write batch, and registers the fallback
 * category when any case was added. RebuildMessage words the resulting report.
 */
#include "store/comment_rebuild.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "calendar/calendar_date.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/record_base.h"
#include "store/store_journal.h"
#include "store/store_messages.h"
#include "store/unclaimed_comments.h"

namespace taiyi {
namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole text must parse: "-12" reads, while "+5", " 5" and "12a" fail.
bool ToInt(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// "%04d%02d%02d%02d%02d" of year, month, day, hour and minute: the year is what stands before
// the last eight digits (with its sign when it is negative).
bool ReadMoment(std::string_view text, TRecordData& r) {
  // "199005122307" gives year 1990, month 5, day 12, 23:07, and "-50005122307" gives year -500. At
  // least twelve characters leave at least four for the year, so front() has a character to read.
  if (text.size() < 12 || !AllDigits(text.substr(text.size() - 8))) return false;
  const std::string_view yearText = text.substr(0, text.size() - 8);
  const std::string_view digits = yearText.front() == '-' ? yearText.substr(1) : yearText;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  const std::string_view rest = text.substr(text.size() - 8);
  if (!AllDigits(digits) || digits.size() > 5 || !ToInt(yearText, year) ||
      !ToInt(rest.substr(0, 2), month) || !ToInt(rest.substr(2, 2), day) ||
      !ToInt(rest.substr(4, 2), hour) || !ToInt(rest.substr(6, 2), minute))
    return false;
  // Stored years are astronomical: -4712 (4713 BC) … 9999.
  if (year < -4712 || year > 9999 || hour > 23 || minute > 59 ||
      !IsValidSolarDate(year, month, day))
    return false;
  // The range checks above keep every value within int16.
  r.year = static_cast<std::int16_t>(year);
  r.month = static_cast<std::int16_t>(month);
  r.day = static_cast<std::int16_t>(day);
  r.hour = static_cast<std::int16_t>(hour);
  r.minute = static_cast<std::int16_t>(minute);
  return true;
}

}  // namespace

// Works on a local record, so the caller's record is left untouched when the stem does not parse.
bool CaseFromCommentStem(const std::string& stem, TRecordData& record) {
  TRecordData r;
  std::string_view name, moment;
  if (!SplitCommentStem(stem, name, moment) || !ReadMoment(moment, r)) return false;
  r.SetName(name);
  r.className = kFallbackCategory;
  r.remarkFile = stem;
  record = r;
  return true;
}

bool RebuildCasesFromComments(MRecordBase& store, RebuildReport& report) {
  report = RebuildReport{};
  // Everything else happens under the exclusive lock; the categories are read before the write
  // batch opens.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return false;
  std::vector<std::string> names;
  if (!FindUnnamedComments(store, names)) return false;
  const std::string comments = CommentFolder(store.AppDir());
  std::vector<std::string> categories;
  if (!store.LoadCategories(categories)) return false;
  // Connect returns 0 when the batch is open.
  if (store.Connect(true) != 0) {
    store.SetLastMessage(kMsgCannotSaveCase);
    return false;
  }
  int added = 0;
  for (const std::string& name : names) {
    TRecordData record;
    std::string text;
    // The last four characters are dropped as the extension.
    const std::string stem = name.substr(0, name.size() - 4);
    // A file whose stem does not parse or that cannot be read is listed in skipped, and the run
    // goes on with the next file.
    if (!CaseFromCommentStem(stem, record) || !ReadCommentPlainText(comments + name, text)) {
      report.skipped.push_back(name);
      continue;
    }
    record.remarkText = RemoveApostrophes(text);
    // An empty comment text is stored as kEmptyComment.
    if (record.remarkText.empty()) record.remarkText = kEmptyComment;
    // One failed add abandons the whole batch, so no case from this run is kept; the message is
    // saved first and set again afterwards.
    if (store.AddCaseInBatch(record) < 0) {
      const std::string message = store.LastMessage();
      store.Abandon();
      store.PrimaryId();  // the one from before
      store.SetLastMessage(message);
      return false;
    }
    ++added;
  }
  // The fallback category is added only when a case was added and the category is missing; failing
  // to save it also abandons every added case.
  if (added > 0 &&
      std::find(categories.begin(), categories.end(), kFallbackCategory) == categories.end()) {
    categories.push_back(kFallbackCategory);
    if (!store.SaveCategories(categories)) {
      const std::string message = store.LastMessage();
      store.Abandon();
      store.SetLastMessage(message);
      return false;
    }
  }
  // The cases count only once Disconnect has committed them, so report.rebuilt stays 0 on any
  // failure.
  if (!store.Disconnect()) return false;
  report.rebuilt = added;
  return true;
}

std::string RebuildMessage(const RebuildReport& report) {
  char text[512];
  std::snprintf(text, sizeof text, kMsgRebuilt, report.rebuilt);
  std::string message = text;
  // The skipped count is added to the message only when some files were skipped.
  if (!report.skipped.empty()) {
    std::snprintf(text, sizeof text, kMsgRebuildSkipped, static_cast<int>(report.skipped.size()));
    message += text;
  }
  return message;
}

}  // namespace taiyi
