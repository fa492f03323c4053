// case judge and case due on a real store: judgements added, listed, edited, settled and
// removed, the basis checked against the case's chart, the due list, and judgements carried
// by case dump and case load.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::RunCli;

// Every test starts from two cases in a fresh store: 张三 as case 1 and 李四 as case 2.
class JudgeCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Run("add --name 张三 --date 1984-03-05 --time 14:30 --category 家人").code, 0);
    ASSERT_EQ(Run("add --name 李四 --date 1990-01-01 --time 08:00 --category 家人").code, 0);
  }
  // withStderr defaults to true, so messages land in out together with results.
  test::CliResult Run(const std::string& args, bool withStderr = true) {
    return RunCli("--data-dir " + dir_.path() + " case " + args, withStderr);
  }
  // Splits stdout alone at newlines, one JSON document per line. parse throws on a line that is
  // not JSON.
  std::vector<nlohmann::json> Lines(const std::string& args) {
    std::vector<nlohmann::json> out;
    const std::string text = Run(args, false).out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      out.push_back(nlohmann::json::parse(text.substr(at, end - at)));
      at = end + 1;
    }
    return out;
  }
  test::TempDir dir_;
};

TEST_F(JudgeCommands, AddListEditSettleRemove) {
  // The third listed feature is one the chart surely has, so its key serves as a valid basis.
  const std::vector<nlohmann::json> features = Lines("judge 1 features --json");
  ASSERT_GE(features.size(), 10u);
  EXPECT_EQ(features[0]["family"], "局");
  const std::string own = features[2]["key"];
  // --basis may repeat. The judgement keeps both entries in the order given.
  auto added = Run("judge 1 add 三年内迁居 --from 2030-01-01 --to 2030-12-31 --basis " + own +
                       " --basis 流年·条件:囚@1 --json",
                   false);
  ASSERT_EQ(added.code, 0) << added.out;
  nlohmann::json j = nlohmann::json::parse(added.out);
  EXPECT_EQ(j["id"], 1);
  EXPECT_EQ(j["case"], 1);
  EXPECT_EQ(j["basis"], (nlohmann::json{own, "流年·条件:囚@1"}));
  EXPECT_EQ(j["state"], "待验");
  EXPECT_EQ(j["to"], "2030-12-31");

  // Refused: a feature the chart lacks, a key that is none, a date that is none, a row of
  // another case.
  for (const char* bad : {"judge 1 add x --basis 神:太乙@中", "judge 1 add x --basis 门:开门",
                          "judge 1 add x --to 2030-02-30", "judge 2 settle 1 应验", "judge 9 list",
                          "judge 1 remove 5"}) {
    // Each refusal exits with 1 and prints a message, seen here because stderr is merged.
    const auto r = Run(bad);
    EXPECT_EQ(r.code, 1) << bad;
    EXPECT_FALSE(r.out.empty()) << bad;
  }

  // An empty --from clears the start date, which the JSON list then shows as null.
  ASSERT_EQ(Run("judge 1 edit 1 --text 两年内迁居 --from \"\"").code, 0);
  ASSERT_EQ(Run("judge 1 settle 1 部分应验 --on 2031-01-02 --note 迁了一半").code, 0);
  ASSERT_EQ(Run("judge 1 add 晚年有福").code, 0);
  std::vector<nlohmann::json> list = Lines("judge 1 list --json");
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0]["text"], "两年内迁居");
  EXPECT_EQ(list[0]["from"], nullptr);
  EXPECT_EQ(list[0]["state"], "部分应验");
  EXPECT_EQ(list[0]["settledOn"], "2031-01-02");
  EXPECT_EQ(list[0]["note"], "迁了一半");
  // In the plain listing, the state word starts at byte 2 of the first line.
  EXPECT_EQ(Run("judge 1 list", false).out.substr(0, 30).find("部分应验"), 2u);

  // Removal does not renumber: the remaining judgement keeps id 2.
  ASSERT_EQ(Run("judge 1 remove 1").code, 0);
  list = Lines("judge 1 list --json");
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["id"], 2);
}

TEST_F(JudgeCommands, DueListsPendingJudgementsWhosePeriodHasCome) {
  // Judgement ids are shared across cases: 已过 is 1, 还早 2, 已验 3 and 无应期 4. Only 已过 is both pending
  // and past its period, so the default due list holds it alone, with days below −365 since 2001.
  // --within 36500 reaches 2100-01-01 and adds 还早 second.
  ASSERT_EQ(Run("judge 2 add 已过 --to 2001-01-01").code, 0);
  ASSERT_EQ(Run("judge 1 add 还早 --from 2100-01-01").code, 0);
  ASSERT_EQ(Run("judge 1 add 已验 --to 2001-01-01").code, 0);
  ASSERT_EQ(Run("judge 1 settle 3 未应验").code, 0);
  ASSERT_EQ(Run("judge 1 add 无应期").code, 0);
  std::vector<nlohmann::json> due = Lines("due --json");
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0]["text"], "已过");
  EXPECT_EQ(due[0]["case"], 2);
  EXPECT_LT(due[0]["days"].get<int>(), -365);
  EXPECT_NE(due[0]["caseCaption"].get<std::string>().find("李四"), std::string::npos);
  due = Lines("due --within 36500 --json");
  ASSERT_EQ(due.size(), 2u);
  EXPECT_EQ(due[1]["due"], "2100-01-01");
}

TEST_F(JudgeCommands, DumpAndLoadCarryTheJudgements) {
  // This is judgement 1 of the store, belonging to case 2.
  ASSERT_EQ(Run("judge 2 add 李四的判断 --to 2030-06-30 --basis 流月·局:3").code, 0);
  ASSERT_EQ(Run("judge 2 settle 1 应验 --on 2030-07-01").code, 0);
  const std::string dump = Run("dump", false).out;
  ASSERT_NE(dump.find("李四的判断"), std::string::npos);
  const std::string file = dir_.path() + "dump.jsonl";
  ASSERT_TRUE(WriteFileAtomic(file, dump));
  test::TempDir other;
  // The dump is loaded into a fresh store, where case 2 again carries the judgement.
  const auto loaded = RunCli("--data-dir " + other.path() + " case load " + file + " --json");
  ASSERT_EQ(loaded.code, 0) << loaded.out;
  const std::string list =
      RunCli("--data-dir " + other.path() + " case judge 2 list --json", false).out;
  const nlohmann::json j = nlohmann::json::parse(list);
  EXPECT_EQ(j["text"], "李四的判断");
  EXPECT_EQ(j["basis"], (nlohmann::json{"流月·局:3"}));
  EXPECT_EQ(j["state"], "应验");
  EXPECT_EQ(j["settledOn"], "2030-07-01");

  // A judgement that cannot be stored refuses the whole dump.
  std::string bad = dump;
  // The quoted state is 8 bytes: two quotes plus two 3-byte UTF-8 characters. The first occurrence
  // in the dump is replaced by a state the store refuses.
  bad.replace(bad.find("\"应验\""), 8, "\"大吉\"");
  ASSERT_TRUE(WriteFileAtomic(file, bad));
  test::TempDir third;
  const auto refused = RunCli("--data-dir " + third.path() + " case load " + file);
  // The whole load fails with 1, and its message names the refused state.
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.out.find("大吉"), std::string::npos);
}

}  // namespace
}  // namespace taiyi
