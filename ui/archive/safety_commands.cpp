/*
 * Holds the file menu's safety commands and the dialog for the automatic-backup settings. The
 * settings dialog starts from the stored settings and writes them back only when Save is called
 * after OK. The chart audit runs under RunWithProgress and hands its report to showReport_. The
 * health check runs directly and hands its findings to the same viewer. The backup at close reads
 * the settings folder and the day's due state before it makes anything. Every failure shows the
 * store's LastMessage. The report viewer and the settings runner are set in the constructor, and
 * the setters may replace them.
 */
#include "ui/archive/safety_commands.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "store/automatic_backup.h"
#include "store/chart_audit.h"
#include "store/record_base.h"
#include "store/store_health.h"
#include "store/store_messages.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/work_dialog.h"

namespace taiyi {
namespace {

constexpr char kAuditTitle[] = "核对星盘";
constexpr char kHealthTitle[] = "检查案例数据";

// Blocks in exec until the user closes the window; the text view is read-only and Close is the
// only button, wired to reject.
void ShowReportWindow(QWidget* parent, const std::string& title, const std::string& text) {
  QDialog dialog(parent);
  dialog.setObjectName("FrmReport");
  dialog.setWindowTitle(ToQString(title));
  auto* layout = new QVBoxLayout(&dialog);
  auto* view = new QPlainTextEdit(ToQString(text), &dialog);
  view->setObjectName("MemReport");
  view->setReadOnly(true);
  layout->addWidget(view);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  layout->addWidget(buttons);
  dialog.resize(640, 480);
  dialog.exec();
}

}  // namespace

TFrmBackupSettings::TFrmBackupSettings(const std::string& appDir, QWidget* parent)
    : QDialog(parent), appDir_(appDir) {
  setObjectName("FrmBackupSettings");
  setWindowTitle(ToQString("自动备份设置"));
  // The fields start from what is stored, so OK without any change writes the same settings back.
  const AutoBackupSettings settings = ReadAutoBackupSettings(appDir);
  auto* layout = new QVBoxLayout(this);
  ChkAutoBackup = new QCheckBox(
      ToQString("自动备份（每天第一次关闭程序时，以及还原、删除、整理、导入之前）"), this);
  ChkAutoBackup->setObjectName("ChkAutoBackup");
  ChkAutoBackup->setChecked(settings.enabled);
  layout->addWidget(ChkAutoBackup);
  layout->addWidget(new QLabel(
      ToQString("备份文件夹（空着就用默认的：" + DefaultBackupFolder(appDir) + "）："), this));
  auto* row = new QHBoxLayout;
  EdtFolder = new QLineEdit(ToQString(settings.folder), this);
  EdtFolder->setObjectName("EdtFolder");
  row->addWidget(EdtFolder);
  auto* browse = new QPushButton(ToQString("浏览…"), this);
  connect(browse, &QPushButton::clicked, this, [this] {
    // A cancelled chooser returns an empty string, which leaves the typed folder as it was.
    const QString dir = QFileDialog::getExistingDirectory(this, ToQString("请选择备份文件夹："));
    if (!dir.isEmpty()) EdtFolder->setText(dir);
  });
  row->addWidget(browse);
  layout->addLayout(row);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

bool TFrmBackupSettings::Save() {
  // The folder is trimmed, so a field of blanks is saved as empty, which the label offers as the
  // default folder.
  return WriteAutoBackupSettings(
      appDir_, {ChkAutoBackup->isChecked(), ToStdString(EdtFolder->text().trimmed())});
}

SafetyCommands::SafetyCommands(MRecordBase& store, Prompter& prompter, QWidget* parent)
    : store_(store), prompter_(prompter), parent_(parent) {
  // Defaults for real use: a modal report window and a modal settings dialog that counts only OK
  // as accepted.
  showReport_ = [this](const std::string& title, const std::string& text) {
    ShowReportWindow(parent_, title, text);
  };
  runSettings_ = [](TFrmBackupSettings& dialog) { return dialog.exec() == QDialog::Accepted; };
}

void SafetyCommands::AuditClick() {
  WorkProgress work;
  AuditReport report;
  bool ok = false;
  // Cleared first, so the message shown on failure cannot be text left over from an earlier
  // command.
  store_.SetLastMessage("");
  RunWithProgress(parent_, "正在核对星盘", work, true,
                  [&] { ok = AuditCharts(store_, report, &work); });
  if (!ok) {
    prompter_.Message(store_.LastMessage());
    return;
  }
  showReport_(kAuditTitle, AuditReportText(report));
}

void SafetyCommands::HealthClick() {
  std::vector<HealthFinding> findings;
  // The health check is given the current time as its reference moment.
  if (!CheckStoreHealth(store_, std::time(nullptr), findings)) {
    prompter_.Message(store_.LastMessage());
    return;
  }
  showReport_(kHealthTitle, HealthReportText(findings));
}

void SafetyCommands::BackupSettingsClick() {
  TFrmBackupSettings dialog(store_.AppDir(), parent_);
  // Nothing is written when the dialog is not accepted.
  if (!runSettings_(dialog)) return;
  // The path in the message is AppDir followed directly by dat/set.ini.
  if (!dialog.Save()) prompter_.Message("无法保存设置：" + store_.AppDir() + "dat/set.ini");
}

void SafetyCommands::BackupAtClose(std::time_t now) {
  const std::string root = AutoBackupFolder(store_.AppDir());
  // Returns silently when there is no backup folder, when the database is lost, or when today's
  // backup is not due.
  if (root.empty() || store_.DatabaseLost() || !DailyBackupDue(root, now)) return;
  WorkProgress work;
  bool made = false;
  RunWithProgress(parent_, "正在自动备份案例数据", work, false, [&] {
    made = MakeAutomaticBackup(store_, root, BackupReason::kDaily, now, nullptr, &work);
  });
  // A failed backup is only reported; the caller's close goes on.
  if (!made) prompter_.Message("今天的自动备份没有成功：" + store_.LastMessage());
}

}  // namespace taiyi
