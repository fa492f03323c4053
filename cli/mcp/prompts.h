// The prompts the server offers: 解读命局 (a stored case or a moment laid out for the
// assistant with the questions a practitioner asks) and 择时 (a purpose, a range and
// conditions).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "cli/mcp/tools.h"

namespace taiyi::cli::mcp {

// prompts/list.
Json ListPrompts();
// prompts/get: {"description", "messages"}.  Throws ToolError for an unknown prompt or a
// refused argument.
Json GetPrompt(const ToolContext& context, const std::string& name, const nlohmann::json& args);

}  // namespace taiyi::cli::mcp
