// Cases rebuilt from comment files whose cases are lost (a database that was deleted, emptied
// or lost its case table).  A comment file's name carries the case's name and moment
// ("张三_199005122307.rtf", "张三_199005122307_0.rtf"); its text becomes the case's comment,
// and the file stays where it is as the rebuilt case's comment file.
#pragma once

#include <string>
#include <vector>

#include "store/record_data.h"

namespace taiyi {

class MRecordBase;

// The case a comment file stem names: name, year, month, day, hour and minute (as a solar
// date: the name does not tell a lunar one), category 临时保存, the stem as its comment file.
// False when the stem is not of that form or the moment does not exist.
bool CaseFromCommentStem(const std::string& stem, TRecordData& record);

struct RebuildReport {
  int rebuilt = 0;
  std::vector<std::string> skipped;  // file names that carry no name and moment
};

// Adds a case for every plain comment file that no case names (with the exclusive lock,
// after finishing what programs that died left).  The store was opened with its missing
// tables made (MRecordBase::LostDatabase::kMakeAnew).  False with LastMessage set when it
// could not run; the cases of a failed run are not added.
bool RebuildCasesFromComments(MRecordBase& store, RebuildReport& report);

// What the window and the command line say about a rebuild.
std::string RebuildMessage(const RebuildReport& report);

}  // namespace taiyi
