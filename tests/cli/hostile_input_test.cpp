// Hostile input to the command line: texts that are not UTF-8, folders where files belong,
// dates and coordinates that do not fit, ids that do not exist, category lists that would
// not read back, and stores whose fault is inside them.  Each gets its message and exit code
// and leaves the store exactly as it was, or is handled so that nothing aborts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/file_util.h"
#include "platform/native_file.h"
#include "store/case_schema.h"
#include "store/record_base.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

using test::RunCli;

// A word of raw bytes, written with octal escapes ("\\377"), quoted for RunCli.
std::string Bytes(const char* octal) {
  std::string bytes = "'";
  for (const char* p = octal; *p != '\0';) {
    if (*p == '\\') {
      bytes += static_cast<char>(std::stoi(std::string(p + 1, 3), nullptr, 8));
      p += 4;
    } else {
      bytes += *p++;
    }
  }
  return bytes + "'";
}

// A word of n copies of piece, quoted for RunCli.
std::string Repeat(int n, const char* piece) {
  std::string text = "'";
  for (int i = 0; i < n; ++i) text += piece;
  return text + "'";
}

// " 1 2 … n".
std::string Numbers(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += " " + std::to_string(i);
  return text;
}

bool Write(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  return static_cast<bool>(out << text);
}

// Windows passes a program's arguments as UTF-16, so no one can hand it bytes that are not
// UTF-8 there: those rows are for the systems that pass bytes.
constexpr bool kArgumentsAreBytes =
#ifdef _WIN32
    false;
#else
    true;
#endif

const std::string kFffd = "\xEF\xBF\xBD";

class HostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Case("add --name 张三 --category 家人 --comment 好人").code, 0);
  }
  test::CliResult Run(const std::string& args, bool withStderr = true) {
    return RunCli("--data-dir " + dir_.path() + " " + args, withStderr);
  }
  test::CliResult Case(const std::string& args, bool withStderr = true) {
    return Run("case " + args, withStderr);
  }
  // Runs one statement on the store's database, as a damaged disk or another program would.
  void Poke(const std::string& sql) {
    MRecordBase store;
    ASSERT_EQ(store.Open(Db(), dir_.path(), false), 0);
    store.Connect();
    ASSERT_TRUE(store.Execute(sql)) << sql;
    ASSERT_TRUE(store.Disconnect());
  }
  std::string Db() const { return CaseDatabasePath(dir_.path()); }
  // Everything of the store a command could change: the database and the comment folder.
  std::string Snapshot() const {
    std::string all;
    ReadFile(Db(), all);
    for (const std::string& name : ListFiles(CommentFolder(dir_.path()), "*")) all += "\n" + name;
    return all;
  }
  test::TempDir dir_;
};

TEST_F(HostileInput, EachIsRefusedWithItsMessageAndChangesNothing) {
  struct Row {
    std::string args;
    int code;
    const char* message;
  };
  const Row rows[] = {
      // Texts that are not UTF-8, typed.
      {"case add --category 家人 --name " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      {"case add --category 家人 --comment " + Bytes("a\\377b"), 2, "不是有效的UTF-8"},
      {"case add --category " + Bytes("\\326\\320"), 2, "不是有效的UTF-8"},  // GBK 中
      {"case update 1 --name " + Bytes("\\326\\320"), 2, "不是有效的UTF-8"},
      {"case categories --set 家人 " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      {"case find " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      {"case search --comment " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      {"case search --name " + Bytes("\\300\\257"), 2, "不是有效的UTF-8"},  // overlong '/'
      {"case export /tmp --category " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      {"chart --name " + Bytes("\\377"), 2, "不是有效的UTF-8"},
      // A folder where a file belongs.
      {"case add --category 家人 --comment-file /tmp", 1, "无法读取文件"},
      {"case update 1 --comment-file /", 1, "无法读取文件"},
      // Dates beyond 16 bits, or beyond the calendar, before anything is narrowed.
      {"case add --category 家人 --date 1990-65537-12", 1, "不存在这个日期"},
      {"case add --category 家人 --date 1990-01-65548", 1, "不存在这个日期"},
      {"case add --category 家人 --date 1990-13-01", 1, "不存在这个日期"},
      {"case update 1 --date 1990-00-12", 1, "不存在这个日期"},
      {"case add --category 家人 --date 1990-99999999999-01", 1, "不存在这个日期"},
      {"chart --date 1990-65537-12", 1, "不存在这个日期"},
      // Coordinates that are no finite number in range.
      {"case add --category 家人 --lon nan", 2, "经度"},
      {"case add --category 家人 --lon inf", 2, "经度"},
      {"case add --category 家人 --lon 1e999", 2, "经度"},
      {"case add --category 家人 --lon 181", 2, "经度"},
      {"case add --category 家人 --lat -nan", 2, "纬度"},
      {"case update 1 --lon -inf", 2, "经度"},
      {"chart --lon nan", 2, "经度"},
      {"chart --lat inf", 2, "纬度"},
      // Ids that do not exist, also at and beyond the ends of the range.
      {"case remove 999", 1, "没有这个案例！"},
      {"case remove 0", 1, "没有这个案例！"},
      {"case remove -1", 1, "没有这个案例！"},
      {"case remove 2147483647", 1, "没有这个案例！"},
      {"case remove 2147483648", 2, "2147483648"},
      {"case update 2147483647 --male", 1, "没有这个案例！"},
      // Category lists that would not read back as written.
      {"case categories --set \"\"", 1, "类别名称不能为空"},
      {"case categories --set 家人 \"\"", 1, "类别名称不能为空"},
      {"case categories --set \"亲戚 朋友\"", 1, "不能包含空格：“亲戚 朋友”"},
      // Numbers read whole: too large for any field, never wrapped into one that fits.
      {"chart --date 4294969320-05-12", 1, "年份必须在-4713到9999年之间"},
      {"chart --time 4294967308:00", 2, "--time: 时间格式应为 HH:MM"},
      {"case update 1 --date 4294969287-05-12", 1, "年份必须在-4713到9999年之间"},
      {"select --kind 日局 --from 4294969320-01-01 --to 2024-01-02", 1, "年份必须在-4713"},
      {"case list --limit -1", 2, "--limit: -1 不在 0 到"},
      {"chart --case 4294967297", 2, "--case: 4294967297 不在"},
      // Long text: refused or read in linear time, never a crash.
      {"case list --limit " + Repeat(30000, "x"), 2, "--limit: 不是有效的整数: xxx"},
      {"--" + Repeat(30000, "x"), 2, "不认识的命令、选项或多余的参数: --xxx"},
      {"lunar 2024-02-04" + Repeat(30000, " "), 0, "2023年十二月廿五"},
      {"case show" + Numbers(100000), 2, "多余的参数: 2 3 4"},
      {"chart --name " + Repeat(100000, "y"), 2, "第 5 个参数太长"},
      {"chart --name " + Repeat(300, "长"), 0,
       "姓名超过10个字，只保留前10个字：长长长长长长长长长长"},
      // Messages in Chinese where they were English.
      {"lunar 20240210", 2, "日期格式应为 YYYY-MM-DD"},
      {"reverse-pillars 甲 乙 丙 丁", 2, "不是干支: 甲"},
      {"case search --exact", 2, "--exact: 须紧跟在 --name 或 --category 之后"},
      {"pinyin " + Bytes("\\326\\320"), 1, "不是有效的UTF-8"},
      {"help nothing", 2, "没有这个命令: nothing"},
      // Options that would be ignored or that conflict.
      {"chart --flow-date 2024-01-01", 2, "--flow-date 须与 --flow 同用"},
      {"chart --flow 年", 2, "--flow 须与 --flow-date 同用"},
      {"chart --case 1 --lat 30", 2, "不能与 --case 同用"},
      {"chart --json --text", 2, "--json 不能与 --text 同用"},
      {"chart --png - --pdf -", 2, "--pdf - --png -: 只能有一个结果写到标准输出"},
      {"case search --years 1990 abc", 2, "--years: 不是有效的整数: abc"},
      {"days 2024-02-01 2024-01-01", 1, "结束日期不能早于起始日期"},
  };
  const std::string before = Snapshot();
  for (const Row& row : rows) {
    if (!kArgumentsAreBytes && std::string_view(row.message) == "不是有效的UTF-8") continue;
    const auto run = Run(row.args);
    EXPECT_EQ(run.code, row.code) << row.args << "\n" << run.out;
    EXPECT_NE(run.out.find(row.message), std::string::npos) << row.args << "\n" << run.out;
    EXPECT_EQ(Snapshot(), before) << row.args;
  }
  // Still one case, with its category list whole.
  EXPECT_EQ(Case("list", false).out.substr(0, 2), "1\t");
  EXPECT_EQ(Case("categories", false).out.substr(0, 7), "家人\n");
}

TEST_F(HostileInput, APrimaryIdOutOfRangeIsRefusedAndTheStoreLeftAlone) {
  Poke("update case_extra set primaryId=2147483647;");
  const std::string before = Snapshot();
  for (const char* args : {"list", "add --name 李四 --category 家人", "show 1", "compact --yes"}) {
    const auto run = Case(args);
    EXPECT_EQ(run.code, 1) << args;
    EXPECT_NE(run.out.find("主键id超出范围"), std::string::npos) << args << "\n" << run.out;
    EXPECT_EQ(Snapshot(), before) << args;
  }
}

TEST_F(HostileInput, ListingAndImportWalkOnlyTheIdsThatExist) {
  Poke("update case_data set id=1999999999 where id=1;");
  Poke("update case_extra set primaryId=2000000000;");
  const auto list = Case("list --limit 1", false);
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out.substr(0, 11), "1999999999\t");
  // The far case arrives in another store under the next id there.
  test::TempDir other;
  const auto import = RunCli("--data-dir " + other.path() + " case import " + Db());
  EXPECT_EQ(import.code, 0) << import.out;
  EXPECT_NE(import.out.find("共导入 1 个案例！"), std::string::npos) << import.out;
}

// Texts that are not UTF-8 already in a store (written by an older program): JSON output
// carries U+FFFD, and an import into another store repairs them and says how many cases.
TEST_F(HostileInput, TextsThatAreNotUtf8InAStoreNeverAbortTheOutput) {
  Poke(
      "update case_data set name=cast(X'D5C5' as text), "
      "remarkText=cast(X'61FF62' as text) where id=1;");
  const auto show = Case("show 1 --json", false);
  ASSERT_EQ(show.code, 0);
  const nlohmann::json j = nlohmann::json::parse(show.out);
  EXPECT_NE(j["name"].get<std::string>().find(kFffd), std::string::npos);
  EXPECT_EQ(j["remarkText"], "a" + kFffd + "b");
  EXPECT_EQ(Case("list").code, 0);

  test::TempDir other;
  const auto import = RunCli("--data-dir " + other.path() + " case import " + Db());
  EXPECT_EQ(import.code, 0) << import.out;
  EXPECT_NE(import.out.find("共导入 1 个案例！其中 1 个案例的文字含有无效的编码"),
            std::string::npos)
      << import.out;
}

// Lines of a dump that `case add` would refuse: each is refused naming its line, and the
// store is left as it was.  A name is cleaned as `case add` cleans it, with the line named.
TEST_F(HostileInput, CaseLoadRefusesWhatCaseAddRefusesNamingTheLine) {
  const nlohmann::json good = nlohmann::json::parse(Case("dump", false).out);
  const auto with = [&good](const char* key, const nlohmann::json& value) {
    nlohmann::json line = good;
    line[key] = value;
    return line.dump();
  };
  const struct {
    std::string line;
    const char* message;
  } rows[] = {
      {with("date", "1990-02-31"), "第 2 行：不存在这个日期: 1990-02-31"},
      {with("date", "1990-13-01"), "第 2 行：不存在这个日期"},
      {with("date", "4294969320-05-12"), "第 2 行：年份必须在-4713到9999年之间"},
      {with("time", "4294967308:00"), "第 2 行：时间格式应为 HH:MM"},
      {with("provinceIndex", 4294967297LL), "第 2 行：缺少或错误的字段: provinceIndex"},
      {with("provinceIndex", 35), "第 2 行：provinceIndex 应在 -1 到 34 之间"},
      {with("kind", 4294967296LL), "第 2 行：缺少或错误的字段: kind"},
      {with("lon", 1e308), "第 2 行：经度必须是-180到180之间的数"},
      {with("commentRtf", 5), "第 2 行：缺少或错误的字段: commentRtf"},
      {with("category", "亲戚 朋友"), "第 2 行：类别名称不能为空，也不能包含空格"},
      {with("category", ""), "第 2 行：类别名称不能为空"},
  };
  const std::string before = Snapshot();
  const std::string file = dir_.file("dump.jsonl");
  for (const auto& row : rows) {
    ASSERT_TRUE(Write(file, good.dump() + "\n" + row.line + "\n"));
    const auto run = Case("load " + file);
    EXPECT_EQ(run.code, 1) << row.line;
    EXPECT_NE(run.out.find(row.message), std::string::npos) << row.line << "\n" << run.out;
    EXPECT_EQ(Snapshot(), before) << row.line;
  }
  ASSERT_TRUE(Write(
      file, with("name", "../../owned") + "\n" + with("name", std::string(300 * 3, 'a')) + "\n"));
  const auto load = Case("load " + file);
  EXPECT_EQ(load.code, 0) << load.out;
  EXPECT_NE(load.out.find("第 1 行：姓名中包含"), std::string::npos) << load.out;
  EXPECT_NE(load.out.find("第 2 行：姓名超过10个字"), std::string::npos) << load.out;
  EXPECT_EQ(nlohmann::json::parse(Case("show 2 --json", false).out)["name"], "....owned");
  EXPECT_EQ(nlohmann::json::parse(Case("show 3 --json", false).out)["name"], "aaaaaaaaaa");
}

// A batch line too long to be a request is refused unread; the lines around it are charted.
TEST_F(HostileInput, AHugeBatchLineIsRefusedUnread) {
  const std::string request = R"({"date": "2024-05-12", "time": "12:00"})";
  const std::string file = dir_.file("batch.jsonl");
  ASSERT_TRUE(Write(
      file, request + "\n{\"name\": \"" + std::string(3 << 20, 'x') + "\"}\n" + request + "\n"));
  const auto run = Run("chart --batch " + file, false);
  EXPECT_EQ(run.code, 1);
  std::vector<nlohmann::json> lines;
  for (std::size_t start = 0, end; (end = run.out.find('\n', start)) != std::string::npos;
       start = end + 1)
    lines.push_back(nlohmann::json::parse(run.out.substr(start, end - start)));
  ASSERT_EQ(lines.size(), 3u) << run.out.substr(0, 400);
  EXPECT_TRUE(lines[0].contains("pillars"));
  EXPECT_EQ(lines[1]["line"], 2);
  EXPECT_EQ(lines[1]["error"], "这一行超过 1 MB，没有读取");
  EXPECT_TRUE(lines[2].contains("pillars"));
}

// The case's comment file replaced by a symbolic link to a file elsewhere: show and dump never
// read through it, they show the comment text the case row keeps.
TEST_F(HostileInput, ACommentFileThatIsALinkIsNotFollowed) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need rights on Windows";
#else
  const std::string comments = dir_.path() + "TaiYi_f/";
  const std::vector<std::string> files = ListFiles(comments, "张三_*.rtf");
  ASSERT_EQ(files.size(), 1u);
  const std::string secret = dir_.file("secret.rtf");
  ASSERT_TRUE(Write(secret, "{\\rtf1 不应读到}"));
  ASSERT_TRUE(DeleteFile(comments + files[0]));
  std::filesystem::create_symlink(secret, comments + files[0]);
  for (const char* command : {"show 1", "dump"}) {
    const auto run = Case(command);
    EXPECT_EQ(run.code, 0) << command << run.out;
    EXPECT_EQ(run.out.find("不应读到"), std::string::npos) << command << run.out;
    EXPECT_NE(run.out.find("好人"), std::string::npos) << command << run.out;
  }
#endif
}

// The whole range of the calendar: the first period is written before the rest is scanned.
// The scan of the whole range would take many minutes: the pipe is closed after the first line.
TEST_F(HostileInput, SelectOverTheWholeRangeWritesAsItGoes) {
#ifdef _WIN32
  GTEST_SKIP() << "needs a shell pipe";
#else
  const std::string command = std::string(TAIYI_CLI_PATH) + " --data-dir " + dir_.path() +
                              " select --kind 时局 --from -4712-01-01 --to 9999-12-31 | head -n 1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char first[64] = {};
  const std::size_t n = std::fread(first, 1, sizeof first - 1, pipe);
  pclose(pipe);
  EXPECT_EQ(std::string(first, n).substr(0, 6), "-4712-") << first;
#endif
}

// Folders where the program reads files: a case's comment file, the star texts and the
// antique background picture.  The commands go on without them.
TEST_F(HostileInput, FoldersWhereFilesBelongAreNoFiles) {
  const nlohmann::json c = nlohmann::json::parse(Case("show 1 --json", false).out);
  const std::string comment =
      CommentFolder(dir_.path()) + c["commentFile"].get<std::string>() + ".rtf";
  ASSERT_TRUE(DeleteFile(comment));
  ASSERT_TRUE(CreateDirs(comment));
  EXPECT_EQ(Case("find 张三", false).out, Case("list", false).out);
  EXPECT_EQ(Case("search --comment 好人").code, 0);
  const auto show = Case("show 1 --json", false);
  ASSERT_EQ(show.code, 0);
  EXPECT_EQ(nlohmann::json::parse(show.out)["comment"], "好人");  // the stored remarkText

  for (const char* name : {"yistar.txt", "oldbk.jpg"}) {
    const std::string path = dir_.path() + "dat/" + name;
    std::filesystem::remove(native::ToPath(path));
    ASSERT_TRUE(CreateDirs(path));
  }
  const auto text =
      Run("chart --date 1980-05-05 --text --set bOldBk=1 --png " + dir_.file("chart.png"));
  EXPECT_LE(text.code, 1) << text.out;  // an answer, not an abort
  EXPECT_EQ(Run("chart --date 1980-05-05 --set bOldBk=1 --png " + dir_.file("c.png")).code, 0);
}

}  // namespace
}  // namespace taiyi
