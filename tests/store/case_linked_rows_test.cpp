// The rows that belong to a case in a table beside the case table follow it to its new id.
#include <gtest/gtest.h>

#include <string>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

// One linked table with an integer, text, real and blob column, so the copy can be checked for
// keeping each storage type.
constexpr CaseLinkedTable kNotes[] = {
    {"case_note",
     "create table if not exists case_note(row_id integer primary key, case_id integer not "
     "null, body text, weight real, raw blob);"}};

class LinkedRowsTest : public ::testing::Test {
 protected:
  // Both stores get the table. Each Connect(true) is paired with a Disconnect whose result is
  // checked.
  void SetUp() override {
    for (const std::string& root : {from.path(), to.path()}) {
      ASSERT_TRUE(CreateDirs(root + "dat"));
      ASSERT_TRUE(CreateDirs(root + "TaiYi_f"));
    }
    ASSERT_EQ(source.Open(CaseDatabasePath(from.path()), from.path(), false), 0);
    ASSERT_EQ(target.Open(CaseDatabasePath(to.path()), to.path(), false), 0);
    for (MRecordBase* store : {&source, &target}) {
      store->Connect(true);
      ASSERT_TRUE(store->Execute(kNotes[0].create));
      ASSERT_TRUE(store->Disconnect());
    }
  }
  test::TempDir from, to;
  MRecordBase source, target;
};

TEST_F(LinkedRowsTest, CopiesEveryRowOfTheCaseWithItsTypesUnderTheNewId) {
  source.Connect(true);
  const char insert[] =
      "insert into case_note(case_id, body, weight, raw) values (?, ?, 1.5, x'00ff');";
  // Two rows for case 7 and one for case 8. Only the first two belong to the case being copied.
  ASSERT_TRUE(source.Execute(insert, {SqlValue::Integer(7), SqlValue::Text("甲")}));
  ASSERT_TRUE(source.Execute(insert, {SqlValue::Integer(7), SqlValue::Text("乙")}));
  ASSERT_TRUE(source.Execute(insert, {SqlValue::Integer(8), SqlValue::Text("not this case")}));
  ASSERT_TRUE(source.Disconnect());
  // The target already holds a row whose key the copy must not reuse.
  target.Connect(true);
  // Row key 1 is already taken in the target, so the copied rows must take new keys rather than
  // their source ones.
  ASSERT_TRUE(target.Execute("insert into case_note(row_id, case_id, body) values (1, 3, '丙');"));
  source.Connect();
  // The source's rows for case 7 go to target case 42. A failure's message is read from the
  // target.
  ASSERT_TRUE(source.CopyLinkedRows(7, target, 42, kNotes)) << target.LastMessage();
  source.Disconnect();
  ASSERT_TRUE(target.Disconnect());

  TContentValues rows;
  target.Connect();
  ASSERT_TRUE(
      target.Query("select case_id, body, typeof(weight) as w, hex(raw) as raw from "
                   "case_note order by row_id;",
                   {}, rows));
  target.Disconnect();
  // Three rows: the target's own, which sorts first by row_id, and the two copied.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["body"], "丙");
  for (int i : {1, 2}) {
    EXPECT_EQ(rows[i]["case_id"], "42");
    // weight still stores as real, and the blob comes back as uppercase hex, as SQLite's hex()
    // returns it.
    EXPECT_EQ(rows[i]["w"], "real");
    EXPECT_EQ(rows[i]["raw"], "00FF");
  }
  EXPECT_EQ(rows[1]["body"], "甲");
  EXPECT_EQ(rows[2]["body"], "乙");
}

TEST_F(LinkedRowsTest, AStoreWithoutTheTableHasNothingToCopy) {
  source.Connect(true);
  ASSERT_TRUE(source.Execute("drop table case_note;"));
  ASSERT_TRUE(source.Disconnect());
  source.Connect();
  target.Connect(true);
  // With no case_note table in the source, the copy succeeds and writes nothing.
  EXPECT_TRUE(source.CopyLinkedRows(7, target, 42, kNotes));
  source.Disconnect();
  EXPECT_TRUE(target.Disconnect());
}

}  // namespace
}  // namespace taiyi
