#include "store/automatic_backup.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/fault_point.h"
#include "platform/file_access.h"
#include "platform/file_util.h"
#include "platform/ini_file.h"
#include "platform/native_file.h"
#include "platform/system.h"
#include "store/backup_record.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "store/sqlite_connection.h"
#include "store/store_access.h"
#include "store/store_journal.h"
#include "store/store_messages.h"
#include "store/work_progress.h"

namespace taiyi {
namespace {

namespace fs = std::filesystem;

constexpr char kSection[] = "backup";
constexpr char kMsgCannotMakeBackupFolder[] = "无法创建自动备份文件夹：";
constexpr char kMsgAutoBackupFailed[] = "自动备份没有成功，所以这项操作没有进行：";
constexpr char kMsgAutoBackupRemedy[] = "（也可以换一个自动备份文件夹，或者关闭自动备份）";

std::string SetIniPath(const std::string& appDir) {
  return appDir + "dat/set.ini";
}

// The store's comment files with their stamps: plain *.rtf files, never a link.
std::map<std::string, FileStamp> CommentStamps(const std::string& dir) {
  std::map<std::string, FileStamp> stamps;
  std::error_code ec;
  for (fs::directory_iterator it(native::ToPath(dir), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code fileEc;
    if (it->is_symlink(fileEc) || !it->is_regular_file(fileEc)) continue;
    std::string name = native::FromPath(it->path().filename());
    if (!MatchesPattern(name, "*.rtf", true)) continue;
    FileStamp stamp;
    stamp.size = static_cast<std::int64_t>(it->file_size(fileEc));
    if (fileEc) continue;
    stamp.modified = it->last_write_time(fileEc).time_since_epoch().count();
    if (fileEc) continue;
    stamps.emplace(std::move(name), stamp);
  }
  return stamps;
}

// Copies the database at from into the new file to with SQLite's online backup: one read
// transaction, so that the copy is one state of the database whatever other programs do.
// caseCount receives the number of cases in the copy.
bool CopyDatabaseOnline(const std::string& from, const std::string& to, int& caseCount) {
  if (!fault::Pass("copy")) return false;
  SqliteConnection source, target;
  if (source.OpenReadOnly(from) != SQLITE_OK || target.Open(to) != SQLITE_OK) return false;
  // The whole backup folder is flushed once it is complete.
  target.ExecuteScript("pragma synchronous=off");
  sqlite3_backup* backup = sqlite3_backup_init(target.Handle(), "main", source.Handle(), "main");
  if (backup == nullptr) return false;
  const int stepped = sqlite3_backup_step(backup, -1);
  const int finished = sqlite3_backup_finish(backup);
  if (stepped != SQLITE_DONE || finished != SQLITE_OK) return false;
  sqlite3_stmt* count = nullptr;
  if (sqlite3_prepare_v2(target.Handle(), "select count(*) from case_data", -1, &count, nullptr) !=
      SQLITE_OK) {
    sqlite3_finalize(count);
    return false;
  }
  const bool counted = sqlite3_step(count) == SQLITE_ROW;
  caseCount = counted ? sqlite3_column_int(count, 0) : 0;
  sqlite3_finalize(count);
  return counted;
}

// A hard link to the earlier backup's copy of a file (backups share what did not change), or
// false when there is none to link.
bool LinkFromEarlier(const std::string& from, const std::string& to) {
  return fault::Pass("copy") && native::LinkFile(from, to);
}

// A name in dir for a backup made at now that nothing has (nor its staged form).
std::string FreeBackupName(const std::string& dir, std::time_t now) {
  const std::string base = BackupFolderBaseName(LocalTime(now));
  std::string name = base;
  for (int n = 2; PathExists(dir + name) || PathExists(dir + name + ".part"); ++n)
    name = base + "_" + std::to_string(n);
  return name;
}

// The backup in staged (made, empty): the database, the comment files, the record last.
bool FillBackup(MRecordBase& store, const std::string& staged, BackupRecord& record,
                const std::string& earlier, WorkProgress* work) {
  BackupRecord previous;
  const bool linkable = !earlier.empty() && ReadBackupRecord(earlier, previous);
  const std::string source = CommentFolder(store.AppDir());
  const std::string target = staged + std::string(kStoreName) + "_f/";
  const std::string earlierComments = earlier + std::string(kStoreName) + "_f/";
  const std::map<std::string, FileStamp> stamps = CommentStamps(source);
  if (work) work->Begin(static_cast<int>(stamps.size()) + 1);
  if (!CreateDirs(target)) {
    store.SetLastMessage(kMsgCannotCreateBackupCommentDir);
    return false;
  }
  if (!CopyDatabaseOnline(store.DbPath(), staged + std::string(kStoreName) + ".db",
                          record.caseCount)) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  if (work) work->Step();
  for (const auto& [name, stamp] : stamps) {
    if (work && work->stop.load()) {
      store.SetLastMessage(kMsgWorkStopped);
      return false;
    }
    const auto it = previous.comments.find(name);
    const bool same = linkable && it != previous.comments.end() && it->second == stamp;
    if (!(same && LinkFromEarlier(earlierComments + name, target + name)) &&
        !CopyFile(source + name, target + name, false)) {
      store.SetLastMessage(kMsgCannotCopyDatabase);
      return false;
    }
    record.comments[name] = stamp;
    if (work) work->Step();
  }
  if (!WriteFileAtomic(staged + kBackupRecordName, FormatBackupRecord(record), FileSync::kLater) ||
      !SyncFileSystem(staged)) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  return true;
}

}  // namespace

const char* BackupReasonName(BackupReason reason) {
  switch (reason) {
    case BackupReason::kDaily:
      return "每日";
    case BackupReason::kRestore:
      return "还原前";
    case BackupReason::kDeleteAll:
      return "全部删除前";
    case BackupReason::kCompact:
      return "整理前";
    case BackupReason::kImport:
      return "导入前";
  }
  return "";
}

std::string BackupMomentText(std::time_t made) {
  const std::tm t = LocalTime(made);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

AutoBackupSettings ReadAutoBackupSettings(const std::string& appDir) {
  const IniFile ini(SetIniPath(appDir));
  AutoBackupSettings settings;
  settings.enabled = !ini.ReadBool(kSection, "off", false);
  settings.folder = ini.ReadString(kSection, "folder", "");
  return settings;
}

bool WriteAutoBackupSettings(const std::string& appDir, const AutoBackupSettings& settings) {
  IniFile ini(SetIniPath(appDir));
  return ini.WriteBool(kSection, "off", !settings.enabled) &&
         ini.WriteString(kSection, "folder", settings.folder);
}

std::string DefaultBackupFolder(const std::string& appDir) {
  return appDir + "自动备份/";
}

std::string AutoBackupFolder(const std::string& appDir) {
  const AutoBackupSettings settings = ReadAutoBackupSettings(appDir);
  if (!settings.enabled) return {};
  return settings.folder.empty() ? DefaultBackupFolder(appDir) : WithSlash(settings.folder);
}

bool FinishAutomaticBackup(const PendingFields& fields) {
  std::string stage, staged, final;
  std::vector<std::string> drops;
  for (const auto& [key, value] : fields) {
    if (key == "stage") stage = value;
    if (key == "staged") staged = value;
    if (key == "final") final = value;
    if (key == "drop") drops.push_back(value);
  }
  if (stage != "ready") return RemoveTree(staged);
  if (PathExists(staged) && !PathExists(final)) {
    if (!RenameFile(staged, final)) return false;
    SyncFolder(FolderOfPath(final));
  }
  bool all = true;
  for (const std::string& folder : drops) all = LetGoOfBackup(folder) && all;
  return all;
}

bool MakeAutomaticBackup(MRecordBase& store, const std::string& root, BackupReason reason,
                         std::time_t now, AutoBackupInfo* made, WorkProgress* work) {
  store.SetLastMessage("");
  MRecordBase::WriteGuard guard(store, StoreLockMode::kReadWhole);
  if (!guard) return false;
  const std::string dir = WithSlash(root);
  if (!DirExists(dir) && !CreateDirs(dir)) {
    store.SetLastMessage(kMsgCannotMakeBackupFolder + dir);
    return false;
  }
  const std::vector<AutoBackupInfo> earlier = ListAutomaticBackups(dir);
  const std::string name = FreeBackupName(dir, now);
  const std::string staged = dir + name + ".part";
  PendingFields fields = {
      {"kind", "autobackup"}, {"stage", "staging"}, {"staged", staged}, {"final", dir + name}};
  // A program that dies while the backup is staged leaves it to the next open, which removes
  // it.  (A read-only store is backed up without the entry, and lets no backup go.)
  const std::string pending = WritePendingStep(store, fields);
  if (pending.empty() && MayWrite(FolderOfPath(store.DbPath()))) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  BackupRecord record;
  record.made = now;
  record.reason = BackupReasonName(reason);
  bool ok = CreateDirs(staged);
  if (!ok) store.SetLastMessage(kMsgCannotMakeBackupFolder + staged);
  ok = ok && FillBackup(store, WithSlash(staged), record,
                        earlier.empty() ? std::string() : earlier.front().folder, work);
  // From here the backup counts as made: the next open finishes what this program does not.
  // A backup before a restore lets nothing go: the restore may be about to read it.
  if (ok) {
    fields[1].second = "ready";
    if (!pending.empty() && reason != BackupReason::kRestore)
      for (const std::string& folder : BackupsToLetGo(dir, now))
        fields.emplace_back("drop", folder);
    ok = pending.empty() || RewritePendingStep(pending, fields);
    if (!ok) store.SetLastMessage(kMsgCannotCopyDatabase);
  }
  if (ok) {
    const bool finished = FinishAutomaticBackup(fields);
    if (PathExists(dir + name)) {
      if (made) *made = {dir + name + "/", record.made, record.reason, record.caseCount};
      // What could not go stays named in the entry for the next open.
      if (finished) RemovePendingStep(pending);
      return true;
    }
    store.SetLastMessage(kMsgCannotRename);
  }
  // Nothing of it stays: what cannot be removed now, the next open removes.
  if (RemoveTree(staged)) RemovePendingStep(pending);
  return false;
}

bool BackupBeforeChange(MRecordBase& store, BackupReason reason, WorkProgress* work) {
  const std::string root = AutoBackupFolder(store.AppDir());
  if (root.empty() || store.DatabaseLost() || !FileExists(store.DbPath())) return true;
  // A store that may not be written refuses the change itself, with the place it names.
  if (!StoreReadOnlyMessage(store.DbPath(), StoreLockPath(store.DbPath()),
                            CommentFolder(store.AppDir()))
           .empty())
    return true;
  if (MakeAutomaticBackup(store, root, reason, std::time(nullptr), nullptr, work)) return true;
  // A stop is told as the stop of the change itself.
  if (store.LastMessage() != kMsgWorkStopped)
    store.SetLastMessage(kMsgAutoBackupFailed + store.LastMessage() + kMsgAutoBackupRemedy);
  return false;
}

}  // namespace taiyi
