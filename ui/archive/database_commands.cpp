/*
 * Runs the store-wide menu commands: restore from a backup, back up, delete every case, compact,
 * import, export, and move unclaimed comment files. The constructor installs Qt-based folder, file
 * and backup choosers, a clock, a random source and a folder opener as std::function members the
 * commands call. Each command first returns while busy_ reports loading, collects choices, then
 * runs the store call through runWork, which clears the store's last message and shows progress;
 * stopped() reads that message afterwards to tell a stop from a failure. Restore, delete all,
 * compact and import take a safety backup first and skip the work if it fails, and the
 * AfterCommand returned says whether the program ends.
 */
#include "ui/archive/database_commands.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "platform/file_util.h"
#include "platform/native_file.h"
#include "platform/system.h"
#include "store/record_base.h"
#include "store/store_messages.h"
#include "store/unclaimed_comments.h"
#include "ui/archive/export_class_dialog.h"
#include "ui/widgets/folder_memory.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/work_dialog.h"

namespace taiyi {
namespace {

// A restore source folder must hold both this database file and this comment folder.
constexpr char kStoreFile[] = "TaiYi.db";
constexpr char kStoreCommentDir[] = "TaiYi_f";

// What the progress dialog says each operation is doing.
constexpr char kRestoring[] = "正在还原案例数据";
constexpr char kBackingUp[] = "正在备份案例数据";
constexpr char kDeleting[] = "正在删除案例数据";
constexpr char kCompacting[] = "正在整理数据";
constexpr char kImporting[] = "正在导入案例";
constexpr char kExporting[] = "正在导出案例";

// Default clock_: the local time of now, which BackupFolderName and ExportFileName take.
std::tm LocalNow() {
  return LocalTime(std::time(nullptr));
}

// Fills one int into format; output past 255 characters is cut off by snprintf.
std::string Format(const char* format, int n) {
  char text[256];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

// Four digits from four calls; (x % 10 + 10) % 10 keeps each in 0..9 even for negative values,
// e.g. -13 % 10 is -3, plus 10 gives 7.
std::string MakeDeletionCode(const std::function<int()>& nextRandom) {
  std::string code;
  for (int i = 0; i < 4; ++i) code += static_cast<char>('0' + (nextRandom() % 10 + 10) % 10);
  return code;
}

DatabaseCommands::DatabaseCommands(MRecordBase& store, const AppFolder& folder, MUiFont& uiFont,
                                   Prompter& prompter, QWidget* parent)
    : store_(store), folder_(folder), uiFont_(uiFont), prompter_(prompter), parent_(parent) {
  // Choosers start at the remembered folder when folders_ is set, else at the home folder.
  const auto startFolder = [this] {
    return folders_ != nullptr ? folders_->StartFolder() : QDir::homePath();
  };
  // An empty result means the dialog was cancelled; otherwise the folder is remembered for the
  // next chooser.
  chooseFolder_ = [this, startFolder](const std::string& prompt, std::string& chosen) {
    const QString dir =
        QFileDialog::getExistingDirectory(parent_, ToQString(prompt), startFolder());
    if (dir.isEmpty()) return false;
    if (folders_ != nullptr) folders_->RememberFolder(dir);
    chosen = ToStdString(dir);
    return true;
  };
  // Only an existing .db file can be picked; its folder is remembered.
  chooseFile_ = [this, startFolder](std::string& file) {
    QFileDialog dialog(parent_);
    dialog.setObjectName("dlgimport");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("all.db (*.db)"));
    dialog.setDirectory(startFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    if (folders_ != nullptr) folders_->RememberFile(dialog.selectedFiles().front());
    file = ToStdString(dialog.selectedFiles().front());
    return true;
  };
  // One item per backup, then a last item for choosing another folder; picking that one, e.g.
  // index 2 with two backups, leaves chosen empty, which sends N1Click on to chooseFolder_.
  chooseBackup_ = [this](const std::vector<AutoBackupInfo>& backups, std::string& chosen) {
    QStringList items;
    for (const AutoBackupInfo& b : backups)
      items << ToQString(BackupMomentText(b.made) + "　" + std::to_string(b.caseCount) +
                         " 个案例　" + b.reason);
    items << ToQString("选择其他文件夹……");
    bool ok = false;
    const QString item =
        QInputDialog::getItem(parent_, ToQString("还原案例数据"),
                              ToQString("请选择要还原的自动备份："), items, 0, false, &ok);
    if (!ok) return false;
    const auto index = static_cast<std::size_t>(items.indexOf(item));
    chosen = index < backups.size() ? backups[index].folder : std::string();
    return true;
  };
  clock_ = LocalNow;
  random_ = [] { return std::rand(); };
  openFolder_ = [](const std::string& dir) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(dir)));
  };
}

// Never refuses without busy_; while busy_->load() is true it tells the user to wait, and every
// command returns at once.
bool DatabaseCommands::refuseWhileLoading() {
  if (busy_ == nullptr || !busy_->load()) return false;
  prompter_.Message(kMsgWaitForCases);
  return true;
}

void DatabaseCommands::showProgressPage() {
  if (showProgressPage_) showProgressPage_();
}

void DatabaseCommands::runWork(const char* what, WorkProgress& work, bool stoppable,
                               const std::function<void()>& operation) {
  store_.SetLastMessage("");  // a stop is told by the message the operation leaves
  RunWithProgress(parent_, what, work, stoppable, operation);
}

// True only when the operation ended with kMsgWorkStopped, since runWork cleared any earlier
// message.
bool DatabaseCommands::stopped() const {
  return store_.LastMessage() == kMsgWorkStopped;
}

// Restore: after a warning, picks an automatic backup or a folder, checks it, backs up the current
// store and replaces it; only a success ends the program.
AfterCommand DatabaseCommands::N1Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  if (!prompter_.Question("注意了", kMsgAskRestore, false, QuestionIcon::Warning))
    return AfterCommand::kKeepRunning;
  std::string dir;
  const std::string root = AutoBackupFolder(store_.AppDir());
  // No backup root gives an empty list, and the backup chooser is skipped.
  const std::vector<AutoBackupInfo> backups =
      root.empty() ? std::vector<AutoBackupInfo>() : ListAutomaticBackups(root);
  if (!backups.empty() && !chooseBackup_(backups, dir)) return AfterCommand::kKeepRunning;
  // Also reached when the last backup item was picked.
  if (dir.empty() && !chooseFolder_("请选择要还原的数据位置：", dir))
    return AfterCommand::kKeepRunning;
  // The trailing slash lets the file and folder names be appended below.
  dir = WithSlash(dir);
  if (!FileExists(dir + kStoreFile)) {
    prompter_.Message(kMsgRestoreNoDatabase);
    return AfterCommand::kKeepRunning;
  }
  if (!DirExists(dir + kStoreCommentDir)) {
    prompter_.Message(kMsgRestoreNoCommentDir);
    return AfterCommand::kKeepRunning;
  }
  // The backup replaces the store in one step: a failure or a stop leaves the current cases
  // in place.
  WorkProgress work;
  bool restored = false;
  // When the database was lost, the comment files are all that is left of the newer cases:
  // they stay beside the backup's.
  runWork(kRestoring, work, true, [&] {
    // The && skips the restore when the safety backup fails, leaving restored false.
    restored = BackupBeforeChange(store_, BackupReason::kRestore, &work) &&
               (store_.DatabaseLost() ? Restore(store_, dir, &work)
                                      : ReplaceWithBackup(store_, dir, &work));
  });
  if (!restored) {
    prompter_.Message(stopped() ? kMsgRestoreStopped : store_.LastMessage());
    return AfterCommand::kKeepRunning;
  }
  prompter_.Message(kMsgRestored);
  return AfterCommand::kEndProgram;
}

// Backs up into a new folder named from the chosen folder and the current time; an existing folder
// of that name is refused rather than reused.
AfterCommand DatabaseCommands::N7Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  std::string dir;
  if (!chooseFolder_("请选择备份位置：", dir)) return AfterCommand::kKeepRunning;
  const std::string target = BackupFolderName(WithSlash(dir), clock_());
  if (DirExists(WithoutSlash(target))) {
    prompter_.Message(kMsgBackupFolderExists);
    return AfterCommand::kKeepRunning;
  }
  WorkProgress work;
  bool done = false;
  runWork(kBackingUp, work, true, [&] { done = BackupIntoNewFolder(store_, target, &work); });
  if (done) {
    prompter_.Message(std::string(kMsgBackupDoneBefore) + target + kMsgBackupDoneAfter);
    return AfterCommand::kKeepRunning;
  }
  prompter_.Message(stopped() ? kMsgBackupStopped : store_.LastMessage());
  return AfterCommand::kKeepRunning;
}

AfterCommand DatabaseCommands::N2Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  if (!prompter_.Question("删除所有案例", kMsgAskDeleteAll, false, QuestionIcon::Warning))
    return AfterCommand::kKeepRunning;
  // The user must type back a random four-digit code before anything is deleted.
  const std::string code = MakeDeletionCode(random_);
  std::string answer;
  if (!prompter_.InputText("删除码：" + code + " ", "请输入删除码：      ", answer))
    return AfterCommand::kKeepRunning;
  if (answer != code) {
    prompter_.Message("删除码错误，无法删除！");
    return AfterCommand::kKeepRunning;
  }
  WorkProgress work;
  bool deleted = false;
  // Not stoppable, so a failure is reported by the store's message alone.
  runWork(kDeleting, work, false, [&] {
    deleted =
        BackupBeforeChange(store_, BackupReason::kDeleteAll, &work) && DeleteAll(store_, {}, &work);
  });
  if (!deleted) {
    prompter_.Message(store_.LastMessage());
    return AfterCommand::kKeepRunning;
  }
  prompter_.Message(kMsgDeletedAll);
  return AfterCommand::kEndProgram;
}

AfterCommand DatabaseCommands::N17Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  if (store_.PrimaryId() < 500) {
    prompter_.Message(kMsgTooFewToCompact);
    return AfterCommand::kKeepRunning;
  }
  if (!prompter_.Question("整理数据", kMsgAskCompact, false, QuestionIcon::Warning))
    return AfterCommand::kKeepRunning;
  WorkProgress work;
  int kept = 0;
  // kept stays 0 when the safety backup fails.
  runWork(kCompacting, work, true, [&] {
    if (BackupBeforeChange(store_, BackupReason::kCompact, &work))
      kept = Compact(store_, {}, {}, &work);
  });
  // A stopped compaction changed nothing: the program goes on with the store as it was.
  if (kept <= 0 && stopped()) {
    prompter_.Message(kMsgCompactStopped);
    return AfterCommand::kKeepRunning;
  }
  // A failure that was not a stop also ends the program, as a success does.
  if (kept <= 0)
    prompter_.Message(store_.LastMessage());
  else
    prompter_.Message(Format(kMsgCompacted, kept));
  return AfterCommand::kEndProgram;
}

// The reply lists moved files first, then the store's error on failure; the nothing-found message
// is used only when all went well and nothing moved.
AfterCommand DatabaseCommands::CheckCommentsClick() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  std::vector<std::string> moved;
  const bool ok = MoveUnclaimedComments(store_, moved);
  std::string message = moved.empty() ? std::string() : UnclaimedMessage(store_, moved);
  if (!ok)
    message += store_.LastMessage();
  else if (moved.empty())
    message = kMsgNoUnclaimedComments;
  prompter_.Message(message);
  return AfterCommand::kKeepRunning;
}

AfterCommand DatabaseCommands::db1Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  std::string file;
  if (!chooseFile_(file)) return AfterCommand::kKeepRunning;
  if (!FileExists(file)) {
    prompter_.Message(kMsgImportFileMissing);
    return AfterCommand::kKeepRunning;
  }
  showProgressPage();
  ImportReport report;
  WorkProgress work;
  int imported = 0;
  runWork(kImporting, work, true, [&] {
    if (BackupBeforeChange(store_, BackupReason::kImport, &work))
      imported = ImportStore(store_, file, {}, &report, &work);
  });
  // A stop, a failed backup and an import of nothing all leave imported at 0 or below and keep the
  // program running.
  if (imported <= 0) {
    prompter_.Message(stopped() ? kMsgImportStopped : store_.LastMessage());
    return AfterCommand::kKeepRunning;
  }
  // A successful import ends the program after the report and the restart notice.
  prompter_.Message(ImportedMessage(imported, report) + kMsgRestartProgram);
  return AfterCommand::kEndProgram;
}

AfterCommand DatabaseCommands::db2Click() {
  if (refuseWhileLoading()) return AfterCommand::kKeepRunning;
  std::vector<std::string> categories;
  bool all = false;
  {
    std::vector<std::string> stored;
    store_.LoadCategories(stored);
    TFrmExportClass dialog(uiFont_, prompter_, parent_);
    dialog.SetCategories(stored);
    if (dialog.exec() != QDialog::Accepted) return AfterCommand::kKeepRunning;
    categories = dialog.CheckedCategories();
    all = dialog.AllChecked();
  }
  std::string dir;
  if (!chooseFolder_("请选择存放位置：", dir)) return AfterCommand::kKeepRunning;
  // The file name comes from the folder and clock_(), and an existing file is refused, not
  // overwritten.
  const std::string file = ExportFileName(WithSlash(dir), clock_());
  if (FileExists(file)) {
    prompter_.Message(kMsgExportFileExists);
    return AfterCommand::kKeepRunning;
  }
  showProgressPage();
  WorkProgress work;
  int exported = 0;
  runWork(kExporting, work, true,
          [&] { exported = ExportStore(store_, file, categories, all, {}, &work); });
  if (exported <= 0) {
    prompter_.Message(stopped() ? kMsgExportStopped : store_.LastMessage());
    return AfterCommand::kKeepRunning;
  }
  // The first snprintf with a null buffer returns the needed length, so the second fills a string
  // of exactly that size.
  std::string text(std::snprintf(nullptr, 0, kMsgExported, exported, file.c_str()), '\0');
  std::snprintf(text.data(), text.size() + 1, kMsgExported, exported, file.c_str());
  // Yes is the default answer; it opens the export folder.
  if (prompter_.Question("打开文件夹", text + kMsgAskOpenExportFolder, true,
                         QuestionIcon::Information))
    openFolder_(WithSlash(dir));
  return AfterCommand::kKeepRunning;
}

}  // namespace taiyi
