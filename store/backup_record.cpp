/*
 * Writes and parses the record file that proves a backup folder is the program's, and makes and
 * recognizes the names of backup folders. FormatBackupRecord writes a fixed first line, then
 * "key=value" lines, with one "file=" line per comment. ReadBackupRecord accepts only that first
 * line and known keys, so the two must change together. BackupFolderBaseName and
 * IsBackupFolderName share one date shape, with an optional "_<n>" suffix.
 */
#include "store/backup_record.h"

#include <cstdio>
#include <sstream>

#include "platform/file_util.h"

namespace taiyi {
namespace {

// ReadBackupRecord rejects any file whose first line differs from this exactly.
constexpr char kFirstLine[] = "墨衡太乙神数自动备份 1";

// The whole text must be the number: "12x" fails because used (2) is less than the size (3).
bool ParseInt64(const std::string& text, std::int64_t& value) {
  if (text.empty()) return false;
  std::size_t used = 0;
  try {
    value = std::stoll(text, &used);
  } catch (...) {
    return false;
  }
  return used == text.size();
}

}  // namespace

std::string FormatBackupRecord(const BackupRecord& record) {
  std::ostringstream out;
  out << kFirstLine << "\n"
      << "made=" << static_cast<long long>(record.made) << "\n"
      << "reason=" << record.reason << "\n"
      << "cases=" << record.caseCount << "\n";
  // One line per comment file: size, modification time, name (which may hold spaces).
  for (const auto& [name, stamp] : record.comments)
    out << "file=" << stamp.size << " " << stamp.modified << " " << name << "\n";
  return out.str();
}

bool ReadBackupRecord(const std::string& folder, BackupRecord& record) {
  const std::string path = WithSlash(folder) + kBackupRecordName;
  std::string bytes;
  if (!IsPlainFile(path) || !ReadFile(path, bytes)) return false;
  std::istringstream in(bytes);
  std::string line;
  if (!std::getline(in, line) || line != kFirstLine) return false;
  record = BackupRecord{};
  bool made = false;
  while (std::getline(in, line)) {
    const std::size_t eq = line.find('=');
    // Any line without '=' makes the whole file not the program's.
    if (eq == std::string::npos) return false;
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    std::int64_t number = 0;
    // A key whose value does not parse falls through to the last branch, so "made=abc" also
    // rejects the file.
    if (key == "made" && ParseInt64(value, number)) {
      record.made = static_cast<std::time_t>(number);
      made = true;
    } else if (key == "reason") {
      record.reason = value;
    } else if (key == "cases" && ParseInt64(value, number)) {
      record.caseCount = static_cast<int>(number);
    } else if (key == "file") {
      // For "120 1700000000 a b.rtf", a is 3 and b is 14, so the name keeps its space: "a b.rtf".
      const std::size_t a = value.find(' '), b = value.find(' ', a + 1);
      FileStamp stamp;
      if (b == std::string::npos || !ParseInt64(value.substr(0, a), stamp.size) ||
          !ParseInt64(value.substr(a + 1, b - a - 1), stamp.modified))
        return false;
      const std::string name = value.substr(b + 1);
      // A name is a file of the comment folder: never a path that leads elsewhere.
      if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "." ||
          name == "..")
        return false;
      record.comments[name] = stamp;
    } else {
      return false;
    }
  }
  // Only "made" is required; a missing reason or case count keeps its default.
  return made;
}

std::string BackupFolderBaseName(const std::tm& t) {
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return kBackupFolderPrefix + std::string(text);
}

bool IsBackupFolderName(const std::string& name) {
  const std::string prefix = kBackupFolderPrefix;
  // rfind from position 0 is a prefix test.
  if (name.rfind(prefix, 0) != 0) return false;
  const std::string rest = name.substr(prefix.size());
  // "2026-03-05_09-07-00" and perhaps "_<n>".
  static constexpr char kShape[] = "dddd-dd-dd_dd-dd-dd";
  const std::size_t shape = sizeof kShape - 1;
  if (rest.size() < shape) return false;
  for (std::size_t i = 0; i < shape; ++i) {
    const bool digit = rest[i] >= '0' && rest[i] <= '9';
    if (kShape[i] == 'd' ? !digit : rest[i] != kShape[i]) return false;
  }
  if (rest.size() == shape) return true;
  // The suffix is '_' followed by one to five digits: "_2" passes, while "_" and "_123456" fail.
  if (rest[shape] != '_' || rest.size() == shape + 1 || rest.size() > shape + 6) return false;
  for (std::size_t i = shape + 1; i < rest.size(); ++i)
    if (rest[i] < '0' || rest[i] > '9') return false;
  return true;
}

}  // namespace taiyi
