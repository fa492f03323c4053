/*
 * Moves deleted cases into case_trash and back, and removes entries for good. Trashing copies the
 * case's kept columns into a new entry and hands its linked rows to case_id = -entry, so they
 * outlive the removed case row. Restoring re-adds the case through AddCaseWithComment, and its
 * alsoDo step gives the rows back and deletes the entry. TrashCaseInBatch runs inside the caller's
 * batch; the other writers take the write guard and their own StoreBatch.
 */
#include "store/case_trash.h"

#include <ctime>

#include "store/case_linked_tables.h"
#include "store/keep_settings.h"
#include "store/kept_case_rows.h"
#include "store/rtf_writer.h"
#include "store/store_batch.h"
#include "store/store_messages.h"

namespace taiyi {

namespace {

// Entry numbers are never given twice (autoincrement): the linked rows of an entry are
// found by its number alone.
constexpr char kCreateTrash[] =
    "create table if not exists case_trash(row_id integer primary key autoincrement, case_id "
    "integer not null, generation integer not null, deleted_at integer not null, name, sex, "
    "className, dateY, dateNum, dateStyle, addrInd, addrName, addrNum, remarkFile, tag1, tag2, "
    "remarkText, comment blob);";

// Inserts an entry; its number, or 0.
std::int64_t InsertEntry(MRecordBase& store, const TRecordData& record, std::int64_t generation,
                         std::int64_t deletedAt, const std::string& comment) {
  // Case id, generation and deletion time come first, then the kept-case values in KeptCaseColumns
  // order, then the comment, matching the insert's column list.
  SqlParams values = {SqlValue::Integer(record.id), SqlValue::Integer(generation),
                      SqlValue::Integer(deletedAt)};
  for (SqlValue& value : KeptCaseValues(record)) values.push_back(std::move(value));
  values.push_back(SqlValue::Text(comment));
  TContentValues rows;
  // The table is created on first use. Any failure returns 0, which no autoincrement row id takes,
  // so 0 can signal failure.
  if (!store.Execute(kCreateTrash) ||
      !store.Execute("insert into case_trash (case_id, generation, deleted_at, " +
                         KeptCaseColumns() + ", comment) values (?, ?, ?, " + KeptCaseParameters() +
                         ", cast(? as blob));",
                     values) ||
      !store.Query("select last_insert_rowid() as entry;", {}, rows) || rows.empty())
    return 0;
  return IntegerColumn(rows.front(), "entry");
}

// Gives the linked rows of case_id from to case_id to, in every linked table the store has.
bool MoveLinkedRows(MRecordBase& store, std::int64_t from, std::int64_t to) {
  // A table missing from this file holds no rows to move, so it is skipped.
  for (const CaseLinkedTable& table : CaseLinkedTables()) {
    if (!store.TableExists(table.name)) continue;
    if (!store.Execute("update " + std::string(table.name) + " set case_id = ? where case_id = ?;",
                       {SqlValue::Integer(to), SqlValue::Integer(from)}))
      return false;
  }
  return true;
}

bool DeleteLinkedRows(MRecordBase& store, std::int64_t caseId) {
  for (const CaseLinkedTable& table : CaseLinkedTables()) {
    if (!store.TableExists(table.name)) continue;
    if (!store.Execute("delete from " + std::string(table.name) + " where case_id = ?;",
                       {SqlValue::Integer(caseId)}))
      return false;
  }
  return true;
}

// The entry's row with every column, or false (no such entry, or it cannot be read).
bool LoadEntry(MRecordBase& store, std::int64_t entry, TMapValue& row) {
  TContentValues rows;
  if (!store.TableExists("case_trash") ||
      !store.Query("select * from case_trash where row_id = ?;", {SqlValue::Integer(entry)},
                   rows) ||
      rows.empty())
    return false;
  row = std::move(rows.front());
  return true;
}

// The linked rows go first, then the entry; the caller's batch decides whether both are committed.
bool PurgeInBatch(MRecordBase& store, std::int64_t entry) {
  return DeleteLinkedRows(store, -entry) &&
         store.Execute("delete from case_trash where row_id = ?;", {SqlValue::Integer(entry)});
}

}  // namespace

bool TrashCaseInBatch(MRecordBase& store, const TRecordData& record, const std::string& comment) {
  // The generation is recorded so that a restore can tell whether the old case id still names this
  // case; deleted_at is in seconds since the epoch.
  const std::int64_t entry = InsertEntry(store, record, store.Generation(),
                                         static_cast<std::int64_t>(std::time(nullptr)), comment);
  // The linked rows are moved before the case row is removed, so they are not left pointing at a
  // vanished id.
  if (entry == 0 || !MoveLinkedRows(store, record.id, -entry)) {
    store.SetLastMessage(kMsgCannotDeleteCase);
    return false;
  }
  return store.RemoveCaseInBatch(record.id);
}

bool ListTrash(MRecordBase& store, std::vector<TrashEntry>& entries) {
  entries.clear();
  StoreBatch batch(store, false);
  TContentValues rows;
  // A store without case_trash gives an empty list rather than a failure.
  if (!batch || (store.TableExists("case_trash") &&
                 !store.Query("select row_id, case_id, deleted_at, " + KeptCaseColumns() +
                                  " from case_trash order by deleted_at desc, row_id desc;",
                              {}, rows))) {
    store.SetLastMessage(kMsgCannotReadTrash);
    return false;
  }
  for (const TMapValue& row : rows) {
    TrashEntry e;
    e.entry = IntegerColumn(row, "row_id");
    e.deletedAt = IntegerColumn(row, "deleted_at");
    e.fields = KeptCaseFromRow(row, static_cast<int>(IntegerColumn(row, "case_id")));
    entries.push_back(std::move(e));
  }
  return true;
}

int RestoreFromTrash(MRecordBase& store, std::int64_t entry, std::string& commentPath) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return -1;
  TMapValue row;
  {
    // The scope closes the reading batch before AddCaseWithComment runs.
    StoreBatch batch(store, false);
    if (!batch || !LoadEntry(store, entry, row)) {
      store.SetLastMessage(kMsgNoSuchTrashEntry);
      return -1;
    }
  }
  TRecordData record = KeptCaseFromRow(row, 0);
  std::string comment = row["comment"];
  // An entry with no stored comment gets one built from the plain remark text.
  if (comment.empty()) comment = PlainTextToRtf(record.remarkText);
  // The old id still names this case only while the store keeps its numbering; a renumbering
  // (which holds every other writer out, as this guard does) gives the ids anew.
  const int generation = store.ReadGeneration();
  AddCaseWith with;
  // A negative generation or a mismatch leaves wantedId unset, so the case gets a new id rather
  // than one that may now name another case.
  if (generation >= 0 && generation == IntegerColumn(row, "generation"))
    with.wantedId = static_cast<int>(IntegerColumn(row, "case_id"));
  // The entry is read again because the earlier read's batch has already closed.
  with.alsoDo = [&store, entry](int id) {
    // Another program may have restored or deleted the entry meanwhile.
    TMapValue still;
    if (!LoadEntry(store, entry, still)) {
      store.SetLastMessage(kMsgNoSuchTrashEntry);
      return false;
    }
    if (MoveLinkedRows(store, -entry, id) &&
        store.Execute("delete from case_trash where row_id = ?;", {SqlValue::Integer(entry)}))
      return true;
    store.SetLastMessage(kMsgCannotRestoreCase);
    return false;
  };
  return store.AddCaseWithComment(record, comment, commentPath, with);
}

bool PurgeTrashEntry(MRecordBase& store, std::int64_t entry) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return false;
  // The batch is committed only when both the linked rows and the entry are deleted.
  StoreBatch batch(store, true);
  TMapValue row;
  if (!batch || !LoadEntry(store, entry, row)) {
    store.SetLastMessage(kMsgNoSuchTrashEntry);
    return false;
  }
  if (PurgeInBatch(store, entry) && batch.Commit()) return true;
  store.SetLastMessage(kMsgCannotPurgeTrash);
  return false;
}

int PurgeTrash(MRecordBase& store, std::int64_t removedBefore) {
  MRecordBase::WriteGuard guard(store, StoreLockMode::kShared);
  if (!guard) return -1;
  StoreBatch batch(store, true);
  if (!batch) {
    store.SetLastMessage(kMsgCannotPurgeTrash);
    return -1;
  }
  // A store without the table has nothing to purge, which counts as 0 entries.
  if (!store.TableExists("case_trash")) return 0;
  TContentValues rows;
  bool ok = store.Query("select row_id from case_trash where deleted_at < ?;",
                        {SqlValue::Integer(removedBefore)}, rows);
  // ok && stops purging at the first failure; any failure then skips the commit and returns -1.
  for (const TMapValue& row : rows) ok = ok && PurgeInBatch(store, IntegerColumn(row, "row_id"));
  if (ok && batch.Commit()) return static_cast<int>(rows.size());
  store.SetLastMessage(kMsgCannotPurgeTrash);
  return -1;
}

int PurgeExpiredTrash(MRecordBase& store) {
  const std::int64_t days = ReadKeepSettings(store.AppDir()).trashDays;
  // Example: trashDays 30 purges entries deleted more than 30 * 86400 = 2592000 seconds ago.
  return PurgeTrash(store, static_cast<std::int64_t>(std::time(nullptr)) - days * 86400);
}

// Copies every entry into another store, keeping its generation and deletion time but taking a new
// entry number there; the linked rows follow from -old to -entry.
bool CopyTrash(MRecordBase& from, MRecordBase& to) {
  if (!from.TableExists("case_trash")) return true;
  TContentValues rows;
  if (!from.Query("select * from case_trash order by row_id;", {}, rows)) {
    to.SetLastMessage(from.LastMessage());
    return false;
  }
  for (TMapValue& row : rows) {
    TRecordData record = KeptCaseFromRow(row, static_cast<int>(IntegerColumn(row, "case_id")));
    const std::int64_t entry = InsertEntry(to, record, IntegerColumn(row, "generation"),
                                           IntegerColumn(row, "deleted_at"), row["comment"]);
    if (entry == 0) {
      to.SetLastMessage(kMsgCannotSaveCase);
      return false;
    }
    const std::int64_t old = IntegerColumn(row, "row_id");
    if (!from.CopyLinkedRows(static_cast<int>(-old), to, static_cast<int>(-entry))) return false;
  }
  return true;
}

}  // namespace taiyi
