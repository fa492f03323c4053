// The main window offscreen on a 100,000-case archive: "显示全部命例" from the command to the
// finished tree, with the growth of the resident memory, and switching the tree to the list
// style and back.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "bench/support/sample_store.h"
#include "platform/app_folder.h"
#include "platform/prompter.h"
#include "store/case_schema.h"
#include "ui/case_tree/case_tree.h"
#include "ui/main_window/main_window.h"
#include "ui/widgets/ui_font.h"

namespace {

using namespace taiyi;

constexpr int kCases = 100000;

// The resident memory of this process in MB.
double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

struct Window {
  AppFolder folder;
  ScriptedPrompter prompter;
  MRecordBase store;
  MUiFont uiFont{0, false};
  std::unique_ptr<TFrmMain> main;
  double startMb = 0;  // resident memory with the window up and its first 1000 cases shown

  Window() {
    AppFolderInputs in;
    in.dataDirOption = bench::FreshAppFolder("taiyi-bench-window");
    in.shippedDir = std::string(TAIYI_SOURCE_DAT_DIR) + "/../";
    std::string error;
    PrepareAppFolder(in, folder, error);
    {
      MRecordBase filler;
      filler.Open(CaseDatabasePath(folder.root), folder.root, false);
      bench::AddSampleCases(filler, 0, kCases - 1);
    }
    main = std::make_unique<TFrmMain>(folder, prompter, store, uiFont);
    main->show();
    QApplication::processEvents();
    startMb = ResidentMb();
  }
};

// The window every benchmark uses, made when the first one runs (listing the benchmarks makes
// no archive).
class LazyWindow {
 public:
  Window& Get() {
    if (!window_) window_.emplace();
    return *window_;
  }

 private:
  std::optional<Window> window_;
};

void WaitForLoader(CaseTree& tree) {
  QElapsedTimer clock;
  clock.start();
  while ((tree.LoaderRunning() || tree.TreeBusy()) && clock.elapsed() < 600000)
    QApplication::processEvents(QEventLoop::AllEvents, 5);
  QApplication::processEvents();
}

QAction* MenuItem(CaseTree& tree, const char* caption) {
  for (QAction* item : tree.PopMingLi()->findChild<QMenu*>("pMenuShowStyle")->actions())
    if (item->text() == QString::fromUtf8(caption)) return item;
  return nullptr;
}

// One run each, timed by the wall clock, with the CPU time of the whole process beside it.
void OneTimedRun(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(1)->MeasureProcessCPUTime()->UseRealTime();
}

void BM_ShowAllCases(benchmark::State& state, LazyWindow* window) {
  Window& w = window->Get();
  CaseTree& tree = w.main->Cases();
  for (auto _ : state) {
    state.PauseTiming();
    tree.BuildNewestCaseTree();
    QApplication::processEvents();
    state.ResumeTiming();
    tree.ShowAllCases();
    WaitForLoader(tree);
  }
  state.counters["cases"] = tree.RecordCount();
  state.counters["rss_growth_mb"] = ResidentMb() - w.startMb;
}
// The whole archive in the tree, shown with the menu item from; the time of the switch to the
// menu item to.
void SwitchShowStyle(benchmark::State& state, LazyWindow* window, const char* from,
                     const char* to) {
  CaseTree& tree = window->Get().main->Cases();
  if (tree.RecordCount() < kCases) {
    tree.ShowAllCases();
    WaitForLoader(tree);
  }
  for (auto _ : state) {
    state.PauseTiming();
    tree.ShowStyleClick(MenuItem(tree, from));
    QApplication::processEvents();
    state.ResumeTiming();
    tree.ShowStyleClick(MenuItem(tree, to));
    QApplication::processEvents();
  }
  state.counters["cases"] = tree.RecordCount();
}

void BM_SwitchToListStyle(benchmark::State& state, LazyWindow* window) {
  SwitchShowStyle(state, window, "分类显示", "列表显示");
}

// A change of order over the whole archive (time descending, then surname ascending).
void BM_SwitchOrder(benchmark::State& state, LazyWindow* window) {
  SwitchShowStyle(state, window, "时间降序（近-远）", "姓氏升序（a-z）");
}

}  // namespace

// The application object, then the window, both locals of main: the window and its case loader
// are gone before the application object is, and that before the program's static objects.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  LazyWindow window;
  benchmark::RegisterBenchmark("BM_ShowAllCases", BM_ShowAllCases, &window)->Apply(OneTimedRun);
  benchmark::RegisterBenchmark("BM_SwitchToListStyle", BM_SwitchToListStyle, &window)
      ->Apply(OneTimedRun);
  benchmark::RegisterBenchmark("BM_SwitchOrder", BM_SwitchOrder, &window)->Apply(OneTimedRun);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
