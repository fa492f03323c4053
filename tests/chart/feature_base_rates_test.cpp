#include "chart/feature_base_rates.h"

#include <gtest/gtest.h>

#include <cmath>

#include "calendar/calendar_date.h"
#include "calendar/date_service.h"
#include "chart/chart_computation.h"
#include "chart/chart_features.h"
#include "chart/feature_keys.h"

namespace taiyi {
namespace {

// An independent count: the chart at noon of every day of the years, by feature key.
FeatureBaseRates NoonCharts(ChartKind kind, int fromYear, int toYear,
                            const ChartSettings& settings) {
  FeatureBaseRates out;
  MYiDateEx dates;
  ChartRequest r;
  r.kind = kind;
  const int first = JulianDayNumber(fromYear, 1, 1), last = JulianDayNumber(toYear, 12, 31);
  for (int day = first; day <= last; ++day) {
    const CalendarDateTime c = DateOfJulianDay(day);
    r.SetDate({static_cast<int16_t>(c.year), static_cast<int16_t>(c.month),
               static_cast<int16_t>(c.day), 12, 0});
    r.male = day % 2 == 0;
    const ChartResult chart = ComputeChart(r, settings, dates);
    EXPECT_TRUE(chart.ok) << chart.error;
    ++out.charts;
    for (const FeatureKey& k : FeatureKeysOf(FeaturesOf(chart.chart))) ++out.counts[k.key];
  }
  return out;
}

// With the early 子 hour told apart a day chart begins only at midnight: one chart per day,
// the same as the chart at noon.
TEST(FeatureBaseRates, DayChartsCountEveryDayOnce) {
  ChartSettings settings;
  settings.zishi = true;
  FeatureBaseRates rates;
  ASSERT_TRUE(ComputeBaseRates(ChartKind::kDay, 2000, 2001, settings, rates));
  const FeatureBaseRates noon = NoonCharts(ChartKind::kDay, 2000, 2001, settings);
  EXPECT_EQ(rates.charts, 731);
  EXPECT_EQ(rates.counts, noon.counts);
  EXPECT_NEAR(rates.Share("遁:阳遁") + rates.Share("遁:阴遁"), 1.0, 1e-12);
  EXPECT_EQ(rates.Share("局:73"), 0.0);
}

// A life chart of the day rule changes with the day: the sampled moments give the shares of
// the daily charts within the sampling error (3000 samples: 4 standard errors < 0.04).
TEST(FeatureBaseRates, LifeSamplesSpreadOverTheYears) {
  const ChartSettings settings;
  FeatureBaseRates rates;
  ASSERT_TRUE(ComputeBaseRates(ChartKind::kLife, 1990, 1991, settings, rates, {}, 3000));
  EXPECT_GE(rates.charts, 2900);
  EXPECT_LE(rates.charts, 3000);
  const FeatureBaseRates noon = NoonCharts(ChartKind::kLife, 1990, 1991, settings);
  int compared = 0;
  for (const auto& [key, count] : noon.counts) {
    const double expected = double(count) / double(noon.charts);
    EXPECT_NEAR(rates.Share(key), expected, 0.04) << key;
    ++compared;
  }
  EXPECT_GT(compared, 50);
}

TEST(FeatureBaseRates, StopsWhenAskedAndKeepsEmptyRanges) {
  FeatureBaseRates rates;
  EXPECT_FALSE(
      ComputeBaseRates(ChartKind::kLife, 1900, 2100, {}, rates, [](double) { return false; }));
  EXPECT_TRUE(ComputeBaseRates(ChartKind::kYear, 2001, 2000, {}, rates));
  EXPECT_EQ(rates.charts, 0);
  EXPECT_TRUE(rates.counts.empty());
}

}  // namespace
}  // namespace taiyi
