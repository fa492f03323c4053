// The conditional case search as `case search` runs it: the conditions of the search dialog,
// and with chart the cases whose stored chart meets the chart conditions as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/selection_conditions.h"
#include "platform/app_folder.h"
#include "store/case_search.h"
#include "store/record_base.h"

namespace taiyi::cli {

struct CaseSearch {
  SearchDialogInput input;
  bool chart = false;  // also chart every case and keep those meeting chartConditions
  ChartConditions chartConditions;
  std::vector<std::string> sets;  // KEY=VALUE overrides of the chart settings
};

// The ids of the found cases, ascending; false with the message when the input is refused.
bool SearchCases(MRecordBase& store, const AppFolder& folder, const CaseSearch& search,
                 std::vector<std::int32_t>& ids, std::string& error);

}  // namespace taiyi::cli
