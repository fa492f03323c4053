// taiyi-cli case judge ID add | list | edit | settle | remove | features, and case due: the
// judgements on a case, what they rest on, and those whose period has come.
#include <algorithm>
#include <climits>
#include <iostream>
#include <string>
#include <vector>

#include "chart/feature_keys.h"
#include "cli/case_store_access.h"
#include "cli/chart_options.h"
#include "cli/chart_run.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/judgement_json.h"
#include "store/case_judgements.h"
#include "store/judgement_text.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

// One instance holds the options of every judge action and of due. The Option pointers let edit
// tell a typed field from an absent one, since an empty --from is also a value.
struct JudgeOptions {
  int caseId = 0;
  std::int64_t row = 0;
  std::string text, from, to, state, on, note;
  std::vector<std::string> basis;
  int within = 30;
  ChartOptions chart;  // --flow, --flow-date, --flow-time and --set of `features`
  bool json = false;
  CLI::Option* textOpt = nullptr;
  CLI::Option* fromOpt = nullptr;
  CLI::Option* toOpt = nullptr;
  CLI::Option* basisOpt = nullptr;
};

// Text output is tab-separated: row, state, period and text, then basis and note only when they
// are present. With json set, the line is one JSON Lines record instead.
void PrintJudgement(const Judgement& j, bool json) {
  if (json) return PrintJsonLine(JudgementJson(j));
  std::cout << j.rowId << "\t" << JudgementStateText(j) << "\t" << JudgementPeriodText(j) << "\t"
            << j.text;
  if (!j.basis.empty()) std::cout << "\t依据：" << JudgementBasisText(j);
  if (!j.note.empty()) std::cout << "\t备注：" << j.note;
  std::cout << "\n";
}

// The features of the case's chart, or of the flow the options ask for.
bool CaseFeatures(const CliContext& ctx, MRecordBase& store, const JudgeOptions& o,
                  std::vector<FeatureKey>& out, std::string& error) {
  // The folder is prepared here, although the store is already open, because the chart settings
  // are read from it.
  AppFolder folder;
  if (!PrepareFolder(ctx, folder)) return false;
  TRecordData record;
  if (!store.LoadCase(o.caseId, record)) {
    error = kMsgNoSuchCase;
    return false;
  }
  ChartSettings settings;
  MYiDateEx dates;
  ChartRun run;
  if (!ReadSettingsWithOverrides(o.chart, folder, settings, error) ||
      !MakeChartRun(record, settings, o.chart, dates, run, error))
    return false;
  // For a flow, FeatureKeysOf also gets the flow's kind, so its keys differ from those of the
  // case's own chart.
  out = run.Flow() ? FeatureKeysOf(FlowFeatures(*run.Flow()), run.Flow()->kind)
                   : FeatureKeysOf(FeaturesOf(run.result.chart));
  return true;
}

// A key of the chart itself must be one of its features; a flow's key names a flow of the
// case's choosing and only has to be well formed (the store checks that).
bool CheckBasis(const CliContext& ctx, MRecordBase& store, const JudgeOptions& o,
                std::string& error) {
  std::vector<FeatureKey> own;
  bool computed = false;
  // The default ChartOptions bring no --flow or --set overrides into the check.
  JudgeOptions chartOnly;  // the case's own chart, without a flow
  chartOnly.caseId = o.caseId;
  for (const std::string& key : o.basis) {
    const std::optional<FeatureKey> feature = DescribeFeatureKey(key);
    if (!feature) {
      error = "“" + key + "” 不是盘面特征（taiyi-cli case judge " + std::to_string(o.caseId) +
              " features 列出这个案例的盘面特征）";
      return false;
    }
    // Keys whose family contains "·" are skipped, so they never trigger the chart computation.
    if (feature->family.find("·") != std::string::npos) continue;
    // The chart is computed at most once, on the first chart key. A basis that is empty or holds
    // only flow keys never prepares the folder.
    if (!computed && !CaseFeatures(ctx, store, chartOnly, own, error)) return false;
    computed = true;
    // A key must match the text of one of the chart's keys exactly.
    if (std::none_of(own.begin(), own.end(), [&](const FeatureKey& f) { return f.key == key; })) {
      error = "这个案例的盘面没有 “" + key + "”";
      return false;
    }
  }
  return true;
}

// The stored judgement row of the case.
bool FindJudgement(MRecordBase& store, const JudgeOptions& o, Judgement& out, std::string& error) {
  std::vector<Judgement> list;
  // All of the case's judgements are loaded and searched for the row, so a row that belongs to
  // another case is reported as missing.
  if (!LoadJudgements(store, o.caseId, list)) {
    error = store.LastMessage();
    return false;
  }
  for (const Judgement& j : list)
    if (j.rowId == o.row) {
      out = j;
      return true;
    }
  error = "这个案例没有这条判断！";
  return false;
}

enum class Action { kAdd, kList, kEdit, kSettle, kRemove, kFeatures };

int RunJudge(const CliContext& ctx, Action action, const JudgeOptions& o) {
  // caseId stays 0 when ID is not typed, because the parser does not require it; this check takes
  // the parser's place.
  if (o.caseId < 1)
    return Fail("缺少案例编号：taiyi-cli case judge ID add|list|edit|settle|remove|features");
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  std::string error;
  TRecordData record;
  // The case is loaded first, so every action, list included, fails with the same message for an
  // unknown case.
  if (!store.LoadCase(o.caseId, record)) return Fail(kMsgNoSuchCase);
  Judgement j;
  switch (action) {
    case Action::kList: {
      std::vector<Judgement> list;
      if (!LoadJudgements(store, o.caseId, list)) return Fail(store.LastMessage());
      for (const Judgement& each : list) PrintJudgement(each, o.json);
      return 0;
    }
    case Action::kFeatures: {
      std::vector<FeatureKey> features;
      if (!CaseFeatures(ctx, store, o, features, error)) return Fail(error);
      for (const FeatureKey& f : features) {
        if (o.json)
          PrintJsonLine({{"family", f.family}, {"key", f.key}, {"caption", f.caption}});
        else
          std::cout << f.key << "\t" << f.caption << "\n";
      }
      return 0;
    }
    case Action::kAdd:
      j.caseId = o.caseId;
      j.text = o.text;
      j.periodFrom = o.from;
      j.periodTo = o.to;
      j.basis = o.basis;
      // The basis is checked after the fields are copied but before anything is stored.
      if (!CheckBasis(ctx, store, o, error)) return Fail(error);
      if (AddJudgement(store, j) < 0) return Fail(store.LastMessage());
      break;
    case Action::kEdit:
      if (!FindJudgement(store, o, j, error)) return Fail(error);
      // Only options typed on the command line replace a stored field; count() separates a typed
      // empty --from, which clears the bound, from an absent one.
      if (o.textOpt->count()) j.text = o.text;
      if (o.fromOpt->count()) j.periodFrom = o.from;
      if (o.toOpt->count()) j.periodTo = o.to;
      if (o.basisOpt->count()) {
        j.basis = o.basis;
        // The basis is checked only when --basis is given, so editing just the text does not
        // recheck a stored basis.
        if (!CheckBasis(ctx, store, o, error)) return Fail(error);
      }
      if (!UpdateJudgement(store, j)) return Fail(store.LastMessage());
      break;
    case Action::kSettle:
      // OneOf has already limited STATE to the four names. The row is reloaded after settling so
      // the printed result shows the stored state, date and note.
      if (!SettleJudgement(store, o.caseId, o.row, JudgementStateOf(o.state), o.on, o.note))
        return Fail(store.LastMessage());
      if (!FindJudgement(store, o, j, error)) return Fail(error);
      break;
    case Action::kRemove:
      if (!RemoveJudgement(store, o.caseId, o.row)) return Fail(store.LastMessage());
      // In text mode remove prints nothing; with --json it confirms which row was removed.
      if (o.json) PrintJson({{"id", o.row}, {"case", o.caseId}, {"removed", true}});
      return 0;
  }
  // add, edit and settle end here: one indented JSON document with --json, otherwise the same line
  // that list prints.
  if (o.json)
    PrintJson(JudgementJson(j));
  else
    PrintJudgement(j, false);
  return 0;
}

int RunDue(const CliContext& ctx, const JudgeOptions& o) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  // today is read once, so the list and the day counts use the same day.
  const std::string today = TodayDate();
  std::vector<DueJudgement> due;
  if (!LoadDueJudgements(store, today, o.within, due)) return Fail(store.LastMessage());
  for (const DueJudgement& each : due) {
    if (o.json) {
      PrintJsonLine(DueJudgementJson(each, today));
      continue;
    }
    const Judgement& j = each.judgement;
    // Each text line holds the case id, caption, row, due date with how far off it is, and the
    // judgement text.
    std::cout << j.caseId << "\t" << each.caseCaption << "\t" << j.rowId << "\t" << DueDate(j)
              << "（" << DueWhenText(DaysBetween(today, DueDate(j))) << "）\t" << j.text << "\n";
  }
  return 0;
}

CommandRegistrar reg{
    45, [](CLI::App& app, CliContext& ctx) {
      // The case command must already have been added before this setup runs.
      CLI::App* cmd = app.get_subcommand("case");
      // Static, because the parser binds options into its fields and the run callbacks read it
      // after this lambda has returned; judge and due share it.
      static JudgeOptions o;

      auto* judge = cmd->add_subcommand("judge", "一个案例的判断：增加、列出、修改、验证、删除");
      // Checked when the command runs rather than by the parser: a required ID would take the
      // word "add" of `case judge add --help` for the number.
      judge->add_option("ID", o.caseId, "案例编号")->check(WholeNumber(1, INT_MAX));
      // Exactly one action must follow the ID.
      judge->require_subcommand(1);
      // Each action gets --json and a callback that only stores what to run in ctx.run; the work
      // is done after parsing ends.
      const auto run = [&ctx](CLI::App* command, Action action) {
        AddJsonFlag(command, o.json);
        command->callback(
            [&ctx, action] { ctx.run = [&ctx, action] { return RunJudge(ctx, action, o); }; });
      };
      const auto addRow = [](CLI::App* command) {
        // ROW is a 64-bit store row id and must be at least 1.
        command->add_option("ROW", o.row, "判断编号（list 列出）")
            ->required()
            ->check(WholeNumber(1, LLONG_MAX));
      };
      // addFields runs for add and then for edit, so the Option pointers end up on edit's options.
      // Only kEdit reads them through count().
      const auto addFields = [](CLI::App* command) {
        o.fromOpt = command->add_option("--from", o.from, "应期开始日期 YYYY-MM-DD（空为不限）");
        o.toOpt = command->add_option("--to", o.to, "应期结束日期 YYYY-MM-DD（空为不限）");
        o.basisOpt = command
                         ->add_option("--basis", o.basis,
                                      "判断依据的盘面特征，如 条件:囚@1（可重复；features 列出）")
                         ->check(Utf8Text());
      };

      auto* add = judge->add_subcommand("add", "增加一条判断，输出它的编号");
      add->add_option("TEXT", o.text, "判断的内容")->required()->check(Utf8Text());
      addFields(add);
      run(add, Action::kAdd);

      run(judge->add_subcommand("list", "列出这个案例的判断"), Action::kList);

      auto* edit = judge->add_subcommand("edit", "修改一条判断中给出的字段");
      addRow(edit);
      o.textOpt = edit->add_option("--text", o.text, "判断的内容")->check(Utf8Text());
      addFields(edit);
      run(edit, Action::kEdit);

      auto* settle = judge->add_subcommand("settle", "记下一条判断的结果");
      addRow(settle);
      settle->add_option("STATE", o.state, "应验、部分应验、未应验，或 待验（撤回结果）")
          ->required()
          ->check(OneOf({"应验", "部分应验", "未应验", "待验"}));
      settle->add_option("--on", o.on, "验证日期 YYYY-MM-DD（默认今天）");
      settle->add_option("--note", o.note, "备注")->check(Utf8Text());
      run(settle, Action::kSettle);

      auto* remove = judge->add_subcommand("remove", "删除一条判断");
      addRow(remove);
      run(remove, Action::kRemove);

      auto* features = judge->add_subcommand("features", "列出这个案例盘面（或流年等）的特征");
      // Only features takes flow and setting options; they fill o.chart, which CaseFeatures reads
      // for this action.
      AddFlowOptions(features, o.chart);
      AddSettingOptions(features, o.chart);
      run(features, Action::kFeatures);

      auto* due = cmd->add_subcommand("due", "应期已过仍待验、或即将到期的判断（全部案例）");
      due->add_option("--within", o.within, "包括这么多天内到期的（默认 30）")
          ->check(WholeNumber(0, 36500));
      AddJsonFlag(due, o.json);
      // due takes no case ID, so it has its own callback and runs RunDue instead of RunJudge.
      due->callback([&ctx] { ctx.run = [&ctx] { return RunDue(ctx, o); }; });
    }};

}  // namespace
}  // namespace taiyi::cli
