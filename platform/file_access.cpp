#include "platform/file_access.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace taiyi {

FileKind KindOf(const std::string& path) {
  std::error_code ec;
  switch (fs::symlink_status(path, ec).type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
      return FileKind::kMissing;
    case fs::file_type::regular:
      return FileKind::kRegular;
    case fs::file_type::directory:
      return FileKind::kFolder;
    case fs::file_type::symlink:
      return FileKind::kLink;
    default:
      return FileKind::kOther;
  }
}

namespace {

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::string FirstIrregularEntry(const std::string& dir, const std::string& suffix) {
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!EndsWithIgnoringCase(name, suffix)) continue;
    std::error_code kindError;
    if (it->symlink_status(kindError).type() != fs::file_type::regular) return name;
  }
  return {};
}

bool MayWrite(const std::string& path) {
  std::string target = path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  if (KindOf(target) == FileKind::kMissing) {
    const fs::path parent = fs::path(target).parent_path();
    target = parent.empty() ? std::string(".") : parent.string();
  }
  // access() answers for the real file system: a read-only mount refuses even the superuser.
  return ::access(target.c_str(), W_OK) == 0;
}

}  // namespace taiyi
