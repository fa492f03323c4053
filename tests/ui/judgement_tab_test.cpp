// The 判断 tab of the main window (adding, editing, settling and removing judgements of the case
// on screen, the basis picked from the chart's features), its two dialogs, and the start-up
// line that opens the list of due judgements.
#include "ui/judgements/judgement_tab.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTreeWidget>

#include "store/case_judgements.h"
#include "ui/judgements/due_judgements_window.h"
#include "ui/judgements/judgement_dialogs.h"
#include "ui/main_window_fixture.h"

namespace taiyi::test {
namespace {

class JudgementTabTest : public CurrentCaseTest {
 protected:
  // The tab's dialogs answered from the test: the editor writes the text and period and ticks
  // the first two features offered; the settler gives state and date.
  void Script(JudgementTab& tab) {
    tab.SetDialogs(
        [this](Judgement& j, const std::vector<FeatureKey>& features) {
          offered = features;
          j.text = text;
          j.periodFrom = "2030-01-01";
          j.periodTo = "2030-12-31";
          j.basis = {features.at(0).key, features.at(3).key};
          return true;
        },
        [](const Judgement&, int& state, std::string& on, std::string& note) {
          state = kJudgementPartly;
          on = "2031-01-05";
          note = "一半";
          return true;
        });
  }
  static QTreeWidget& List(TFrmMain& w) { return *Find<QTreeWidget>(w, "JudgementList"); }
  static void Select(TFrmMain& w, int row) { List(w).setCurrentItem(List(w).topLevelItem(row)); }

  std::string text = "三十岁后迁居";
  std::vector<FeatureKey> offered;
};

TEST_F(JudgementTabTest, AddEditSettleAndRemoveOnTheCaseOnScreen) {
  auto w = OpenWithChooser();
  JudgementTab& tab = w->Judgements();
  Script(tab);
  Find<QTabWidget>(*w, "CommentTabs")->setCurrentIndex(1);
  // A case that is not stored has no judgements yet.
  EXPECT_FALSE(Find<QPushButton>(*w, "BtnJudgementAdd")->isEnabled());

  const int id = SaveNew(*w, "张三", "评语");
  ASSERT_TRUE(Find<QPushButton>(*w, "BtnJudgementAdd")->isEnabled());
  tab.AddClick();
  // The basis is offered from the chart on screen.
  ASSERT_GE(offered.size(), 10u);
  EXPECT_EQ(offered[0].family, "局");
  std::vector<Judgement> stored;
  ASSERT_TRUE(LoadJudgements(store_, id, stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].text, "三十岁后迁居");
  EXPECT_EQ(stored[0].basis, (std::vector<std::string>{offered[0].key, offered[3].key}));
  ASSERT_EQ(List(*w).topLevelItemCount(), 1);
  EXPECT_EQ(List(*w).topLevelItem(0)->text(0), QStringLiteral("待验"));
  EXPECT_EQ(List(*w).topLevelItem(0)->text(3).toStdString(),
            offered[0].caption + "、" + offered[3].caption);

  // With a flow on screen its features are offered after the chart's.
  w->ComputeFlowChart();
  text = "流年应";
  tab.AddClick();
  EXPECT_TRUE(std::any_of(offered.begin(), offered.end(),
                          [](const FeatureKey& f) { return f.family.starts_with("流年·"); }));
  ASSERT_EQ(List(*w).topLevelItemCount(), 2);

  Select(*w, 0);
  text = "三十五岁后迁居";
  tab.EditClick();
  Select(*w, 0);
  tab.SettleClick();
  ASSERT_TRUE(LoadJudgements(store_, id, stored));
  EXPECT_EQ(stored[0].text, "三十五岁后迁居");
  EXPECT_EQ(stored[0].state, kJudgementPartly);
  EXPECT_EQ(stored[0].note, "一半");
  EXPECT_EQ(List(*w).topLevelItem(0)->text(0), QStringLiteral("部分应验（2031-01-05）"));

  Select(*w, 1);
  prompter_.AnswerQuestion(true);
  tab.RemoveClick();
  ASSERT_TRUE(LoadJudgements(store_, id, stored));
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(List(*w).topLevelItemCount(), 1);

  // A new case on screen: the list empties and waits for the case to be stored.
  w->BtoNewClick();
  EXPECT_EQ(List(*w).topLevelItemCount(), 0);
  EXPECT_FALSE(Find<QPushButton>(*w, "BtnJudgementAdd")->isEnabled());
  w->OpenCase(id);
  EXPECT_EQ(List(*w).topLevelItemCount(), 1);
}

TEST_F(JudgementTabTest, DueJudgementsShowALineAtStartThatOpensTheirCases) {
  int first = 0, second = 0;
  {
    auto w = OpenWithChooser();
    first = SaveNew(*w, "张三", "");
    second = SaveNew(*w, "李四", "");
    // No line while nothing is due.
    EXPECT_EQ(w->findChild<QLabel*>("DueLine"), nullptr);
  }
  const std::string today = TodayDate();
  Judgement overdue, soon, later, settled;
  for (Judgement* j : {&overdue, &soon, &later, &settled}) j->text = "判断";
  overdue.caseId = second;
  overdue.periodTo = DatePlusDays(today, -3);
  soon.caseId = first;
  soon.periodTo = DatePlusDays(today, 10);
  later.caseId = first;
  later.periodTo = DatePlusDays(today, 40);
  settled.caseId = first;
  settled.periodTo = DatePlusDays(today, -9);
  settled.state = kJudgementHeld;
  settled.settledOn = today;
  for (Judgement* j : {&overdue, &soon, &later, &settled}) ASSERT_GT(AddJudgement(store_, *j), 0);

  auto w = OpenWithChooser();
  auto* line = Find<QLabel>(*w, "DueLine");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->text().contains(QStringLiteral("有 2 条判断到期")));
  w->OpenDueJudgements();
  auto* window = w->findChild<DueJudgementsWindow*>("DueJudgements");
  ASSERT_NE(window, nullptr);
  auto* list = window->findChild<QTreeWidget*>("DueList");
  ASSERT_EQ(list->topLevelItemCount(), 2);
  EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), overdue.periodTo + "（已过 3 天）");
  EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), soon.periodTo + "（还有 10 天）");
  list->setCurrentItem(list->topLevelItem(0));
  window->OpenClick();
  EXPECT_EQ(w->CurrentCaseId(), second);
  EXPECT_EQ(w->CurrentSaveMode(), TFrmMain::SaveMode::StoredCase);
}

TEST_F(MainWindowTest, TheDialogsRefuseWhatCannotBeStored) {
  Judgement j;
  j.caseId = 1;
  j.text = "旧的判断";
  j.basis = {"流日·局:3"};  // a flow no longer on screen stays listed, ticked
  const std::vector<FeatureKey> features = {{"局", "局:5", "第5局"}, {"遁", "遁:阳遁", "阳遁"}};
  JudgementDialog dialog(j, features, prompter_);
  auto* basis = dialog.findChild<QListWidget*>("BasisList");
  ASSERT_EQ(basis->count(), 3);
  EXPECT_EQ(basis->item(2)->checkState(), Qt::Checked);
  basis->item(1)->setCheckState(Qt::Checked);
  dialog.findChild<QPlainTextEdit*>("JudgementText")->setPlainText(QStringLiteral("应验于冬"));
  dialog.findChild<QLineEdit*>("PeriodTo")->setText(QStringLiteral("2030-02-30"));
  dialog.OkClick();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_NE(prompter_.LastText().find("2030-02-30"), std::string::npos);
  dialog.findChild<QLineEdit*>("PeriodTo")->setText(QStringLiteral(" 2030-02-28 "));
  dialog.OkClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Result().text, "应验于冬");
  EXPECT_EQ(dialog.Result().periodTo, "2030-02-28");
  EXPECT_EQ(dialog.Result().basis, (std::vector<std::string>{"遁:阳遁", "流日·局:3"}));

  SettleDialog settle(j, "2031-05-06", prompter_);
  EXPECT_EQ(settle.findChild<QLineEdit*>("SettledOn")->text(), QStringLiteral("2031-05-06"));
  settle.findChild<QLineEdit*>("SettledOn")->setText(QString());
  settle.OkClick();
  EXPECT_EQ(settle.result(), QDialog::Rejected);
  settle.findChild<QComboBox*>("CboState")->setCurrentIndex(kJudgementFailed);
  settle.findChild<QLineEdit*>("SettledOn")->setText(QStringLiteral("2031-05-07"));
  settle.OkClick();
  EXPECT_EQ(settle.result(), QDialog::Accepted);
  EXPECT_EQ(settle.State(), kJudgementFailed);
  EXPECT_EQ(settle.SettledOn(), "2031-05-07");
}

}  // namespace
}  // namespace taiyi::test
