// Judgements on stored cases: written, read back, refused when they cannot be stored or name a
// case that is not (or no longer) there, and carried under the new ids by every whole-store
// operation.
#include "store/case_judgements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/store_messages.h"
#include "store/whole_store.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

// A case store in a fresh temporary folder. The dat and TaiYi_f folders are created before Open,
// which is expected to return 0.
class Store {
 public:
  Store() {
    CreateDirs(dir_.path() + "dat");
    CreateDirs(dir_.path() + "TaiYi_f");
    EXPECT_EQ(store.Open(Db(), dir_.path(), false), 0) << store.LastMessage();
  }
  std::string Db() const { return CaseDatabasePath(dir_.path()); }
  const std::string& root() const { return dir_.path(); }
  // Every case gets the date 1990-05-12, and only the name and category vary. The id from AddCase
  // is returned unchecked.
  int Add(const std::string& name, const std::string& category = "家人") {
    TRecordData r;
    r.name = name;
    r.year = 1990;
    r.month = 5;
    r.day = 12;
    r.className = category;
    return store.AddCase(r);
  }

 private:
  test::TempDir dir_;

 public:
  MRecordBase store;
};

// The judgement runs from 2030-01-01 to the given end and has two basis keys. Its state is left at
// the default, which reads back as pending.
Judgement Made(int caseId, const std::string& text, const std::string& to = "2030-06-30") {
  Judgement j;
  j.caseId = caseId;
  j.text = text;
  j.periodFrom = "2030-01-01";
  j.periodTo = to;
  j.basis = {"条件:囚@1", "流年·神:太乙@乾"};
  return j;
}

// A failed load marks the test failed but still returns whatever list was filled.
std::vector<Judgement> Of(MRecordBase& store, int caseId) {
  std::vector<Judgement> list;
  EXPECT_TRUE(LoadJudgements(store, caseId, list)) << store.LastMessage();
  return list;
}

TEST(CaseJudgements, AddEditSettleAndRemove) {
  Store s;
  const int a = s.Add("甲"), b = s.Add("乙");
  Judgement first = Made(a, "三年内迁居");
  // AddJudgement fills in the row id and creation stamp on the judgement it is given. The equality
  // checks and the calls by rowId further down depend on that.
  ASSERT_GT(AddJudgement(s.store, first), 0) << s.store.LastMessage();
  Judgement open = Made(a, "晚年得财");
  open.periodFrom.clear();
  open.periodTo.clear();
  open.basis.clear();
  ASSERT_GT(AddJudgement(s.store, open), 0);
  Judgement other = Made(b, "不是甲的");
  ASSERT_GT(AddJudgement(s.store, other), 0);

  // Only case a's two judgements come back, in the order they were added. The judgement on b is
  // left out.
  std::vector<Judgement> list = Of(s.store, a);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], first);
  EXPECT_EQ(list[1], open);  // open ends read back empty, the empty basis as no keys
  EXPECT_EQ(list[0].state, kJudgementPending);
  EXPECT_TRUE(IsCalendarDate(list[0].created.substr(0, 10)));

  first.text = "两年内迁居";
  first.basis = {"局:12"};
  ASSERT_TRUE(UpdateJudgement(s.store, first)) << s.store.LastMessage();
  ASSERT_TRUE(SettleJudgement(s.store, a, first.rowId, kJudgementPartly, "2031-02-03", "迁了一半"));
  // An empty settled date becomes today's date, as checked further down.
  ASSERT_TRUE(SettleJudgement(s.store, a, open.rowId, kJudgementHeld, "", ""));
  list = Of(s.store, a);
  EXPECT_EQ(list[0].text, "两年内迁居");
  EXPECT_EQ(list[0].basis, std::vector<std::string>{"局:12"});
  EXPECT_EQ(list[0].state, kJudgementPartly);
  EXPECT_EQ(list[0].settledOn, "2031-02-03");
  EXPECT_EQ(list[0].note, "迁了一半");
  EXPECT_EQ(list[1].settledOn, TodayDate());
  // Back to 待验: the date settled goes.
  ASSERT_TRUE(SettleJudgement(s.store, a, first.rowId, kJudgementPending, "2031-02-03", ""));
  EXPECT_EQ(Of(s.store, a)[0].settledOn, "");

  ASSERT_TRUE(RemoveJudgement(s.store, a, first.rowId));
  list = Of(s.store, a);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].rowId, open.rowId);
  // Removing a's judgement leaves b's judgement alone.
  EXPECT_EQ(Of(s.store, b).size(), 1u);
}

TEST(CaseJudgements, RefusesWhatCannotBeStored) {
  Store s;
  const int a = s.Add("甲"), b = s.Add("乙");
  Judgement onB = Made(b, "乙的");
  ASSERT_GT(AddJudgement(s.store, onB), 0);
  struct Case {
    const char* what;
    Judgement j;
  } cases[] = {
      {"empty text", Made(a, " \n")},
      {"no date", Made(a, "x", "2030-02-30")},
      {"ends before it begins", Made(a, "x", "2029-12-31")},
      {"no case", Made(99, "x")},
  };
  cases[0].j.text = " \n";
  for (Case& c : cases) {
    // Each bad judgement is refused with -1 and a message: blank text, 30 February, an end before
    // the start, and case 99, which does not exist.
    EXPECT_EQ(AddJudgement(s.store, c.j), -1) << c.what;
    EXPECT_FALSE(s.store.LastMessage().empty()) << c.what;
  }
  Judgement badKey = Made(a, "x");
  badKey.basis = {"门:开门"};
  // An unknown basis key is refused, and the message quotes that key.
  EXPECT_EQ(AddJudgement(s.store, badKey), -1);
  EXPECT_NE(s.store.LastMessage().find("门:开门"), std::string::npos);
  EXPECT_EQ(AddJudgement(s.store, cases[3].j), -1);
  EXPECT_EQ(s.store.LastMessage(), "没有这个案例！");

  // A judgement is written only through its own case.
  EXPECT_FALSE(RemoveJudgement(s.store, a, onB.rowId));
  EXPECT_FALSE(SettleJudgement(s.store, a, onB.rowId, kJudgementHeld, "", ""));
  // State 7 is refused, and so is month 13 in the settled date.
  EXPECT_FALSE(SettleJudgement(s.store, b, onB.rowId, 7, "", ""));
  EXPECT_FALSE(SettleJudgement(s.store, b, onB.rowId, kJudgementHeld, "2031-13-01", ""));
  // None of the refused calls altered b's judgement or added one to a.
  EXPECT_EQ(Of(s.store, b), std::vector<Judgement>{onB});
  EXPECT_TRUE(Of(s.store, a).empty());
}

// Another program compacted the store: the ids this one read may name other cases now.
TEST(CaseJudgements, AWriteByIdIsRefusedOnceTheStoreWasRenumbered) {
  Store s;
  const int gone = s.Add("甲");
  const int kept = s.Add("乙");
  Judgement j = Made(kept, "乙的");
  ASSERT_GT(AddJudgement(s.store, j), 0);
  MRecordBase other;
  // A second store opens the same database file. It removes the first case and compacts, so kept
  // becomes id 1.
  ASSERT_EQ(other.Open(s.Db(), s.root(), false), 0);
  ASSERT_TRUE(other.RemoveCase(gone));
  ASSERT_GT(Compact(other, {}), 0) << other.LastMessage();

  Judgement next = Made(1, "写给旧的 1 号");
  // Id 1 now names the kept case, yet the write is refused because s.store still holds the ids it
  // read before compaction.
  EXPECT_EQ(AddJudgement(s.store, next), -1);
  EXPECT_EQ(s.store.LastMessage(), kMsgStoreRenumbered);
  EXPECT_FALSE(SettleJudgement(s.store, kept, j.rowId, kJudgementHeld, "", ""));
  EXPECT_EQ(s.store.LastMessage(), kMsgStoreRenumbered);
  EXPECT_FALSE(RemoveJudgement(s.store, kept, j.rowId));
  // The judgement went with its case to id 1.
  const std::vector<Judgement> moved = Of(other, 1);
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].text, "乙的");
  EXPECT_EQ(moved[0].basis, j.basis);
}

TEST(CaseJudgements, ImportAndExportCarryThemUnderTheNewIds) {
  Store from, to;
  from.Add("甲", "朋友");
  const int b = from.Add("乙", "家人");
  Judgement j = Made(b, "乙的判断");
  ASSERT_GT(AddJudgement(from.store, j), 0);
  ASSERT_TRUE(SettleJudgement(from.store, b, j.rowId, kJudgementFailed, "2031-01-01", "没应"));
  to.Add("丙");
  to.Add("丁");
  to.Add("戊");

  // Target already has ids 1–3, so the two imported cases become 4 (甲) and 5 (乙). The judgement
  // moves to case 5 with its state, note and creation stamp.
  ASSERT_EQ(ImportStore(to.store, from.Db(), {}), 2) << to.store.LastMessage();
  std::vector<Judgement> all;
  ASSERT_TRUE(LoadAllJudgements(to.store, all));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].caseId, 5);
  EXPECT_EQ(all[0].text, "乙的判断");
  EXPECT_EQ(all[0].state, kJudgementFailed);
  EXPECT_EQ(all[0].note, "没应");
  EXPECT_EQ(all[0].created, j.created);

  const std::string exported = to.root() + "out.db";
  // Exporting category 家人 takes 丙, 丁, 戊 and the imported 乙 (four cases) and leaves out 甲 of 朋友. 乙
  // is the fourth, so its judgement moves to id 4.
  ASSERT_EQ(ExportStore(to.store, exported, {"家人"}, false, {}), 4) << to.store.LastMessage();
  MRecordBase out;
  ASSERT_EQ(out.OpenPrivate(exported, to.root()), 0);
  ASSERT_TRUE(LoadAllJudgements(out, all));
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].caseId, 4);
  EXPECT_EQ(all[0].text, "乙的判断");
}

TEST(CaseJudgements, DueListsThoseStillPendingWhosePeriodEndsByTheDay) {
  Judgement j = Made(1, "x", "2030-06-30");
  struct Case {
    std::string from, to;
    int state;
    int within;
    bool due;
  } cases[] = {
      {"2030-01-01", "2030-06-30", kJudgementPending, 0, false},  // ends tomorrow
      {"2030-01-01", "2030-06-29", kJudgementPending, 0, true},   // ends today
      {"2030-01-01", "2030-07-29", kJudgementPending, 30, true},  // ends in 30 days
      {"2030-01-01", "2030-07-30", kJudgementPending, 30, false},
      {"2030-01-01", "2020-01-01", kJudgementHeld, 30, false},  // settled
      {"2030-06-01", "", kJudgementPending, 0, true},           // open end: its start
      {"", "", kJudgementPending, 3650, false},                 // no period
  };
  // IsDue with today 2030-06-29 and a window of within days counts an end date up to today +
  // within, inclusive. So 07-29 is due at 30 days and 07-30 is not. An open end falls back to its
  // start, settled judgements are never due, and neither is a judgement with no period.
  for (const Case& c : cases) {
    j.periodFrom = c.from;
    j.periodTo = c.to;
    j.state = c.state;
    EXPECT_EQ(IsDue(j, "2030-06-29", c.within), c.due) << c.from << "–" << c.to;
  }
  // The checks include both leap days and steps across year and month ends in each direction.
  EXPECT_EQ(DatePlusDays("2024-02-28", 1), "2024-02-29");
  EXPECT_EQ(DatePlusDays("2023-12-31", 1), "2024-01-01");
  EXPECT_EQ(DatePlusDays("2000-03-01", -1), "2000-02-29");
  // Refused: 29 February in a non-leap year and in 1900, 31 April, a one-digit month, year 0000
  // and the empty string.
  for (const char* bad : {"2023-02-29", "1900-02-29", "2024-04-31", "2024-1-01", "0000-01-01", ""})
    EXPECT_FALSE(IsCalendarDate(bad)) << bad;
  EXPECT_TRUE(IsCalendarDate("2024-02-29"));
}

TEST(CaseJudgements, TheJudgementsOfARemovedCaseAreNotListed) {
  Store s;
  const int a = s.Add("甲"), b = s.Add("乙");
  Judgement ja = Made(a, "甲的"), jb = Made(b, "乙的");
  ASSERT_GT(AddJudgement(s.store, ja), 0);
  ASSERT_GT(AddJudgement(s.store, jb), 0);
  ASSERT_TRUE(s.store.RemoveCase(a));
  std::vector<Judgement> all;
  ASSERT_TRUE(LoadAllJudgements(s.store, all));
  EXPECT_EQ(all, std::vector<Judgement>{jb});
}

}  // namespace
}  // namespace taiyi
