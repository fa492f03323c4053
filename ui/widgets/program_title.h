// The program's title: the main window's caption and the title of plain message boxes.
#pragma once

#include "program_version.h"

namespace taiyi {

inline constexpr char kProgramTitle[] = "墨衡太乙神数 " TAIYI_VERSION;

}  // namespace taiyi
