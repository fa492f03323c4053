// A bar chart of shares, one row per item: the caption, a track from 0 to 100 %, the interval
// as a bar with the observed share as a tick on it, an optional reference share (a base rate)
// as a red line across the track, and a note on the right (n, 样本太少).  Easier to look at than
// a column of numbers when many features are compared.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

namespace taiyi {

struct ShareBar {
  QString caption;
  double low = 0;  // the interval, 0..1
  double high = 0;
  double point = 0;       // the observed share
  double reference = -1;  // a share to compare with; < 0 for none
  QString note;
  bool faint = false;  // drawn pale (too few to trust)
};

class ShareBars final : public QWidget {
 public:
  explicit ShareBars(QWidget* parent = nullptr);
  void SetBars(std::vector<ShareBar> bars);
  const std::vector<ShareBar>& Bars() const { return bars_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<ShareBar> bars_;
};

}  // namespace taiyi
