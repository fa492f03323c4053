/*
 * Turns a computed chart, and a flow chart, into JSON documents for the command line. ChartJson
 * builds the whole chart and FlowJson a smaller flow document, both from the private helpers that
 * follow. The helpers render pillars, hexagrams with their najia lines and hidden spirits, deity
 * facts, life palaces and host/guest/fixed counts. Codes become display names through the name
 * tables, entries not present on the chart are skipped, and a missing gate, element or life palace
 * becomes JSON null. No state is kept between calls; each call builds a fresh document.
 */
#include "cli/chart_json.h"

#include "calendar/ganzhi_names.h"
#include "cli/case_json.h"
#include "cli/json_fields.h"
#include "cli/user_years.h"

namespace taiyi::cli {
namespace {

Json PillarsOf(const Pillars& p) {
  return PillarsJson(p.year, p.month, p.day, p.hour);
}

// Both the najia array and the optional periods array walk h.line in the same order, so periods[i]
// is the [firstAge, lastAge] pair of najia[i]. ChartJson asks for periods only for the birth and
// career hexagrams.
Json HexagramJson(const HexagramInfo& h, bool periods) {
  JsonObject j(11);
  j.Add("index", h.index)
      .Add("name", DisplayName(h.index))
      .Add("lines", h.lines)
      .Add("movingLine", h.movingLine)
      .Add("palace", TrigramName(h.palace))
      .Add("generation", h.generation)
      .Add("shiLine", h.shiLine)
      .Add("yingLine", h.yingLine);
  Json najia = JsonArray(h.line.size());
  for (const HexagramLine& l : h.line)
    najia.push_back(JsonObject(5)
                        .Add("stem", kStemNames[l.stem])
                        .Add("branch", kBranchNames[l.branch])
                        .Add("relation", RelationName(l.relation))
                        .Add("spirit", SpiritName(l.spirit))
                        .Add("order", l.order));
  j.Add("najia", std::move(najia));
  Json hidden = JsonArray(h.hidden.size());
  for (const HiddenSpirit& s : h.hidden)
    hidden.push_back(JsonObject(4)
                         .Add("row", s.row)
                         .Add("stem", kStemNames[s.stem])
                         .Add("branch", kBranchNames[s.branch])
                         .Add("relation", RelationName(s.relation)));
  j.Add("hidden", std::move(hidden));
  if (periods) {
    Json ps = JsonArray(h.line.size());
    for (const HexagramLine& l : h.line) {
      Json pair = JsonArray(2);
      pair.push_back(l.firstAge);
      pair.push_back(l.lastAge);
      ps.push_back(std::move(pair));
    }
    j.Add("periods", std::move(ps));
  }
  return j;
}

// An empty name becomes null, so a consumer sees that there is no life palace rather than an empty
// string.
Json NameOrNull(std::string_view name) {
  return name.empty() ? Json(nullptr) : Json(name);
}

// The facts of every deity on the chart, in code order.
Json FactsJson(const DeityFactsTable& facts) {
  // Only deities marked present are pushed, so the array can hold fewer than kDeityCount entries;
  // their order follows the deity codes.
  Json out = JsonArray(kDeityCount);
  for (int code = 0; code < kDeityCount; ++code) {
    const DeityFacts& f = facts[code];
    if (!f.present) continue;
    // A negative position is shown as the centre, and a negative element as null.
    out.push_back(JsonObject(7)
                      .Add("name", DeityFullName(static_cast<DeityCode>(code)))
                      .Add("position", PositionName(f.position < 0 ? kPosCentre : f.position))
                      .Add("palace", f.palace)
                      .Add("element", f.element < 0 ? Json(nullptr) : Json(ElementName(f.element)))
                      .Add("strength", f.strength)
                      .Add("lifePalace", NameOrNull(LifePalaceName(f.lifePalace)))
                      .Add("inBody", f.inBody));
  }
  return out;
}

Json LifePalacesJson(const LifePalaceTable& t) {
  Json out = JsonArray(kLifePalaceCount);
  for (int i = 0; i < kLifePalaceCount; ++i) {
    const LifePalace& lp = t.palaces[i];
    out.push_back(JsonObject(5)
                      .Add("name", LifePalaceName(i))
                      .Add("branch", kBranchNames[lp.branch])
                      .Add("governing", PositionName(lp.governingPosition))
                      .Add("own", lp.own)
                      .Add("palace", lp.palace));
  }
  return out;
}

Json CountsJson(const Counts& c) {
  return JsonObject(3).Add("host", c.host).Add("guest", c.guest).Add("fixed", c.fixed);
}

}  // namespace

// The request is written with the clock moment; the corrected moment, lunar date and pillars
// follow as separate fields. "kind" is the number of the chart kind, not its name.
Json ChartJson(const ComputedChart& c) {
  const ChartMoments& m = c.moments;
  Json j;
  j["kind"] = static_cast<int>(c.request.kind);
  Json request;
  AddRequestJson(request, c.request, m.clockMoment);
  j["request"] = std::move(request);
  j["clock"] = MomentJson(m.clockMoment);
  j["corrected"] = MomentJson(m.correctedMoment);
  j["lunarDate"] = LunarDateJson(m.lunarDate, m.lunarLeap);
  j["pillars"] = PillarsOf(c.pillars.pillars);
  j["taiyiYear"] = TypedYearOf(c.pillars.taiyiYear);
  j["accumulated"] = c.ju.accumulated;
  j["taiyiNumber"] = c.ju.taiyiNumber;
  j["period"] = c.ju.period;
  j["yang"] = c.ju.yang;
  j["ji"] = c.ju.ji;
  j["yuan"] = c.ju.yuan;
  j["ju"] = c.ju.ju;
  // Without a gate on the ju, "gate" is null rather than absent.
  j["gate"] = c.ju.hasGate ? Json(GateName(c.ju.gate)) : Json(nullptr);
  Json jgz = JsonArray(c.ju.juGanZhi.size());
  for (int g : c.ju.juGanZhi) jgz.push_back(GanZhiName(g));
  j["juGanZhi"] = std::move(jgz);
  j["counts"] = CountsJson(c.counts);
  // Every position gets an entry, even one with no deities, so "positions" holds kPositionCount
  // objects in position order.
  Json positions = JsonArray(kPositionCount);
  for (int i = 0; i < kPositionCount; ++i) {
    Json names = JsonArray(c.natal[i].size());
    for (DeityCode code : c.natal[i]) {
      // Deities after the flow marker belong to a flow and are left out here; FlowJson shows
      // those.
      if (code == kFlowMarker) break;  // the natal entries only
      names.push_back(DeityFullName(code));
    }
    positions.push_back(
        JsonObject(2).Add("position", PositionName(i)).Add("deities", std::move(names)));
  }
  j["positions"] = std::move(positions);
  JsonObject hex(4);
  hex.Add("main", HexagramJson(c.chartPair.first, false))
      .Add("changed", HexagramJson(c.chartPair.second, false));
  // Only a chart with birth data gets the birth and career hexagrams, with their age periods, and
  // the "lifePalaces" object. Inside that object, "body" and "palaces" are present only when the
  // life palace table was computed.
  if (c.birth) {
    hex.Add("birth", HexagramJson(c.birth->pair.first, true))
        .Add("career", HexagramJson(c.birth->pair.second, true));
    JsonObject palaces(5);
    palaces.Add("ming", kBranchNames[c.birth->palaces.ming])
        .Add("shen", kBranchNames[c.birth->palaces.shen])
        .Add("shouQi", GanZhiName(c.birth->palaces.key));
    if (c.lifePalaces) {
      palaces.Add("body", LifePalaceName(c.lifePalaces->body))
          .Add("palaces", LifePalacesJson(*c.lifePalaces));
    }
    j["lifePalaces"] = std::move(palaces);
  }
  j["hexagrams"] = std::move(hex);
  // Only conditions marked present are listed, each with its palace and its life palace name, or
  // null when there is none.
  Json conditions = JsonArray(kConditionCount);
  for (int i = 0; i < kConditionCount; ++i) {
    const ConditionFact& f = c.conditions[i];
    if (!f.present) continue;
    conditions.push_back(JsonObject(3)
                             .Add("name", ConditionName(i))
                             .Add("palace", f.palace)
                             .Add("lifePalace", NameOrNull(LifePalaceName(f.lifePalace))));
  }
  j["conditions"] = std::move(conditions);
  Json patterns = JsonArray(kCountPatternCount);
  // Only the patterns whose flag is set are named.
  for (int i = 0; i < kCountPatternCount; ++i)
    if (c.patterns[i]) patterns.push_back(CountPatternName(i));
  j["patterns"] = std::move(patterns);
  j["facts"] = FactsJson(c.facts);
  return j;
}

// Carries less than ChartJson: the clock moment, age, pillars, period, yang, counts, the flow's
// deities, the three limits, the flow hexagrams and the facts.
Json FlowJson(const FlowChart& f) {
  Json j;
  j["kind"] = f.kind;
  j["moment"] = MomentJson(f.moments.clockMoment);
  j["age"] = f.age;
  j["pillars"] = PillarsOf(f.pillars.pillars);
  j["period"] = f.ju.period;
  j["yang"] = f.ju.yang;
  j["counts"] = CountsJson(f.counts);
  Json deities = Json::array();
  // Deities are flattened into one list of position/name pairs across all positions. FlowEntries
  // picks the flow deities of each position.
  for (int i = 0; i < kPositionCount; ++i)
    for (DeityCode code : FlowEntries(f.positions[i]))
      deities.push_back(
          JsonObject(2).Add("position", PositionName(i)).Add("name", DeityFullName(code)));
  j["deities"] = std::move(deities);
  // The three limit keys are Chinese labels, and each value is the name of a branch.
  j["limits"] = JsonObject(3)
                    .Add("阳九", kBranchNames[f.yangJiu])
                    .Add("百六大限", kBranchNames[f.baiLiuGreat])
                    .Add("百六小限", kBranchNames[f.baiLiuSmall]);
  // A flow hexagram gives only its name, index and moving line, with no najia lines.
  Json hex = JsonArray(f.hexagrams.size());
  for (const FlowHexagram& h : f.hexagrams)
    hex.push_back(JsonObject(3)
                      .Add("name", DisplayName(h.index))
                      .Add("index", h.index)
                      .Add("movingLine", h.movingLine));
  j["hexagrams"] = std::move(hex);
  j["facts"] = FactsJson(f.facts);
  return j;
}

}  // namespace taiyi::cli
