// What the whole-store operations (whole_store.cpp, store_backup.cpp) share: the window's
// side of a long work, and the store's own files they make and remove.  Private to them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "store/store_access.h"
#include "store/whole_store.h"

namespace taiyi::whole_store {

// The window's side of the work: counts, the stop request, and the point after which a stop
// is no longer taken.  Without a WorkProgress nothing is counted and nothing stops.
inline void BeginCount(WorkProgress* work, std::size_t steps) {
  if (work) work->Begin(static_cast<int>(steps));
}
inline void CountStep(WorkProgress* work) {
  if (work) work->Step();
}
inline bool StopAsked(const WorkProgress* work) {
  return work != nullptr && work->stop.load();
}
// Whether the work may pass its point of no return: false when a stop came first.
inline bool MayFinish(WorkProgress* work) {
  return work == nullptr || work->Finish();
}

// Whether the store's files may be written.  A backup or an export of a store that may not
// goes without the entry of its pending step (which the next open would need to remove a
// half-made copy): a read-only store can still be copied.
inline bool StoreWritable(const MRecordBase& store) {
  return StoreReadOnlyMessage(store.DbPath(), StoreLockPath(store.DbPath()),
                              CommentFolder(store.AppDir()))
      .empty();
}

// Removes a database file with the rollback journal SQLite may have left beside it.
inline void DeleteDatabaseFile(const std::string& path) {
  DeleteFile(path);
  DeleteFile(path + "-journal");
}

}  // namespace taiyi::whole_store
