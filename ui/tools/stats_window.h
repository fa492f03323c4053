// The 统计 window: filters (category, sex, years, one feature family) and 统计, which counts on
// a worker thread what came of the judgements feature by feature and, with 与基准比较, how
// the charts of the filtered cases differ from the base rates of their kind over their years;
// tables and bar charts of both, exported as CSV or JSON.
#pragma once

#include <QDialog>
#include <string>

#include "platform/prompter.h"
#include "store/archive_statistics.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace taiyi {

class MRecordBase;
class OutputDialogs;
class ShareBars;

class TFrmStats final : public QDialog {
  Q_OBJECT

 public:
  // setIniPath: dat/set.ini, read at every 统计 for the charts of the cases.
  TFrmStats(MRecordBase& store, std::string setIniPath, Prompter& prompter, OutputDialogs& dialogs,
            QWidget* parent = nullptr);

  void BtnStatsClick();  // 统计
  void BtnCsvClick();    // 导出CSV
  void BtnJsonClick();   // 导出JSON
  const ArchiveStatistics& Statistics() const { return statistics_; }

 private:
  bool readFilter(StatisticsFilter& filter);
  void showStatistics();
  void showKind(int index);
  void exportText(const char* title, const char* filters, const std::string& bytes);

  MRecordBase& store_;
  std::string setIniPath_;
  Prompter& prompter_;
  OutputDialogs& dialogs_;
  StatisticsFilter filter_;
  ArchiveStatistics statistics_;

  QComboBox* CboClass = nullptr;
  QComboBox* CboSex = nullptr;
  QLineEdit* LedtY1 = nullptr;
  QLineEdit* LedtY2 = nullptr;
  QComboBox* CboFamily = nullptr;
  QCheckBox* ChkCompare = nullptr;
  QPushButton* BtnStats = nullptr;
  QPushButton* BtnCsv = nullptr;
  QPushButton* BtnJson = nullptr;
  QLabel* LabSummary = nullptr;
  QTabWidget* TabPages = nullptr;
  QTableWidget* GrdJudged = nullptr;
  ShareBars* BarsJudged = nullptr;
  QComboBox* CboKind = nullptr;
  QLabel* LabKind = nullptr;
  QTableWidget* GrdCompared = nullptr;
  ShareBars* BarsCompared = nullptr;
};

}  // namespace taiyi
