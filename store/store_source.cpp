#include "store/store_source.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <span>
#include <string_view>
#include <vector>

#include "platform/file_access.h"
#include "platform/file_util.h"
#include "store/case_linked_tables.h"
#include "store/case_schema.h"
#include "store/record_values.h"
#include "store/sqlite_connection.h"
#include "store/store_messages.h"

namespace taiyi {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// The type of the schema object of this name ("table", "view", …); empty when there is none.
std::string ObjectType(sqlite3* db, const char* name) {
  SqliteStatement st(db, "select type from sqlite_master where name=? collate nocase;");
  if (st.Bind({SqlValue::Text(name)}) != SQLITE_OK || st.Step() != SQLITE_ROW) return {};
  return st.ColumnText(0);
}

// The lower-case names of the table's columns.
std::set<std::string> ColumnsOf(sqlite3* db, const char* table) {
  std::set<std::string> names;
  SqliteStatement st(db, std::string("pragma table_info(") + table + ");");
  while (st.Step() == SQLITE_ROW) names.insert(Lower(st.ColumnText(1)));
  return names;
}

// Copies the rows of table (at most limit of them when limit > 0), in the columns of the
// store's own list that the source table has.  The column names come from that list, never
// from the file.
bool CopyTable(sqlite3* from, sqlite3* to, const char* table,
               std::span<const std::string_view> columns, int limit) {
  if (ObjectType(from, table).empty()) return true;  // no such table: no rows
  const std::set<std::string> present = ColumnsOf(from, table);
  std::string list, marks;
  for (std::string_view column : columns) {
    if (!present.count(Lower(column))) continue;
    if (!list.empty()) {
      list += ',';
      marks += ',';
    }
    list += column;
    marks += '?';
  }
  if (list.empty()) return true;
  SqliteStatement read(from, "select " + list + " from " + table +
                                 (limit > 0 ? " limit " + std::to_string(limit) : "") + ";");
  SqliteStatement write(
      to, "insert into " + std::string(table) + "(" + list + ") values (" + marks + ");");
  if (read.Status() != SQLITE_OK || write.Status() != SQLITE_OK) return false;
  const int count = read.ColumnCount();
  int rc;
  while ((rc = read.Step()) == SQLITE_ROW) {
    for (int c = 0; c < count; ++c)
      if (write.BindColumnOf(c + 1, read, c) != SQLITE_OK) return false;
    if (write.Step() != SQLITE_DONE || write.Reset() != SQLITE_OK) return false;
  }
  return rc == SQLITE_DONE;
}

// Makes each case-linked table in to and copies its rows, in the columns of the program's own
// table.
bool CopyLinkedTables(sqlite3* from, sqlite3* to) {
  for (const CaseLinkedTable& table : CaseLinkedTables()) {
    const std::string name(table.name);
    if (sqlite3_exec(to, std::string(table.create).c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return false;
    const std::set<std::string> own = ColumnsOf(to, name.c_str());
    const std::vector<std::string_view> columns(own.begin(), own.end());
    if (!CopyTable(from, to, name.c_str(), columns, 0)) return false;
  }
  return true;
}

}  // namespace

SourceKind ProbeSource(const std::string& path) {
  if (KindOf(path) != FileKind::kRegular) return SourceKind::kUnreadable;
  SqliteConnection db;
  if (db.OpenReadOnly(path) != SQLITE_OK) return SourceKind::kUnreadable;
  const std::string extra = ObjectType(db.Handle(), "case_extra");
  const std::string cases = ObjectType(db.Handle(), "case_data");
  if (extra.empty()) {
    // A file that is no database at all cannot even list its objects.
    SqliteStatement any(db.Handle(), "select count(*) from sqlite_master;");
    return any.Step() == SQLITE_ROW ? SourceKind::kForeign : SourceKind::kUnreadable;
  }
  if (extra != "table" || !(cases.empty() || cases == "table")) return SourceKind::kForeign;
  SqliteStatement type(db.Handle(), "select baseType from case_extra;");
  return type.Step() == SQLITE_ROW && type.ColumnText(0) == kStoreBaseType ? SourceKind::kCaseStore
                                                                           : SourceKind::kForeign;
}

std::string RefuseIrregularFile(const std::string& path) {
  const FileKind kind = KindOf(path);
  if (kind == FileKind::kRegular || kind == FileKind::kMissing) return {};
  return kMsgIrregularSource + path;
}

std::string RefuseIrregularCommentFolder(const std::string& dir) {
  const std::string folder = WithSlash(dir);
  std::string path = folder.substr(0, folder.size() - 1);
  const FileKind kind = KindOf(path);
  if (kind == FileKind::kMissing) return {};
  if (kind != FileKind::kFolder) return kMsgIrregularSource + path;
  const std::string entry = FirstIrregularEntry(folder, ".rtf");
  return entry.empty() ? std::string() : kMsgIrregularSource + folder + entry;
}

bool CopyCaseRows(const std::string& source, const std::string& target) {
  SqliteConnection from;
  if (from.OpenReadOnly(source) != SQLITE_OK) return false;
  SqliteConnection to;
  if (to.Open(target) != SQLITE_OK) return false;
  if (to.ExecuteScript("begin immediate") != SQLITE_OK) return false;
  // One read transaction: the rows come from one state of the file.
  if (from.ExecuteScript("begin") != SQLITE_OK) return false;
  const bool copied = to.ExecuteScript(CaseTableStatement().c_str()) == SQLITE_OK &&
                      to.ExecuteScript(ExtraTableStatement().c_str()) == SQLITE_OK &&
                      CopyTable(from.Handle(), to.Handle(), "case_data", kCaseColumns, 0) &&
                      CopyTable(from.Handle(), to.Handle(), "case_extra", kExtraColumns, 1) &&
                      CopyLinkedTables(from.Handle(), to.Handle());
  from.ExecuteScript("rollback");
  if (!copied) {
    to.ExecuteScript("rollback");
    return false;
  }
  return to.ExecuteScript("commit") == SQLITE_OK;
}

}  // namespace taiyi
