#include "store/case_linked_tables.h"

#include <array>

namespace taiyi {

namespace {

// One line per table; the store makes each when it opens a file that lacks it.
constexpr std::array<CaseLinkedTable, 0> kTables{};

}  // namespace

std::span<const CaseLinkedTable> CaseLinkedTables() {
  return kTables;
}

}  // namespace taiyi
