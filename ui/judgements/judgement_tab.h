// The 判断 tab beside the comment editor: the judgements of the case on screen with their
// period, state and basis, and the buttons that add, edit, settle and remove them.  The list
// is read when the tab is shown (and again after the case on screen changed); a case that is
// not stored yet has none.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "chart/feature_keys.h"
#include "platform/prompter.h"
#include "store/case_judgements.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace taiyi {

class MRecordBase;

class JudgementTab final : public QWidget {
  Q_OBJECT

 public:
  JudgementTab(MRecordBase& store, Prompter& prompter, QWidget* parent = nullptr);

  // The stored case on screen (0: none) and the features a new basis is picked from (the
  // chart's, and the flow's when one is on screen); asked when they are needed.
  void SetSources(std::function<int()> caseId, std::function<std::vector<FeatureKey>()> features);
  // The case on screen changed: the list is read again now when the tab is shown, else when
  // it next is.
  void CaseChanged();
  const std::vector<Judgement>& Judgements() const { return judgements_; }

  // The dialogs, replaced by tests: false when the user cancelled.
  using Editor = std::function<bool(Judgement& judgement, const std::vector<FeatureKey>& features)>;
  using Settler = std::function<bool(const Judgement& judgement, int& state, std::string& settledOn,
                                     std::string& note)>;
  void SetDialogs(Editor editor, Settler settler);

  void AddClick();
  void EditClick();
  void SettleClick();
  void RemoveClick();
  // Reads the case's judgements into the list.
  void Reload();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // The judgement of the selected row, or null.
  const Judgement* selected() const;
  void showList();
  // After a store call: the list read again, or the message when the call failed.
  void after(bool ok);

  MRecordBase& store_;
  Prompter& prompter_;
  std::function<int()> caseId_;
  std::function<std::vector<FeatureKey>()> features_;
  Editor editor_;
  Settler settler_;
  std::vector<Judgement> judgements_;
  int shownCase_ = 0;
  bool stale_ = true;
  QTreeWidget* list_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* settle_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace taiyi
