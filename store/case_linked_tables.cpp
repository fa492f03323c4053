#include "store/case_linked_tables.h"

#include <array>

namespace taiyi {

namespace {

// One line per table; the store makes each when it opens a file that lacks it.
constexpr std::array<CaseLinkedTable, 1> kTables{{
    // Judgements on a case (store/case_judgements.h).
    {"case_judgement",
     "create table if not exists case_judgement(row_id integer primary key, case_id integer not "
     "null, text text not null, period_from text, period_to text, basis text not null, state "
     "integer not null default 0, settled_on text, note text, created text not null, changed "
     "text not null); create index if not exists case_judgement_case on case_judgement(case_id);"},
}};

}  // namespace

std::span<const CaseLinkedTable> CaseLinkedTables() {
  return kTables;
}

}  // namespace taiyi
