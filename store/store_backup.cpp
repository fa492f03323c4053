// Backup and restore: the database and the comment files copied into a folder, and a
// store's cases replaced by a backup's, each in steps that the next open finishes or undoes.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "platform/native_file.h"
#include "store/case_schema.h"
#include "store/case_trash.h"
#include "store/comment_file.h"
#include "store/named_comments.h"
#include "store/rtf_writer.h"
#include "store/store_access.h"
#include "store/store_journal.h"
#include "store/store_messages.h"
#include "store/store_source.h"
#include "store/whole_store.h"
#include "store/whole_store_work.h"

namespace taiyi {

using namespace whole_store;

namespace {

std::string BaseNameOf(const std::string& path) {
  return native::FromPath(native::ToPath(path).filename());
}

// A hard link to the file (the comment files are only ever replaced, never changed in
// place, so the link keeps the content), or a copy where links are not possible.
bool LinkOrCopyFile(const std::string& from, const std::string& to) {
  return native::LinkFile(from, to) || CopyFile(from, to, true);
}

// Copies the database and the comment files into dir (ending with '/'), with "save.txt".
bool CopyStoreInto(MRecordBase& store, const std::string& dir, WorkProgress* work) {
  const std::string source = CommentFolder(store.AppDir());
  const std::vector<std::string> files = ListFiles(source, "*.rtf", true);
  BeginCount(work, files.size() + 1);
  if (!CopyFile(store.DbPath(), dir + std::string(kStoreName) + ".db", true)) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  CountStep(work);
  const std::string target = dir + std::string(kStoreName) + "_f/";
  if (!DirExists(target) && !CreateDirs(target)) {
    store.SetLastMessage(kMsgCannotCreateBackupCommentDir);
    return false;
  }
  if (files.empty()) {
    store.SetLastMessage(kMsgNoCommentFiles);
    return false;
  }
  for (const std::string& name : files) {
    if (StopAsked(work)) {
      store.SetLastMessage(kMsgWorkStopped);
      return false;
    }
    CountStep(work);
    if (!CopyFile(source + name, target + name, true)) {
      store.SetLastMessage(kMsgCannotCopyDatabase);
      return false;
    }
  }
  return WriteFileAtomic(target + "save.txt", "save\n", FileSync::kLater) && SyncFileSystem(dir);
}

bool FolderIsEmpty(const std::string& dir) {
  std::error_code ec;
  return std::filesystem::is_empty(native::ToPath(dir), ec) && !ec;
}

}  // namespace

bool Backup(MRecordBase& store, const std::string& folder, WorkProgress* work) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kReadWhole);
  if (!guard) return false;
  const std::string dir = WithSlash(folder);
  // A folder that already holds something gets the copies as they come, and what is copied
  // cannot be taken back: no stop from here.
  if (!FolderIsEmpty(dir)) {
    if (!MayFinish(work)) {
      store.SetLastMessage(kMsgWorkStopped);
      return false;
    }
    return CopyStoreInto(store, dir, work);
  }
  // The backup is made whole beside the (empty) folder and then put in its place, so that it
  // is either complete or not there; an entry lets the next open remove a half-made one.
  const std::string staged = WithoutSlash(dir) + ".part";
  const std::string pending = WritePendingStep(store, {{"kind", "discard"}, {"path", staged}});
  if (pending.empty() && StoreWritable(store)) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  RemoveTree(staged);
  bool ok = CreateDirs(staged);
  if (!ok) store.SetLastMessage(kMsgCannotCreateBackupCommentDir);
  ok = ok && CopyStoreInto(store, WithSlash(staged), work);
  if (ok && !MayFinish(work)) {
    store.SetLastMessage(kMsgWorkStopped);
    ok = false;
  }
  if (ok &&
      !(RenameFile(staged, WithoutSlash(dir)) && SyncFolder(FolderOfPath(WithoutSlash(dir))))) {
    store.SetLastMessage(kMsgCannotRename);
    ok = false;
  }
  if (!ok) RemoveTree(staged);
  RemovePendingStep(pending);
  return ok;
}

bool BackupIntoNewFolder(MRecordBase& store, const std::string& folder, WorkProgress* work) {
  const std::string dir = WithoutSlash(folder);
  if (KindOf(dir) != FileKind::kMissing) {
    store.SetLastMessage(kMsgBackupFolderExists);
    return false;
  }
  {
    WriteFaultWatch faults;
    if (!CreateDirs(dir)) {
      const std::string fault = WriteFaultMessage(faults);
      store.SetLastMessage(fault.empty() ? kMsgCannotCreateBackupCommentDir : fault);
      return false;
    }
  }
  if (Backup(store, WithSlash(dir), work)) return true;
  std::error_code ignored;
  std::filesystem::remove(dir, ignored);  // only while it is empty
  return false;
}

std::string CheckRestoreSource(const std::string& folder) {
  const std::string dir = WithSlash(folder);
  const std::string db = dir + std::string(kStoreName) + ".db";
  const std::string comments = dir + std::string(kStoreName) + "_f/";
  // Nothing is read through a link: it could lead to any file of the disk.
  for (const std::string& refusal : {RefuseIrregularFile(db), RefuseIrregularFile(db + "-journal"),
                                     RefuseIrregularCommentFolder(comments)})
    if (!refusal.empty()) return refusal;
  if (!FileExists(db)) return kMsgNoSourceDatabase;
  if (ProbeSource(db) != SourceKind::kCaseStore) return kMsgRestoreNotSameType;
  if (!DirExists(comments)) return kMsgNoSourceCommentDir;
  if (ListFiles(comments, "*.rtf", true).empty()) return kMsgNoSourceCommentFiles;
  return {};
}

namespace {

// Restore: the backup's database and a new comment folder (the backup's comment files, with
// this store's own in it too unless they are replaced, and a file for every restored case
// that has none) are made ready beside the store's; then the folder and the database are
// switched by renames.  An entry marks the moment from which the switch is finished by the
// next open should this program die; before it, the next open removes what was made.
bool RestoreFrom(MRecordBase& store, const std::string& folder, bool replaceComments,
                 WorkProgress* work) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return false;
  const std::string problem = CheckRestoreSource(folder);
  if (!problem.empty()) {
    store.SetLastMessage(problem);
    return false;
  }
  const std::string dir = WithSlash(folder);
  const std::string dbPath = store.DbPath();
  const std::string comments = CommentFolder(store.AppDir());
  const std::string stagedDb = dbPath + ".restore";
  const std::string stagedDir = WithoutSlash(comments) + ".restore";
  const std::string oldDir = WithoutSlash(comments) + ".old";
  PendingFields fields = {{"kind", "restore"},
                          {"stage", "staging"},
                          {"db", stagedDb},
                          {"dir", stagedDir},
                          {"old", oldDir}};
  const std::string pending = WritePendingStep(store, fields);
  if (pending.empty()) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return false;
  }
  const auto fail = [&](const char* message) {
    store.SetLastMessage(message);
    DeleteDatabaseFile(stagedDb);
    RemoveTree(stagedDir);
    RemovePendingStep(pending);
    return false;
  };
  DeleteDatabaseFile(stagedDb);
  RemoveTree(stagedDir);
  // What an earlier restore left of the old folder goes back where it was, never away.
  if (!CarryOldComments(store, oldDir, {})) return fail(kMsgCannotRename);
  // The comment files the cases name now: the only files of the comment folder that the
  // restore may delete once it has switched.
  std::set<std::string> named;
  if (!ReadNamedCommentFiles(store, named)) named.clear();
  // Only the cases and the store's list come from the backup's database: triggers, views and
  // other tables it may hold stay behind.
  if (!CopyCaseRows(dir + std::string(kStoreName) + ".db", stagedDb))
    return fail(kMsgCannotCopyDatabase);
  if (!CreateDirs(stagedDir)) return fail(kMsgCannotCreateBackupCommentDir);
  const std::string staged = WithSlash(stagedDir);
  const std::string source = dir + std::string(kStoreName) + "_f/";
  const std::vector<std::string> ownFiles =
      replaceComments ? std::vector<std::string>() : ListFiles(comments, "*.rtf", true);
  const std::vector<std::string> sourceFiles = ListFiles(source, "*.rtf", true);
  MRecordBase restored;
  std::vector<int> ids;
  if (restored.OpenPrivate(stagedDb, store.AppDir()) != 0) return fail(kMsgCannotCopyDatabase);
  // The restored store is a new generation: the ids a program holds from before name other
  // cases (or none) in it, and writes by them are refused.
  const int generation = store.ReadGeneration();
  if (generation < 0 || !restored.WriteGeneration(NextGeneration(generation)))
    return fail(kMsgCannotCopyDatabase);
  restored.Connect();
  const bool listed = restored.CaseIds(ids);
  restored.Disconnect();
  if (!listed) return fail(kMsgCannotCopyDatabase);
  // Each copied file and each restored case is a step.
  BeginCount(work, ownFiles.size() + sourceFiles.size() + ids.size());
  const auto step = [work] {
    if (StopAsked(work)) return false;
    CountStep(work);
    return true;
  };
  // This store's comment files stay readable in place until the switch: the new folder gets
  // links to them (or copies), never the files themselves.
  for (const std::string& name : ownFiles) {
    if (!step()) return fail(kMsgWorkStopped);
    if (!LinkOrCopyFile(comments + name, staged + name)) return fail(kMsgCannotCopyDatabase);
  }
  for (const std::string& name : sourceFiles) {
    if (!step()) return fail(kMsgWorkStopped);
    DeleteFile(staged + name);
    if (!CopyFile(source + name, staged + name, true)) return fail(kMsgCannotCopyDatabase);
  }
  {
    // Every restored case gets a comment file from its remarkText when the backup has none.
    restored.Connect();
    const char* failure = nullptr;
    for (const int id : ids) {
      if (!step()) {
        failure = kMsgWorkStopped;
        break;
      }
      TRecordData record;
      if (!restored.LoadCaseInBatch(id, record)) continue;
      const std::string name = BaseNameOf(restored.CommentPath(record));
      if (!FileExists(staged + name) &&
          !WriteCommentFromPlainText(staged + name, record.remarkText, FileSync::kLater)) {
        failure = kMsgCannotCopyDatabase;
        break;
      }
    }
    restored.Disconnect();
    if (failure) return fail(failure);
  }
  if (!SyncFileSystem(staged)) return fail(kMsgCannotCopyDatabase);
  // The last moment at which a stop is taken: everything made so far is removed again.
  if (!MayFinish(work)) return fail(kMsgWorkStopped);
  DroppableFiles drops;
  for (const std::string& name : ListFiles(comments, "*.rtf", true)) {
    const std::string identity = FileIdentity(comments + name);
    if (named.count(CommentFileKey(comments + name)) != 0 && IsPlainFile(comments + name) &&
        !identity.empty()) {
      drops[name] = identity;
      fields.emplace_back("drop", name);
      fields.emplace_back("file", identity);
    }
  }
  fields[1].second = "ready";
  if (!RewritePendingStep(pending, fields)) return fail(kMsgCannotCopyDatabase);
  // From here the restore counts as done: what this program cannot finish, the next open does.
  if (!FinishRestore(store, stagedDb, stagedDir, oldDir, drops)) {
    // The entry stays: the next open finishes the switch (or removes the old folder).
    if (FileExists(stagedDb)) {
      store.SetLastMessage(kMsgCannotRename);
      return false;
    }
    return true;
  }
  RemovePendingStep(pending);
  return true;
}

}  // namespace

bool Restore(MRecordBase& store, const std::string& folder, WorkProgress* work) {
  return RestoreFrom(store, folder, false, work);
}

bool ReplaceWithBackup(MRecordBase& store, const std::string& folder, WorkProgress* work) {
  return RestoreFrom(store, folder, true, work);
}

}  // namespace taiyi
