// The safety commands of the file menu: 核对星盘 (every stored chart against the fingerprint kept
// when it was saved), 检查案例数据 (the health check) and 自动备份设置, each with its report
// window; and the day's first automatic backup when the window closes.
#pragma once

#include <QDialog>
#include <ctime>
#include <functional>
#include <string>

#include "platform/prompter.h"

class QCheckBox;
class QLineEdit;

namespace taiyi {

class MRecordBase;

// The automatic-backup settings: on or off, and the folder (empty for the default one).
class TFrmBackupSettings final : public QDialog {
  Q_OBJECT

 public:
  TFrmBackupSettings(const std::string& appDir, QWidget* parent = nullptr);
  // Writes the settings shown; false (nothing written) when they cannot be written.
  bool Save();

  QCheckBox* ChkAutoBackup = nullptr;
  QLineEdit* EdtFolder = nullptr;

 private:
  std::string appDir_;
};

class SafetyCommands {
 public:
  // Shows a report: a title and its text.
  using ReportViewer = std::function<void(const std::string& title, const std::string& text)>;

  SafetyCommands(MRecordBase& store, Prompter& prompter, QWidget* parent);

  // For tests.
  void SetReportViewer(ReportViewer viewer) { showReport_ = std::move(viewer); }
  void SetSettingsDialog(std::function<bool(TFrmBackupSettings&)> run) {
    runSettings_ = std::move(run);
  }

  void AuditClick();           // 核对星盘
  void HealthClick();          // 检查案例数据
  void BackupSettingsClick();  // 自动备份设置
  // The first close of a day makes the day's backup; a failure is told and the close goes on.
  void BackupAtClose(std::time_t now);

 private:
  MRecordBase& store_;
  Prompter& prompter_;
  QWidget* parent_;
  ReportViewer showReport_;
  std::function<bool(TFrmBackupSettings&)> runSettings_;
};

}  // namespace taiyi
