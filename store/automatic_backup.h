// Automatic backups of the store: at the first close of each day and before every restore,
// delete-all, compaction and import, the database (through SQLite's online backup, so that it
// is consistent while other programs use the store) and the comment files are copied into a
// dated folder of the backup folder.  A comment file unchanged since the last backup (same
// size and modification time) is hard-linked from it instead of copied, so that a backup
// costs the database plus the changed comments.  Each backup is made whole in a staged folder
// and renamed into place; its record file ("自动备份记录.txt") proves that the program made
// it and lists every file it holds, and only what a record lists is ever deleted.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace taiyi {

class MRecordBase;
struct WorkProgress;

// Why a backup was made; the text of each is its name in lists.
enum class BackupReason { kDaily, kRestore, kDeleteAll, kCompact, kImport };
// "每日" "还原前" "全部删除前" "整理前" "导入前".
const char* BackupReasonName(BackupReason reason);

// Section "backup" of dat/set.ini: "off=1" turns automatic backups off, "folder=" chooses
// another folder than the default one beside dat/.
struct AutoBackupSettings {
  bool enabled = true;
  std::string folder;  // empty: the default
};
AutoBackupSettings ReadAutoBackupSettings(const std::string& appDir);
bool WriteAutoBackupSettings(const std::string& appDir, const AutoBackupSettings& settings);
// appDir + "自动备份/".
std::string DefaultBackupFolder(const std::string& appDir);
// The folder the store's automatic backups go into (ending with '/'), or an empty text when
// they are off.
std::string AutoBackupFolder(const std::string& appDir);

// One automatic backup, as its record file tells.
struct AutoBackupInfo {
  std::string folder;  // ends with '/'
  std::time_t made = 0;
  std::string reason;  // BackupReasonName
  int caseCount = 0;
};

// "2026-03-05 09:07:00": the local moment a backup was made, as lists show it.
std::string BackupMomentText(std::time_t made);

// The backups in root, newest first: only folders named as the program names them that hold
// a record file it wrote.
std::vector<AutoBackupInfo> ListAutomaticBackups(const std::string& root);

// Whether no backup in root was made on the local day of now.
bool DailyBackupDue(const std::string& root, std::time_t now);

// Makes a backup of the store in root (made when missing) at the moment now, and lets go of
// the backups that the keeping rule (BackupsToKeep) no longer keeps (not before a restore,
// which may be about to read one of them), as one step: a program that dies in the middle
// leaves the next open to undo it (while the backup is staged) or to finish it.  With the
// store's whole-store read lock: no other program changes the store meanwhile.  False with
// LastMessage set when the backup could not be made (nothing of it is left).
bool MakeAutomaticBackup(MRecordBase& store, const std::string& root, BackupReason reason,
                         std::time_t now, AutoBackupInfo* made = nullptr,
                         WorkProgress* work = nullptr);

// The backup the store's settings ask for before a whole-store change: none when automatic
// backups are off, the store's database is lost (then there is nothing to back up) or the
// store may not be written (the change then refuses by itself).  False, with LastMessage
// saying that the change was not made, when the backup failed (kMsgWorkStopped when it was
// stopped).
bool BackupBeforeChange(MRecordBase& store, BackupReason reason, WorkProgress* work = nullptr);

// Which backups of a list (newest first) stay: the newest of each of the 7 latest days, of
// each of the 4 latest weeks (Monday to Sunday) and of each of the 12 latest months that have
// backups, by local time.  keep[i] tells for list[i].
std::vector<bool> BackupsToKeep(const std::vector<AutoBackupInfo>& list);

// The backup folders of root (without the trailing '/') that the keeping rule lets go once a
// backup made at coming joins them.
std::vector<std::string> BackupsToLetGo(const std::string& root, std::time_t coming);
// Lets go of a backup: renamed to its ".drop" name (no longer listed), then exactly the files
// its record lists are removed, then the record and the emptied folders; a folder that holds
// anything else stays with it.  True when every listed file is gone.
bool LetGoOfBackup(const std::string& folder);
// The removal of a backup renamed to its ".drop" name; true when every file its record lists
// is gone (what else the folder holds stays, with the record), or when nothing there can be
// proved the program's.
bool FinishDroppingBackup(const std::string& dropped);
// The last steps of an automatic backup, as its journal entry names them (also what the
// repair at open runs): a backup still being staged is removed; a staged one that was complete
// is put in place and the backups it lets go are let go.  False when a step failed (the entry
// stays for the next open).
bool FinishAutomaticBackup(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace taiyi
