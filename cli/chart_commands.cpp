// taiyi-cli chart: computes one chart (and optionally one flow) of the options or of a stored
// case and prints it as text or JSON, draws it or writes its texts; --batch charts JSON Lines.
#include <climits>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "calendar/date_service.h"
#include "calendar/ganzhi_names.h"
#include "chart/chart_computation.h"
#include "chart/star_texts.h"
#include "cli/case_store_access.h"
#include "cli/chart_batch.h"
#include "cli/chart_image_output.h"
#include "cli/chart_json.h"
#include "cli/chart_options.h"
#include "cli/chart_report_output.h"
#include "cli/chart_run.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/json_output.h"
#include "cli/stdio_files.h"
#include "cli/text_output.h"
#include "cli/user_years.h"
#include "store/store_messages.h"

namespace taiyi::cli {
namespace {

// Everything one chart invocation collects from the command line; the registrar allocates it once,
// and the callback and RunChart read it after parsing.
struct ChartCommand {
  ChartOptions chart;
  bool json = false;
  bool text = false;        // the editor's text on stdout
  std::string rtf;          // the editor's text as RTF into this file
  std::string html;         // … as HTML
  std::string pdf;          // the report as PDF
  ChartImageOptions image;  // --png --jpg --bmp --font-size
  std::string batch;        // --batch: JSON Lines of requests
  int caseId = 0;           // --case: a stored case
  // Kept to ask whether --case was given at all, since any int, zero included, is accepted as an
  // id.
  CLI::Option* caseOpt = nullptr;
};

// Writes one of the editor's forms to a file or stdout; false with the message.
bool WriteTextFile(const std::string& path, const std::string& bytes, std::string& error) {
  if (WriteOutputFile(path, bytes)) return true;
  error = "无法写入文件：" + path;
  return false;
}

std::string Moment(const YiDate& d) {
  return MomentText(d.year, d.month, d.day, d.hour, d.minute);
}

// The plain summary: title with clock and corrected moments, pillars, ju line, counts, the natal
// deities of every position, and the hexagram pair.
std::string Text(const ComputedChart& c) {
  std::ostringstream out;
  const ChartMoments& m = c.moments;
  out << ChartKindTitle(c.request.kind) << "  " << Moment(m.clockMoment) << "  (校正 "
      << Moment(m.correctedMoment) << ")\n";
  const Pillars& p = c.pillars.pillars;
  out << "干支：" << GanZhiName(p.year) << "年 " << GanZhiName(p.month) << "月 "
      << GanZhiName(p.day) << "日 " << GanZhiName(p.hour) << "时\n";
  // accumulated, taiyiNumber and ji are zero-based and printed plus one.
  out << "积年 " << c.ju.accumulated + 1 << "  太乙数 " << c.ju.taiyiNumber + 1 << "  "
      << (c.ju.yang ? "阳遁" : "阴遁") << c.ju.ju << "局  第" << ChineseNumber(c.ju.ji + 1) << "纪"
      << YuanName(c.ju.yuan) << "元";
  if (c.ju.hasGate) out << "  " << GateName(c.ju.gate) << "门";
  out << "\n主算:" << c.counts.host << ",客算:" << c.counts.guest << ",定算:" << c.counts.fixed
      << "\n";
  for (int i = 0; i < kPositionCount; ++i) {
    out << PositionName(i) << "：";
    for (DeityCode code : NatalEntries(c.natal[i])) out << ' ' << DeityFullName(code);
    out << '\n';
  }
  out << "主卦：" << DisplayName(c.chartPair.first.index) << "  变卦："
      << DisplayName(c.chartPair.second.index) << "\n";
  // birth is optional; only when present do the birth hexagram pair and the ming and shen palace
  // branches print.
  if (c.birth)
    out << "出身卦：" << DisplayName(c.birth->pair.first.index) << "  立业卦："
        << DisplayName(c.birth->pair.second.index) << "  命宫 "
        << kBranchNames[c.birth->palaces.ming] << "  身宫 " << kBranchNames[c.birth->palaces.shen]
        << "\n";
  return out.str();
}

// The short text of a flow: its moment and age, pillars, ju and counts, the flow deities by
// position, the age limits and the four flow hexagrams.
std::string FlowText(const FlowChart& f) {
  // f.kind indexes kFlowNames directly, with index 0 empty, so it must lie in 1..4; kHexagramNames
  // is indexed by a hexagram's position in f.hexagrams instead.
  static constexpr const char* kFlowNames[] = {"", "流年", "流月", "流日", "流时"};
  static constexpr const char* kHexagramNames[] = {"流年卦", "流月卦", "流日卦", "流时卦"};
  std::ostringstream out;
  out << kFlowNames[f.kind] << "  " << Moment(f.moments.clockMoment) << "  " << f.age << "岁\n";
  const Pillars& p = f.pillars.pillars;
  out << "干支：" << GanZhiName(p.year) << "年 " << GanZhiName(p.month) << "月 "
      << GanZhiName(p.day) << "日 " << GanZhiName(p.hour) << "时\n";
  out << (f.ju.yang ? "阳遁" : "阴遁") << f.ju.ju << "局  主算:" << f.counts.host
      << ",客算:" << f.counts.guest << ",定算:" << f.counts.fixed << "\n";
  for (int i = 0; i < kPositionCount; ++i) {
    const PositionList entries = FlowEntries(f.positions[i]);
    // Positions without flow deities are skipped, unlike Text, which prints a line for every
    // position.
    if (entries.empty()) continue;
    out << PositionName(i) << "：";
    for (DeityCode code : entries) out << ' ' << DeityFullName(code);
    out << '\n';
  }
  out << "阳九 " << kBranchNames[f.yangJiu] << "  百六大限 " << kBranchNames[f.baiLiuGreat]
      << "  百六小限 " << kBranchNames[f.baiLiuSmall] << "\n";
  // f.hexagrams may hold no more entries than kHexagramNames has names; each moving line is shown
  // one-based.
  for (size_t i = 0; i < f.hexagrams.size(); ++i)
    out << (i ? "  " : "") << kHexagramNames[i] << "：" << DisplayName(f.hexagrams[i].index) << ' '
        << ChineseNumber(f.hexagrams[i].movingLine + 1) << "爻动";
  out << "\n";
  return out.str();
}

// The request of the options, or of the stored case of --case.
bool ReadRequest(const CliContext& ctx, const ChartCommand& command, const AppFolder& folder,
                 ChartRequest& request, std::string& error) {
  // Without --case the request comes from the command-line options; with it the store is opened,
  // the case is loaded and the record is assigned to the request.
  if (command.caseOpt->count() == 0)
    return ApplyRequestOptions(command.chart, folder, false, request, error);
  MRecordBase store;
  AppFolder storeFolder;
  // OpenStore prints its own message, so false returns with error left empty; RunChart then exits
  // 1 without printing again.
  if (!OpenStore(ctx, store, storeFolder)) return false;
  TRecordData record;
  if (!store.LoadCase(command.caseId, record)) {
    error = kMsgNoSuchCase;
    return false;
  }
  request = record;
  return true;
}

// Batch mode returns before any single request is read. Otherwise the request, the settings with
// --set overrides and the chart run are built in turn. Outputs then follow in the order image,
// PDF, RTF, HTML, stdout.
int RunChart(const CliContext& ctx, const ChartCommand& command) {
  const ChartOptions& o = command.chart;
  const AppFolder folder = LocateFolder(ctx);
  if (!command.batch.empty()) return RunChartBatch(folder, command.batch, o.sets);
  ChartRequest request;
  ChartSettings settings;
  std::string error;
  if (!ReadRequest(ctx, command, folder, request, error)) return error.empty() ? 1 : Fail(error);
  if (!ReadSettingsWithOverrides(o, folder, settings, error)) return Fail(error);

  MYiDateEx dates;
  ChartRun run;
  if (!MakeChartRun(request, settings, o, dates, run, error)) return Fail(error);
  const ComputedChart& chart = run.result.chart;
  if (WantsChartImage(command.image) &&
      !WriteChartImages(command.image, folder, chart, run.Flow(), error))
    return Fail(error);
  // The editor's texts are computed only when some output uses them; the images and the plain
  // summary do not.
  const bool wantTexts = command.text || command.json || !command.rtf.empty() ||
                         !command.html.empty() || !command.pdf.empty();
  ChartTexts texts;
  if (wantTexts) ChartTextWriter(folder).Write(chart, dates, texts);
  if (!command.pdf.empty() &&
      !WriteChartReport(command.pdf, folder, run, texts, nullptr, command.image.fontSize, error))
    return Fail(error);
  if (!command.rtf.empty() && !WriteTextFile(command.rtf, ParagraphsToRtf(texts.whole), error))
    return Fail(error);
  if (!command.html.empty() &&
      !WriteTextFile(command.html,
                     ParagraphsToHtml(texts.whole, std::string(ChartKindTitle(request.kind))),
                     error))
    return Fail(error);
  if (command.json) {
    PrintJson(ChartDocument(run, texts));
  } else if (command.text) {
    std::cout << ParagraphsToTerminal(texts.whole, ColoursWanted(ctx.colour));
    if (run.Flow()) std::cout << FlowText(*run.Flow());
  } else if (command.rtf.empty() && command.html.empty() && command.pdf.empty() &&
             !WantsChartImage(command.image)) {
    std::cout << Text(chart);
    if (run.Flow()) std::cout << FlowText(*run.Flow());
  }
  return 0;
}

// Registers the chart subcommand; the lambda adds its options and installs a callback that checks
// the outputs and sets ctx.run.
CommandRegistrar reg{
    30, [](CLI::App& app, CliContext& ctx) {
      // Never deleted, because the callback and ctx.run keep this pointer after the lambda
      // returns.
      auto* command = new ChartCommand;  // lives as long as the program
      auto* sub = app.add_subcommand("chart", "排盘：计算一个太乙盘");
      ChartOptions& o = command->chart;
      AddRequestOptions(sub, o);
      AddSettingOptions(sub, o);
      AddFlowOptions(sub, o);
      auto* json = AddJsonFlag(sub, command->json);
      auto* text = sub->add_flag("--text", command->text, "输出概要、局文和分析，如分析窗口所示");
      auto* rtf =
          sub->add_option("--rtf", command->rtf, "把概要和分析写成 RTF 文件（- 为标准输出）");
      auto* html =
          sub->add_option("--html", command->html, "把概要和分析写成 HTML 文件（- 为标准输出）");
      AddChartImageOptions(sub, command->image);
      auto* pdf = sub->add_option("--pdf", command->pdf,
                                  "写一份 A4 的 PDF 报告（盘图、概要、局文、分析）"
                                  "（- 为标准输出）");
      command->caseOpt = sub->add_option("--case", command->caseId, "排编号为 ID 的案例")
                             ->check(WholeNumber(INT_MIN, INT_MAX));
      // A stored case carries its own request, so --case cannot be combined with any option that
      // describes one.
      for (CLI::Option* request :
           {o.kindOpt, o.dateOpt, o.timeOpt, o.lunarOpt, o.solarOpt, o.leapOpt, o.femaleOpt,
            o.maleOpt, o.nameOpt, o.provinceOpt, o.lonOpt})
        command->caseOpt->excludes(request);
      for (const char* place : {"--city", "--lat"})
        command->caseOpt->excludes(sub->get_option(place));
      json->excludes(text);
      auto* batch = sub->add_option("--batch", command->batch,
                                    "逐行排 JSON Lines 文件中的每个请求（- 为标准输入），"
                                    "每行输出一个 chart --json 文档");
      // Each batch line brings its own request and prints JSON, so --batch excludes --case and the
      // text and file outputs.
      batch->excludes(command->caseOpt)
          ->excludes(text)
          ->excludes(rtf)
          ->excludes(html)
          ->excludes(pdf);
      // Every other option is excluded from --batch too, except --set (applied to every line),
      // --json and --help; the others named are skipped because they were excluded above.
      for (CLI::Option* other : sub->get_options()) {
        const std::string& name = other->get_name();
        if (name != "--batch" && name != "--set" && name != "--json" && name != "--help" &&
            name != "--case" && name != "--text" && name != "--rtf" && name != "--html" &&
            name != "--pdf")
          batch->excludes(other);
      }
      // Runs after parsing, so the check sees the final values; RunChart itself is only deferred
      // into ctx.run.
      sub->callback([&ctx, command] {
        // Standard output carries one result.
        std::vector<std::string> toStdout;
        // A path of "-" sends that output to stdout. Each such output, plus --json or --text,
        // counts once, and more than one is refused with them named, e.g. "--pdf - --json".
        for (const auto& [name, path] :
             {std::pair{"--rtf", &command->rtf}, std::pair{"--html", &command->html},
              std::pair{"--pdf", &command->pdf}, std::pair{"--png", &command->image.png},
              std::pair{"--jpg", &command->image.jpg}, std::pair{"--bmp", &command->image.bmp}})
          if (IsStdStream(*path)) toStdout.push_back(std::string(name) + " -");
        if (command->json) toStdout.push_back("--json");
        if (command->text) toStdout.push_back("--text");
        if (toStdout.size() > 1) {
          std::string given;
          for (const std::string& output : toStdout) given += (given.empty() ? "" : " ") + output;
          throw CLI::ValidationError(given, "只能有一个结果写到标准输出");
        }
        ctx.run = [&ctx, command] { return RunChart(ctx, *command); };
      });
    }};

}  // namespace
}  // namespace taiyi::cli
