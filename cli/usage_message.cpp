#include "cli/usage_message.h"

#include <vector>

#include "cli/input_checks.h"

namespace taiyi::cli {
namespace {

// The command and the subcommands given on the command line, outermost first.
std::vector<const CLI::App*> GivenCommands(const CLI::App* app) {
  std::vector<const CLI::App*> chain;
  for (const CLI::App* at = app; at != nullptr;) {
    chain.push_back(at);
    const std::vector<CLI::App*> given = at->get_subcommands();
    at = given.empty() ? nullptr : given.front();
  }
  return chain;
}

std::vector<const CLI::Option*> OptionsOf(const CLI::App* app) {
  return app->get_options([](const CLI::Option*) { return true; });
}

// The option of a given command named name, or null.
const CLI::Option* OptionNamed(const CLI::App* app, const std::string& name) {
  for (const CLI::App* command : GivenCommands(app))
    for (const CLI::Option* option : OptionsOf(command))
      if (option->get_name() == name) return option;
  return nullptr;
}

// The items joined by blanks; when there are many, the first few and how many there are.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  std::size_t shown = 0;
  for (; shown < items.size() && text.size() < 100; ++shown)
    text += (shown == 0 ? "" : " ") + Shown(items[shown]);
  if (shown < items.size()) text += " …（共 " + std::to_string(items.size()) + " 个）";
  return text;
}

std::string Extras(const CLI::App* app) {
  return "不认识的命令、选项或多余的参数: " + Joined(app->remaining(true));
}

std::string Missing(const CLI::App* app) {
  for (const CLI::App* command : GivenCommands(app)) {
    for (const CLI::Option* option : OptionsOf(command))
      if (option->get_required() && option->count() == 0) return "缺少 " + option->get_name();
    if (command->get_require_subcommand_min() > command->get_subcommands().size())
      return "缺少命令";
  }
  return "缺少必需的选项或命令";
}

// The option named at the head of the parser's text ("--date: …"), where its messages about
// one option put it.
const CLI::Option* OptionAtHead(const CLI::App* app, const CLI::Error& error) {
  const std::string_view text = error.what();
  const std::size_t colon = text.substr(0, 200).find(": ");
  if (colon == std::string_view::npos) return nullptr;
  return OptionNamed(app, std::string(text.substr(0, colon)));
}

std::string CountMismatch(const CLI::App* app, const CLI::Error& error) {
  const CLI::Option* option = OptionAtHead(app, error);
  if (option == nullptr) return "选项的值的个数不对";
  const std::string name = option->get_name();
  if (option->count() == 0) return name + ": 缺少值";
  const int wanted = option->get_expected_min();
  return name + ": 应有 " + std::to_string(wanted) + " 个值，给了 " +
         std::to_string(option->results().size()) + " 个";
}

// Of the options given, the one whose value could not be read: the one the parser names.
std::string BadValue(const CLI::App* app, const CLI::Error& error) {
  const std::string_view text = error.what();
  for (const CLI::App* command : GivenCommands(app))
    for (const CLI::Option* option : OptionsOf(command)) {
      if (option->count() == 0 || text.find(option->get_name()) == std::string_view::npos) continue;
      return option->get_name() + ": 不是有效的值: " + Joined(option->results());
    }
  return "选项的值无法识别";
}

// Two options given together that exclude each other, or one given without the option it
// needs.
std::string Conflict(const CLI::App* app, bool excludes) {
  for (const CLI::App* command : GivenCommands(app))
    for (const CLI::Option* option : OptionsOf(command)) {
      if (option->count() == 0) continue;
      if (excludes) {
        for (const CLI::Option* other : option->get_excludes())
          if (other->count() > 0)
            return option->get_name() + " 不能与 " + other->get_name() + " 同用";
      } else {
        for (const CLI::Option* other : option->get_needs())
          if (other->count() == 0)
            return option->get_name() + " 须与 " + other->get_name() + " 同用";
      }
    }
  return excludes ? "有些选项不能同用" : "有些选项须与别的选项同用";
}

}  // namespace

std::string UsageMessage(const CLI::App* app, const CLI::Error& error) {
  std::string message;
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr)
    message = Shown(error.what(), 400);  // the program's own checks, in Chinese already
  else if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr)
    message = Extras(app);
  else if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr)
    message = Missing(app);
  else if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr)
    message = CountMismatch(app, error);
  else if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr)
    message = BadValue(app, error);
  else if (dynamic_cast<const CLI::ExcludesError*>(&error) != nullptr)
    message = Conflict(app, true);
  else if (dynamic_cast<const CLI::RequiresError*>(&error) != nullptr)
    message = Conflict(app, false);
  else
    message = "无法识别的命令行";
  return message + "\n" + kUsageLine + "\n";
}

}  // namespace taiyi::cli
