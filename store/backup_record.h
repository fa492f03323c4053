// The record file of an automatic backup (private to the store's backup files): what proves
// that the program made the folder, when and why, how many cases it holds, and every comment
// file in it with the size and modification time its original had when it was backed up.
#pragma once

#include <cstdint>
#include <ctime>
#include <map>
#include <string>

namespace taiyi {

inline constexpr char kBackupRecordName[] = "自动备份记录.txt";
inline constexpr char kBackupFolderPrefix[] = "自动备份_";

// The size and modification time (the file system's own count) of a comment file.
struct FileStamp {
  std::int64_t size = -1;
  std::int64_t modified = 0;
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct BackupRecord {
  std::time_t made = 0;
  std::string reason;
  int caseCount = 0;
  std::map<std::string, FileStamp> comments;  // by file name in TaiYi_f/
};

std::string FormatBackupRecord(const BackupRecord& record);
// False when the folder holds no record file of the program's (a plain file with its first
// line and fields).
bool ReadBackupRecord(const std::string& folder, BackupRecord& record);

// The name the program gives a backup folder made at local time t, without the count that
// tells two of the same second apart: "自动备份_2026-03-05_09-07-00".
std::string BackupFolderBaseName(const std::tm& t);
// Whether a folder name is one the program makes (the base name, perhaps with "_<n>").
bool IsBackupFolderName(const std::string& name);

}  // namespace taiyi
