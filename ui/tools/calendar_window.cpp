/*
 * Shows one civil month in the perpetual calendar window and keeps the controls, the term list and
 * the grid picture in step. The year edit and the month, day, hour and minute lists hold the
 * state. The handlers set them, with list signals blocked by SetIndex and FillList, and then call
 * DrawMonth. DrawMonth checks the date, refreshes terms_ when the stored year changed, builds
 * grid_ and has Paint render it into image_. Years appear in two forms: typed, as the user writes
 * them with no year 0, and stored, where 1 BC is 0.
 */
#include "ui/tools/calendar_window.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "calendar/calendar_date.h"
#include "calendar/typed_years.h"
#include "chart/draw/image_plus.h"
#include "ui/widgets/qt_prompter.h"
#include "ui/widgets/ui_font.h"
#include "ui/widgets/up_down.h"

namespace taiyi {
namespace {

const QColor kBackground(255, 255, 200);
constexpr int kImageWidth = 450;
constexpr int kImageHeight = 330;
constexpr int kSmallestCellPoints = 5;

constexpr char kBadYearTitle[] = "年份不对";
constexpr char kBadYearText[] = "年份在-4713 到 9999年之间，并且没有公元0年";
constexpr char kBadEnteredYearText[] = "年份在-4713 到 9999之间";
constexpr char kNoSuchDateTitle[] = "日期不对";
constexpr char kNoSuchDateText[] = "不存在这个日期，请重新输入！";

bool InRange(int typedYear) {
  return StoredYearOf(typedYear).has_value();
}
// Typed year to stored year: negative years move up by one, so -1 (1 BC) becomes 0 and -4713
// becomes -4712. Positive years are unchanged.
int Stored(int typedYear) {
  return typedYear < 0 ? typedYear + 1 : typedYear;
}

QPlainTextEdit* ReadOnlyText(QWidget* parent, const QColor& text, const QColor& base) {
  auto* edit = new QPlainTextEdit(parent);
  edit->setReadOnly(true);
  QPalette palette = edit->palette();
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Base, base);
  edit->setPalette(palette);
  return edit;
}

// Refills the list with first..last, each followed by the unit. The selected row is kept when it
// still exists, otherwise row 0 is chosen; an empty list at start has row -1, which becomes 0.
// Signals are blocked so the refill does not reach DrawMonth.
void FillList(QComboBox* box, int first, int last, const char* unit) {
  const QSignalBlocker blocker(box);
  const int keep = box->currentIndex();
  box->clear();
  for (int i = first; i <= last; ++i) box->addItem(QString::number(i) + ToQString(unit));
  box->setCurrentIndex(keep >= 0 && keep < box->count() ? keep : 0);
}

// Selects a row without emitting currentIndexChanged, so setting several lists in turn causes no
// redraw in between; the caller redraws once at the end.
void SetIndex(QComboBox* box, int index) {
  const QSignalBlocker blocker(box);
  box->setCurrentIndex(index);
}

}  // namespace

// Steps down one point at a time from points and stops at the first size whose advance fits width;
// if no size above 5 fits, the loop ends at 5. E.g. a start of 12 with a text that fits only from
// 9 returns 9, and a start of 5 or less is returned unchanged.
int CellTextPointSize(const QString& family, const QString& text, int points, int width) {
  QFont font(family);
  for (; points > kSmallestCellPoints; --points) {
    font.setPointSize(points);
    if (QFontMetrics(font).horizontalAdvance(text) <= width) break;
  }
  return points;
}

TFrmWnl::TFrmWnl(Prompter& prompter, MUiFont* uiFont, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      prompter_(prompter) {
  // Closing deletes the window, which is why BtnPaiClick hides it instead.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(ToQString("墨衡万年历"));
  gridFamily_ = ResolveFontFamily("宋体");
  QFont font(gridFamily_);
  font.setPointSize(9);
  setFont(font);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kBackground);
  setPalette(palette);
  setAutoFillBackground(true);
  // BuildControls must run first: FillLists and RecomputeTerms use the lists and the year edit,
  // with its initial 1900, that it creates.
  BuildControls();
  FillLists();
  RecomputeTerms();
  setFixedSize(542, 408);
  if (uiFont != nullptr) uiFont->ScaleForm(this);
  if (const QScreen* screen = this->screen()) {
    move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
  }
}

void TFrmWnl::BuildControls() {
  MeoTitle = ReadOnlyText(this, QColor(0, 0, 255), QColor(192, 192, 192));
  MeoTitle->setObjectName("MeoTitle");
  QFont titleFont = font();
  titleFont.setPixelSize(16);
  titleFont.setBold(true);
  MeoTitle->setFont(titleFont);
  MeoTitle->setGeometry(6, 4, 530, 34);

  BitBtn2 = new QToolButton(this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setText(ToQString("◀"));
  BitBtn2->setToolTip(ToQString("上一月"));
  BitBtn2->setGeometry(6, 44, 26, 24);

  LabShow = new QLabel(this);
  LabShow->setObjectName("LabShow");
  QFont showFont = font();
  showFont.setPixelSize(16);
  showFont.setBold(true);
  LabShow->setFont(showFont);
  LabShow->setAlignment(Qt::AlignCenter);
  LabShow->setGeometry(34, 44, 112, 24);

  BitBtn1 = new QToolButton(this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setText(ToQString("▶"));
  BitBtn1->setToolTip(ToQString("下一月"));
  BitBtn1->setGeometry(148, 44, 26, 24);

  BtoNow = new QToolButton(this);
  BtoNow->setObjectName("BtoNow");
  BtoNow->setText(ToQString("今"));
  BtoNow->setToolTip(ToQString("当前时间"));
  BtoNow->setGeometry(178, 44, 26, 24);

  EdtYear = new QLineEdit(ToQString("1900"), this);
  EdtYear->setObjectName("EdtYear");
  EdtYear->setMaxLength(5);
  EdtYear->setGeometry(212, 44, 48, 24);
  // The spinner holds the stored year: stored -4712 is the typed -4713, and UpYearClick converts
  // the position back with TypedYearOf.
  UpYear = new UpDown(-4712, 9999, this);
  UpYear->setObjectName("UpYear");
  UpYear->SetPosition(1900);
  UpYear->setGeometry(260, 44, 18, 24);

  const auto list = [this](const char* name, int x, int width) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    box->setGeometry(x, 44, width, 24);
    return box;
  };
  CboM = list("CboM", 284, 60);
  CboD = list("CboD", 348, 60);
  CboH = list("CboH", 412, 60);
  CboMinute = list("CboMinute", 476, 60);

  Img = new QLabel(this);
  Img->setObjectName("Img");
  Img->setGeometry(6, 72, kImageWidth, kImageHeight);
  Img->installEventFilter(this);

  // A deep red: pure red on white is too faint to read (contrast 4 : 1).
  MeoJie = ReadOnlyText(this, QColor(200, 0, 0), Qt::white);
  MeoJie->setObjectName("MeoJie");
  MeoJie->setLineWrapMode(QPlainTextEdit::NoWrap);
  MeoJie->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MeoJie->setGeometry(460, 72, 76, 160);

  MeoGanZhi = ReadOnlyText(this, QColor(0, 0, 255), Qt::white);
  MeoGanZhi->setObjectName("MeoGanZhi");
  QFont pillarFont = font();
  pillarFont.setPixelSize(15);
  MeoGanZhi->setFont(pillarFont);
  MeoGanZhi->setGeometry(460, 236, 76, 128);

  BtnPai = new QPushButton(ToQString("排盘"), this);
  BtnPai->setObjectName("BtnPai");
  BtnPai->setGeometry(460, 370, 76, 32);

  connect(EdtYear, &QLineEdit::returnPressed, this, &TFrmWnl::EdtYearEnter);
  connect(UpYear, &QSpinBox::valueChanged, this, &TFrmWnl::UpYearClick);
  connect(BitBtn2, &QToolButton::clicked, this, &TFrmWnl::BitBtn2Click);
  connect(BitBtn1, &QToolButton::clicked, this, &TFrmWnl::BitBtn1Click);
  connect(BtoNow, &QToolButton::clicked, this, &TFrmWnl::BtoNowClick);
  connect(BtnPai, &QPushButton::clicked, this, &TFrmWnl::BtnPaiClick);
  // Any change the user makes to a list redraws at once; changes made through SetIndex or FillList
  // cannot trigger this.
  for (QComboBox* box : {CboM, CboD, CboH, CboMinute}) {
    connect(box, &QComboBox::currentIndexChanged, this, &TFrmWnl::DrawMonth);
  }
}

void TFrmWnl::FillLists() {
  FillList(CboM, 1, 12, "月");
  FillList(CboD, 1, 31, "日");
  FillList(CboH, 0, 23, "时");
  FillList(CboMinute, 0, 59, "分");
}

// Returns 0 when the trimmed text is not an integer, e.g. when it is empty or "abc".
int TFrmWnl::TypedYear() const {
  bool ok = false;
  const int year = EdtYear->text().trimmed().toInt(&ok);
  return ok ? year : 0;
}

// Falls back to 1900 when the edit is unreadable or out of range, so terms_ is always filled for
// some year. termsYear_ records the stored year the list belongs to, and DrawMonth compares it
// with the year being shown.
void TFrmWnl::RecomputeTerms() {
  bool ok = false;
  int typed = EdtYear->text().trimmed().toInt(&ok);
  if (!ok || !InRange(typed)) typed = 1900;
  termsYear_ = Stored(typed);
  service_.YearTerms(termsYear_, terms_);
}

// Month and day are 1-based, while list rows are 0-based. Nothing is redrawn here: the lists are
// set with signals blocked, and setText does not send returnPressed.
void TFrmWnl::SetYearMonthDay(int typedYear, int month, int day) {
  EdtYear->setText(QString::number(typedYear));
  SetIndex(CboM, month - 1);
  SetIndex(CboD, day - 1);
}

void TFrmWnl::Open(const YiDate& typedDate) {
  // The lists are refilled first, so all 31 day rows exist before a row is chosen.
  FillLists();
  int day = typedDate.day;
  // A day that does not exist in its month, such as 30 February, becomes the 15th, which every
  // month has.
  if (!IsValidSolarDate(Stored(typedDate.year), typedDate.month, typedDate.day)) day = 15;
  SetYearMonthDay(typedDate.year, typedDate.month, day);
  SetIndex(CboH, std::clamp<int>(typedDate.hour, 0, 23));
  SetIndex(CboMinute, std::clamp<int>(typedDate.minute, 0, 59));
  gridFamily_ = ResolveFontFamily("宋体");
  RecomputeTerms();
  DrawMonth();
}

void TFrmWnl::DrawMonth() {
  const int typed = TypedYear();
  if (!InRange(typed)) {
    prompter_.Error(kBadYearTitle, kBadYearText);
    return;
  }
  // Month and day are the list row plus one, hour and minute are the row itself, and the year is
  // stored. E.g. typed -1 with month row 1 and day row 0 gives year 0, month 2, day 1.
  const YiDate date{
      static_cast<int16_t>(Stored(typed)), static_cast<int16_t>(CboM->currentIndex() + 1),
      static_cast<int16_t>(CboD->currentIndex() + 1), static_cast<int16_t>(CboH->currentIndex()),
      static_cast<int16_t>(CboMinute->currentIndex())};
  // The day list always offers 31 days, so a date such as 31 April reaches this check; it is
  // reported and the previous grid stays.
  if (!service_.IsValidSolarDate(date)) {
    prompter_.Information(kNoSuchDateTitle, kNoSuchDateText);
    return;
  }
  // The term list always belongs to the year shown, however the year was reached.
  if (termsYear_ != date.year) RecomputeTerms();
  UpYear->SetPosition(date.year);
  grid_ = BuildMonthGrid(service_, eras_, date, terms_);
  Paint();
  LabShow->setText(ToQString(grid_.title));
  MeoTitle->setPlainText(ToQString(grid_.eraTitle));
  // Each term on three lines, its name, its day and its time: the narrow box would otherwise
  // wrap anywhere, even between the hour and the minute.
  QString terms = ToQString(grid_.termText);
  terms.replace(QLatin1Char(':'), QStringLiteral(":\n"));
  terms.replace(QStringLiteral("日"), QStringLiteral("日\n"));
  // The blank line after the last term would only make the box scroll.
  while (terms.endsWith(QLatin1Char('\n'))) terms.chop(1);
  // Lines are never wrapped; the size shrinks when a moment is wider than the box.
  const int room = MeoJie->width() - 2 * MeoJie->frameWidth() -
                   2 * static_cast<int>(MeoJie->document()->documentMargin()) - 2;
  // Starts from the window's font size. Each line can only lower it, so the widest line decides
  // the size for every line.
  int points = FontPointSize(this);
  for (const QString& line : terms.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    points = std::min(points, CellTextPointSize(MeoJie->font().family(), line, points, room));
  QFont jieFont = MeoJie->font();
  jieFont.setPointSize(points);
  MeoJie->setFont(jieFont);
  MeoJie->setPlainText(terms);
  MeoGanZhi->setPlainText(ToQString(grid_.pillarText));
}

void TFrmWnl::Paint() {
  // An empty label size, as before layout, falls back to the designed 450 × 330.
  const QSize size = Img->size().isEmpty() ? QSize(kImageWidth, kImageHeight) : Img->size();
  // Drawn in the screen's own pixels (two per point at 200 %), not stretched from one.
  const qreal ratio = Img->devicePixelRatioF();
  image_ = QImage(size * ratio, QImage::Format_RGB32);
  image_.setDevicePixelRatio(ratio);
  image_.fill(kBackground);
  const int width = size.width();
  // Seven columns and seven rows, with the top row for the weekday headers. 450 / 7 gives cells 64
  // px wide and 330 / 7 gives 47 px high; the remainder at the right and the bottom stays unused.
  const int w = width / 7;
  const int h = size.height() / 7;
  const int base = FontPointSize(this);

  QPainter painter(&image_);
  painter.setRenderHint(QPainter::TextAntialiasing);
  const auto fontOf = [this](int points) {
    QFont f(gridFamily_);
    f.setPointSize(points);
    return f;
  };
  // Draws text centred horizontally in the cell at x with its top at y.
  const auto centred = [&painter, w](const QString& text, int x, int top) {
    const QFontMetrics metrics(painter.font());
    // The text starts half the spare width into the cell and its baseline sits one ascent below
    // top: a 40 px text in a 64 px cell starts 12 px in.
    painter.drawText(QPoint(x + (w - metrics.horizontalAdvance(text)) / 2, top + metrics.ascent()),
                     text);
  };

  painter.setPen(Qt::black);
  // Six lines each way split the picture into 7 × 7 cells; the outer edges are not drawn.
  for (int i = 1; i <= 6; ++i) {
    painter.drawLine(0, i * h, width, i * h);
    painter.drawLine(i * w, 0, i * w, size.height());
  }
  painter.setFont(fontOf(base + 3));
  for (int column = 0; column < 7; ++column) {
    painter.setPen(column < 5 ? QColor(0, 128, 0) : QColor(255, 0, 0));
    const QString text = ToQString(WeekdayHeader(column));
    centred(text, column * w, (h - QFontMetrics(painter.font()).height()) / 2);
  }

  // Each cell's upper text is centred in the top half of the cell and its lower text in the bottom
  // half.
  for (const MonthGridDay& cell : grid_.days) {
    const int x = cell.column * w;
    const int y = cell.row * h;
    const QColor colour = cell.termDay ? QColor(255, 0, 0) : QColor(0, 0, 255);
    painter.setPen(colour);
    // On a term day the upper text is red and only one point above the base size, against five
    // points above it on other days.
    painter.setFont(fontOf(cell.termDay ? base + 1 : base + 5));
    centred(ToQString(cell.upper), x, y + (h / 2 - QFontMetrics(painter.font()).height()) / 2);
    // Long names such as 闰十二月廿九 take a smaller size to stay inside the cell.
    const QString lower = ToQString(cell.lower);
    painter.setFont(fontOf(CellTextPointSize(gridFamily_, lower, base, w - 2)));
    centred(lower, x, y + h / 2 + (h / 2 - QFontMetrics(painter.font()).height()) / 2);
    if (cell.selected) {
      painter.setPen(QPen(QColor(255, 0, 0), 3));
      // No fill, so the frame leaves the text drawn inside it visible.
      painter.setBrush(Qt::NoBrush);
      painter.drawRect(x, y, w, h);
      painter.setPen(QPen(Qt::black, 1));
      painter.setBrush(kBackground);
    }
  }
  painter.end();
  Img->setPixmap(QPixmap::fromImage(image_));
}

// Unlike DrawMonth, the range error here gives only the range and puts the cursor back in the
// edit.
void TFrmWnl::EdtYearEnter() {
  const int typed = TypedYear();
  if (InRange(typed)) {
    RecomputeTerms();
    DrawMonth();
  } else {
    prompter_.Error("错误", kBadEnteredYearText);
    EdtYear->setFocus();
  }
}

// The spinner position is a stored year. It is written into the edit as a typed year, and the
// terms and the grid then follow from the edit.
void TFrmWnl::UpYearClick() {
  EdtYear->setText(QString::number(TypedYearOf(UpYear->Position())));
  RecomputeTerms();
  DrawMonth();
}

void TFrmWnl::BitBtn2Click() {
  int typed = TypedYear();
  int month = CboM->currentIndex() + 1;
  if (!InRange(typed)) {
    DrawMonth();  // reports the year
    return;
  }
  // January of -4713 is the first month shown, so the button does nothing there.
  if (typed == -4713 && month == 1) return;
  if (month == 1) {
    month = 12;
    // Going back from January of year 1 lands on December of -1, skipping year 0.
    typed = typed == 1 ? -1 : typed - 1;
  } else {
    --month;
  }
  // Day 1 exists in every month, so the redraw never fails on a day the new month lacks.
  SetYearMonthDay(typed, month, 1);
  DrawMonth();
}

void TFrmWnl::BitBtn1Click() {
  int typed = TypedYear();
  int month = CboM->currentIndex() + 1;
  if (!InRange(typed)) {
    DrawMonth();  // reports the year
    return;
  }
  // December 9999 is the last month shown. Below, December of -1 steps forward to January of 1.
  if (typed == 9999 && month == 12) return;
  if (month == 12) {
    month = 1;
    typed = typed == -1 ? 1 : typed + 1;
  } else {
    ++month;
  }
  SetYearMonthDay(typed, month, 1);
  DrawMonth();
}

void TFrmWnl::BtoNowClick() {
  const QDateTime now = QDateTime::currentDateTime();
  SetYearMonthDay(now.date().year(), now.date().month(), now.date().day());
  SetIndex(CboH, now.time().hour());
  SetIndex(CboMinute, now.time().minute());
  RecomputeTerms();
  DrawMonth();
}

void TFrmWnl::ImgMouseDown(int x, int y) {
  // The cell size comes from the current label size divided by 7, as in Paint.
  const int w = Img->width() / 7;
  const int h = Img->height() / 7;
  // Clicks outside the picture, or in the strip right of the seventh column (2 px for a 450 px
  // label), are ignored.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x >= 7 * w) return;
  // Cells are counted from the first day row, so header clicks give -7 to -1. E.g. with 64 × 47
  // cells a click at (100, 60) is row 1, column 1, so k = 7 + 1 - 7 = 1.
  const int k = (y / h) * 7 + x / w - 7;
  const int day = GridDayAt(grid_, k);
  // A 0 from GridDayAt means there is no day at k, and the selection stays.
  if (day == 0) return;
  SetIndex(CboD, day - 1);
  DrawMonth();
}

void TFrmWnl::BtnPaiClick() {
  // The window is hidden rather than closed, so it survives for another use; closing would delete
  // it.
  hide();
  // The year is passed as the raw edit text, not as the number parsed from it.
  emit ChartMomentChosen(EdtYear->text(), CboM->currentIndex() + 1, CboD->currentIndex() + 1,
                         CboH->currentIndex(), CboMinute->currentIndex());
}

bool TFrmWnl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Img && event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      const QPoint at = mouse->position().toPoint();
      ImgMouseDown(at.x(), at.y());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace taiyi
