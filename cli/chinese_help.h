// The help of every command in Chinese: a formatter for the parser that writes the usage
// line, the options and the commands with Chinese captions, lines up columns by their
// width on screen, and lists the subcommands of each command in the top-level help.
#pragma once

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

namespace taiyi::cli {

class ChineseHelp final : public CLI::Formatter {
 public:
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_usage(const CLI::App* app, std::string name) const override;
  std::string make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const override;
  std::string make_subcommand(const CLI::App* sub) const override;
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_option_opts(const CLI::Option* option) const override;
};

// Sets the Chinese help and the Chinese failure messages on the program's parser, with the
// captions of the help and version options.  Call before any option or command is added,
// so that the commands inherit them.
void UseChineseTexts(CLI::App& app);

// Puts the help option of every command among the command's other options: a command makes
// its help option before it takes the program's option group.  Call after every command is
// added.
void GroupHelpOptions(CLI::App& app);

}  // namespace taiyi::cli
