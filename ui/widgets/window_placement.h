// Where a tool window first appears: centred over the window it belongs to, inside the
// screen that window is on (the window system would put it in a corner).
#pragma once

class QWidget;

namespace taiyi {

// Centres window over its parent's window; a window without a parent stays where it is.
void CentreOverParent(QWidget& window);

}  // namespace taiyi
