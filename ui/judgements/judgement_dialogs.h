// The two dialogs of the 判断 tab: one writes a judgement (the text, the period and the chart
// features it rests on, ticked in a list of the chart's and the flow's features), the other
// records what came of it (the state, the date settled and a note).  Each checks what was
// typed at 确定 and stays open with the message when it cannot be stored.
#pragma once

#include <QDialog>
#include <vector>

#include "chart/feature_keys.h"
#include "platform/prompter.h"
#include "store/case_judgements.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace taiyi {

class JudgementDialog final : public QDialog {
  Q_OBJECT

 public:
  // features: what the basis is picked from; keys of the judgement that are not among them
  // (a flow no longer on screen) are listed too, ticked.
  JudgementDialog(const Judgement& judgement, const std::vector<FeatureKey>& features,
                  Prompter& prompter, QWidget* parent = nullptr);
  // After 确定: the judgement with what was typed and ticked.
  const Judgement& Result() const { return judgement_; }
  // 确定: takes the controls' values; accepts, or shows why they cannot be stored.
  void OkClick();

 private:
  Prompter& prompter_;
  Judgement judgement_;
  QPlainTextEdit* text_ = nullptr;
  QLineEdit* from_ = nullptr;
  QLineEdit* to_ = nullptr;
  QListWidget* basis_ = nullptr;
};

class SettleDialog final : public QDialog {
  Q_OBJECT

 public:
  // today: the date proposed as the date settled.
  SettleDialog(const Judgement& judgement, const std::string& today, Prompter& prompter,
               QWidget* parent = nullptr);
  int State() const { return state_; }
  const std::string& SettledOn() const { return settledOn_; }
  const std::string& Note() const { return note_; }
  void OkClick();

 private:
  Prompter& prompter_;
  Judgement judgement_;
  int state_ = kJudgementHeld;
  std::string settledOn_, note_;
  QComboBox* stateBox_ = nullptr;
  QLineEdit* date_ = nullptr;
  QLineEdit* noteEdit_ = nullptr;
};

}  // namespace taiyi
