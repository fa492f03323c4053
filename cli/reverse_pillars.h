// The reverse search of the four pillars: the first moment from a start year whose year,
// month, day and hour pillars are the ones named (such as 甲辰 丙寅 戊午 壬子).
#pragma once

#include <optional>
#include <string>

#include "calendar/yi_date.h"
#include "cli/json_output.h"

namespace taiyi::cli {

struct PillarsMoment {
  std::optional<YiDate> moment;  // the moment found
  int badForm = -1;              // the index of a name that is no stem and branch
  std::string error;  // the program's message when the pillars cannot be, or none is found
};

// fromYear is typed as users write it (no year 0).
PillarsMoment FindPillarsMoment(const std::string names[4], int fromYear);

// {"pillars", "from", "date", "time", "iso"}: the search and the moment it found.
Json PillarsMomentJson(const std::string names[4], int fromYear, const YiDate& moment);

}  // namespace taiyi::cli
