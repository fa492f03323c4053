// The file lock of platform/file_lock.h with flock.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace taiyi {

// Closes any descriptor already held first; the lock file is created when missing.
bool FileLock::Open(const std::string& path) {
  Close();
  handle_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  return IsOpen();
}

bool FileLock::TryLock(FileLockMode mode, bool& busy) {
  busy = false;
  if (!IsOpen()) return false;
  const int operation = (mode == FileLockMode::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  // LOCK_NB fails at once instead of waiting; EINTR retries, and busy is true only when another
  // holder refuses (EWOULDBLOCK), never on other errors.
  while (::flock(static_cast<int>(handle_), operation) != 0) {
    if (errno == EINTR) continue;
    busy = errno == EWOULDBLOCK;
    return false;
  }
  locked_ = true;
  mode_ = mode;
  return true;
}

void FileLock::Close() {
  if (IsOpen()) ::close(static_cast<int>(handle_));
  handle_ = kClosed;
  locked_ = false;
}

}  // namespace taiyi
