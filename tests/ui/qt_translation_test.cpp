/*
 * Checks that Chinese translations reach Qt's own texts. Loading the Qt Chinese translation gives
 * Chinese standard dialog buttons and a 关闭 close button in the help window, and the file-kind
 * translator names a folder 文件夹 while leaving every other lookup empty. Each test installs its
 * translator on the application before it builds the widgets it inspects, so their texts are
 * looked up through it.
 */
#include "ui/widgets/qt_translation.h"

#include <gtest/gtest.h>

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include "ui/tools/help_window.h"
#include "ui/widgets/ui_font.h"

namespace taiyi {
namespace {

// True as soon as one character lies in the CJK Unified Ideographs block U+4E00–U+9FFF, so "OK"
// gives false and "确定" gives true; an empty string gives false.
bool HasChinese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) return true;
  return false;
}

TEST(QtChinese, QtsOwnButtonsAndTheHelpWindowSpeakChinese) {
  QTranslator chinese;  // removed from the application when it goes
  ASSERT_TRUE(LoadQtChinese(chinese));
  ASSERT_TRUE(QApplication::installTranslator(&chinese));

  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes |
                       QDialogButtonBox::No | QDialogButtonBox::Close);
  // Every one of the five standard buttons must carry at least one ideograph, and a failure prints
  // the text it got.
  for (QAbstractButton* button : box.buttons())
    EXPECT_TRUE(HasChinese(button->text())) << button->text().toStdString();
  EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));

  MUiFont uiFont(0, false);
  // Built after the translator is installed, so its only button comes out as 关闭.
  TFrmTxtHelp help(uiFont);
  const QList<QAbstractButton*> buttons = help.findChild<QDialogButtonBox*>()->buttons();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), QStringLiteral("关闭"));
}

TEST(QtChinese, TheFileDialogNamesAFolderInChinese) {
  FileKindsChinese kinds;
  ASSERT_TRUE(QApplication::installTranslator(&kinds));
  QAbstractFileIconProvider icons;
  // The temporary folder exists and is a directory, so its type is the folder kind that the
  // installed translator renders.
  EXPECT_EQ(icons.type(QFileInfo(QDir::tempPath())), QStringLiteral("文件夹"));
  // Other texts are left to Qt's own translation.
  EXPECT_EQ(kinds.translate("QFileDialog", "Folder", nullptr, -1), QString());
}

}  // namespace
}  // namespace taiyi
