/*
 * Counts nested takes of one advisory file lock. Acquire opens the lock file on the first take and
 * polls TryLock every 10 ms until the deadline. Release closes the file, and with it the lock,
 * when the count falls back to zero. SetPath closes any hold before the path changes.
 */
#include "store/store_lock.h"

#include <thread>

#include "platform/file_access.h"

namespace taiyi {

void StoreLock::SetPath(std::string path) {
  Close();
  path_ = std::move(path);
}

void StoreLock::Close() {
  file_.Close();
  depth_ = 0;
}

bool StoreLock::Acquire(StoreLockMode mode, std::chrono::milliseconds wait) {
  if (path_.empty()) return true;
  const bool reading = mode == StoreLockMode::kReadWhole;
  if (reading) mode = StoreLockMode::kExclusive;
  // A nested take only counts when the hold already covers it: exclusive covers both modes and
  // shared covers shared. A shared hold asked for exclusive goes on to lock the file again.
  if (depth_ > 0 && (mode_ == StoreLockMode::kExclusive || mode == StoreLockMode::kShared)) {
    ++depth_;
    return true;
  }
  if (!file_.IsOpen() && !file_.Open(path_)) {
    if (reading && depth_ == 0 && !MayWrite(path_)) {
      // No writer can hold the lock: every writer must first open the file for writing.
      mode_ = mode;
      ++depth_;
      return true;
    }
    return false;
  }
  const FileLockMode fileMode =
      mode == StoreLockMode::kExclusive ? FileLockMode::kExclusive : FileLockMode::kShared;
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (bool busy = false; !file_.TryLock(fileMode, busy);) {
    if (!busy || std::chrono::steady_clock::now() >= deadline) {
      if (depth_ == 0) Close();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  mode_ = mode;
  ++depth_;
  return true;
}

void StoreLock::Release() {
  if (path_.empty() || depth_ == 0) return;
  if (--depth_ == 0) Close();
}

}  // namespace taiyi
