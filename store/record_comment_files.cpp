// The store's comment files: naming a new case's file, adding cases together with their
// comment files (one at a time or in chunks of a batch), and the paths of stored cases' files.
#include <algorithm>
#include <string>

#include "platform/fault_point.h"
#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/record_base.h"
#include "store/record_session.h"
#include "store/rtf_writer.h"
#include "store/store_access.h"
#include "store/store_journal.h"
#include "store/store_messages.h"

namespace taiyi {

int MRecordBase::stemInUse(const std::string& stem) {
  TContentValues rows;
  if (!Query("select 1 as taken from case_data where remarkFile=? limit 1;", {SqlValue::Text(stem)},
             rows))
    return -1;
  return rows.empty() ? 0 : 1;
}

int MRecordBase::CaseIdOfCommentStem(const std::string& stem) {
  Session session(*this);
  TContentValues rows;
  if (!Query("select id from case_data where remarkFile=? and id between 1 and ? limit 1;",
             {SqlValue::Text(stem), SqlValue::Integer(kMaxCaseId)}, rows))
    return -1;
  return rows.empty() ? 0 : std::stoi(rows.front().at("id"));
}

bool MRecordBase::TakenStems::Refresh(MRecordBase& store) {
  // Ids only grow, so the rows not seen yet are those above the highest one seen: a range of
  // the primary key, not a pass over every case.
  SqliteStatement* st =
      store.prepared("select id, remarkFile from case_data where id > ? order by id;");
  int rc = st->BindInteger(1, seenUpTo);
  if (rc == SQLITE_OK) {
    while ((rc = st->Step()) == SQLITE_ROW) {
      seenUpTo = std::max<std::int64_t>(seenUpTo, st->ColumnInt(0));
      stems.emplace(st->ColumnView(1));
    }
  }
  const bool ok = CheckSqlite(rc, store.conn_.Handle(), &store.lastMessage_);
  st->Reset();
  if (!ok) store.keepBatchOpen();
  return ok;
}

bool MRecordBase::claimCommentName(CommentFileSteps& steps, const std::string& base,
                                   const std::string& temp, FileSync sync, TakenStems* taken,
                                   std::string& stem, std::string& path) {
  // The rule of MakeCommentFileName, skipping a name that a case holds even when its file is
  // missing, and taken by a link that fails when another program was quicker.  A batch
  // goes on from the last name it took for the same base.
  const auto give_up = [&](std::string message) {
    if (!DeletePlainFile(temp)) steps.Keep();
    lastMessage_ = std::move(message);
    return false;
  };
  int single = -1;
  int& next = taken ? taken->nextIndex.try_emplace(base, -1).first->second : single;
  for (int i = next;; ++i) {
    stem = i < 0 ? base : base + "_" + std::to_string(i);
    path = CommentFilePath(appDir_, stem);
    if (PathExists(path)) continue;
    const int inUse = taken ? (taken->stems.count(stem) > 0 ? 1 : 0) : stemInUse(stem);
    if (inUse < 0) return give_up(kMsgCannotSaveCase);
    if (inUse > 0) continue;
    if (!steps.WillName(temp, path, stem, sync)) return give_up(kMsgCannotWriteComment + path);
    if (ClaimFileName(temp, path, sync)) {
      next = i + 1;
      if (taken) taken->stems.insert(stem);
      return true;
    }
    if (errno != EEXIST) return give_up(kMsgCannotWriteComment + path);
  }
}

int MRecordBase::AddCaseWithComment(TRecordData& record, std::string_view commentBytes,
                                    std::string& commentPath, const AddCaseWith& with) {
  WriteGuard guard(*this, StoreLockMode::kShared);
  if (!guard) return -1;
  // The comment is written (and flushed) under a temporary name before the database's write
  // lock is taken, so that other programs' writes wait only for the name and the row.  Each
  // file step is journalled first: a program that dies anywhere leaves nothing the next open
  // cannot find.
  const std::string base = CommentStemBase(record);
  commentPath = CommentFilePath(appDir_, base);
  CommentFileSteps steps(*this);
  const std::string temp = TempPathFor(commentPath);
  if (!steps || !steps.WillWrite(temp, FileSync::kNow) ||
      !WriteTempFile(temp, commentBytes, FileSync::kNow)) {
    if (IsPlainFile(temp) && !DeletePlainFile(temp)) steps.Keep();
    lastMessage_ = kMsgCannotWriteComment + commentPath;
    return -1;
  }
  Session session(*this, true);
  if (!session.Writable()) {
    if (!DeletePlainFile(temp)) steps.Keep();
    lastMessage_ = kMsgCannotSaveCase;
    return -1;
  }
  std::string stem, path;
  if (!claimCommentName(steps, base, temp, FileSync::kNow, nullptr, stem, path)) {
    commentPath = path;
    return -1;
  }
  commentPath = path;
  const std::string oldStem = record.remarkFile;
  record.remarkFile = stem;
  const int before = record.id;
  int id = addCase(record, with.wantedId);
  if (id > 0 && with.alsoDo && !with.alsoDo(id)) id = -1;
  if (id > 0 && !session.Commit()) {
    lastMessage_ = kMsgCannotSaveCase;
    id = -1;
  }
  if (id < 0) {
    record.id = before;
    record.remarkFile = oldStem;
    if (!DeletePlainFile(path)) steps.Keep();
  }
  return id;
}

int MRecordBase::AddCasesWithComments(std::vector<NewCase>& cases) {
  WriteGuard guard(*this, StoreLockMode::kShared);
  if (!guard) return 0;
  int added = 0;
  std::size_t next = 0;
  TakenStems taken;
  while (next < cases.size()) {
    Session session(*this, true);
    if (!session.Writable()) {
      lastMessage_ = kMsgCannotSaveCase;
      return added;
    }
    // One chunk: every comment file written and claimed as AddCaseWithComment does (the
    // journal and the files flushed all together), every row added, then one commit.  The
    // stems other programs gave meanwhile are read before the chunk.
    CommentFileSteps steps(*this);
    std::vector<TRecordData> rows;
    std::vector<std::string> claimed;
    bool failed = !steps || !taken.Refresh(*this);
    if (!steps) lastMessage_ = kMsgCannotWriteComment + CommentFolder(appDir_);
    for (std::size_t i = next; !failed && i < cases.size() && rows.size() < kAddChunk; ++i) {
      TRecordData row = cases[i].record;
      const std::string base = CommentStemBase(row);
      const std::string temp = TempPathFor(CommentFilePath(appDir_, base));
      std::string stem, path;
      if (!steps.WillWrite(temp, FileSync::kLater) ||
          !WriteTempFile(temp, cases[i].commentRtf, FileSync::kLater)) {
        if (IsPlainFile(temp) && !DeletePlainFile(temp)) steps.Keep();
        lastMessage_ = kMsgCannotWriteComment + CommentFilePath(appDir_, base);
        failed = true;
        break;
      }
      if (!claimCommentName(steps, base, temp, FileSync::kLater, &taken, stem, path)) {
        failed = true;
        break;
      }
      claimed.push_back(path);
      row.remarkFile = stem;
      if (addCase(row) < 0) {
        failed = true;
        break;
      }
      rows.push_back(std::move(row));
    }
    // The comment files (and the journal naming them) reach the disk before the rows that
    // name them are committed.
    if (!failed && !SyncFileSystem(appDir_)) {
      lastMessage_ = kMsgCannotWriteComment + CommentFolder(appDir_);
      failed = true;
    }
    if (!failed && !session.Commit()) {
      lastMessage_ = kMsgCannotSaveCase;
      failed = true;
    }
    if (failed) {
      for (const std::string& path : claimed)
        if (!DeletePlainFile(path)) steps.Keep();
      return added;
    }
    for (TRecordData& row : rows) cases[next++].record = std::move(row);
    added += static_cast<int>(rows.size());
  }
  return added;
}

std::string MRecordBase::CommentPath(const TRecordData& record) const {
  // A stem from a foreign database must not lead out of the comment folder.
  std::string stem = record.remarkFile;
  stem.erase(std::remove_if(stem.begin(), stem.end(),
                            [](char c) { return c == '/' || c == '\\' || c == '\0'; }),
             stem.end());
  return CommentFilePath(appDir_, stem);
}

std::string MRecordBase::MakeCommentFileName(const TRecordData& record, std::string& stem) const {
  return taiyi::MakeCommentFileName(appDir_, record, stem);
}

bool MRecordBase::EnsureCommentFiles() {
  if (ReadPrimaryId() == -1) return false;
  Session session(*this);
  std::vector<int> ids;
  if (!CaseIds(ids)) return false;
  TRecordData record;
  bool wrote = false;
  bool all = true;
  CommentFileSteps steps(*this);
  for (const int id : ids) {
    if (!loadCase(id, record)) continue;
    const std::string path = CommentPath(record);
    if (PathExists(path)) continue;
    if (steps && steps.WriteComment(path, record.remarkFile, PlainTextToRtf(record.remarkText),
                                    FileSync::kLater))
      wrote = true;
    else
      all = false;
  }
  if (wrote && !SyncFileSystem(appDir_)) all = false;
  return all;
}

}  // namespace taiyi
