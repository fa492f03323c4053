#include "platform/file_util.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/fault_point.h"
#include "platform/native_file.h"

namespace fs = std::filesystem;

namespace taiyi {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(native::ToPath(path), ec);
}

bool DirExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(native::ToPath(path), ec);
}

bool CreateDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(native::ToPath(path), ec);
  return DirExists(path);
}

bool CopyFile(const std::string& from, const std::string& to, bool replace) {
  std::error_code ec;
  if (!fault::Pass("copy")) return false;
  if (!FileExists(from)) return false;
  if (!replace && fs::exists(native::ToPath(to), ec)) return false;
  return fs::copy_file(native::ToPath(from), native::ToPath(to),
                       replace ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                       ec) &&
         !ec;
}

bool DeleteFile(const std::string& path) {
  if (!fault::Pass("delete")) return false;
  return FileExists(path) && native::RemoveFile(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!fault::Pass("rename")) return false;
  return native::RenameOver(from, to, false);
}

bool RemoveTree(const std::string& path) {
  std::error_code ec;
  const fs::path native = native::ToPath(path);
  if (!fs::exists(fs::symlink_status(native, ec))) return true;
  if (!fault::Pass("delete")) return false;
  fs::remove_all(native, ec);
  return !fs::exists(fs::symlink_status(native, ec));
}

std::int64_t FileSize(const std::string& path) {
  std::error_code ec;
  if (!FileExists(path)) return -1;
  const auto size = fs::file_size(native::ToPath(path), ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

bool ReadFile(const std::string& path, std::string& bytes) {
  return native::ReadWholeFile(path, bytes);
}

namespace {

// Writes the bytes into a new temporary file beside path, flushed with kNow, and with kLater
// too where the writer's later SyncFileSystem cannot flush the whole file system.
bool WriteTemp(const std::string& path, std::string_view bytes, FileSync sync, std::string& temp) {
  static std::atomic<unsigned> counter{0};
  // A name that a crashed program of the same process number left behind is passed over.
  do {
    temp = path + ".tmp" + std::to_string(native::ProcessId()) + "_" +
           std::to_string(counter.fetch_add(1));
  } while (native::IsLink(temp) || fs::exists(native::ToPath(temp)));
  if (!fault::Pass("write")) return false;
  const bool flushNow = sync == FileSync::kNow || !native::CanFlushFileSystem();
  if (flushNow && !fault::Pass("fsync")) return false;
  return native::WriteNewFile(temp, bytes, flushNow && fault::Durable());
}

}  // namespace

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileSync sync) {
  std::string temp;
  if (!WriteTemp(path, bytes, sync, temp)) return false;
  const bool durable = sync == FileSync::kNow && fault::Durable();
  if (!fault::Pass("rename") || !native::RenameOver(temp, path, durable)) {
    native::RemoveFile(temp);
    return false;
  }
  return sync == FileSync::kLater || fault::Pass("fsync");
}

bool WriteTempFile(const std::string& path, std::string_view bytes, std::string& temp,
                   FileSync sync) {
  return WriteTemp(path, bytes, sync, temp);
}

bool ClaimFileName(const std::string& temp, const std::string& path, FileSync sync) {
  // The claim refuses an existing name, so two programs can never claim the same file.
  if (!fault::Pass("link")) {
    errno = EIO;
    return false;
  }
  switch (native::ClaimName(temp, path)) {
    case native::Claim::kClaimed:
      break;
    case native::Claim::kTaken:
      errno = EEXIST;
      return false;
    case native::Claim::kFailed:
      errno = EIO;
      return false;
  }
  return sync == FileSync::kLater || SyncFolder(FolderOfPath(path));
}

bool SyncFolder(const std::string& dir) {
  if (!fault::Pass("fsync")) return false;
  if (!fault::Durable()) return true;
  return native::FlushFolder(dir);
}

std::string FolderOfPath(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool SyncFileSystem(const std::string& path) {
  if (!fault::Pass("fsync")) return false;
  if (!fault::Durable()) return true;
  return native::FlushFileSystem(path);
}

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern,
                                   bool ignoreCase) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(native::ToPath(dir), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::string name = native::FromPath(it->path().filename());
    if (MatchesPattern(name, pattern, ignoreCase)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end());
  return names;
}

bool MatchesPattern(std::string_view name, std::string_view pattern, bool ignoreCase) {
  const auto same = [ignoreCase](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return ignoreCase ? lower(a) == lower(b) : a == b;
  };
  // Greedy matching with one step back to the last '*': linear for patterns with one '*'.
  std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool ReadLine(std::FILE* in, std::string& line) {
  line.clear();
  // Byte by byte: a line may hold '\0' bytes, which fgets cannot report.
  for (int c; (c = std::getc(in)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n') return true;
  }
  return !line.empty();
}

std::string WithSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

}  // namespace taiyi
