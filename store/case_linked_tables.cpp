#include "store/case_linked_tables.h"

#include <array>

namespace taiyi {

namespace {

// One line per table; the store makes each when it opens a file that lacks it.
constexpr std::array<CaseLinkedTable, 1> kTables{{
    {"case_fingerprint",
     "create table if not exists case_fingerprint(row_id integer primary key, case_id integer "
     "not null, version text, settings text, request text, fingerprint text); create index if "
     "not exists case_fingerprint_case on case_fingerprint(case_id);"},
}};

}  // namespace

std::span<const CaseLinkedTable> CaseLinkedTables() {
  return kTables;
}

}  // namespace taiyi
