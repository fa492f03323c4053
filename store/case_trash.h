// The trash: a removed case is kept with its comment file's bytes and its rows of the
// case-linked tables until it is restored, deleted for good, or older than the settings keep
// it (KeepSettings::trashDays).  The entries live in table case_trash, made when the first
// case is removed; the linked rows stay in their tables under the entry's negative number.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store/record_base.h"

namespace taiyi {

struct TrashEntry {
  std::int64_t entry = 0;      // the entry's number
  std::int64_t deletedAt = 0;  // seconds since 1970 (UTC)
  TRecordData fields;          // id: the id the case had
};

// Inside the caller's write batch: moves the stored case (record, as loaded) with the bytes
// of its comment file into the trash, its linked rows with it, and deletes its row.  The
// caller removes the comment file once the batch is committed.  False with LastMessage set.
bool TrashCaseInBatch(MRecordBase& store, const TRecordData& record, const std::string& comment);

// Every entry, the last removed first.  False with LastMessage set.
bool ListTrash(MRecordBase& store, std::vector<TrashEntry>& entries);

// Gives the case of an entry back to the store with its comment file (written under a free
// name; commentPath receives it) and its linked rows; the entry goes.  The case gets the id
// it had when no case has taken it and the store was not renumbered since (compaction,
// restore), else a new one.  The id, or -1 with LastMessage set.
int RestoreFromTrash(MRecordBase& store, std::int64_t entry, std::string& commentPath);

// Deletes an entry for good, with its linked rows.  False with LastMessage set.
bool PurgeTrashEntry(MRecordBase& store, std::int64_t entry);
// Deletes for good every entry removed before the moment (seconds since 1970; the default
// takes all).  The number deleted, or -1 with LastMessage set (then nothing is deleted).
int PurgeTrash(MRecordBase& store,
               std::int64_t removedBefore = std::numeric_limits<std::int64_t>::max());
// Deletes the entries older than the settings keep them (at a quiet moment: the window's
// start, or when asked).
int PurgeExpiredTrash(MRecordBase& store);

// Copies every entry of from into to, with their linked rows (a compaction: both stores are
// in a batch).  False with to's LastMessage set.
bool CopyTrash(MRecordBase& from, MRecordBase& to);

}  // namespace taiyi
