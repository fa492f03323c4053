// Why writing failed, as the system told it: a read-only file system, file or folder, or a
// full disk.  The file helpers and the database layer note each such failure where it happens;
// a WriteFaultWatch collects the ones of its thread while it lives, so that an operation can
// say what really went wrong instead of only which of its steps failed.
#pragma once

#include <string>

namespace taiyi {

enum class WriteFault { kNone, kReadOnly, kDiskFull };

// Notes a failed step on path with the system's error number (errno).  A permission or
// read-only error counts only when path (or the folder it would be made in) really cannot be
// written; other numbers are not noted.  The first fault a watch sees is the one it keeps.
void NoteWriteError(int error, const std::string& path);

class WriteFaultWatch {
 public:
  WriteFaultWatch();
  // Hands its fault on to the watch it was made inside, if any.
  ~WriteFaultWatch();
  WriteFaultWatch(const WriteFaultWatch&) = delete;
  WriteFaultWatch& operator=(const WriteFaultWatch&) = delete;

  WriteFault Fault() const { return fault_; }
  // The file or folder of the fault: the one that is read-only, or the nearest existing one
  // of the write when the disk was full.
  const std::string& Path() const { return path_; }

 private:
  friend void NoteWriteError(int error, const std::string& path);
  void note(WriteFault fault, const std::string& path);

  WriteFaultWatch* outer_;
  WriteFault fault_ = WriteFault::kNone;
  std::string path_;
};

}  // namespace taiyi
