#include "store/case_actions.h"

#include <utility>

#include "platform/file_util.h"
#include "store/case_trash.h"
#include "store/case_versions.h"
#include "store/chart_fingerprint.h"
#include "store/comment_file.h"
#include "store/record_data.h"
#include "store/store_batch.h"
#include "store/store_journal.h"
#include "store/store_messages.h"

namespace taiyi {

int SaveNewCase(MRecordBase& store, TRecordData& record, const std::string& category,
                const std::string& commentRtf, const std::string& plainComment,
                std::string& commentPath) {
  record.className = category;
  record.remarkText = RemoveApostrophes(plainComment);
  const int id = store.AddCaseWithComment(record, commentRtf, commentPath);
  // The chart as this version computes it, for the check after an upgrade; a case whose
  // fingerprint could not be written gets one at that check.
  if (id > 0) RecordChartFingerprint(store, id, record);
  return id;
}

bool SaveCaseChanges(MRecordBase& store, int id, TRecordData& record, const std::string& commentRtf,
                     const std::string& plainComment, const std::string& commentPath) {
  record.remarkText = RemoveApostrophes(plainComment);
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  // The new comment waits in a temporary file beside its place; an entry names it (before it
  // is made) with the row the update writes, so that a program that dies between the steps
  // leaves the next open to put the comment in place (when the row was updated) or to drop
  // it (when not).
  const std::string temp = TempPathFor(commentPath);
  std::vector<std::string> texts;
  for (const SqlValue& value : CaseToValues(record)) texts.push_back(value.ToText());
  const std::string pending = WritePendingStep(store, {{"kind", "update"},
                                                       {"id", std::to_string(id)},
                                                       {"digest", RowDigest(texts)},
                                                       {"temp", temp},
                                                       {"target", commentPath}});
  if (pending.empty()) {
    store.SetLastMessage(kMsgCannotWriteComment + commentPath);
    return false;
  }
  // Whatever stays of the temporary file when a step fails, the entry stays for it.
  const auto undo = [&] {
    if (!IsPlainFile(temp) || DeletePlainFile(temp)) RemovePendingStep(pending);
  };
  if (!WriteTempFile(temp, commentRtf)) {
    undo();
    store.SetLastMessage(kMsgCannotWriteComment + commentPath);
    return false;
  }
  if (!UpdateCaseKeepingVersion(store, id, record, &commentRtf)) {
    undo();
    return false;
  }
  if (!RenameFile(temp, commentPath) || !SyncFolder(FolderOfPath(commentPath))) {
    // The entry stays: the next open puts the comment in place.
    store.SetLastMessage(kMsgCannotWriteComment + commentPath);
    return false;
  }
  RemovePendingStep(pending);
  RecordChartFingerprint(store, id, record);
  return true;
}

bool DeleteCase(MRecordBase& store, int id) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  StoreBatch batch(store, true);
  if (!batch) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  TRecordData record;
  if (!store.LoadCaseInBatch(id, record)) return true;
  // The trash keeps the comment's bytes: a file that is there but cannot be read stays, and
  // so does its case.
  const std::string path = store.CommentPath(record);
  const bool hasFile = IsPlainFile(path);
  std::string comment;
  if (hasFile && !ReadCommentFile(path, comment)) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  // The row goes first, the file is journalled before: a program that dies before the file
  // goes leaves the next open to remove it once no case names it.
  CommentFileSteps steps(store);
  if (hasFile && !(steps && steps.WillRemove(path, record.remarkFile))) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  if (!TrashCaseInBatch(store, record, comment)) return false;
  if (!batch.Commit()) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  if (hasFile && IsPlainFile(path) && !DeletePlainFile(path)) steps.Keep();
  return true;
}

bool ShowCase(MRecordBase& store, int id, TRecordData& record, CaseComment& comment,
              std::string& commentPath) {
  if (!store.LoadCase(id, record)) return false;
  commentPath = store.CommentPath(record);
  comment = CaseComment{};
  if (FileExists(commentPath) && ReadCommentFile(commentPath, comment.text)) {
    comment.isRichText = true;
  } else {
    comment.text = record.remarkText;
  }
  return true;
}

}  // namespace taiyi
