#include "platform/file_util.h"

// The journal and link helpers below still speak POSIX directly; the rest goes through the
// native layer.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>

#include "platform/fault_point.h"
#include "platform/native_file.h"
#include "platform/write_fault.h"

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
  fs::create_directories(path, ec);
  if (ec) NoteWriteError(ec.value(), path);
  return DirExists(path);
}

bool CopyFile(const std::string& from, const std::string& to, bool replace) {
  std::error_code ec;
  if (!fault::Pass("copy")) return false;
  if (!FileExists(from)) return false;
  if (!replace && fs::exists(to, ec)) return false;
  const bool copied =
      fs::copy_file(from, to,
                    replace ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec) &&
      !ec;
  if (ec) NoteWriteError(ec.value(), to);
  return copied;
}

bool DeleteFile(const std::string& path) {
  if (!fault::Pass("delete")) return false;
  return FileExists(path) && native::RemoveFile(path);
}

bool RenameFile(const std::string& from, const std::string& to) {
  if (!fault::Pass("rename")) return false;
  std::error_code ec;
  fs::rename(native::ToPath(from), native::ToPath(to), ec);
  if (ec) NoteWriteError(ec.value(), to);
  return !ec;
}

bool RemoveTree(const std::string& path) {
  std::error_code ec;
  const fs::path native = native::ToPath(path);
  if (!fs::exists(fs::symlink_status(native, ec))) return true;
  if (!fault::Pass("delete")) return false;
  fs::remove_all(native, ec);
  return !fs::exists(fs::symlink_status(native, ec));
}

bool RemoveEmptyFolder(const std::string& path) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) return true;
  if (!fault::Pass("delete")) return false;
  fs::remove(path, ec);  // fails on a folder that holds anything
  return !fs::exists(fs::symlink_status(path, ec));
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

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// Writes the bytes into the new file temp (flushed with kNow).
bool WriteTemp(const std::string& temp, std::string_view bytes, FileSync sync) {
  if (!fault::Pass("write")) return false;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    NoteWriteError(errno, temp);
    return false;
  }
  bool ok = WriteAll(fd, bytes);
  if (!ok) NoteWriteError(errno, temp);
  if (sync == FileSync::kNow)
    ok = fault::Pass("fsync") && (!fault::Durable() || ::fsync(fd) == 0) && ok;
  if (::close(fd) != 0) {
    NoteWriteError(errno, temp);  // a full disk may show only here (on NFS, say)
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

}  // namespace

std::string TempPathFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  return path + ".tmp" + std::to_string(native::ProcessId()) + "_" + std::to_string(counter.fetch_add(1));
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, FileSync sync) {
  const std::string temp = TempPathFor(path);
  if (!WriteTemp(temp, bytes, sync)) return false;
  bool ok = fault::Pass("rename");
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    NoteWriteError(errno, path);
    ok = false;
  }
  if (!ok) ::unlink(temp.c_str());
  if (ok && sync == FileSync::kNow) ok = SyncFolder(FolderOfPath(path));
  return ok;
}

bool WriteTempFile(const std::string& temp, std::string_view bytes, FileSync sync) {
  return WriteTemp(temp, bytes, sync);
}

bool ClaimFileName(const std::string& temp, const std::string& path, FileSync sync) {
  // The claim refuses an existing name, so two programs can never claim the same file.
  if (!fault::Pass("link")) {
    errno = EIO;
    return false;
  }
  if (::link(temp.c_str(), path.c_str()) != 0) {
    NoteWriteError(errno, path);
    return false;
  }
  ::unlink(temp.c_str());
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

std::vector<std::string> ListEntries(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool FolderHasFile(const std::string& dir, const std::function<bool(const std::string&)>& accept) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
    if (accept(it->path().filename().string())) return true;
  }
  return false;
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsSymbolicLink(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool IsPlainFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::string dir = FolderOfPath(path);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir.empty() || !IsSymbolicLink(dir);
}

bool DeletePlainFile(const std::string& path) {
  if (!IsPlainFile(path)) return false;
  if (!fault::Pass("delete")) return false;
  return ::unlink(path.c_str()) == 0;
}

std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

AppendOnlyFile::~AppendOnlyFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool AppendOnlyFile::Create(const std::string& path, std::string_view first) {
  if (fd_ >= 0) return false;
  if (!fault::Pass("write")) return false;
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    NoteWriteError(errno, path);
    return false;
  }
  const bool ok = WriteAll(fd_, first) && fault::Pass("fsync") &&
                  (!fault::Durable() || ::fsync(fd_) == 0) && SyncFolder(FolderOfPath(path));
  if (!ok) {
    NoteWriteError(errno, path);
    ::close(fd_);
    fd_ = -1;
    ::unlink(path.c_str());
  }
  return ok;
}

bool AppendOnlyFile::Append(std::string_view bytes, FileSync sync) {
  if (fd_ < 0 || !fault::Pass("write")) return false;
  if (!WriteAll(fd_, bytes) ||
      (sync == FileSync::kNow && fault::Durable() && ::fsync(fd_) != 0)) {
    NoteWriteError(errno, path_);
    return false;
  }
  return true;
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

std::string WithoutSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

}  // namespace taiyi
