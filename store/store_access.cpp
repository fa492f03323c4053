/*
 * Turns write permission checks and watched write faults into user messages. ReadOnlyMessage
 * chooses the folder or file wording by what the path is and appends the path.
 * StoreReadOnlyMessage checks the store's places in a fixed order and reports the first existing
 * one that may not be written.
 */
#include "store/store_access.h"

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "store/store_messages.h"

namespace taiyi {
namespace {

std::string ReadOnlyMessage(const std::string& path) {
  return (KindOf(path) == FileKind::kFolder ? kMsgFolderReadOnly : kMsgFileReadOnly) + path;
}

}  // namespace

std::string StoreReadOnlyMessage(const std::string& dbPath, const std::string& lockPath,
                                 const std::string& commentDir) {
  std::string folder = FolderOfPath(dbPath);
  // The last character of the folder text is dropped unless it is the text's only character.
  if (folder.size() > 1) folder.pop_back();
  std::string comments = WithSlash(commentDir);
  comments.pop_back();
  for (const std::string& path : {folder, dbPath, lockPath, comments})
    if (!path.empty() && KindOf(path) != FileKind::kMissing && !MayWrite(path))
      return ReadOnlyMessage(path);
  return {};
}

std::string WriteFaultMessage(const WriteFaultWatch& watch) {
  switch (watch.Fault()) {
    case WriteFault::kReadOnly:
      return ReadOnlyMessage(watch.Path());
    case WriteFault::kDiskFull:
      return kMsgDiskFull;
    case WriteFault::kNone:
      // No fault falls through to an empty message.
      break;
  }
  return {};
}

}  // namespace taiyi
