// case stats from the command line: the text and CSV forms of a category compared with its
// base rates, and what it refuses.
#include <gtest/gtest.h>

#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

// Three day charts in one category span 2000 to 2001, the range the report is expected to state.
TEST(StatsCommand, TextAndCsvOfACategoryAndItsRefusals) {
  test::TempDir dir;
  const std::string data = "--data-dir " + dir.path() + " ";
  for (const char* date : {"2000-03-01", "2000-08-15", "2001-05-05"})
    ASSERT_EQ(
        test::RunCli(data + "case add --kind 日局 --time 12:00 --category 家人 --date " + date)
            .code,
        0);
  const test::CliResult text = test::RunCli(data + "case stats --category 家人 --by 遁", false);
  ASSERT_EQ(text.code, 0) << text.out;
  // No judgements are stored, so the counts are zero, yet the comparison with base rates is still
  // made.
  EXPECT_NE(text.out.find("判断：0 条，已验 0 条。"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("日局 3 例，2000–2001 年；基准 "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("检验特征 1 个"), std::string::npos)
      << text.out;  // day charts: 阳遁 only

  const test::CliResult csv =
      test::RunCli(data + "case stats --category 家人 --by 遁 --csv", false);
  ASSERT_EQ(csv.code, 0);
  // The CSV begins with its header, and its rows are separated by CRLF, as the search for
  // "\r\n基准比较" requires.
  EXPECT_EQ(csv.out.rfind("表,盘类,特征,", 0), 0u);
  EXPECT_NE(csv.out.find("\r\n基准比较,日局,遁:"), std::string::npos) << csv.out;

  // An unknown category and year 0 are refusals with code 1. An unknown --by value and --json
  // combined with --csv are usage errors with code 2.
  const struct {
    const char* args;
    int code;
    const char* message;
  } refused[] = {
      {"case stats --category 没有的类别", 1, "没有的类别"},
      {"case stats --by 星", 2, "--by"},
      {"case stats --years 0 2000", 1, "时间越界"},
      {"case stats --json --csv", 2, "--csv"},
  };
  for (const auto& r : refused) {
    // Standard error is kept so that each message is found.
    const test::CliResult run = test::RunCli(data + r.args);
    EXPECT_EQ(run.code, r.code) << r.args << "\n" << run.out;
    EXPECT_NE(run.out.find(r.message), std::string::npos) << r.args << "\n" << run.out;
  }
}

}  // namespace
}  // namespace taiyi
