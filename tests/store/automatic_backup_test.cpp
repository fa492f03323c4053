// Automatic backups: what a backup holds, that unchanged comment files are shared with the
// previous backup, the keeping rule, and that letting go of a backup removes only what the
// program made.
#include "store/automatic_backup.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/whole_store.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

namespace fs = std::filesystem;

std::time_t Local(int year, int month, int day, int hour = 12) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_isdst = -1;
  return std::mktime(&t);
}

class AutomaticBackup : public ::testing::Test, public test::CaseStoreFixture {
 protected:
  std::string Root() const { return dir.path() + "备份/"; }
  std::string Comments() const { return CommentFolder(dir.path()); }
  AutoBackupInfo Make(std::time_t when, BackupReason reason = BackupReason::kDaily) {
    AutoBackupInfo made;
    EXPECT_TRUE(MakeAutomaticBackup(store, Root(), reason, when, &made)) << store.LastMessage();
    return made;
  }
};

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

TEST_F(AutomaticBackup, HoldsTheStoreSharesUnchangedCommentsAndRestores) {
  ASSERT_TRUE(opened);
  const int first = Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const int second = Add(test::TreeCase("乙", 1991, 6, 13, "家人"));
  ASSERT_GT(second, first);
  TRecordData a, b;
  store.LoadCase(first, a);
  store.LoadCase(second, b);
  // Not a comment file: left out.
  WriteFileAtomic(Comments() + "notes.txt", "mine");

  const AutoBackupInfo one = Make(Local(2025, 3, 1), BackupReason::kCompact);
  EXPECT_EQ(one.caseCount, 2);
  EXPECT_EQ(one.reason, "整理前");
  const std::string aName = a.remarkFile + ".rtf", bName = b.remarkFile + ".rtf";
  EXPECT_TRUE(FileExists(one.folder + "TaiYi_f/" + aName));
  EXPECT_FALSE(PathExists(one.folder + "TaiYi_f/notes.txt"));
  // Copies, not links to the store's own files.
  EXPECT_FALSE(SameFile(one.folder + "TaiYi_f/" + aName, Comments() + aName));

  // One comment changes (rewritten with other contents), a case is removed from the store.
  WriteCommentFromPlainText(Comments() + bName, "乙的新评语，长一些");
  store.RemoveCase(first);
  const AutoBackupInfo two = Make(Local(2025, 3, 2));
  EXPECT_EQ(two.caseCount, 1);
  EXPECT_TRUE(SameFile(two.folder + "TaiYi_f/" + aName, one.folder + "TaiYi_f/" + aName));
  EXPECT_FALSE(SameFile(two.folder + "TaiYi_f/" + bName, one.folder + "TaiYi_f/" + bName));
  std::string was, now;
  ReadFile(one.folder + "TaiYi_f/" + bName, was);
  ReadFile(two.folder + "TaiYi_f/" + bName, now);
  EXPECT_NE(was, now);

  const std::vector<AutoBackupInfo> list = ListAutomaticBackups(Root());
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].folder, two.folder);
  EXPECT_EQ(list[1].folder, one.folder);
  EXPECT_EQ(list[1].caseCount, 2);

  // The backups go through the ordinary restore: the removed case is back.
  EXPECT_EQ(CheckRestoreSource(one.folder), "");
  ASSERT_TRUE(ReplaceWithBackup(store, one.folder)) << store.LastMessage();
  store.AdoptGeneration();
  TRecordData back;
  EXPECT_TRUE(store.LoadCase(first, back));
  EXPECT_EQ(back.name, "甲");
}

TEST_F(AutomaticBackup, TwoBackupsOfOneSecondGetTwoFoldersAndTheDayKeepsItsNewest) {
  ASSERT_TRUE(opened);
  Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const AutoBackupInfo one = Make(Local(2025, 3, 1));
  // A backup before a restore lets nothing go: the restore may be about to read it.
  const AutoBackupInfo two = Make(Local(2025, 3, 1), BackupReason::kRestore);
  EXPECT_NE(one.folder, two.folder);
  EXPECT_EQ(ListAutomaticBackups(Root()).size(), 2u);
  const AutoBackupInfo three = Make(Local(2025, 3, 1, 13), BackupReason::kImport);
  ASSERT_EQ(ListAutomaticBackups(Root()).size(), 1u);
  EXPECT_EQ(ListAutomaticBackups(Root()).front().folder, three.folder);
  EXPECT_FALSE(DailyBackupDue(Root(), Local(2025, 3, 1, 23)));
  EXPECT_TRUE(DailyBackupDue(Root(), Local(2025, 3, 2, 0)));
  EXPECT_TRUE(DailyBackupDue(dir.path() + "nothing/", Local(2025, 3, 2)));
}

TEST(BackupKeeping, SevenDaysFourWeeksTwelveMonths) {
  // A backup at noon every day of 2025, newest first.
  std::vector<AutoBackupInfo> list;
  for (std::time_t t = Local(2025, 12, 31); t >= Local(2025, 1, 1); t -= 86400)
    list.push_back({"", t, "每日", 1});
  const std::vector<bool> keep = BackupsToKeep(list);
  std::vector<std::time_t> kept;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (keep[i]) kept.push_back(list[i].made);
  std::vector<std::time_t> want;
  for (int day = 31; day >= 25; --day) want.push_back(Local(2025, 12, day));  // 7 days
  want.push_back(Local(2025, 12, 21));  // the weeks from Monday the 15th and the 8th
  want.push_back(Local(2025, 12, 14));
  const int lastDay[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  for (int month = 11; month >= 1; --month) want.push_back(Local(2025, month, lastDay[month - 1]));
  EXPECT_EQ(kept, want);
}

TEST_F(AutomaticBackup, LettingGoRemovesOnlyWhatTheRecordLists) {
  ASSERT_TRUE(opened);
  Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  // 2025-03-01 is a Saturday: of nine daily backups the first goes (its week and month have
  // newer ones, and seven newer days are kept), the second stays as the newest of its week.
  const AutoBackupInfo oldest = Make(Local(2025, 3, 1));
  // The user's file in the oldest backup, and folders that only look like backups.
  WriteFileAtomic(oldest.folder + "TaiYi_f/我的.rtf", "mine");
  CreateDirs(Root() + "自动备份_2020-01-01_00-00-00/TaiYi_f");
  WriteFileAtomic(Root() + "自动备份_2020-01-01_00-00-00/TaiYi.db", "not ours");
  fs::create_directory_symlink(dir.path() + "TaiYi_f", Root() + "自动备份_2020-01-02_00-00-00");
  for (int day = 2; day <= 9; ++day) Make(Local(2025, 3, day));

  const std::vector<AutoBackupInfo> list = ListAutomaticBackups(Root());
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(list.back().made, Local(2025, 3, 2));
  // The oldest one went but for the user's file (and the record that tells what it was).
  const std::string dropped = oldest.folder.substr(0, oldest.folder.size() - 1) + ".drop/";
  EXPECT_FALSE(PathExists(oldest.folder));
  EXPECT_TRUE(FileExists(dropped + "TaiYi_f/我的.rtf"));
  EXPECT_FALSE(PathExists(dropped + "TaiYi.db"));
  EXPECT_TRUE(FileExists(dropped + "自动备份记录.txt"));
  EXPECT_TRUE(FileExists(Root() + "自动备份_2020-01-01_00-00-00/TaiYi.db"));
  EXPECT_TRUE(IsSymbolicLink(Root() + "自动备份_2020-01-02_00-00-00"));
  EXPECT_FALSE(ListFiles(dir.path() + "TaiYi_f", "*.rtf").empty());
}

// A backup whose comment folder was replaced by a link to the store's own: the names its
// record lists stand there too, and not one of them is removed through the link.
TEST_F(AutomaticBackup, LettingGoNeverEntersACommentFolderThatIsALink) {
  ASSERT_TRUE(opened);
  Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  const AutoBackupInfo oldest = Make(Local(2025, 3, 1));
  const std::string comments = oldest.folder + "TaiYi_f";
  fs::remove_all(comments);
  fs::create_directory_symlink(WithoutSlash(Comments()), comments);
  const std::vector<std::string> before = ListFiles(Comments(), "*.rtf");
  ASSERT_FALSE(before.empty());
  for (int day = 2; day <= 9; ++day) Make(Local(2025, 3, day));
  EXPECT_EQ(ListFiles(Comments(), "*.rtf"), before);
}

TEST_F(AutomaticBackup, SettingsChooseTheFolderOrTurnBackupsOff) {
  ASSERT_TRUE(opened);
  Add(test::TreeCase("甲", 1990, 5, 12, "家人"));
  EXPECT_EQ(AutoBackupFolder(dir.path()), dir.path() + "自动备份/");
  ASSERT_TRUE(WriteAutoBackupSettings(dir.path(), {true, Root()}));
  EXPECT_EQ(AutoBackupFolder(dir.path()), Root());
  ASSERT_TRUE(BackupBeforeChange(store, BackupReason::kDeleteAll));
  ASSERT_EQ(ListAutomaticBackups(Root()).size(), 1u);
  EXPECT_EQ(ListAutomaticBackups(Root()).front().reason, "全部删除前");

  ASSERT_TRUE(WriteAutoBackupSettings(dir.path(), {false, Root()}));
  EXPECT_EQ(AutoBackupFolder(dir.path()), "");
  ASSERT_TRUE(BackupBeforeChange(store, BackupReason::kDeleteAll));
  EXPECT_EQ(ListAutomaticBackups(Root()).size(), 1u);

  // A backup that cannot be made stops the change, and says so.
  WriteFileAtomic(dir.path() + "占用", "a file where the folder should be");
  ASSERT_TRUE(WriteAutoBackupSettings(dir.path(), {true, dir.path() + "占用/"}));
  EXPECT_FALSE(BackupBeforeChange(store, BackupReason::kCompact));
  EXPECT_NE(store.LastMessage().find("自动备份没有成功"), std::string::npos);
}

}  // namespace
}  // namespace taiyi
