/*
 * Gives typed access to a call's JSON arguments and records which names were asked for. Every
 * reader goes through Find, which adds the name to read_ whether or not it is present and treats a
 * null member as absent. NoOthers then refuses any member that was never asked for, so a call must
 * finish its reads before calling it. A value of the wrong type throws ToolError with a Chinese
 * message naming the argument.
 */
#include "cli/mcp/tool_arguments.h"

namespace taiyi::cli::mcp {
namespace {

// Being [[noreturn]] lets readers such as Integer end on this call without a return.
[[noreturn]] void WrongType(const std::string& name, const char* type) {
  throw ToolError("参数 " + name + " 应为" + type);
}

}  // namespace

Arguments::Arguments(const nlohmann::json& args) : args_(args) {
  // Missing arguments (null) become an empty object, so every reader finds nothing.
  if (args_.is_null()) args_ = nlohmann::json::object();
  if (!args_.is_object()) throw ToolError("参数应为 JSON 对象");
}

// Unlike the readers, Has does not mark the name as read, so it does not count for NoOthers.
bool Arguments::Has(const std::string& name) const {
  const auto it = args_.find(name);
  return it != args_.end() && !it->is_null();
}

const nlohmann::json* Arguments::Find(const std::string& name) {
  read_.insert(name);
  const auto it = args_.find(name);
  return it == args_.end() || it->is_null() ? nullptr : &*it;
}

std::optional<std::string> Arguments::Text(const std::string& name) {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_string()) WrongType(name, "字符串");
  return value->get<std::string>();
}

std::string Arguments::RequiredText(const std::string& name) {
  std::optional<std::string> text = Text(name);
  // An empty string counts as missing.
  if (!text || text->empty()) throw ToolError("缺少参数 " + name);
  return *text;
}

std::optional<std::int64_t> Arguments::Integer(const std::string& name) {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (value->is_number_integer()) return value->get<std::int64_t>();
  // A whole number sent as 3.0 is still a whole number.
  if (value->is_number_float()) {
    const double d = value->get<double>();
    // The ±9e15 bounds keep d inside the range where doubles are exact and the int64 cast is
    // defined. So 3.0 gives 3, while 3.5 or 1e20 is refused.
    if (d >= -9e15 && d <= 9e15 && d == static_cast<double>(static_cast<std::int64_t>(d)))
      return static_cast<std::int64_t>(d);
  }
  WrongType(name, "整数");
}

std::int64_t Arguments::IntegerIn(const std::string& name, std::int64_t first, std::int64_t last,
                                  std::int64_t fallback) {
  const std::optional<std::int64_t> value = Integer(name);
  if (!value) return fallback;
  // Both bounds are inclusive. The fallback is returned without being checked against them.
  if (*value < first || *value > last)
    throw ToolError("参数 " + name + " 应在 " + std::to_string(first) + " 到 " +
                    std::to_string(last) + " 之间");
  return *value;
}

std::optional<bool> Arguments::Flag(const std::string& name) {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return std::nullopt;
  if (!value->is_boolean()) WrongType(name, " true 或 false");
  return value->get<bool>();
}

std::vector<std::string> Arguments::Texts(const std::string& name) {
  const nlohmann::json* value = Find(name);
  if (value == nullptr) return {};
  // A lone string "a" becomes {"a"}. An empty array gives an empty list, the same as absent.
  if (value->is_string()) return {value->get<std::string>()};
  if (!value->is_array()) WrongType(name, "字符串数组");
  std::vector<std::string> texts;
  for (const auto& element : *value) {
    if (!element.is_string()) WrongType(name, "字符串数组");
    texts.push_back(element.get<std::string>());
  }
  return texts;
}

// Each name is marked as read. Only present, non-null members are copied.
nlohmann::json Arguments::Take(const std::vector<std::string>& names) {
  nlohmann::json taken = nlohmann::json::object();
  for (const std::string& name : names)
    if (const nlohmann::json* value = Find(name)) taken[name] = *value;
  return taken;
}

// Checks members in the object's key order and names the first unread one.
void Arguments::NoOthers() const {
  for (const auto& [name, value] : args_.items())
    if (read_.count(name) == 0) throw ToolError("未知的参数: " + name);
}

}  // namespace taiyi::cli::mcp
