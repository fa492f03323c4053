// The file operations of platform/native_file.h with the wide-character Windows API.
#include "platform/native_file.h"

#include "platform/windows/wide.h"

namespace taiyi::native {
namespace {

// A HANDLE closed at the end of its scope.
class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }
  bool Close() {
    const bool closed = !ok() || CloseHandle(h_);
    h_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE h_;
};

HANDLE Open(const std::wstring& path, DWORD access, DWORD disposition, DWORD flags = 0) {
  HANDLE h = INVALID_HANDLE_VALUE;
  win::RetryWhileShared([&] {
    h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, disposition, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    return h != INVALID_HANDLE_VALUE;
  });
  return h;
}

}  // namespace

std::filesystem::path ToPath(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string FromPath(const std::filesystem::path& path) {
  const std::u8string u8 = path.generic_u8string();
  return std::string(u8.begin(), u8.end());
}

std::FILE* OpenForReading(const std::string& path) {
  return _wfopen(win::WidePath(path).c_str(), L"rb");
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  Handle file(Open(win::WidePath(path), GENERIC_READ, OPEN_EXISTING));
  if (!file.ok()) return false;  // a folder does not open without backup semantics
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return false;
  bytes.resize(static_cast<std::size_t>(size.QuadPart));
  std::size_t done = 0;
  while (true) {
    if (done == bytes.size()) bytes.resize(done + 4096);  // a file that grew while read
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!ReadFile(file.get(), bytes.data() + done, want, &n, nullptr)) {
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return true;
}

bool WriteNewFile(const std::string& path, std::string_view bytes, bool flush) {
  const std::wstring wide = win::WidePath(path);
  Handle file(Open(wide, GENERIC_WRITE, CREATE_NEW));
  if (!file.ok()) return false;
  bool ok = true;
  for (std::size_t done = 0; ok && done < bytes.size();) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    ok = WriteFile(file.get(), bytes.data() + done, want, &n, nullptr) && n > 0;
    done += n;
  }
  if (flush) ok = ok && FlushFileBuffers(file.get());
  ok = file.Close() && ok;
  if (!ok) DeleteFileW(wide.c_str());
  return ok;
}

bool RenameOver(const std::string& from, const std::string& to, bool durable) {
  const std::wstring source = win::WidePath(from);
  const std::wstring target = win::WidePath(to);
  // A folder cannot replace a folder: an empty one of that name goes first.
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      (GetFileAttributesW(source.c_str()) & FILE_ATTRIBUTE_DIRECTORY))
    RemoveDirectoryW(target.c_str());
  // Write-through: the rename is on disk when MoveFileExW returns (a folder itself cannot be
  // flushed on Windows).
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0);
  return win::RetryWhileShared(
      [&] { return MoveFileExW(source.c_str(), target.c_str(), flags) != 0; });
}

Claim ClaimName(const std::string& existing, const std::string& name) {
  const std::wstring source = win::WidePath(existing);
  const std::wstring target = win::WidePath(name);
  // A hard link refuses an existing name; on FAT and exFAT, which have none, a move without
  // REPLACE_EXISTING refuses it as well.
  const auto taken = [] {
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
  };
  if (CreateHardLinkW(target.c_str(), source.c_str(), nullptr)) {
    win::RetryWhileShared([&] { return DeleteFileW(source.c_str()) != 0; });
    return Claim::kClaimed;
  }
  if (taken()) return Claim::kTaken;
  if (win::RetryWhileShared(
          [&] { return MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH); }))
    return Claim::kClaimed;
  return taken() ? Claim::kTaken : Claim::kFailed;
}

bool LinkFile(const std::string& from, const std::string& to) {
  return CreateHardLinkW(win::WidePath(to).c_str(), win::WidePath(from).c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& path) {
  const std::wstring wide = win::WidePath(path);
  return win::RetryWhileShared([&] { return DeleteFileW(wide.c_str()) != 0; });
}

// A folder cannot be flushed on Windows; renames into it are written through instead.
bool FlushFolder(const std::string&) {
  return true;
}

// Flushing a whole volume needs administrator rights; every written file is flushed instead
// (the writers of platform/file_util.h flush each file when it is written).
bool FlushFileSystem(const std::string&) {
  return true;
}
bool CanFlushFileSystem() {
  return false;
}

bool IsLink(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(win::WidePath(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::uint32_t ProcessId() {
  return GetCurrentProcessId();
}

}  // namespace taiyi::native
