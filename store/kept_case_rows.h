// A case row kept beside the case table (in the trash, or as an earlier version): every
// column of case_data but the id, under the same names, written and read back as a case.
#pragma once

#include <cstdint>
#include <string>

#include "store/record_data.h"
#include "store/record_values.h"
#include "store/sqlite_connection.h"

namespace taiyi {

// "name, sex, …, remarkText": the kept columns in case_data's order.
const std::string& KeptCaseColumns();
// "?, ?, …": one parameter per kept column.
const std::string& KeptCaseParameters();
// The kept columns' values of the record, in the order of KeptCaseColumns.
SqlParams KeptCaseValues(const TRecordData& record);
// A whole-number column of a row read by Query; 0 when it is missing or no number.
std::int64_t IntegerColumn(const TMapValue& row, const std::string& column);
// The case a kept row holds, given the id.
TRecordData KeptCaseFromRow(const TMapValue& row, int id);

}  // namespace taiyi
