/*
 * Checks how the main window's settings are read from and written to an ini file: a default for
 * every field when the file is missing, how values that are too small or out of range are raised
 * or replaced, a full round trip, and that writing a maximised window keeps the normal geometry
 * stored earlier. It also checks FolderMemory, which starts file choosers at the home folder until
 * a folder that still exists was remembered, and that turning the skin off keeps the skin name.
 */
#include "ui/main_window/window_config.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/file_util.h"
#include "support/temp_dir.h"
#include "ui/widgets/folder_memory.h"

namespace taiyi {
namespace {

TEST(WindowConfig, MissingFileGivesEveryDefault) {
  test::TempDir dir;
  const WindowConfig c = ReadWindowConfig(IniFile(dir.file("init.ini")));
  EXPECT_EQ(c.left, 10);
  EXPECT_EQ(c.top, 10);
  EXPECT_EQ(c.width, 400);
  EXPECT_EQ(c.height, 400);
  EXPECT_EQ(c.state, StoredWindowState::kNormal);
  EXPECT_EQ(c.treewid, 180);
  EXPECT_EQ(c.pinghei, 80);
  EXPECT_EQ(c.fname, "宋体");
  EXPECT_EQ(c.fsize, 12);
  EXPECT_EQ(c.bcolor, 0xC0CCD0u);
  EXPECT_EQ(c.skinname, "Mx1");
  EXPECT_FALSE(c.skined);
  EXPECT_EQ(c.sheng, 0);
  EXPECT_EQ(c.shi, 0);
  EXPECT_EQ(c.juStyle, 0);
  EXPECT_EQ(c.showStyle, 0);
  EXPECT_EQ(c.sort, 0);
  EXPECT_FALSE(c.geometrySaved);
}

// treewid 5 rises to 30 and pinghei 0 to 20; out-of-range state, sheng, juStyle and showStyle fall
// back to their defaults, while sort 4 and a 0x hex colour are kept and skined=5 counts as true.
TEST(WindowConfig, SmallPanesAreRaisedAndValuesOutOfRangeFallBack) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.file("init.ini"),
                              "[winpos]\r\ntreewid=5\r\npinghei=0\r\nstate=7\r\nsheng=-3\r\n"
                              "[minggao]\r\nbcolor=0xFF0000\r\njuStyle=9\r\nfsize=abc\r\n"
                              "[tree]\r\nshowStyle=2\r\nsort=4\r\n[window]\r\nskined=5\r\n"));
  const WindowConfig c = ReadWindowConfig(IniFile(dir.file("init.ini")));
  EXPECT_EQ(c.treewid, 30);
  EXPECT_EQ(c.pinghei, 20);
  EXPECT_EQ(c.state, StoredWindowState::kNormal);
  EXPECT_EQ(c.sheng, 0);
  EXPECT_EQ(c.bcolor, 0xFF0000u);
  EXPECT_EQ(c.juStyle, 0);
  EXPECT_EQ(c.fsize, 12);
  EXPECT_EQ(c.showStyle, 0);
  EXPECT_EQ(c.sort, 4);
  EXPECT_TRUE(c.skined);
  EXPECT_FALSE(c.geometrySaved);  // no position or size in the file
}

TEST(WindowConfig, WritesAndReadsBackAndKeepsGeometryUnlessNormal) {
  test::TempDir dir;
  IniFile ini(dir.file("init.ini"));
  WindowConfig c;
  c.left = 50;
  c.top = 60;
  c.width = 900;
  c.height = 700;
  c.sheng = 3;
  c.shi = 2;
  c.treewid = 210;
  c.pinghei = 99;
  c.fname = "楷体";
  c.fsize = 14;
  c.bcolor = 0x123456;
  c.juStyle = 4;
  c.showStyle = 1;
  c.sort = 2;
  c.lastFolder = "/home/用户/案例";
  c.geometrySaved = true;
  ASSERT_TRUE(WriteWindowConfig(ini, c));
  // What is read back equals what was written in every field.
  EXPECT_EQ(ReadWindowConfig(IniFile(dir.file("init.ini"))), c);

  WindowConfig maximised = c;
  maximised.state = StoredWindowState::kMaximised;
  // Geometry of 1 is written with the maximised state, yet 50, 60, 900 and 700 come back: only a
  // normal window's geometry replaces the stored one.
  maximised.left = maximised.top = maximised.width = maximised.height = 1;
  ASSERT_TRUE(WriteWindowConfig(ini, maximised));
  const WindowConfig back = ReadWindowConfig(IniFile(dir.file("init.ini")));
  EXPECT_EQ(back.state, StoredWindowState::kMaximised);
  EXPECT_EQ(back.left, 50);
  EXPECT_EQ(back.top, 60);
  EXPECT_EQ(back.width, 900);
  EXPECT_EQ(back.height, 700);
}

TEST(FolderMemory, ChoosersStartAtHomeUntilAFolderWasUsedThatStillExists) {
  test::TempDir dir;
  FolderMemory folders;
  EXPECT_EQ(folders.StartFolder(), QDir::homePath());
  folders.RememberFile(QString::fromStdString(dir.file("报告.pdf")));
  // A remembered file gives its folder, cleaned.
  EXPECT_EQ(folders.StartFolder(), QDir::cleanPath(QString::fromStdString(dir.path())));
  folders.SetFolder(dir.file("gone"));
  // A folder that does not exist sends the chooser home again.
  EXPECT_EQ(folders.StartFolder(), QDir::homePath());
  folders.RememberFolder(QString::fromStdString(dir.path()));
  EXPECT_EQ(folders.Folder(), QDir::cleanPath(QString::fromStdString(dir.path())).toStdString());
}

TEST(WindowConfig, SkinChoiceOfNoSkinKeepsTheName) {
  test::TempDir dir;
  IniFile ini(dir.file("init.ini"));
  const std::string name = "Ink";
  ASSERT_TRUE(WriteSkinChoice(ini, true, &name));
  ASSERT_TRUE(WriteSkinChoice(ini, false, nullptr));
  const WindowConfig c = ReadWindowConfig(IniFile(dir.file("init.ini")));
  EXPECT_FALSE(c.skined);
  EXPECT_EQ(c.skinname, "Ink");
}

}  // namespace
}  // namespace taiyi
