// The whole-database commands over a real store in a temporary application folder, with
// scripted answers, choosers and clock: what each asks and says, what it changes on disk,
// and when the program has to end.
#include "ui/archive/database_commands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/record_base.h"
#include "support/temp_dir.h"
#include "ui/archive/export_class_dialog.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

// Each case's comment file is named after the person, which is why the tests look for files such
// as 张三.rtf in the comment folder.
TRecordData Case(const std::string& name, const std::string& category) {
  TRecordData r;
  r.name = name;
  r.year = 1990;
  r.className = category;
  r.remarkText = name + "的评语";
  r.remarkFile = name;
  return r;
}

// A real store in a temporary application folder, starting with two cases (张三 and 李四) and their
// comment files. Each chooser answers from the matching chosen* member, and the tests set those
// members before each command.
class DatabaseCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.root = app_.path();
    CreateDirs(folder_.Dat());
    CreateDirs(folder_.CommentDir());
    ASSERT_EQ(store_.Open(CaseDatabasePath(folder_.root), folder_.root, false), 0);
    ASSERT_TRUE(store_.SaveCategories({"家人", "亲戚朋友"}));
    Add(Case("张三", "家人"));
    Add(Case("李四", "亲戚朋友"));
    // Every prompt is recorded so the tests can check which question was asked. An empty
    // chosenFolder_ makes the chooser return false, as if the user cancelled.
    commands_.SetFolderChooser([this](const std::string& prompt, std::string& folder) {
      prompts_.push_back(prompt);
      folder = chosenFolder_;
      return !chosenFolder_.empty();
    });
    commands_.SetFileChooser([this](std::string& file) {
      file = chosenFile_;
      return !chosenFile_.empty();
    });
    // tm_mon counts from 0, so 2 is March, and the unset seconds stay 0. That is why the names
    // below read 2026年3月5日9时7分0秒, and why a second run within the same test collides with the
    // first.
    commands_.SetClock([] {
      std::tm t{};
      t.tm_year = 2026 - 1900;
      t.tm_mon = 2;
      t.tm_mday = 5;
      t.tm_hour = 9;
      t.tm_min = 7;
      return t;
    });
    commands_.SetFolderOpener([this](const std::string& dir) { opened_ = dir; });
    // This chooser always accepts, keeps what it was offered in offered_, and hands back
    // chosenBackup_.
    commands_.SetBackupChooser(
        [this](const std::vector<AutoBackupInfo>& backups, std::string& folder) {
          offered_ = backups;
          folder = chosenBackup_;
          return true;
        });
  }
  // Both the record and its comment file are asserted, so a failed setup stops the test instead of
  // skewing the counts.
  void Add(TRecordData r) {
    ASSERT_GT(store_.AddCase(r), 0);
    ASSERT_TRUE(WriteCommentFromPlainText(store_.CommentPath(r), r.remarkText));
  }
  // This opens a second store on the same database file, so it counts what is on disk rather than
  // what the fixture's store holds. Ids from 1 to PrimaryId that no longer load, such as removed
  // ones, are not counted. It returns -1 if the file cannot be opened.
  int StoredCases() {
    MRecordBase fresh;
    if (fresh.Open(CaseDatabasePath(folder_.root), folder_.root, false) < 0) return -1;
    int n = 0;
    TRecordData r;
    for (int id = 1; id <= fresh.PrimaryId(); ++id) n += fresh.LoadCase(id, r) ? 1 : 0;
    return n;
  }

  test::TempDir app_;
  test::TempDir out_;
  AppFolder folder_;
  MRecordBase store_;
  MUiFont font_{0, false};
  ScriptedPrompter prompter_;
  // Members are built in declaration order, so store_, folder_, font_ and prompter_ already exist
  // when commands_ takes them.
  DatabaseCommands commands_{store_, folder_, font_, prompter_, nullptr};
  std::string chosenFolder_;
  std::string chosenFile_;
  std::vector<std::string> prompts_;
  std::string opened_;
  std::string chosenBackup_;  // empty: another folder
  std::vector<AutoBackupInfo> offered_;
};

TEST_F(DatabaseCommandsTest, BackupNamesItsFolderByTheSecondAndRefusesASecondOneThen) {
  // out_.path() ends with a slash. Dropping it checks that the command adds the separator itself,
  // since target below has exactly one.
  chosenFolder_ = out_.path().substr(0, out_.path().size() - 1);  // chooser gives no slash
  EXPECT_EQ(commands_.N7Click(), AfterCommand::kKeepRunning);
  const std::string target = out_.path() + "墨衡太乙神数_备份_2026年3月5日9时7分0秒/";
  EXPECT_EQ(prompter_.LastText(), "成功备份，已保存到" + target + "目录下");
  EXPECT_EQ(prompts_.front(), "请选择备份位置：");
  EXPECT_TRUE(FileExists(target + "TaiYi.db"));
  EXPECT_TRUE(FileExists(target + "TaiYi_f/张三.rtf"));
  // The clock has not moved, so the second backup would need the same folder name and is refused.
  commands_.N7Click();
  EXPECT_EQ(prompter_.LastText(), "当前时间的文件夹已经存在，请稍后再备份！");
}

TEST_F(DatabaseCommandsTest, RestoreChecksTheFolderThenReplacesTheStoreAndEnds) {
  chosenFolder_ = out_.path();
  ASSERT_EQ(commands_.N7Click(), AfterCommand::kKeepRunning);
  const std::string backup = out_.path() + "墨衡太乙神数_备份_2026年3月5日9时7分0秒";
  // 王五 is added after the backup, so a successful restore shows as 3 cases going back to 2.
  Add(Case("王五", "家人"));

  // Answering No to the warning must leave everything untouched and keep the program running.
  prompter_.AnswerQuestion(false);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "注意了");
  EXPECT_EQ(prompter_.ShownBoxes().back().icon, QuestionIcon::Warning);
  // out_ holds the backup folder, but no database file at its own top level.
  chosenFolder_ = out_.path();  // no database there
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "没有要还原的的db数据文件！");
  EXPECT_EQ(StoredCases(), 3);

  chosenFolder_ = backup;
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kEndProgram);
  EXPECT_EQ(prompter_.LastText(), "成功还原，请重新打开软件！");
  EXPECT_EQ(prompts_.back(), "请选择要还原的数据位置：");
  EXPECT_EQ(StoredCases(), 2);
  // 王五.rtf is gone after the restore, so the comment folder is replaced rather than merged.
  EXPECT_FALSE(FileExists(folder_.CommentDir() + "王五.rtf"));
  EXPECT_TRUE(FileExists(folder_.CommentDir() + "张三.rtf"));
}

TEST_F(DatabaseCommandsTest, RestoreOffersTheAutomaticBackupsAndBacksUpFirst) {
  const std::string root = DefaultBackupFolder(folder_.root);
  // This backup is dated an hour back so that the 还原前 backup made during the restore is newer and
  // lists first, as backups[0].
  ASSERT_TRUE(MakeAutomaticBackup(store_, root, BackupReason::kDaily, std::time(nullptr) - 3600));
  Add(Case("王五", "家人"));
  chosenBackup_ = ListAutomaticBackups(root).front().folder;
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kEndProgram);
  EXPECT_EQ(prompter_.LastText(), "成功还原，请重新打开软件！");
  ASSERT_EQ(offered_.size(), 1u);
  EXPECT_EQ(offered_[0].caseCount, 2);
  // Choosing from the automatic backups means the folder chooser is never called.
  EXPECT_TRUE(prompts_.empty());  // no folder chooser
  EXPECT_EQ(StoredCases(), 2);
  // The store as it was before the restore is the newest backup now.
  const std::vector<AutoBackupInfo> backups = ListAutomaticBackups(root);
  ASSERT_EQ(backups.size(), 2u);
  EXPECT_EQ(backups[0].reason, "还原前");
  // The 还原前 backup holds 3 cases: the two from SetUp plus 王五, who was added after the first
  // backup.
  EXPECT_EQ(backups[0].caseCount, 3);
}

TEST_F(DatabaseCommandsTest, ARestoreThatIsRefusedLeavesTheStoreAsItWas) {
  // Only the database is copied, without a TaiYi_f folder, so the restore must stop at the missing
  // comment folder.
  ASSERT_TRUE(CopyFile(CaseDatabasePath(folder_.root), out_.path() + "TaiYi.db", true));
  chosenFolder_ = out_.path();
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "没有要还原的评语文件夹！");
  EXPECT_EQ(StoredCases(), 2);

  // A folder that looks right but holds no case database of this program.
  ASSERT_TRUE(WriteFileAtomic(out_.path() + "TaiYi.db", "not a database"));
  CreateDirs(out_.path() + "TaiYi_f");
  ASSERT_TRUE(WriteFileAtomic(out_.path() + "TaiYi_f/x.rtf", "{\\rtf1 x}"));
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N1Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "不是相同的数据库类型，无法还原！");
  EXPECT_EQ(StoredCases(), 2);
  EXPECT_TRUE(FileExists(folder_.CommentDir() + "张三.rtf"));
}

TEST_F(DatabaseCommandsTest, DeleteAllNeedsTheExactDeletionCode) {
  int next = 0;
  // next is reset before each run, so both runs draw the same code.
  commands_.SetRandom([&next] { return 11 + next++; });  // digits 1 2 3 4
  prompter_.AnswerQuestion(true);
  // The trailing space must make the answer wrong, so the typed code is not trimmed before it is
  // compared.
  prompter_.AnswerInput("1234 ");
  EXPECT_EQ(commands_.N2Click(), AfterCommand::kKeepRunning);
  const auto& shown = prompter_.ShownBoxes();
  EXPECT_EQ(shown[0].title, "删除所有案例");
  EXPECT_EQ(shown[0].icon, QuestionIcon::Warning);
  EXPECT_EQ(shown[1].title, "删除码：1234 ");
  EXPECT_EQ(shown[1].text, "请输入删除码：      ");
  EXPECT_EQ(prompter_.LastText(), "删除码错误，无法删除！");
  EXPECT_EQ(StoredCases(), 2);

  next = 0;
  prompter_.AnswerQuestion(true);
  prompter_.AnswerInput("1234");
  EXPECT_EQ(commands_.N2Click(), AfterCommand::kEndProgram);
  EXPECT_EQ(prompter_.LastText(), "成功删除所有记录，请重新打开软件！");
  EXPECT_FALSE(FileExists(folder_.CommentDir() + "张三.rtf"));
  EXPECT_EQ(StoredCases(), 0);
  // Deleting everything first leaves an automatic backup of the two cases.
  const auto backups = ListAutomaticBackups(DefaultBackupFolder(folder_.root));
  ASSERT_EQ(backups.size(), 1u);
  EXPECT_EQ(backups[0].reason, "全部删除前");
  EXPECT_EQ(backups[0].caseCount, 2);
}

TEST_F(DatabaseCommandsTest, CompactionNeedsFiveHundredIdsAndEndsTheProgramOnceItRan) {
  store_.Connect();
  // This fills ids 3 to 499, one short of the 500 the command needs. Each case gets its own remark
  // file name.
  for (int i = store_.PrimaryId(); i < 499; ++i) {
    TRecordData r = Case("丙", "家人");
    r.remarkFile = "丙" + std::to_string(i);
    ASSERT_GT(store_.AddCaseInBatch(r), 0);
  }
  ASSERT_TRUE(store_.Disconnect());
  ASSERT_EQ(store_.PrimaryId(), 499);
  EXPECT_EQ(commands_.N17Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "案例数据过少，无需整理！");

  // 丁 takes id 500. Removing id 1 then leaves 499 cases to compact, which is the count in the
  // final message.
  Add(Case("丁", "家人"));
  ASSERT_TRUE(store_.RemoveCase(1));
  prompter_.AnswerQuestion(false);
  EXPECT_EQ(commands_.N17Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.ShownBoxes().back().title, "整理数据");
  EXPECT_EQ(prompter_.ShownBoxes().back().icon, QuestionIcon::Warning);
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.N17Click(), AfterCommand::kEndProgram);
  EXPECT_EQ(prompter_.LastText(), " 499 个案例已经整理出来！");
}

TEST_F(DatabaseCommandsTest, ExportOfSomeCategoriesThenImportOfTheFile) {
  // Flushing now keeps a timer left over from an earlier test from firing at this test's modal
  // dialog.
  QApplication::processEvents();  // timers other tests left pending must not close ours
  // db2Click blocks inside the export dialog's own event loop, and this zero-delay timer runs
  // inside that loop. Unchecking the second category leaves only 张三's case to export.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmExportClass*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QListWidget*>("LstClass")->item(1)->setCheckState(Qt::Unchecked);
    dialog->BitBtn1Click();
  });
  chosenFolder_ = out_.path();
  prompter_.AnswerQuestion(true);
  EXPECT_EQ(commands_.db2Click(), AfterCommand::kKeepRunning);
  const std::string file = out_.path() + "墨衡太乙神数_2026年3月5日9时7分0秒.db";
  EXPECT_EQ(prompter_.LastText(),
            " 1 个案例生日文件已经保存到：" + file + "，要打开所在文件夹吗？");
  EXPECT_EQ(prompter_.ShownBoxes().back().icon, QuestionIcon::Information);
  // The command's question about opening the containing folder was answered Yes, so the opener
  // received the output folder.
  EXPECT_EQ(opened_, out_.path());
  EXPECT_EQ(prompts_.back(), "请选择存放位置：");

  // The export is accepted with every category checked, but the clock still gives the same file
  // name, so it is refused.
  QTimer::singleShot(0, [] {
    auto* dialog = qobject_cast<TFrmExportClass*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialog->BitBtn1Click();
  });
  EXPECT_EQ(commands_.db2Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "当前时间的数据库文件已经存在，请稍后再导出！");

  chosenFile_ = out_.path() + "none.db";
  EXPECT_EQ(commands_.db1Click(), AfterCommand::kKeepRunning);
  EXPECT_EQ(prompter_.LastText(), "不存在这个数据库文件，无法导入！");
  chosenFile_ = file;
  bool pageShown = false;
  commands_.SetShowProgressPage([&pageShown] { pageShown = true; });
  EXPECT_EQ(commands_.db1Click(), AfterCommand::kEndProgram);
  EXPECT_EQ(prompter_.LastText(), "共导入 1 个案例！请重启软件！");
  EXPECT_TRUE(pageShown);
  // The imported 张三 is added alongside the two stored cases, giving 3, rather than replacing them.
  EXPECT_EQ(StoredCases(), 3);
}

TEST_F(DatabaseCommandsTest, EveryCommandWaitsForTheCaseLoader) {
  // While the flag is set, each command must refuse before it calls any chooser, which is why
  // prompts_ stays empty and the store keeps 2 cases.
  std::atomic<bool> busy{true};
  commands_.SetStoreBusy(&busy);
  chosenFolder_ = out_.path();
  for (auto command :
       {&DatabaseCommands::N1Click, &DatabaseCommands::N7Click, &DatabaseCommands::N2Click,
        &DatabaseCommands::N17Click, &DatabaseCommands::db1Click, &DatabaseCommands::db2Click}) {
    EXPECT_EQ((commands_.*command)(), AfterCommand::kKeepRunning);
    EXPECT_EQ(prompter_.ShownBoxes().back().kind, ScriptedPrompter::Kind::Message);
    EXPECT_EQ(prompter_.LastText(), "请等待案例加载完毕！");
  }
  EXPECT_TRUE(prompts_.empty());
  EXPECT_EQ(StoredCases(), 2);
}

}  // namespace
}  // namespace taiyi
