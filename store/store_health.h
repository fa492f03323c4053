// The health check of the store (检查案例数据): the database's integrity, every case's comment
// file present and readable, comment files that no case names, the size of the tables beside
// the case table (trash, versions, fingerprints), and the age of the last automatic backup;
// each finding with what to do about it.  The check only reads.
#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace taiyi {

class MRecordBase;

struct HealthFinding {
  bool problem = false;  // false: for information only
  std::string text;
  std::string advice;  // empty when there is nothing to do
};

// False, with LastMessage set, when the store cannot be read at all (findings then hold what
// was found before).  now is the moment against which the last backup's age is told.
bool CheckStoreHealth(MRecordBase& store, std::time_t now, std::vector<HealthFinding>& findings);

// The findings as text, one "【问题】…" / "【正常】…" line each with its advice indented below.
std::string HealthReportText(const std::vector<HealthFinding>& findings);

}  // namespace taiyi
