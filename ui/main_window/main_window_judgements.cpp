// The main window's judgements: the 判断 tab beside the comment editor, fed with the case on
// screen and the features of its chart (and flow), the line at start that tells of due
// judgements, the 到期判断 window it opens, and the judgements in the PDF report.
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>

#include "chart/feature_keys.h"
#include "store/case_judgements.h"
#include "ui/judgements/due_judgements_window.h"
#include "ui/judgements/judgement_tab.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/qt_prompter.h"

namespace taiyi {

QWidget* TFrmMain::buildCommentTabs() {
  commentTabs_ = new QTabWidget;
  commentTabs_->setObjectName("CommentTabs");
  commentTabs_->setTabPosition(QTabWidget::South);
  commentTabs_->setDocumentMode(true);
  // As small as the comment editor alone may go: the splitters and the first start's fitting
  // shrink the area below the chart to that, whatever the 判断 page would like.
  commentTabs_->setMinimumSize(redtPingYu_->minimumSizeHint().width(), kMinCommentHeight);
  commentTabs_->addTab(redtPingYu_, ToQString("评语"));
  judgementTab_ = new JudgementTab(store_, prompter_);
  commentTabs_->addTab(judgementTab_, ToQString("判断"));
  judgementTab_->SetSources(
      [this] { return saveMode_ == SaveMode::StoredCase ? currentCaseId_ : 0; },
      [this] {
        std::vector<FeatureKey> keys;
        if (!chartValid_) return keys;
        keys = FeatureKeysOf(FeaturesOf(engine_.Chart()));
        if (engine_.FlowShown()) {
          const std::vector<FeatureKey> flow =
              FeatureKeysOf(FlowFeatures(engine_.Flow()), engine_.Flow().kind);
          keys.insert(keys.end(), flow.begin(), flow.end());
        }
        return keys;
      });
  return commentTabs_;
}

void TFrmMain::showDueLine() {
  std::vector<DueJudgement> due;
  // A store that cannot be read shows no line: start-up says nothing more than it did.
  if (!LoadDueJudgements(store_, TodayDate(), kDueWithinDays, due) || due.empty()) {
    if (dueLine_) dueLine_->hide();
    return;
  }
  if (!dueLine_) {
    dueLine_ = new QLabel;
    dueLine_->setObjectName("DueLine");
    connect(dueLine_, &QLabel::linkActivated, this, [this] { OpenDueJudgements(); });
    statusBar()->addWidget(dueLine_);
  }
  dueLine_->setText("<a href=\"due\">" + ToQString(DueLineText(due.size())).toHtmlEscaped() +
                    "</a>");
  dueLine_->show();
}

void TFrmMain::OpenDueJudgements() {
  std::vector<DueJudgement> due;
  const std::string today = TodayDate();
  if (!LoadDueJudgements(store_, today, kDueWithinDays, due))
    return prompter_.Error("错误", store_.LastMessage());
  auto* window = new DueJudgementsWindow(
      std::move(due), today, [this](int id) { OpenCase(id); }, this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->show();
}

}  // namespace taiyi
