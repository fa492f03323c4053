/*
 * Converts between the program's UTF-8 strings and the UTF-16 the wide Windows API uses, with
 * separator swapping for paths. Each conversion calls the system twice: first with no output
 * buffer to learn the length, then to fill a string of exactly that size. Result turns the
 * thread's last Windows error into an errno value, so callers can report failure the POSIX way.
 */
#include "platform/windows/wide.h"

#include <cerrno>

namespace taiyi::win {

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::string Utf8(const wchar_t* wide, int length) {
  if (length == 0 || wide == nullptr) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), n, nullptr, nullptr);
  if (length < 0 && !utf8.empty()) utf8.pop_back();  // the terminating zero
  return utf8;
}

std::wstring WidePath(const std::string& utf8) {
  std::wstring wide = Wide(utf8);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return wide;
}

namespace {

int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EIO;
  }
}

}  // namespace

bool Result(bool ok) {
  // GetLastError must still hold the failing call's error, so Result has to run before any other
  // API call.
  if (!ok) errno = ErrnoOf(GetLastError());
  return ok;
}

}  // namespace taiyi::win
