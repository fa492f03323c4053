// Base rates remembered in the store folder: computing those of life charts over centuries
// takes seconds, and they depend only on the chart kind, the years, the chart settings and the
// sample size, never on the cases.  The file "TaiYi_base_rates.txt" beside the database is the
// program's own: it begins with a line of its own, and a file of that name that does not (or a
// symbolic link) is neither read nor replaced.  It keeps the newest kKeptBaseRates entries.
#pragma once

#include <string>

#include "chart/feature_base_rates.h"

namespace taiyi {

inline constexpr int kKeptBaseRates = 16;

// The remembered file of the store whose database is dbPath.
std::string BaseRateCachePath(const std::string& dbPath);

// The base rates of the kind over the years from the cache file, else computed and then
// remembered there (a cache that cannot be written is no failure).  False only when the
// progress function stopped the computation.
bool CachedBaseRates(const std::string& cachePath, ChartKind kind, int fromYear, int toYear,
                     const ChartSettings& settings, FeatureBaseRates& out,
                     const BaseRateProgress& progress = {},
                     std::int64_t lifeSamples = kLifeSamples);

}  // namespace taiyi
