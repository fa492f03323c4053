// The whole-store commands on real stores under temporary application folders: export and
// import between two stores, backup and restore, delete-all and the refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::RunCli;

// Runs a shell script in a mount namespace of its own (as an unprivileged user namespace, so
// that it works for any user, the superuser too, whom permissions would not stop): the script
// mounts a read-only view or a small file system there, which no other program sees and which
// goes with the script.  $TAIYI in it is the program.  False when the system gives no such
// namespace.
bool RunIsolated(const test::TempDir& dir, const std::string& script, test::CliResult& run) {
  const std::string file = dir.file("script.sh");
  if (std::system("unshare -rm true 2>/dev/null") != 0 ||
      !WriteFileAtomic(file, "TAIYI=" + std::string(TAIYI_CLI_PATH) + "\n" + script))
    return false;
  FILE* pipe = popen(("unshare -rm sh " + file + " 2>&1").c_str(), "r");
  if (!pipe) return false;
  run.out.clear();
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

test::CliResult Case(const test::TempDir& dir, const std::string& args, bool withStderr = true) {
  return RunCli("--data-dir " + dir.path() + " case " + args, withStderr);
}

// The text between before and after in s, or empty.
std::string Between(const std::string& s, const std::string& before, const std::string& after) {
  const auto from = s.find(before);
  if (from == std::string::npos) return {};
  const auto to = s.find(after, from + before.size());
  return to == std::string::npos ? std::string()
                                 : s.substr(from + before.size(), to - from - before.size());
}

TEST(StoreCommands, ExportOneCategoryThenImportItIntoAnotherStore) {
  test::TempDir a, b, out;
  ASSERT_EQ(Case(a, "add --name 张三 --category 家人 --comment 好人").code, 0);
  ASSERT_EQ(Case(a, "add --name 李四 --category 文学家").code, 0);

  const auto exported = Case(a, "export " + out.path() + " --category 家人", false);
  ASSERT_EQ(exported.code, 0) << exported.out;
  const std::string file = Between(exported.out, "个案例生日文件已经保存到：", "\n");
  EXPECT_EQ(exported.out.rfind(" 1 个案例生日文件已经保存到：" + out.path() + "墨衡太乙神数_", 0),
            0u)
      << exported.out;
  ASSERT_TRUE(FileExists(file)) << exported.out;

  ASSERT_EQ(Case(b, "add --name 王五 --category 家人").code, 0);
  const auto imported = Case(b, "import \"" + file + "\"");
  ASSERT_EQ(imported.code, 0) << imported.out;
  // Off a terminal no progress; the window's "请重启软件！" is not the command line's.
  EXPECT_EQ(imported.out, "共导入 1 个案例！\n");
  const auto list = Case(b, "list", false);
  EXPECT_EQ(list.out.find("2\t张三"), 0u) << list.out;
  EXPECT_NE(Case(b, "show 2", false).out.find("comment: 好人"), std::string::npos);

  EXPECT_EQ(Case(b, "import " + out.path() + "missing.db").out,
            "不存在这个数据库文件，无法导入！\n");
  // Another folder: an export of the same second into the same folder would be refused.
  test::TempDir out2;
  const auto none = Case(a, "export " + out2.path() + " --category 科学家");
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.out,
            "没有可以导出的案例，或者无法创建导出数据库，导出失败，请重启软件再次试试！\n");
  EXPECT_TRUE(ListFiles(out2.path(), "*").empty());
}

// An export into a folder that is not there yet makes the folder, as a backup does.
TEST(StoreCommands, ExportMakesItsFolder) {
  test::TempDir a, out;
  ASSERT_EQ(Case(a, "add --name 张三 --category 家人").code, 0);
  const std::string folder = out.path() + "新的/导出";
  const auto exported = Case(a, "export " + folder + " --json", false);
  ASSERT_EQ(exported.code, 0) << exported.out;
  EXPECT_EQ(ListFiles(folder, "*.db").size(), 1u);
}

TEST(StoreCommands, BackupRestoreAndDeleteAll) {
  test::TempDir a, out;
  ASSERT_EQ(Case(a, "add --name 张三 --category 家人").code, 0);
  const auto backup = Case(a, "backup " + out.path(), false);
  ASSERT_EQ(backup.code, 0) << backup.out;
  const std::string folder = Between(backup.out, "成功备份，已保存到", "目录下");
  ASSERT_EQ(folder.rfind(out.path() + "墨衡太乙神数_备份_", 0), 0u) << backup.out;
  EXPECT_TRUE(FileExists(folder + "TaiYi.db"));

  const auto refused = Case(a, "delete-all");
  EXPECT_EQ(refused.code, 1);
  EXPECT_EQ(Case(a, "show 1").code, 0);  // nothing deleted without --yes
  ASSERT_EQ(Case(a, "delete-all --yes", false).out, "成功删除所有记录，请重新打开软件！\n");
  EXPECT_EQ(Case(a, "show 1").code, 1);

  EXPECT_EQ(Case(a, "restore " + out.path() + " --yes").out, "没有要还原的的db数据文件！\n");
  ASSERT_EQ(Case(a, "restore \"" + folder + "\" --yes", false).out, "成功还原，请重新打开软件！\n");
  EXPECT_NE(Case(a, "show 1", false).out.find("name: 张三"), std::string::npos);

  const auto compact = Case(a, "compact --yes");
  EXPECT_EQ(compact.code, 1);
  EXPECT_EQ(compact.out, "案例数据过少，无需整理！（最大编号不到 500；加上 --force 仍会整理）\n");
}

// An import backs the store up first; case backups lists the backup, which restores through
// case restore; case audit finds every saved chart unchanged.
TEST(StoreCommands, ImportMakesAnAutomaticBackupThatRestores) {
  test::TempDir a, b, out;
  ASSERT_EQ(Case(a, "add --name 张三 --category 家人").code, 0);
  ASSERT_EQ(Case(b, "add --name 李四 --category 家人").code, 0);
  ASSERT_EQ(Case(b, "export " + out.path(), false).code, 0);
  const std::vector<std::string> files = ListFiles(out.path(), "*.db");
  ASSERT_EQ(files.size(), 1u);
  ASSERT_EQ(Case(a, "import " + out.path() + files[0]).code, 0);

  const auto listed = Case(a, "backups", false);
  ASSERT_EQ(listed.code, 0) << listed.out;
  const std::string folder = Between(listed.out, "1 个案例\t导入前\t", "\n");
  ASSERT_EQ(folder.rfind(a.path() + "自动备份/自动备份_", 0), 0u) << listed.out;
  EXPECT_EQ(Case(a, "audit", false).out, "共核对 2 个案例：星盘都与保存时相同。\n");

  ASSERT_EQ(Case(a, "restore --yes \"" + folder + "\"", false).out, "成功还原，请重新打开软件！\n");
  EXPECT_EQ(Case(a, "list", false).out, "1\t张三      公2000-01-01 12:00\n");
  // The restore made a backup of its own first.
  EXPECT_NE(Case(a, "backups", false).out.find("2 个案例\t还原前"), std::string::npos);
}

// A store on a read-only disk: every write says which folder is read-only (not that another
// program is busy with the store, which retrying would never change), and the commands that
// only read, backup and export among them, still work.
TEST(StoreCommands, AReadOnlyStoreSaysSoAndCanStillBeRead) {
  test::TempDir dir;
  const std::string store = dir.path() + "store";
  ASSERT_EQ(RunCli("--data-dir " + store + " case add --name 张三 --category 家人").code, 0);
  const std::string readOnly =
      std::string("文件夹是只读的，无法写入！请检查文件夹的权限：") + store + "/dat\n";
  const struct {
    std::string args;
    int code;
    std::string out;  // the whole output, or its start when it ends with no newline
  } rows[] = {
      {"add --name 王五 --category 家人", 1, readOnly},
      {"update 1 --name 赵六", 1, readOnly},
      {"remove 1", 1, readOnly},
      {"delete-all --yes", 1, readOnly},
      {"import " + store + "/dat/TaiYi.db", 1, readOnly},
      {"list", 0, "1\t张三"},
      {"show 1", 0, "id: 1"},
      {"dump", 0, "{\"id\":1"},
      {"backup " + dir.path() + "out", 0, "成功备份，已保存到"},
      {"export " + dir.path() + "out --json", 0, "{\n  \"count\": 1"},
  };
  for (const auto& row : rows) {
    test::CliResult run;
    if (!RunIsolated(dir,
                     "mount --bind " + store + " " + store + " && mount -o remount,bind,ro " +
                         store + " && $TAIYI --data-dir " + store + " case " + row.args + " 2>&1\n",
                     run))
      GTEST_SKIP() << "no user and mount namespaces here";
    EXPECT_EQ(run.code, row.code) << row.args << "\n" << run.out;
    EXPECT_EQ(run.out.substr(0, row.out.size()), row.out) << row.args;
  }
}

// A store on a full disk: each write says the disk is full (not that a case or a file could
// not be saved, nor SQLite's English text), the store keeps its case, and a failed backup
// leaves no empty dated folder.
TEST(StoreCommands, AFullDiskSaysSo) {
  test::TempDir dir;
  const std::string disk = dir.path() + "disk";
  ASSERT_TRUE(CreateDirs(disk));
  const std::string store = disk + "/a";
  const std::string prepare =
      "mount -t tmpfs -o size=512k tmpfs " + disk + " || exit 9\n" + "$TAIYI --data-dir " + store +
      " case add --name 张三 --category 家人 --comment 好人 >/dev/null\n" + "$TAIYI --data-dir " +
      store + " case backup " + disk + "/bk >/dev/null\n" + "$TAIYI --data-dir " + store +
      " case export " + disk + "/ex >/dev/null 2>&1\n" + "head -c 4000000 /dev/zero > " + disk +
      "/fill 2>/dev/null\n";
  const std::string full = "磁盘已满，无法写入！请腾出磁盘空间后再试。\n";
  const std::vector<std::string> commands = {
      "add --name 王五 --category 家人 --comment 评语",
      "update 1 --comment 新的评语",
      "remove 1",
      "delete-all --yes",
      "import \"$(ls " + disk + "/ex/*.db)\"",
      "restore \"$(ls -d " + disk + "/bk/*/)\" --yes",
      "backup " + disk + "/out",
  };
  for (const std::string& command : commands) {
    test::CliResult run;
    if (!RunIsolated(dir,
                     prepare + "$TAIYI --data-dir " + store + " case " + command +
                         " 2>&1 | grep -v 进度\n" + "$TAIYI --data-dir " + store +
                         " case list\nls -A " + disk + "/out 2>/dev/null\n",
                     run))
      GTEST_SKIP() << "no user and mount namespaces here";
    // The changes that replace or remove cases are refused before anything happens: their
    // automatic backup could not be made.
    const bool backedUp = command.starts_with("delete-all") || command.starts_with("import") ||
                          command.starts_with("restore");
    const std::string said = backedUp ? "自动备份没有成功，所以这项操作没有进行：" +
                                            full.substr(0, full.size() - 1) +
                                            "（也可以换一个自动备份文件夹，或者关闭自动备份）\n"
                                      : full;
    EXPECT_EQ(run.out, said + "1\t张三      公2000-01-01 12:00\n") << command;
  }
}

// A database lost while its comment files remain: every case command refuses with the
// remedies and leaves the files; case rebuild brings the cases back from the files' names;
// case check moves a comment file that no case names (named on stderr, once) and leaves the
// user's own file.
TEST(StoreCommands, ALostDatabaseIsRebuiltFromTheCommentFiles) {
  test::TempDir a;
  ASSERT_EQ(
      Case(a, "add --name 张三 --date 1990-05-12 --time 23:07 --category 家人 --comment 好人").code,
      0);
  ASSERT_EQ(Case(a, "add --name 李四 --date 1991-06-13 --time 08:09 --category 家人").code, 0);
  const std::string comments = a.path() + "TaiYi_f/";
  ASSERT_TRUE(WriteFileAtomic(comments + "my-notes.rtf", "mine"));
  ASSERT_TRUE(WriteFileAtomic(a.path() + "dat/TaiYi.db", ""));
  const auto files = ListFiles(comments, "*");
  for (const char* command : {"list", "show 1", "add --name 王五 --category 家人"}) {
    const auto refused = Case(a, command);
    EXPECT_EQ(refused.code, 1) << command;
    EXPECT_NE(refused.out.find("没有新建空的案例数据库。可以用 taiyi-cli case restore"),
              std::string::npos)
        << refused.out;
  }
  EXPECT_EQ(ListFiles(comments, "*"), files);

  const auto rebuilt = Case(a, "rebuild");
  ASSERT_EQ(rebuilt.code, 0) << rebuilt.out;
  EXPECT_EQ(rebuilt.out, "已经从评语文件重建 2 个案例（类别为“临时保存”，按公历日期）。\n");
  EXPECT_EQ(Case(a, "list", false).out,
            "2\t李四      公1991-06-13 08:09\n1\t张三      公1990-05-12 23:07\n");
  EXPECT_NE(Case(a, "show 1", false).out.find("comment: 好人"), std::string::npos);

  ASSERT_TRUE(WriteFileAtomic(comments + "孤儿_195001020304.rtf", "{\\rtf1 x}"));
  const auto checked = Case(a, "check");
  EXPECT_EQ(checked.code, 0);
  // The moved file on stderr, then the report.
  EXPECT_EQ(checked.out.rfind("孤儿_195001020304.rtf\n有 1 个评语文件没有对应的案例，已经移到“" +
                                  a.path() + "无主评语/”文件夹（没有删除）。\n【正常】数据库完整",
                              0),
            0u)
      << checked.out;
  EXPECT_NE(checked.out.find("【正常】全部 2 个案例的评语文件都在，都能读取。\n"),
            std::string::npos);
  EXPECT_NE(checked.out.find("【正常】没有无主的评语文件。\n"), std::string::npos);
  EXPECT_NE(checked.out.find("【问题】还没有自动备份"), std::string::npos);
  EXPECT_TRUE(FileExists(a.path() + "无主评语/孤儿_195001020304.rtf"));
  EXPECT_TRUE(FileExists(comments + "my-notes.rtf"));
  EXPECT_EQ(Case(a, "check").out.find("孤儿"), std::string::npos);
}

}  // namespace
}  // namespace taiyi
