// The connection scope of the store's operations (private to the store's own files).
#pragma once

#include "platform/fault_point.h"
#include "store/record_base.h"

namespace taiyi {

// Opens the database for one self-contained operation unless a batch holds it open, and
// closes it at the end of the scope when it opened it.  A writing session that opened the
// connection runs in one write transaction taken at once (so that what it reads, the next id
// say, cannot change before it writes), committed by Commit() and rolled back otherwise.
class MRecordBase::Session {
 public:
  explicit Session(MRecordBase& store, bool write = false)
      : store_(store), opened_(!store.conn_.IsOpen()) {
    if (opened_) store_.conn_.Open(store_.dbPathUtf8_);
    if (opened_ && write && store_.conn_.IsOpen())
      transaction_ = store_.conn_.ExecuteScript("begin immediate") == SQLITE_OK;
  }
  ~Session() {
    if (transaction_) store_.conn_.ExecuteScript("rollback");
    if (opened_) store_.closeConnection();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // False when a write transaction could not be started (another program kept the database
  // locked for the whole busy timeout).
  bool Writable() const { return !opened_ || transaction_; }
  // Commits the write transaction (inside a batch: nothing, the batch commits).
  bool Commit() {
    if (!transaction_) return !opened_;
    store_.statements_.clear();
    if (!fault::Pass("sql")) return false;
    if (store_.conn_.ExecuteScript("commit") != SQLITE_OK) return false;
    transaction_ = false;
    return true;
  }

 private:
  MRecordBase& store_;
  bool opened_;
  bool transaction_ = false;
};

}  // namespace taiyi
