// The pending file steps of the operations that change the database and files together,
// and the repair that a store gets when it is opened.
//
// An operation that must change files after (or around) a database commit first writes a
// small entry beside the database (dat/TaiYi.db.pending-<pid>-<n>) naming what it is about to
// do, flushed to disk; it removes the entry when it is done.  An entry still there when the
// store is opened under the exclusive lock belongs to a program that died: the repair
// finishes its steps when the change had reached the database (or was past the point where
// it counts as done), and undoes them otherwise.  The repair removes only files that an
// entry names and that the program can prove it made; it never lists the comment folder,
// and it never removes a file that a case names or any file through a symbolic link.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_util.h"

namespace taiyi {

class MRecordBase;

using PendingFields = std::vector<std::pair<std::string, std::string>>;

// The lock file of the store at dbPath (dat/TaiYi.db.lock).
std::string StoreLockPath(const std::string& dbPath);

// Writes an entry beside the store's database, flushed to disk; its path, or an empty text
// when it could not be written.  fields[0] is ("kind", …).
std::string WritePendingStep(const MRecordBase& store, const PendingFields& fields);
// Replaces an entry's contents at once (a later stage of the same operation).
bool RewritePendingStep(const std::string& entry, const PendingFields& fields);
// The operation is complete: the entry goes.
void RemovePendingStep(const std::string& entry);

// A digest of the stored texts of a case row's columns 1..13 (all but the id), as a
// pending update compares the row with the one it wrote.
std::string RowDigest(const std::vector<std::string>& columnTexts);

// The comment files that one operation makes and removes, journalled step by step in an
// entry that grows as the operation goes: a temporary file is named before it is made, a
// comment file's name (with the identity of the file that will bear it) before the file gets
// it, and a case's comment file before its row is deleted.  A program that dies leaves the
// entry, and the next open removes from it exactly the files that no committed case names.
// The entry goes with the object unless Keep() was called (an own file could not be removed:
// the next open removes it).  Used with the store's write lock held.
class CommentFileSteps {
 public:
  explicit CommentFileSteps(const MRecordBase& store);
  ~CommentFileSteps();
  CommentFileSteps(const CommentFileSteps&) = delete;
  CommentFileSteps& operator=(const CommentFileSteps&) = delete;

  // False when the entry could not be made: the operation must not go on.
  explicit operator bool() const { return file_.IsOpen(); }
  // Before the temporary file temp (from TempPathFor) is made.
  bool WillWrite(const std::string& temp, FileSync sync);
  // Before the written temporary file temp is given the comment file name path of stem.
  bool WillName(const std::string& temp, const std::string& path, const std::string& stem,
                FileSync sync);
  // Before the row of the case whose comment file is path (of stem) is deleted.
  bool WillRemove(const std::string& path, const std::string& stem, FileSync sync = FileSync::kNow);
  // Writes bytes as the new comment file path of stem: through a journalled temporary file,
  // given the name only when no file has it.  False (nothing left behind) on failure.
  bool WriteComment(const std::string& path, const std::string& stem, std::string_view bytes,
                    FileSync sync);
  void Keep() { keep_ = true; }

 private:
  std::string entry_;
  AppendOnlyFile file_;
  bool keep_ = false;
};

// Finishes or undoes every entry left by a program that died; run at open with the
// exclusive lock held, before anything reads.
// False when an entry could not be resolved (it stays for the next open).
bool RecoverPendingSteps(MRecordBase& store);
// Whether the open has anything to repair: an entry of a pending step.  Read without the lock
// and without listing anything but the database's folder, so that an open costs the same on
// any number of cases and never keeps the other programs' writes waiting.
bool StoreNeedsRepair(const MRecordBase& store);

// The old comment files a restore may delete once it has switched folders: the name of each
// in the old folder with the identity (FileIdentity) it had when the restore chose it.  Only
// files the old cases named and the restored folder replaces, and own files the restored
// folder holds a copy of, are chosen.
using DroppableFiles = std::map<std::string, std::string>;

// The steps of a restore once its new database and comment folder stand ready beside the
// old ones (also what the repair runs for a restore that got that far): the comment folder
// and then the database are switched by renames; of the old folder only the droppable files
// and the files the new folder holds under the same name and identity (links made while
// staging) are deleted.  Everything else in it (the user's notes, comments no case named,
// folders, links) is carried into the new comment folder, or into the unclaimed folder when
// the name is taken there; the old folder goes once it is empty.
bool FinishRestore(const MRecordBase& store, const std::string& stagedDb,
                   const std::string& stagedDir, const std::string& oldDir,
                   const DroppableFiles& drops);
// Empties a comment folder left behind (oldDir) as above, without switching anything.
bool CarryOldComments(const MRecordBase& store, const std::string& oldDir,
                      const DroppableFiles& drops);
// The steps of the old-version conversion after its cases are committed: the old file is
// kept as ".bak", the old category section erased, missing comment files written.
// False when a step failed (the old file then stays for the next open).
bool FinishConversion(MRecordBase& store);
// The steps of delete-all once it is decided: the database goes, and of the comment files
// exactly those the entry names (the files of the cases, read before the database went) that
// are still plain files.  False when something could not be deleted.
bool FinishDeleteAll(MRecordBase& store, const PendingFields& fields);

}  // namespace taiyi
