// The JSON Schemas of the tools' and prompts' arguments: small builders, so that every
// property says its type, its Chinese description and, where the program takes names, the
// list of the names it accepts.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/json_output.h"

namespace taiyi::cli::mcp {

Json StringProperty(const std::string& description);
Json EnumProperty(const std::string& description, const std::vector<std::string>& names);
Json IntegerProperty(const std::string& description, long long minimum, long long maximum);
Json NumberProperty(const std::string& description, double minimum, double maximum);
Json BooleanProperty(const std::string& description);
Json ArrayProperty(const std::string& description, Json items);

// {"type": "object", "properties": …, "required": …, "additionalProperties": false}.
Json ObjectSchema(Json properties, const std::vector<std::string>& required = {});

// Adds the members of more to properties.
void AddProperties(Json& properties, const Json& more);

template <typename Names>
std::vector<std::string> NameList(const Names& names) {
  std::vector<std::string> list;
  for (const auto& name : names) list.emplace_back(std::string_view(name));
  return list;
}

}  // namespace taiyi::cli::mcp
