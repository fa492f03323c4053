// An advisory lock on a file that several programs take before they write the things it
// guards: shared or exclusive, given back when the holder closes it or dies.  flock on POSIX,
// LockFileEx on one byte on Windows.
#pragma once

#include <cstdint>
#include <string>

namespace taiyi {

enum class FileLockMode { kShared, kExclusive };

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Close(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens (creating when missing) the lock file; true when it is open.
  bool Open(const std::string& path);
  bool IsOpen() const { return handle_ != kClosed; }
  // Takes the lock in the mode without waiting; a lock held in the other mode is changed.
  // False when another program holds it (busy set) or the system refused (busy clear).
  bool TryLock(FileLockMode mode, bool& busy);
  // Gives the lock back and closes the file.
  void Close();

 private:
  static constexpr std::intptr_t kClosed = -1;
  std::intptr_t handle_ = kClosed;  // a file descriptor or a HANDLE
  bool locked_ = false;
  FileLockMode mode_ = FileLockMode::kShared;
};

}  // namespace taiyi
