// The rows that belong to a case in the tables beside the case table, made with the store and
// copied with the case.
#include <string>

#include "store/record_base.h"
#include "store/record_session.h"
#include "store/store_messages.h"

namespace taiyi {

bool MRecordBase::linkedTablesExist() {
  for (const CaseLinkedTable& table : CaseLinkedTables())
    if (!TableExists(table.name)) return false;
  return true;
}

bool MRecordBase::createLinkedTables() {
  for (const CaseLinkedTable& table : CaseLinkedTables()) {
    if (TableExists(table.name)) continue;
    if (conn_.ExecuteScript(std::string(table.create).c_str()) != SQLITE_OK) {
      lastMessage_ = kMsgCannotOpenDatabase;
      return false;
    }
  }
  return true;
}

bool MRecordBase::CopyLinkedRows(int fromId, MRecordBase& to, int toId) {
  return CopyLinkedRows(fromId, to, toId, CaseLinkedTables());
}

bool MRecordBase::CopyLinkedRows(int fromId, MRecordBase& to, int toId,
                                 std::span<const CaseLinkedTable> tables) {
  for (const CaseLinkedTable& table : tables) {
    // A store written by an older version has no such table: nothing to copy.
    if (!TableExists(table.name)) continue;
    const std::string name(table.name);
    SqliteStatement* rows = prepared("select * from " + name + " where case_id = ?;");
    if (rows->BindInteger(1, fromId) != SQLITE_OK) return false;
    // Every column but the row's own key, case_id given the new id.
    std::string columns;
    std::string values;
    std::vector<int> copied;
    int caseParam = 0;
    for (int c = 0; c < rows->ColumnCount(); ++c) {
      const std::string column = rows->ColumnName(c);
      if (column == "row_id") continue;
      columns += (columns.empty() ? "" : ", ") + column;
      values += values.empty() ? "?" : ", ?";
      copied.push_back(c);
      if (column == "case_id") caseParam = static_cast<int>(copied.size());
    }
    SqliteStatement* insert =
        to.prepared("insert into " + name + " (" + columns + ") values (" + values + ");");
    int rc = SQLITE_OK;
    while ((rc = rows->Step()) == SQLITE_ROW) {
      insert->Reset();
      for (std::size_t i = 0; i < copied.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        if (index == caseParam)
          insert->BindInteger(index, toId);
        else
          insert->BindColumnOf(index, *rows, copied[i]);
      }
      if (!fault::Pass("sql") || insert->Step() != SQLITE_DONE) {
        CheckSqlite(SQLITE_ERROR, to.conn_.Handle(), &to.lastMessage_);
        insert->Reset();
        rows->Reset();
        to.keepBatchOpen();
        return false;
      }
    }
    insert->Reset();
    rows->Reset();
    if (!CheckSqlite(rc, conn_.Handle(), &to.lastMessage_)) return false;
  }
  return true;
}

}  // namespace taiyi
