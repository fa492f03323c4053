// The reverse search of the command-line program: the first moment from a start year whose
// four pillars are the ones given.  Years are typed and printed as users write them.
#include <climits>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "calendar/date_service.h"
#include "calendar/ganzhi_names.h"
#include "calendar/pillar_search.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_fields.h"
#include "cli/reverse_pillars.h"
#include "cli/user_years.h"

namespace taiyi::cli {
namespace {

// Stem and branch numbers of a two-character pillar name such as "甲子"; the pair need not
// exist (甲丑 reads as stem 1, branch 2).
struct StemBranch {
  int stem = 0;
  int branch = 0;
};

// Tries every stem name as a prefix; a later match overwrites an earlier one. What follows the
// stem must equal one branch name exactly. Returns nothing when no stem matches or the remainder
// is not a branch, so trailing characters or a lone stem make the name unreadable.
std::optional<StemBranch> ReadStemBranch(const std::string& text) {
  std::optional<int> stem, branch;
  for (int s = 0; s < 10; ++s) {
    if (text.rfind(kStemNames[s], 0) == 0) stem = s;
  }
  if (!stem) return std::nullopt;
  const std::string rest = text.substr(kStemNames[*stem].size());
  for (int b = 0; b < 12; ++b) {
    if (rest == kBranchNames[b]) branch = b;
  }
  if (!branch) return std::nullopt;
  return StemBranch{*stem, *branch};
}

}  // namespace

PillarsMoment FindPillarsMoment(const std::string names[4], int fromYear) {
  static constexpr PillarSlot kSlots[4] = {PillarSlot::kYear, PillarSlot::kMonth, PillarSlot::kDay,
                                           PillarSlot::kHour};
  PillarsMoment out;
  StemBranch read[4];
  for (int i = 0; i < 4; ++i) {
    const std::optional<StemBranch> p = ReadStemBranch(names[i]);
    if (!p) {
      out.badForm = i;
      return out;
    }
    // A stem and branch whose numbers differ in parity never form a pillar. Such a pair is
    // readable, so it is reported as no such pillar for its slot rather than as a bad form.
    // Example: stem 0 with branch 1 gives 0 against 1 and fails.
    if (p->stem % 2 != p->branch % 2) {
      out.error = NoSuchPillarMessage(kSlots[i]);
      return out;
    }
    read[i] = *p;
  }
  // The month and hour stems follow from the year and day stems.
  if (read[1].stem != MonthStemOf(read[0].stem, read[1].branch)) {
    // The month stem is fixed by the year stem and the month branch. A typed month stem that
    // differs makes the month pillar impossible for that year.
    out.error = NoSuchPillarMessage(PillarSlot::kMonth);
    return out;
  }
  if (read[3].stem != HourStemOf(read[2].stem, read[3].branch)) {
    out.error = NoSuchPillarMessage(PillarSlot::kHour);
    return out;
  }
  // The start year is checked only after all four names, so a bad name is reported before a bad
  // year. StoredYearOf converts the typed year, which has no year 0, to the year the search uses.
  const std::optional<int> start =
      IsValidStartYear(fromYear) ? StoredYearOf(fromYear) : std::nullopt;
  if (!start) {
    out.error = kStartYearMessage;
    return out;
  }
  // Only the year and day stems are passed along with the four branches. The month and hour stems
  // were just shown to follow from them.
  const PillarBuild built = BuildTargetPillars(
      {read[0].stem, read[0].branch, read[1].branch, read[2].stem, read[2].branch, read[3].branch});
  MYiDateEx service;
  // The search runs forward from the stored start year. An empty result keeps moment unset and
  // sets kNoPillarMatchMessage.
  out.moment = FindPillarMoment(service, *start, *built.pillars);
  if (!out.moment) out.error = kNoPillarMatchMessage;
  return out;
}

Json PillarsMomentJson(const std::string names[4], int fromYear, const YiDate& moment) {
  Json doc;
  doc["pillars"] = {{"year", names[0]}, {"month", names[1]}, {"day", names[2]}, {"hour", names[3]}};
  doc["from"] = fromYear;
  AddMoment(doc, moment);
  return doc;
}

namespace {

int RunReverse(const std::string names[4], int fromYear, bool json) {
  const PillarsMoment found = FindPillarsMoment(names, fromYear);
  // An unreadable name exits with 2 after naming it on stderr. An impossible pillar, a bad start
  // year or no match goes through Fail; success prints the moment and returns 0.
  if (found.badForm >= 0) {
    std::cerr << "不是干支: " << Shown(names[found.badForm])
              << "（应为一个天干加一个地支，如 甲子）\n";
    return 2;
  }
  if (!found.moment) return Fail(found.error);
  const YiDate& m = *found.moment;
  if (json)
    PrintJson(PillarsMomentJson(names, fromYear, m));
  else
    std::cout << MomentText(m.year, m.month, m.day, m.hour, m.minute) << "\n";
  return 0;
}

// The option values live in shared_ptrs captured by both the callback and the run closure, so they
// outlive this registration lambda. The start year defaults to 1950.
CommandRegistrar registrar{
    25, [](CLI::App& app, CliContext& ctx) {
      auto* sub = app.add_subcommand("reverse-pillars", "反推四柱：从起始年起第一个符合四柱的时刻");
      auto names = std::make_shared<std::array<std::string, 4>>();
      auto from = std::make_shared<int>(1950);
      auto json = std::make_shared<bool>(false);
      sub->add_option("YEAR", (*names)[0], "年柱，如 甲辰")->required();
      sub->add_option("MONTH", (*names)[1], "月柱")->required();
      sub->add_option("DAY", (*names)[2], "日柱")->required();
      sub->add_option("HOUR", (*names)[3], "时柱")->required();
      sub->add_option("--from", *from, "从这一年起找（默认 1950）")
          ->check(WholeNumber(INT_MIN, INT_MAX));
      AddJsonFlag(sub, *json);
      sub->callback([&ctx, names, from, json] {
        ctx.run = [names, from, json] { return RunReverse(names->data(), *from, *json); };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
