// Listing the automatic backups, the keeping rule and letting go of what it does not keep.
#include <algorithm>
#include <set>

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "platform/system.h"
#include "store/automatic_backup.h"
#include "store/backup_record.h"
#include "store/case_schema.h"
#include "store/store_journal.h"

namespace taiyi {
namespace {

// A backup being let go is first renamed to this mark: from then on it is no longer listed,
// and a removal cut short is finished by the next prune.
constexpr char kDropMark[] = ".drop";

// The days since 1970-01-01 of a local date.
long DayNumber(const std::tm& t) {
  // Howard Hinnant's days_from_civil.
  const int y = t.tm_year + 1900 - (t.tm_mon < 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;                          // 0 … 399
  const int mp = (t.tm_mon + 10) % 12;                    // March = 0
  const int doy = (153 * mp + 2) / 5 + t.tm_mday - 1;     // 0 … 365
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;  // 0 … 146096
  return static_cast<long>(era) * 146097 + doe - 719468;
}

long LocalDay(std::time_t moment) {
  return DayNumber(LocalTime(moment));
}

// The day number of the Monday of the week of day d (1970-01-01 was a Thursday).
long WeekOf(long d) {
  const long weekday = ((d % 7) + 7 + 3) % 7;  // 0 = Monday
  return d - weekday;
}

long MonthOf(std::time_t moment) {
  const std::tm t = LocalTime(moment);
  return static_cast<long>(t.tm_year) * 12 + t.tm_mon;
}

}  // namespace

bool FinishDroppingBackup(const std::string& folder) {
  if (!PathExists(folder)) return true;
  // What a removal cut short at its very end left.
  if (KindOf(folder) == FileKind::kFolder && ListEntries(folder).empty())
    return RemoveEmptyFolder(folder);
  const std::string dir = WithSlash(folder);
  BackupRecord record;
  // Without its record nothing in it can be proved the program's: nothing more to do.
  if (KindOf(folder) != FileKind::kFolder || !ReadBackupRecord(dir, record)) return true;
  const std::string comments = dir + std::string(kStoreName) + "_f";
  bool all = true;
  // DeletePlainFile removes no link itself; a comment folder that is a link (to anywhere on
  // the disk) is never entered at all.
  if (KindOf(comments) == FileKind::kFolder) {
    for (const auto& [name, stamp] : record.comments)
      if (PathExists(comments + "/" + name) && !DeletePlainFile(comments + "/" + name)) all = false;
  }
  const std::string db = dir + std::string(kStoreName) + ".db";
  if (PathExists(db) && !DeletePlainFile(db)) all = false;
  // The comment folder goes once it is empty; one that holds anything else stays.
  if (KindOf(comments) == FileKind::kFolder && ListEntries(comments).empty())
    all = RemoveEmptyFolder(comments) && all;
  // The record goes last, and only when nothing but it is left: a folder that holds anything
  // else keeps the proof of what it was.
  const std::vector<std::string> left = ListEntries(folder);
  if (all && left.size() == 1 && left.front() == kBackupRecordName)
    all = DeletePlainFile(dir + kBackupRecordName) && RemoveEmptyFolder(folder);
  return all;
}

std::vector<AutoBackupInfo> ListAutomaticBackups(const std::string& root) {
  std::vector<AutoBackupInfo> list;
  const std::string dir = WithSlash(root);
  for (const std::string& name : ListEntries(dir)) {
    if (!IsBackupFolderName(name) || KindOf(dir + name) != FileKind::kFolder) continue;
    BackupRecord record;
    if (!ReadBackupRecord(dir + name, record)) continue;
    list.push_back({dir + name + "/", record.made, record.reason, record.caseCount});
  }
  std::stable_sort(list.begin(), list.end(), [](const AutoBackupInfo& a, const AutoBackupInfo& b) {
    return a.made != b.made ? a.made > b.made : a.folder > b.folder;
  });
  return list;
}

bool DailyBackupDue(const std::string& root, std::time_t now) {
  const std::vector<AutoBackupInfo> list = ListAutomaticBackups(root);
  return list.empty() || LocalDay(list.front().made) != LocalDay(now);
}

std::vector<bool> BackupsToKeep(const std::vector<AutoBackupInfo>& list) {
  std::vector<bool> keep(list.size(), false);
  // The newest backup of each of the first `count` distinct periods, walking newest first.
  const auto keepNewestOf = [&](std::size_t count, auto period) {
    std::set<long> seen;
    for (std::size_t i = 0; i < list.size() && seen.size() <= count; ++i) {
      const long p = period(list[i].made);
      if (seen.count(p) != 0) continue;
      seen.insert(p);
      if (seen.size() <= count) keep[i] = true;
    }
  };
  keepNewestOf(7, [](std::time_t t) { return LocalDay(t); });
  keepNewestOf(4, [](std::time_t t) { return WeekOf(LocalDay(t)); });
  keepNewestOf(12, [](std::time_t t) { return MonthOf(t); });
  return keep;
}

std::vector<std::string> BackupsToLetGo(const std::string& root, std::time_t coming) {
  std::vector<AutoBackupInfo> list = ListAutomaticBackups(root);
  // The coming backup is the newest (or as new as the newest).
  list.insert(list.begin(), AutoBackupInfo{"", coming, "", 0});
  const std::vector<bool> keep = BackupsToKeep(list);
  std::vector<std::string> drops;
  for (std::size_t i = 1; i < list.size(); ++i)
    if (!keep[i]) drops.push_back(list[i].folder.substr(0, list[i].folder.size() - 1));
  return drops;
}

bool LetGoOfBackup(const std::string& folder) {
  const std::string dropped = folder + kDropMark;
  if (KindOf(folder) == FileKind::kFolder && !PathExists(dropped)) {
    if (!RenameFile(folder, dropped)) return false;
    SyncFolder(FolderOfPath(folder));
  }
  return FinishDroppingBackup(dropped);
}

}  // namespace taiyi
