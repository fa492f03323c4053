#include "platform/write_fault.h"

#include <cerrno>

#include "platform/file_access.h"

namespace taiyi {
namespace {

// The innermost watch of this thread.
thread_local WriteFaultWatch* current = nullptr;

bool IsDiskFull(int error) {
#ifdef EDQUOT  // a user's quota used up (Windows has no such number)
  if (error == EDQUOT) return true;
#endif
  return error == ENOSPC;
}

// The folder that holds path, without a trailing '/' ("/" for the root); empty for a bare
// name.
std::string ParentOf(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash == 0 ? 1 : slash);
}

// The first of path and the folders above it that exists, as the place a write happens in.
std::string ExistingPlace(const std::string& path) {
  std::string place = path;
  while (!place.empty() && KindOf(place) == FileKind::kMissing) {
    const std::string parent = ParentOf(place);
    if (parent == place) break;
    place = parent;
  }
  return place.empty() ? std::string(".") : place;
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
  if (IsDiskFull(error)) {
    current->note(WriteFault::kDiskFull, ExistingPlace(path));
  } else if (error == EROFS || error == EACCES || error == EPERM) {
    // The file itself when it is there and read-only, else its folder.
    const std::string place = ExistingPlace(path);
    if (!MayWrite(place)) {
      current->note(WriteFault::kReadOnly, place);
    } else {
      const std::string folder = ParentOf(place);
      if (!folder.empty() && !MayWrite(folder)) current->note(WriteFault::kReadOnly, folder);
    }
  }
}

}  // namespace taiyi
