#include "store/whole_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "platform/gbk.h"
#include "platform/ini_file.h"
#include "platform/native_file.h"
#include "store/case_schema.h"
#include "store/case_trash.h"
#include "store/comment_file.h"
#include "store/named_comments.h"
#include "store/rtf_writer.h"
#include "store/sqlite_connection.h"
#include "store/store_access.h"
#include "store/store_journal.h"
#include "store/store_messages.h"
#include "store/store_source.h"
#include "store/whole_store_work.h"

namespace taiyi {

using namespace whole_store;

namespace {

void AddOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

constexpr char kImportLabel[] = "导入进度：";
constexpr char kExportLabel[] = "导出进度：";
constexpr char kCompactLabel[] = "整理进度：";
constexpr char kPercentSign[] = "％";

// The progress line of case k of n: written whenever the percentage is a multiple of ten,
// again for every further case while it stays there.
void Report(const StoreProgress& progress, const char* label, int k, int n) {
  if (!progress || n <= 0) return;
  const long long percent = static_cast<long long>(k) * 100 / n;
  if (percent % 10 == 0) progress(label + std::to_string(percent) + kPercentSign);
}

void Done(const StoreProgress& progress, const char* label) {
  if (progress) progress(label + std::string("100") + kPercentSign);
}

std::string Format(const char* format, int n) {
  char text[256];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

// The number the progress of a walk over ids counts against: the primary id, as the loop
// over 1..primaryId always did, or the highest id when a foreign store holds cases above it.
int ProgressTotal(MRecordBase& store, const std::vector<int>& ids) {
  return std::max(store.PrimaryId(), ids.empty() ? 0 : ids.back());
}

// "2026年3月5日9时7分0秒" of a local time.
std::string Stamp(const std::tm& t) {
  char text[128];
  std::snprintf(text, sizeof text, "%d年%d月%d日%d时%d分%d秒", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

}  // namespace

bool HasBaseType(MRecordBase& store, std::string_view tag) {
  const bool opened = !store.IsConnected();
  if (opened && store.Connect() != SQLITE_OK) {
    store.Disconnect();
    return false;
  }
  TContentValues rows;
  const bool ok = store.Query("select baseType from case_extra;", {}, rows);
  if (opened) store.Disconnect();
  if (!ok || rows.empty()) return false;
  const auto it = rows.front().find("baseType");
  return it != rows.front().end() && it->second == tag;
}

namespace {

// Replaces the bytes of the case's texts that are not UTF-8 by U+FFFD; whether it did.
bool RepairTexts(TRecordData& r) {
  bool repaired = false;
  const auto repair = [&repaired](const std::string& text) {
    if (IsValidUtf8(text)) return text;
    repaired = true;
    return RepairUtf8(text);
  };
  r.SetName(repair(r.name));
  r.SetPlace(repair(r.place));
  r.className = repair(r.className);
  r.remarkText = repair(r.remarkText);
  r.remarkFile = repair(r.remarkFile);
  return repaired;
}

// Whether a comment file of this stem, and the temporary file it is written through, have
// names the file system accepts (255 bytes, less the ".rtf" and the temporary suffix).
bool StemFits(const std::string& stem) {
  return stem.size() <= 200;
}

}  // namespace

std::string ImportedMessage(int imported, const ImportReport& report) {
  std::string message = Format(kMsgImported, imported);
  if (report.repaired > 0) message += Format(kMsgImportRepaired, report.repaired);
  if (report.withoutComment > 0) message += Format(kMsgImportNoComment, report.withoutComment);
  return message;
}

namespace {

// Adds the cases of the clean copy at path (see ImportStore) to the store.
int ImportCopy(MRecordBase& store, const std::string& path, const StoreProgress& progress,
               ImportReport& counts, WorkProgress* work) {
  MRecordBase other;
  if (other.OpenPrivate(path, store.AppDir()) != 0) {
    std::string message = kMsgCannotOpenImport;
    if (other.LastMessage() == kMsgPrimaryIdOutOfRange) message += other.LastMessage();
    store.SetLastMessage(message);
    return 0;
  }

  std::vector<std::string> categories;
  store.LoadCategories(categories);
  int k = 0;
  // Comment files made by this import, removed again when its cases do not arrive; each is
  // journalled, so that the next open removes them when this program dies first.
  std::vector<std::string> written;
  CommentFileSteps steps(store);
  const auto removeWritten = [&steps, &written] {
    for (const std::string& file : written)
      if (!DeletePlainFile(file)) steps.Keep();
  };
  other.Connect();
  if (store.Connect(true) != SQLITE_OK) {
    other.Disconnect();
    store.Disconnect();
    store.SetLastMessage(kMsgCannotOpenDatabase);
    return 0;
  }
  std::vector<int> ids;
  if (!other.CaseIds(ids)) store.SetLastMessage(other.LastMessage());
  const int n = ProgressTotal(other, ids);
  BeginCount(work, ids.size());
  bool stopped = false;
  std::string failure;
  for (const int id : ids) {
    if (StopAsked(work)) {
      stopped = true;
      break;
    }
    CountStep(work);
    TRecordData record;
    if (!other.LoadCaseInBatch(id, record)) continue;
    const bool repaired = RepairTexts(record);
    // The comment files of the imported database are not read: each case's comment is made
    // from its remarkText, under a new stem when its own is taken here or is too long a
    // file name.
    std::string commentPath = store.CommentPath(record);
    if (!StemFits(record.remarkFile) || FileExists(commentPath) || DirExists(commentPath)) {
      std::string stem;
      commentPath = store.MakeCommentFileName(record, stem);
      record.remarkFile = stem;
    }
    // A case arrives only with its comment file.
    if (!steps || !steps.WriteComment(commentPath, record.remarkFile,
                                      PlainTextToRtf(record.remarkText), FileSync::kLater)) {
      ++counts.withoutComment;
    } else if (store.AddCaseInBatch(record) > 0) {
      written.push_back(commentPath);
      // What belongs to the case arrives with it, or the import is taken back whole.
      if (!other.CopyLinkedRows(id, store, record.id)) {
        failure = store.LastMessage().empty() ? kMsgCannotSaveCase : store.LastMessage();
        break;
      }
      ++k;
      if (repaired) ++counts.repaired;
      if (IsStorableCategory(record.className)) AddOnce(categories, record.className);
    } else if (!DeletePlainFile(commentPath)) {
      steps.Keep();
    }
    Report(progress, kImportLabel, k, n);
  }
  // A stop, up to the commit, takes back every case and comment file of the import.
  if (!failure.empty() || stopped || !MayFinish(work)) {
    other.Disconnect();
    store.Abandon();
    removeWritten();
    store.PrimaryId();  // the one from before
    store.SetLastMessage(failure.empty() ? std::string(kMsgWorkStopped) : failure);
    return 0;
  }
  // The comment files reach the disk before the cases that name them are committed.
  if (!written.empty()) SyncFileSystem(store.AppDir());
  // The category list changes in the same transaction as the cases.
  if (k > 0) store.SaveCategories(categories);
  other.Disconnect();
  if (!store.Disconnect()) {
    const std::string message = store.LastMessage();
    removeWritten();
    store.PrimaryId();  // the one from before
    store.SetLastMessage(message);
    return 0;
  }
  // Nothing arrived: say why when a case failed, else that there was nothing to import.
  if (k == 0 && store.LastMessage().empty()) store.SetLastMessage(ImportedMessage(0, counts));
  return k;
}

}  // namespace

int ImportStore(MRecordBase& store, const std::string& path, const StoreProgress& progress,
                ImportReport* report, WorkProgress* work) {
  ImportReport counts;
  if (report) *report = counts;
  store.SetLastMessage("");
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return 0;
  if (const std::string refusal = RefuseIrregularFile(path); !refusal.empty()) {
    store.SetLastMessage(refusal);
    return 0;
  }
  switch (ProbeSource(path)) {
    case SourceKind::kUnreadable:
      store.SetLastMessage(kMsgCannotOpenImport);
      return 0;
    case SourceKind::kForeign:
      store.SetLastMessage(kMsgImportNotSameType);
      return 0;
    case SourceKind::kCaseStore:
      break;
  }
  // The cases are read from a copy of the file's two tables beside the store's database: the
  // file itself is only read, and nothing else it holds comes near the store.
  const std::string copy = FolderOfPath(store.DbPath()) + std::string(kStoreName) + "_import.db";
  const std::string pending =
      WritePendingStep(store, {{"kind", "discard"}, {"path", copy}, {"path", copy + "-journal"}});
  if (pending.empty()) {
    store.SetLastMessage(kMsgCannotCopyDatabase);
    return 0;
  }
  DeleteDatabaseFile(copy);
  int k = 0;
  if (CopyCaseRows(path, copy))
    k = ImportCopy(store, copy, progress, counts, work);
  else
    store.SetLastMessage(kMsgCannotOpenImport);
  DeleteDatabaseFile(copy);
  RemovePendingStep(pending);
  if (report) *report = counts;
  return k;
}

int ExportStore(MRecordBase& store, const std::string& path,
                const std::vector<std::string>& categories, bool all, const StoreProgress& progress,
                WorkProgress* work) {
  store.SetLastMessage("");
  MRecordBase::WriteGuard guard(store, StoreLockMode::kReadWhole);
  if (!guard) return 0;
  // The export is built in a file beside the target and appears there complete; a program
  // that dies meanwhile leaves an entry by which the next open removes the half-made file.
  const std::string temp = path + ".tmp";
  const std::string pending =
      WritePendingStep(store, {{"kind", "discard"}, {"path", temp}, {"path", temp + "-journal"}});
  if (pending.empty() && StoreWritable(store)) {
    store.SetLastMessage(kMsgExportFailed);
    return 0;
  }
  const auto fail = [&](const std::string& message) {
    if (!message.empty()) store.SetLastMessage(message);
    DeleteDatabaseFile(temp);
    RemovePendingStep(pending);
    return 0;
  };
  DeleteDatabaseFile(temp);
  if (FileExists(path) && !CopyFile(path, temp, true)) return fail(kMsgCannotCopyDatabase);
  int k = 0;
  bool stopped = false;
  bool copyFailed = false;
  {
    MRecordBase other;
    if (other.OpenPrivate(temp, store.AppDir()) != 0) return fail(other.LastMessage());
    std::vector<std::string> collected;
    other.Connect();
    store.Connect();
    std::vector<int> ids;
    store.CaseIds(ids);
    const int n = ProgressTotal(store, ids);
    BeginCount(work, ids.size());
    for (const int id : ids) {
      if (StopAsked(work)) {
        stopped = true;
        break;
      }
      CountStep(work);
      TRecordData record;
      if (!store.LoadCaseInBatch(id, record)) continue;
      if (!all &&
          std::find(categories.begin(), categories.end(), record.className) == categories.end())
        continue;
      if (other.AddCaseInBatch(record) > 0) {
        if (!store.CopyLinkedRows(id, other, record.id)) {
          copyFailed = true;
          break;
        }
        ++k;
        AddOnce(collected, record.className);
      }
      Report(progress, kExportLabel, k, n);
    }
    store.Disconnect();
    if (stopped || copyFailed) {
      other.Abandon();
      return fail(stopped ? std::string(kMsgWorkStopped) : kMsgExportFailed);
    }
    if (k > 0) other.SaveCategories(collected);
    if (!other.Disconnect()) {
      store.SetLastMessage(other.LastMessage());
      k = 0;
    }
  }
  if (k == 0) return fail(store.LastMessage().empty() ? kMsgExportFailed : std::string());
  // Up to here a stop leaves nothing at path that was not there before.
  if (!MayFinish(work)) return fail(kMsgWorkStopped);
  if (!RenameFile(temp, path) || !SyncFolder(FolderOfPath(path))) return fail(kMsgCannotRename);
  RemovePendingStep(pending);
  Done(progress, kExportLabel);
  return k;
}

bool DeleteAll(MRecordBase& store, const FileDeleter& remove, WorkProgress* work) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return false;
  store.SetLastMessage("");
  const auto gone = [&remove](const std::string& path) {
    if (!FileExists(path)) return true;
    if (remove)
      remove(path);
    else
      DeleteFile(path);
    return !FileExists(path);
  };
  // What an earlier delete-all (or any step of a program that died) left is finished first;
  // what cannot be finished now stays for the next open.
  RecoverPendingSteps(store);
  // The comment files of the cases are read before the database goes: they are the only
  // files of the comment folder that go with it; the user's own files stay.  A database whose
  // cases cannot be read names none.
  const std::string comments = CommentFolder(store.AppDir());
  std::set<std::string> named;
  if (!ReadNamedCommentFiles(store, named)) named.clear();
  std::vector<std::string> files;
  PendingFields fields = {{"kind", "deleteall"}};
  for (const std::string& name : ListFiles(comments, "*.rtf", true))
    if (named.count(CommentFileKey(comments + name)) != 0 && IsPlainFile(comments + name)) {
      files.push_back(name);
      fields.emplace_back("remove", comments + name);
    }
  // Once the entry is on disk the deletion is decided: an open after a crash finishes it.
  const std::string pending = WritePendingStep(store, fields);
  if (pending.empty()) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  const std::string dbPath = store.DbPath();
  if (!gone(dbPath) || !gone(dbPath + "-journal")) {
    // The database stays with every case, so its comment files stay too.
    RemovePendingStep(pending);
    store.SetLastMessage(kMsgCannotDeleteDatabase);
    return false;
  }
  SyncFolder(FolderOfPath(dbPath));
  bool all = true;
  BeginCount(work, files.size());
  for (const std::string& name : files) {
    all = gone(comments + name) && all;
    CountStep(work);
  }
  SyncFolder(comments);
  if (!all) {
    // No case names the files that stayed; the entry stays so that the next open removes them.
    store.SetLastMessage(kMsgCannotDeleteComments);
    return false;
  }
  RemovePendingStep(pending);
  return true;
}

int Compact(MRecordBase& store, const StoreProgress& progress, const FileRenamer& rename,
            WorkProgress* work) {
  store.SetLastMessage("");
  // No other program writes from the first read to the final rename: a case added meanwhile
  // would be lost with the old file.
  MRecordBase::WriteGuard guard(store, StoreLockMode::kExclusive);
  if (!guard) return 0;
  const std::string dbPath = store.DbPath();
  const std::string temp = FolderOfPath(dbPath) + std::string(kStoreName) + "_back.db";
  const std::string pending =
      WritePendingStep(store, {{"kind", "discard"}, {"path", temp}, {"path", temp + "-journal"}});
  if (pending.empty()) {
    store.SetLastMessage(kMsgCannotRename);
    return 0;
  }
  // A file left by a compaction that did not finish would add its cases to these.
  DeleteDatabaseFile(temp);
  int k = 0;
  std::string failure;
  {
    MRecordBase compacted;
    // The renumbered store is a new generation: a program that still holds the old ids is
    // refused when it writes by them.
    const int generation = store.ReadGeneration();
    if (compacted.OpenPrivate(temp, store.AppDir()) != 0 || generation < 0 ||
        !compacted.WriteGeneration(NextGeneration(generation))) {
      store.SetLastMessage(generation < 0 ? store.LastMessage() : compacted.LastMessage());
      DeleteDatabaseFile(temp);
      RemovePendingStep(pending);
      return 0;
    }
    std::vector<std::string> collected;
    compacted.Connect();
    store.Connect();
    std::vector<int> ids;
    if (!store.CaseIds(ids)) failure = store.LastMessage();
    const int n = ProgressTotal(store, ids);
    const int expected = static_cast<int>(ids.size());
    BeginCount(work, ids.size());
    for (const int id : ids) {
      if (StopAsked(work)) {
        failure = kMsgWorkStopped;
        break;
      }
      CountStep(work);
      TRecordData record;
      if (!store.LoadCaseInBatch(id, record)) continue;
      if (compacted.AddCaseInBatch(record) > 0 && store.CopyLinkedRows(id, compacted, record.id)) {
        ++k;
        AddOnce(collected, record.className);
      } else {
        failure = compacted.LastMessage();
      }
      Report(progress, kCompactLabel, k, n);
    }
    if (failure == kMsgWorkStopped) {
      compacted.Abandon();  // the file goes anyway
    } else {
      // The trash is no case's: it is carried on its own, its entries under new numbers.
      if (failure.empty() && !CopyTrash(store, compacted)) failure = compacted.LastMessage();
      // (A store without cases keeps the default list: an empty list cannot be stored.)
      if (!collected.empty() && !compacted.SaveCategories(collected) && failure.empty())
        failure = compacted.LastMessage();
      // Every case must have arrived before the new file may take the old one's place.
      if (failure.empty() && k != expected)
        failure = store.LastMessage().empty() ? kMsgCannotSaveCase : store.LastMessage();
    }
    store.Disconnect();
    if (!compacted.Disconnect() && failure.empty()) failure = compacted.LastMessage();
  }
  // The last moment at which a stop is taken: the old file is still in place.
  if (failure.empty() && !MayFinish(work)) failure = kMsgWorkStopped;
  if (!failure.empty()) {
    store.SetLastMessage(failure);
    DeleteDatabaseFile(temp);
    RemovePendingStep(pending);
    return 0;
  }
  // A journal of the old database must not be played into the new one.
  DeleteFile(dbPath + "-journal");
  const bool moved = rename ? rename(temp, dbPath) : RenameFile(temp, dbPath);
  if (!moved) {
    store.SetLastMessage(kMsgCannotRename);
    DeleteDatabaseFile(temp);
    RemovePendingStep(pending);
    return 0;
  }
  SyncFolder(FolderOfPath(dbPath));
  RemovePendingStep(pending);
  Done(progress, kCompactLabel);
  return k;
}

std::string ExportFileName(const std::string& folder, const std::tm& t) {
  return WithSlash(folder) + "墨衡太乙神数_" + Stamp(t) + ".db";
}

std::string BackupFolderName(const std::string& folder, const std::tm& t) {
  return WithSlash(folder) + "墨衡太乙神数_备份_" + Stamp(t) + "/";
}

}  // namespace taiyi
