/*
 * Implements the two 判断 dialogs. Each keeps a copy of the judgement. Its OkClick builds a new
 * value from the controls and checks it with JudgementProblem. Only when no problem is reported
 * does it store the value and accept; otherwise it shows a warning and the dialog stays open.
 * Callers read Result, or State, SettledOn and Note, after exec returns Accepted.
 */
#include "ui/judgements/judgement_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/qt_prompter.h"

namespace taiyi {
namespace {

constexpr char kDatePlaceholder[] = "YYYY-MM-DD，空为不限";

// Ok runs the given function instead of accept, so OkClick decides whether the dialog closes;
// Cancel rejects directly. Passing the dialog as the connection context ties the functor's
// lifetime to the dialog.
QDialogButtonBox* OkCancel(QDialog* dialog, std::function<void()> ok) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(ToQString("确定"));
  buttons->button(QDialogButtonBox::Ok)->setObjectName("Btnok");
  buttons->button(QDialogButtonBox::Cancel)->setText(ToQString("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, std::move(ok));
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// The edit is created without a parent; adding it to the form layout later gives it the dialog as
// its parent.
QLineEdit* DateEdit(const char* name, const std::string& date, const char* placeholder) {
  auto* edit = new QLineEdit(ToQString(date));
  edit->setObjectName(name);
  edit->setPlaceholderText(ToQString(placeholder));
  return edit;
}

// Surrounding blanks never reach the judgement, and a blank field becomes an empty string, which
// the placeholder describes as unlimited.
std::string Trimmed(const QLineEdit* edit) {
  return ToStdString(edit->text().trimmed());
}

}  // namespace

JudgementDialog::JudgementDialog(const Judgement& judgement,
                                 const std::vector<FeatureKey>& features, Prompter& prompter,
                                 QWidget* parent)
    : QDialog(parent), prompter_(prompter), judgement_(judgement) {
  setObjectName("JudgementDialog");
  // A positive rowId marks a judgement that is already stored, so the title reads 修改判断.
  setWindowTitle(ToQString(judgement.rowId > 0 ? "修改判断" : "增加判断"));
  text_ = new QPlainTextEdit(ToQString(judgement.text));
  text_->setObjectName("JudgementText");
  text_->setMinimumHeight(60);
  from_ = DateEdit("PeriodFrom", judgement.periodFrom, kDatePlaceholder);
  to_ = DateEdit("PeriodTo", judgement.periodTo, kDatePlaceholder);
  basis_ = new QListWidget;
  basis_->setObjectName("BasisList");
  basis_->setMinimumHeight(160);
  // Starts from the offered features, then adds each basis key not among them that
  // DescribeFeatureKey can describe. A key it cannot describe gets no row, and because OkClick
  // rebuilds the basis from the rows, that key is not in the result.
  std::vector<FeatureKey> listed = features;
  for (const std::string& key : judgement.basis)
    if (std::none_of(listed.begin(), listed.end(),
                     [&](const FeatureKey& f) { return f.key == key; }))
      if (const std::optional<FeatureKey> feature = DescribeFeatureKey(key))
        listed.push_back(*feature);
  for (const FeatureKey& f : listed) {
    auto* item = new QListWidgetItem(ToQString(f.caption + "　〔" + f.family + "〕"), basis_);
    // The key is stored in UserRole so OkClick reads the key, not the caption shown.
    item->setData(Qt::UserRole, ToQString(f.key));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool ticked =
        std::find(judgement.basis.begin(), judgement.basis.end(), f.key) != judgement.basis.end();
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }

  auto* form = new QFormLayout;
  form->addRow(ToQString("判断："), text_);
  form->addRow(ToQString("应期自："), from_);
  form->addRow(ToQString("应期至："), to_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(new QLabel(ToQString("依据（勾选盘面特征）：")));
  layout->addWidget(basis_, 1);
  layout->addWidget(OkCancel(this, [this] { OkClick(); }));
  resize(420, 520);
}

void JudgementDialog::OkClick() {
  Judgement j = judgement_;
  j.text = ToStdString(text_->toPlainText().trimmed());
  j.periodFrom = Trimmed(from_);
  j.periodTo = Trimmed(to_);
  // The basis is rebuilt from the ticked rows in list order, so its order follows the list and not
  // the old basis.
  j.basis.clear();
  for (int i = 0; i < basis_->count(); ++i)
    if (basis_->item(i)->checkState() == Qt::Checked)
      j.basis.push_back(ToStdString(basis_->item(i)->data(Qt::UserRole).toString()));
  if (const std::string problem = JudgementProblem(j); !problem.empty()) {
    prompter_.Warning("提示", problem);
    return;
  }
  // judgement_ is replaced only after the check passes, so a rejected attempt leaves Result
  // unchanged.
  judgement_ = std::move(j);
  accept();
}

SettleDialog::SettleDialog(const Judgement& judgement, const std::string& today, Prompter& prompter,
                           QWidget* parent)
    : QDialog(parent), prompter_(prompter), judgement_(judgement) {
  setObjectName("SettleDialog");
  setWindowTitle(ToQString("验证判断"));
  stateBox_ = new QComboBox;
  stateBox_->setObjectName("CboState");
  // Items are added in state order with the state as data, so index s holds state s; this is what
  // lets setCurrentIndex take a state value.
  for (int s = 0; s < kJudgementStateCount; ++s)
    stateBox_->addItem(ToQString(JudgementStateName(s)), s);
  // A pending judgement opens proposing kJudgementHeld; any other state opens as it is.
  stateBox_->setCurrentIndex(judgement.state == kJudgementPending ? kJudgementHeld
                                                                  : judgement.state);
  // The date field shows the stored settled date, or today when none is stored.
  date_ = DateEdit("SettledOn", judgement.settledOn.empty() ? today : judgement.settledOn,
                   "YYYY-MM-DD");
  noteEdit_ = new QLineEdit(ToQString(judgement.note));
  noteEdit_->setObjectName("SettleNote");
  auto* form = new QFormLayout;
  auto* text = new QLabel(ToQString(judgement.text));
  text->setWordWrap(true);
  form->addRow(ToQString("判断："), text);
  form->addRow(ToQString("结果："), stateBox_);
  form->addRow(ToQString("验证日期："), date_);
  form->addRow(ToQString("备注："), noteEdit_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(OkCancel(this, [this] { OkClick(); }));
}

void SettleDialog::OkClick() {
  Judgement settled = judgement_;
  settled.state = stateBox_->currentData().toInt();
  // Any state other than pending needs a date, and a return to pending clears the date.
  if (settled.state != kJudgementPending) {
    settled.settledOn = Trimmed(date_);
    if (settled.settledOn.empty()) return prompter_.Warning("提示", "请填写验证日期！");
  } else {
    settled.settledOn.clear();
  }
  if (const std::string problem = JudgementProblem(settled); !problem.empty()) {
    prompter_.Warning("提示", problem);
    return;
  }
  // The members change only after the check passes. The note is read from its field here, so it
  // never goes through JudgementProblem.
  state_ = settled.state;
  settledOn_ = settled.settledOn;
  note_ = Trimmed(noteEdit_);
  accept();
}

}  // namespace taiyi
