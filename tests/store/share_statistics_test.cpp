#include "store/share_statistics.h"

#include <gtest/gtest.h>

namespace taiyi {
namespace {

// Reference p-values: the definition summed in exact rational arithmetic (Python fractions:
// every outcome k with P(k) <= P(observed)·(1 + 1e-7)); 3 of 10 at 1/2 is by hand
// (1 + 10 + 45 + 120) · 2 / 1024.
TEST(ShareStatistics, BinomialTwoSidedPMatchesTheExactSum) {
  const struct {
    std::int64_t observed, trials;
    double expected, p;
  } cases[] = {
      {3, 10, 0.5, 0.34375},
      {0, 10, 0.5, 0.001953125},
      {7, 20, 0.2, 0.09822172861346873},
      {2, 100, 0.1, 0.003923445517651248},
      {50, 100, 0.5, 1.0},
      {120, 1000, 0.1, 0.039607719641630436},
      {130, 2000, 0.05, 0.002889240477245148},
      {0, 30, 0.05, 0.40245995079597713},
      {9, 9, 0.9, 1.0},
      {1, 3, 1.0 / 3, 1.0},  // the two modes 0 and 1 tie
      {1080, 20000, 0.05, 0.0103611297194358},
      {930, 20000, 0.05, 0.023122621301102975},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(BinomialTwoSidedP(c.observed, c.trials, c.expected), c.p, c.p * 1e-9 + 1e-15)
        << c.observed << " of " << c.trials << " at " << c.expected;
}

TEST(ShareStatistics, BinomialEdgesAndLargeCounts) {
  EXPECT_EQ(BinomialTwoSidedP(0, 0, 0.3), 1.0);
  EXPECT_EQ(BinomialTwoSidedP(0, 50, 0.0), 1.0);  // a feature that never occurs, not seen
  EXPECT_EQ(BinomialTwoSidedP(1, 50, 0.0), 0.0);  // … and seen: impossible under the base
  EXPECT_EQ(BinomialTwoSidedP(50, 50, 1.0), 1.0);
  EXPECT_EQ(BinomialTwoSidedP(49, 50, 1.0), 0.0);
  // A fair share is symmetric, and a count far out in a large archive is tiny but not
  // negative or NaN.
  EXPECT_NEAR(BinomialTwoSidedP(49700, 100000, 0.5), BinomialTwoSidedP(50300, 100000, 0.5), 1e-12);
  const double far = BinomialTwoSidedP(9000, 100000, 0.05);
  EXPECT_GE(far, 0.0);
  EXPECT_LT(far, 1e-100);
}

// Reference intervals: the roots of (x/n − p)² = z² p (1 − p) / n solved for p (z = 1.96…);
// 8 of 10 → 0.490 … 0.943 as the textbooks give it.
TEST(ShareStatistics, WilsonIntervalMatchesTheQuadraticRoots) {
  const struct {
    std::int64_t successes, trials;
    double low, high;
  } cases[] = {
      {8, 10, 0.4901624715366418, 0.9433178485456247},
      {0, 10, 0.0, 0.2775327998628892},
      {10, 10, 0.7224672001371114, 1.0},
      {1, 4, 0.045587260809700575, 0.6993581574175981},
      {57, 200, 0.22695003004617292, 0.35115346029605166},
  };
  for (const auto& c : cases) {
    const ShareInterval i = WilsonInterval(c.successes, c.trials);
    EXPECT_NEAR(i.low, c.low, 1e-12) << c.successes << " of " << c.trials;
    EXPECT_NEAR(i.high, c.high, 1e-12) << c.successes << " of " << c.trials;
  }
  const ShareInterval none = WilsonInterval(0, 0);
  EXPECT_EQ(none.low, 0.0);
  EXPECT_EQ(none.high, 1.0);
}

}  // namespace
}  // namespace taiyi
