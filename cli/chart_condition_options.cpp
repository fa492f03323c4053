/*
 * Registers the chart-condition options of a command on a CLI11 app, and later turns their
 * collected texts into a ChartConditions value, each repeated value parsed by its own parser.
 * AddConditionOptions must run before parsing fills the ConditionOptions strings.
 * ReadConditionOptions reads them afterwards and raises a validation error, naming the option, on
 * the first text that does not parse.
 */
#include "cli/chart_condition_options.h"

namespace taiyi::cli {
namespace {

// Parses every text of one option with parse, appending to out.
template <typename T, typename Parse>
void ReadAll(const char* option, const std::vector<std::string>& texts, std::vector<T>& out,
             Parse parse) {
  for (const std::string& text : texts) {
    T value{};
    std::string error;
    // The first bad text stops the whole read, and CLI11 reports it as a validation error of this
    // option with the parser's message.
    if (!parse(text, value, error)) throw CLI::ValidationError(option, error);
    out.push_back(value);
  }
}

}  // namespace

void AddConditionOptions(CLI::App* c, ConditionOptions& o) {
  const std::string group =
      "盘面条件（均可重复；--ju --host --guest --fixed --gate 的多个值任一符合即可，"
      "其余条件须全部符合）";
  c->add_option("--ju", o.ju, "局数 N 或 N-M（1..72）")->group(group);
  auto* yang = c->add_flag("--yang", o.yang, "只要阳遁")->group(group);
  c->add_flag("--yin", o.yin, "只要阴遁")->group(group)->excludes(yang);
  c->add_option("--host", o.host, "主算 N 或 N-M")->group(group);
  c->add_option("--guest", o.guest, "客算 N 或 N-M")->group(group);
  c->add_option("--fixed", o.fixed, "定算 N 或 N-M")->group(group);
  c->add_option("--with", o.with, "掩|迫|关|囚|击|格|对，可加 @宫（1..9）：囚@1")->group(group);
  c->add_option("--without", o.without, "该条件（在该宫）不得成立")->group(group);
  c->add_option("--pattern", o.patterns, "算数格局，名称同分析：无天之算 …")->group(group);
  c->add_option("--no-pattern", o.noPatterns, "该算数格局不得出现")->group(group);
  c->add_option("--gate", o.gates, "开|休|生|伤|杜|景|死|惊")->group(group);
  c->add_option("--deity", o.deities, "神名@方位：太乙@乾，文昌@中")->group(group);
}

ChartConditions ReadConditionOptions(const ConditionOptions& o) {
  ChartConditions c;
  ReadAll("--ju", o.ju, c.ju, ParseNumberRange);
  ReadAll("--host", o.host, c.host, ParseNumberRange);
  ReadAll("--guest", o.guest, c.guest, ParseNumberRange);
  ReadAll("--fixed", o.fixed, c.fixed, ParseNumberRange);
  ReadAll("--with", o.with, c.with, ParsePlacedCondition);
  ReadAll("--without", o.without, c.without, ParsePlacedCondition);
  ReadAll("--pattern", o.patterns, c.patterns, ParseCountPattern);
  ReadAll("--no-pattern", o.noPatterns, c.noPatterns, ParseCountPattern);
  ReadAll("--gate", o.gates, c.gates, ParseGate);
  ReadAll("--deity", o.deities, c.deities, ParseDeityPlace);
  // --yin is applied after --yang, but the two flags exclude each other, so at most one sets
  // c.yang; with neither, c.yang is left unchanged.
  if (o.yang) c.yang = true;
  if (o.yin) c.yang = false;
  return c;
}

}  // namespace taiyi::cli
