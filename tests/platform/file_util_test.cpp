/*
 * Tests of the platform file helpers, each run in its own temporary folder. They cover copying
 * that refuses to overwrite, listing by pattern with or without case, whole binary reads, Chinese
 * names, claiming a name from a temporary file, append-only files, file identity, and refusing to
 * follow symbolic links. The tests share only Contents and MakeFolderLink, and the link test skips
 * itself where the system lets it make no link.
 */
#include "platform/file_util.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "platform/file_access.h"
#include "platform/native_file.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

namespace fs = std::filesystem;

// ReadFile's result is not checked, so callers use this only on paths they expect to be readable.
std::string Contents(const std::string& path) {
  std::string bytes;
  ReadFile(path, bytes);
  return bytes;
}

// A symbolic link at link to the folder target; false where the system lets this program
// make none (Windows without developer mode or the right to make links).
bool MakeFolderLink(const std::string& target, const std::string& link) {
  std::error_code ec;
  fs::create_directory_symlink(native::ToPath(target), native::ToPath(link), ec);
  // A link counts as made only if there is no error and the path is then seen as a link.
  return !ec && KindOf(link) == FileKind::kLink;
}

TEST(FileUtil, CopyRenameDeleteList) {
  test::TempDir tmp;
  ASSERT_TRUE(WriteFileAtomic(tmp.file("a.rtf"), "one"));
  ASSERT_TRUE(WriteFileAtomic(tmp.file("B.RTF"), "two"));
  // With false the copy refuses the existing B.RTF but makes the new c.txt.
  EXPECT_FALSE(CopyFile(tmp.file("a.rtf"), tmp.file("B.RTF"), false));
  EXPECT_TRUE(CopyFile(tmp.file("a.rtf"), tmp.file("c.txt"), false));
  // Without the third argument "*.rtf" misses B.RTF; with true the match ignores case and both
  // names come back, B.RTF first.
  EXPECT_EQ(ListFiles(tmp.path(), "*.rtf"), std::vector<std::string>{"a.rtf"});
  EXPECT_EQ(ListFiles(tmp.path(), "*.rtf", true), (std::vector<std::string>{"B.RTF", "a.rtf"}));
  // The rename replaces the existing a.rtf, which then holds c.txt's three bytes "one".
  EXPECT_TRUE(RenameFile(tmp.file("c.txt"), tmp.file("a.rtf")));
  EXPECT_EQ(FileSize(tmp.file("a.rtf")), 3);
  EXPECT_TRUE(DeleteFile(tmp.file("a.rtf")));
  // FileSize gives -1 for a missing file, and a second delete of it fails.
  EXPECT_EQ(FileSize(tmp.file("a.rtf")), -1);
  EXPECT_FALSE(DeleteFile(tmp.file("a.rtf")));
  // Runs of trailing slashes end up as exactly one.
  EXPECT_EQ(WithSlash("/x//"), "/x/");
}

TEST(FileUtil, ReadingAFolderFailsInsteadOfThrowing) {
  test::TempDir tmp;
  // A folder with a file-like name, so the name gives no hint that it cannot be read as a file.
  ASSERT_TRUE(CreateDirs(tmp.file("dir.rtf")));
  std::string bytes;
  EXPECT_FALSE(ReadFile(tmp.file("dir.rtf"), bytes));
  EXPECT_FALSE(ReadFile(tmp.file("missing"), bytes));
}

// Whole files of every size come back byte for byte, also one that reports no size (/proc).
TEST(FileUtil, ReadFileReadsWholeFiles) {
  test::TempDir tmp;
  std::string big;
  // Steps of 7 cycle through all 256 byte values because 7 is odd; for example i = 37 gives 259
  // mod 256 = 3.
  for (int i = 0; i < 40000; ++i) big += static_cast<char>(i * 7 % 256);
  // Empty content, an embedded NUL with CR LF, and a large file.
  for (const std::string& content : {std::string(), std::string("\0a\r\n", 4), big}) {
    ASSERT_TRUE(WriteFileAtomic(tmp.file("f.rtf"), content));
    // The old text must be replaced by the file's bytes, not added to.
    std::string bytes = "left over";
    ASSERT_TRUE(ReadFile(tmp.file("f.rtf"), bytes));
    EXPECT_EQ(bytes, content);
  }
#ifdef __linux__  // files that report no size are Linux's /proc
  std::string status;
  // This file reports a size of zero yet has content, so a read that trusted the size would come
  // back empty.
  ASSERT_TRUE(ReadFile("/proc/self/status", status));
  EXPECT_NE(status.find("Name:"), std::string::npos);
#endif
}

TEST(FileUtil, ChineseNamesAreWrittenListedReadAndRemoved) {
  test::TempDir dir;
  const std::string folder = dir.file("命例/");
  ASSERT_TRUE(CreateDirs(folder + "子"));
  const std::string path = folder + "张三_198403151030.rtf";
  // The explicit length of 14 keeps the NUL and the bytes after it, which a C string would cut
  // off.
  ASSERT_TRUE(WriteFileAtomic(path, std::string("{\\rtf1\r\n\x1a\0end", 14)));
  EXPECT_EQ(Contents(path), std::string("{\\rtf1\r\n\x1a\0end", 14));  // binary, whole
  EXPECT_EQ(FileSize(path), 14);
  // With true, "*.RTF" finds the lowercase .rtf file.
  EXPECT_EQ(ListFiles(folder, "*.RTF", true), std::vector<std::string>{"张三_198403151030.rtf"});
  // ListEntries returns folders as well as files.
  EXPECT_EQ(ListEntries(folder), (std::vector<std::string>{"子", "张三_198403151030.rtf"}));
  EXPECT_TRUE(FolderHasFile(folder, [](const std::string& name) { return name[0] != 'x'; }));
  EXPECT_EQ(KindOf(path), FileKind::kRegular);
  EXPECT_EQ(KindOf(folder + "子"), FileKind::kFolder);
  EXPECT_EQ(KindOf(folder + "李四.rtf"), FileKind::kMissing);
  ASSERT_TRUE(RenameFile(path, folder + "子/李四.rtf"));
  EXPECT_TRUE(DeletePlainFile(folder + "子/李四.rtf"));
  EXPECT_TRUE(RemoveEmptyFolder(folder + "子"));
  EXPECT_TRUE(ListEntries(folder).empty());
}

TEST(FileUtil, AClaimRefusesATakenNameAndKeepsTheTemporaryFile) {
  test::TempDir dir;
  const std::string path = dir.file("甲.rtf");
  const std::string first = TempPathFor(path);
  const std::string second = TempPathFor(path);
  EXPECT_NE(first, second);
  ASSERT_TRUE(WriteTempFile(first, "one"));
  ASSERT_TRUE(WriteTempFile(second, "two"));
  EXPECT_FALSE(WriteTempFile(second, "again"));  // an existing file is never written over
  EXPECT_EQ(Contents(second), "two");
  // The claim moves the first temporary file onto the target name, so it no longer exists under
  // its own name.
  ASSERT_TRUE(ClaimFileName(first, path));
  EXPECT_FALSE(PathExists(first));
  // errno is cleared so that EEXIST can only come from the claim that follows.
  errno = 0;
  // The name is already taken, so the claim fails and leaves both the target and the second
  // temporary file as they were.
  EXPECT_FALSE(ClaimFileName(second, path));
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(Contents(path), "one");
  EXPECT_EQ(Contents(second), "two");
}

TEST(FileUtil, AnAppendOnlyFileIsNewAndGrows) {
  test::TempDir dir;
  const std::string path = dir.file("日志.journal");
  {
    AppendOnlyFile journal;
    // Create writes the first text; a second Create on the same path fails and leaves that object
    // closed.
    ASSERT_TRUE(journal.Create(path, "a\n"));
    EXPECT_TRUE(journal.Append("b\r\n", FileSync::kNow));
    EXPECT_TRUE(journal.Append("c", FileSync::kLater));
    AppendOnlyFile again;
    EXPECT_FALSE(again.Create(path, "x"));
    EXPECT_FALSE(again.IsOpen());
  }
  // Both sync choices append, and all the bytes arrive in order with CR LF kept.
  EXPECT_EQ(Contents(path), "a\nb\r\nc");
}

TEST(FileUtil, AFileIsKnownByItsIdentityUnderEveryName) {
  test::TempDir dir;
  ASSERT_TRUE(WriteFileAtomic(dir.file("一"), "1"));
  // Both files hold the same byte, so equal content does not mean equal identity.
  ASSERT_TRUE(WriteFileAtomic(dir.file("二"), "1"));
  const std::string identity = FileIdentity(dir.file("一"));
  EXPECT_FALSE(identity.empty());
  EXPECT_NE(FileIdentity(dir.file("二")), identity);
  // A folder and a missing path both give an empty identity.
  EXPECT_EQ(FileIdentity(dir.path()), "");
  EXPECT_EQ(FileIdentity(dir.file("三")), "");
  // The check runs only where the system allows a hard link.
  if (native::LinkFile(dir.file("一"), dir.file("一的别名"))) {
    EXPECT_EQ(FileIdentity(dir.file("一的别名")), identity);
  }
}

TEST(FileUtil, LinksAreNeverFollowed) {
  test::TempDir dir;
  const std::string outside = dir.file("外面");
  ASSERT_TRUE(CreateDirs(outside));
  ASSERT_TRUE(WriteFileAtomic(outside + "/要留.txt", "keep"));
  const std::string tree = dir.file("树");
  ASSERT_TRUE(CreateDirs(tree + "/枝"));
  ASSERT_TRUE(WriteFileAtomic(tree + "/枝/叶.txt", "leaf"));
  if (!MakeFolderLink(outside, tree + "/链接"))
    GTEST_SKIP() << "this system does not let the tests make a symbolic link";

  EXPECT_TRUE(IsSymbolicLink(tree + "/链接"));
  // A path that passes through a link is not a plain file, so the delete below refuses it and the
  // file outside is kept.
  EXPECT_FALSE(IsPlainFile(tree + "/链接/要留.txt"));  // reached through a link
  EXPECT_FALSE(DeletePlainFile(tree + "/链接/要留.txt"));
  EXPECT_EQ(FirstIrregularEntry(tree, "接"), "链接");
  // Neither entry directly in tree is a plain file: 枝 is a folder and 链接 is a link.
  EXPECT_FALSE(FolderHasFile(tree, [](const std::string&) { return true; }));
  // RemoveTree removes the link itself, and the check at the end shows the folder it points to is
  // untouched.
  EXPECT_TRUE(RemoveTree(tree));
  EXPECT_FALSE(PathExists(tree));
  EXPECT_EQ(Contents(outside + "/要留.txt"), "keep");
}

}  // namespace
}  // namespace taiyi
