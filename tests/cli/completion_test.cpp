// The shell completions: bash completes command lines through the program's own completer
// (with and without the bash-completion package), and the zsh and fish scripts are valid.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_util.h"
#include "support/run_cli.h"
#include "support/temp_dir.h"

namespace taiyi {
namespace {

#ifndef _WIN32
// The completion scripts are found by walking up from the test data folder.
const std::string kCompletionDir =
    std::string(TAIYI_TEST_DATA_DIR) + "/../../packaging/completion/";
// When this file exists, each bash case is run both with and without the bash-completion package
// sourced.
constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

// Keeps everything before the last '/'; a path with no '/' is returned whole.
std::string Folder(const std::string& path) {
  return path.substr(0, path.rfind('/'));
}

// What bash offers for a command line typed up to its end (a blank at the end: a new word).
std::string BashOffers(const std::string& line, bool withPackage, const std::string& dataDir) {
  // Splits LINE into COMP_WORDS; a trailing blank adds an empty word so the cursor sits on a new
  // word. COMP_CWORD is set to the last word, then _taiyi_cli runs and each reply is printed on
  // its own line.
  const std::string script =
      std::string(withPackage ? ". " + std::string(kBashCompletion) + "\n" : "") + ". " +
      kCompletionDir +
      "taiyi-cli\n"
      "read -ra COMP_WORDS <<<\"$LINE\"\n"
      "[[ $LINE == *' ' ]] && COMP_WORDS+=('')\n"
      "COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$LINE COMP_POINT=${#LINE}\n"
      "_taiyi_cli\n"
      "printf '%s\\n' \"${COMPREPLY[@]}\"\n";
  // PATH starts with the CLI's folder so the completer can call the program itself; TAIYI_DATA_DIR
  // points it at the test store, whose categories are then offered.
  return RunProcess("/bin/bash", {"-c", script},
                    {"LINE=" + line, "PATH=" + Folder(TAIYI_CLI_PATH) + ":/usr/bin:/bin",
                     "TAIYI_DATA_DIR=" + dataDir})
      .output;
}

TEST(ShellCompletion, BashCompletesCommandsOptionsAndTheirValues) {
  test::TempDir store;
  // These categories make the --category completions checkable, including prefix matches such as 亲
  // to 亲戚朋友.
  ASSERT_EQ(
      test::RunCli("--data-dir " + store.path() + " case categories --set 家人 诗人 亲戚朋友").code,
      0);
  struct Case {
    const char* line;
    // Offered words carry their newline so they must match a whole reply line; notOffered words
    // are plain substrings that must appear nowhere.
    std::vector<std::string> offered, notOffered;
  } cases[] = {
      {"taiyi-cli sel", {"select\n"}, {"complete"}},
      {"taiyi-cli ", {"chart\n", "case\n", "lunar\n"}, {"complete"}},
      {"taiyi-cli case ", {"search\n", "restore\n", "compact\n"}, {}},
      {"taiyi-cli select --",
       {"--ju\n", "--yang\n", "--yin\n", "--host\n", "--guest\n", "--fixed\n", "--with\n",
        "--without\n", "--pattern\n", "--no-pattern\n", "--gate\n", "--deity\n", "--data-dir\n"},
       {}},
      {"taiyi-cli case search --chart --no-", {"--no-pattern\n", "--no-color\n"}, {"--ju"}},
      {"taiyi-cli select --kind ", {"年局\n", "时局\n"}, {"命局"}},
      {"taiyi-cli chart --kind ", {"命局\n", "年局\n"}, {}},
      {"taiyi-cli case search --chart --with ", {"掩\n", "迫\n", "对\n"}, {}},
      {"taiyi-cli select --gate ", {"开\n", "惊\n"}, {}},
      {"taiyi-cli select --pattern 无", {"无天之算\n"}, {"杜塞无门之算"}},
      {"taiyi-cli chart --province 福", {"福建省\n"}, {}},
      {"taiyi-cli chart --province 福建省 --city 厦", {"厦门市\n"}, {}},
      {"taiyi-cli case add --category 亲", {"亲戚朋友\n"}, {"诗人"}},
      {"taiyi-cli case search --category ", {"家人\n", "诗人\n"}, {"科学家"}},
      {"taiyi-cli chart --set iD", {"iDate=\n"}, {"zishi"}},
  };
  const std::vector<bool> modes =
      FileExists(kBashCompletion) ? std::vector<bool>{false, true} : std::vector<bool>{false};
  for (const bool withPackage : modes)
    for (const Case& c : cases) {
      const std::string offered = BashOffers(c.line, withPackage, store.path());
      for (const std::string& word : c.offered)
        EXPECT_NE(offered.find(word), std::string::npos)
            << c.line << " (bash-completion " << withPackage << ")\n"
            << offered;
      for (const std::string& word : c.notOffered)
        EXPECT_EQ(offered.find(word), std::string::npos) << c.line << "\n" << offered;
    }
  // A file option and a folder argument are left to the shell's file names.
  const std::string files =
      BashOffers("taiyi-cli chart --png " + kCompletionDir + "taiyi-cli.z", false, store.path());
  EXPECT_EQ(files, kCompletionDir + "taiyi-cli.zsh\n");
}

TEST(ShellCompletion, ZshAndFishScriptsAreValidAndFishCompletes) {
  for (const auto& [shell, file] :
       {std::pair{"/usr/bin/zsh", "taiyi-cli.zsh"}, std::pair{"/usr/bin/fish", "taiyi-cli.fish"}}) {
    if (!FileExists(shell)) continue;
    // zsh and fish with -n only check the script's syntax, and a shell that is not installed is
    // skipped.
    EXPECT_EQ(RunProcess(shell, {"-n", kCompletionDir + file}).code, 0) << file;
  }
  if (!FileExists("/usr/bin/fish")) return;
  const std::string offered = RunProcess("/usr/bin/fish",
                                         {"-c", "source " + kCompletionDir +
                                                    "taiyi-cli.fish; complete -C 'taiyi-cli sel'; "
                                                    "complete -C 'taiyi-cli select --kind '"},
                                         {"PATH=" + Folder(TAIYI_CLI_PATH) + ":/usr/bin:/bin"})
                                  .output;
  // fish must answer the command prefix and then the four kinds, in exactly this order and with
  // nothing else.
  EXPECT_EQ(offered, "select\n年局\n日局\n时局\n月局\n");
}
#endif

}  // namespace
}  // namespace taiyi
