#include "store/share_statistics.h"

#include <algorithm>
#include <cmath>

namespace taiyi {
namespace {

constexpr double kZ95 = 1.959963984540054;  // the 97.5 % point of the standard normal

// log of the binomial probability of k successes in n trials with share p (0 < p < 1).
double LogProbability(std::int64_t k, std::int64_t n, double p) {
  const double kd = static_cast<double>(k), nd = static_cast<double>(n);
  return std::lgamma(nd + 1) - std::lgamma(kd + 1) - std::lgamma(nd - kd + 1) + kd * std::log(p) +
         (nd - kd) * std::log1p(-p);
}

// The sum of the probabilities of k, k+step, k+2·step … within 0..n, walking away from the
// mode (the terms only shrink), stopped once a term no longer changes the sum.
double TailFrom(std::int64_t k, std::int64_t n, double p, int step) {
  if (k < 0 || k > n) return 0;
  double term = std::exp(LogProbability(k, n, p));
  double sum = 0;
  const double odds = p / (1 - p);
  while (term > 0 && k >= 0 && k <= n) {
    sum += term;
    if (term < sum * 1e-17) break;
    // P(k+1) / P(k) = (n-k)/(k+1) · p/(1-p), and its inverse for a step down.
    const double kd = static_cast<double>(k), nd = static_cast<double>(n);
    term *= step > 0 ? (nd - kd) / (kd + 1) * odds : kd / (nd - kd + 1) / odds;
    k += step;
  }
  return sum;
}

}  // namespace

ShareInterval WilsonInterval(std::int64_t successes, std::int64_t trials) {
  if (trials <= 0) return {};
  const double n = static_cast<double>(trials);
  const double p = static_cast<double>(successes) / n;
  const double z2 = kZ95 * kZ95;
  const double denominator = 1 + z2 / n;
  const double centre = (p + z2 / (2 * n)) / denominator;
  const double half = kZ95 / denominator * std::sqrt(p * (1 - p) / n + z2 / (4 * n * n));
  return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

double BinomialTwoSidedP(std::int64_t observed, std::int64_t trials, double expected) {
  if (trials <= 0) return 1;
  if (expected <= 0) return observed == 0 ? 1 : 0;
  if (expected >= 1) return observed == trials ? 1 : 0;
  const std::int64_t n = trials, x = observed;
  // The mode of Binomial(n, p): the outcomes fall away from it on both sides.
  const std::int64_t mode =
      std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor((n + 1) * expected)), 0, n);
  const double limit = LogProbability(x, n, expected) + std::log1p(1e-7);
  if (x == mode) return 1;
  // The outcomes on the far side of the mode fall away from it monotonically: a binary search
  // finds where they become no more likely than x.
  if (x < mode) {
    std::int64_t lo = mode, hi = n + 1;  // the smallest k in mode..n with log P(k) <= limit
    while (lo < hi) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      if (LogProbability(mid, n, expected) <= limit)
        hi = mid;
      else
        lo = mid + 1;
    }
    return std::min(1.0, TailFrom(x, n, expected, -1) + TailFrom(lo, n, expected, +1));
  }
  std::int64_t lo = -1, hi = mode;  // the largest k in 0..mode with log P(k) <= limit
  while (lo < hi) {
    const std::int64_t mid = hi - (hi - lo) / 2;
    if (LogProbability(mid, n, expected) <= limit)
      lo = mid;
    else
      hi = mid - 1;
  }
  return std::min(1.0, TailFrom(x, n, expected, +1) + TailFrom(lo, n, expected, -1));
}

}  // namespace taiyi
