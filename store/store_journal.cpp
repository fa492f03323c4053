#include "store/store_journal.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <set>

#include "platform/file_util.h"
#include "platform/ini_file.h"
#include "platform/native_file.h"
#include "store/automatic_backup.h"
#include "store/case_schema.h"
#include "store/comment_file.h"
#include "store/named_comments.h"
#include "store/record_base.h"
#include "store/unclaimed_comments.h"

namespace taiyi {
namespace {

constexpr char kPendingTag[] = ".pending-";

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One field a line, "key=value", with backslash and line break escaped in the value.
std::string Encode(const PendingFields& fields) {
  std::string text;
  for (const auto& [key, value] : fields) {
    text += key + "=";
    for (char c : value) {
      if (c == '\\')
        text += "\\\\";
      else if (c == '\n')
        text += "\\n";
      else
        text += c;
    }
    text += '\n';
  }
  return text;
}

// Only whole lines count: a line that a program was writing when it died names nothing.
PendingFields Decode(const std::string& text) {
  PendingFields fields;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) break;
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string value;
    for (std::size_t i = eq + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[i + 1] == 'n' ? '\n' : line[i + 1];
        ++i;
      } else {
        value += line[i];
      }
    }
    fields.emplace_back(line.substr(0, eq), value);
  }
  return fields;
}

std::string Field(const PendingFields& fields, const std::string& key) {
  for (const auto& [k, v] : fields)
    if (k == key) return v;
  return {};
}

// A pending update: the new comment goes into place when the row holds what the update
// wrote, and is dropped otherwise.  Undecided (false) while the cases cannot be read.
bool RecoverUpdate(MRecordBase& store, const PendingFields& fields) {
  const std::string temp = Field(fields, "temp");
  const std::string target = Field(fields, "target");
  if (!IsPlainFile(temp)) return true;
  int id = 0;
  bool committed = false;
  if (ParseIniInteger(Field(fields, "id"), id)) {
    if (!FileExists(store.DbPath())) return false;
    TContentValues rows;
    store.Connect();
    const bool read =
        store.Query("select * from case_data where id=?;", {SqlValue::Integer(id)}, rows);
    store.Disconnect();
    if (!read) return false;
    committed = !rows.empty() && RowDigest(RowToValues(rows.front())) == Field(fields, "digest");
  }
  if (!committed) return DeletePlainFile(temp);
  return !IsSymbolicLink(target) && RenameFile(temp, target) && SyncFolder(FolderOfPath(target));
}

// The comment-file steps of an operation that did not end: its temporary files go, and so do
// the comment files it named or was removing when no case names them now (a named file only
// while it is still the very file the operation made).  Undecided (false) while the cases
// cannot be read: then nothing goes.
bool RecoverCommentFiles(MRecordBase& store, const PendingFields& fields) {
  std::set<std::string> named;
  if (!ReadNamedCommentFiles(store, named)) return false;
  bool all = true;
  const auto unnamed = [&named](const std::string& path) {
    return named.count(CommentFileKey(path)) == 0;
  };
  const auto remove = [&all](const std::string& path) {
    if (IsPlainFile(path) && !DeletePlainFile(path)) all = false;
  };
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const auto& [key, value] = fields[i];
    const auto next = [&](std::size_t k, const char* want) {
      return i + k < fields.size() && fields[i + k].first == want ? fields[i + k].second
                                                                  : std::string();
    };
    if (key == "temp") {
      // Only a temporary file's name is taken: a damaged entry cannot name anything else.
      if (value.find(".tmp") != std::string::npos) remove(value);
    } else if (key == "name") {
      const std::string identity = next(1, "file");
      if (!identity.empty() && unnamed(value) && FileIdentity(value) == identity) remove(value);
    } else if (key == "remove") {
      if (unnamed(value)) remove(value);
    }
  }
  return all;
}

// The droppable files of a restore's entry: "drop=<name>" each followed by "file=<identity>".
DroppableFiles DroppableIn(const PendingFields& fields) {
  DroppableFiles drops;
  for (std::size_t i = 0; i + 1 < fields.size(); ++i)
    if (fields[i].first == "drop" && fields[i + 1].first == "file" && !fields[i + 1].second.empty())
      drops[fields[i].second] = fields[i + 1].second;
  return drops;
}

void Discard(const std::string& path) {
  if (path.empty()) return;
  if (DirExists(path))
    RemoveTree(path);
  else
    DeleteFile(path);
}

}  // namespace

std::string StoreLockPath(const std::string& dbPath) {
  return dbPath + ".lock";
}

namespace {

std::string NewEntryPath(const MRecordBase& store) {
  static std::atomic<unsigned> counter{0};
  return store.DbPath() + kPendingTag + std::to_string(native::ProcessId()) + "-" +
         std::to_string(counter.fetch_add(1));
}

}  // namespace

std::string WritePendingStep(const MRecordBase& store, const PendingFields& fields) {
  const std::string entry = NewEntryPath(store);
  return WriteFileAtomic(entry, Encode(fields)) ? entry : std::string();
}

CommentFileSteps::CommentFileSteps(const MRecordBase& store) : entry_(NewEntryPath(store)) {
  file_.Create(entry_, Encode({{"kind", "files"}}));
}

CommentFileSteps::~CommentFileSteps() {
  if (!file_.IsOpen() || keep_) return;
  RemovePendingStep(entry_);
}

bool CommentFileSteps::WillWrite(const std::string& temp, FileSync sync) {
  return file_.Append(Encode({{"temp", temp}}), sync);
}

bool CommentFileSteps::WillName(const std::string& temp, const std::string& path,
                                const std::string& stem, FileSync sync) {
  const std::string identity = FileIdentity(temp);
  return !identity.empty() &&
         file_.Append(Encode({{"name", path}, {"file", identity}, {"stem", stem}}), sync);
}

bool CommentFileSteps::WillRemove(const std::string& path, const std::string& stem, FileSync sync) {
  return file_.Append(Encode({{"remove", path}, {"stem", stem}}), sync);
}

bool CommentFileSteps::WriteComment(const std::string& path, const std::string& stem,
                                    std::string_view bytes, FileSync sync) {
  const std::string temp = TempPathFor(path);
  if (!WillWrite(temp, sync)) return false;
  if (!WriteTempFile(temp, bytes, sync)) return false;
  if (WillName(temp, path, stem, sync) && ClaimFileName(temp, path, sync)) return true;
  if (!DeletePlainFile(temp)) Keep();
  return false;
}

bool RewritePendingStep(const std::string& entry, const PendingFields& fields) {
  return WriteFileAtomic(entry, Encode(fields));
}

void RemovePendingStep(const std::string& entry) {
  DeleteFile(entry);
}

std::string RowDigest(const std::vector<std::string>& columnTexts) {
  // FNV-1a over the texts, each ended by a byte no text holds.
  std::uint64_t h = 1469598103934665603ull;
  for (std::size_t c = 1; c < columnTexts.size(); ++c) {
    for (unsigned char b : columnTexts[c]) h = (h ^ b) * 1099511628211ull;
    h = (h ^ 0x1Fu) * 1099511628211ull;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
  return text;
}

namespace {

// Whether the old folder's entry name may be deleted: a plain file that the new folder holds
// under the same name (the very same file), or one the restore chose with this identity.
bool MayDrop(const std::string& oldPath, const std::string& newPath, const DroppableFiles& drops,
             const std::string& name) {
  const std::string identity = IsPlainFile(oldPath) ? FileIdentity(oldPath) : std::string();
  if (identity.empty()) return false;
  if (FileIdentity(newPath) == identity) return true;
  const auto it = drops.find(name);
  return it != drops.end() && it->second == identity;
}

// Moves from (anything: a file, a folder, a link, moved itself and never followed) to the
// new name target, which nothing has.
bool MoveEntry(const std::string& from, const std::string& target) {
  if (DirExists(from) && !IsSymbolicLink(from))
    return !PathExists(target) && RenameFile(from, target);
  // A file or a link gets its new name first: a name that exists is never taken.
  return ClaimFileName(from, target, FileSync::kLater);
}

}  // namespace

bool CarryOldComments(const MRecordBase& store, const std::string& oldDir,
                      const DroppableFiles& drops) {
  const std::string old = WithoutSlash(oldDir);
  if (!PathExists(old)) return true;
  const std::string comments = CommentFolder(store.AppDir());
  const std::string unclaimed = UnclaimedCommentFolder(store.AppDir());
  const auto unclaimedTarget = [&unclaimed](const std::string& name) {
    if (IsSymbolicLink(WithoutSlash(unclaimed)) || !CreateDirs(unclaimed)) return std::string();
    return unclaimed + FreeNameIn(unclaimed, name);
  };
  bool ok = true;
  if (IsSymbolicLink(old) || !DirExists(old)) {
    // A link in place of the folder leads to a folder of the user's: the link itself is kept
    // where the user finds it, and nothing it leads to is touched.
    const std::string target = unclaimedTarget(BaseName(WithoutSlash(comments)));
    ok = !target.empty() && MoveEntry(old, target);
  } else {
    const std::string from = WithSlash(old);
    for (const std::string& name : ListEntries(from)) {
      if (MayDrop(from + name, comments + name, drops, name)) {
        ok = DeletePlainFile(from + name) && ok;
        continue;
      }
      const std::string target =
          PathExists(comments + name) ? unclaimedTarget(name) : comments + name;
      ok = !target.empty() && MoveEntry(from + name, target) && ok;
    }
    ok = ok && RemoveEmptyFolder(old);
  }
  SyncFileSystem(comments);
  return ok;
}

bool FinishRestore(const MRecordBase& store, const std::string& stagedDb,
                   const std::string& stagedDir, const std::string& oldDir,
                   const DroppableFiles& drops) {
  const std::string dbPath = store.DbPath();
  const std::string dir = WithoutSlash(CommentFolder(store.AppDir()));
  bool ok = true;
  if (DirExists(stagedDir)) {
    if (PathExists(dir) && !PathExists(oldDir)) ok = RenameFile(dir, oldDir);
    ok = ok && RenameFile(stagedDir, dir) && SyncFolder(FolderOfPath(dir));
  }
  if (ok && FileExists(stagedDb)) {
    // A journal of the old database must not be played into the restored one.
    DeleteFile(dbPath + "-journal");
    ok = RenameFile(stagedDb, dbPath) && SyncFolder(FolderOfPath(dbPath));
  }
  return ok && CarryOldComments(store, oldDir, drops);
}

bool FinishDeleteAll(MRecordBase& store, const PendingFields& fields) {
  const auto gone = [](const std::string& path) { return !FileExists(path) || DeleteFile(path); };
  bool ok = gone(store.DbPath()) && gone(store.DbPath() + "-journal");
  // Only the files the entry names in the comment folder, and none through a symbolic link.
  const std::string comments = CommentFolder(store.AppDir());
  for (const auto& [key, value] : fields)
    if (key == "remove" && FolderOfPath(value) == comments && IsPlainFile(value))
      ok = DeletePlainFile(value) && ok;
  SyncFolder(CommentFolder(store.AppDir()));
  SyncFolder(FolderOfPath(store.DbPath()));
  return ok;
}

bool FinishConversion(MRecordBase& store) {
  const std::string oldPath = OldCaseFilePath(store.AppDir());
  const std::string iniPath = OldCategoryIniPath(store.AppDir());
  if (FileExists(iniPath)) IniFile(iniPath).EraseSection("classes");
  if (!store.EnsureCommentFiles()) return false;
  // Kept as a backup instead of deleted; the next start finds no old file.  The old file is
  // the user's, never the program's: when it cannot be renamed it stays, and so does the step.
  if (FileExists(oldPath) && !RenameFile(oldPath, oldPath + ".bak")) return false;
  SyncFolder(FolderOfPath(oldPath));
  return true;
}

bool RecoverPendingSteps(MRecordBase& store) {
  bool all = true;
  const std::string dir = FolderOfPath(store.DbPath());
  const std::string pattern = BaseName(store.DbPath()) + kPendingTag + "*";
  for (const std::string& name : ListFiles(dir, pattern)) {
    const std::string entry = dir + name;
    if (name.find(".tmp") != std::string::npos) {
      DeleteFile(entry);  // an entry that was never written whole
      continue;
    }
    std::string text;
    if (!ReadFile(entry, text)) continue;
    const PendingFields fields = Decode(text);
    const std::string kind = Field(fields, "kind");
    if (kind == "update") {
      if (!RecoverUpdate(store, fields)) {
        all = false;
        continue;  // kept for the next open
      }
    } else if (kind == "files") {
      if (!RecoverCommentFiles(store, fields)) {
        all = false;
        continue;
      }
    } else if (kind == "discard") {
      for (const auto& [key, value] : fields)
        if (key == "path") Discard(value);
    } else if (kind == "restore") {
      if (Field(fields, "stage") == "ready") {
        if (!FinishRestore(store, Field(fields, "db"), Field(fields, "dir"), Field(fields, "old"),
                           DroppableIn(fields))) {
          all = false;
          continue;  // kept for the next open
        }
      } else {
        const std::string db = Field(fields, "db");
        Discard(db);
        if (!db.empty()) Discard(db + "-journal");
        Discard(Field(fields, "dir"));
      }
    } else if (kind == "autobackup") {
      if (!FinishAutomaticBackup(fields)) {
        all = false;
        continue;
      }
    } else if (kind == "deleteall") {
      if (!FinishDeleteAll(store, fields)) {
        all = false;
        continue;
      }
    } else if (kind == "convert") {
      // Committed when the stored primary id moved past the one before the conversion.
      int before = 0;
      const int now = store.ReadPrimaryId();
      if (ParseIniInteger(Field(fields, "primary"), before) && now > before &&
          !FinishConversion(store)) {
        all = false;
        continue;
      }
    }
    RemovePendingStep(entry);
  }
  return all;
}

bool StoreNeedsRepair(const MRecordBase& store) {
  const std::string dir = FolderOfPath(store.DbPath());
  return !ListFiles(dir, BaseName(store.DbPath()) + kPendingTag + "*").empty();
}

}  // namespace taiyi
