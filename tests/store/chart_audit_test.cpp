// The check after an upgrade: a saved case keeps the fingerprint of its chart, the audit
// reports exactly the fields that a later computation moved, gives a first fingerprint to a
// case without one, and the fingerprints follow their cases through the whole-store operations.
#include "store/chart_audit.h"

#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "store/case_actions.h"
#include "store/rtf_writer.h"
#include "store/whole_store.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

class ChartAudit : public ::testing::Test, public test::CaseStoreFixture {
 protected:
  int Save(TRecordData r) {
    std::string path;
    return SaveNewCase(store, r, r.className, PlainTextToRtf("评"), "评", path);
  }
  // The stored fingerprint rows as "case_id:field value|…".
  std::vector<std::pair<int, std::string>> Rows(MRecordBase& s) {
    TContentValues rows;
    s.Connect();
    s.Query("select case_id, fingerprint from case_fingerprint order by case_id;", {}, rows);
    s.Disconnect();
    std::vector<std::pair<int, std::string>> out;
    for (TMapValue& row : rows) out.emplace_back(std::stoi(row["case_id"]), row["fingerprint"]);
    return out;
  }
  void Run(MRecordBase& s, AuditReport& report) {
    ASSERT_TRUE(AuditCharts(s, report)) << s.LastMessage();
  }
};

TEST_F(ChartAudit, ReportsTheFieldsThatMovedAndNothingElse) {
  ASSERT_TRUE(opened);
  const int a = Save(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const int b = Save(test::TreeCase("乙", 1875, 2, 3, "家人"));
  ASSERT_EQ(Rows(store).size(), 2u);
  AuditReport report;
  Run(store, report);
  EXPECT_EQ(report.checked, 2);
  EXPECT_EQ(report.fingerprinted, 0);
  EXPECT_TRUE(report.changed.empty());

  // What an earlier version stored for 乙: another 主算 and no deity at 子.
  ChartFingerprint older = ParseFingerprint(Rows(store)[1].second);
  std::string host, atZi;
  for (auto& [field, value] : older) {
    if (field == "主算") host = value, value = "99";
    if (field == "位置：子") atZi = value, value = "无";
  }
  store.Connect(true);
  ASSERT_TRUE(
      store.Execute("update case_fingerprint set fingerprint = ?, version = '0.9' where "
                    "case_id = ?;",
                    {SqlValue::Text(FormatFingerprint(older)), SqlValue::Integer(b)}));
  store.Disconnect();
  Run(store, report);
  ASSERT_EQ(report.changed.size(), 1u);
  const AuditEntry& moved = report.changed.front();
  EXPECT_EQ(moved.id, b);
  EXPECT_EQ(moved.name, "乙");
  EXPECT_EQ(moved.version, "0.9");
  std::vector<std::string> fields;
  for (const FieldChange& c : moved.changes)
    fields.push_back(c.field + ":" + c.before + ">" + c.after);
  std::vector<std::string> want = {"主算:99>" + host};
  if (atZi != "无") want.push_back("位置：子:无>" + atZi);
  EXPECT_EQ(fields, want);
  // 甲 is untouched: still not reported.
  EXPECT_NE(a, b);
}

TEST_F(ChartAudit, FingerprintsCasesWithoutOneWithTheSettingsOfTheirSave) {
  ASSERT_TRUE(opened);
  // Saved under one 积年 setting; the setting changes afterwards: the charts are not "moved".
  IniFile ini(dir.path() + "dat/set.ini");
  ASSERT_TRUE(ini.WriteInteger("taiyi", "iJiNian", 10153917 + 5));
  const int a = Save(test::TreeCase("甲", 1990, 5, 12, "家人"));
  TRecordData unsaved = test::TreeCase("乙", 1875, 2, 3, "家人");
  const int b = store.AddCase(unsaved);
  ASSERT_TRUE(ini.WriteInteger("taiyi", "iJiNian", 10153917));
  AuditReport report;
  Run(store, report);
  EXPECT_TRUE(report.changed.empty());
  EXPECT_EQ(report.fingerprinted, 1);  // 乙, saved without one
  ASSERT_EQ(Rows(store).size(), 2u);
  EXPECT_EQ(Rows(store)[1].first, b);

  // A case changed by a path that kept no fingerprint: the old one no longer counts.
  TRecordData r;
  ASSERT_TRUE(store.LoadCase(a, r));
  r.year = 1960;
  ASSERT_TRUE(store.UpdateCase(a, r));
  Run(store, report);
  EXPECT_TRUE(report.changed.empty());
  EXPECT_EQ(report.fingerprinted, 1);
  Run(store, report);
  EXPECT_EQ(report.fingerprinted, 0);
}

TEST_F(ChartAudit, FingerprintsFollowTheirCasesThroughExportImportAndCompaction) {
  ASSERT_TRUE(opened);
  Save(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const int b = Save(test::TreeCase("乙", 1875, 2, 3, "朋友"));
  const std::string withB = Rows(store)[1].second;
  ASSERT_TRUE(DeleteCase(store, 1));

  // Export into a new store, import back (new ids), compact (ids 1..k).
  const std::string exported = dir.path() + "out.db";
  ASSERT_EQ(ExportStore(store, exported, {}, true, {}), 1) << store.LastMessage();
  ASSERT_EQ(ImportStore(store, exported, {}), 1) << store.LastMessage();
  auto rows = Rows(store);
  ASSERT_EQ(rows.size(), 3u);  // 甲's row kept with it in the trash (a negative id); 乙 twice
  EXPECT_LT(rows[0].first, 0);
  EXPECT_EQ(rows[1], std::make_pair(b, withB));
  EXPECT_EQ(rows[2], std::make_pair(b + 1, withB));
  TRecordData r;
  for (int i = 0; i < 600; ++i) store.AddCase(r = test::TreeCase("丙", 1950, 1, 1, "家人"));
  ASSERT_GT(Compact(store, {}), 0) << store.LastMessage();
  store.AdoptGeneration();
  rows = Rows(store);
  ASSERT_EQ(rows.size(), 3u);  // the trash goes along with its rows
  EXPECT_LT(rows[0].first, 0);
  EXPECT_EQ(rows[1], std::make_pair(1, withB));
  EXPECT_EQ(rows[2], std::make_pair(2, withB));
}

}  // namespace
}  // namespace taiyi
