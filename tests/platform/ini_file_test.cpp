/*
 * Tests of IniFile: matching sections and keys without regard to case, reading integers in decimal
 * or hexadecimal with defaults, and keeping a file in GBK or UTF-8 when it is rewritten. They also
 * erase sections and keys, and check that a write failing at the rename or because of a file-size
 * limit leaves the old file and no temporary file. Each test works in its own temporary folder and
 * reads the file back with Contents straight after a write.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

#include "platform/fault_point.h"
#include "platform/file_util.h"
#include "platform/gbk.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

std::string Contents(const std::string& path) {
  std::string bytes;
  ReadFile(path, bytes);
  return bytes;
}

TEST(IniFile, ReadsValuesWithDefaults) {
  test::TempDir dir;
  const std::string path = dir.file("set.ini");
  ASSERT_TRUE(
      WriteFileAtomic(path,
                      "; comment\r\n[TaiYi]\r\nbOldBk=1\r\nclr=0x00FF0000\r\nneg=-12\r\n"
                      "bad=12abc\r\nempty=\r\nname = 张三 \r\nnokey\r\n[Other]\r\nx=5\r\n"));
  const IniFile ini(path);
  struct Case {
    const char* section;
    const char* key;
    int def;
    int want;
  };
  // Only a whole integer counts: "12abc" and an empty value fall back to the default, and x is
  // found only under the section that holds it.
  const Case ints[] = {
      {"taiyi", "bOldBk", 7, 1},        // section and key without regard to case
      {"TAIYI", "CLR", 0, 0x00FF0000},  // hexadecimal
      {"taiyi", "neg", 0, -12},        {"taiyi", "bad", 9, 9},  // not an integer
      {"taiyi", "empty", 3, 3},        {"taiyi", "missing", 4, 4},
      {"nosection", "x", 5, 5},        {"other", "x", 0, 5},
  };
  for (const auto& c : ints) EXPECT_EQ(ini.ReadInteger(c.section, c.key, c.def), c.want) << c.key;
  // Keys match as whole names, so clr2 does not find clr.
  EXPECT_EQ(ini.ReadInteger("taiyi", "clr2", 0), 0);
  // A nonzero integer such as -12 reads as true.
  EXPECT_TRUE(ini.ReadBool("taiyi", "neg", false));
  EXPECT_FALSE(ini.ReadBool("taiyi", "missing", false));
  // The spaces around "=" and at the end of the value are trimmed.
  EXPECT_EQ(ini.ReadString("taiyi", "name", "?"), "张三");  // ASCII file read as GBK
  EXPECT_EQ(ini.ReadString("taiyi", "missing", "def"), "def");
  // A line without "=" still lists as a key, and keys keep the file's order.
  EXPECT_EQ(ini.ReadSection("taiyi"),
            (std::vector<std::string>{"bOldBk", "clr", "neg", "bad", "empty", "name", "nokey"}));
  // Section names come back with the case they have in the file.
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"TaiYi", "Other"}));
}

TEST(IniFile, HexadecimalColoursWrapToInt) {
  int v = 0;
  // Hexadecimal wraps to 32 bits, so a colour above 0x7FFFFFFF fits in an int.
  EXPECT_TRUE(ParseIniInteger("0xFFFFFFFF", v));
  EXPECT_EQ(v, -1);
  EXPECT_TRUE(ParseIniInteger("0X1a", v));
  EXPECT_EQ(v, 26);
  EXPECT_FALSE(ParseIniInteger("0x", v));
  // Decimal does not wrap: 99999999999 is above 2147483647 and is refused.
  EXPECT_FALSE(ParseIniInteger("99999999999", v));
  EXPECT_FALSE(ParseIniInteger("1.5", v));
}

TEST(IniFile, MissingFileReadsEmptyAndFirstWriteCreatesGbk) {
  test::TempDir dir;
  const std::string path = dir.file("init.ini");
  IniFile ini(path);
  EXPECT_EQ(ini.ReadInteger("winpos", "left", 10), 10);
  EXPECT_TRUE(ini.ReadSections().empty());
  ASSERT_TRUE(ini.WriteString("skin", "name", "古典"));
  ASSERT_TRUE(ini.WriteInteger("winpos", "left", 33));
  // The first write creates the file in GBK with CR LF, and sections appear in the order they were
  // written.
  EXPECT_EQ(Contents(path), Utf8ToGbk("[skin]\r\nname=古典\r\n[winpos]\r\nleft=33\r\n"));
  const IniFile again(path);
  EXPECT_EQ(again.ReadString("skin", "name", ""), "古典");
  EXPECT_EQ(again.ReadInteger("winpos", "left", 0), 33);
  // GBK 值 (D6 B5) is also well-formed UTF-8; the file must still read as GBK.
  ASSERT_TRUE(ini.WriteString("skin", "name", "值"));
  // A fresh IniFile reads the bytes again, so the result depends on how those bytes are
  // classified.
  EXPECT_EQ(IniFile(path).ReadString("skin", "name", ""), "值");
}

TEST(IniFile, Utf8FileStaysUtf8AndKeepsItsLines) {
  test::TempDir dir;
  const std::string path = dir.file("dili.ini");
  ASSERT_TRUE(WriteFileAtomic(
      path, "[北京]\n; 首都\n东城区=116:25*39:55\n\n[上海]\n黄浦区=121:29*31:14\n"));
  IniFile ini(path);
  // The file is seen as UTF-8, so the writes below keep UTF-8 and its LF line ends.
  EXPECT_TRUE(ini.IsUtf8OnDisk());
  // A new key goes at the end of its section, before the blank line, while an existing key is
  // replaced in place and the comment stays.
  ASSERT_TRUE(ini.WriteString("北京", "西城区", "116:22*39:55"));
  ASSERT_TRUE(ini.WriteString("上海", "黄浦区", "121:30*31:14"));
  EXPECT_EQ(
      Contents(path),
      "[北京]\n; 首都\n东城区=116:25*39:55\n西城区=116:22*39:55\n\n[上海]\n黄浦区=121:30*31:14\n");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
  test::TempDir dir;
  const std::string path = dir.file("a.ini");
  ASSERT_TRUE(WriteFileAtomic(path, "[a]\r\nx=1\r\ny=2\r\n[b]\r\nz=3\r\n[A]\r\nw=4\r\n"));
  IniFile ini(path);
  // [a] and [A] both go, leaving only [b].
  ASSERT_TRUE(ini.EraseSection("A"));  // every section of that name goes
  ASSERT_TRUE(ini.DeleteKey("b", "Z"));
  // Deleting b's only key leaves its header in place.
  EXPECT_EQ(Contents(path), "[b]\r\n");
  EXPECT_FALSE(IniFile(path).SectionExists("a"));
}

// A write that fails before its file is renamed into place leaves the old file whole and no
// temporary file behind.
TEST(IniFile, RefusedRenameLeavesTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.file("set.ini");
  ASSERT_TRUE(WriteFileAtomic(path, "[chart]\r\nfontSize=12\r\n"));
  IniFile ini(path);

  // The hook answers false only for the step named rename, which makes that step fail.
  fault::SetHook([](std::string_view step) { return step != "rename"; });
  const bool written = ini.WriteString("chart", "note", "x");
  // The hook is cleared at once so later writes in the process are not affected.
  fault::SetHook({});

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path), "[chart]\r\nfontSize=12\r\n");
  // Only set.ini remains: the temporary file is gone.
  EXPECT_EQ(ListFiles(dir.path(), "*"), std::vector<std::string>{"set.ini"});
}

#ifndef _WIN32
// A write that fails half-way (here: the file-size limit is hit, which Windows has no limit
// for) leaves the old file whole and no temporary file behind.
TEST(IniFile, FailedWriteLeavesTheOldFile) {
  test::TempDir dir;
  const std::string path = dir.file("set.ini");
  ASSERT_TRUE(WriteFileAtomic(path, "[chart]\r\nfontSize=12\r\n"));
  IniFile ini(path);

  // Ignoring SIGXFSZ makes writing past the limit return an error instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // 4096 bytes cannot hold the 10000-byte value written next.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const bool written = ini.WriteString("chart", "note", std::string(10000, 'x'));
  // The old limit is restored before the checks, so a failing assertion cannot leave it in force.
  setrlimit(RLIMIT_FSIZE, &old);

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path), "[chart]\r\nfontSize=12\r\n");
  // After the failed write, reads through the same object do not see the new key either.
  EXPECT_EQ(ini.ReadString("chart", "note", "none"), "none");
  EXPECT_EQ(ListFiles(dir.path(), "*"), std::vector<std::string>{"set.ini"});
}
#endif

}  // namespace
}  // namespace taiyi
