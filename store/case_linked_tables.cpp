#include "store/case_linked_tables.h"

#include <array>

namespace taiyi {

namespace {

// One line per table; the store makes each when it opens a file that lacks it.
constexpr std::array<CaseLinkedTable, 3> kTables{{
    // Judgements on a case (store/case_judgements.h).
    {"case_judgement",
     "create table if not exists case_judgement(row_id integer primary key, case_id integer not "
     "null, text text not null, period_from text, period_to text, basis text not null, state "
     "integer not null default 0, settled_on text, note text, created text not null, changed "
     "text not null); create index if not exists case_judgement_case on case_judgement(case_id);"},
    // The earlier versions of a case (case_versions.h): the columns of case_data but the id.
    {"case_versions",
     "create table if not exists case_versions(row_id integer primary key, case_id integer "
     "not null, version integer not null, saved_at integer not null, name, sex, className, "
     "dateY, dateNum, dateStyle, addrInd, addrName, addrNum, remarkFile, tag1, tag2, "
     "remarkText, comment_kept integer not null, comment blob);"
     "create index if not exists case_versions_case on case_versions(case_id, version);"},
    // What each saved case's chart was when it was saved (chart_fingerprint.h).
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
