// taiyi-cli case import | export | backup | restore | delete-all | compact: the whole-store
// operations from the command line, with their progress on stderr.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <vector>

#include "cli/case_store_access.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_output.h"
#include "platform/file_util.h"
#include "platform/system.h"
#include "store/automatic_backup.h"
#include "store/case_schema.h"
#include "store/comment_rebuild.h"
#include "store/record_base.h"
#include "store/store_health.h"
#include "store/store_messages.h"
#include "store/unclaimed_comments.h"
#include "store/whole_store.h"

namespace taiyi::cli {
namespace {

// Progress on stderr, one line rewritten in place, only when stderr is a terminal: a log or
// a script gets the result alone.
class ProgressPrinter {
 public:
  // Whether stderr is a terminal is checked once, when the printer is constructed.
  ProgressPrinter() : terminal_(IsTerminal(StdStream::kErr)) {}
  // Ends the rewritten line with a newline so that later output starts on a fresh line. Nothing is
  // written if no progress line was ever shown.
  ~ProgressPrinter() {
    if (!last_.empty()) std::cerr << "\n";
  }
  ProgressPrinter(const ProgressPrinter&) = delete;
  ProgressPrinter& operator=(const ProgressPrinter&) = delete;

  // The returned sink captures this. Each caller keeps the printer in an inner block that closes
  // before the result is printed. A line equal to the previous one is dropped, and "\r" moves back
  // to the start of the line.
  StoreProgress Sink() {
    return [this](const std::string& line) {
      if (!terminal_ || line == last_) return;
      last_ = line;
      std::cerr << "\r" << line << std::flush;
    };
  }

 private:
  bool terminal_;
  std::string last_;
};

std::tm LocalNow() {
  return LocalTime(std::time(nullptr));
}

// The format receives n as an int and then text as a C string, in that order. A format that uses
// only %d ignores the string. The buffer is the length of text plus 256 bytes.
std::string Format(const char* format, int n, const std::string& text = {}) {
  std::vector<char> buffer(text.size() + 256);
  std::snprintf(buffer.data(), buffer.size(), format, n, text.c_str());
  return buffer.data();
}

// --json of the whole-store commands that report a result.
bool storeJson = false;

// Opens the store, checks that the file exists, makes an automatic backup with reason import, and
// only then imports. A count of zero or less is a failure reported with the store's last message.
int RunImport(const CliContext& ctx, const std::string& file) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  if (!FileExists(file)) return Fail(kMsgImportFileMissing);
  if (!BackupBeforeChange(store, BackupReason::kImport)) return Fail(store.LastMessage());
  int n = 0;
  ImportReport report;
  {
    ProgressPrinter printer;
    n = ImportStore(store, file, printer.Sink(), &report);
  }
  if (n <= 0) return Fail(store.LastMessage());
  if (storeJson)
    PrintJson({{"count", n}});
  else
    std::cout << ImportedMessage(n, report) << "\n";
  return 0;
}

int RunExport(const CliContext& ctx, const std::string& dir,
              const std::vector<std::string>& categories) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  if (const std::string missing = MissingCategory(store, categories); !missing.empty())
    return Fail(missing);
  // The export file is named from the folder and the current local time. A file that already
  // exists with that name is refused, never overwritten.
  const std::string path = ExportFileName(dir, LocalNow());
  if (FileExists(path)) return Fail(kMsgExportFileExists);
  // A folder that is not there yet is made, as a backup makes its own.
  CreateDirs(dir);
  int n = 0;
  {
    ProgressPrinter printer;
    // Passing true as the whole-store argument when no category was given exports every case.
    n = ExportStore(store, path, categories, categories.empty(), printer.Sink());
  }
  if (n <= 0) return Fail(store.LastMessage());
  if (storeJson)
    PrintJson({{"count", n}, {"file", path}});
  else
    std::cout << Format(kMsgExported, n, path) << "\n";
  return 0;
}

int RunBackup(const CliContext& ctx, const std::string& dir) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // The dated backup folder name is built from dir and the current local time, before dir itself
  // is created.
  const std::string backup = BackupFolderName(dir, LocalNow());
  // The folder that receives the dated one is made when it is not there yet.
  CreateDirs(dir);
  if (!BackupIntoNewFolder(store, backup)) return Fail(store.LastMessage());
  if (storeJson) {
    PrintJson({{"folder", backup}});
    return 0;
  }
  std::cout << kMsgBackupDoneBefore << backup << kMsgBackupDoneAfter << "\n";
  return 0;
}

// The window's question, answered on the command line with --yes.
int Unconfirmed(const char* question, const char* what) {
  // Example: Unconfirmed(kMsgAskRestore, "还原") fails with the question followed by a note that
  // --yes is needed to restore.
  return Fail(std::string(question) + "（加上 --yes 才会" + what + "）");
}

int RunRestore(const CliContext& ctx, const std::string& dir, bool yes) {
  // The --yes check comes before the store is opened, so an unconfirmed restore touches nothing.
  if (!yes) return Unconfirmed(kMsgAskRestore, "还原");
  MRecordBase store;
  AppFolder folder;
  // Opens with LostDatabase::kRefuse and a true flag. DatabaseLost() below then chooses how the
  // backup is applied.
  if (!OpenStore(ctx, store, folder, MRecordBase::LostDatabase::kRefuse, true)) return 1;
  const std::string source = WithSlash(dir);
  // The backup folder must hold both the database file and the comment folder, with both names
  // built from kStoreName.
  if (!FileExists(source + std::string(kStoreName) + ".db")) return Fail(kMsgRestoreNoDatabase);
  if (!DirExists(source + std::string(kStoreName) + "_f")) return Fail(kMsgRestoreNoCommentDir);
  // An automatic backup of the current store is made before it is replaced; if that fails, nothing
  // is restored.
  if (!BackupBeforeChange(store, BackupReason::kRestore)) return Fail(store.LastMessage());
  // The backup's database replaces the store's before the old comment files go.  When the
  // database was lost, the comment files are all that is left of the newer cases: they stay
  // beside the backup's.
  const bool restored =
      store.DatabaseLost() ? Restore(store, source) : ReplaceWithBackup(store, source);
  if (!restored) return Fail(store.LastMessage());
  std::cout << kMsgRestored << "\n";
  return 0;
}

int RunDeleteAll(const CliContext& ctx, bool yes) {
  // As with restore, the missing --yes is reported before anything is opened or backed up.
  if (!yes) return Unconfirmed(kMsgAskDeleteAll, "删除");
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  if (!BackupBeforeChange(store, BackupReason::kDeleteAll)) return Fail(store.LastMessage());
  if (!DeleteAll(store)) return Fail(store.LastMessage());
  std::cout << kMsgDeletedAll << "\n";
  return 0;
}

// Below this largest id a store is too small to need compaction, unless forced.
constexpr int kCompactFrom = 500;

int RunCompact(const CliContext& ctx, bool yes, bool force) {
  if (!yes) return Unconfirmed(kMsgAskCompact, "整理");
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // Example: a largest id of 499 without --force is refused, while 500 goes ahead.
  if (store.PrimaryId() < kCompactFrom && !force)
    return Fail(std::string(kMsgTooFewToCompact) + "（最大编号不到 500；加上 --force 仍会整理）");
  if (!BackupBeforeChange(store, BackupReason::kCompact)) return Fail(store.LastMessage());
  int k = 0;
  {
    ProgressPrinter printer;
    k = Compact(store, printer.Sink());
  }
  // A count of zero with no store message is not an error. It is printed as the number of cases
  // compacted.
  if (k <= 0 && !store.LastMessage().empty()) return Fail(store.LastMessage());
  if (storeJson)
    PrintJson({{"count", k}});
  else
    std::cout << Format(kMsgCompacted, k) << "\n";
  return 0;
}

int RunRebuild(const CliContext& ctx) {
  MRecordBase store;
  AppFolder folder;
  // kMakeAnew lets the rebuild run even when the database file has been lost, so that cases can be
  // made from the remaining comment files.
  if (!OpenStore(ctx, store, folder, MRecordBase::LostDatabase::kMakeAnew)) return 1;
  RebuildReport report;
  if (!RebuildCasesFromComments(store, report)) return Fail(store.LastMessage());
  // Skipped comment files are named on stderr, one per line, even when --json is given.
  for (const std::string& name : report.skipped) std::cerr << name << "\n";
  if (storeJson)
    PrintJson({{"count", report.rebuilt}, {"skipped", report.skipped}});
  else
    std::cout << RebuildMessage(report) << "\n";
  return 0;
}

int RunCheck(const CliContext& ctx) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  std::vector<std::string> moved;
  // Comment files that no case uses are moved out. Their names and the summary are printed even
  // when the move failed part way, before that failure is reported.
  const bool ok = MoveUnclaimedComments(store, moved);
  // Each moved file is named once, on stderr, where it went.
  for (const std::string& name : moved) std::cerr << name << "\n";
  if (!moved.empty()) std::cerr << UnclaimedMessage(store, moved) << "\n";
  if (!ok) return Fail(store.LastMessage());
  std::vector<HealthFinding> findings;
  // The health check is given the current time.
  if (!CheckStoreHealth(store, std::time(nullptr), findings)) return Fail(store.LastMessage());
  if (storeJson) {
    Json list = JsonArray(findings.size());
    for (const HealthFinding& f : findings)
      list.push_back({{"problem", f.problem}, {"text", f.text}, {"advice", f.advice}});
    PrintJson(
        {{"moved", moved}, {"folder", UnclaimedCommentFolder(folder.root)}, {"findings", list}});
    return 0;
  }
  std::cout << HealthReportText(findings);
  return 0;
}

CommandRegistrar reg{
    41, [](CLI::App& app, CliContext& ctx) {
      CLI::App* cmd = nullptr;
      try {
        // If there is no case subcommand, get_subcommand throws and none of these store commands
        // is added.
        cmd = app.get_subcommand("case");
      } catch (const CLI::Error&) {
        return;
      }

      auto* import = cmd->add_subcommand("import", "导入另一个案例数据库的全部案例");
      // The option values are static so the references bound here stay valid once this lambda
      // returns.
      static std::string importFile;
      import->add_option("FILE", importFile, "要导入的案例数据库（.db）")->required();
      AddJsonFlag(import, storeJson);
      import->callback([&ctx] { ctx.run = [&ctx] { return RunImport(ctx, importFile);
    };
});

auto* exportCmd = cmd->add_subcommand("export", "把部分或全部类别的案例导出到一个新数据库");
static std::string exportDir;
static std::vector<std::string> exportCategories;
exportCmd->add_option("DIR", exportDir, "新数据库所在的文件夹")->required();
exportCmd->add_option("--category", exportCategories, "要导出的类别（可重复），不给则导出全部")
    ->check(Utf8Text());
AddJsonFlag(exportCmd, storeJson);
exportCmd->callback([&ctx] {
  ctx.run = [&ctx] { return RunExport(ctx, exportDir, exportCategories); };
});

auto* backup = cmd->add_subcommand("backup", "把数据库和评语文件备份到一个新文件夹");
static std::string backupDir;
backup->add_option("DIR", backupDir, "存放备份文件夹的文件夹")->required();
AddJsonFlag(backup, storeJson);
backup->callback([&ctx] { ctx.run = [&ctx] { return RunBackup(ctx, backupDir); }; });

// Restore, delete-all and compact change the whole store: like the window's question,
// --yes confirms them.
static bool yes = false;
auto* restore = cmd->add_subcommand("restore", "用备份文件夹还原案例库（覆盖现有案例）");
static std::string restoreDir;
restore->add_option("DIR", restoreDir, "备份文件夹（含 TaiYi.db 和 TaiYi_f/）")->required();
// One static yes is bound to the --yes flags of restore, delete-all and compact; only the
// subcommand that was typed runs.
restore->add_flag("--yes", yes, "确认覆盖现有的案例数据");
restore->callback([&ctx] { ctx.run = [&ctx] { return RunRestore(ctx, restoreDir, yes); }; });

auto* deleteAll = cmd->add_subcommand("delete-all", "删除全部案例和评语文件");
deleteAll->add_flag("--yes", yes, "确认删除");
deleteAll->callback([&ctx] { ctx.run = [&ctx] { return RunDeleteAll(ctx, yes); }; });

auto* rebuild =
    cmd->add_subcommand("rebuild", "为没有案例使用的评语文件各加一个案例（数据库丢失之后）");
AddJsonFlag(rebuild, storeJson);
rebuild->callback([&ctx] { ctx.run = [&ctx] { return RunRebuild(ctx); }; });

auto* check =
    cmd->add_subcommand("check", "检查案例数据，并把没有案例使用的评语文件移到“无主评语”文件夹");
AddJsonFlag(check, storeJson);
check->callback([&ctx] { ctx.run = [&ctx] { return RunCheck(ctx); }; });

auto* compact = cmd->add_subcommand(
    "compact", "整理数据库，把案例重新编号为 1..n（最大编号不到 500 时不整理，除非加 --force）");
static bool force = false;
compact->add_flag("--yes", yes, "确认整理");
// Overrides the check in RunCompact that refuses stores whose largest id is below 500.
compact->add_flag("--force", force, "最大编号不到 500 也整理");
AddJsonFlag(compact, storeJson);
compact->callback([&ctx] { ctx.run = [&ctx] { return RunCompact(ctx, yes, force); }; });
}
}
;

}  // namespace
}  // namespace taiyi::cli
