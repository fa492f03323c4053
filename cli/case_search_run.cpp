/*
 * Runs a case search in up to two stages: a condition search of the stored fields and a chart
 * search. When a chart search is asked for, the condition stage runs only if a condition was
 * given, and both id lists are then intersected.
 */
#include "cli/case_search_run.h"

#include <algorithm>
#include <iterator>

#include "cli/chart_options.h"
#include "store/chart_case_search.h"

namespace taiyi::cli {
namespace {

// Any condition of the conditional search given (else it would pass every case).
bool HasCaseConditions(const SearchDialogInput& in) {
  // With none of these set, a chart search skips the condition stage, which would otherwise pass
  // every case.
  return in.sexItem != 0 || in.provinceItem != 0 || !in.yearFrom.empty() || !in.name.empty() ||
         !in.className.empty() || !in.comment.empty();
}

}  // namespace

bool SearchCases(MRecordBase& store, const AppFolder& folder, const CaseSearch& search,
                 std::vector<std::int32_t>& ids, std::string& error) {
  ids.clear();
  SearchConditions conditions;
  const SearchInputCheck check = ReadSearchInput(search.input, store.PrimaryId(), conditions);
  if (!check.ok) {
    error = check.message;
    return false;
  }
  const bool caseConditions = HasCaseConditions(search.input);
  if (!search.chart || caseConditions) SearchByConditions(store, conditions, ids);
  if (!search.chart) return true;
  ChartSettings settings = ReadChartSettings(folder.Dat() + "set.ini");
  if (!ApplySettingOverrides(search.sets, settings, error)) return false;
  std::vector<std::int32_t> charted;
  SearchByChart(store, settings, search.chartConditions, charted);
  if (caseConditions) {
    std::vector<std::int32_t> both;
    // set_intersection needs both id lists sorted in ascending order.
    std::set_intersection(ids.begin(), ids.end(), charted.begin(), charted.end(),
                          std::back_inserter(both));
    charted = std::move(both);
  }
  ids = std::move(charted);
  return true;
}

}  // namespace taiyi::cli
