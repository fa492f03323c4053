#include "store/base_rate_cache.h"

#include <sstream>
#include <vector>

#include "platform/file_util.h"

namespace taiyi {
namespace {

constexpr std::string_view kHeader = "taiyi base rates 1\n";

// One remembered computation: its "rates …" line names what it was computed from.
struct Entry {
  std::string what;  // the line after "rates ", without the counts
  FeatureBaseRates rates;
};

std::string WhatOf(ChartKind kind, int fromYear, int toYear, const ChartSettings& s,
                   std::int64_t lifeSamples) {
  std::ostringstream w;
  w << static_cast<int>(kind) << ' ' << fromYear << ' ' << toYear << ' ' << s.iDate << ' '
    << s.iJiNian << ' ' << s.iMingJu << ' ' << s.zishi << ' '
    << (kind == ChartKind::kLife ? lifeSamples : 0);
  return w.str();
}

// The entries of the file, up to anything malformed (the rest is dropped when the file is
// written again); false when it is not the program's own (or unreadable).
bool ReadEntries(const std::string& path, std::vector<Entry>& entries) {
  std::string bytes;
  if (!IsPlainFile(path) || !ReadFile(path, bytes) || !bytes.starts_with(kHeader)) return false;
  std::istringstream in(bytes.substr(kHeader.size()));
  std::string line;
  while (std::getline(in, line)) {
    // "rates WHAT… | CHARTS KEYS", then KEYS lines "COUNT KEY".
    if (!line.starts_with("rates ")) return true;
    const std::size_t bar = line.find(" | ");
    if (bar == std::string::npos) return true;
    Entry e;
    e.what = line.substr(6, bar - 6);
    std::istringstream counts(line.substr(bar + 3));
    std::size_t keys = 0;
    if (!(counts >> e.rates.charts >> keys)) return true;
    for (std::size_t i = 0; i < keys; ++i) {
      std::int64_t n = 0;
      std::string key;
      if (!std::getline(in, line)) return true;
      std::istringstream kl(line);
      if (!(kl >> n) || !std::getline(kl >> std::ws, key) || key.empty()) return true;
      e.rates.counts[key] = n;
    }
    entries.push_back(std::move(e));
  }
  return true;
}

std::string Written(const std::vector<Entry>& entries) {
  std::string out(kHeader);
  for (const Entry& e : entries) {
    out += "rates " + e.what + " | " + std::to_string(e.rates.charts) + ' ' +
           std::to_string(e.rates.counts.size()) + '\n';
    for (const auto& [key, n] : e.rates.counts) out += std::to_string(n) + ' ' + key + '\n';
  }
  return out;
}

}  // namespace

std::string BaseRateCachePath(const std::string& dbPath) {
  return FolderOfPath(dbPath) + "TaiYi_base_rates.txt";
}

bool CachedBaseRates(const std::string& cachePath, ChartKind kind, int fromYear, int toYear,
                     const ChartSettings& settings, FeatureBaseRates& out,
                     const BaseRateProgress& progress, std::int64_t lifeSamples) {
  const std::string what = WhatOf(kind, fromYear, toYear, settings, lifeSamples);
  std::vector<Entry> entries;
  const bool ours = ReadEntries(cachePath, entries);
  for (const Entry& e : entries)
    if (e.what == what) {
      out = e.rates;
      return true;
    }
  if (!ComputeBaseRates(kind, fromYear, toYear, settings, out, progress, lifeSamples)) return false;
  // Only the program's own file is replaced, or a new one made where nothing is.
  if (ours || !PathExists(cachePath)) {
    if (entries.size() >= static_cast<std::size_t>(kKeptBaseRates))
      entries.erase(entries.begin(), entries.end() - (kKeptBaseRates - 1));
    entries.push_back({what, out});
    WriteFileAtomic(cachePath, Written(entries));
  }
  return true;
}

}  // namespace taiyi
