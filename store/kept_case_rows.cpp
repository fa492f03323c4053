/*
 * Builds, once per run, the list of kept columns and the matching "?" placeholders. Both start at
 * column 1, so the id is left out. KeptCaseValues drops the first value of CaseToValues so that it
 * lines up with them.
 */
#include "store/kept_case_rows.h"

#include <cstdlib>

namespace taiyi {

const std::string& KeptCaseColumns() {
  static const std::string columns = [] {
    std::string s;
    for (int c = 1; c < kCaseColumnCount; ++c)
      s += (c > 1 ? ", " : "") + std::string(kCaseColumns[c]);
    return s;
  }();
  return columns;
}

const std::string& KeptCaseParameters() {
  static const std::string parameters = [] {
    std::string s;
    for (int c = 1; c < kCaseColumnCount; ++c) s += c > 1 ? ", ?" : "?";
    return s;
  }();
  return parameters;
}

SqlParams KeptCaseValues(const TRecordData& record) {
  SqlParams values = CaseToValues(record);
  values.erase(values.begin());
  return values;
}

std::int64_t IntegerColumn(const TMapValue& row, const std::string& column) {
  const auto it = row.find(column);
  // strtoll gives 0 for text with no leading digits and ignores what follows the digits: "12ab"
  // reads as 12.
  return it == row.end() ? 0 : std::strtoll(it->second.c_str(), nullptr, 10);
}

TRecordData KeptCaseFromRow(const TMapValue& row, int id) {
  TRecordData record = ValuesToCase(RowToValues(row));
  // The id is set after conversion, so whatever id the row itself yields is replaced.
  record.id = id;
  return record;
}

}  // namespace taiyi
