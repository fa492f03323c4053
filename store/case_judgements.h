// Judgements (判断) on a stored case: what was judged, the period it concerns (应期), the chart
// features it rests on, and what came of it.  They live in the case-linked table
// case_judgement, so they follow their case through import, export, compaction, backup and
// restore.  Every write takes the store's write lock and one write transaction, and a write
// naming a case is refused when another program renumbered the store since it was opened.
// Failures return false (or -1) with the message in store.LastMessage().
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/record_base.h"

namespace taiyi {

enum JudgementState : int {
  kJudgementPending = 0,  // 待验
  kJudgementHeld = 1,     // 应验
  kJudgementPartly = 2,   // 部分应验
  kJudgementFailed = 3,   // 未应验
};
inline constexpr int kJudgementStateCount = 4;

// "待验" … "未应验"; empty outside 0..3.
std::string_view JudgementStateName(int state);
// The state of a name, or -1.
int JudgementStateOf(std::string_view name);

struct Judgement {
  std::int64_t rowId = 0;
  int caseId = 0;
  std::string text;
  std::string periodFrom;  // "YYYY-MM-DD", empty when open
  std::string periodTo;
  std::vector<std::string> basis;  // feature keys (chart/feature_keys.h)
  int state = kJudgementPending;
  std::string settledOn;  // "YYYY-MM-DD" when settled
  std::string note;
  std::string created;  // "YYYY-MM-DD HH:MM:SS", local time
  std::string changed;
  friend bool operator==(const Judgement&, const Judgement&) = default;
};

// Whether text is a calendar date "YYYY-MM-DD" (years 0001..9999).
bool IsCalendarDate(std::string_view text);
// The date days after (before, when negative) a calendar date.
std::string DatePlusDays(std::string_view date, int days);
// How many days lie from date a to date b (negative when b is earlier).
int DaysBetween(std::string_view a, std::string_view b);
// Today's local date, and the local moment "YYYY-MM-DD HH:MM:SS".
std::string TodayDate();
std::string NowStamp();

// Whether text is a local moment "YYYY-MM-DD HH:MM:SS".
bool IsStamp(std::string_view text);

// Why the judgement cannot be stored as it is (empty text, a date that is none, a period
// ending before it begins, a moment that is none, a basis key that names no chart feature, a state
// outside 0..3); empty when it can.
std::string JudgementProblem(const Judgement& judgement);

// The day a judgement can be checked: the end of its period, else its start; empty without
// a period.
std::string DueDate(const Judgement& judgement);
// Still 待验 and due on or before today + withinDays.
bool IsDue(const Judgement& judgement, std::string_view today, int withinDays);

// The judgements of a case, oldest first.
bool LoadJudgements(MRecordBase& store, int caseId, std::vector<Judgement>& out);
// Every judgement of every stored case, by case and then oldest first.
bool LoadAllJudgements(MRecordBase& store, std::vector<Judgement>& out);

// The judgements of every stored case that are due (IsDue), the earliest due first, each
// with the caption of its case.
struct DueJudgement {
  Judgement judgement;
  std::string caseCaption;
};
bool LoadDueJudgements(MRecordBase& store, std::string_view today, int withinDays,
                       std::vector<DueJudgement>& out);

// Adds the judgement to its case (which must be stored); rowId is set, and created and
// changed when they are empty (a judgement read back from a dump keeps its own).  Returns the
// new row id, or -1.
std::int64_t AddJudgement(MRecordBase& store, Judgement& judgement);
// Many judgements in one write transaction: all of them or none.
bool AddJudgements(MRecordBase& store, std::vector<Judgement>& judgements);
// Writes text, period, basis, state, settled date and note of the stored judgement rowId of
// case caseId; changed is set.
bool UpdateJudgement(MRecordBase& store, Judgement& judgement);
// Sets the state with the date settled (today when empty; none for 待验) and the note.
bool SettleJudgement(MRecordBase& store, int caseId, std::int64_t rowId, int state,
                     const std::string& settledOn, const std::string& note);
bool RemoveJudgement(MRecordBase& store, int caseId, std::int64_t rowId);

}  // namespace taiyi
