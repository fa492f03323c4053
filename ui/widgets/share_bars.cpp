/*
 * Paints share rows under a percentage scale. SetBars stores the rows, sets the minimum height to
 * one row per bar plus the scale row and asks for a repaint. paintEvent maps each share onto a
 * track lying between a fixed caption column and a note column.
 */
#include "ui/widgets/share_bars.h"

#include <QPainter>
#include <algorithm>

namespace taiyi {
namespace {

constexpr int kRow = 22;
constexpr int kCaption = 150;
constexpr int kNote = 110;

}  // namespace

ShareBars::ShareBars(QWidget* parent) : QWidget(parent) {
  setMinimumWidth(kCaption + kNote + 200);
}

void ShareBars::SetBars(std::vector<ShareBar> bars) {
  bars_ = std::move(bars);
  // One extra row for the scale: 3 bars need 4 × 22 = 88 pixels.
  setMinimumHeight(static_cast<int>(bars_.size() + 1) * kRow);
  updateGeometry();
  update();
}

QSize ShareBars::sizeHint() const {
  return {kCaption + kNote + 400, static_cast<int>(bars_.size() + 1) * kRow};
}

void ShareBars::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The track keeps at least 50 pixels even when the widget is narrower than the two side columns.
  const int left = kCaption, width = std::max(50, this->width() - kCaption - kNote);
  // Shares outside 0..1 are pinned to the track's ends.
  const auto x = [&](double share) { return left + std::clamp(share, 0.0, 1.0) * width; };
  // The scale: 0, 25, 50, 75, 100 %.
  p.setPen(QColor(200, 200, 200));
  for (int i = 0; i <= 4; ++i) {
    const double at = x(i / 4.0);
    p.drawLine(QPointF(at, 0), QPointF(at, height()));
    p.setPen(Qt::darkGray);
    p.drawText(QRectF(at - 20, 0, 40, kRow), Qt::AlignCenter, QString::number(i * 25) + "%");
    p.setPen(QColor(200, 200, 200));
  }
  for (std::size_t i = 0; i < bars_.size(); ++i) {
    const ShareBar& b = bars_[i];
    const double top = static_cast<double>(i + 1) * kRow;
    p.setPen(b.faint ? Qt::gray : Qt::black);
    p.drawText(QRectF(2, top, kCaption - 6, kRow), Qt::AlignRight | Qt::AlignVCenter, b.caption);
    p.drawText(QRectF(left + width + 6, top, kNote - 6, kRow), Qt::AlignLeft | Qt::AlignVCenter,
               b.note);
    const QColor fill = b.faint ? QColor(190, 210, 235) : QColor(70, 130, 200);
    // At least one pixel wide, so an interval whose low equals its high still shows.
    p.fillRect(QRectF(x(b.low), top + 6, std::max(1.0, x(b.high) - x(b.low)), kRow - 12), fill);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(x(b.point), top + 3), QPointF(x(b.point), top + kRow - 3));
    if (b.reference >= 0) {
      p.setPen(QPen(Qt::red, 2));
      p.drawLine(QPointF(x(b.reference), top + 1), QPointF(x(b.reference), top + kRow - 1));
    }
  }
}

}  // namespace taiyi
