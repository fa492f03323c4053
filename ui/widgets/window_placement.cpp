#include "ui/widgets/window_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace taiyi {

void CentreOverParent(QWidget& window) {
  const QWidget* parent = window.parentWidget();
  if (parent == nullptr) return;
  const QRect over = parent->window()->frameGeometry();
  // Before its first show a window has not taken its size yet: it will take its hint.
  const QSize size = window.testAttribute(Qt::WA_Resized) ? window.size() : window.sizeHint();
  QRect placed(QPoint(), size);
  placed.moveCenter(over.center());
  if (const QScreen* screen = parent->screen()) {
    const QRect room = screen->availableGeometry();
    placed.moveLeft(std::clamp(placed.left(), room.left(),
                               std::max(room.left(), room.right() - placed.width())));
    placed.moveTop(std::clamp(placed.top(), room.top(),
                              std::max(room.top(), room.bottom() - placed.height())));
  }
  window.move(placed.topLeft());
}

}  // namespace taiyi
