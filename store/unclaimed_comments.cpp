/*
 * Finds the comment files that no case names and moves them into the unclaimed folder.
 * MoveUnclaimedComments takes the store's exclusive lock, then calls FindUnnamedComments, which
 * first finishes pending steps and reads the set of named files. Each listed file is then moved by
 * giving it a free name in the target before the old name goes, with syncing deferred to the end.
 * UnclaimedMessage formats the count and folder.
 */
#include "store/unclaimed_comments.h"

#include <cstdio>
#include <set>

#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/named_comments.h"
#include "store/record_base.h"
#include "store/store_journal.h"
#include "store/store_messages.h"

namespace taiyi {
std::string FreeNameIn(const std::string& dir, const std::string& name) {
  if (!PathExists(dir + name)) return name;
  const std::size_t dot = name.find_last_of('.');
  // A dot at position 0 counts as no extension. For example, "a.rtf" taken tries "a_1.rtf",
  // "a_2.rtf" and so on, while a taken ".rtf" tries ".rtf_1".
  const bool hasExtension = dot != std::string::npos && dot > 0;
  const std::string stem = hasExtension ? name.substr(0, dot) : name;
  const std::string extension = hasExtension ? name.substr(dot) : std::string();
  for (int n = 1;; ++n) {
    const std::string other = stem + "_" + std::to_string(n) + extension;
    if (!PathExists(dir + other)) return other;
  }
}

std::string UnclaimedCommentFolder(const std::string& appDir) {
  return WithSlash(appDir) + kUnclaimedFolderName + "/";
}

bool FindUnnamedComments(MRecordBase& store, std::vector<std::string>& names) {
  names.clear();
  if (!RecoverPendingSteps(store)) {
    store.SetLastMessage(kMsgCannotReadCases);
    return false;
  }
  const std::string comments = CommentFolder(store.AppDir());
  if (IsSymbolicLink(WithoutSlash(comments))) {
    store.SetLastMessage(kMsgCommentFolderIsLink);
    return false;
  }
  std::set<std::string> named;
  if (!ReadNamedCommentFiles(store, named)) {
    // Keeps a more specific message that ReadNamedCommentFiles may already have set.
    if (store.LastMessage().empty()) store.SetLastMessage(kMsgCannotReadCases);
    return false;
  }
  // Only files named as the program names comment files: a user's own notes stay.
  for (const std::string& name : ListFiles(comments, "*.rtf", true))
    if (named.count(CommentFileKey(comments + name)) == 0 && IsPlainFile(comments + name) &&
        IsCommentFileName(name))
      names.push_back(name);
  return true;
}

bool MoveUnclaimedComments(MRecordBase& store, std::vector<std::string>& moved) {
  moved.clear();
  // No other program may add meanwhile: its new comment file has no case yet.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return false;
  std::vector<std::string> names;
  if (!FindUnnamedComments(store, names)) return false;
  if (names.empty()) return true;
  const std::string comments = CommentFolder(store.AppDir());
  const std::string target = UnclaimedCommentFolder(store.AppDir());
  if (IsSymbolicLink(WithoutSlash(target)) || !CreateDirs(target)) {
    store.SetLastMessage(kMsgCannotMoveUnclaimed + target);
    return false;
  }
  for (const std::string& name : names) {
    // A link under the new name first, then the old name goes: the file is never lost.
    if (!ClaimFileName(comments + name, target + FreeNameIn(target, name), FileSync::kLater)) {
      store.SetLastMessage(kMsgCannotMoveUnclaimed + comments + name);
      // The moves so far were made with deferred syncing, so the target is synced before giving
      // up; moved still lists those files.
      SyncFileSystem(target);
      return false;
    }
    moved.push_back(name);
  }
  return SyncFileSystem(target);
}

std::string UnclaimedMessage(const MRecordBase& store, const std::vector<std::string>& moved) {
  const std::string folder = UnclaimedCommentFolder(store.AppDir());
  // The buffer is the folder's length plus 256 bytes for the format text and the count; snprintf
  // truncates rather than overflows if that falls short.
  std::vector<char> text(folder.size() + 256);
  std::snprintf(text.data(), text.size(), kMsgUnclaimedMoved, static_cast<int>(moved.size()),
                folder.c_str());
  return text.data();
}

}  // namespace taiyi
