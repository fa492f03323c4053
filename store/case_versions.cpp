/*
 * Keeps the state of a stored case before each change and reads those states back. KeepVersion
 * writes the present fields, and the present comment only when the change replaces it, under the
 * next version number, then trims the case to its newest versions. UpdateCaseKeepingVersionInBatch
 * runs KeepVersion and the update under one savepoint. LoadCaseVersions rebuilds every version's
 * comment, newest first, and RevertCase saves a chosen version back through SaveCaseChanges.
 */
#include "store/case_versions.h"

#include <ctime>

#include "store/case_actions.h"
#include "store/comment_file.h"
#include "store/keep_settings.h"
#include "store/kept_case_rows.h"
#include "store/rtf_writer.h"
#include "store/store_batch.h"
#include "store/store_messages.h"

namespace taiyi {

namespace {

// The comment file's bytes of a stored case; empty when it has none (or it cannot be read).
std::string PresentComment(const MRecordBase& store, const TRecordData& record) {
  std::string bytes;
  if (!ReadCommentFile(store.CommentPath(record), bytes)) bytes.clear();
  return bytes;
}

// Writes inside the caller's batch without committing. With limit 0 or less nothing is inserted,
// and the trim below removes every version of the case.
bool KeepVersion(MRecordBase& store, const TRecordData& present, const std::string* newComment,
                 int limit) {
  const int id = present.id;
  TContentValues rows;
  if (!store.Query("select coalesce(max(version), 0) + 1 as next from case_versions "
                   "where case_id = ?;",
                   {SqlValue::Integer(id)}, rows) ||
      rows.empty())
    return false;
  const int next = static_cast<int>(IntegerColumn(rows.front(), "next"));
  // next is one above the case's highest version, or 1 when it has none; with next 7 and limit 5
  // the trim below deletes versions 1 and 2.
  if (limit > 0) {
    const std::string comment = PresentComment(store, present);
    // With present bytes A and new bytes B, the row keeps A with comment_kept 1. A null newComment
    // or unchanged bytes store 0 and an empty comment, and the reader then takes the next newer
    // state's comment.
    const bool kept = newComment != nullptr && *newComment != comment;
    SqlParams values = {SqlValue::Integer(id), SqlValue::Integer(next),
                        SqlValue::Integer(static_cast<std::int64_t>(std::time(nullptr)))};
    for (SqlValue& value : KeptCaseValues(present)) values.push_back(std::move(value));
    values.push_back(SqlValue::Integer(kept ? 1 : 0));
    values.push_back(SqlValue::Text(kept ? comment : std::string()));
    if (!store.Execute("insert into case_versions (case_id, version, saved_at, " +
                           KeptCaseColumns() + ", comment_kept, comment) values (?, ?, ?, " +
                           KeptCaseParameters() + ", ?, cast(? as blob));",
                       values))
      return false;
  }
  // Only the newest `limit` stay.
  return store.Execute("delete from case_versions where case_id = ? and version <= ?;",
                       {SqlValue::Integer(id), SqlValue::Integer(next - limit)});
}

}  // namespace

bool UpdateCaseKeepingVersionInBatch(MRecordBase& store, const TRecordData& present,
                                     const TRecordData& record, const std::string* newComment,
                                     int limit) {
  // An early return leaves the savepoint unreleased; Release is reached only after both the
  // version and the update have succeeded.
  SqliteSavepoint savepoint = store.Savepoint();
  if (!KeepVersion(store, present, newComment, limit)) {
    store.SetLastMessage(kMsgCannotUpdateCase);
    return false;
  }
  if (!store.UpdateCaseInBatch(present.id, record)) return false;
  if (savepoint.Release()) return true;
  store.SetLastMessage(kMsgCannotUpdateCase);
  return false;
}

bool UpdateCaseKeepingVersion(MRecordBase& store, int id, const TRecordData& record,
                              const std::string* newComment) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  const int limit = ReadKeepSettings(store.AppDir()).versionLimit;
  StoreBatch batch(store, true);
  if (!batch) {
    store.SetLastMessage(kMsgCannotUpdateCase);
    return false;
  }
  TRecordData present;
  // A case that cannot be loaded returns true without a commit, so nothing changes.
  if (!store.LoadCaseInBatch(id, present)) return true;
  if (!UpdateCaseKeepingVersionInBatch(store, present, record, newComment, limit)) return false;
  if (batch.Commit()) return true;
  store.SetLastMessage(kMsgCannotUpdateCase);
  return false;
}

bool LoadCaseVersions(MRecordBase& store, int id, std::vector<CaseVersion>& versions) {
  versions.clear();
  StoreBatch batch(store, false);
  if (!batch) {
    store.SetLastMessage(kMsgCannotOpenDatabase);
    store.SetLastMessage(kMsgCannotReadVersions);
    return false;
  }
  TRecordData record;
  // newer starts as the comment file on disk, which is the state that replaced the newest version;
  // it is empty when the case cannot be loaded.
  std::string newer = store.LoadCaseInBatch(id, record) ? PresentComment(store, record) : "";
  TContentValues rows;
  if (!store.Query("select version, saved_at, " + KeptCaseColumns() +
                       ", comment_kept, comment from case_versions where case_id = ? "
                       "order by version desc;",
                   {SqlValue::Integer(id)}, rows)) {
    store.SetLastMessage(kMsgCannotReadVersions);
    return false;
  }
  for (const TMapValue& row : rows) {
    CaseVersion v;
    v.version = static_cast<int>(IntegerColumn(row, "version"));
    v.savedAt = IntegerColumn(row, "saved_at");
    v.fields = KeptCaseFromRow(row, id);
    // Walking newest first, an unkept comment is the next newer one: present C, version 5 unkept,
    // 4 kept B and 3 unkept give 5 C, 4 B, 3 B.
    v.comment = IntegerColumn(row, "comment_kept") != 0 ? row.at("comment") : newer;
    newer = v.comment;
    versions.push_back(std::move(v));
  }
  return true;
}

bool RevertCase(MRecordBase& store, int id, int version) {
  std::vector<CaseVersion> versions;
  if (!LoadCaseVersions(store, id, versions)) return false;
  TRecordData present;
  CaseComment comment;
  std::string commentPath;
  if (!ShowCase(store, id, present, comment, commentPath)) {
    store.SetLastMessage(kMsgNoSuchCase);
    return false;
  }
  for (CaseVersion& v : versions) {
    if (v.version != version) continue;
    TRecordData record = v.fields;
    // The version's fields replace the present ones but keep the present comment file name; an
    // empty comment is rebuilt as RTF from the remark text.
    record.remarkFile = present.remarkFile;
    const std::string rtf = v.comment.empty() ? PlainTextToRtf(record.remarkText) : v.comment;
    return SaveCaseChanges(store, id, record, rtf, record.remarkText, commentPath);
  }
  store.SetLastMessage(kMsgNoSuchVersion);
  return false;
}

}  // namespace taiyi
