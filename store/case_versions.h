// The earlier versions of the cases: every change to a stored case (its fields, its comment,
// its category) first keeps the case as it was, the last KeepSettings::versionLimit of each
// case, in the case-linked table case_versions.  A version keeps its comment only when the
// change replaced it; otherwise its comment is that of the next newer state.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/record_base.h"

namespace taiyi {

struct CaseVersion {
  int version = 0;           // 1, 2, … for each case, never given twice
  std::int64_t savedAt = 0;  // when the change replaced it: seconds since 1970 (UTC)
  TRecordData fields;        // with the case's id
  std::string comment;       // the comment file's bytes (empty: the case had none)
};

// Inside the caller's write batch: keeps the stored case present (as loaded, with its id) as a
// version, then updates it with record (MRecordBase::UpdateCaseInBatch); both or neither.
// newComment: the comment bytes the change writes, or null when it leaves the comment alone.
// limit: how many versions the case keeps.  False with LastMessage set.
bool UpdateCaseKeepingVersionInBatch(MRecordBase& store, const TRecordData& present,
                                     const TRecordData& record, const std::string* newComment,
                                     int limit);

// The same in a transaction of its own, the limit from the settings.  An id no case has
// succeeds and changes nothing.
bool UpdateCaseKeepingVersion(MRecordBase& store, int id, const TRecordData& record,
                              const std::string* newComment);

// The versions of case id, newest first, each with its comment.  False with LastMessage set
// when they cannot be read.
bool LoadCaseVersions(MRecordBase& store, int id, std::vector<CaseVersion>& versions);

// Gives case id the fields and comment of one of its versions (its id and comment file name
// stay); the state it replaces is kept as a new version.  False with LastMessage set.
bool RevertCase(MRecordBase& store, int id, int version);

}  // namespace taiyi
