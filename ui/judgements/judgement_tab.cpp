/*
 * Implements the 判断 tab, which lists the judgements of one stored case and adds, edits, settles
 * and removes them. SetSources supplies the case id and the chart features, and SetDialogs
 * supplies the editor and the settler, which default to the two judgement dialogs. CaseChanged
 * marks the list stale and reloads it only while the tab is visible; showEvent catches up later.
 * After each command, after() reports any store failure, reloads from the store and selects the
 * same row index again.
 */
#include "ui/judgements/judgement_tab.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "store/judgement_text.h"
#include "store/record_base.h"
#include "ui/judgements/judgement_dialogs.h"
#include "ui/widgets/qt_prompter.h"

namespace taiyi {
namespace {

QPushButton* Button(const char* name, const char* caption) {
  auto* button = new QPushButton(ToQString(caption));
  button->setObjectName(name);
  return button;
}

}  // namespace

JudgementTab::JudgementTab(MRecordBase& store, Prompter& prompter, QWidget* parent)
    : QWidget(parent), store_(store), prompter_(prompter) {
  setObjectName("JudgementTab");
  list_ = new QTreeWidget;
  list_->setObjectName("JudgementList");
  list_->setRootIsDecorated(false);
  list_->setColumnCount(4);
  list_->setHeaderLabels(
      {ToQString("结果"), ToQString("应期"), ToQString("判断"), ToQString("依据")});
  list_->header()->setStretchLastSection(true);
  connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { EditClick(); });
  note_ = new QLabel;
  note_->setObjectName("JudgementNote");
  add_ = Button("BtnJudgementAdd", "增加");
  edit_ = Button("BtnJudgementEdit", "修改");
  settle_ = Button("BtnJudgementSettle", "验证");
  remove_ = Button("BtnJudgementRemove", "删除");
  connect(add_, &QPushButton::clicked, this, [this] { AddClick(); });
  connect(edit_, &QPushButton::clicked, this, [this] { EditClick(); });
  connect(settle_, &QPushButton::clicked, this, [this] { SettleClick(); });
  connect(remove_, &QPushButton::clicked, this, [this] { RemoveClick(); });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add_, edit_, settle_, remove_}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* left = new QVBoxLayout;
  left->setContentsMargins(0, 0, 0, 0);
  left->addWidget(note_);
  left->addWidget(list_, 1);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->addLayout(left, 1);
  row->addLayout(buttons);

  // The default editor shows JudgementDialog and writes back into j only when accepted. The
  // default settler shows SettleDialog with today's date and fills the three outputs only when
  // accepted.
  SetDialogs(
      [this](Judgement& j, const std::vector<FeatureKey>& features) {
        JudgementDialog dialog(j, features, prompter_, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        j = dialog.Result();
        return true;
      },
      [this](const Judgement& j, int& state, std::string& settledOn, std::string& note) {
        SettleDialog dialog(j, TodayDate(), prompter_, this);
        if (dialog.exec() != QDialog::Accepted) return false;
        state = dialog.State();
        settledOn = dialog.SettledOn();
        note = dialog.Note();
        return true;
      });
  // The default sources give case 0 and no features, so until SetSources is called the tab shows
  // the save-first note and all buttons are disabled.
  SetSources([] { return 0; }, [] { return std::vector<FeatureKey>(); });
}

void JudgementTab::SetSources(std::function<int()> caseId,
                              std::function<std::vector<FeatureKey>()> features) {
  caseId_ = std::move(caseId);
  features_ = std::move(features);
  // Replacing the sources counts as a case change, so the list follows the new case id.
  CaseChanged();
}

void JudgementTab::SetDialogs(Editor editor, Settler settler) {
  editor_ = std::move(editor);
  settler_ = std::move(settler);
}

void JudgementTab::CaseChanged() {
  stale_ = true;
  // A hidden tab does not read the store; the reload waits for showEvent, which checks stale_.
  if (isVisible()) Reload();
}

void JudgementTab::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (stale_) Reload();
}

void JudgementTab::Reload() {
  stale_ = false;
  // The case id is read again on every reload. An id of 0 or less means an unsaved case: the store
  // is not read and the list stays empty.
  shownCase_ = caseId_();
  judgements_.clear();
  if (shownCase_ > 0 && !LoadJudgements(store_, shownCase_, judgements_))
    prompter_.Error("错误", store_.LastMessage());
  showList();
}

void JudgementTab::showList() {
  list_->clear();
  for (const Judgement& j : judgements_) {
    auto* item = new QTreeWidgetItem(list_);
    item->setText(0, ToQString(JudgementStateText(j)));
    item->setText(1, ToQString(JudgementPeriodText(j)));
    item->setText(2, ToQString(j.text));
    item->setText(3, ToQString(JudgementBasisText(j)));
    item->setToolTip(2, ToQString(JudgementLine(j)));
  }
  // The note has three outcomes: an unsaved case asks for saving first, a stored case without
  // judgements says so, and otherwise the text is empty and the label hidden.
  const bool stored = shownCase_ > 0;
  note_->setText(ToQString(stored ? (judgements_.empty() ? "这个案例还没有判断。" : "")
                                  : "保存案例之后才能记下判断。"));
  note_->setVisible(!note_->text().isEmpty());
  // The buttons are enabled only for a stored case.
  for (QPushButton* b : {add_, edit_, settle_, remove_}) b->setEnabled(stored);
}

// Item order matches judgements_ because showList adds items in that order. The pointer is valid
// only until the next Reload.
const Judgement* JudgementTab::selected() const {
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  if (row < 0 || row >= static_cast<int>(judgements_.size())) return nullptr;
  return &judgements_[row];
}

void JudgementTab::after(bool ok) {
  if (!ok) prompter_.Warning("提示", store_.LastMessage());
  // The row is remembered before Reload clears the list. For example, after removing the third of
  // three rows, index 2 no longer exists and no row is selected.
  const int row = list_->indexOfTopLevelItem(list_->currentItem());
  Reload();
  if (row >= 0 && row < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(row));
}

void JudgementTab::AddClick() {
  if (shownCase_ <= 0) return;
  Judgement j;
  // The case id is set before the editor runs and again afterwards, so whatever the editor writes,
  // the judgement is added to the shown case.
  j.caseId = shownCase_;
  if (!editor_(j, features_())) return;
  j.caseId = shownCase_;
  // A positive result from AddJudgement counts as success.
  after(AddJudgement(store_, j) > 0);
  // The last row is selected. If the list is empty, topLevelItem(-1) gives null and no row becomes
  // current.
  list_->setCurrentItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
}

void JudgementTab::EditClick() {
  const Judgement* chosen = selected();
  if (!chosen) return prompter_.Information("提示", "请先选择一条判断！");
  // The editor works on a copy, so judgements_ changes only through the store and Reload.
  Judgement j = *chosen;
  if (!editor_(j, features_())) return;
  after(UpdateJudgement(store_, j));
}

void JudgementTab::SettleClick() {
  const Judgement* chosen = selected();
  if (!chosen) return prompter_.Information("提示", "请先选择一条判断！");
  int state = chosen->state;
  // The settler starts from the stored state, date and note, and overwrites them only when it
  // returns true.
  std::string settledOn = chosen->settledOn, note = chosen->note;
  if (!settler_(*chosen, state, settledOn, note)) return;
  // chosen is still valid here because nothing has reloaded since it was picked; its case id and
  // row id identify the stored row.
  after(SettleJudgement(store_, chosen->caseId, chosen->rowId, state, settledOn, note));
}

void JudgementTab::RemoveClick() {
  const Judgement* chosen = selected();
  if (!chosen) return prompter_.Information("提示", "请先选择一条判断！");
  // The question repeats the judgement's text on a new line so the user can see which judgement is
  // being removed.
  if (!prompter_.Question("删除判断", "要删除这条判断吗？\n" + chosen->text, false)) return;
  after(RemoveJudgement(store_, chosen->caseId, chosen->rowId));
}

}  // namespace taiyi
