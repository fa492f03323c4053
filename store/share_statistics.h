// Statistics of a share: the Wilson score interval for a share seen in n trials, and the exact
// binomial test of an observed count against an expected share.  Pure arithmetic, no store.
#pragma once

#include <cstdint>
#include <string_view>

namespace taiyi {

struct ShareInterval {
  double low = 0;
  double high = 1;
};

// The 95 % Wilson score interval of the share successes / trials; 0..1 when trials is 0.
ShareInterval WilsonInterval(std::int64_t successes, std::int64_t trials);

// The two-sided p-value of the exact binomial test of observed successes in trials against
// the share expected: the probability, under Binomial(trials, expected), of every outcome no
// more likely than the one observed (with a relative tolerance of 1e-7 for ties).
double BinomialTwoSidedP(std::int64_t observed, std::int64_t trials, double expected);

// How the p-value above is computed, for the reader of a report.
inline constexpr std::string_view kBinomialMethod =
    "精确二项检验（双侧：不比观测值更可能的所有结果的概率之和）";

}  // namespace taiyi
