// A batch of the store's operations for one scope (MRecordBase::Connect), for the operations
// built on the store: a writing batch commits at Commit() and is undone when the scope ends
// without it.  Inside a batch the caller opened, it neither commits nor undoes anything.
#pragma once

#include "store/record_base.h"

namespace taiyi {

class StoreBatch {
 public:
  StoreBatch(MRecordBase& store, bool write) : store_(store), opened_(!store.IsConnected()) {
    ok_ = !opened_ || store_.Connect(write) == SQLITE_OK;
  }
  ~StoreBatch() {
    if (opened_ && ok_) store_.Abandon();
  }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

  // False when the database could not be opened (or, writing, locked in time).
  explicit operator bool() const { return ok_; }
  // Commits the batch it opened (false, with the store's LastMessage, when that failed).
  bool Commit() {
    if (!opened_ || !ok_) return ok_;
    ok_ = false;
    return store_.Disconnect();
  }

 private:
  MRecordBase& store_;
  bool opened_;
  bool ok_ = false;
};

}  // namespace taiyi
