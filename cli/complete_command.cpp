// taiyi-cli complete -- WORD...: what the shell completions offer for the last word of a
// command line (the words after the program's name).  Commands and options come from the
// program's own parser; option values from the tables the options are read with, places
// from the places file and categories from the user's store.  One value a line; exit code
// kCompleteFiles or kCompleteFolders asks the shell for paths instead.  The command is hidden
// from the help and never creates the application folder.
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "chart/conditions.h"
#include "chart/count_patterns.h"
#include "chart/deity_positions.h"
#include "chart/pillars_ju.h"
#include "chart/places.h"
#include "cli/chart_options.h"
#include "cli/command_registry.h"
#include "platform/file_util.h"
#include "store/case_schema.h"
#include "store/record_base.h"

namespace taiyi::cli {
namespace {

constexpr int kCompleteFiles = 3;
constexpr int kCompleteFolders = 4;

// Options whose value is a path, and the commands' arguments named FILE or DIR.
constexpr std::string_view kFileOptions[] = {"--comment-file", "--rtf", "--html", "--png",
                                             "--jpg",          "--bmp", "--pdf",  "--batch"};

bool Hidden(const CLI::App* command) {
  return command->get_group().empty();
}

// The option of command (or of a command above it: their options hold below too) named by
// a word such as "--city" or "-h"; null when there is none.
const CLI::Option* FindOption(const CLI::App* command, const std::string& word) {
  for (; command != nullptr; command = command->get_parent())
    for (const CLI::Option* option : command->get_options())
      if (!option->get_positional() && option->check_name(word)) return option;
  return nullptr;
}

const CLI::App* FindCommand(const CLI::App* command, const std::string& word) {
  for (const CLI::App* sub : command->get_subcommands({}))
    if (!Hidden(sub) && sub->get_name() == word) return sub;
  return nullptr;
}

std::vector<std::string> CategoriesOfStore(const AppFolder& folder) {
  const std::string path = CaseDatabasePath(folder.root);
  std::vector<std::string> names;
  if (!FileExists(path)) return names;
  MRecordBase store;
  if (store.Open(path, folder.root, false) == -1 || !store.LoadCategories(names)) names.clear();
  return names;
}

// What a command line typed so far holds: the command reached, the options given with
// their values, and the option whose value the last word is (empty when none).
struct TypedLine {
  const CLI::App* command = nullptr;
  std::map<std::string, std::string> values;
  std::string valueOf;
};

TypedLine ReadTypedLine(const CLI::App& app, const std::vector<std::string>& words) {
  TypedLine line{&app, {}, {}};
  const std::size_t last = words.size() - 1;  // the word being completed
  for (std::size_t i = 0; i < last; ++i) {
    const std::string& word = words[i];
    if (word.size() > 1 && word[0] == '-') {
      const std::string name = word.substr(0, word.find('='));
      const CLI::Option* option = FindOption(line.command, name);
      if (option == nullptr || option->get_expected_max() == 0 || name != word) continue;
      if (i + 1 == last)
        line.valueOf = option->get_name();
      else
        line.values[option->get_name()] = words[i + 1];
      ++i;
    } else if (const CLI::App* sub = FindCommand(line.command, word)) {
      line.command = sub;
    }
  }
  return line;
}

std::string CommandPath(const CLI::App* command) {
  std::string path;
  for (; command->get_parent() != nullptr; command = command->get_parent())
    path = command->get_name() + (path.empty() ? "" : " " + path);
  return path;
}

// The values of option (its long name) on line; false when they are paths.
bool OptionValues(const TypedLine& line, const CliContext& ctx, std::vector<std::string>& out) {
  const auto add = [&out](std::string_view value) { out.emplace_back(value); };
  const std::string& option = line.valueOf;
  const std::string path = CommandPath(line.command);
  const auto given = [&line](const char* name) {
    const auto it = line.values.find(name);
    return it == line.values.end() ? std::string() : it->second;
  };
  CliContext typed = ctx;
  if (const std::string dir = given("--data-dir"); !dir.empty()) typed.dataDir = dir;
  if (option == "--kind") {
    for (int k = path == "select" ? 1 : 0; k < kChartKindCount; ++k)
      add(ChartKindTitle(static_cast<ChartKind>(k)));
  } else if (option == "--flow") {
    for (int k = 1; k < kChartKindCount; ++k) add(ChartKindName(static_cast<ChartKind>(k)));
  } else if (option == "--with" || option == "--without") {
    for (int c = 0; c < kConditionCount; ++c) add(ConditionName(c));
  } else if (option == "--gate") {
    for (int g = 0; g < 8; ++g) add(GateName(g));
  } else if (option == "--pattern" || option == "--no-pattern") {
    for (int p = 0; p < kCountPatternCount; ++p) add(CountPatternName(p));
  } else if (option == "--deity") {
    for (int d = 0; d < kDeityCount; ++d) add(DeityFullName(static_cast<DeityCode>(d)));
  } else if (option == "--province") {
    for (std::string_view name : kProvinces) add(name);
  } else if (option == "--city") {
    out = PlaceTable(LocateFolder(typed).PlacesFile()).CitiesOf(given("--province"));
  } else if (option == "--category" || (option == "--set" && path == "case categories")) {
    out = CategoriesOfStore(LocateFolder(typed));
  } else if (option == "--set") {
    for (std::string_view key : SettingKeys()) add(std::string(key) + "=");
  } else {
    for (std::string_view file : kFileOptions)
      if (option == file) return false;
  }
  return true;
}

int Complete(const CLI::App& app, const CliContext& ctx, std::vector<std::string> words) {
  if (words.empty()) words.emplace_back();
  const TypedLine line = ReadTypedLine(app, words);
  std::vector<std::string> values;
  if (line.valueOf == "--data-dir") return kCompleteFolders;
  if (!line.valueOf.empty()) {
    if (!OptionValues(line, ctx, values)) return kCompleteFiles;
  } else if (words.back().starts_with("-")) {
    for (const CLI::App* at = line.command; at != nullptr; at = at->get_parent())
      for (const CLI::Option* option : at->get_options())
        if (!option->get_positional())
          for (const std::string& name : option->get_lnames()) values.push_back("--" + name);
  } else {
    for (const CLI::App* sub : line.command->get_subcommands({}))
      if (!Hidden(sub)) values.push_back(sub->get_name());
    if (values.empty())
      for (const CLI::Option* option : line.command->get_options())
        if (option->get_positional()) {
          if (option->get_name() == "FILE") return kCompleteFiles;
          if (option->get_name() == "DIR") return kCompleteFolders;
        }
  }
  for (const std::string& value : values) std::cout << value << "\n";
  return 0;
}

CommandRegistrar reg{
    90, [](CLI::App& app, CliContext& ctx) {
      auto* cmd = app.add_subcommand("complete", "");
      cmd->group("");  // hidden: for the shell completions only
      static std::vector<std::string> words;
      cmd->add_option("WORD", words);
      cmd->callback([&app, &ctx] { ctx.run = [&app, &ctx] { return Complete(app, ctx, words); }; });
    }};

}  // namespace
}  // namespace taiyi::cli
