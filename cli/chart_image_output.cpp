#include "cli/chart_image_output.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>

#include "chart/draw/chart_drawing.h"
#include "chart/draw/chart_geometry.h"
#include "chart/draw/chart_image_file.h"
#include "chart/draw/image_plus.h"
#include "cli/input_checks.h"
#include "cli/stdio_files.h"
#include "platform/jpeg_image.h"

namespace taiyi::cli {

void AddChartImageOptions(CLI::App* command, ChartImageOptions& options) {
  command->add_option("--png", options.png, "把盘图画成 PNG 文件（- 为标准输出）");
  command->add_option("--jpg", options.jpg, "把盘图画成 JPEG 文件，质量 90（- 为标准输出）");
  command->add_option("--bmp", options.bmp, "把盘图画成 BMP 文件（- 为标准输出）");
  command
      ->add_option("--font-size", options.fontSize,
                   "盘图字号 9..25（默认取 dat/set.ini 的 [chart] fontSize）")
      ->check(WholeNumber(kMinChartFontSize, kMaxChartFontSize));
}

bool WantsChartImage(const ChartImageOptions& options) {
  return !options.png.empty() || !options.jpg.empty() || !options.bmp.empty();
}

namespace {

QtMessageHandler qtHandler = nullptr;

// Qt's start-up looks for a Flatpak sandbox in the runtime folder and warns "QStandardPaths:
// XDG_RUNTIME_DIR not set" where there is none (cron, ssh, a container).  A drawing program
// without a window has no use for that folder, and its stderr is for its own messages.
void WithoutRuntimeFolderWarnings(QtMsgType type, const QMessageLogContext& context,
                                  const QString& text) {
  if (type == QtWarningMsg && text.startsWith(QLatin1String("QStandardPaths:"))) return;
  if (qtHandler != nullptr) qtHandler(type, context, text);
}

}  // namespace

void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
#ifdef _WIN32
  constexpr char kHeadless[] = "minimal:enable_fonts";
#else
  constexpr char kHeadless[] = "offscreen";
#endif
  // No display is needed.  On Windows the offscreen platform knows only fonts in Qt's own
  // folder; the minimal one with fonts reads the system's, where 宋体 is.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", kHeadless);
  qtHandler = qInstallMessageHandler(WithoutRuntimeFolderWarnings);
  static int argc = 1;
  static char name[] = "taiyi-cli";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = new QGuiApplication(argc, argv);  // lives until exit
  (void)app;
}

namespace {

// The chart (with the flow block when flow is given) drawn as the chart window draws it.
bool DrawChartImage(const AppFolder& folder, const ComputedChart& chart, const FlowChart* flow,
                    int fontSize, QImage& image, std::string& error) {
  EnsureGuiApplication();
  if (fontSize == 0) fontSize = ReadChartFontSize(folder.Dat() + "set.ini");
  MImagePlus surface;
  const ChartGeometry geometry = SizeChartImage(surface, image, fontSize);
  RgbImage background;
  std::string ignored;  // an unreadable picture leaves the plain colour
  if (chart.settings.bOldBk) ReadJpeg(folder.ShippedDat(kBackgroundFileName), background, ignored);
  if (!surface.Bind(&image)) {
    error = "无法绘制星图";
    return false;
  }
  ChartDrawInput in;
  in.chart = &chart;
  in.flow = flow;
  in.background = background.width > 0 ? &background : nullptr;
  DrawChart(surface, geometry, in);
  surface.Release();
  return true;
}

}  // namespace

bool WriteChartImages(const ChartImageOptions& options, const AppFolder& folder,
                      const ComputedChart& chart, const FlowChart* flow, std::string& error) {
  QImage image;
  if (!DrawChartImage(folder, chart, flow, options.fontSize, image, error)) return false;
  for (const auto& [path, type] : {std::pair{options.png, "png"}, std::pair{options.jpg, "jpg"},
                                   std::pair{options.bmp, "bmp"}}) {
    if (path.empty()) continue;
    const std::string target =
        IsStdStream(path) ? TemporaryOutputPath(std::string(".") + type) : path;
    if (target.empty() || !SaveChartImageAs(image, target, type, error) ||
        (IsStdStream(path) && !CopyToStdout(target))) {
      error = "无法写入文件：" + path;
      return false;
    }
  }
  return true;
}

bool ChartPng(const AppFolder& folder, const ComputedChart& chart, const FlowChart* flow,
              std::string& png, std::string& error) {
  QImage image;
  if (!DrawChartImage(folder, chart, flow, 0, image, error)) return false;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG", kChartPngQuality)) {
    error = "无法绘制星图";
    return false;
  }
  png.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  return true;
}

}  // namespace taiyi::cli
