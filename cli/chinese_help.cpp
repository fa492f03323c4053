/*
 * Formats CLI11 help in Chinese: usage, description, subcommand lists and option lines, each list
 * line aligned on a 32-column left column measured in terminal columns. UseChineseTexts installs
 * the formatter, the failure message, the options group, the help flag text and the positionals
 * label on an app. GroupHelpOptions then moves each subcommand's help flag, at any depth, into the
 * same options group.
 */
#include "cli/chinese_help.h"

#include <sstream>

#include "cli/usage_message.h"
#include "platform/gbk.h"

namespace taiyi::cli {
namespace {

constexpr char kOptionsGroup[] = "选项";
constexpr std::size_t kLeftColumn = 32;

// The width of a text on a terminal: two columns for every character beyond ASCII, as
// Chinese characters take.
std::size_t ScreenWidth(const std::string& text) {
  // Steps one UTF-8 character at a time and counts a non-ASCII lead byte as two columns: "ab" is 2
  // and "乾造" is 4.
  std::size_t width = 0;
  for (std::size_t i = 0; i < text.size(); i += Utf8CharLength(text, i))
    width += static_cast<unsigned char>(text[i]) < 0x80 ? 1 : 2;
  return width;
}

// One line of a list: the left column padded to its width, then the description (on a line
// of its own when the left column is too wide).
std::string ListLine(const std::string& left, const std::string& description) {
  // "  --kind" is 8 columns wide, so 24 spaces pad it to column 32. A left part of 32 columns or
  // more puts the description on the next line, indented 32 spaces. Each newline inside the
  // description is followed by the same indent.
  std::string line = "  " + left;
  if (!description.empty()) {
    const std::size_t width = ScreenWidth(line);
    if (width >= kLeftColumn)
      line += "\n" + std::string(kLeftColumn, ' ');
    else
      line += std::string(kLeftColumn - width, ' ');
    for (char c : description) {
      line += c;
      if (c == '\n') line += std::string(kLeftColumn, ' ');
    }
  }
  return line + "\n";
}

// The caption of a value's type: the parser's TEXT, INT … in Chinese; a choice list after a
// colon is kept.
std::string TypeCaption(const std::string& type) {
  // "TEXT:{a,b}" becomes "文本:{a,b}"; a head not in the list is kept as it is.
  const std::size_t colon = type.find(':');
  const std::string head = type.substr(0, colon);
  const std::string tail = colon == std::string::npos ? std::string() : type.substr(colon);
  const std::string caption = head == "TEXT"    ? "文本"
                              : head == "INT"   ? "整数"
                              : head == "UINT"  ? "整数"
                              : head == "FLOAT" ? "数"
                                                : head;
  return caption + tail;
}

}  // namespace

std::string ChineseHelp::make_help(const CLI::App* app, std::string name,
                                   CLI::AppFormatMode mode) const {
  std::string help = CLI::Formatter::make_help(app, std::move(name), mode);
  // Only the top-level app's help ends with the hint on how to get one command's help.
  if (app->get_parent() == nullptr)
    help += "“taiyi-cli help 命令”或“taiyi-cli 命令 --help”显示一个命令的帮助。\n";
  return help;
}

std::string ChineseHelp::make_description(const CLI::App* app) const {
  const std::string description = app->get_description();
  return description.empty() ? std::string() : description + "\n";
}

std::string ChineseHelp::make_usage(const CLI::App* app, std::string name) const {
  std::string usage = "用法: " + name;
  // " [选项]" appears only when the app has a non-positional option; positionals are listed after it
  // in their order.
  if (!app->get_options([](const CLI::Option* o) { return o->nonpositional(); }).empty())
    usage += " [选项]";
  for (const CLI::Option* positional :
       app->get_options([](const CLI::Option* o) { return o->get_positional(); }))
    usage += " " + make_option_usage(positional);
  if (!app->get_subcommands([](const CLI::App* sub) { return !sub->get_name().empty(); }).empty())
    usage += app->get_require_subcommand_min() == 0 ? " [命令]" : " 命令";
  return usage + "\n";
}

std::string ChineseHelp::make_subcommands(const CLI::App* app, CLI::AppFormatMode mode) const {
  std::string out;
  for (const CLI::App* sub : app->get_subcommands({})) {
    // Subcommands without a name or a group are left out of the list.
    if (sub->get_name().empty() || sub->get_group().empty()) continue;  // hidden
    // In All mode each subcommand's whole help is nested; otherwise it is one list line.
    out += mode == CLI::AppFormatMode::All ? sub->help(sub->get_name(), CLI::AppFormatMode::Sub)
                                           : make_subcommand(sub);
  }
  return out.empty() ? out : "\n命令:\n" + out;
}

std::string ChineseHelp::make_subcommand(const CLI::App* sub) const {
  std::string out = ListLine(sub->get_name(), sub->get_description());
  // The top-level help names the commands of each command as well: "case list".
  if (sub->get_parent() != nullptr && sub->get_parent()->get_parent() == nullptr)
    for (const CLI::App* inner : sub->get_subcommands({}))
      out += ListLine(sub->get_name() + " " + inner->get_name(), inner->get_description());
  return out;
}

std::string ChineseHelp::make_option(const CLI::Option* option, bool isPositional) const {
  return ListLine(make_option_name(option, isPositional) + make_option_opts(option),
                  make_option_desc(option));
}

std::string ChineseHelp::make_option_opts(const CLI::Option* option) const {
  std::string out;
  // A flag has type size 0 and gets no type caption. A vector option is marked " ...", and a fixed
  // count above one gets "×" and the count.
  if (option->get_type_size() != 0) {
    if (!option->get_type_name().empty()) out += " " + TypeCaption(option->get_type_name());
    if (option->get_expected_max() == CLI::detail::expected_max_vector_size)
      out += " ...";
    else if (option->get_expected_min() > 1)
      out += " ×" + std::to_string(option->get_expected());
    if (option->get_required()) out += " （必需）";
  }
  if (!option->get_envname().empty()) out += " （环境变量 " + option->get_envname() + "）";
  return out;
}

void UseChineseTexts(CLI::App& app) {
  app.formatter(std::make_shared<ChineseHelp>());
  app.failure_message(UsageMessage);
  app.option_defaults()->group(kOptionsGroup);
  app.set_help_flag("-h,--help", "显示这段帮助");
  app.get_formatter()->label("Positionals", "参数");
}

void GroupHelpOptions(CLI::App& app) {
  // Recurses, so help flags at every depth join the options group.
  for (CLI::App* sub : app.get_subcommands({})) {
    if (CLI::Option* help = sub->get_help_ptr()) help->group(kOptionsGroup);
    GroupHelpOptions(*sub);
  }
}

}  // namespace taiyi::cli
