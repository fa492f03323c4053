/*
 * Shows the caller's due judgements in the order given, one row each: the due date with its
 * distance from today, the case caption, the text and the period. Overdue rows have a red due
 * cell. OpenClick maps the current row back to due_ by index, closes the window and passes the
 * case id to openCase_. DueLineText builds the start-up line from a count.
 */
#include "ui/judgements/due_judgements_window.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/judgement_text.h"
#include "ui/widgets/qt_prompter.h"

namespace taiyi {

DueJudgementsWindow::DueJudgementsWindow(std::vector<DueJudgement> due, std::string today,
                                         std::function<void(int caseId)> openCase, QWidget* parent)
    : QDialog(parent), due_(std::move(due)), openCase_(std::move(openCase)) {
  setObjectName("DueJudgements");
  setWindowTitle(ToQString("到期判断"));
  list_ = new QTreeWidget;
  list_->setObjectName("DueList");
  list_->setRootIsDecorated(false);
  list_->setHeaderLabels(
      {ToQString("到期"), ToQString("案例"), ToQString("判断"), ToQString("应期")});
  // Each DueJudgement is split into its judgement and its caption; OpenClick later reads the same
  // judgement through due_.
  for (const auto& [j, caption] : due_) {
    const int days = DaysBetween(today, DueDate(j));
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(DueDate(j) + "（" + DueWhenText(days) + "）"));
    item->setText(1, ToQString(caption));
    item->setText(2, ToQString(j.text));
    item->setText(3, ToQString(JudgementPeriodText(j)));
    // A negative day count colours only the due cell dark red.
    if (days < 0) item->setForeground(0, QColor(180, 0, 0));
  }
  // Only the first three columns fit their contents, so long 应期 texts are left to the header's
  // last section.
  for (int c = 0; c < 3; ++c) list_->resizeColumnToContents(c);
  if (!due_.empty()) list_->setCurrentItem(list_->topLevelItem(0));
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenClick(); });
  auto* buttons = new QDialogButtonBox;
  QPushButton* open = buttons->addButton(ToQString("打开案例"), QDialogButtonBox::AcceptRole);
  open->setObjectName("BtnOpenCase");
  buttons->addButton(ToQString("关闭"), QDialogButtonBox::RejectRole);
  connect(open, &QPushButton::clicked, this, [this] { OpenClick(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list_, 1);
  layout->addWidget(buttons);
  resize(640, 360);
}

void DueJudgementsWindow::OpenClick() {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  // If no row is current, indexOfTopLevelItem gives -1 and nothing happens.
  if (row < 0 || row >= static_cast<int>(due_.size())) return;
  const int id = due_[row].judgement.caseId;
  // The id is copied and the window accepted before openCase_ runs, so the window is already
  // closed when the case opens.
  accept();
  openCase_(id);
}

std::string DueLineText(std::size_t count) {
  // A count of 0 gives an empty string; a count of 4 gives "有 4 条判断到期或将在 30 天内到期（点击查看）".
  if (count == 0) return {};
  return "有 " + std::to_string(count) + " 条判断到期或将在 " + std::to_string(kDueWithinDays) +
         " 天内到期（点击查看）";
}

}  // namespace taiyi
