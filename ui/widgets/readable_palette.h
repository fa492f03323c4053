// Disabled texts that can still be read: the platform's disabled grey is often too light for
// its background (#bebebe on #efefef), so disabled values, captions and the marks of chosen
// check boxes and radio buttons drawn in it vanish.
#pragma once

#include <QColor>
#include <QPalette>

namespace taiyi {

// The contrast ratio of two colours, 1 … 21 (WCAG's relative luminance).
double ContrastRatio(const QColor& a, const QColor& b);

// The palette with each disabled text colour (window text, text, button text) moved toward
// its enabled colour just far enough to reach 4.5 : 1 on its disabled background.
QPalette WithReadableDisabledText(QPalette palette);

}  // namespace taiyi
