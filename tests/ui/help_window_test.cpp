// The help window shows the user manual: its chapters in the table of contents, a chosen
// chapter brought into view, and the search line finding text again from the top.
#include "ui/tools/help_window.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

TEST(HelpWindow, ShowsTheManualWithContentsAndSearch) {
  MUiFont uiFont(0, false);
  TFrmTxtHelp help(uiFont);
  help.show();
  auto* manual = help.findChild<QTextBrowser*>("MeoUsage");
  auto* contents = help.findChild<QTreeWidget*>("TreeContents");
  ASSERT_NE(manual, nullptr);
  ASSERT_NE(contents, nullptr);

  // Every chapter the manual must have is there, with the sections below them.
  const QString text = manual->toPlainText();
  for (const char* part :
       {"排盘设置", "真太阳时", "太乙积年", "以时局算命局", "界面字体", "界面风格", "择时",
        "星盘条件", "PDF 报告", "备份案例数据", "taiYi.dat", "taiyi-cli case add"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
  ASSERT_GE(contents->topLevelItemCount(), 10);
  QStringList chapters;
  for (int i = 0; i < contents->topLevelItemCount(); ++i)
    chapters << contents->topLevelItem(i)->text(0);
  EXPECT_TRUE(chapters.contains(QStringLiteral("十四、命令行（taiyi-cli）")))
      << chapters.join(' ').toStdString();

  // Choosing the last chapter scrolls the manual down to it.
  manual->verticalScrollBar()->setValue(0);
  contents->setCurrentItem(contents->topLevelItem(contents->topLevelItemCount() - 1));
  EXPECT_GT(manual->verticalScrollBar()->value(), 0);

  // The search line finds each place in turn, then starts again from the top.
  auto* search = help.findChild<QLineEdit*>("EdtSearch");
  ASSERT_NE(search, nullptr);
  search->setText(QStringLiteral("真太阳时"));
  QTest::keyClick(search, Qt::Key_Return);
  const int first = manual->textCursor().position();
  EXPECT_EQ(manual->textCursor().selectedText(), QStringLiteral("真太阳时"));
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_GT(manual->textCursor().position(), first);
  EXPECT_FALSE(help.FindInManual(QStringLiteral("手册里没有的字句")));
}

}  // namespace
}  // namespace taiyi
