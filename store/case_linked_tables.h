// Tables beside the case table whose rows belong to one case by its id.  Whole-store
// operations that copy a case under a new id (import, export, compaction) copy its rows in
// every table listed here with it; backups and restores copy the whole database anyway.
//
// Each listed table has an INTEGER PRIMARY KEY column "row_id", which a copy assigns anew,
// and a column "case_id" naming the case; its rows never refer to one another by row_id.
// While a case lies in the trash (case_trash.h) its rows stay, with case_id the negative of
// its trash entry's number, and come back with it.
#pragma once

#include <span>
#include <string_view>

namespace taiyi {

struct CaseLinkedTable {
  std::string_view name;
  // The statement that makes the table when the store lacks it ("create table if not
  // exists …"), with any index it needs.
  std::string_view create;
};

// Every case-linked table of the store.
std::span<const CaseLinkedTable> CaseLinkedTables();

}  // namespace taiyi
