// taiyi-cli case search | find: the conditional and the fuzzy case search from the command
// line, one line per found case.
#include <algorithm>
#include <climits>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "chart/places.h"
#include "cli/case_json.h"
#include "cli/case_search_run.h"
#include "cli/case_store_access.h"
#include "cli/chart_condition_options.h"
#include "cli/chart_options.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/user_years.h"
#include "platform/gbk.h"
#include "store/case_schema.h"
#include "store/case_search.h"
#include "store/chart_case_search.h"
#include "store/record_base.h"

namespace taiyi::cli {
namespace {

// One line per found case; with json one JSON line each.  When none was found stdout stays
// empty and the text none goes to stderr.
int PrintFound(MRecordBase& store, const std::vector<std::int32_t>& ids, const char* none,
               bool json) {
  // An empty result leaves stdout empty and exits with 0. In text mode the none message goes to
  // stderr; JSON mode prints nothing at all.
  if (ids.empty()) {
    if (!json) std::cerr << none << "\n";
    return 0;
  }
  // One date service is created per call and shared by the JSON of every found case.
  MYiDateEx dates;
  ForEachCase(store, ids, [&](const TRecordData& r) {
    if (json)
      PrintJsonLine(CaseJson(r, dates));
    else
      std::cout << r.id << "\t" << CaseCaption(r) << "\n";
  });
  return 0;
}

// Holds the values bound to the search options. exactCount only counts the --exact flags; the
// parse-order walk in the callback decides which field each flag applies to.
struct SearchOptions {
  CaseSearch search;
  std::vector<std::string> years;
  std::string province;
  bool male = false, female = false;
  int exactCount = 0;
  bool json = false;
  bool chart = false;
  ConditionOptions conditions;
  ChartOptions settings;  // --set
};

CommandRegistrar reg{
    42, [](CLI::App& app, CliContext& ctx) {
      CLI::App* cmd = app.get_subcommand("case");

      auto* search = cmd->add_subcommand("search", "找出符合全部条件的案例");
      // Static, so that the references bound by add_option stay valid after this lambda returns.
      // The run closure reads it when the command runs.
      static SearchOptions o;
      auto* nameOpt =
          search->add_option("--name", o.search.input.name, "姓名中的文字")->check(Utf8Text());
      auto* classOpt = search->add_option("--category", o.search.input.className, "类别中的文字")
                           ->check(Utf8Text());
      auto* exactOpt = search->add_flag("--exact", o.exactCount,
                                        "紧挨在前的 --name 或 --category 须完全相同"
                                        "（英文字母不分大小写）");
      search->add_option("--comment", o.search.input.comment, "评语中的关键字")->check(Utf8Text());
      auto* maleOpt = search->add_flag("--male", o.male, "只要男命");
      search->add_flag("--female", o.female, "只要女命")->excludes(maleOpt);
      search->add_option("--years", o.years, "起始年 结束年，都包括在内（-120 即公元前 120 年）")
          ->expected(2)
          ->check(WholeNumber(INT_MIN, INT_MAX));
      search->add_option("--province", o.province, "省份表中的省份")
          ->check(OneOf(std::vector<std::string>(kProvinces.begin(), kProvinces.end())));
      AddJsonFlag(search, o.json);
      search->add_flag("--chart", o.chart,
                       "再按存储的内容排每个案例的盘，"
                       "留下符合下面盘面条件的");
      AddConditionOptions(search, o.conditions);
      AddSettingOptions(search, o.settings);
      search->callback([&ctx, search, nameOpt, classOpt, exactOpt] {
        o.search.chartConditions = ReadConditionOptions(o.conditions);
        o.search.chart = o.chart;
        o.search.sets = o.settings.sets;
        // Chart conditions given without --chart are a usage error, raised while the command line
        // is parsed.
        if (!o.chart && !o.search.chartConditions.Empty())
          throw CLI::ValidationError("--chart", "图盘条件需与 --chart 一起使用");
        // Walks the options in the order they were typed; each --exact applies to the latest
        // --name or --category before it. Example: "--category 命 --name 张 --exact" sets only
        // nameExact, and "--exact --name 张" fails because nothing precedes --exact.
        const CLI::Option* last = nullptr;
        for (const CLI::Option* opt : search->parse_order()) {
          if (opt == nameOpt || opt == classOpt) last = opt;
          if (opt != exactOpt) continue;
          if (!last) throw CLI::ValidationError("--exact", "须紧跟在 --name 或 --category 之后");
          (last == nameOpt ? o.search.input.nameExact : o.search.input.classExact) = true;
        }
        // --years takes exactly two values, so when any are present both indexes exist. The first
        // is the start of the range and the second its end.
        if (!o.years.empty()) {
          o.search.input.yearFrom = o.years[0];
          o.search.input.yearTo = o.years[1];
        }
        // Sex is coded 0 for any, 1 for male and 2 for female; --female excludes --male, so the
        // two are never set together.
        o.search.input.sexItem = o.male ? 1 : o.female ? 2 : 0;
        // The province item is the 1-based position in kProvinces, with 0 meaning none was given.
        // Example: the third listed province gives 3. The OneOf check ensures that a given name
        // matches an entry.
        o.search.input.provinceItem = 0;
        for (std::size_t i = 0; i < kProvinces.size(); ++i)
          if (kProvinces[i] == o.province) o.search.input.provinceItem = static_cast<int>(i) + 1;
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          std::vector<std::int32_t> ids;
          std::string error;
          if (!SearchCases(store, folder, o.search, ids, error)) return Fail(error);
          return PrintFound(store, ids, kSearchNothingFound, o.json);
        };
      });

      auto* find = cmd->add_subcommand("find", "找出含有全部关键字的案例");
      // Static for the same lifetime reason as the search options.
      static std::vector<std::string> keywords;
      static bool findJson = false;
      AddJsonFlag(find, findJson);
      find->add_option("KEYWORD", keywords,
                       "关键字：姓名、男/女、地点、类别、1990年、5月、"
                       "12日、子时或评语中的词")
          ->required()
          ->check(Utf8Text());
      find->callback([&ctx] {
        ctx.run = [&ctx] {
          MRecordBase store;
          AppFolder folder;
          if (!OpenStore(ctx, store, folder)) return 1;
          std::string input;
          // The arguments are joined with spaces and split again by SplitKeywords, so a single
          // argument holding several spaced words yields several keywords. If nothing is left, the
          // command fails with kMsgNoKeywords.
          for (const std::string& word : keywords) input += word + ' ';
          const std::vector<std::string> split = SplitKeywords(input);
          if (split.empty()) return Fail(kMsgNoKeywords);
          std::vector<std::int32_t> ids;
          FuzzySearch(store, split, ids);
          return PrintFound(store, ids, kFuzzyNothingFound, findJson);
        };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
