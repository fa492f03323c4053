/*
 * Computes statistics over the stored cases and shows them on two tabs with tables and bar charts.
 * readFilter turns the category, sex, year and feature controls into a StatisticsFilter.
 * BtnStatsClick runs ComputeArchiveStatistics on a worker behind a progress dialog and, only on
 * success, keeps that filter and result in filter_ and statistics_. showStatistics fills the
 * judgement tab and the kind combo, whose index changes drive showKind for the comparison tab. The
 * exports write the last kept result, so they stay disabled until a run succeeds.
 */
#include "ui/tools/stats_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "calendar/typed_years.h"
#include "platform/file_util.h"
#include "store/statistics_export.h"
#include "ui/main_window/output_dialogs.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/share_bars.h"
#include "ui/widgets/work_dialog.h"

namespace taiyi {
namespace {

constexpr int kShownBars = 40;  // the bar charts show the first rows of each table

// 0.1234 gives "12.3%".
QString Percent(double share) {
  return QString::number(share * 100, 'f', 1) + "%";
}

// low 0.2, high 0.45 gives "20.0%–45.0%".
QString Range(const ShareInterval& i) {
  return Percent(i.low) + "–" + Percent(i.high);
}

// Read-only tables that select whole rows and show no row numbers.
QTableWidget* MakeTable(QWidget* parent, const char* name, const QStringList& headers) {
  auto* t = new QTableWidget(parent);
  t->setObjectName(name);
  t->setColumnCount(static_cast<int>(headers.size()));
  t->setHorizontalHeaderLabels(headers);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->verticalHeader()->hide();
  return t;
}

void SetRow(QTableWidget* t, int row, const QStringList& cells) {
  // Callers set the row count first; each cell gets a new item that the table then owns.
  for (int c = 0; c < cells.size(); ++c) t->setItem(row, c, new QTableWidgetItem(cells[c]));
}

QWidget* Scrolled(ShareBars* bars, QWidget* parent) {
  auto* area = new QScrollArea(parent);
  // The bar widget follows the area's width and scrolls when it is taller.
  area->setWidget(bars);
  area->setWidgetResizable(true);
  return area;
}

}  // namespace

TFrmStats::TFrmStats(MRecordBase& store, std::string setIniPath, Prompter& prompter,
                     OutputDialogs& dialogs, QWidget* parent)
    : QDialog(parent),
      store_(store),
      setIniPath_(std::move(setIniPath)),
      prompter_(prompter),
      dialogs_(dialogs) {
  setObjectName("FrmStats");
  setWindowTitle(QStringLiteral("统计"));
  resize(1000, 680);
  auto* layout = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  layout->addLayout(filters);
  // A null caption adds the widget with no label in front.
  const auto add = [&](const char* caption, QWidget* w) {
    if (caption) filters->addWidget(new QLabel(ToQString(caption), this));
    filters->addWidget(w);
  };
  CboClass = new QComboBox(this);
  CboClass->setObjectName("CboClass");
  // Row 0 means every category, so readFilter sends a category only for index > 0.
  CboClass->addItem(QStringLiteral("全部类别"));
  std::vector<std::string> categories;
  store_.LoadCategories(categories);
  for (const std::string& c : categories) CboClass->addItem(ToQString(c));
  add("类别", CboClass);
  CboSex = new QComboBox(this);
  CboSex->setObjectName("CboSex");
  // The index goes to f.sex as it stands: 0 不限, 1 男, 2 女.
  CboSex->addItems({QStringLiteral("不限"), QStringLiteral("男"), QStringLiteral("女")});
  add("性别", CboSex);
  LedtY1 = new QLineEdit(this);
  LedtY1->setObjectName("LedtY1");
  LedtY2 = new QLineEdit(this);
  LedtY2->setObjectName("LedtY2");
  for (QLineEdit* e : {LedtY1, LedtY2}) {
    e->setMaximumWidth(60);
    e->setPlaceholderText(QStringLiteral("不限"));
  }
  add("年份", LedtY1);
  add("至", LedtY2);
  CboFamily = new QComboBox(this);
  CboFamily->setObjectName("CboFamily");
  CboFamily->addItem(QStringLiteral("全部特征"));
  for (const std::string& family : StatisticsFamilies()) CboFamily->addItem(ToQString(family));
  add("特征", CboFamily);
  ChkCompare = new QCheckBox(QStringLiteral("与基准比较"), this);
  ChkCompare->setObjectName("ChkCompare");
  ChkCompare->setToolTip(
      QStringLiteral("把所选案例的盘与同类盘在相同年份内均匀分布时刻的基准比例比较"));
  add(nullptr, ChkCompare);
  filters->addStretch();
  BtnStats = new QPushButton(QStringLiteral("统计"), this);
  BtnStats->setObjectName("BtnStats");
  BtnCsv = new QPushButton(QStringLiteral("导出CSV"), this);
  BtnCsv->setObjectName("BtnCsv");
  BtnJson = new QPushButton(QStringLiteral("导出JSON"), this);
  BtnJson->setObjectName("BtnJson");
  for (QPushButton* b : {BtnStats, BtnCsv, BtnJson}) add(nullptr, b);
  // Nothing to export until a run succeeds; showStatistics enables them.
  BtnCsv->setEnabled(false);
  BtnJson->setEnabled(false);
  connect(BtnStats, &QPushButton::clicked, this, [this] { BtnStatsClick(); });
  connect(BtnCsv, &QPushButton::clicked, this, [this] { BtnCsvClick(); });
  connect(BtnJson, &QPushButton::clicked, this, [this] { BtnJsonClick(); });

  LabSummary = new QLabel(this);
  LabSummary->setObjectName("LabSummary");
  LabSummary->setWordWrap(true);
  layout->addWidget(LabSummary);
  TabPages = new QTabWidget(this);
  TabPages->setObjectName("TabPages");
  layout->addWidget(TabPages, 1);

  auto* judged = new QSplitter(Qt::Vertical, TabPages);
  GrdJudged = MakeTable(judged, "GrdJudged",
                        {"特征", "已验", "应验", "部分应验", "未应验", "待验", "应验率（严格）",
                         "应验率（宽松）", "备注"});
  BarsJudged = new ShareBars;
  BarsJudged->setObjectName("BarsJudged");
  judged->addWidget(GrdJudged);
  judged->addWidget(Scrolled(BarsJudged, judged));
  judged->setSizes({300, 300});
  TabPages->addTab(judged, QStringLiteral("判断应验"));

  auto* compared = new QWidget(TabPages);
  auto* comparedLayout = new QVBoxLayout(compared);
  auto* kindRow = new QHBoxLayout;
  CboKind = new QComboBox(compared);
  CboKind->setObjectName("CboKind");
  LabKind = new QLabel(compared);
  LabKind->setObjectName("LabKind");
  LabKind->setWordWrap(true);
  kindRow->addWidget(new QLabel(QStringLiteral("盘类"), compared));
  kindRow->addWidget(CboKind);
  kindRow->addWidget(LabKind, 1);
  comparedLayout->addLayout(kindRow);
  auto* split = new QSplitter(Qt::Vertical, compared);
  GrdCompared =
      MakeTable(split, "GrdCompared", {"特征", "实际", "期望", "比值", "p值", "基准比例"});
  BarsCompared = new ShareBars;
  BarsCompared->setObjectName("BarsCompared");
  split->addWidget(GrdCompared);
  split->addWidget(Scrolled(BarsCompared, split));
  split->setSizes({300, 300});
  comparedLayout->addWidget(split, 1);
  TabPages->addTab(compared, QStringLiteral("基准比较"));
  // clear() and the first addItem in showStatistics change the index, so reloading the kinds
  // redraws this tab.
  connect(CboKind, &QComboBox::currentIndexChanged, this, [this](int i) { showKind(i); });
}

bool TFrmStats::readFilter(StatisticsFilter& f) {
  // Resetting keeps fields from an earlier call from carrying over.
  f = {};
  if (CboClass->currentIndex() > 0) f.categories = {ToStdString(CboClass->currentText())};
  f.sex = CboSex->currentIndex();
  if (CboFamily->currentIndex() > 0) f.family = ToStdString(CboFamily->currentText());
  const QString y1 = LedtY1->text().trimmed(), y2 = LedtY2->text().trimmed();
  // Both boxes blank means no year limit; one blank box fails toInt below and is refused.
  if (y1.isEmpty() && y2.isEmpty()) return true;
  bool ok1 = false, ok2 = false;
  // StoredYearOf gives no value for a year it rejects; the warning names the accepted range.
  const std::optional<int> from = StoredYearOf(y1.toInt(&ok1)), to = StoredYearOf(y2.toInt(&ok2));
  if (!ok1 || !ok2 || !from || !to) {
    prompter_.Warning("年份错误", "年份须是 -4713 到 9999 之间的整数，没有公元0年；公元前用负数");
    return false;
  }
  // Both years are compared in their stored form.
  if (*to < *from) {
    prompter_.Warning("年份错误", "结束年必须大于或等于起始年");
    return false;
  }
  f.yearOn = true;
  f.yearFrom = *from;
  f.yearTo = *to;
  return true;
}

void TFrmStats::BtnStatsClick() {
  StatisticsFilter filter;
  if (!readFilter(filter)) return;
  // Read at every run, so saved setting changes apply to the next computation.
  const ChartSettings settings = ReadChartSettings(setIniPath_);
  const bool compare = ChkCompare->isChecked();
  ArchiveStatistics result;
  bool ok = false;
  // Charting the cases and a first computation of base rates take seconds: on a worker, with
  // a progress dialog that can stop them.
  WorkProgress work;
  // Progress is counted in thousandths, matching the callback below.
  work.Begin(1000);
  RunWithProgress(this, "正在统计", work, true, [&] {
    // done runs 0..1, so 0.4 shows 400; returning false asks the computation to stop once the
    // dialog's stop flag is set.
    ok = ComputeArchiveStatistics(store_, settings, filter, compare, result, [&work](double done) {
      work.done.store(static_cast<int>(done * 1000));
      return !work.stop.load();
    });
  });
  if (!ok) {
    // A stop asked by the user is not reported as an error.
    if (store_.LastMessage() != kMsgStatisticsStopped)
      prompter_.Error("错误", store_.LastMessage());
    return;
  }
  // A failed or stopped run leaves the previous results, view and exports as they were.
  filter_ = filter;
  statistics_ = std::move(result);
  showStatistics();
}

void TFrmStats::showStatistics() {
  const ArchiveStatistics& s = statistics_;
  QString summary = QStringLiteral("判断 %1 条，已验 %2 条。").arg(s.judgements).arg(s.settled) +
                    ToQString(kIntervalMethod) + QStringLiteral("。");
  if (s.compared)
    summary +=
        QStringLiteral("\n比较了 %1 个案例").arg(s.cases) +
        (s.uncharted > 0 ? QStringLiteral("（%1 个无法排盘）").arg(s.uncharted) : QString()) +
        QStringLiteral("；p 值：") + ToQString(kBinomialMethod) + QStringLiteral("。");
  LabSummary->setText(summary);

  GrdJudged->setRowCount(static_cast<int>(s.features.size()));
  std::vector<ShareBar> bars;
  for (std::size_t i = 0; i < s.features.size(); ++i) {
    const FeatureJudgementStats& f = s.features[i];
    // With nothing settled the rates show "—" and no bar is drawn, which also keeps held /
    // Settled() from dividing by zero.
    const bool none = f.Settled() == 0;
    SetRow(GrdJudged, static_cast<int>(i),
           {ToQString(f.caption), QString::number(f.Settled()), QString::number(f.held),
            QString::number(f.partly), QString::number(f.failed), QString::number(f.pending),
            none ? QStringLiteral("—") : Range(f.strict),
            none ? QStringLiteral("—") : Range(f.lenient),
            f.TooFew() ? ToQString(kTooFew) : QString()});
    // Bars go to the first 40 features that have settled judgements.
    if (none || bars.size() >= kShownBars) continue;
    // Band from the strict interval, point at held / settled: 6 held of 8 settled gives 0.75.
    bars.push_back({ToQString(f.caption), f.strict.low, f.strict.high,
                    double(f.held) / double(f.Settled()), -1,
                    QStringLiteral("n=%1").arg(f.Settled()) +
                        (f.TooFew() ? QStringLiteral(" ") + ToQString(kTooFew) : QString()),
                    f.TooFew()});
  }
  GrdJudged->resizeColumnsToContents();
  BarsJudged->SetBars(std::move(bars));

  // Clearing a filled combo sends index −1, so the comparison tab is emptied before the new kinds
  // are added.
  CboKind->clear();
  for (const KindRepresentation& k : s.kinds) CboKind->addItem(ToQString(ChartKindTitle(k.kind)));
  // With no kinds and an already empty combo no index change is sent, so the empty tab is drawn
  // here.
  if (s.kinds.empty()) showKind(-1);
  BtnCsv->setEnabled(true);
  BtnJson->setEnabled(true);
  // The comparison tab opens first only when it ran and there are no judgement features.
  TabPages->setCurrentIndex(s.compared && s.features.empty() ? 1 : 0);
}

void TFrmStats::showKind(int index) {
  // Index −1 from a cleared combo lands here; the message depends on whether a comparison was run.
  if (index < 0 || index >= static_cast<int>(statistics_.kinds.size())) {
    GrdCompared->setRowCount(0);
    BarsCompared->SetBars({});
    LabKind->setText(statistics_.compared ? QStringLiteral("没有可比较的案例。")
                                          : QStringLiteral("勾选“与基准比较”后统计。"));
    return;
  }
  const KindRepresentation& k = statistics_.kinds[index];
  LabKind->setText(
      QStringLiteral("%1 例，%2–%3 年；基准 %4 盘；检验特征 %5 个：即使全无差异，也约有 "
                     "%6 个 p < 0.05。红线为基准比例，蓝条为实际比例的 95% 区间。")
          .arg(k.cases)
          .arg(TypedYearOf(k.fromYear))
          .arg(TypedYearOf(k.toYear))
          .arg(k.baseCharts)
          .arg(k.features.size())
          .arg(std::lround(k.features.size() * 0.05)));
  GrdCompared->setRowCount(static_cast<int>(k.features.size()));
  std::vector<ShareBar> bars;
  for (std::size_t i = 0; i < k.features.size(); ++i) {
    const FeatureRepresentation& f = k.features[i];
    const double ratio = f.Ratio();
    SetRow(GrdCompared, static_cast<int>(i),
           {ToQString(f.caption), QString::number(f.observed), QString::number(f.expected, 'f', 2),
            std::isfinite(ratio) ? QString::number(ratio, 'f', 2) : QStringLiteral("—"),
            QString::number(f.pValue, 'g', 3), Percent(f.baseShare)});
    // Zero cases would divide by zero below, so no bar is drawn.
    if (bars.size() >= kShownBars || k.cases == 0) continue;
    // Interval of the observed count over the cases: 12 of 40 cases gives a point at 0.3.
    const ShareInterval interval = WilsonInterval(f.observed, k.cases);
    bars.push_back({ToQString(f.caption), interval.low, interval.high,
                    double(f.observed) / double(k.cases), f.baseShare,
                    QStringLiteral("p=%1").arg(f.pValue, 0, 'g', 2), f.pValue >= 0.05});
  }
  GrdCompared->resizeColumnsToContents();
  BarsCompared->SetBars(std::move(bars));
}

void TFrmStats::exportText(const char* title, const char* filters, const std::string& bytes) {
  int filter = 0;
  std::string path;
  // A cancelled file dialog returns without a message; the chosen filter index is not used.
  if (!dialogs_.SaveFileName(this, title, filters, filter, path)) return;
  // On failure only an error is shown.
  if (!WriteFileAtomic(path, bytes)) prompter_.Error("错误", "无法写入文件：" + path);
}

void TFrmStats::BtnCsvClick() {
  exportText("导出CSV", "CSV文件|*.csv", StatisticsCsv(statistics_));
}

void TFrmStats::BtnJsonClick() {
  // The JSON carries filter_, the filter of the kept result, not what the controls show now.
  exportText("导出JSON", "JSON文件|*.json", StatisticsJsonText(statistics_, filter_));
}

}  // namespace taiyi
