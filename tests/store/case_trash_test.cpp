// The trash: a removed case keeps its comment's bytes and its linked rows, comes back under
// its old id while the store keeps its numbering, and goes for good when asked or too old.
#include "store/case_trash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_util.h"
#include "store/case_actions.h"
#include "store/case_versions.h"
#include "store/category_cases.h"
#include "store/comment_file.h"
#include "store/rtf_writer.h"
#include "store/store_messages.h"
#include "store/whole_store.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

using test::TreeCase;

// A comment file as an old release wrote it: GBK bytes, not UTF-8.
const std::string kGbkComment = "{\\rtf1\\ansi\\ansicpg936 \xC6\xC0\xD3\xEF\\par}";

class TrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.opened);
    for (const char* name : {"甲", "乙", "丙", "丁"}) {
      TRecordData r = TreeCase(name, 1990, 5, 12, "家人");
      std::string path;
      ASSERT_GT(f.store.AddCaseWithComment(r, kGbkComment, path), 0) << f.store.LastMessage();
    }
    // One earlier version of case 2, a row of a linked table.
    TRecordData r;
    ASSERT_TRUE(f.store.LoadCase(2, r));
    r.name = "乙改";
    ASSERT_TRUE(SaveCaseChanges(f.store, 2, r, kGbkComment, "", f.store.CommentPath(r)));
  }
  std::vector<TrashEntry> Trash() {
    std::vector<TrashEntry> entries;
    EXPECT_TRUE(ListTrash(f.store, entries)) << f.store.LastMessage();
    return entries;
  }
  std::size_t Versions(int id) {
    std::vector<CaseVersion> versions;
    EXPECT_TRUE(LoadCaseVersions(f.store, id, versions));
    return versions.size();
  }
  std::string CommentOf(int id) {
    TRecordData r;
    std::string bytes;
    if (f.store.LoadCase(id, r)) ReadCommentFile(f.store.CommentPath(r), bytes);
    return bytes;
  }

  test::CaseStoreFixture f;
};

TEST_F(TrashTest, ARemovedCaseComesBackWithItsIdCommentAndVersions) {
  TRecordData before;
  ASSERT_TRUE(f.store.LoadCase(2, before));
  const std::string path = f.store.CommentPath(before);
  ASSERT_TRUE(DeleteCase(f.store, 2)) << f.store.LastMessage();
  TRecordData r;
  EXPECT_FALSE(f.store.LoadCase(2, r));
  EXPECT_FALSE(FileExists(path));
  EXPECT_EQ(Versions(2), 0u);  // the versions went with the case

  const std::vector<TrashEntry> trash = Trash();
  ASSERT_EQ(trash.size(), 1u);
  EXPECT_EQ(trash[0].fields.id, 2);
  EXPECT_EQ(trash[0].fields.name, "乙改");
  EXPECT_EQ(trash[0].fields.className, "家人");
  EXPECT_GT(trash[0].deletedAt, 0);

  std::string restoredPath;
  EXPECT_EQ(RestoreFromTrash(f.store, trash[0].entry, restoredPath), 2) << f.store.LastMessage();
  ASSERT_TRUE(f.store.LoadCase(2, r));
  before.remarkFile = r.remarkFile;  // the file name was taken anew
  EXPECT_EQ(r, before);
  EXPECT_EQ(f.store.CommentPath(r), restoredPath);
  EXPECT_EQ(CommentOf(2), kGbkComment);
  EXPECT_EQ(Versions(2), 1u);
  EXPECT_TRUE(Trash().empty());
  EXPECT_EQ(f.store.PrimaryId(), 4);
  // An entry that is gone cannot be restored twice.
  EXPECT_EQ(RestoreFromTrash(f.store, trash[0].entry, restoredPath), -1);
  EXPECT_EQ(f.store.LastMessage(), kMsgNoSuchTrashEntry);
}

TEST_F(TrashTest, TheCategoryEditorsRemovalAlsoFillsTheTrash) {
  EXPECT_TRUE(RemoveCases(f.store, {1, 3}).empty());
  const std::vector<TrashEntry> trash = Trash();
  ASSERT_EQ(trash.size(), 2u);
  EXPECT_EQ(trash[0].fields.id + trash[1].fields.id, 4);
  std::string path;
  const int id = RestoreFromTrash(f.store, trash[1].entry, path);
  EXPECT_TRUE(id == 1 || id == 3);
  EXPECT_EQ(CommentOf(id), kGbkComment);
}

TEST_F(TrashTest, AfterACompactionTheEntryStaysAndComesBackUnderANewId) {
  ASSERT_TRUE(DeleteCase(f.store, 2));
  ASSERT_EQ(Compact(f.store, {}), 3) << f.store.LastMessage();
  f.store.AdoptGeneration();
  const std::vector<TrashEntry> trash = Trash();
  ASSERT_EQ(trash.size(), 1u);
  EXPECT_EQ(trash[0].fields.name, "乙改");
  // Id 2 names 丙 now; 4 is free but was given to 丁 before: the case gets the next id.
  std::string path;
  EXPECT_EQ(RestoreFromTrash(f.store, trash[0].entry, path), 4) << f.store.LastMessage();
  EXPECT_EQ(Versions(4), 1u);
  EXPECT_EQ(CommentOf(4), kGbkComment);
}

TEST_F(TrashTest, ARestoredCommentTakesAFreeNameBesideTheUsersFile) {
  TRecordData r;
  ASSERT_TRUE(f.store.LoadCase(1, r));
  const std::string path = f.store.CommentPath(r);
  ASSERT_TRUE(DeleteCase(f.store, 1));
  // The user put a file of their own where the comment was.
  ASSERT_TRUE(WriteFileAtomic(path, "the user's"));
  std::string restored;
  ASSERT_EQ(RestoreFromTrash(f.store, Trash()[0].entry, restored), 1);
  EXPECT_NE(restored, path);
  std::string bytes;
  ASSERT_TRUE(ReadFile(path, bytes));
  EXPECT_EQ(bytes, "the user's");
  EXPECT_EQ(CommentOf(1), kGbkComment);
}

TEST_F(TrashTest, EntriesGoForGoodWithTheirLinkedRows) {
  for (int id : {1, 2, 3}) ASSERT_TRUE(DeleteCase(f.store, id));
  std::vector<TrashEntry> trash = Trash();
  ASSERT_EQ(trash.size(), 3u);
  // Case 2 (with its version) was removed 40 days ago, case 1 ten days ago.
  f.store.Connect(true);
  for (const auto& [id, days] : {std::pair{2, 40}, std::pair{1, 10}})
    ASSERT_TRUE(
        f.store.Execute("update case_trash set deleted_at = deleted_at - ? where case_id = ?;",
                        {SqlValue::Integer(days * 86400), SqlValue::Integer(id)}));
  ASSERT_TRUE(f.store.Disconnect());
  EXPECT_EQ(PurgeExpiredTrash(f.store), 1);
  trash = Trash();
  ASSERT_EQ(trash.size(), 2u);
  TContentValues rows;
  f.store.Connect();
  ASSERT_TRUE(f.store.Query("select count(*) as n from case_versions;", {}, rows));
  f.store.Disconnect();
  EXPECT_EQ(rows[0]["n"], "0");

  EXPECT_TRUE(PurgeTrashEntry(f.store, trash[0].entry));
  EXPECT_FALSE(PurgeTrashEntry(f.store, trash[0].entry));
  EXPECT_EQ(f.store.LastMessage(), kMsgNoSuchTrashEntry);
  EXPECT_EQ(PurgeTrash(f.store), 1);
  EXPECT_TRUE(Trash().empty());
  EXPECT_EQ(PurgeTrash(f.store), 0);
}

TEST_F(TrashTest, RemovingACaseNoneHasChangesNothing) {
  EXPECT_TRUE(DeleteCase(f.store, 99));
  EXPECT_TRUE(Trash().empty());
}

}  // namespace
}  // namespace taiyi
