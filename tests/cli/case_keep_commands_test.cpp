// The trash and the versions from the command line: a removed case listed and restored, an
// update listed with what it changed and reverted, and the refusals.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::RunCli;

// Each test starts from a fresh temporary data folder holding one case, id 1, in category 家人 with
// a one-line comment.
class KeepCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Run("add --name 张三 --date 1990-05-12 --time 10:00 --category 家人 "
                  "--comment 第一行")
                  .code,
              0);
  }
  // Every command is prefixed with the test's data folder and "case"; pass withStderr false to
  // keep standard output alone so it parses as JSON.
  test::CliResult Run(const std::string& args, bool withStderr = true) {
    return RunCli("--data-dir " + dir_.path() + " case " + args, withStderr);
  }
  std::vector<nlohmann::json> Lines(const std::string& args) {
    std::vector<nlohmann::json> lines;
    std::istringstream out(Run(args + " --json", false).out);
    // With --json the list commands write one JSON object per line, and each line is parsed on its
    // own.
    for (std::string line; std::getline(out, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }
  test::TempDir dir_;
};

TEST_F(KeepCommands, ARemovedCaseIsListedRestoredAndPurged) {
  ASSERT_EQ(Run("remove 1").code, 0);
  EXPECT_NE(Run("show 1").code, 0);
  std::vector<nlohmann::json> trash = Lines("trash list");
  ASSERT_EQ(trash.size(), 1u);
  EXPECT_EQ(trash[0]["case"]["id"], 1);
  EXPECT_EQ(trash[0]["case"]["name"], "张三");
  // The trash entry number is separate from the case id and is what restore and purge take.
  const std::string entry = std::to_string(trash[0]["entry"].get<int>());

  const auto restored = Run("trash restore " + entry, false);
  EXPECT_EQ(restored.code, 0);
  // Restore prints the id the case gets back, here its old id 1.
  EXPECT_EQ(restored.out, "1\n");
  EXPECT_EQ(nlohmann::json::parse(Run("show 1 --json", false).out)["comment"], "第一行");
  EXPECT_TRUE(Lines("trash list").empty());
  // The entry is gone once restored, so a second restore fails with code 1.
  EXPECT_EQ(Run("trash restore " + entry).code, 1);

  ASSERT_EQ(Run("remove 1").code, 0);
  // Purge without --all removes only old entries; the one just removed is not old yet, so the
  // count is 0.
  EXPECT_EQ(Run("trash purge --json", false).out, "{\n  \"count\": 0\n}\n");  // not old yet
  EXPECT_EQ(Run("trash purge --all", false).out, "已从回收站彻底删除 1 个案例。\n");
  EXPECT_EQ(Run("trash purge 5").code, 1);
  // Naming an entry together with --all is a usage error, code 2, while an unknown entry alone
  // gives code 1.
  EXPECT_EQ(Run("trash purge 5 --all").code, 2);
}

TEST_F(KeepCommands, HistoryShowsEachChangeAndRevertGoesBack) {
  // The quoted comment holds a newline, so the comment diff has a second, added line.
  ASSERT_EQ(Run("update 1 --name 张三丰 --comment \"第一行\n第二行\"").code, 0);
  ASSERT_EQ(Run("update 1 --category 亲戚朋友").code, 0);
  const std::vector<nlohmann::json> history = Lines("history 1");
  ASSERT_EQ(history.size(), 2u);
  // History is newest first: the category change is version 2 and the name change version 1.
  EXPECT_EQ(history[0]["version"], 2);
  EXPECT_EQ(history[0]["changes"][0]["field"], "类别");
  EXPECT_EQ(history[0]["changes"][0]["before"], "家人");
  EXPECT_TRUE(history[0]["commentLines"].empty());
  EXPECT_EQ(history[1]["version"], 1);
  // An entry's case holds the content before its change, so version 1 still shows 张三 while its
  // change's after is 张三丰.
  EXPECT_EQ(history[1]["case"]["name"], "张三");
  EXPECT_EQ(history[1]["changes"][0]["after"], "张三丰");
  EXPECT_EQ(history[1]["commentLines"][1]["mark"], "added");
  EXPECT_EQ(history[1]["commentLines"][1]["text"], "第二行");
  const auto text = Run("history 1", false);
  // The text form marks an added comment line with "  + ".
  EXPECT_NE(text.out.find("  + 第二行\n"), std::string::npos) << text.out;

  ASSERT_EQ(Run("revert 1 1").code, 0);
  const auto shown = nlohmann::json::parse(Run("show 1 --json", false).out);
  EXPECT_EQ(shown["name"], "张三");
  EXPECT_EQ(shown["category"], "家人");
  EXPECT_EQ(shown["comment"], "第一行");
  // Reverting is itself recorded, so the two updates and the revert give three entries.
  EXPECT_EQ(Lines("history 1").size(), 3u);
  EXPECT_EQ(Run("revert 1 9").code, 1);
  EXPECT_EQ(Run("history 7").code, 1);
}

}  // namespace
}  // namespace taiyi
