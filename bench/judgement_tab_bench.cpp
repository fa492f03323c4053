// Opening the 判断 tab on an archive of 10,000 or 100,000 cases with a judgement for every fifth
// case (2,000 or 20,000): from the tab being shown to its list filled with the case's
// judgements.  The case opened holds 20 judgements, each resting on four features.  With the
// index on case_id the figure should not grow with the archive.
//   build/bin/judgement_tab_bench --benchmark_min_time=2s
#include <benchmark/benchmark.h>

#include <QApplication>
#include <map>
#include <memory>
#include <string>

#include "bench/support/sample_store.h"
#include "platform/prompter.h"
#include "store/case_judgements.h"
#include "ui/judgements/judgement_tab.h"

namespace {

using namespace taiyi;

struct Archive {
  std::string root;
  MRecordBase store;
  ScriptedPrompter prompter;
  std::unique_ptr<JudgementTab> tab;

  explicit Archive(int cases) {
    root = bench::FreshAppFolder("taiyi-bench-judgements-" + std::to_string(cases));
    store.Open(CaseDatabasePath(root), root, false);
    bench::AddSampleCases(store, 0, cases - 1);
    std::vector<Judgement> judgements;
    const auto judged = [&judgements](int caseId, int n) {
      Judgement j;
      j.caseId = caseId;
      j.text = "第" + std::to_string(n) + "条判断：三年之内迁居，财运渐好。";
      j.periodFrom = "2030-01-01";
      j.periodTo = "2032-12-31";
      j.basis = {"局:12", "条件:囚@1", "神:太乙@乾", "流年·格局:无天之算"};
      judgements.push_back(j);
    };
    for (int id = 5; id <= cases; id += 5) judged(id, 1);
    for (int n = 0; n < 20; ++n) judged(cases / 2, n);
    AddJudgements(store, judgements);
    tab = std::make_unique<JudgementTab>(store, prompter);
    tab->resize(800, 200);
    tab->SetSources([cases] { return cases / 2; }, [] { return std::vector<FeatureKey>(); });
  }
};

// The archives by size, made when first asked for; emptied by main before the application
// object goes.
std::map<int, std::unique_ptr<Archive>>& Archives() {
  static std::map<int, std::unique_ptr<Archive>> archives;
  return archives;
}

void BM_OpenJudgementTab(benchmark::State& state) {
  const int cases = static_cast<int>(state.range(0));
  auto& archive = Archives()[cases];
  if (!archive) archive = std::make_unique<Archive>(cases);
  JudgementTab& tab = *archive->tab;
  for (auto _ : state) {
    tab.hide();
    tab.CaseChanged();
    tab.show();  // reads the case's judgements and fills the list
    QApplication::processEvents();
  }
  state.counters["judgements"] = static_cast<double>(tab.Judgements().size());
}
BENCHMARK(BM_OpenJudgementTab)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Archives().clear();
  benchmark::Shutdown();
  return 0;
}
