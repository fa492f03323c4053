// The health check: each kind of finding, as a problem with advice or as information.
#include "store/store_health.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/file_util.h"
#include "store/automatic_backup.h"
#include "store/case_schema.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

class StoreHealth : public ::testing::Test, public test::CaseStoreFixture {
 protected:
  // The findings' texts, problems marked with "!".
  std::vector<std::string> Check(std::time_t now) {
    std::vector<HealthFinding> findings;
    EXPECT_TRUE(CheckStoreHealth(store, now, findings)) << store.LastMessage();
    std::vector<std::string> texts;
    for (const HealthFinding& f : findings) {
      EXPECT_EQ(f.problem, !f.advice.empty()) << f.text;
      texts.push_back((f.problem ? "!" : "") + f.text);
    }
    return texts;
  }
  static bool Has(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
      if (t.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(StoreHealth, FindsMissingCommentsUnclaimedFilesAndAnOldBackup) {
  ASSERT_TRUE(opened);
  Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const int second = Add(test::TreeCase("乙", 1991, 6, 13, "家人"));
  TRecordData b;
  store.LoadCase(second, b);
  ASSERT_TRUE(DeleteFile(store.CommentPath(b)));
  ASSERT_TRUE(WriteFileAtomic(CommentFolder(dir.path()) + "孤儿_195001020304.rtf", "{\\rtf1 x}"));
  const std::time_t now = std::time(nullptr);

  std::vector<std::string> texts = Check(now);
  EXPECT_TRUE(Has(texts, "数据库完整")) << testing::PrintToString(texts);
  EXPECT_TRUE(Has(texts, "!1 个案例缺少评语文件：2号乙"));
  EXPECT_TRUE(Has(texts, "!1 个评语文件没有对应的案例：孤儿_195001020304.rtf"));
  EXPECT_TRUE(Has(texts, "!还没有自动备份"));
  // The check only looks: the unclaimed file stays where it is.
  EXPECT_TRUE(FileExists(CommentFolder(dir.path()) + "孤儿_195001020304.rtf"));

  ASSERT_TRUE(MakeAutomaticBackup(store, DefaultBackupFolder(dir.path()), BackupReason::kDaily,
                                  now - 10 * 86400));
  EXPECT_TRUE(Has(Check(now), "!最近一次自动备份在"));
  EXPECT_TRUE(Has(Check(now), "已经 10 天没有备份"));
  ASSERT_TRUE(
      MakeAutomaticBackup(store, DefaultBackupFolder(dir.path()), BackupReason::kDaily, now));
  texts = Check(now);
  EXPECT_TRUE(Has(texts, "最近一次自动备份在")) << testing::PrintToString(texts);
  EXPECT_FALSE(Has(texts, "!最近一次自动备份在"));
  // The tables beside the cases by what they hold; SQLite's own are left out.
  EXPECT_TRUE(Has(texts, "星盘核对记录："));
  EXPECT_FALSE(Has(texts, "sqlite_"));

  ASSERT_TRUE(WriteAutoBackupSettings(dir.path(), {false, ""}));
  EXPECT_TRUE(Has(Check(now), "!自动备份已关闭"));
}

}  // namespace
}  // namespace taiyi
