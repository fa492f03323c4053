// UTF-8 <-> UTF-16 for the wide-character Windows API, and the retry around calls that a
// virus scanner or the search indexer holding a file open for a moment makes fail.
#pragma once

#include <windows.h>

#include <string>

namespace taiyi::win {

std::wstring Wide(const std::string& utf8);
std::string Utf8(const wchar_t* wide, int length = -1);
inline std::string Utf8(const std::wstring& wide) {
  return Utf8(wide.c_str(), static_cast<int>(wide.size()));
}
// A path for the Windows API: UTF-16 with '\' separators.
std::wstring WidePath(const std::string& utf8);

// Sets errno to the number a POSIX system gives the thread's last Windows error (ENOSPC for a
// full disk, EROFS for a write-protected medium, EACCES for a refused one, EBUSY for a file
// held open by another program, EEXIST, ENOENT, ENOTEMPTY; EIO for the rest), and returns ok
// unchanged: a call ends `return win::Result(...)` to report its failure the POSIX way.
bool Result(bool ok);

// Runs call until it succeeds, or fails for another reason than a file held open by another
// program (sharing or lock violation, access denied while a file is being deleted), for up
// to about a second.
template <typename Call>
bool RetryWhileShared(Call call) {
  for (int attempt = 0;; ++attempt) {
    if (call()) return true;
    const DWORD error = GetLastError();
    if (attempt == 20 || (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION &&
                          error != ERROR_ACCESS_DENIED))
      return false;
    Sleep(50);
  }
}

}  // namespace taiyi::win
