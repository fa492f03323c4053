// taiyi-cli case report ID --pdf FILE: a stored case's chart, texts and comment as one A4 PDF.
#include <string>
#include <vector>

#include "chart/draw/chart_geometry.h"
#include "cli/case_store_access.h"
#include "cli/chart_options.h"
#include "cli/chart_report_output.h"
#include "cli/chart_run.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "store/case_actions.h"
#include "store/case_judgements.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

// fontSize stays 0 when --font-size is not given. id and pdf are required options.
struct ReportOptions {
  int id = 0;
  std::string pdf;
  int fontSize = 0;
  ChartOptions chart;  // only --set
};

// Loads everything the report needs in order: the case, the settings with --set overrides, the
// chart, the texts and the judgements. Each step fails with its message before WriteChartReport is
// reached, so nothing is written unless every input loaded.
int RunReport(const CliContext& ctx, const ReportOptions& o) {
  MRecordBase store;
  AppFolder folder;
  if (!OpenStore(ctx, store, folder)) return 1;
  TRecordData record;
  CaseComment comment;
  std::string commentPath, error;
  // An unknown id fails with kMsgNoSuchCase.
  if (!ShowCase(store, o.id, record, comment, commentPath)) return Fail(kMsgNoSuchCase);
  ChartSettings settings;
  if (!ReadSettingsWithOverrides(o.chart, folder, settings, error)) return Fail(error);
  MYiDateEx dates;
  ChartRun run;
  if (!MakeChartRun(record, settings, o.chart, dates, run, error)) return Fail(error);
  ChartTexts texts;
  // The texts come from a writer built on the same folder as the settings.
  ChartTextWriter(folder).Write(run.result.chart, dates, texts);
  std::vector<Judgement> judgements;
  if (!LoadJudgements(store, o.id, judgements)) return Fail(store.LastMessage());
  if (!WriteChartReport(o.pdf, folder, run, texts, &comment, o.fontSize, error, judgements))
    return Fail(error);
  return 0;
}

CommandRegistrar reg{44, [](CLI::App& app, CliContext& ctx) {
                       // Relies on the case command already being registered. CLI11's
                       // get_subcommand throws when it is not.
                       CLI::App* cmd = app.get_subcommand("case");
                       auto* report = cmd->add_subcommand(
                           "report", "把一个案例的盘图、概要、分析和评语写成 A4 的 PDF");
                       // Static so the options bound here stay valid after registration, when the
                       // run closure reads them.
                       static ReportOptions o;
                       report->add_option("ID", o.id)->required();
                       report->add_option("--pdf", o.pdf, "PDF 文件（- 为标准输出）")->required();
                       // The check limits a given size to kMinChartFontSize … kMaxChartFontSize.
                       report
                           ->add_option("--font-size", o.fontSize,
                                        "盘图字号 9..25（默认取 dat/set.ini 的 [chart] fontSize）")
                           ->check(WholeNumber(kMinChartFontSize, kMaxChartFontSize));
                       AddSettingOptions(report, o.chart);
                       report->callback([&ctx] { ctx.run = [&ctx] { return RunReport(ctx, o); }; });
                     }};

}  // namespace
}  // namespace taiyi::cli
