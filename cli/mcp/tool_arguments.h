// The arguments of a tool call or a prompt as the assistant sends them: typed readers that
// refuse a value of the wrong type or an unknown name with the program's Chinese message.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace taiyi::cli::mcp {

// A mistake of the caller: the call ends as an error result with this message.
class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Arguments {
 public:
  // Throws ToolError when args is neither an object nor absent (null).
  explicit Arguments(const nlohmann::json& args);

  bool Has(const std::string& name) const;
  std::optional<std::string> Text(const std::string& name);
  std::string RequiredText(const std::string& name);
  std::optional<std::int64_t> Integer(const std::string& name);
  // An integer within first..last, or fallback when not given.
  std::int64_t IntegerIn(const std::string& name, std::int64_t first, std::int64_t last,
                         std::int64_t fallback);
  std::optional<bool> Flag(const std::string& name);
  // An array of texts; a single text is taken as a list of one.
  std::vector<std::string> Texts(const std::string& name);
  // The members of the given names, as they came, for the readers of option objects.
  nlohmann::json Take(const std::vector<std::string>& names);
  // Throws ToolError naming the first argument that no reader asked for.
  void NoOthers() const;

 private:
  const nlohmann::json* Find(const std::string& name);
  nlohmann::json args_;
  std::set<std::string> read_;
};

}  // namespace taiyi::cli::mcp
