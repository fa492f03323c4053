/*
 * Writes archive statistics as JSON and as a CSV table. Helpers turn the filter, each judged
 * feature and each compared chart kind with its features into ordered JSON objects whose keys keep
 * insertion order. The CSV holds one row per judged feature, then one per compared feature of each
 * kind, and leaves the columns of the other row type empty, so every row has the header's 21
 * fields.
 */
#include "store/statistics_export.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "calendar/typed_years.h"
#include "store/share_statistics.h"

namespace taiyi {
namespace {

using Json = nlohmann::ordered_json;

std::string BaseMethodOf(ChartKind kind) {
  // Every kind but life charts is compared with each chart of that kind in the same years; life
  // charts use kLifeSamples evenly spaced birth moments.
  if (kind != ChartKind::kLife) return "相同年份内的每一" + std::string(ChartKindName(kind)) + "局";
  return "相同年份内约 " + std::to_string(kLifeSamples) + " 个等间隔出生时刻（男女相间）的命局";
}

Json FilterJson(const StatisticsFilter& f) {
  Json doc = Json::object();
  doc["categories"] = f.categories;
  // 1 and 2 name a sex; any other value means no sex filter and becomes null.
  doc["sex"] = f.sex == 1 ? Json("男") : f.sex == 2 ? Json("女") : Json(nullptr);
  // A year range appears only when yearOn is set, as a pair of years converted by TypedYearOf.
  doc["years"] =
      f.yearOn ? Json::array({TypedYearOf(f.yearFrom), TypedYearOf(f.yearTo)}) : Json(nullptr);
  doc["family"] = f.family.empty() ? Json(nullptr) : Json(f.family);
  return doc;
}

Json JudgedJson(const FeatureJudgementStats& s) {
  Json doc = Json::object();
  doc["key"] = s.key;
  doc["family"] = s.family;
  doc["caption"] = s.caption;
  doc["settled"] = s.Settled();
  doc["held"] = s.held;
  doc["partly"] = s.partly;
  doc["failed"] = s.failed;
  doc["pending"] = s.pending;
  doc["strict"] = Json::array({s.strict.low, s.strict.high});
  doc["lenient"] = Json::array({s.lenient.low, s.lenient.high});
  doc["tooFew"] = s.TooFew();
  return doc;
}

Json ComparedJson(const FeatureRepresentation& f) {
  Json doc = Json::object();
  doc["key"] = f.key;
  doc["family"] = f.family;
  doc["caption"] = f.caption;
  doc["observed"] = f.observed;
  doc["expected"] = f.expected;
  const double ratio = f.Ratio();
  // JSON cannot hold infinity or NaN, so a ratio that is not finite is written as null.
  doc["ratio"] = std::isfinite(ratio) ? Json(ratio) : Json(nullptr);
  doc["pValue"] = f.pValue;
  doc["baseShare"] = f.baseShare;
  return doc;
}

Json KindJson(const KindRepresentation& k) {
  Json doc = Json::object();
  doc["kind"] = std::string(ChartKindTitle(k.kind));
  doc["fromYear"] = TypedYearOf(k.fromYear);
  doc["toYear"] = TypedYearOf(k.toYear);
  doc["cases"] = k.cases;
  doc["baseCharts"] = k.baseCharts;
  doc["baseMethod"] = BaseMethodOf(k.kind);
  // The count of features compared for this kind.
  doc["featuresTested"] = k.features.size();
  Json features = Json::array();
  for (const FeatureRepresentation& f : k.features) features.push_back(ComparedJson(f));
  doc["features"] = std::move(features);
  return doc;
}

std::string Number(double v) {
  char text[32];
  // Six significant digits: 0.0123456789 prints as "0.0123457"; 32 bytes hold any %.6g double.
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

}  // namespace

std::string CsvQuoted(std::string_view text) {
  // Fields without a comma, quote, CR or LF are written bare.
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    // A quote is doubled, so a"b becomes "a""b".
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string StatisticsJsonText(const ArchiveStatistics& s, const StatisticsFilter& filter) {
  Json doc = Json::object();
  doc["filter"] = FilterJson(filter);
  doc["judgements"] = s.judgements;
  doc["settled"] = s.settled;
  doc["intervalMethod"] = kIntervalMethod;
  Json features = Json::array();
  for (const FeatureJudgementStats& f : s.features) features.push_back(JudgedJson(f));
  doc["features"] = std::move(features);
  doc["compared"] = s.compared;
  // The comparison fields are written only when a comparison was made; otherwise the document has
  // no cases or kinds.
  if (s.compared) {
    doc["cases"] = s.cases;
    doc["uncharted"] = s.uncharted;
    doc["pMethod"] = kBinomialMethod;
    Json kinds = Json::array();
    for (const KindRepresentation& k : s.kinds) kinds.push_back(KindJson(k));
    doc["kinds"] = std::move(kinds);
  }
  // Indent 2, non-ASCII kept as UTF-8, and invalid UTF-8 replaced with U+FFFD instead of throwing.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + '\n';
}

std::string StatisticsCsv(const ArchiveStatistics& s) {
  std::string out =
      "表,盘类,特征,族,名称,已验,应验,部分应验,未应验,待验,严格下限,严格上限,宽松下限,宽松上限,"
      "样本,实际,期望,比值,p值,基准比例,检验特征数\r\n";
  // Appends one line: each field quoted as needed, joined by commas, ended by CR LF.
  const auto row = [&out](std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) out += ',';
      first = false;
      out += CsvQuoted(f);
    }
    out += "\r\n";
  };
  // Judgement rows leave the kind and all comparison columns empty, and put kTooFew in the 样本
  // column when TooFew() holds.
  for (const FeatureJudgementStats& f : s.features)
    row({"判断",
         "",
         f.key,
         f.family,
         f.caption,
         std::to_string(f.Settled()),
         std::to_string(f.held),
         std::to_string(f.partly),
         std::to_string(f.failed),
         std::to_string(f.pending),
         Number(f.strict.low),
         Number(f.strict.high),
         Number(f.lenient.low),
         Number(f.lenient.high),
         f.TooFew() ? std::string(kTooFew) : "",
         "",
         "",
         "",
         "",
         "",
         ""});
  // Comparison rows leave all judgement columns empty and repeat the kind's case count and feature
  // count on each of its rows.
  for (const KindRepresentation& k : s.kinds)
    for (const FeatureRepresentation& f : k.features) {
      const double ratio = f.Ratio();
      row({"基准比较",
           std::string(ChartKindTitle(k.kind)),
           f.key,
           f.family,
           f.caption,
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           "",
           std::to_string(k.cases),
           std::to_string(f.observed),
           Number(f.expected),
           std::isfinite(ratio) ? Number(ratio) : "",
           Number(f.pValue),
           Number(f.baseShare),
           std::to_string(k.features.size())});
    }
  return out;
}

}  // namespace taiyi
