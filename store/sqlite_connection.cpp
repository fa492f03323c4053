/*
 * Wraps SQLite connections, prepared statements and savepoints so that handles are closed or
 * finalized when their owners end. A statement keeps the code of its prepare, and every later bind
 * or step returns that code instead of touching a missing statement. ExecuteScript and Step pass
 * failing codes through NoteFailure, which records a write error under the database file's path. A
 * savepoint guard rolls back and releases its savepoint unless Release succeeded first.
 */
#include "store/sqlite_connection.h"

#include <cerrno>

#include "platform/fault_point.h"
#include "platform/write_fault.h"

namespace taiyi {
namespace {

// Notes why a statement could not write: SQLite's own code for a full disk or a read-only
// database, else the system's error number of a failed file step.
int NoteFailure(sqlite3* db, int rc) {
  // Success codes and a missing connection leave nothing to note; the code is returned unchanged.
  if (db == nullptr || rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return rc;
  const char* file = sqlite3_db_filename(db, "main");
  const std::string path = file ? file : "";
  // Masking the extended code with 0xff gives its primary code, so for example SQLITE_IOERR_WRITE
  // is handled as SQLITE_IOERR.
  switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_FULL:
      NoteWriteError(ENOSPC, path);
      break;
    case SQLITE_READONLY:
      NoteWriteError(EROFS, path);
      break;
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // For I/O and open failures the operating system's own error number of the failing file call
      // is recorded.
      NoteWriteError(sqlite3_system_errno(db), path);
      break;
    default:
      break;
  }
  return rc;
}

}  // namespace

bool CheckSqlite(int rc, sqlite3* db, std::string* message) {
  if (rc == SQLITE_OK || rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  // The connection's text is used only while its current error code is set; with no connection, or
  // a connection showing no error, the generic text for rc is used.
  if (message)
    *message = db && sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return false;
}

int SqliteConnection::Open(const std::string& pathUtf8) {
  // Closing first means a second Open drops the earlier handle instead of leaking it.
  Close();
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(pathUtf8.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so it is closed here; closing a
    // null handle does nothing.
    sqlite3_close(db);
    return rc;
  }
  db_ = db;
  // Another program's write waits its turn instead of failing at once.
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (!fault::Durable()) sqlite3_exec(db_, "pragma synchronous=off", nullptr, nullptr, nullptr);
  return rc;
}

int SqliteConnection::OpenReadOnly(const std::string& pathUtf8) {
  Close();
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(pathUtf8.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  db_ = db;
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  return rc;
}

void SqliteConnection::Close() {
  // sqlite3_close_v2 defers the real close while statements of the connection are still
  // unfinalized, so a statement outliving Close still finalizes without fault.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

int SqliteConnection::ExecuteScript(const char* sql) {
  // Without a handle nothing runs and nothing is noted.
  if (!db_) return SQLITE_MISUSE;
  return NoteFailure(db_, sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
  if (!db) {
    status_ = SQLITE_MISUSE;
    return;
  }
  // The byte length is passed, so the view need not end in a zero byte; text after the first
  // statement is ignored.
  status_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
  // Text holding only whitespace or comments prepares with SQLITE_OK but no statement; marking it
  // as misuse keeps Step and Bind from using a null statement.
  if (status_ == SQLITE_OK && !stmt_) status_ = SQLITE_MISUSE;  // empty statement
}

SqliteStatement::~SqliteStatement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

int SqliteStatement::Bind(const SqlParams& params) {
  if (status_ != SQLITE_OK) return status_;
  int index = 1;
  for (const SqlValue& value : params) {
    const int rc = value.isInteger
                       ? sqlite3_bind_int64(stmt_, index, value.integer)
                       : sqlite3_bind_text(stmt_, index, value.text.data(),
                                           static_cast<int>(value.text.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) return rc;
    ++index;
  }
  return SQLITE_OK;
}

int SqliteStatement::BindInteger(int index, std::int64_t value) {
  return status_ != SQLITE_OK ? status_ : sqlite3_bind_int64(stmt_, index, value);
}

int SqliteStatement::BindColumnOf(int index, const SqliteStatement& row, int column) {
  if (status_ != SQLITE_OK) return status_;
  // The value keeps its storage class, so an integer column binds as an integer; row must be on a
  // current row.
  return sqlite3_bind_value(stmt_, index, sqlite3_column_value(row.stmt_, column));
}

int SqliteStatement::Step() {
  return status_ != SQLITE_OK ? status_ : NoteFailure(db_, sqlite3_step(stmt_));
}

int SqliteStatement::Reset() {
  return stmt_ ? sqlite3_reset(stmt_) : status_;
}

int SqliteStatement::ColumnCount() const {
  return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

std::string SqliteStatement::ColumnName(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  // The length is read after sqlite3_column_text, so it counts the bytes of that text form,
  // embedded zero bytes included.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string_view SqliteStatement::ColumnView(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))};
}

std::int64_t SqliteStatement::ColumnInt(int column) const {
  return sqlite3_column_int64(stmt_, column);
}

SqliteSavepoint::SqliteSavepoint(sqlite3* db) : db_(db) {
  // started_ is set only when the savepoint opened; with nested guards the same name refers to the
  // most recent one.
  started_ = db && sqlite3_exec(db, "savepoint store_op", nullptr, nullptr, nullptr) == SQLITE_OK;
}

SqliteSavepoint::~SqliteSavepoint() {
  if (!started_) return;
  // Rolling back leaves the savepoint open, so the release that follows is needed to pop it.
  sqlite3_exec(db_, "rollback to store_op", nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "release store_op", nullptr, nullptr, nullptr);
}

bool SqliteSavepoint::Release() {
  if (!started_) return false;
  // A release that fails (the commit of an outermost savepoint, say) leaves the guard armed,
  // so the destructor rolls the work back.
  if (sqlite3_exec(db_, "release store_op", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Disarmed: the destructor will neither roll back nor release again.
  started_ = false;
  return true;
}

}  // namespace taiyi
