// 回收站 and 历史版本: the windows list what the store keeps, restore from it and delete from
// it; the settings dialog edits how long and how many.
#include "ui/case_tree/trash_window.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

#include "store/case_actions.h"
#include "store/case_trash.h"
#include "store/keep_settings.h"
#include "store/rtf_writer.h"
#include "support/case_store_fixture.h"
#include "ui/case_tree/history_dialog.h"
#include "ui/tools/settings_dialog.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

class KeepWindowsTest : public ::testing::Test {
 protected:
  // Three cases in 家人, added in order; the tests below use ids 1, 2 and 3 for them.
  void SetUp() override {
    ASSERT_TRUE(f.opened);
    for (const char* name : {"张三", "李四", "王五"})
      ASSERT_GT(f.Add(test::TreeCase(name, 1990, 5, 12, "家人")), 0);
  }
  // EXPECT rather than ASSERT, since ASSERT needs a function returning void.
  template <typename T>
  T* Find(QWidget& window, const char* name) {
    T* control = window.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  test::CaseStoreFixture f;
  MUiFont font{0, false};
  ScriptedPrompter prompter;
};

TEST_F(KeepWindowsTest, TheTrashListsRestoresAndDeletes) {
  // All three go to the trash; 王五, removed last, is listed first.
  for (int id : {1, 2, 3}) ASSERT_TRUE(DeleteCase(f.store, id));
  TFrmTrash window(f.store, font, prompter);
  std::vector<int> restored;
  window.SetRestored([&](const TRecordData& r) { restored.push_back(r.id); });
  auto* grid = Find<QTableWidget>(window, "GridTrash");
  ASSERT_EQ(grid->rowCount(), 3);
  // The last removed first: name, moment, category, when removed.
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("王五"));
  EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("1990-5-12 7:08"));
  EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("家人"));
  EXPECT_FALSE(grid->item(0, 3)->text().isEmpty());

  // Restore takes the first row, id 3: the callback gets it, the store can load it again and the
  // grid drops to two rows.
  window.BtnRestoreClick();
  EXPECT_EQ(restored, std::vector<int>{3});
  TRecordData r;
  EXPECT_TRUE(f.store.LoadCase(3, r));
  ASSERT_EQ(grid->rowCount(), 2);

  // A No answer leaves the entry in place; Yes purges one, and emptying with Yes removes the rest.
  prompter.AnswerQuestion(false);
  window.BtnPurgeClick();
  EXPECT_EQ(window.EntryCount(), 2);
  prompter.AnswerQuestion(true);
  window.BtnPurgeClick();
  EXPECT_EQ(window.EntryCount(), 1);
  prompter.AnswerQuestion(true);
  window.BtnEmptyClick();
  EXPECT_EQ(window.EntryCount(), 0);
  // With nothing left, Restore is disabled; purging and emptying never fire the restore callback.
  EXPECT_FALSE(Find<QPushButton>(window, "BtnRestore")->isEnabled());
  EXPECT_EQ(restored.size(), 1u);
}

TEST_F(KeepWindowsTest, TheHistoryShowsWhatChangedAndRestoresAVersion) {
  TRecordData r;
  ASSERT_TRUE(f.store.LoadCase(1, r));
  r.name = "张三丰";
  // Renaming and saving a new comment keeps the previous state as the one version listed.
  ASSERT_TRUE(SaveCaseChanges(f.store, 1, r, PlainTextToRtf("评语\n新的一行"), "评语",
                              f.store.CommentPath(r)));
  TFrmHistory dialog(f.store, 1, font, prompter);
  TRecordData reverted;
  dialog.SetReverted([&](const TRecordData& c) { reverted = c; });
  ASSERT_EQ(Find<QListWidget>(dialog, "LstVersions")->count(), 1);
  // The diff names the changed field and its new value, marks the added comment line with + and
  // does not mark the kept line 评语 as removed.
  const QString html = dialog.ChangesHtml();
  EXPECT_TRUE(html.contains(QStringLiteral("姓名"))) << html.toStdString();
  EXPECT_TRUE(html.contains(QStringLiteral("张三丰")));
  EXPECT_TRUE(html.contains(QStringLiteral("+ 新的一行")));
  EXPECT_FALSE(html.contains(QStringLiteral("- 评语")));

  // After a Yes, the revert brings back the old name in both the callback and the store, and keeps
  // a version of its own, so the count goes from one to two.
  prompter.AnswerQuestion(true);
  dialog.BtnRevertClick();
  EXPECT_EQ(reverted.name, "张三");
  ASSERT_TRUE(f.store.LoadCase(1, r));
  EXPECT_EQ(r.name, "张三");
  EXPECT_EQ(dialog.VersionCount(), 2);
}

TEST_F(KeepWindowsTest, TheSettingsKeepTheDaysAndTheVersionCount) {
  const AppFolder folder{f.dir.path(), ""};
  {
    // The dialog is scoped so it is destroyed before the settings are read from disk.
    TFrmSetcan dialog(font, folder, prompter);
    auto* days = Find<QSpinBox>(dialog, "SpnTrashDays");
    auto* versions = Find<QSpinBox>(dialog, "SpnVersions");
    // With nothing stored, 30 days and 50 versions are shown.
    EXPECT_EQ(days->value(), 30);
    EXPECT_EQ(versions->value(), 50);
    days->setValue(7);
    // A version limit of 0 is stored as given.
    versions->setValue(0);
    dialog.BitBtn1Click();
  }
  const KeepSettings keep = ReadKeepSettings(f.dir.path());
  EXPECT_EQ(keep.trashDays, 7);
  EXPECT_EQ(keep.versionLimit, 0);
  // A new dialog shows the stored days.
  TFrmSetcan dialog(font, folder, prompter);
  EXPECT_EQ(Find<QSpinBox>(dialog, "SpnTrashDays")->value(), 7);
}

}  // namespace
}  // namespace taiyi
