/*
 * Answers, through the native layer, what a path is without following links, which suffixed folder
 * entry is not a regular file, and whether the program may write there.
 */
#include "platform/file_access.h"

#include <algorithm>
#include <cctype>

#include "platform/file_util.h"
#include "platform/native_file.h"

namespace taiyi {

FileKind KindOf(const std::string& path) {
  return native::KindOf(path);
}

namespace {

bool EndsWithIgnoringCase(const std::string& name, const std::string& suffix) {
  if (name.size() < suffix.size()) return false;
  // Compares the name's last suffix.size() bytes, folding letter case through tolower on unsigned
  // char.
  return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::string FirstIrregularEntry(const std::string& dir, const std::string& suffix) {
  const std::string folder = WithSlash(dir);
  for (const std::string& name : ListEntries(dir))
    if (EndsWithIgnoringCase(name, suffix) && KindOf(folder + name) != FileKind::kRegular)
      return name;
  return {};
}

bool MayWrite(const std::string& path) {
  std::string target = path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  // Trailing slashes are stripped first, so a missing "a/b/new/" asks about "a/b/", and a missing
  // bare name asks about ".".
  if (KindOf(target) == FileKind::kMissing) {
    const std::string folder = FolderOfPath(target);
    target = folder.empty() ? std::string(".") : folder;
  }
  return native::MayWrite(target);
}

}  // namespace taiyi
