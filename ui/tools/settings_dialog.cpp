/*
 * Edits the chart settings in set.ini sections "taiyi" and "set" and the keep settings. The
 * constructor builds the controls, loads the saved values into them, fills the font-step list with
 * the recommended step marked, selects the saved step and then scales the dialog. The controls
 * hold every edit until BitBtn1Click writes them and accepts; Button2Click and the colour chooser
 * only change controls and colour_. colour_ holds the swatch colour as 0x00BBGGRR, the form the
 * ini stores.
 */
#include "ui/tools/settings_dialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart/chart_request.h"
#include "store/keep_settings.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

constexpr std::string_view kChart = "taiyi";
constexpr std::string_view kInterface = "set";
constexpr int kDefaultStepRow = 10;  // "0(默认)": rows +10 … +1, 0, −1 … −10
// The font-step list shows 15 of its 21 or 22 rows at once.
constexpr int kShownSteps = 15;

// The integer before "(" of a font-step entry, trimmed; false when there is none.
bool StepOfEntry(const QString& text, int& step) {
  // Takes the text before the first '(' and parses it with ParseIniInteger; "0(默认)" gives "0", and
  // an entry without '(' is taken whole.
  const QString head = text.section('(', 0, 0).trimmed();
  return ParseIniInteger(ToStdString(head), step);
}

bool DefaultColourChooser(QWidget* parent, int& colour) {
  // 0x00BBGGRR keeps red in the low byte: 0x00FF8000 opens the dialog at red 0x00, green 0x80,
  // blue 0xFF.
  const QColor chosen = QColorDialog::getColor(
      QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), parent);
  // An invalid colour means the user cancelled; colour is left unchanged.
  if (!chosen.isValid()) return false;
  colour = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
  return true;
}

}  // namespace

TFrmSetcan::TFrmSetcan(MUiFont& uiFont, const AppFolder& folder, Prompter& prompter,
                       QWidget* parent)
    : QDialog(parent),
      prompter_(prompter),
      ini_(folder.Dat() + "set.ini"),
      chooseColour_(DefaultColourChooser) {
  setObjectName("FrmSetcan");
  setWindowTitle(QStringLiteral("排盘设置"));
  // The controls must exist before loadSettings puts values into them.
  buildControls();
  loadSettings();
  // The recommendation is measured at the designed font size, before this window is scaled
  // by the step in force, so that it does not shift with the step already chosen.
  fillFontSteps(uiFont.Recommend(this));
  // A missing key means step 0, the default row.
  int step = ini_.ReadInteger(kInterface, "iFontSizeVar", 0);
  int row = -1;
  // The loop stops at the first row whose leading integer equals the saved step.
  for (int i = 0; i < CboUiSize->count() && row < 0; ++i) {
    int entry = 0;
    if (StepOfEntry(CboUiSize->itemText(i), entry) && entry == step) row = i;
  }
  // A saved step that no row lists, such as 15, gets a plain row of its own, so it stays selected
  // and saving writes it back.
  if (row < 0) {
    CboUiSize->addItem(QString::number(step));
    row = CboUiSize->count() - 1;
  }
  CboUiSize->setCurrentIndex(row);
  // Scaling comes last, after the combo holds its final rows.
  uiFont.ScaleForm(this);
}

void TFrmSetcan::buildControls() {
  RdoDate = new RadioGroup(
      QStringLiteral("干支时间"),
      {QStringLiteral("北京时间"), QStringLiteral("真太阳时"), QStringLiteral("地方时")}, this);
  RdoDate->setObjectName("RdoDate");
  RdoMingJu =
      new RadioGroup(QStringLiteral("命局算法"),
                     {QStringLiteral("以日局算命局"), QStringLiteral("以时局算命局")}, this);
  RdoMingJu->setObjectName("RdoMingJu");

  ChkZiShi = new QCheckBox(QStringLiteral("区分夜、早子时 "), this);
  ChkZiShi->setObjectName("ChkZiShi");
  ChkOld = new QCheckBox(QStringLiteral("古香古色 "), this);
  ChkOld->setObjectName("ChkOld");
  ChkShiJing = new QCheckBox(QStringLiteral("显示十精星神 "), this);
  ChkShiJing->setObjectName("ChkShiJing");

  auto* jiNianLabel = new QLabel(QStringLiteral("太乙积年（公元零年）"), this);
  LedtJiNian = new QLineEdit(this);
  LedtJiNian->setObjectName("LedtJiNian");
  LedtJiNian->setMaxLength(8);
  jiNianLabel->setBuddy(LedtJiNian);

  Labzx_Color = new QLabel(this);
  Labzx_Color->setObjectName("Labzx_Color");
  Labzx_Color->setFrameShape(QFrame::Box);
  Labzx_Color->setMinimumSize(48, 22);
  // Without auto-fill the label would not paint the palette's Window colour that setSwatch sets.
  Labzx_Color->setAutoFillBackground(true);
  BtoColor = new QPushButton(QStringLiteral("色彩选择"), this);
  BtoColor->setObjectName("BtoColor");

  auto* fontGroup = new QGroupBox(QStringLiteral("界面字体(需重启) "), this);
  fontGroup->setObjectName("GroupUiFont");
  CboUiSize = new QComboBox(fontGroup);
  CboUiSize->setObjectName("CboUiSize");
  CboUiSize->setMaxVisibleItems(kShownSteps);
  CboUiSize->setMinimumContentsLength(10);
  ChkMenuSize = new QCheckBox(QStringLiteral("同时更改菜单字体 "), fontGroup);
  ChkMenuSize->setObjectName("ChkMenuSize");
  auto* fontLayout = new QHBoxLayout(fontGroup);
  fontLayout->addWidget(CboUiSize);
  fontLayout->addWidget(ChkMenuSize);
  fontLayout->addStretch();

  auto* keepGroup = new QGroupBox(QStringLiteral("案例保护"), this);
  keepGroup->setObjectName("GroupKeep");
  SpnTrashDays = new QSpinBox(keepGroup);
  SpnTrashDays->setObjectName("SpnTrashDays");
  // The ranges come from KeepSettings, so the spin boxes cannot hold a value it refuses.
  SpnTrashDays->setRange(1, KeepSettings::kMaxTrashDays);
  SpnVersions = new QSpinBox(keepGroup);
  SpnVersions->setObjectName("SpnVersions");
  SpnVersions->setRange(0, KeepSettings::kMaxVersionLimit);
  auto* keepLayout = new QFormLayout(keepGroup);
  keepLayout->addRow(QStringLiteral("回收站保留天数"), SpnTrashDays);
  keepLayout->addRow(QStringLiteral("每个案例保留的历史版本数"), SpnVersions);

  BitBtn1 = new QPushButton(QStringLiteral("保存设置"), this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setDefault(true);
  BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
  BitBtn2->setObjectName("BitBtn2");
  Button2 = new QPushButton(QStringLiteral("默认值"), this);
  Button2->setObjectName("Button2");

  auto* choices = new QHBoxLayout;
  choices->addWidget(RdoDate);
  choices->addWidget(RdoMingJu);

  auto* chart = new QGridLayout;
  chart->addWidget(ChkZiShi, 0, 0);
  chart->addWidget(ChkShiJing, 0, 1);
  chart->addWidget(jiNianLabel, 1, 0);
  chart->addWidget(LedtJiNian, 1, 1);
  chart->addWidget(ChkOld, 2, 0);
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(Labzx_Color);
  colourRow->addWidget(BtoColor);
  colourRow->addStretch();
  chart->addLayout(colourRow, 2, 1);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(Button2);
  buttons->addStretch();
  buttons->addWidget(BitBtn1);
  buttons->addWidget(BitBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addLayout(chart);
  layout->addWidget(fontGroup);
  layout->addWidget(keepGroup);
  layout->addLayout(buttons);
  // The dialog keeps the size of its layout's hint and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BitBtn1, &QPushButton::clicked, this, &TFrmSetcan::BitBtn1Click);
  connect(BitBtn2, &QPushButton::clicked, this, &TFrmSetcan::BitBtn2Click);
  connect(Button2, &QPushButton::clicked, this, &TFrmSetcan::Button2Click);
  connect(BtoColor, &QPushButton::clicked, this, &TFrmSetcan::BtoColorClick);
  // toggled fires only when the state changes, so loadSettings and Button2Click also call
  // ChkOldClick themselves.
  connect(ChkOld, &QCheckBox::toggled, this, &TFrmSetcan::ChkOldClick);
}

void TFrmSetcan::fillFontSteps(int r) {
  QStringList rows;
  // The 21 rows put step s at index 10 − s: "+10" is row 0, "0(默认)" row 10, and "-2" row 12.
  for (int step = 10; step >= 1; --step) rows << QStringLiteral("+%1").arg(step);
  rows << QStringLiteral("0(默认)");
  for (int step = 1; step <= 10; ++step) rows << QStringLiteral("-%1").arg(step);
  const QString mark = QStringLiteral("(推荐)");
  // A recommendation of 3 marks row 7, "+3"; one of 12 is added as an extra last row, "12(推荐)".
  if (r >= -10 && r <= 10)
    rows[kDefaultStepRow - r] += mark;
  else
    rows << QString::number(r) + mark;
  // Clearing first keeps a second fill from stacking rows.
  CboUiSize->clear();
  CboUiSize->addItems(rows);
}

void TFrmSetcan::loadSettings() {
  // A default ChartSettings gives the fallback for every key that is missing.
  const ChartSettings def;
  setSwatch(ini_.ReadInteger(kChart, "bkcolor", def.bkcolor));
  const int iDate = ini_.ReadInteger(kChart, "iDate", def.iDate);
  // A stored index outside the group's range selects the default instead of no button.
  RdoDate->SetItemIndex(iDate >= 0 && iDate <= 2 ? iDate : def.iDate);
  const int iMingJu = ini_.ReadInteger(kChart, "iMingJu", def.iMingJu);
  RdoMingJu->SetItemIndex(iMingJu >= 0 && iMingJu <= 1 ? iMingJu : def.iMingJu);
  ChkZiShi->setChecked(ini_.ReadBool(kChart, "zishi", def.zishi));
  // The year count is shown as text and is checked only when saving.
  LedtJiNian->setText(QString::number(ini_.ReadInteger(kChart, "iJiNian", def.iJiNian)));
  ChkOld->setChecked(ini_.ReadBool(kChart, "bOldBk", def.bOldBk));
  ChkShiJing->setChecked(ini_.ReadBool(kChart, "bShiJing", def.bShiJing));
  ChkMenuSize->setChecked(ini_.ReadBool(kInterface, "bChangeMenuSize", false));
  const KeepSettings keep = ReadKeepSettings(ini_);
  SpnTrashDays->setValue(keep.trashDays);
  SpnVersions->setValue(keep.versionLimit);
  // Brings the colour button in line with the loaded checkbox even when toggled did not fire.
  ChkOldClick();
}

void TFrmSetcan::setSwatch(int colour) {
  // Only the low 24 bits are kept, so a stored -1 becomes 0xFFFFFF, white.
  colour_ = colour & 0xFFFFFF;
  QPalette palette = Labzx_Color->palette();
  palette.setColor(QPalette::Window,
                   QColor(colour_ & 0xFF, (colour_ >> 8) & 0xFF, (colour_ >> 16) & 0xFF));
  Labzx_Color->setPalette(palette);
}

bool TFrmSetcan::write(bool ok) {
  // Returns ok unchanged, so a chain of writes joined by && stops at the first that fails, and
  // this reports the ini path once.
  if (ok) return true;
  prompter_.Error("错误", "无法写入文件：" + ini_.Path());
  return false;
}

void TFrmSetcan::BitBtn1Click() {
  // These four keys are written before the year check below, so a rejected year leaves them saved
  // and the dialog open.
  if (!write(ini_.WriteInteger(kChart, "bkcolor", colour_) &&
             ini_.WriteInteger(kChart, "iDate", RdoDate->ItemIndex()) &&
             ini_.WriteInteger(kChart, "iMingJu", RdoMingJu->ItemIndex()) &&
             ini_.WriteBool(kChart, "zishi", ChkZiShi->isChecked())))
    return;
  int jiNian = 0;
  // Text that is not an integer counts as 0 and is then refused by the check below.
  if (!ParseIniInteger(ToStdString(LedtJiNian->text()), jiNian)) jiNian = 0;
  if (jiNian <= 0) {
    prompter_.Message("太乙积年必须大于0！");
    LedtJiNian->setFocus();
    return;
  }
  int step = 0;
  // The current text, such as "+3(推荐)", is read through its leading integer; an unreadable entry
  // saves step 0.
  if (!StepOfEntry(CboUiSize->currentText(), step)) step = 0;
  if (!write(ini_.WriteInteger(kChart, "iJiNian", jiNian) &&
             ini_.WriteBool(kChart, "bOldBk", ChkOld->isChecked()) &&
             ini_.WriteBool(kChart, "bShiJing", ChkShiJing->isChecked()) &&
             ini_.WriteInteger(kInterface, "iFontSizeVar", step) &&
             ini_.WriteBool(kInterface, "bChangeMenuSize", ChkMenuSize->isChecked()) &&
             WriteKeepSettings(ini_, {SpnTrashDays->value(), SpnVersions->value()})))
    return;
  // The dialog closes only after every write has succeeded.
  accept();
}

void TFrmSetcan::BitBtn2Click() {
  reject();
}

void TFrmSetcan::Button2Click() {
  const ChartSettings def;
  setSwatch(def.bkcolor);
  RdoDate->SetItemIndex(def.iDate);
  RdoMingJu->SetItemIndex(def.iMingJu);
  ChkZiShi->setChecked(def.zishi);
  LedtJiNian->setText(QString::number(def.iJiNian));
  ChkOld->setChecked(def.bOldBk);
  ChkShiJing->setChecked(def.bShiJing);
  ChkMenuSize->setChecked(false);
  // Row kDefaultStepRow is "0(默认)", marked when the recommendation is 0.
  CboUiSize->setCurrentIndex(kDefaultStepRow);
  SpnTrashDays->setValue(KeepSettings::kDefaultTrashDays);
  SpnVersions->setValue(KeepSettings::kDefaultVersionLimit);
  ChkOldClick();
}

void TFrmSetcan::BtoColorClick() {
  int colour = colour_;
  // An empty chooser does nothing; a cancelled choice leaves colour_ as it was, since the chooser
  // works on a copy.
  if (chooseColour_ && chooseColour_(this, colour)) setSwatch(colour);
}

void TFrmSetcan::ChkOldClick() {
  // With 古香古色 checked the colour cannot be chosen, though colour_ is still saved.
  BtoColor->setEnabled(!ChkOld->isChecked());
}

}  // namespace taiyi
