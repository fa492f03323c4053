// The file lock of platform/file_lock.h with LockFileEx on the first byte of the file.
#include "platform/file_lock.h"

#include "platform/windows/wide.h"

namespace taiyi {
namespace {

HANDLE AsHandle(std::intptr_t h) {
  return reinterpret_cast<HANDLE>(h);
}

}  // namespace

bool FileLock::Open(const std::string& path) {
  Close();
  const std::wstring wide = win::WidePath(path);
  HANDLE h = INVALID_HANDLE_VALUE;
  win::RetryWhileShared([&] {
    h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                    FILE_ATTRIBUTE_NORMAL, nullptr);
    return h != INVALID_HANDLE_VALUE;
  });
  handle_ = reinterpret_cast<std::intptr_t>(h);
  return IsOpen();
}

bool FileLock::TryLock(FileLockMode mode, bool& busy) {
  busy = false;
  if (!IsOpen()) return false;
  const auto take = [this](FileLockMode m) {
    const DWORD flags =
        LOCKFILE_FAIL_IMMEDIATELY | (m == FileLockMode::kExclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    OVERLAPPED at{};
    return LockFileEx(AsHandle(handle_), flags, 0, 1, 0, &at) != 0;
  };
  // Windows cannot change a held lock's mode: give it back, then take the new one, and take
  // the old one again when the new one is refused (as flock does, this is not atomic).
  const bool held = locked_;
  if (held) {
    OVERLAPPED at{};
    UnlockFileEx(AsHandle(handle_), 0, 1, 0, &at);
    locked_ = false;
  }
  if (!take(mode)) {
    const DWORD error = GetLastError();
    busy = error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING;
    if (held && take(mode_)) locked_ = true;
    return false;
  }
  locked_ = true;
  mode_ = mode;
  return true;
}

void FileLock::Close() {
  if (IsOpen()) {
    OVERLAPPED at{};
    if (locked_) UnlockFileEx(AsHandle(handle_), 0, 1, 0, &at);
    CloseHandle(AsHandle(handle_));
  }
  handle_ = kClosed;
  locked_ = false;
}

}  // namespace taiyi
