// The 统计 window over a small store: judgements by feature in the table and the bars, a
// category compared with the base rates, the year check, and the CSV and JSON exports.
#include "ui/tools/stats_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "main_window_fixture.h"
#include "platform/file_util.h"
#include "store/case_judgements.h"
#include "store/case_schema.h"
#include "support/temp_dir.h"
#include "ui/widgets/share_bars.h"

namespace taiyi {
namespace {

class StatsWindowTest : public ::testing::Test {
 protected:
  // Six cases, i = 0 to 5: cases 0 to 3 are in 政界名人 and 4 to 5 in 家人; judgements for i divisible
  // by 3 (0 and 3) fail and the other four hold. So the whole store counts 6 with 4 held and 2
  // failed, and 政界名人 alone counts 4 with 2 held.
  void SetUp() override {
    CreateDirs(dir_.path() + "dat");
    CreateDirs(dir_.path() + "TaiYi_f");
    ASSERT_EQ(store_.Open(CaseDatabasePath(dir_.path()), dir_.path(), false), 0);
    for (int i = 0; i < 6; ++i) {
      TRecordData r;
      r.kind = ChartKind::kDay;
      r.name = "甲";
      // Years alternate 2000 and 2001 and the second field runs 1 to 6, so no two cases share a
      // date.
      r.SetDate({static_cast<int16_t>(2000 + i % 2), static_cast<int16_t>(1 + i), 5, 12, 0});
      r.className = i < 4 ? "政界名人" : "家人";
      const int id = store_.AddCase(r);
      ASSERT_GT(id, 0);
      Judgement j;
      j.caseId = id;
      j.text = "三年内升迁";
      j.basis = {"遁:阳遁"};
      j.state = i % 3 == 0 ? kJudgementFailed : kJudgementHeld;
      j.settledOn = "2024-01-01";
      ASSERT_GT(AddJudgement(store_, j), 0) << store_.LastMessage();
    }
  }
  // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
  // void; a missing control is reported by its name and nullptr comes back.
  template <typename T>
  T* Find(TFrmStats& w, const char* name) {
    T* control = w.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  test::TempDir dir_;
  MRecordBase store_;
  ScriptedPrompter prompter_;
  test::ScriptedDialogs dialogs_;
};

TEST_F(StatsWindowTest, JudgementsThenACategoryAgainstItsBaseRates) {
  TFrmStats w(store_, dir_.path() + "dat/set.ini", prompter_, dialogs_);
  w.BtnStatsClick();
  auto* judged = Find<QTableWidget>(w, "GrdJudged");
  // With no filter there is one row, the single feature 阳遁 that every judgement is based on.
  ASSERT_EQ(judged->rowCount(), 1);
  EXPECT_EQ(judged->item(0, 0)->text(), "阳遁");
  EXPECT_EQ(judged->item(0, 1)->text(), "6");  // n
  EXPECT_EQ(judged->item(0, 2)->text(), "4");  // 应验
  EXPECT_EQ(judged->item(0, 4)->text(), "2");  // 未应验
  // Column 6 holds a text with an en dash; only the dash is checked.
  EXPECT_TRUE(judged->item(0, 6)->text().contains("–"));
  ASSERT_EQ(Find<ShareBars>(w, "BarsJudged")->Bars().size(), 1u);
  // compared stays false while ChkCompare is unchecked.
  EXPECT_FALSE(w.Statistics().compared);

  Find<QComboBox>(w, "CboClass")->setCurrentText("政界名人");
  Find<QCheckBox>(w, "ChkCompare")->setChecked(true);
  w.BtnStatsClick();
  EXPECT_EQ(judged->item(0, 1)->text(), "4");  // the category's judgements only
  auto* kinds = Find<QComboBox>(w, "CboKind");
  // Every case is ChartKind::kDay, so the kind list has exactly one entry.
  ASSERT_EQ(kinds->count(), 1);
  EXPECT_EQ(kinds->currentText(), "日局");
  auto* compared = Find<QTableWidget>(w, "GrdCompared");
  // The compared grid has one row per feature of that one kind, more than ten of them.
  ASSERT_GT(compared->rowCount(), 10);
  EXPECT_EQ(static_cast<std::size_t>(compared->rowCount()),
            w.Statistics().kinds[0].features.size());
  EXPECT_FALSE(Find<ShareBars>(w, "BarsCompared")->Bars().empty());

  const std::string csv = dir_.path() + "统计.csv", json = dir_.path() + "统计.json";
  // Two scripted file answers, taken by the two export clicks in the order they run.
  dialogs_.files = {{true, 0, csv}, {true, 0, json}};
  w.BtnCsvClick();
  w.BtnJsonClick();
  std::string bytes;
  ASSERT_TRUE(ReadFile(csv, bytes));
  EXPECT_TRUE(bytes.starts_with("表,盘类,特征,"));
  // The judged row carries the full basis and its two parts, then a count of 4.
  EXPECT_NE(bytes.find("判断,,遁:阳遁,遁,阳遁,4,"), std::string::npos);
  ASSERT_TRUE(ReadFile(json, bytes));
  EXPECT_NE(bytes.find("\"categories\": [\n      \"政界名人\""), std::string::npos);
  // No message box appears anywhere in this run.
  EXPECT_TRUE(prompter_.ShownBoxes().empty());
}

// Each pair must be refused with a 年份错误 box whose text contains the given fragment; the last pair
// has a non-numeric start year and an empty end year.
TEST_F(StatsWindowTest, YearsThatAreNoneAreRefused) {
  TFrmStats w(store_, dir_.path() + "dat/set.ini", prompter_, dialogs_);
  const struct {
    const char *from, *to, *message;
  } cases[] = {
      {"0", "2000", "没有公元0年"},
      {"2001", "2000", "结束年必须大于或等于起始年"},
      {"abc", "", "整数"},
  };
  for (const auto& c : cases) {
    Find<QLineEdit>(w, "LedtY1")->setText(c.from);
    Find<QLineEdit>(w, "LedtY2")->setText(c.to);
    w.BtnStatsClick();
    // ASSERT first so back() is never called on an empty list.
    ASSERT_FALSE(prompter_.ShownBoxes().empty()) << c.from;
    EXPECT_EQ(prompter_.ShownBoxes().back().title, "年份错误");
    EXPECT_NE(prompter_.ShownBoxes().back().text.find(c.message), std::string::npos) << c.from;
  }
  EXPECT_FALSE(Find<QPushButton>(w, "BtnCsv")->isEnabled());  // nothing counted yet
}

}  // namespace
}  // namespace taiyi
