// The file operations of platform/native_file.h with the wide-character Windows API.
#include "platform/native_file.h"

#include <atomic>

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

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

NewFile::~NewFile() {
  Close();
}

bool NewFile::Create(const std::string& path) {
  if (IsOpen()) return false;
  handle_ = reinterpret_cast<std::intptr_t>(Open(win::WidePath(path), GENERIC_WRITE, CREATE_NEW));
  return win::Result(IsOpen());
}

bool NewFile::Write(std::string_view bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    DWORD n = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
    if (!WriteFile(AsHandle(handle_), bytes.data() + done, want, &n, nullptr) || n == 0)
      return win::Result(false);
    done += n;
  }
  return true;
}

bool NewFile::Flush() {
  return win::Result(FlushFileBuffers(AsHandle(handle_)) != 0);
}

bool NewFile::Close() {
  if (!IsOpen()) return true;
  const HANDLE h = AsHandle(handle_);
  handle_ = -1;
  return win::Result(CloseHandle(h) != 0);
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
  return win::Result(win::RetryWhileShared(
      [&] { return MoveFileExW(source.c_str(), target.c_str(), flags) != 0; }));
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
  if (taken()) return Claim::kTaken;
  win::Result(false);
  return Claim::kFailed;
}

bool LinkFile(const std::string& from, const std::string& to) {
  return win::Result(
      CreateHardLinkW(win::WidePath(to).c_str(), win::WidePath(from).c_str(), nullptr) != 0);
}

bool RemoveFile(const std::string& path) {
  const std::wstring wide = win::WidePath(path);
  // A link to a folder (a junction, say) is removed as a folder, which removes only the link.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  const bool folderLink = attributes != INVALID_FILE_ATTRIBUTES &&
                          (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
  return win::Result(win::RetryWhileShared([&] {
    return (folderLink ? RemoveDirectoryW(wide.c_str()) : DeleteFileW(wide.c_str())) != 0;
  }));
}

bool RemoveFolder(const std::string& path) {
  const std::wstring wide = win::WidePath(path);
  return win::Result(win::RetryWhileShared([&] { return RemoveDirectoryW(wide.c_str()) != 0; }));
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

namespace {

// Opens what is at path itself, a link or a folder too, only to ask about it.
HANDLE OpenToAsk(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// Whether the reparse point at path names another place (a symbolic link, a junction) rather
// than being a file of its own kept elsewhere (a cloud file, a deduplicated one).
bool NamesAnotherPlace(const std::wstring& path) {
  Handle file(OpenToAsk(path));
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!file.ok() ||
      !GetFileInformationByHandleEx(file.get(), FileAttributeTagInfo, &tag, sizeof tag))
    return true;  // what cannot be told apart counts as a link
  return IsReparseTagNameSurrogate(tag.ReparseTag);
}

}  // namespace

FileKind KindOf(const std::string& path) {
  const std::wstring wide = win::WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ||
                   error == ERROR_INVALID_NAME
               ? FileKind::kMissing
               : FileKind::kOther;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && NamesAnotherPlace(wide))
    return FileKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return FileKind::kFolder;
  if (attributes & FILE_ATTRIBUTE_DEVICE) return FileKind::kOther;
  return FileKind::kRegular;
}

std::string FileIdentity(const std::string& path) {
  if (KindOf(path) != FileKind::kRegular) return {};
  Handle file(OpenToAsk(win::WidePath(path)));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!file.ok() || !GetFileInformationByHandle(file.get(), &info)) return {};
  const unsigned long long index =
      (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  return std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
}

bool MayWrite(const std::string& path) {
  const std::wstring wide = win::WidePath(path);
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  const auto refused = [] {
    const DWORD error = GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
  };
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    if (attributes & FILE_ATTRIBUTE_READONLY) return false;
    Handle file(CreateFileW(wide.c_str(), FILE_WRITE_DATA,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, 0, nullptr));
    return file.ok() || !refused();  // a file held open by another program is still writable
  }
  // The read-only mark of a folder means nothing to Windows; only making an entry tells.
  // The probe file is this program's own and goes when its handle closes.
  static std::atomic<unsigned> counter{0};
  const std::wstring probe = wide + L"\\.taiyi-probe-" + std::to_wstring(GetCurrentProcessId()) +
                             L"-" + std::to_wstring(counter.fetch_add(1));
  Handle file(CreateFileW(
      probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
      FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.ok() || !refused();
}

std::uint32_t ProcessId() {
  return GetCurrentProcessId();
}

}  // namespace taiyi::native
