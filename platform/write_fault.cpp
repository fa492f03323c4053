#include "platform/write_fault.h"

#include <cerrno>
#include <filesystem>

#include "platform/file_access.h"

namespace taiyi {
namespace {

// The innermost watch of this thread.
thread_local WriteFaultWatch* current = nullptr;

// The first of path and the folders above it that exists, as the place a write happens in.
std::string ExistingPlace(const std::string& path) {
  std::filesystem::path place(path);
  while (!place.empty() && KindOf(place.string()) == FileKind::kMissing &&
         place != place.parent_path())
    place = place.parent_path();
  return place.empty() ? std::string(".") : place.string();
}

}  // namespace

WriteFaultWatch::WriteFaultWatch() : outer_(current) {
  current = this;
}

WriteFaultWatch::~WriteFaultWatch() {
  current = outer_;
  if (outer_ && fault_ != WriteFault::kNone) outer_->note(fault_, path_);
}

void WriteFaultWatch::note(WriteFault fault, const std::string& path) {
  if (fault_ != WriteFault::kNone) return;
  fault_ = fault;
  path_ = path;
}

void NoteWriteError(int error, const std::string& path) {
  if (current == nullptr) return;
  if (error == ENOSPC || error == EDQUOT) {
    current->note(WriteFault::kDiskFull, ExistingPlace(path));
  } else if (error == EROFS || error == EACCES || error == EPERM) {
    // The file itself when it is there and read-only, else its folder.
    const std::string place = ExistingPlace(path);
    if (!MayWrite(place)) {
      current->note(WriteFault::kReadOnly, place);
    } else {
      const std::string folder = std::filesystem::path(place).parent_path().string();
      if (!folder.empty() && !MayWrite(folder)) current->note(WriteFault::kReadOnly, folder);
    }
  }
}

}  // namespace taiyi
