#include "store/case_linked_tables.h"

#include <array>

namespace taiyi {

namespace {

// One line per table; the store makes each when it opens a file that lacks it.
constexpr std::array<CaseLinkedTable, 1> kTables{{
    // The earlier versions of a case (case_versions.h): the columns of case_data but the id.
    {"case_versions",
     "create table if not exists case_versions(row_id integer primary key, case_id integer "
     "not null, version integer not null, saved_at integer not null, name, sex, className, "
     "dateY, dateNum, dateStyle, addrInd, addrName, addrNum, remarkFile, tag1, tag2, "
     "remarkText, comment_kept integer not null, comment blob);"
     "create index if not exists case_versions_case on case_versions(case_id, version);"},
}};

}  // namespace

std::span<const CaseLinkedTable> CaseLinkedTables() {
  return kTables;
}

}  // namespace taiyi
