#include <algorithm>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chinese_help.h"
#include "cli/command_registry.h"
#include "cli/input_checks.h"
#include "cli/locale_output.h"
#include "cli/usage_message.h"
#include "platform/file_util.h"
#include "platform/system.h"
#include "program_version.h"

namespace taiyi::cli {

std::vector<CommandEntry>& CommandTable() {
  static std::vector<CommandEntry> table;
  return table;
}

int Fail(const std::string& message) {
  std::cerr << message << "\n";
  return 1;
}

bool PrepareFolder(const CliContext& ctx, AppFolder& folder) {
  std::string error;
  if (PrepareAppFolder(AppFolderInputs::FromEnvironment(ctx.dataDir), folder, error)) return true;
  std::cerr << error << "\n";
  return false;
}

AppFolder LocateFolder(const CliContext& ctx) {
  const AppFolderInputs inputs = AppFolderInputs::FromEnvironment(ctx.dataDir);
  return {ResolveAppFolderRoot(inputs),
          inputs.shippedDir.empty() ? std::string() : WithSlash(inputs.shippedDir)};
}

}  // namespace taiyi::cli

namespace {

// No argument a user types is near this long; a longer one is refused before the parser
// sees it, so that no message or check ever works through megabytes of it.
constexpr std::size_t kMaxArgumentBytes = std::size_t{64} << 10;

// The message for the first argument that is too long; empty when none is.
std::string TooLongArgument(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.size() > kMaxArgumentBytes)
      return "第 " + std::to_string(i) + " 个参数太长（" + std::to_string(argument.size()) +
             " 字节，至多 64 KB）: " + taiyi::cli::Shown(argument);
  }
  return {};
}

// taiyi-cli help [命令 …]: the help of the program or of the command named.
void AddHelpCommand(CLI::App& app, taiyi::cli::CliContext& ctx) {
  auto* help = app.add_subcommand("help", "显示全部命令，或一个命令的帮助");
  auto names = std::make_shared<std::vector<std::string>>();
  help->add_option("命令", *names, "如 case 或 case list");
  help->callback([&app, &ctx, names] {
    const CLI::App* target = &app;
    std::string path = app.get_name();
    for (const std::string& name : *names) {
      const std::vector<const CLI::App*> found =
          target->get_subcommands([&name](const CLI::App* sub) { return sub->get_name() == name; });
      if (found.empty() || name == "help")
        throw CLI::ValidationError("help", "没有这个命令: " + taiyi::cli::Shown(name));
      target = found.front();
      path += " " + name;
    }
    ctx.run = [target, path] {
      std::cout << target->get_formatter()->make_help(target, path, CLI::AppFormatMode::Normal);
      return 0;
    };
  });
}

}  // namespace

int main(int argc, char** argv) {
  using namespace taiyi::cli;
  taiyi::UseBinaryStandardStreams();
  const LocaleOutput localeOutput;
  if (const std::string tooLong = TooLongArgument(argc, argv); !tooLong.empty()) {
    std::cerr << tooLong << "\n" << kUsageLine << "\n";
    return 2;
  }
  CLI::App app{"墨衡太乙神数 " TAIYI_VERSION " — 太乙神数排盘、历法与案例库", "taiyi-cli"};
  UseChineseTexts(app);
  app.set_version_flag("--version", std::string("taiyi-cli ") + TAIYI_VERSION, "显示版本");
  app.require_subcommand(0, 1);
  // Options are -x and --xx on every system: on Windows a path such as /tmp/x stays a path.
  app.allow_windows_style_options(false);
  // Subcommands inherit this: the global options may also follow the subcommand.
  app.fallthrough();

  CliContext ctx;
  app.add_option("--data-dir", ctx.dataDir,
                 "程序数据文件夹（存放 dat/ 与 TaiYi_f/）；不给时用 TAIYI_DATA_DIR")
      ->envname("TAIYI_DATA_DIR");
  auto* colour = app.add_flag_callback(
      "--color", [&ctx] { ctx.colour = ColourChoice::kAlways; }, "彩色输出，即使不是终端");
  app.add_flag_callback(
         "--no-color", [&ctx] { ctx.colour = ColourChoice::kNever; },
         "不用彩色（默认只在终端上用彩色；TERM=dumb 或设了 NO_COLOR 时也不用）")
      ->excludes(colour);

  auto& table = CommandTable();
  std::stable_sort(table.begin(), table.end(),
                   [](const CommandEntry& a, const CommandEntry& b) { return a.order < b.order; });
  for (auto& entry : table) entry.setup(app, ctx);
  AddHelpCommand(app, ctx);
  GroupHelpOptions(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help or --version
  } catch (const CLI::ParseError& e) {
    app.exit(e);  // the Chinese failure message
    return 2;
  }
  if (!ctx.run) {
    std::cout << app.help();
    return 0;
  }
  return ctx.run();
}
