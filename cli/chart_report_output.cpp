/*
 * Builds the PDF report of a chart run and, in WriteChartReport, writes it to a path.
 * MakeChartReport reads the old background picture when the settings ask for it and composes the
 * title from the request. It then points the report at the chart, the flow and the background, and
 * renders the body HTML from the texts, comment and judgements. The result comes back as PDF bytes
 * with an error message on failure.
 */
#include "cli/chart_report_output.h"

#include "chart/draw/chart_geometry.h"
#include "chart/draw/chart_report_pdf.h"
#include "cli/chart_image_output.h"
#include "cli/json_fields.h"
#include "cli/report_html.h"
#include "cli/stdio_files.h"
#include "platform/jpeg_image.h"

namespace taiyi::cli {

bool MakeChartReport(const AppFolder& folder, const ChartRun& run, const ChartTexts& texts,
                     const CaseComment* comment, int fontSize, std::string& pdf, std::string& error,
                     const std::vector<Judgement>& judgements) {
  EnsureGuiApplication();
  const ComputedChart& chart = run.result.chart;
  RgbImage background;
  std::string ignored;  // an unreadable picture leaves the plain colour
  // A failed read leaves background.width at 0, which is checked below to fall back to no
  // background.
  if (chart.settings.bOldBk) ReadJpeg(folder.ShippedDat(kBackgroundFileName), background, ignored);
  ChartReport report;
  const ChartRequest& r = chart.request;
  // The title is the kind title, then two spaces and the name when there is one, two spaces, the
  // date, a lunar or leap-lunar mark for lunar requests, a space and the time.
  report.title = std::string(ChartKindTitle(r.kind)) + (r.name.empty() ? "" : "  " + r.name) +
                 "  " + DateText(r.Date()) +
                 (r.lunar ? (r.leapMonth ? "（农历闰月）" : "（农历）") : "") + " " +
                 TimeText(r.Date());
  // The report holds pointers to the chart and to the local background, so it is used only within
  // this call.
  report.chart.chart = &chart;
  report.chart.flow = run.Flow();
  report.chart.background = background.width > 0 ? &background : nullptr;
  // A fontSize of 0 reads the chart font size from dat/set.ini.
  report.fontSize = fontSize != 0 ? fontSize : ReadChartFontSize(folder.Dat() + "set.ini");
  report.bodyHtml = ReportBodyHtml(texts.whole, comment, judgements);
  return MakeChartReportPdf(report, pdf, error);
}

bool WriteChartReport(const std::string& path, const AppFolder& folder, const ChartRun& run,
                      const ChartTexts& texts, const CaseComment* comment, int fontSize,
                      std::string& error, const std::vector<Judgement>& judgements) {
  std::string pdf;
  if (!MakeChartReport(folder, run, texts, comment, fontSize, pdf, error, judgements)) return false;
  // A write failure is reported with the path; the PDF bytes are then discarded.
  if (WriteOutputFile(path, pdf)) return true;
  error = "无法写入文件：" + path;
  return false;
}

}  // namespace taiyi::cli
