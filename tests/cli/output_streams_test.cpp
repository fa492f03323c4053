// What the command line writes where: results alone on stdout (messages, progress and
// notices on stderr, progress only on a terminal), no Qt noise, colours only where they are
// wanted, the locale's encoding under a GBK locale, the whole-store commands that ask for
// --yes, and computations that leave the disk as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/code_page.h"
#include "platform/file_util.h"
#include "platform/system.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::RunCli;

// env carries extra environment assignments for the run.
class OutputStreams : public ::testing::Test {
 protected:
  test::CliResult Run(const std::string& args, bool withStderr = true,
                      const std::string& env = {}) {
    return RunCli("--data-dir " + dir_.path() + " " + args, withStderr, env);
  }
  bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
  }
  test::TempDir dir_;
};

TEST_F(OutputStreams, NotFoundMessagesAndNoticesGoToStderr) {
  ASSERT_EQ(Run("case add --name 张三 --category 家人").code, 0);
  struct Case {
    const char* args;
    const char* message;
  } cases[] = {
      {"case search --name 李", "没有找到符合条件的命例。"},
      {"case find 李四", "没有符合的案例！"},
      {"select --kind 时局 --from 2024-01-01 --to 2024-01-03 --with 囚", "没有符合条件的局。"},
  };
  // Without stderr the output must be empty; with it, exactly the message. The message therefore
  // goes to stderr and nothing goes to stdout.
  for (const Case& c : cases) {
    const test::CliResult out = Run(c.args, false);
    EXPECT_EQ(out.code, 0) << c.args;
    EXPECT_EQ(out.out, "") << c.args;
    EXPECT_EQ(Run(c.args).out, std::string(c.message) + "\n") << c.args;
  }

  // An import says what it added, without the window's "请重启软件！" and, off a terminal,
  // without progress lines.
  test::TempDir other;
  // A second store with one case, whose database at dat/TaiYi.db is then imported.
  ASSERT_EQ(RunCli("--data-dir " + other.path() + " case add --name 李四 --category 家人").code, 0);
  const test::CliResult imported = Run("case import " + other.path() + "dat/TaiYi.db");
  EXPECT_EQ(imported.code, 0);
  EXPECT_EQ(imported.out, "共导入 1 个案例！\n");
}

TEST_F(OutputStreams, QtSaysNothingWithoutARuntimeFolder) {
  // XDG_RUNTIME_DIR is set empty, and rendering must print nothing, even with stderr merged.
  const test::CliResult png =
      Run("chart --date 1980-05-05 --png " + dir_.file("c.png"), true, "XDG_RUNTIME_DIR=");
  EXPECT_EQ(png.code, 0);
  EXPECT_EQ(png.out, "");
}

TEST_F(OutputStreams, ColoursFollowTheTerminalTermAndTheOptions) {
  const std::string chart = "chart --date 1980-05-05 --text";
  const auto coloured = [&](const std::string& args, const std::string& env = {}) {
    return Has(Run(args, false, env).out, "\x1b[");
  };
  // Off a terminal there are no escapes unless --color forces them, even against TERM=dumb and
  // NO_COLOR. Giving both flags is a usage error with exit 2.
  EXPECT_FALSE(coloured(chart));  // not a terminal
  EXPECT_TRUE(coloured(chart + " --color"));
  EXPECT_TRUE(coloured(chart + " --color", "TERM=dumb NO_COLOR=1"));
  EXPECT_FALSE(coloured(chart + " --no-color"));
  EXPECT_EQ(Run(chart + " --color --no-color").code, 2);
}

#ifndef _WIN32
// The program run on a terminal of its own (script(1) gives it one); "" when there is no
// script program.
std::string OnTerminal(const std::string& command, const std::string& term) {
  if (!FileExists("/usr/bin/script")) return {};
  // script -q -e -c runs the command on a pseudo-terminal and discards its typescript into
  // /dev/null. Stdout then holds the terminal's output.
  return RunProcess("/usr/bin/script", {"-qec", command, "/dev/null"}, {"TERM=" + term}).output;
}

TEST_F(OutputStreams, OnATerminalColoursUnlessTermIsDumbAndProgressShows) {
  if (!FileExists("/usr/bin/script")) GTEST_SKIP() << "script(1) is not installed";
  const std::string cli = std::string(TAIYI_CLI_PATH) + " --data-dir " + dir_.path() + " ";
  const std::string chart = cli + "chart --date 1980-05-05 --text";
  EXPECT_TRUE(Has(OnTerminal(chart, "xterm"), "\x1b["));
  EXPECT_FALSE(Has(OnTerminal(chart, "dumb"), "\x1b["));
  EXPECT_FALSE(Has(OnTerminal(chart + " --no-color", "xterm"), "\x1b["));
  EXPECT_TRUE(Has(OnTerminal(chart + " --color", "dumb"), "\x1b["));

  ASSERT_EQ(Run("case add --name 张三 --category 家人").code, 0);
  // Progress lines appear only on a terminal, and a finished export reaches 100％.
  EXPECT_TRUE(Has(OnTerminal(cli + "case export " + dir_.file("out"), "xterm"), "导出进度：100％"));
}

TEST_F(OutputStreams, UnderAGbkLocaleTextIsGbkAndJsonStaysUtf8) {
  // The zh_CN.GBK locale, made for this test from the system's locale sources.
  const std::string locales = dir_.file("locales/");
  // localedef compiles the GBK locale into the temp folder, and LOCPATH points the program at it.
  CreateDirs(locales);
  RunProcess("/usr/bin/localedef", {"-i", "zh_CN", "-f", "GBK", locales + "zh_CN.GBK"});
  if (!DirExists(locales + "zh_CN.GBK")) GTEST_SKIP() << "localedef cannot make zh_CN.GBK";
  const std::string gbk = "LOCPATH=" + locales + " LC_ALL=zh_CN.GBK";

  // Each command, a failing one included, must exit the same way under GBK. Its bytes must differ
  // from the UTF-8 run yet decode from GBK to exactly the UTF-8 output.
  for (const char* args : {"lunar 2024-02-10", "chart --date 1980-05-05 --text", "case find 无此人",
                           "lunar 2024-02-30"}) {
    const test::CliResult utf8 = Run(args);
    const test::CliResult local = Run(args, true, gbk);
    EXPECT_EQ(local.code, utf8.code) << args;
    EXPECT_NE(local.out, utf8.out) << args;
    std::string decoded;
    ASSERT_TRUE(DecodeCodePageText(kGbkCodePage, local.out, decoded));
    EXPECT_EQ(decoded, utf8.out) << args;
  }
  EXPECT_EQ(Run("lunar 2024-02-10 --json", false, gbk).out,
            Run("lunar 2024-02-10 --json", false).out);
}
#endif

TEST_F(OutputStreams, RestoreAndCompactAskForYesAndCompactionCanBeForced) {
  ASSERT_EQ(Run("case add --name 张三 --category 家人").code, 0);
  ASSERT_EQ(Run("case add --name 李四 --category 家人").code, 0);
  ASSERT_EQ(Run("case remove 1").code, 0);
  const test::CliResult backup = Run("case backup " + dir_.file("bk") + " --json", false);
  ASSERT_EQ(backup.code, 0);
  // Takes the text between the first `: "` and the last quote, the single string value of the
  // backup's JSON.
  const std::string folder = backup.out.substr(backup.out.find(": \"") + 3,
                                               backup.out.rfind('"') - backup.out.find(": \"") - 3);

  const test::CliResult restore = Run("case restore \"" + folder + "\"");
  EXPECT_EQ(restore.code, 1);
  EXPECT_EQ(restore.out, "执行此操作将覆盖现有的案例数据，要继续吗？（加上 --yes 才会还原）\n");
  EXPECT_EQ(Run("case restore \"" + folder + "\" --yes", false).out,
            "成功还原，请重新打开软件！\n");

  const test::CliResult compact = Run("case compact");
  EXPECT_EQ(compact.code, 1);
  EXPECT_TRUE(Has(compact.out, "确定要整理吗？（加上 --yes 才会整理）")) << compact.out;
  // With --yes, compaction still refuses while the highest id is below 500. --force overrides
  // that, and the remaining case, once id 2, becomes id 1.
  const test::CliResult few = Run("case compact --yes");
  EXPECT_EQ(few.code, 1);
  EXPECT_EQ(few.out, "案例数据过少，无需整理！（最大编号不到 500；加上 --force 仍会整理）\n");
  EXPECT_EQ(Run("case compact --yes --force", false).out, " 1 个案例已经整理出来！\n");
  EXPECT_EQ(Run("case list", false).out.substr(0, 2), "1\t");
}

TEST_F(OutputStreams, ComputationsCreateNoFolder) {
  const std::string home = dir_.file("home/");
  CreateDirs(home);
  // HOME points at an empty folder, and the other data locations are set empty. None of these
  // computations may create anything there.
  const std::string env = "HOME=" + home + " XDG_DATA_HOME= TAIYI_DATA_DIR=";
  for (const char* args :
       {"chart --date 1980-05-05 --text", "chart --date 1980-05-05 --json", "lunar 2024-02-10",
        "solar 2024-01-01", "terms 2024", "pillars '2024-02-10 12:00'", "era 2024",
        "select --kind 日局 --from 2024-01-01 --to 2024-01-02 --limit 1",
        "complete -- case add --category ''"}) {
    const test::CliResult run = RunCli(args, false, env);
    EXPECT_EQ(run.code, 0) << args;
    EXPECT_TRUE(ListFiles(home, "*").empty()) << args;
    EXPECT_FALSE(DirExists(home + ".local")) << args;
  }
  const std::string nowhere = dir_.file("nowhere/");
  // --png - writes the image to stdout, so even a given data dir must not be created.
  EXPECT_EQ(RunCli("--data-dir " + nowhere + " chart --date 1980-05-05 --png -", false).code, 0);
  EXPECT_FALSE(DirExists(nowhere));
}

}  // namespace
}  // namespace taiyi
