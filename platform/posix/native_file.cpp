// The file operations of platform/native_file.h on POSIX systems.
#include "platform/native_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace taiyi::native {
namespace {

bool FsyncPath(const std::string& path, int flags) {
  const int fd = ::open(path.empty() ? "." : path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

}  // namespace

std::filesystem::path ToPath(const std::string& utf8) {
  return std::filesystem::path(utf8);
}

std::string FromPath(const std::filesystem::path& path) {
  return path.generic_string();
}

std::FILE* OpenForReading(const std::string& path) {
  return std::fopen(path.c_str(), "rb");
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  // One open, one fstat and reads straight into the string: a dump reads a comment file
  // for every case.  A folder opens like a file, so it is refused after the fstat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  const bool regular = ok && S_ISREG(info.st_mode);
  bytes.clear();
  std::size_t size = 0;
  while (ok) {
    // A file that gives its size has been read whole once that many bytes are in (files
    // of /proc give 0 and are read to the end).
    if (regular && info.st_size > 0 && size == static_cast<std::size_t>(info.st_size)) break;
    if (bytes.size() < size + 4096)
      bytes.resize(std::max<std::size_t>(regular ? info.st_size : 0, size * 2 + 4096));
    const ssize_t n = ::read(fd, bytes.data() + size, bytes.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  bytes.resize(size);
  return ok;
}

NewFile::~NewFile() {
  Close();
}

bool NewFile::Create(const std::string& path) {
  if (IsOpen()) return false;
  handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  return IsOpen();
}

bool NewFile::Write(std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(static_cast<int>(handle_), p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool NewFile::Flush() {
  return ::fsync(static_cast<int>(handle_)) == 0;
}

bool NewFile::Close() {
  if (!IsOpen()) return true;
  const int fd = static_cast<int>(handle_);
  handle_ = -1;
  return ::close(fd) == 0;
}

bool RenameOver(const std::string& from, const std::string& to, bool durable) {
  if (::rename(from.c_str(), to.c_str()) != 0) return false;
  if (!durable) return true;
  const std::size_t slash = to.find_last_of('/');
  return FlushFolder(slash == std::string::npos ? std::string() : to.substr(0, slash + 1));
}

Claim ClaimName(const std::string& existing, const std::string& name) {
  // link() refuses an existing name.
  if (::link(existing.c_str(), name.c_str()) != 0)
    return errno == EEXIST ? Claim::kTaken : Claim::kFailed;
  ::unlink(existing.c_str());
  return Claim::kClaimed;
}

bool LinkFile(const std::string& from, const std::string& to) {
  return ::link(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) {
  return ::unlink(path.c_str()) == 0;
}

bool FlushFolder(const std::string& dir) {
  return FsyncPath(dir, O_DIRECTORY);
}

bool FlushFileSystem(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  return ::close(fd) == 0 && ok;
}

bool CanFlushFileSystem() {
  return true;
}

bool RemoveFolder(const std::string& path) {
  return ::rmdir(path.c_str()) == 0;
}

FileKind KindOf(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return FileKind::kMissing;
  if (S_ISLNK(info.st_mode)) return FileKind::kLink;
  if (S_ISREG(info.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(info.st_mode)) return FileKind::kFolder;
  return FileKind::kOther;
}

std::string FileIdentity(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

bool MayWrite(const std::string& path) {
  // access() answers for the real file system: a read-only mount refuses even the superuser.
  return ::access(path.c_str(), W_OK) == 0;
}

std::uint32_t ProcessId() {
  return static_cast<std::uint32_t>(::getpid());
}

}  // namespace taiyi::native
