// The main window without a mouse: Tab reaches the input panel from the comment editor, Enter
// in the year or the name charts, Enter or Space on a case of the tree opens it, and the menu
// key or Shift+F10 opens the tree's menu.
#include <gtest/gtest.h>

#include "ui/main_window_fixture.h"

namespace taiyi::test {
namespace {

TEST_F(CurrentCaseTest, TheKeyboardChartsOpensAndReachesEveryPart) {
  auto w = OpenWithChooser();
  QApplication::setActiveWindow(w.get());
  auto* comment = Find<QTextEdit>(*w, "RedtPingYu");
  comment->setFocus();
  const QString before = comment->toPlainText();
  QTest::keyClick(comment, Qt::Key_Tab);
  EXPECT_EQ(comment->toPlainText(), before);  // no tab typed into the comment
  QWidget* panel = w->findChild<QWidget*>("PanelInput");
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()))
      << QApplication::focusWidget()->objectName().toStdString();
  // 排盘 looks like every other button until it takes the keys.
  EXPECT_FALSE(Find<QPushButton>(*w, "Btnpai")->isDefault());

  for (const char* field : {"EdtYear", "EdtName"}) {
    FillPanel(*w);
    prompter_.AnswerQuestion(true);
    w->BtoNewClick();
    ASSERT_FALSE(w->ChartValid());
    QTest::keyClick(Find<QLineEdit>(*w, field), Qt::Key_Return);
    EXPECT_TRUE(w->ChartValid()) << field;
  }

  const int first = SaveNew(*w, "甲", "甲的评语");
  const int second = SaveNew(*w, "乙", "乙的评语");
  auto* tree = Find<QTreeView>(*w, "Tree");
  for (const auto& [key, id] :
       {std::pair{Qt::Key_Return, first}, std::pair{Qt::Key_Space, second}}) {
    tree->setFocus();
    tree->setCurrentIndex(w->Cases().FindCaseNode(id));
    QTest::keyClick(tree, key);
    EXPECT_EQ(w->CurrentCaseId(), id);
  }

  auto* menu = tree->findChild<QMenu*>("PopMingLi");
  ASSERT_NE(menu, nullptr);
  for (const auto& [key, modifiers] :
       {std::pair{Qt::Key_F10, Qt::ShiftModifier}, std::pair{Qt::Key_Menu, Qt::NoModifier}}) {
    QTest::keyClick(tree, key, modifiers);
    EXPECT_TRUE(menu->isVisible()) << key;
    menu->hide();
  }
}

}  // namespace
}  // namespace taiyi::test
