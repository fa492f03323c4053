// The earlier versions of a case: kept by every save and category move, limited by the
// setting, restored as a new version, and carried by export, import and compaction.
#include "store/case_versions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/case_actions.h"
#include "store/case_schema.h"
#include "store/category_cases.h"
#include "store/comment_file.h"
#include "store/keep_settings.h"
#include "store/rtf_reader.h"
#include "store/rtf_writer.h"
#include "store/store_messages.h"
#include "store/whole_store.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

using test::TreeCase;

// Each test starts from two cases, 甲 and 乙, in a fresh store, with ids 1 and 2 that the tests name
// directly, no versions, and "初稿" as both the RTF comment and remarkText.
class VersionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(f.opened);
    for (const char* name : {"甲", "乙"}) {
      TRecordData r = TreeCase(name, 1990, 5, 12, "家人");
      r.remarkText = "初稿";
      std::string path;
      ASSERT_GT(f.store.AddCaseWithComment(r, PlainTextToRtf("初稿"), path), 0);
    }
  }
  // Saves case id with a new name and comment, as 存旧 does.
  void Save(int id, const std::string& name, const std::string& comment) {
    TRecordData r;
    ASSERT_TRUE(f.store.LoadCase(id, r));
    r.name = name;
    ASSERT_TRUE(
        SaveCaseChanges(f.store, id, r, PlainTextToRtf(comment), comment, f.store.CommentPath(r)))
        << f.store.LastMessage();
  }
  // Takes the store as a parameter so the same check can read a store opened on an exported file.
  std::vector<CaseVersion> Versions(MRecordBase& store, int id) {
    std::vector<CaseVersion> versions;
    EXPECT_TRUE(LoadCaseVersions(store, id, versions)) << store.LastMessage();
    return versions;
  }
  // Compares plain text so the expectations do not depend on the RTF markup PlainTextToRtf adds.
  std::string Comment(const CaseVersion& v) { return RtfPlainText(v.comment); }

  test::CaseStoreFixture f;
};

// Four changes of case 1 (save, move, save, field update) each keep one version, numbered 1 to 4
// in the order they were made.
TEST_F(VersionsTest, EverySaveAndMoveKeepsWhatItReplaced) {
  Save(1, "甲一", "第一稿");
  EXPECT_TRUE(RecategorizeCases(f.store, {1}, "朋友").failed.empty());
  Save(1, "甲二", "第二稿");
  TRecordData r;
  ASSERT_TRUE(f.store.LoadCase(1, r));
  r.className = "同事";
  ASSERT_TRUE(UpdateCaseKeepingVersion(f.store, 1, r, nullptr));

  const std::vector<CaseVersion> v = Versions(f.store, 1);
  ASSERT_EQ(v.size(), 4u);
  // Newest first: each holds the fields and the comment the next change replaced.
  const struct {
    int version;
    const char* name;
    const char* category;
    const char* comment;
  } want[] = {{4, "甲二", "朋友", "第二稿"},
              {3, "甲一", "朋友", "第一稿"},
              {2, "甲一", "家人", "第一稿"},
              {1, "甲", "家人", "初稿"}};
  for (std::size_t i = 0; i < v.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(v[i].version, want[i].version);
    EXPECT_EQ(v[i].fields.id, 1);
    EXPECT_EQ(v[i].fields.name, want[i].name);
    EXPECT_EQ(v[i].fields.className, want[i].category);
    EXPECT_EQ(Comment(v[i]), want[i].comment);
    EXPECT_GT(v[i].savedAt, 0);
  }
  // Case 2 was never changed, so it has no versions.
  EXPECT_TRUE(Versions(f.store, 2).empty());
}

TEST_F(VersionsTest, OnlyTheNewestOfTheLimitStay) {
  // With a limit of 2, the saves 一 to 四 make versions 1 to 4, holding 甲, 一, 二, 三; only 4 (三) and 3
  // (二) stay, and the numbers are not reused.
  ASSERT_TRUE(WriteKeepSettings(f.dir.path(), {30, 2}));
  for (const char* name : {"一", "二", "三", "四"}) Save(1, name, name);
  const std::vector<CaseVersion> v = Versions(f.store, 1);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].version, 4);
  EXPECT_EQ(v[0].fields.name, "三");
  EXPECT_EQ(v[1].version, 3);
  EXPECT_EQ(Comment(v[1]), "二");

  // A limit of 0 keeps nothing: after one more save the case has no versions at all.
  ASSERT_TRUE(WriteKeepSettings(f.dir.path(), {30, 0}));
  Save(1, "五", "五");
  EXPECT_TRUE(Versions(f.store, 1).empty());
  EXPECT_FALSE(WriteKeepSettings(f.dir.path(), {0, 5}));
}

TEST_F(VersionsTest, RevertingIsItselfANewVersion) {
  Save(1, "甲一", "第一稿");
  Save(1, "甲二", "第二稿");
  // Two saves made versions 1 and 2; reverting to version 1 brings back 甲 and 初稿, and keeps the
  // replaced 甲二 as version 3.
  ASSERT_TRUE(RevertCase(f.store, 1, 1)) << f.store.LastMessage();
  CaseComment comment;
  TRecordData r;
  std::string path;
  ASSERT_TRUE(ShowCase(f.store, 1, r, comment, path));
  EXPECT_EQ(r.name, "甲");
  EXPECT_EQ(RtfPlainText(comment.text), "初稿");
  EXPECT_EQ(r.remarkText, "初稿");
  const std::vector<CaseVersion> v = Versions(f.store, 1);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].fields.name, "甲二");
  EXPECT_EQ(Comment(v[0]), "第二稿");

  // An unknown version number fails with its own message, and so does a case id that does not
  // exist.
  EXPECT_FALSE(RevertCase(f.store, 1, 9));
  EXPECT_EQ(f.store.LastMessage(), kMsgNoSuchVersion);
  EXPECT_FALSE(RevertCase(f.store, 7, 1));
}

TEST_F(VersionsTest, ExportImportAndCompactionCarryThemUnderTheNewId) {
  Save(2, "乙一", "第一稿");
  Save(2, "乙二", "第二稿");
  // Export renumbers 乙 to 1.
  const std::string exported = f.dir.path() + "out.db";
  // Both cases are in 家人, so the export writes 2 cases.
  ASSERT_EQ(ExportStore(f.store, exported, {"家人"}, false, {}), 2);
  {
    MRecordBase other;
    ASSERT_EQ(other.OpenPrivate(exported, f.dir.path()), 0);
    std::vector<int> ids;
    ASSERT_TRUE(other.CaseIds(ids));
    ASSERT_EQ(ids.size(), 2u);
    const std::vector<CaseVersion> v = Versions(other, ids[1]);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].fields.name, "乙一");
  }
  // Imported after the two cases there are: ids 3 and 4.
  ASSERT_EQ(ImportStore(f.store, exported, {}), 2) << f.store.LastMessage();
  // 乙 arrives as id 4 with its two versions; the older one, [1], holds the comment from before the
  // first save.
  EXPECT_EQ(Versions(f.store, 4).size(), 2u);
  EXPECT_EQ(Comment(Versions(f.store, 4)[1]), "初稿");
  // Compaction after case 1 went: 乙 becomes 1.
  ASSERT_TRUE(DeleteCase(f.store, 1));
  // With case 1 gone, compaction keeps 3 cases and gives them ids from 1, so 乙 moves from 2 to 1,
  // and its versions' stored fields carry the new id.
  ASSERT_EQ(Compact(f.store, {}), 3);
  f.store.AdoptGeneration();
  const std::vector<CaseVersion> v = Versions(f.store, 1);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].fields.name, "乙一");
  EXPECT_EQ(v[0].fields.id, 1);
}

}  // namespace
}  // namespace taiyi
