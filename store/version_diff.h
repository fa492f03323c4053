// What changed between two states of a case, as its history shows it: the fields whose
// stored value differs, and the comment's plain text line by line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/record_data.h"

namespace taiyi {

struct FieldChange {
  std::string label;  // the field's Chinese name
  std::string before;
  std::string after;
};

// The fields of the case that differ (the comment, its file name and the id aside), in the
// order of the case table's columns.
std::vector<FieldChange> ChangedFields(const TRecordData& before, const TRecordData& after);

enum class LineMark { kSame, kRemoved, kAdded };
struct DiffLine {
  LineMark mark = LineMark::kSame;
  std::string text;
};

// The lines of the text after against the text before ("\n" ends a line), in reading
// order: the longest run of common lines kept, the rest marked removed or added.
std::vector<DiffLine> DiffLines(std::string_view before, std::string_view after);

}  // namespace taiyi
