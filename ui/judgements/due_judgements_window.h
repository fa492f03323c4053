// 到期判断: the judgements across the archive whose period has ended while they are still 待验,
// or ends within 30 days, the earliest first; a double click (or 打开案例) opens the case.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "store/case_judgements.h"

class QTreeWidget;

namespace taiyi {

// How many days ahead the start-up line and the window look.
inline constexpr int kDueWithinDays = 30;

class DueJudgementsWindow final : public QDialog {
  Q_OBJECT

 public:
  // openCase opens a stored case in the main window.
  DueJudgementsWindow(std::vector<DueJudgement> due, std::string today,
                      std::function<void(int caseId)> openCase, QWidget* parent = nullptr);
  // Opens the case of the selected row and closes the window.
  void OpenClick();

 private:
  std::vector<DueJudgement> due_;
  std::function<void(int)> openCase_;
  QTreeWidget* list_ = nullptr;
};

// The quiet start-up line: "有 N 条判断到期或将在 30 天内到期（点击查看）"; empty when none is.
std::string DueLineText(std::size_t count);

}  // namespace taiyi
