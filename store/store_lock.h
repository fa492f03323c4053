// Keeps the programs that write one case store apart.  Every writer holds an advisory lock
// (FileLock) on a file beside the database while it writes: shared for a change to single cases,
// so that several programs add and edit at once, exclusive for an operation on the whole
// store (import, export, backup, restore, compaction, delete-all, the old-version
// conversion, the repair at open), so that nothing is written while it reads, copies or
// replaces the files.  The lock goes with the process: a program that dies releases it.
#pragma once

#include <chrono>
#include <string>

#include "platform/file_lock.h"

namespace taiyi {

// kReadWhole is exclusive too, for an operation that only reads the whole store (backup,
// export): on a store whose lock file cannot be written, which no program can take for
// writing either, it goes ahead without the lock, so that a read-only store can still be read.
enum class StoreLockMode { kShared, kExclusive, kReadWhole };

// How long a writer waits for a lock that another program holds before it gives up.
inline constexpr std::chrono::milliseconds kStoreLockWait{3000};

class StoreLock {
 public:
  StoreLock() = default;
  ~StoreLock() { Close(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // The lock file; empty for a store that no other program uses (every take succeeds).
  void SetPath(std::string path);
  // Takes the lock in the mode, waiting up to wait.  A take while this object holds the lock
  // only counts (a shared take inside an exclusive hold stays exclusive).  False when another
  // program held it for the whole wait.
  bool Acquire(StoreLockMode mode, std::chrono::milliseconds wait = kStoreLockWait);
  // Gives one take back; the last one unlocks.
  void Release();

 private:
  void Close();

  std::string path_;
  FileLock file_;
  int depth_ = 0;
  StoreLockMode mode_ = StoreLockMode::kShared;
};

}  // namespace taiyi
