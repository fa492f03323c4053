// The main window's input panel and its chart commands: the panel's controls and lists,
// 排盘, the flow charts of a life chart, the chart image on its page and the chart size.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "chart/draw/chart_geometry.h"
#include "chart/places.h"
#include "platform/clean_name.h"
#include "ui/main_window/flow_time_dialog.h"
#include "ui/main_window/input_panel_texts.h"
#include "ui/main_window/main_window.h"
#include "ui/main_window/main_window_parts.h"
#include "ui/widgets/gbk_length_validator.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/up_down.h"

namespace taiyi {
using namespace main_window_parts;
namespace {

// Gap between the widgets of each panel row. fitInputPanel adds it once between the province list
// and its search button when it works out the panel width, so the two places must use the same
// value.
constexpr int kPanelRowSpacing = 2;

// Creates an empty, named combo box. visibleRows caps how many rows its drop-down shows before it
// scrolls. The entries come later, from FillInputLists or from the caller.
QComboBox* MakeList(QWidget* parent, const char* name, int visibleRows) {
  auto* list = new QComboBox(parent);
  list->setObjectName(name);
  list->setMaxVisibleItems(visibleRows);
  return list;
}

}  // namespace

// Builds the panel from top to bottom, one horizontal row per addRow call, and keeps it in panel_.
// eventFilter compares against panel_, so it must be set before the filter is installed. The
// widget is returned without a parent for the caller to place. All signal wiring happens here, so
// every handler below can assume the controls exist.
QWidget* TFrmMain::buildInputPanel() {
  auto* panel = new QWidget;
  panel_ = panel;
  panel->setObjectName("PanelInput");
  panel->setMinimumWidth(kPanelWidth - 16);
  auto* col = new QVBoxLayout(panel);
  col->setContentsMargins(3, 3, 3, 3);
  col->setSpacing(3);
  // Each widget whose maximum width is unbounded (QWIDGETSIZE_MAX) gets stretch 1 and shares the
  // row's spare width. A widget with a capped maximum gets stretch 0 and keeps its own size.
  auto addRow = [col](std::initializer_list<QWidget*> widgets) {
    auto* line = new QHBoxLayout;
    line->setSpacing(kPanelRowSpacing);
    for (QWidget* w : widgets) line->addWidget(w, w->maximumWidth() >= QWIDGETSIZE_MAX ? 1 : 0);
    col->addLayout(line);
  };

  btoNew_ = new QPushButton(ToQString("新建"), panel);
  btoNew_->setObjectName("BtoNew");
  btoNew_->setToolTip(ToQString("新建命例（Ctrl+N）"));
  sbtoNow_ = new QToolButton(panel);
  sbtoNow_->setObjectName("SbtoNow");
  sbtoNow_->setToolTip(ToQString("现在时间"));
  sbtoNow_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
  sbtoNow_->setAutoRaise(true);
  addRow({btoNew_, sbtoNow_});

  // The field and the spin both start at 2004. Five characters leave room for a sign and four
  // digits, such as "-4712".
  edtYear_ = new QLineEdit(ToQString("2004"), panel);
  edtYear_->setObjectName("EdtYear");
  edtYear_->setMaxLength(5);
  QFont bold = edtYear_->font();
  bold.setBold(true);
  edtYear_->setFont(bold);
  // The spin's range, -4712 to 9999, is the same range of stored years that StepFlowMoment checks.
  upDyear_ = new UpDown(-4712, 9999, panel);
  upDyear_->setObjectName("UpDyear");
  upDyear_->SetPosition(2004);
  addRow({edtYear_, upDyear_});

  // These lists stay empty until FillInputLists fills them.
  cbom_ = MakeList(panel, "cbom", 12);
  cbod_ = MakeList(panel, "cbod", 20);
  cbos_ = MakeList(panel, "cbos", 12);
  cbomin_ = MakeList(panel, "cbomin", 12);
  for (QComboBox* list : {cbom_, cbod_, cbos_, cbomin_}) addRow({list});

  rdogl_ = new QRadioButton(ToQString("公历"), panel);
  rdogl_->setObjectName("Rdogl");
  rdonl_ = new QRadioButton(ToQString("农历"), panel);
  rdonl_->setObjectName("Rdonl");
  rdogl_->setChecked(true);
  auto* calendarGroup = new QButtonGroup(panel);
  calendarGroup->addButton(rdogl_);
  calendarGroup->addButton(rdonl_);
  addRow({rdogl_, rdonl_});
  chkrun_ = new QCheckBox(ToQString("农历闰月"), panel);
  chkrun_->setObjectName("Chkrun");
  chkrun_->setToolTip(ToQString("是否农历闰月"));
  addRow({chkrun_});

  cbodiZ_ = MakeList(panel, "cbodiZ", 20);
  // Asks for the width of its longest name in the font and skin of the moment (fitInputPanel).
  cbodiZ_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  speedButton1_ = new QToolButton(panel);
  speedButton1_->setObjectName("SpeedButton1");
  speedButton1_->setText(">");
  speedButton1_->setToolTip(ToQString("输入县市名"));
  speedButton1_->setAutoRaise(true);
  addRow({cbodiZ_, speedButton1_});
  cbodiC_ = MakeList(panel, "cbodiC", 20);
  cbodiC_->setToolTip(ToQString("选择邻近城市"));
  addRow({cbodiC_});

  rdona_ = new QRadioButton(ToQString("男"), panel);
  rdona_->setObjectName("Rdona");
  rdonv_ = new QRadioButton(ToQString("女"), panel);
  rdonv_->setObjectName("Rdonv");
  rdona_->setChecked(true);
  auto* sexGroup = new QButtonGroup(panel);
  sexGroup->addButton(rdona_);
  sexGroup->addButton(rdonv_);
  addRow({rdona_, rdonv_});

  auto* nameLabel = new QLabel(ToQString("姓名"), panel);
  nameLabel->setObjectName("LabName");
  col->addWidget(nameLabel);
  edtName_ = new QLineEdit(ToQString("某人"), panel);
  edtName_->setObjectName("EdtName");
  edtName_->setValidator(new GbkLengthValidator(kNameFieldBytes, edtName_));
  nameLabel->setBuddy(edtName_);
  addRow({edtName_});

  cboJuStyle_ = MakeList(panel, "CboJuStyle", 5);
  for (const char* kind : {"命局", "年局", "月局", "日局", "时局"})
    cboJuStyle_->addItem(ToQString(kind));
  // Bold and blue; a skin gives it a colour of its own that reads on its lists.
  {
    QFont bold = cboJuStyle_->font();
    bold.setBold(true);
    cboJuStyle_->setFont(bold);
    QPalette blue = cboJuStyle_->palette();
    blue.setColor(QPalette::ButtonText, Qt::blue);
    blue.setColor(QPalette::Text, Qt::blue);
    cboJuStyle_->setPalette(blue);
  }
  addRow({cboJuStyle_});

  sbtoSave_ = new QPushButton(ToQString("存新"), panel);
  sbtoSave_->setObjectName("SbtoSave");
  sbtoSave_->setToolTip(ToQString("保存命例（Ctrl+S）"));
  sbtoSave_->setFlat(true);
  addRow({sbtoSave_});
  btnpai_ = new QPushButton(ToQString("排盘"), panel);
  btnpai_->setObjectName("Btnpai");
  addRow({btnpai_});

  // Each step button moves the flow moment by its number of hours: ±24 is a day and ±2 is two
  // hours.
  struct Step {
    const char* name;
    const char* caption;
    double hours;
  };
  const Step steps[] = {{"SpeedButton2", "日--", -24},
                        {"SpeedButton3", "日++", 24},
                        {"SpeedButton4", "时--", -2},
                        {"SpeedButton5", "时++", 2}};
  std::vector<QPushButton*> stepButtons;
  for (const Step& step : steps) {
    auto* button = new QPushButton(ToQString(step.caption), panel);
    button->setObjectName(step.name);
    const double hours = step.hours;
    // hours is copied into the lambda. The loop's step refers to the local array, which is gone
    // once this function returns.
    connect(button, &QPushButton::clicked, this, [this, hours] { StepFlowMoment(hours); });
    stepButtons.push_back(button);
  }
  // The indexes follow the order of steps: 0 and 1 are the day buttons, 2 and 3 the hour buttons.
  addRow({stepButtons[0], stepButtons[1]});
  addRow({stepButtons[2], stepButtons[3]});

  // The row index here is turned into the flow kind in ComputeFlowChart as index + 1, so 年 gives 1
  // and 时 gives 4.
  cboLiuJu_ = MakeList(panel, "CboLiuJu", 4);
  cboLiuJu_->setToolTip(ToQString("流年盘局"));
  for (const char* kind : {"年", "月", "日", "时"}) cboLiuJu_->addItem(ToQString(kind));
  sbtoZwLiu_ = new QPushButton(ToQString("流年"), panel);
  sbtoZwLiu_->setObjectName("SbtoZw_liu");
  addRow({cboLiuJu_, sbtoZwLiu_});
  col->addStretch(1);
  // A new skin changes what the lists ask for.
  panel->installEventFilter(this);

  connect(sbtoNow_, &QToolButton::clicked, this, [this] { SbtoNowClick(); });
  // Every change of the spin value rewrites the year field through UpDyearClick.
  connect(upDyear_, &QSpinBox::valueChanged, this, [this] { UpDyearClick(); });
  // activated fires only when the user picks an item, not on setCurrentIndex. Selecting a province
  // from code therefore does not reload the cities.
  connect(cbodiZ_, &QComboBox::activated, this, [this] { cbodiZClick(); });
  connect(speedButton1_, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
  connect(btnpai_, &QPushButton::clicked, this, [this] { BtnpaiClick(); });
  // Enter in the year or the name charts, as 排盘 does.
  for (QLineEdit* field : {edtYear_, edtName_})
    connect(field, &QLineEdit::returnPressed, this, [this] { BtnpaiClick(); });
  connect(btoNew_, &QPushButton::clicked, this, [this] { BtoNewClick(); });
  connect(sbtoSave_, &QPushButton::clicked, this, [this] { SbtoSaveClick(); });
  connect(cboLiuJu_, &QComboBox::activated, this, [this] { CboLiuJuClick(); });
  connect(sbtoZwLiu_, &QPushButton::clicked, this, [this] { SbtoZw_liuClick(); });
  return panel;
}

// ---------------------------------------------------------------- input panel

void TFrmMain::FillInputLists() {
  // Each list is cleared first, so a second call does not duplicate rows. Row index and value map
  // as follows: month m sits at row m-1, day d at row d-1, hour h at row h, minute m at row m.
  // SetPanelToClock and BtnpaiClick rely on this mapping. The day list always has 31 rows,
  // whatever the month.
  cbom_->clear();
  for (int m = 1; m <= 12; ++m) cbom_->addItem(ToQString(NumberRowText(m, "月")));
  cbod_->clear();
  for (int d = 1; d <= 31; ++d) cbod_->addItem(ToQString(NumberRowText(d, "日")));
  cbos_->clear();
  for (int h = 0; h < 24; ++h) cbos_->addItem(ToQString(HourRowText(h)));
  cbomin_->clear();
  for (int m = 0; m < 60; ++m) cbomin_->addItem(ToQString(NumberRowText(m, "分")));
  cbodiZ_->clear();
  // There is one row per kProvinces entry, in order. BtnpaiClick treats the last row as the
  // unknown place.
  for (std::string_view group : kProvinces) cbodiZ_->addItem(ToQString(group));
}

// Moves the year, date and time controls to the system clock, using the row mapping of
// FillInputLists. The year is capped at maxYear, so with maxYear 9999 the cap only matters past
// that year. The calendar and leap controls are not touched here.
void TFrmMain::SetPanelToClock(int maxYear) {
  const QDateTime now = QDateTime::currentDateTime();
  const int year = std::min(now.date().year(), maxYear);
  upDyear_->SetPosition(year);
  edtYear_->setText(QString::number(year));
  cbom_->setCurrentIndex(now.date().month() - 1);
  cbod_->setCurrentIndex(now.date().day() - 1);
  cbos_->setCurrentIndex(now.time().hour());
  cbomin_->setCurrentIndex(now.time().minute());
}

// The clock gives a solar date, so the calendar is switched to 公历 and the leap-month box is
// cleared.
void TFrmMain::SbtoNowClick() {
  SetPanelToClock(9999);
  rdogl_->setChecked(true);
  chkrun_->setChecked(false);
}

void TFrmMain::UpDyearClick() {
  // The spin holds the stored year. The field shows what TypedYearOf makes of it; BtnpaiClick goes
  // the other way through ParseTypedYear and StoredYearOf.
  edtYear_->setText(QString::number(TypedYearOf(upDyear_->Position())));
}

// Rebuilds the city list together with the two coordinate vectors, which run in parallel with it:
// row i of cbodiC_ and element i of each vector belong to the same city. BtnpaiClick reads the
// coordinates by that row. With no province selected (index -1) the old cities stay. The places
// file is read again on every call.
void TFrmMain::cbodiZClick() {
  const int group = cbodiZ_->currentIndex();
  if (group < 0) return;
  cbodiC_->clear();
  cityLongitudes_.clear();
  cityLatitudes_.clear();
  const std::string groupText = ToStdString(cbodiZ_->currentText());
  PlaceTable places(folder_.PlacesFile());
  for (const std::string& city : places.CitiesOf(groupText)) {
    Coordinates at;  // a malformed value of the places file stands for 120° E, 30° N
    places.CoordinatesOf(groupText, city, at);
    cbodiC_->addItem(ToQString(city));
    cityLongitudes_.push_back(at.longitude);
    cityLatitudes_.push_back(at.latitude);
  }
  // Selects the first city, or -1 when the group has none, which sends BtnpaiClick to its
  // unknown-place branch.
  cbodiC_->setCurrentIndex(cbodiC_->count() > 0 ? 0 : -1);
}

// Searches only the cities listed for the selected province. A cancelled or empty input, or no
// match, leaves the selection as it was.
void TFrmMain::SpeedButton1Click() {
  std::string text;
  if (!prompter_.InputText("输入", "输入县、市、区名：", text) || text.empty()) return;
  std::vector<std::string> rows;
  for (int i = 0; i < cbodiC_->count(); ++i) rows.push_back(ToStdString(cbodiC_->itemText(i)));
  const int row = FindCityRow(rows, text);
  if (row >= 0) cbodiC_->setCurrentIndex(row);
}

// chartValid_ is cleared first, so a failure at any later step leaves no chart that the flow
// commands or the zoom would accept. The record is filled from the panel and then charted.
void TFrmMain::BtnpaiClick() {
  chartValid_ = false;
  // The name is trimmed and cleaned to kPanelNameChars. If cleaning changed it, the user is told
  // and the field is rewritten, so the field matches what goes into the record.
  const CleanedName name = CleanName(ToStdString(edtName_->text().trimmed()), kPanelNameChars);
  if (name.changed) {
    prompter_.Message(kNameCleanedText);
    edtName_->setText(ToQString(name.text));
  }
  const std::optional<int> year = StoredYearOf(ParseTypedYear(ToStdString(edtYear_->text())));
  // On a bad year, the warning is shown and focus returns to the field. currentRecord_ is left
  // untouched.
  if (!year) {
    prompter_.Warning(kYearErrorTitle, kYearErrorText);
    edtYear_->setFocus();
    return;
  }
  upDyear_->SetPosition(*year);

  ChartRequest& r = currentRecord_;
  // The clamp turns an index of -1 (no selection) into 0, the first chart kind.
  r.kind = static_cast<ChartKind>(std::clamp(cboJuStyle_->currentIndex(), 0, kChartKindCount - 1));
  r.SetName(name.text);
  r.year = static_cast<int16_t>(*year);
  // The rows become values through the FillInputLists mapping; for example, month row 0 is month
  // 1.
  r.month = static_cast<int16_t>(cbom_->currentIndex() + 1);
  r.day = static_cast<int16_t>(cbod_->currentIndex() + 1);
  r.hour = static_cast<int16_t>(cbos_->currentIndex());
  r.minute = static_cast<int16_t>(cbomin_->currentIndex());
  r.lunar = rdonl_->isChecked();
  r.leapMonth = chkrun_->isChecked();
  r.male = rdona_->isChecked();
  r.provinceIndex = static_cast<int16_t>(cbodiZ_->currentIndex());
  const int city = cbodiC_->currentIndex();
  r.cityIndex = static_cast<int16_t>(city);
  // The last province row still supplies its cities' coordinates, but its place text is
  // kUnknownPlace.
  const bool unknownPlace = r.provinceIndex == static_cast<int>(kProvinces.size()) - 1;
  // This range check also covers city -1 and a city list that has fallen out of step with the
  // vectors.
  if (city >= 0 && city < static_cast<int>(cityLongitudes_.size())) {
    r.longitude = cityLongitudes_[city];
    r.latitude = cityLatitudes_[city];
    r.SetPlace(unknownPlace ? std::string(kUnknownPlace)
                            : ToStdString(cbodiZ_->currentText() + "-" + cbodiC_->currentText()));
  } else {
    // A group without cities: the unknown place.
    const Coordinates unknown;
    r.longitude = unknown.longitude;
    r.latitude = unknown.latitude;
    r.SetPlace(kUnknownPlace);
  }

  // The result is ignored here because chartRecord already reports a failure.
  chartRecord(r);
}

// The editor font is passed to the engine before the chart is made. On failure the engine's error
// is shown and chartValid_ keeps whatever the caller set. On success the chart page is shown, the
// flow moment restarts at the engine's clock day, the pillars are copied into lastPillars_ and the
// image is redrawn.
bool TFrmMain::chartRecord(const ChartRequest& r) {
  engine_.SetEditorFont({duanFontName_, duanFontSize_});
  if (!engine_.MakeChart(r)) {
    prompter_.Error("错误", engine_.LastError());
    return false;
  }
  chartValid_ = true;
  pageMain_->setCurrentIndex(0);
  flowMoment_ = engine_.ClockJulianDay();
  engine_.GetPillars(lastPillars_.data());
  showChartImage();
  return true;
}

// ---------------------------------------------------------------- flow charts

bool TFrmMain::lifeChartShown() {
  // The kind is taken from currentRecord_ as it was at the last 排盘, not from cboJuStyle_ as it
  // stands now.
  if (chartValid_ && currentRecord_.kind == ChartKind::kLife) return true;
  prompter_.Information("提示", kNeedLifeChart);
  return false;
}

void TFrmMain::ComputeFlowChart() {
  if (!lifeChartShown()) return;
  if (!engine_.MakeFlowChart(flowMoment_, cboLiuJu_->currentIndex() + 1, true)) {
    prompter_.Error("错误", engine_.LastError());
    return;
  }
  // Switches to the chart page only when another page is showing.
  if (pageMain_->currentIndex() != 0) pageMain_->setCurrentIndex(0);
  showChartImage();
}

void TFrmMain::CboLiuJuClick() {
  ComputeFlowChart();
}

void TFrmMain::SbtoZw_liuClick() {
  if (!lifeChartShown()) return;
  // The dialog opens on the current flow moment. Cancelling leaves flowMoment_ as it was and draws
  // nothing.
  TFrmLiu dialog(uiFont_, prompter_, this);
  dialog.Load(flowMoment_);
  if (dialog.exec() != QDialog::Accepted) return;
  flowMoment_ = dialog.FlowJulianDay();
  ComputeFlowChart();
}

void TFrmMain::StepFlowMoment(double hours) {
  if (!lifeChartShown()) return;
  YiDate moment;
  // Shifts by hours/24 days plus three seconds; 时++, for example, adds 2/24 ≈ 0.0833 days. The
  // result goes through YiDate and back, so flowMoment_ holds the value ToJulianDay gives for that
  // calendar moment.
  dates_.FromJulianDay(flowMoment_ + hours / 24.0 + 3.0 / 86400.0, moment);
  // Stored years run from -4712 (4713 BC) to 9999; year 0 is 1 BC.
  if (moment.year < -4712 || moment.year > 9999) {
    // An out-of-range moment is reported and flowMoment_ is kept unchanged.
    prompter_.Warning(kYearErrorTitle, kYearErrorText);
    return;
  }
  flowMoment_ = dates_.ToJulianDay(moment);
  ComputeFlowChart();
}

// ---------------------------------------------------------------- chart image and zoom

void TFrmMain::showChartImage() {
  // Drawn again at the screen's pixel density so that a high-density screen shows it sharp;
  // the chart image itself (saved, copied, printed) keeps its size.
  imgTaiYi_->setPixmap(QPixmap::fromImage(engine_.DisplayImage(imgTaiYi_->devicePixelRatioF())));
  // The label is sized from chartImage_, not from the pixmap drawn at the screen's density.
  imgTaiYi_->resize(chartImage_.size());
  CentreChartImage();
}

// Centres the image in the viewport with at least 3 px on each side. picBox_ is at least the
// viewport's size and at least the image plus 6. For example, with an 800×600 viewport, a 500×400
// image sits at (150, 100). A 1000×400 image sits at x = 3 with picBox_ 1006 wide, and the view
// scrolls sideways.
void TFrmMain::CentreChartImage() {
  const QSize client = scrPic_->viewport()->size();
  const int left = std::max(3, (client.width() - imgTaiYi_->width()) / 2);
  const int top = std::max(3, (client.height() - imgTaiYi_->height()) / 2);
  picBox_->resize(std::max(client.width(), imgTaiYi_->width() + 6),
                  std::max(client.height(), imgTaiYi_->height() + 6));
  imgTaiYi_->move(left, top);
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // A viewport resize is also caught in eventFilter; this covers resizes of the window itself.
  CentreChartImage();
}

// Fixes the panel's width to the larger of panelWidth_ and the widest province row plus a scroll
// bar. For example, a list hint of 120, the spacing of 2, a button of 20 and margins of 3+3 give
// 148; with a 17 px bar that is 165. Because the width is fixed, the panel neither grows nor
// shrinks with the window.
void TFrmMain::fitInputPanel() {
  // The province row: the list as wide as its longest name asks (in this font and skin), the
  // search button beside it, the panel's margins and the scroll bar the panel shows when the
  // window is too low for it.
  const QMargins margins = panel_->layout()->contentsMargins();
  const int row = cbodiZ_->sizeHint().width() + kPanelRowSpacing +
                  speedButton1_->sizeHint().width() + margins.left() + margins.right();
  const int bar =
      panelScroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, panelScroll_);
  panelScroll_->setFixedWidth(std::max(panelWidth_, row + bar));
}

// Watches the chart viewport for resizes and the panel for style changes. Style changes are only
// acted on once shown_ is set. singleShot(0) delays the refit until control returns to the event
// loop.
bool TFrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrPic_->viewport() && event->type() == QEvent::Resize) CentreChartImage();
  // Once every control has taken the new style (the lists' wishes with it).
  if (watched == panel_ && event->type() == QEvent::StyleChange && shown_)
    QTimer::singleShot(0, this, [this] { fitInputPanel(); });
  // Events are always passed on; this filter never consumes one.
  return QMainWindow::eventFilter(watched, event);
}

// Zooms in only when there is a chart and the engine accepts the new size; otherwise the chart is
// left as it was. The chart is remade by BtnpaiClick from the panel's current fields, so any edits
// made since the last 排盘 take effect too.
void TFrmMain::N15Click() {
  if (!chartValid_) {
    prompter_.Information("提示", kNeedChart);
    return;
  }
  if (!engine_.Zoom(+1)) {
    prompter_.Message(kZoomRefused);
    return;
  }
  BtnpaiClick();
  CentreChartImage();
}

// The same as N15Click, with the opposite zoom direction.
void TFrmMain::N16Click() {
  if (!chartValid_) {
    prompter_.Information("提示", kNeedChart);
    return;
  }
  if (!engine_.Zoom(-1)) {
    prompter_.Message(kZoomRefused);
    return;
  }
  BtnpaiClick();
  CentreChartImage();
}

}  // namespace taiyi
