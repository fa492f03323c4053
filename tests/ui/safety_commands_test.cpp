// The safety commands of the file menu over a real store: the reports they show, the day's
// backup at close, and the backup settings.
#include "ui/archive/safety_commands.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

#include "platform/file_util.h"
#include "platform/prompter.h"
#include "store/automatic_backup.h"
#include "store/case_actions.h"
#include "store/case_schema.h"
#include "store/rtf_writer.h"
#include "support/case_store_fixture.h"

namespace taiyi {
namespace {

// Combines gtest with the case-store fixture, which supplies the store and its temporary folder.
// The constructor saves one case so the audit has exactly one chart to compare, and it routes
// every report into title_ and report_ instead of showing it.
class SafetyCommandsTest : public ::testing::Test, public test::CaseStoreFixture {
 protected:
  SafetyCommandsTest() {
    // Each report overwrites the previous one, so a check sees only the latest report.
    commands_.SetReportViewer([this](const std::string& title, const std::string& text) {
      title_ = title;
      report_ = text;
    });
    TRecordData r = test::TreeCase("甲", 1990, 5, 12, "家人");
    std::string path;
    SaveNewCase(store, r, "家人", PlainTextToRtf("评"), "评", path);
  }
  ScriptedPrompter prompter_;
  // Declared after prompter_, so prompter_ is already constructed when commands_ is built over it.
  SafetyCommands commands_{store, prompter_, nullptr};
  std::string title_, report_;
};

TEST_F(SafetyCommandsTest, AuditAndHealthShowTheirReports) {
  commands_.AuditClick();
  EXPECT_EQ(title_, "核对星盘");
  EXPECT_EQ(report_, "共核对 1 个案例：星盘都与保存时相同。\n");
  commands_.HealthClick();
  EXPECT_EQ(title_, "检查案例数据");
  // rfind with start 0 returns 0 only when the report begins with that heading.
  EXPECT_EQ(report_.rfind("【正常】数据库完整", 0), 0u) << report_;
  // No close has run yet, so there is no automatic backup to find.
  EXPECT_NE(report_.find("【问题】还没有自动备份"), std::string::npos);
}

TEST_F(SafetyCommandsTest, TheFirstCloseOfADayBacksUp) {
  const std::string root = DefaultBackupFolder(dir.path());
  const std::time_t morning = std::time(nullptr);
  // The first close at `morning` makes the day's backup, and the close 60 seconds later adds none.
  // Adding 86400 seconds moves to the next day, so the count becomes 2.
  commands_.BackupAtClose(morning);
  commands_.BackupAtClose(morning + 60);
  ASSERT_EQ(ListAutomaticBackups(root).size(), 1u);
  EXPECT_EQ(ListAutomaticBackups(root).front().reason, "每日");
  commands_.BackupAtClose(morning + 86400);
  EXPECT_EQ(ListAutomaticBackups(root).size(), 2u);
  // Backing up at close asks the user nothing.
  EXPECT_TRUE(prompter_.ShownBoxes().empty());
}

TEST_F(SafetyCommandsTest, SettingsTurnBackupsOffAndChooseTheFolder) {
  // The callback stands in for running the dialog: it checks the shown state, edits the controls
  // and returns true as if accepted.
  commands_.SetSettingsDialog([this](TFrmBackupSettings& dialog) {
    EXPECT_TRUE(dialog.ChkAutoBackup->isChecked());
    dialog.ChkAutoBackup->setChecked(false);
    dialog.EdtFolder->setText(QString::fromStdString(dir.path() + "别处"));
    return true;
  });
  commands_.BackupSettingsClick();
  const AutoBackupSettings settings = ReadAutoBackupSettings(dir.path());
  EXPECT_FALSE(settings.enabled);
  EXPECT_EQ(settings.folder, dir.path() + "别处");
  // With backups switched off, a close creates neither the chosen folder nor the default one.
  commands_.BackupAtClose(std::time(nullptr));
  EXPECT_FALSE(PathExists(dir.path() + "别处"));
  EXPECT_FALSE(PathExists(DefaultBackupFolder(dir.path())));
}

}  // namespace
}  // namespace taiyi
