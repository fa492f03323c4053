// The statistics of a small fixture archive against counts made here independently: the
// judgements tallied by hand, the cases' features counted from their own charts, the
// p-values summed outcome by outcome.
#include "store/archive_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "calendar/date_service.h"
#include "chart/chart_computation.h"
#include "chart/feature_keys.h"
#include "platform/file_util.h"
#include "store/base_rate_cache.h"
#include "store/case_schema.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

constexpr char kFamous[] = "政界名人";
constexpr char kFamily[] = "家人";

class Archive {
 public:
  Archive() {
    CreateDirs(dir_.path() + "dat");
    CreateDirs(dir_.path() + "TaiYi_f");
    EXPECT_EQ(store.Open(CaseDatabasePath(dir_.path()), dir_.path(), false), 0);
  }
  int Add(const std::string& category, int year, int month, int day, bool male) {
    TRecordData r;
    r.kind = ChartKind::kDay;
    r.name = "甲";
    r.SetDate({static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
               12, 0});
    r.male = male;
    r.className = category;
    const int id = store.AddCase(r);
    EXPECT_GT(id, 0) << store.LastMessage();
    requests[id] = r;
    return id;
  }
  void Judge(int caseId, const std::string& key, int state) {
    Judgement j;
    j.caseId = caseId;
    j.text = "判断";
    j.basis = {key};
    j.state = state;
    if (state != kJudgementPending) j.settledOn = "2024-01-01";
    ASSERT_GT(AddJudgement(store, j), 0) << store.LastMessage();
  }
  std::string CachePath() const { return BaseRateCachePath(CaseDatabasePath(dir_.path())); }

 private:
  test::TempDir dir_;

 public:
  MRecordBase store;
  std::map<int, ChartRequest> requests;
};

// Six day charts of one category (2000–2001), three of another; judgements on 遁:阳遁 and
// 局:12 in every state.
class ArchiveStatisticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const int dates[6][3] = {{2000, 3, 1}, {2000, 7, 9},  {2000, 11, 20},
                             {2001, 2, 2}, {2001, 6, 15}, {2001, 12, 30}};
    for (int i = 0; i < 6; ++i)
      famous.push_back(a.Add(kFamous, dates[i][0], dates[i][1], dates[i][2], i % 2 == 0));
    for (int i = 0; i < 3; ++i) family.push_back(a.Add(kFamily, 1995 + i, 4, 4, true));
    const int yang[] = {kJudgementHeld,   kJudgementHeld,   kJudgementHeld,   kJudgementPartly,
                        kJudgementFailed, kJudgementFailed, kJudgementPending};
    for (int i = 0; i < 7; ++i) a.Judge(famous[i % 6], "遁:阳遁", yang[i]);
    a.Judge(famous[0], "局:12", kJudgementHeld);
    a.Judge(famous[1], "局:12", kJudgementFailed);
    a.Judge(family[0], "遁:阳遁", kJudgementFailed);
    a.Judge(family[1], "遁:阳遁", kJudgementFailed);
  }
  Archive a;
  std::vector<int> famous, family;
};

StatisticsFilter Categories(std::vector<std::string> names) {
  StatisticsFilter f;
  f.categories = std::move(names);
  return f;
}

StatisticsFilter Family(std::string family) {
  StatisticsFilter f;
  f.family = std::move(family);
  return f;
}

const FeatureJudgementStats* Find(const ArchiveStatistics& s, const std::string& key) {
  for (const FeatureJudgementStats& f : s.features)
    if (f.key == key) return &f;
  return nullptr;
}

// Wilson references: the roots of (x/n − p)² = z² p (1 − p) / n, solved in Python.
TEST_F(ArchiveStatisticsTest, JudgementsByFeatureWithIntervalsAndFilters) {
  const struct {
    StatisticsFilter filter;
    int judgements, held, partly, failed, pending;
    ShareInterval strict, lenient;
  } cases[] = {
      {{},
       11,
       3,
       1,
       4,
       1,
       {0.13684428582359737, 0.6942576053973727},
       {0.2152160622138776, 0.7847839377861224}},
      {Categories({kFamous}),
       9,
       3,
       1,
       2,
       1,
       {0.1876163064826505, 0.8123836935173495},
       {0.29999331513839206, 0.9032285888942195}},
  };
  for (const auto& c : cases) {
    ArchiveStatistics s;
    ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, c.filter, false, s)) << a.store.LastMessage();
    EXPECT_EQ(s.judgements, c.judgements);
    EXPECT_EQ(s.settled, c.judgements - 1);
    EXPECT_FALSE(s.compared);
    const FeatureJudgementStats* yang = Find(s, "遁:阳遁");
    ASSERT_NE(yang, nullptr);
    EXPECT_EQ(yang->caption, "阳遁");
    EXPECT_EQ(yang->held, c.held);
    EXPECT_EQ(yang->partly, c.partly);
    EXPECT_EQ(yang->failed, c.failed);
    EXPECT_EQ(yang->pending, c.pending);
    EXPECT_FALSE(yang->TooFew());
    EXPECT_NEAR(yang->strict.low, c.strict.low, 1e-12);
    EXPECT_NEAR(yang->strict.high, c.strict.high, 1e-12);
    EXPECT_NEAR(yang->lenient.low, c.lenient.low, 1e-12);
    EXPECT_NEAR(yang->lenient.high, c.lenient.high, 1e-12);
    const FeatureJudgementStats* ju = Find(s, "局:12");
    ASSERT_NE(ju, nullptr);
    EXPECT_EQ(ju->Settled(), 2);
    EXPECT_TRUE(ju->TooFew());
    EXPECT_EQ(s.features.front().key, "遁:阳遁");  // most settled first
  }
  // One family: 局 only.  Women: the cases 2, 4 and 6 of 政界名人, whose judgements on 阳遁
  // held, held in part and failed.  Years: the 家人 cases of the 1990s.
  ArchiveStatistics s;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, Family("局"), false, s));
  ASSERT_EQ(s.features.size(), 1u);
  EXPECT_EQ(s.features[0].key, "局:12");
  StatisticsFilter women;
  women.sex = 2;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, women, false, s));
  const FeatureJudgementStats* yang = Find(s, "遁:阳遁");
  ASSERT_NE(yang, nullptr);
  EXPECT_EQ(yang->held, 1);
  EXPECT_EQ(yang->partly, 1);
  EXPECT_EQ(yang->failed, 1);
  StatisticsFilter nineties;
  nineties.yearOn = true;
  nineties.yearFrom = 1990;
  nineties.yearTo = 1999;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, nineties, false, s));
  EXPECT_EQ(s.judgements, 2);
  EXPECT_EQ(Find(s, "遁:阳遁")->failed, 2);
}

// P(X = k) of Binomial(n, p) summed over every k no more likely than the observed one.
double EnumeratedP(std::int64_t observed, std::int64_t n, double p) {
  std::vector<double> probability(n + 1);
  for (std::int64_t k = 0; k <= n; ++k)
    probability[k] = std::tgamma(n + 1.0) / std::tgamma(k + 1.0) / std::tgamma(n - k + 1.0) *
                     std::pow(p, double(k)) * std::pow(1 - p, double(n - k));
  double sum = 0;
  for (double q : probability)
    if (q <= probability[observed] * (1 + 1e-7)) sum += q;
  return std::min(1.0, sum);
}

TEST_F(ArchiveStatisticsTest, CategoryAgainstTheBaseRatesOfItsYears) {
  ArchiveStatistics s;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, Categories({kFamous}), true, s))
      << a.store.LastMessage();
  ASSERT_TRUE(s.compared);
  EXPECT_EQ(s.cases, 6);
  ASSERT_EQ(s.kinds.size(), 1u);
  const KindRepresentation& day = s.kinds[0];
  EXPECT_EQ(day.kind, ChartKind::kDay);
  EXPECT_EQ(day.fromYear, 2000);
  EXPECT_EQ(day.toYear, 2001);

  // The independent count: each case's own chart, and the day charts of 2000–2001.
  std::map<std::string, std::int64_t> observed;
  MYiDateEx dates;
  for (int id : famous)
    for (const FeatureKey& k :
         FeatureKeysOf(FeaturesOf(ComputeChart(a.requests[id], {}, dates).chart)))
      ++observed[k.key];
  FeatureBaseRates base;
  ASSERT_TRUE(ComputeBaseRates(ChartKind::kDay, 2000, 2001, {}, base));
  EXPECT_EQ(day.baseCharts, base.charts);
  std::map<std::string, std::int64_t> tested = observed;
  for (const auto& [key, n] : base.counts) tested.try_emplace(key, 0);
  EXPECT_EQ(day.features.size(), tested.size());  // every feature either side knows
  double lastP = 0;
  for (const FeatureRepresentation& f : day.features) {
    EXPECT_EQ(f.observed, tested[f.key]) << f.key;
    const double share = double(base.counts[f.key]) / double(base.charts);
    EXPECT_NEAR(f.expected, 6 * share, 1e-9) << f.key;
    EXPECT_NEAR(f.pValue, EnumeratedP(f.observed, 6, share), 1e-9) << f.key;
    EXPECT_GE(f.pValue, lastP);  // smallest p first
    lastP = f.pValue;
  }

  // Remembered: the file is the program's own and a second run reads the same rates.
  std::string bytes;
  ASSERT_TRUE(ReadFile(a.CachePath(), bytes));
  EXPECT_TRUE(bytes.starts_with("taiyi base rates 1\n"));
  ArchiveStatistics again;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, Categories({kFamous}), true, again));
  ASSERT_EQ(again.kinds.size(), 1u);
  EXPECT_EQ(again.kinds[0].baseCharts, day.baseCharts);
  EXPECT_EQ(again.kinds[0].features.size(), day.features.size());

  // A list of cases (a search result) limits the comparison; one family limits the features.
  const std::vector<std::int32_t> ids = {famous[0], famous[1], family[2]};
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, Family("遁"), true, s, {}, &ids));
  EXPECT_EQ(s.cases, 3);
  ASSERT_EQ(s.kinds.size(), 1u);  // day charts of 1997 and 2000
  EXPECT_EQ(s.kinds[0].fromYear, 1997);
  EXPECT_EQ(s.kinds[0].toYear, 2000);
  for (const KindRepresentation& k : s.kinds)
    for (const FeatureRepresentation& f : k.features) EXPECT_EQ(f.family, "遁");
  EXPECT_EQ(s.judgements, 5);  // those of the listed cases: three on the first, two on the second
}

TEST_F(ArchiveStatisticsTest, AForeignFileInPlaceOfTheCacheStaysAsItIs) {
  ASSERT_TRUE(WriteFileAtomic(a.CachePath(), "用户自己的笔记\n"));
  ArchiveStatistics s;
  ASSERT_TRUE(ComputeArchiveStatistics(a.store, {}, Categories({kFamily}), true, s));
  EXPECT_EQ(s.cases, 3);
  std::string bytes;
  ASSERT_TRUE(ReadFile(a.CachePath(), bytes));
  EXPECT_EQ(bytes, "用户自己的笔记\n");
  EXPECT_FALSE(ComputeArchiveStatistics(a.store, {}, {}, true, s, [](double) { return false; }));
  EXPECT_EQ(a.store.LastMessage(), kMsgStatisticsStopped);
}

}  // namespace
}  // namespace taiyi
