/*
 * Stores, reads and checks judgements kept in the case_judgement table, along with the date and
 * moment helpers they rely on. Reads go through LoadWhere, which joins the caller's open batch or
 * opens and closes a reading batch of its own, and turns each row into a Judgement with FromRow.
 * Each writer first checks its judgement with JudgementProblem through Refuse. It then runs its
 * statements inside WriteForCases, which holds the write lock, opens one write transaction, checks
 * the store generation and that the named cases and row exist, and abandons the transaction on any
 * failure. Dates are compared as fixed-width "YYYY-MM-DD" strings and converted through day
 * numbers counted from 1970-01-01.
 */
#include "store/case_judgements.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <functional>

#include "chart/feature_keys.h"
#include "platform/system.h"
#include "store/case_caption.h"
#include "store/store_messages.h"

namespace taiyi {
namespace {

// Indexed by JudgementState, so the order must match the enum values 0..3; JudgementStateName and
// JudgementStateOf both read this one table.
constexpr std::array<std::string_view, kJudgementStateCount> kStateNames = {"待验", "应验",
                                                                            "部分应验", "未应验"};

// Shared by every read. ifnull turns the nullable columns, which writes store through nullif(?,
// ''), back into empty strings, so FromRow sees an empty field rather than a null one.
constexpr char kColumns[] =
    "row_id, case_id, text, ifnull(period_from, '') as period_from, ifnull(period_to, '') as "
    "period_to, basis, state, ifnull(settled_on, '') as settled_on, ifnull(note, '') as note, "
    "created, changed";

// True only when the whole nonempty text is one decimal integer: "12" gives 12, but "", " 12" and
// "12a" fail; for "12a" from_chars still stores 12 in out before false is returned.
bool ParseInt(std::string_view text, std::int64_t& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc{} && ptr == text.data() + text.size();
}

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t DaysOf(int y, int m, int d) {
  // January and February count as months 11 and 12 of the year before, so any leap day falls last
  // in the counted year. For example, DaysOf(1970, 1, 1) gives y = 1969, era = 4, yoe = 369, doy =
  // 306 and doe = 135080, so 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // An era is a 400-year cycle of 146097 days; subtracting 399 makes the division round down for
  // negative years.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = static_cast<int>(y - era * 400);
  // The day of the year counted from March 1: (153 * month + 2) / 5 sums the repeating 31/30
  // pattern of month lengths, so March gives 0 and the following January gives 306.
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// This is the inverse of DaysOf. For example, DateOf(0) gives days = 719468, era = 4, doe =
// 135080, yoe = 369, doy = 306, mp = 10, d = 1, m = 1 and y = 1970, which is "1970-01-01".
std::string DateOf(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int doe = static_cast<int>(days - era * 146097);
  // The three subtractions remove the leap days at the 4-, 100- and 400-year edges of the era, so
  // that dividing by 365 gives the year within the era.
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = yoe + era * 400 + (m <= 2);
  // The 48 bytes hold any 64-bit year; %04lld pads years below 1000 to four digits, keeping the
  // fixed width that string comparison of dates relies on.
  char text[48];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), m, d);
  return text;
}

// The day number of a "YYYY-MM-DD" date.
std::int64_t DayNumber(std::string_view date) {
  // The fixed offsets 0, 5 and 8 assume the layout that IsCalendarDate accepts.
  std::int64_t y = 0, m = 0, d = 0;
  ParseInt(date.substr(0, 4), y);
  ParseInt(date.substr(5, 2), m);
  ParseInt(date.substr(8, 2), d);
  return DaysOf(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
}

// Basis keys are stored as one text column, one key per line; an empty vector gives "", which
// SplitLines reads back as an empty vector.
std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (!out.empty()) out += '\n';
    out += line;
  }
  return out;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    // find returns npos after the last newline, and min clamps it to the size so the final line is
    // taken; empty pieces from adjacent newlines are skipped.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    if (end > start) out.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

// Each number is assigned only when it parses, so a field that fails keeps the Judgement default
// (0, or kJudgementPending for state) rather than a value left in n from an earlier field.
Judgement FromRow(const TMapValue& row) {
  Judgement j;
  std::int64_t n = 0;
  if (ParseInt(row.at("row_id"), n)) j.rowId = n;
  if (ParseInt(row.at("case_id"), n)) j.caseId = static_cast<int>(n);
  j.text = row.at("text");
  j.periodFrom = row.at("period_from");
  j.periodTo = row.at("period_to");
  j.basis = SplitLines(row.at("basis"));
  if (ParseInt(row.at("state"), n)) j.state = static_cast<int>(n);
  j.settledOn = row.at("settled_on");
  j.note = row.at("note");
  j.created = row.at("created");
  j.changed = row.at("changed");
  return j;
}

// where carries both the filter and the order, and params bind its placeholders; out is emptied
// first, so it holds no stale rows on failure.
bool LoadWhere(MRecordBase& store, const std::string& where, const SqlParams& params,
               std::vector<Judgement>& out) {
  out.clear();
  TContentValues rows;
  // Inside the caller's batch, or in a reading batch of its own.
  const bool own = !store.IsConnected();
  if (own && store.Connect() != 0) {
    store.SetLastMessage(kMsgCannotReadJudgements);
    return false;
  }
  const bool ok = store.Query(std::string("select ") + kColumns + " from case_judgement " + where,
                              params, rows);
  // The reading batch is closed before ok is checked, so it is closed on failure as well.
  if (own) store.Disconnect();
  if (!ok) {
    store.SetLastMessage(kMsgCannotReadJudgements);
    return false;
  }
  out.reserve(rows.size());
  for (const TMapValue& row : rows) out.push_back(FromRow(row));
  return true;
}

// Runs write inside the store's write lock and one write transaction, after checking that
// the store was not renumbered and that every case of caseIds (and the judgement, when rowId >
// 0) is there.  write sets the message when it fails.
bool WriteForCases(MRecordBase& store, const std::vector<int>& caseIds, std::int64_t rowId,
                   const std::function<bool()>& write) {
  // The lock is held until the function returns, across the checks and the write.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  // Connect(true) opens the write transaction. From here, every failing path goes through refuse
  // or Abandon, so the transaction is never left open.
  if (store.Connect(true) != 0) {
    store.SetLastMessage(kMsgCannotSaveJudgement);
    return false;
  }
  const auto refuse = [&store](const char* message) {
    store.Abandon();
    store.SetLastMessage(message);
    return false;
  };
  // The case id may name another case since another program renumbered the store.
  if (store.GenerationChanged()) return refuse(kMsgStoreRenumbered);
  TContentValues rows;
  for (std::size_t i = 0; i < caseIds.size(); ++i) {
    // Only adjacent duplicates are skipped, so callers pass the ids sorted, as AddJudgements does.
    if (i > 0 && caseIds[i] == caseIds[i - 1]) continue;
    if (!store.Query("select id from case_data where id = ?;", {SqlValue::Integer(caseIds[i])},
                     rows))
      return refuse(kMsgCannotSaveJudgement);
    if (rows.empty()) return refuse(kMsgNoSuchCase);
  }
  // rowId 0 means a new row. Otherwise the row must belong to caseIds.front(), so an update or
  // removal naming a mismatched case is refused instead of reaching another case's judgement.
  if (rowId > 0) {
    if (!store.Query("select row_id from case_judgement where row_id = ? and case_id = ?;",
                     {SqlValue::Integer(rowId), SqlValue::Integer(caseIds.front())}, rows))
      return refuse(kMsgCannotSaveJudgement);
    if (rows.empty()) return refuse(kMsgNoSuchJudgement);
  }
  // write has already set its message, so only the transaction is abandoned here.
  if (!write()) {
    store.Abandon();
    return false;
  }
  // The transaction is closed here; if that fails, the save message is set.
  if (store.Disconnect()) return true;
  store.SetLastMessage(kMsgCannotSaveJudgement);
  return false;
}

bool WriteForCase(MRecordBase& store, int caseId, std::int64_t rowId,
                  const std::function<bool()>& write) {
  return WriteForCases(store, {caseId}, rowId, write);
}

// The values of the written columns, in the order text, period_from, period_to, basis, state,
// settled_on, note, changed.
SqlParams WrittenValues(const Judgement& j) {
  // The order must match the placeholders of the insert and update statements: AddJudgements
  // appends case_id and created, and UpdateJudgement appends row_id.
  return {SqlValue::Text(j.text),     SqlValue::Text(j.periodFrom),
          SqlValue::Text(j.periodTo), SqlValue::Text(JoinLines(j.basis)),
          SqlValue::Integer(j.state), SqlValue::Text(j.settledOn),
          SqlValue::Text(j.note),     SqlValue::Text(j.changed)};
}

// One writing statement; the message says the judgement could not be saved when it fails.
bool Write(MRecordBase& store, std::string_view sql, const SqlParams& params) {
  if (store.Execute(sql, params)) return true;
  store.SetLastMessage(kMsgCannotSaveJudgement);
  return false;
}

// Returns true when there is a problem, which tells the caller to stop; an empty problem leaves
// the message untouched.
bool Refuse(MRecordBase& store, const std::string& problem) {
  if (problem.empty()) return false;
  store.SetLastMessage(problem);
  return true;
}

}  // namespace

// For example, 1 gives "应验", while 4 or -1 gives an empty view.
std::string_view JudgementStateName(int state) {
  return state >= 0 && state < kJudgementStateCount ? kStateNames[state] : std::string_view{};
}

// The name must match exactly; "应验 " with a trailing space gives -1.
int JudgementStateOf(std::string_view name) {
  for (int s = 0; s < kJudgementStateCount; ++s)
    if (kStateNames[s] == name) return s;
  return -1;
}

// Year, month and day must each be all digits, which ParseInt enforces. Four digits with y >= 1
// bound the year to 1..9999.
bool IsCalendarDate(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  std::int64_t y = 0, m = 0, d = 0;
  if (!ParseInt(text.substr(0, 4), y) || !ParseInt(text.substr(5, 2), m) ||
      !ParseInt(text.substr(8, 2), d) || y < 1 || m < 1 || m > 12 || d < 1)
    return false;
  // The last day of the month is the day before the first of the next.
  const std::int64_t first = DaysOf(static_cast<int>(y), static_cast<int>(m), 1);
  // Example: for 2024-02, next - first is 29, so 2024-02-29 passes; for 2023-02 it is 28, so
  // 2023-02-29 fails.
  const std::int64_t next = m == 12 ? DaysOf(static_cast<int>(y) + 1, 1, 1)
                                    : DaysOf(static_cast<int>(y), static_cast<int>(m) + 1, 1);
  return d <= next - first;
}

// Example: "2025-02-27" plus 2 gives "2025-03-01", since 2025 is not a leap year.
std::string DatePlusDays(std::string_view date, int days) {
  return DateOf(DayNumber(date) + days);
}

// Example: a = "2025-03-01" and b = "2025-02-27" give -2.
int DaysBetween(std::string_view a, std::string_view b) {
  return static_cast<int>(DayNumber(b) - DayNumber(a));
}

// The first ten characters of the stamp are its "YYYY-MM-DD" part, so the date and the moment
// always agree.
std::string TodayDate() {
  return NowStamp().substr(0, 10);
}

// The 32 bytes hold the 19 characters of a four-digit-year stamp plus the terminator.
std::string NowStamp() {
  const std::tm t = LocalTime(std::time(nullptr));
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &t);
  return text;
}

// Returns the first problem found, in a fixed order. Text made only of blanks counts as empty. The
// period check compares strings only after both dates passed IsCalendarDate, where string order
// equals date order.
std::string JudgementProblem(const Judgement& j) {
  if (j.text.find_first_not_of(" \t\r\n") == std::string::npos) return "判断的内容不能为空！";
  for (const std::string* date : {&j.periodFrom, &j.periodTo, &j.settledOn})
    if (!date->empty() && !IsCalendarDate(*date))
      return "“" + *date + "” 不是日期（应为 YYYY-MM-DD，如 2025-03-01）";
  if (!j.periodFrom.empty() && !j.periodTo.empty() && j.periodTo < j.periodFrom)
    return "应期的结束日期早于开始日期！";
  for (const std::string& key : j.basis)
    if (!DescribeFeatureKey(key)) return "“" + key + "” 不是盘面特征";
  if (JudgementStateName(j.state).empty()) return "未知的判断状态";
  // Empty stamps pass here because AddJudgements fills them in; a stamp that is present must be
  // complete.
  for (const std::string* stamp : {&j.created, &j.changed})
    if (!stamp->empty() && !IsStamp(*stamp))
      return "“" + *stamp + "” 不是时间（应为 YYYY-MM-DD HH:MM:SS）";
  return {};
}

// The size test comes first, so each substr offset lies inside the text. "2025-03-01 23:59:59"
// passes, while "2025-03-01 24:00:00" fails.
bool IsStamp(std::string_view text) {
  std::int64_t h = 0, m = 0, sec = 0;
  return text.size() == 19 && IsCalendarDate(text.substr(0, 10)) && text[10] == ' ' &&
         text[13] == ':' && text[16] == ':' && ParseInt(text.substr(11, 2), h) && h < 24 &&
         ParseInt(text.substr(14, 2), m) && m < 60 && ParseInt(text.substr(17, 2), sec) && sec < 60;
}

// Example: from "2025-03-01" with no end is due on "2025-03-01"; with both ends set, it is due on
// the end date.
std::string DueDate(const Judgement& j) {
  return j.periodTo.empty() ? j.periodFrom : j.periodTo;
}

// A settled judgement is never due. Example: with today "2025-03-01" and withinDays 7, a due date
// of "2025-03-08" counts and "2025-03-09" does not.
bool IsDue(const Judgement& j, std::string_view today, int withinDays) {
  const std::string due = DueDate(j);
  return j.state == kJudgementPending && !due.empty() && due <= DatePlusDays(today, withinDays);
}

bool LoadJudgements(MRecordBase& store, int caseId, std::vector<Judgement>& out) {
  return LoadWhere(store, "where case_id = ? order by row_id;", {SqlValue::Integer(caseId)}, out);
}

// A case in the trash gives its rows a negative case_id, which matches no id in case_data, so its
// judgements are left out.
bool LoadAllJudgements(MRecordBase& store, std::vector<Judgement>& out) {
  // Only the judgements of cases that are stored.
  return LoadWhere(store, "where case_id in (select id from case_data) order by case_id, row_id;",
                   {}, out);
}

bool LoadDueJudgements(MRecordBase& store, std::string_view today, int withinDays,
                       std::vector<DueJudgement>& out) {
  std::vector<Judgement> all;
  out.clear();
  if (!LoadAllJudgements(store, all)) return false;
  for (Judgement& j : all)
    if (IsDue(j, today, withinDays)) out.push_back({std::move(j), {}});
  // The stable sort keeps the case-then-row order of LoadAllJudgements among judgements due on the
  // same day.
  std::stable_sort(out.begin(), out.end(), [](const DueJudgement& a, const DueJudgement& b) {
    return DueDate(a.judgement) < DueDate(b.judgement);
  });
  // All captions are read in one batch; a case that fails to load keeps an empty caption.
  const bool own = !store.IsConnected();
  if (own) store.Connect();
  TRecordData record;
  for (DueJudgement& due : out)
    if (store.LoadCaseInBatch(due.judgement.caseId, record)) due.caseCaption = CaseCaption(record);
  if (own) store.Disconnect();
  return true;
}

// Works on a one-element copy, so the caller's judgement changes only when the add succeeds.
std::int64_t AddJudgement(MRecordBase& store, Judgement& judgement) {
  std::vector<Judgement> one = {judgement};
  if (!AddJudgements(store, one)) return -1;
  judgement = one[0];
  return judgement.rowId;
}

// Every judgement is checked before anything is written, so one bad judgement refuses the whole
// set.
bool AddJudgements(MRecordBase& store, std::vector<Judgement>& judgements) {
  if (judgements.empty()) return true;
  for (const Judgement& j : judgements)
    if (Refuse(store, JudgementProblem(j))) return false;
  // Works on a copy, so the caller's vector is untouched when the write fails.
  std::vector<Judgement> rows = judgements;
  // Every judgement of the set gets the same stamp.
  const std::string now = NowStamp();
  std::vector<int> cases;
  for (Judgement& j : rows) {
    if (j.created.empty()) j.created = now;
    if (j.changed.empty()) j.changed = now;
    cases.push_back(j.caseId);
  }
  // Sorting lets WriteForCases skip repeated case ids.
  std::sort(cases.begin(), cases.end());
  // Passing rowId 0 skips the check for an existing judgement, since these rows are new.
  const bool ok = WriteForCases(store, cases, 0, [&] {
    for (Judgement& j : rows) {
      SqlParams values = WrittenValues(j);
      values.push_back(SqlValue::Integer(j.caseId));
      values.push_back(SqlValue::Text(j.created));
      TContentValues id;
      // nullif stores empty optional fields as NULL, which kColumns reads back as empty strings.
      if (!Write(store,
                 "insert into case_judgement(text, period_from, period_to, basis, state, "
                 "settled_on, note, changed, case_id, created) values (?, nullif(?, ''), "
                 "nullif(?, ''), ?, ?, nullif(?, ''), nullif(?, ''), ?, ?, ?);",
                 values))
        return false;
      // The id is read on the same connection right after the insert. Any failure returns false,
      // so WriteForCases abandons the whole transaction and none of the set is kept.
      if (!store.Query("select last_insert_rowid() as id;", {}, id) || id.size() != 1 ||
          !ParseInt(id[0].at("id"), j.rowId)) {
        store.SetLastMessage(kMsgCannotSaveJudgement);
        return false;
      }
    }
    return true;
  });
  if (ok) judgements = std::move(rows);
  return ok;
}

// The check runs on j, while changed is stamped on a copy; j takes the new stamp only on success.
// created is not written by the update.
bool UpdateJudgement(MRecordBase& store, Judgement& j) {
  if (Refuse(store, JudgementProblem(j))) return false;
  Judgement row = j;
  row.changed = NowStamp();
  const bool ok = WriteForCase(store, row.caseId, row.rowId, [&] {
    SqlParams values = WrittenValues(row);
    values.push_back(SqlValue::Integer(row.rowId));
    return Write(store,
                 "update case_judgement set text = ?, period_from = nullif(?, ''), period_to = "
                 "nullif(?, ''), basis = ?, state = ?, settled_on = nullif(?, ''), note = "
                 "nullif(?, ''), changed = ? where row_id = ?;",
                 values);
  });
  if (ok) j = row;
  return ok;
}

bool SettleJudgement(MRecordBase& store, int caseId, std::int64_t rowId, int state,
                     const std::string& settledOn, const std::string& note) {
  // Only the outcome is written: another program may have changed the text meanwhile.
  Judgement outcome;
  outcome.text = "-";
  outcome.state = state;
  // 待验 clears the settled date; any other state uses settledOn, or today when settledOn is empty.
  outcome.settledOn = state == kJudgementPending ? std::string()
                      : settledOn.empty()        ? TodayDate()
                                                 : settledOn;
  if (Refuse(store, JudgementProblem(outcome))) return false;
  return WriteForCase(store, caseId, rowId, [&] {
    return Write(store,
                 "update case_judgement set state = ?, settled_on = nullif(?, ''), note = "
                 "nullif(?, ''), changed = ? where row_id = ?;",
                 {SqlValue::Integer(state), SqlValue::Text(outcome.settledOn), SqlValue::Text(note),
                  SqlValue::Text(NowStamp()), SqlValue::Integer(rowId)});
  });
}

// WriteForCase first checks that rowId belongs to caseId, so the delete cannot reach another
// case's row.
bool RemoveJudgement(MRecordBase& store, int caseId, std::int64_t rowId) {
  return WriteForCase(store, caseId, rowId, [&] {
    return Write(store, "delete from case_judgement where row_id = ?;", {SqlValue::Integer(rowId)});
  });
}

}  // namespace taiyi
