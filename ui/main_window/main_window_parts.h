// What the main window's source files share: the input panel's width, the messages more than
// one of its commands shows, and the named menu item.
#pragma once

#include <QAction>
#include <QMenu>
#include <string>

#include "ui/widgets/qt_prompter.h"

namespace taiyi::main_window_parts {

inline constexpr int kPanelWidth = 105;
inline constexpr char kCommentChanged[] = "当前评语文本已改变，要保存吗？";

// What happened to the stored case on screen after another program compacted or restored the
// store, and what saving it does now.
inline std::string RenumberedCaseFoundText(const std::string& name) {
  return "案例数据已被另一个程序整理或还原。画面上的命例“" + name +
         "”仍在案例数据中，已改为对应它新的记录，存旧仍保存到这个命例。";
}
inline std::string RenumberedCaseLostText(const std::string& name) {
  return "案例数据已被另一个程序整理或还原，画面上的命例“" + name +
         "”已不在其中。命盘和评语仍留在画面上，按“存新”会把它另存为一个新命例。";
}

// A menu item with an object name (the tests and the skins find items by it).
inline QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* item = menu->addAction(ToQString(caption));
  item->setObjectName(name);
  return item;
}

}  // namespace taiyi::main_window_parts
