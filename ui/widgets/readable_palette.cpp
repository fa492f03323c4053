/*
 * Disabled text colours are blended toward their active colour in twentieths, with a WCAG contrast
 * ratio built from relative luminance deciding when to stop.
 */
#include "ui/widgets/readable_palette.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace taiyi {
namespace {

constexpr double kReadable = 4.5;

double Luminance(const QColor& colour) {
  const auto channel = [](double c) {
    // sRGB linearisation: dark channels are scaled linearly, brighter ones follow the 2.4 power
    // curve.
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
         0.0722 * channel(colour.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  // A share of 0 gives from, 1 gives to.
  return QColor::fromRgbF(static_cast<float>(from.redF() + (to.redF() - from.redF()) * share),
                          static_cast<float>(from.greenF() + (to.greenF() - from.greenF()) * share),
                          static_cast<float>(from.blueF() + (to.blueF() - from.blueF()) * share));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 added to both keeps black on black from dividing by zero; white on black gives 1.05 /
  // 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette WithReadableDisabledText(QPalette palette) {
  for (const auto& [text, background] : {std::pair{QPalette::WindowText, QPalette::Window},
                                         std::pair{QPalette::Text, QPalette::Base},
                                         std::pair{QPalette::ButtonText, QPalette::Button}}) {
    const QColor behind = palette.color(QPalette::Disabled, background);
    const QColor grey = palette.color(QPalette::Disabled, text);
    const QColor enabled = palette.color(QPalette::Active, text);
    QColor readable = grey;
    // At most twenty steps: step 20 gives the enabled colour itself, so the loop stops there even
    // if 4.5 : 1 is still not reached.
    for (int step = 1; step <= 20 && ContrastRatio(readable, behind) < kReadable; ++step)
      readable = Mix(grey, enabled, step / 20.0);
    palette.setColor(QPalette::Disabled, text, readable);
  }
  return palette;
}

}  // namespace taiyi
