// taiyi-cli case stats: what came of the judgements feature by feature, and what is unusual
// about the charts of a category (or of the cases of a sex or of years) against the base
// rates of their kind over their years.
#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/case_store_access.h"
#include "cli/chart_options.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/user_years.h"
#include "store/statistics_export.h"

namespace taiyi::cli {
namespace {

// share is a fraction, not a percent: 0.256 prints as "25.6%".
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f%%", share * 100);
  return text;
}

// An interval with low 0.1 and high 0.35 prints as "10.0%–35.0%".
std::string Range(const ShareInterval& i) {
  return Percent(i.low) + "–" + Percent(i.high);
}

// The format must take exactly one double. Output longer than 31 characters is cut off by
// snprintf.
std::string Fixed(double v, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// Prints the judgement table first. A feature with no settled judgements shows a dash for both
// rates, and TooFew appends kTooFew. The base-rate section follows only when s.compared is set.
void PrintText(const ArchiveStatistics& s) {
  std::cout << "判断：" << s.judgements << " 条，已验 " << s.settled << " 条。" << kIntervalMethod
            << "。\n";
  if (!s.features.empty())
    std::cout << "特征\t已验\t应验\t部分应验\t未应验\t待验\t应验率（严格）\t应验率（宽松）\n";
  for (const FeatureJudgementStats& f : s.features) {
    std::cout << f.caption << '\t' << f.Settled() << '\t' << f.held << '\t' << f.partly << '\t'
              << f.failed << '\t' << f.pending << '\t';
    if (f.Settled() == 0)
      std::cout << "—\t—";
    else
      std::cout << Range(f.strict) << '\t' << Range(f.lenient);
    if (f.TooFew()) std::cout << '\t' << kTooFew;
    std::cout << '\n';
  }
  if (!s.compared) return;
  std::cout << "\n基准比较：" << s.cases << " 个案例";
  if (s.uncharted > 0) std::cout << "（其中 " << s.uncharted << " 个无法排盘）";
  std::cout << "。p 值：" << kBinomialMethod << "。\n";
  for (const KindRepresentation& k : s.kinds) {
    // The note on multiple comparisons multiplies the number of tested features by 0.05. With 20
    // features it says about 1 would reach p < 0.05 even if there were no real difference.
    std::cout << '\n'
              << ChartKindTitle(k.kind) << ' ' << k.cases << " 例，" << YearText(k.fromYear) << "–"
              << YearText(k.toYear) << " 年；基准 " << k.baseCharts << " 盘；检验特征 "
              << k.features.size() << " 个（多重比较：即使全无差异，也约有 "
              << Fixed(k.features.size() * 0.05, "%.0f") << " 个 p < 0.05）\n";
    std::cout << "特征\t实际\t期望\t比值\tp值\n";
    for (const FeatureRepresentation& f : k.features) {
      // A ratio that is not finite, such as one over an expected count of zero, prints as a dash.
      const double ratio = f.Ratio();
      std::cout << f.caption << '\t' << f.observed << '\t' << Fixed(f.expected, "%.2f") << '\t'
                << (std::isfinite(ratio) ? Fixed(ratio, "%.2f") : "—") << '\t'
                << Fixed(f.pValue, "%.3g") << '\n';
    }
  }
}

struct StatsOptions {
  std::string family;
  std::vector<std::string> categories;
  std::vector<std::string> years;
  bool male = false, female = false;
  bool json = false, csv = false;
};

int RunStats(const CliContext& ctx, const StatsOptions& o) {
  StatisticsFilter filter;
  filter.family = o.family;
  filter.categories = o.categories;
  // Sex is coded 0 for any, 1 for male and 2 for female; the two flags exclude each other.
  filter.sex = o.male ? 1 : o.female ? 2 : 0;
  if (!o.years.empty()) {
    // The --years check already accepted both values as whole numbers in int range. StoredYearOf
    // turns typed years into stored ones, and a year it cannot map fails with kYearOutOfRange.
    const std::optional<int> from = StoredYearOf(std::stoi(o.years[0]));
    const std::optional<int> to = StoredYearOf(std::stoi(o.years[1]));
    if (!from || !to) return Fail(kYearOutOfRange);
    // A reversed range is refused. Equal start and end years select that single year.
    if (*to < *from) return Fail("结束年必须大于或等于起始年");
    filter.yearOn = true;
    filter.yearFrom = *from;
    filter.yearTo = *to;
  }
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // An unknown category fails before any statistics are computed.
  if (const std::string missing = MissingCategory(store, o.categories); !missing.empty())
    return Fail(missing);
  // Chart settings come from set.ini in the folder's dat directory. They decide how each case's
  // chart is cast for the statistics.
  const ChartSettings settings = ReadChartSettings(folder.Dat() + "set.ini");
  ArchiveStatistics s;
  if (!ComputeArchiveStatistics(store, settings, filter, filter.LimitsCases(), s))
    return Fail(store.LastMessage());
  if (o.json)
    std::cout << StatisticsJsonText(s, filter);
  else if (o.csv)
    std::cout << StatisticsCsv(s);
  else
    PrintText(s);
  return 0;
}

CommandRegistrar reg{
    46, [](CLI::App& app, CliContext& ctx) {
      CLI::App* cmd = app.get_subcommand("case");
      auto* stats = cmd->add_subcommand(
          "stats", "判断的应验统计（按盘面特征）；给出类别、性别或年份时再与同类盘的基准比例比较");
      // Static, so that the references bound to the options outlive this registration lambda.
      static StatsOptions o;
      stats
          ->add_option("--by", o.family,
                       "只看一族特征：局 遁 门 条件 格局 神 主算 客算 定算"
                       "（流年·条件 等为流盘特征）")
          ->check(OneOf(StatisticsFamilies()));
      stats->add_option("--category", o.categories, "只看这些类别的案例（须是已有的类别）")
          ->check(Utf8Text());
      auto* maleOpt = stats->add_flag("--male", o.male, "只看男命");
      stats->add_flag("--female", o.female, "只看女命")->excludes(maleOpt);
      stats->add_option("--years", o.years, "起始年 结束年，都包括在内（-120 即公元前 120 年）")
          ->expected(2)
          ->check(WholeNumber(INT_MIN, INT_MAX));
      auto* jsonOpt = AddJsonFlag(stats, o.json);
      stats->add_flag("--csv", o.csv, "输出 CSV 表")->excludes(jsonOpt);
      stats->callback([&ctx] { ctx.run = [&ctx] { return RunStats(ctx, o); }; });
    }};

}  // namespace
}  // namespace taiyi::cli
